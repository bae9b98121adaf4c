/*
 * Makes prisms and pyramids over a rectangle centred on the origin and marks the drawn base with
 * right angle brackets and ticks. Each constructor builds a temporary general solid, copies the
 * angles it settled on and takes over its children. The marking methods then work on the drawn
 * base, so they do nothing on a solid without one.
 */
#include "solids/mrectangularsolids.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "planefigures/mfigurerecord.h"
#include "planefigures/mrectangle.h"

KELBOR_IMPLEMENT_SERIAL(MRectangularPrism, MPrism, 1)
KELBOR_IMPLEMENT_SERIAL(MRectangularPyramid, MPyramid, 1)

namespace {

std::unique_ptr<MRectangle> turnedRectangle(double a, double b, double rotation, const CString& name)
{
    auto r = std::make_unique<MRectangle>(a, b, name + " Intial Base");
    r->centerAtOrigin();
    // Turned within the base plane, before the solid is tilted or turned for the view.
    r->rotate(MPoint(0, 0), rotation);
    return r;
}

void addBracketsTo(MPolygon* base, double size, int colour)
{
    if (!base)
        return;
    for (int i = 1; i <= 4; ++i)
        base->addRightAngleBracket(i, size, colour);
}

void addTicksTo(MPolygon* base, int countA, int countB, double size, int colour)
{
    if (!base)
        return;
    MLineSegment* s1 = base->side(1);
    MLineSegment* s2 = base->side(2);
    MLineSegment* s3 = base->side(3);
    MLineSegment* s4 = base->side(4);
    // All four sides are checked first, so the base gets every set of ticks or none.
    if (!s1 || !s2 || !s3 || !s4)
        return;
    // Opposite sides share one vector, taken from the other pair. With countA = 1 and countB = 2,
    // sides 1 and 3 get one tick and sides 2 and 4 get two.
    const MVector acrossA = s2->direction().rotated(90);
    const MVector acrossB = s1->direction().rotated(90);
    s1->addTicks(countA, 0.5, size, colour, acrossA);
    s3->addTicks(countA, 0.5, size, colour, acrossA);
    s2->addTicks(countB, 0.5, size, colour, acrossB);
    s4->addTicks(countB, 0.5, size, colour, acrossB);
}

} // namespace

MRectangularPrism::MRectangularPrism(const CString& name)
    : MPrism(name)
{
}

MRectangularPrism::MRectangularPrism(double a, double b, double height, double rotation, double tilt,
    double turn, const CString& name, bool randomTilt)
    : MPrism(name)
{
    const std::unique_ptr<MRectangle> base = turnedRectangle(a, b, rotation, name);
    // Overrides both angles passed in. The tilt is then never 0, so the prism takes it as given
    // and draws the tilted view.
    if (randomTilt) {
        turn = 0;
        tilt = randomInt(30, 80);
    }
    MPrism built(*base, height, tilt, turn, name);
    // Read back from the built prism, which may have chosen the angles itself. With m_tilt left at
    // 0, isTurnedView would take a tilted drawing for a turned one.
    m_tilt = built.tilt();
    m_turn = built.turn();
    takeChildren(built);
}

void MRectangularPrism::Serialize(CArchive& ar)
{
    // This class's version comes ahead of all the base class data, in saving and loading alike.
    serializeLeadingVersion(ar, kVersion);
    MPrism::Serialize(ar);
}

void MRectangularPrism::addBaseRightAngleBrackets(double size, int colour)
{
    addBracketsTo(drawnBase(), size, colour);
}

void MRectangularPrism::addBaseTicks(int countA, int countB, double size, int colour)
{
    addTicksTo(drawnBase(), countA, countB, size, colour);
}

MRectangularPyramid::MRectangularPyramid(const CString& name)
    : MPyramid(name)
{
}

MRectangularPyramid::MRectangularPyramid(
    double a, double b, double height, double rotation, double tilt, const CString& name)
    : MPyramid(name)
{
    const std::unique_ptr<MRectangle> base = turnedRectangle(a, b, rotation, name);
    MPyramid built(*base, height, tilt, name);
    // A tilt passed as 0 was replaced during the build, so the value is taken from there.
    m_tilt = built.tilt();
    takeChildren(built);
}

void MRectangularPyramid::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MPyramid::Serialize(ar);
}

void MRectangularPyramid::addBaseRightAngleBrackets(double size, int colour)
{
    addBracketsTo(drawnBase(), size, colour);
}

void MRectangularPyramid::addBaseTicks(int countA, int countB, double size, int colour)
{
    addTicksTo(drawnBase(), countA, countB, size, colour);
}
