/*
 * Builds parallelograms as four-sided polygons and puts congruence marks and altitudes on them.
 * The constructor lays the vertices so that sides 1 and 3 are the slanted pair and sides 2 and 4
 * the horizontal pair, and the marks and altitudes rely on that numbering. Sides are fetched
 * through side(), whose null on an unfilled figure makes each step drop out. The rhombus adds only
 * a version number to the stored record.
 */
#include "planefigures/mparallelogram.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "planefigures/mfigurerecord.h"

KELBOR_IMPLEMENT_SERIAL(MParallelogram, MPolygon, 1)
KELBOR_IMPLEMENT_SERIAL(MRhombus, MParallelogram, 1)

MParallelogram::MParallelogram(const CString& name)
    : MPolygon(name)
{
}

MParallelogram::MParallelogram(double base, double angle, double side, const CString& name)
    : MPolygon(name)
{
    // Base 200, angle 60 and side 100 put vertex 2 near (50, 86.6), vertex 3 at (250, 86.6) and
    // vertex 4 at (200, 0).
    const MPoint second(MVector(angle) * side);
    addVertex(MPoint(0, 0));
    addVertex(second);
    addVertex(MPoint(second.x + base, second.y));
    addVertex(MPoint(base, 0));
}

MParallelogram::MParallelogram(const MParallelogram& other)
    : MPolygon(other)
{
}

void MParallelogram::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MPolygon::Serialize(ar);
}

void MParallelogram::markCongruentParts(bool parallelMarks, int colour)
{
    // (side or vertex, count) in the order the marks are added.
    const int pairs[4][2] = {{1, 1}, {3, 1}, {2, 2}, {4, 2}};
    if (parallelMarks) {
        for (const auto& p : pairs)
            if (MLineSegment* s = side(p[0]))
                s->addParallelMarks(p[1], 0.5, 1.0, MVector(), colour);
        return;
    }
    for (const auto& p : pairs)
        addAngleArcs(p[0], p[1], 1.0, colour);
    // Two neighbouring sides decide it, since opposite sides are equal. Lengths 100 and 100 give
    // every side one tick; 100 and 200 give sides 1 and 3 one tick, sides 2 and 4 two.
    const bool rhombic = side(1) && side(2) && approxEqual(side(1)->length(), side(2)->length());
    const int equalSides[4][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    for (const auto& p : rhombic ? equalSides : pairs)
        if (MLineSegment* s = side(p[0]))
            s->addTicks(p[1], 0.5, 1.0, colour, MVector());
}

MLineSegment* MParallelogram::addAltitude13(double t, bool bracket)
{
    MLineSegment* from = side(1);
    MLineSegment* onto = side(3);
    if (!from || !onto)
        return nullptr;
    return onto->addPerpendicularFrom(from->pointAt(t), name() + " Altitude 1-3", bracket, 1.0);
}

MLineSegment* MParallelogram::addAltitude24(double t, bool bracket)
{
    MLineSegment* from = side(2);
    MLineSegment* onto = side(4);
    if (!from || !onto)
        return nullptr;
    return onto->addPerpendicularFrom(from->pointAt(t), name() + " Altitude 2-4", bracket, 1.0);
}

MLineSegment* MParallelogram::addAltitude(int sideNumber, bool bracket)
{
    // After this folding the next side is number 2 or 3, so sideNumber + 1 needs no wrap from 4 to
    // 1.
    if (sideNumber == 3)
        sideNumber = 1;
    else if (sideNumber == 4)
        sideNumber = 2;
    const MLineSegment* own = side(sideNumber);
    const MLineSegment* next = side(sideNumber + 1);
    if (!own || !next)
        return nullptr;
    const double l1 = own->length(), l2 = next->length();
    double t = 1;
    if (l2 >= l1 && interiorAngle(sideNumber) < 90)
        t = 0;
    else if (l2 < l1 && percentChance(50))
        t = 0;
    return sideNumber == 1 ? addAltitude13(t, bracket) : addAltitude24(t, bracket);
}

MRhombus::MRhombus(const CString& name)
    : MParallelogram(name)
{
}

MRhombus::MRhombus(const MRhombus& other)
    : MParallelogram(other)
{
}

void MRhombus::Serialize(CArchive& ar)
{
    // A stored rhombus thus opens with two versions, its own and then the parallelogram's, before
    // the polygon record.
    serializeLeadingVersion(ar, kVersion);
    MParallelogram::Serialize(ar);
}
