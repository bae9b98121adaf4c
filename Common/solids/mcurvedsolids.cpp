// The sphere, the cylinder and the cone: circles turned into the tilted view, with the sides of the
// cylinder and the cone touching them.
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/msphere.h"

#include "solids/msolidparts.h"

#include "figures/mbezierfigure.h"
#include "figures/mlinesegment.h"
#include "figures/msimpleellipse.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "notation/mlabel.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "values/mgeometryutil.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MSphere, MShape, 1)
KELBOR_IMPLEMENT_SERIAL(MCylinder, MShape, 1)
KELBOR_IMPLEMENT_SERIAL(MCone, MShape, 1)

namespace {

double chosenTilt(double tilt)
{
    // Zero, or nearly zero, means "choose one". The constructors store the result, so the random
    // pick is made once and then copied and saved with the solid.
    return approxEqual(tilt, 0.0) ? randomInt(50, 80) : tilt;
}

CString partName(const CString& given, const CString& solid, const char* suffix)
{
    return given.isEmpty() ? solid + suffix : given;
}

// A red dashed segment added to the solid.
MLineSegment* addRedDashed(MShape& solid, const MPoint& from, const MPoint& to, const CString& name)
{
    auto line = std::make_unique<MLineSegment>(from, to, name);
    solidparts::applyRedDashedStyle(*line);
    return solid.addChild(std::move(line));
}

MLineSegment* addRadiusOf(MShape& solid, const MSimpleEllipse* e, const CString& name)
{
    if (!e)
        return nullptr;
    // Ends at outline point 6, the same end point that the diameter uses.
    return addRedDashed(solid, e->centre(), e->pointAt(6), partName(name, solid.name(), " Radius"));
}

MLineSegment* addDiameterOf(MShape& solid, const MSimpleEllipse* e, const CString& name)
{
    if (!e)
        return nullptr;
    return addRedDashed(solid, e->pointAt(0), e->pointAt(6), partName(name, solid.name(), " Diameter"));
}

// Height, radius and tilt as the cylinder and the cone store them.
void serializeRoundSolid(CArchive& ar, double& height, double& radius, double& tilt, qint32 version)
{
    // Writing and reading must keep the same order: version, height, radius, tilt.
    if (ar.isStoring()) {
        ar.writeInt32(version);
        ar.writeDouble(height);
        ar.writeDouble(radius);
        ar.writeDouble(tilt);
        return;
    }
    if (solidparts::readInt32Checked(ar) > version)
        throwFutureVersion();
    height = solidparts::readFiniteDouble(ar);
    radius = solidparts::readFiniteDouble(ar);
    tilt = solidparts::readFiniteDouble(ar);
}

// The first children of a loaded drawing: ellipses first, then line figures with their lines.
void requireParts(const MShape& solid, int ellipses, int lines)
{
    // A solid without children is valid: the name-only constructors and sizes that are not finite
    // both leave one.
    if (solid.childCount() == 0)
        return;
    // The accessors find the parts by child index, so a loaded drawing has to have the right
    // classes in the right places. Further children, such as an added radius or altitude, are not
    // checked.
    for (int i = 0; i < ellipses; ++i)
        if (!solid.childAtAs<MSimpleEllipse>(i))
            MArchiveUnexpectedClass().raise();
    for (int i = ellipses; i < ellipses + lines; ++i) {
        const auto* line = solid.childAtAs<MLineSegment>(i);
        if (!line || !line->segment())
            MArchiveUnexpectedClass().raise();
    }
}

// The apex or an end of the base's diameter across the tilt, whichever comes nearer.
double coneViewScale(double height, double radius, double tilt)
{
    // The rim contributes radius * sin(tilt): 100 at a tilt of 30 gives 50. The constructor and
    // addAltitude both call this with the same stored sizes, so a bracket added later gets the
    // scale the cone was drawn at.
    return solidparts::nearViewScale(qMax(
        std::fabs(radius * std::sin(degreesToRadians(tilt))), solidparts::viewDepth(0, 0, height, tilt, 0)));
}

} // namespace

// ---- Sphere ----

MSphere::MSphere(const CString& name)
    : MShape(name)
{
}

MSphere::MSphere(double radius, double tilt, const CString& name)
    : MShape(name)
    , m_radius(radius)
    , m_tilt(chosenTilt(tilt))
{
    if (!std::isfinite(m_radius) || !std::isfinite(m_tilt))
        return;
    // Must be added before the ring: outline() reads child 0 and ring() child 1.
    addChild(MSimpleEllipse::create(MPoint(0, 0), 2 * radius, 2 * radius, name + " Outline"));
    // A circle seen at the tilt keeps its width and shrinks in height by the cosine: radius 100 at
    // 60 degrees gives a ring 200 wide and 100 high.
    auto ring = MSimpleEllipse::create(
        MPoint(0, 0), 2 * radius, 2 * radius * std::cos(degreesToRadians(m_tilt)), name + " Ring");
    ring->style.setLineStyle(MElementStyle::DashLine);
    ring->style.setColor(0x646464, 255);
    addChild(std::move(ring));
}

MSphere::MSphere(const MSphere& other)
    : MShape(other)
    , m_radius(other.m_radius)
    , m_tilt(other.m_tilt)
{
}

void MSphere::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_radius);
        ar.writeDouble(m_tilt);
        return;
    }
    if (solidparts::readInt32Checked(ar) > kVersion)
        throwFutureVersion();
    m_radius = solidparts::readFiniteDouble(ar);
    m_tilt = solidparts::readFiniteDouble(ar);
    // Has to come after the base record, which brings in the children it examines.
    requireParts(*this, 2, 0);
}

MSimpleEllipse* MSphere::outline() const
{
    return childAtAs<MSimpleEllipse>(0);
}

MSimpleEllipse* MSphere::ring() const
{
    return childAtAs<MSimpleEllipse>(1);
}

MLineSegment* MSphere::addRadius(const CString& name)
{
    // Measured on the tilted ring, not on the outline, so the segment lies in the ring's plane.
    return addRadiusOf(*this, ring(), name);
}

MLineSegment* MSphere::addDiameter(const CString& name)
{
    return addDiameterOf(*this, ring(), name);
}

// ---- Cylinder ----

MCylinder::MCylinder(const CString& name)
    : MShape(name)
{
}

MCylinder::MCylinder(double height, double radius, double tilt, const CString& name)
    : MShape(name)
    , m_height(height)
    , m_radius(radius)
    , m_tilt(chosenTilt(tilt))
{
    if (!std::isfinite(m_height) || !std::isfinite(m_radius) || !std::isfinite(m_tilt))
        return;
    // The nearest point of the circles is an end of the diameter across the tilt.
    const double f = solidparts::nearViewScale(std::fabs(radius * std::sin(degreesToRadians(m_tilt))));
    // The whole drawing is made at f times its size and divided by f at the end; the stored height
    // and radius stay as given.
    const double r = radius * f, h = height * f;
    auto base = MSimpleEllipse::create(MPoint(0, 0), 2 * r, 2 * r, name + " Base");
    auto top = MSimpleEllipse::create(MPoint(0, 0), 2 * r, 2 * r, name + " Top");
    base->rotate3D(0, m_tilt, 0);
    top->rotate3D(0, m_tilt, 0);
    // The top is turned in the same way as the base and then raised by the full h, so the height
    // is not shortened by the tilt.
    top->translate(0, h);
    int left = 0, right = 0, bottom = 0, upper = 0;
    base->bounds(0, 0, &left, &right, &bottom, &upper, false);
    // Whatever the search answers, its best point serves.
    MVector t;
    double residual = 0;
    // Looks for the tangent from a point far below the base, where the line is close to vertical.
    // Only the contact point is used; the sides themselves are drawn exactly vertical through it.
    base->tangentPoint(3, MPoint(left + 200 * f, -2000.0 * f), &t, &residual);
    addChild(std::move(base));
    addChild(std::move(top));
    addChild(std::make_unique<MLineSegment>(MPoint(t.x, t.y), MPoint(t.x, t.y + h), name + " Left Side"));
    // Mirrors the left side, which works because the base is centred on x = 0. It runs downwards
    // while the left side runs upwards.
    addChild(std::make_unique<MLineSegment>(MPoint(-t.x, t.y + h), MPoint(-t.x, t.y), name + " Right Side"));
    if (f != 1.0)
        MShape::scale(1.0 / f);
}

MCylinder::MCylinder(const MCylinder& other)
    : MShape(other)
    , m_height(other.m_height)
    , m_radius(other.m_radius)
    , m_tilt(other.m_tilt)
{
}

void MCylinder::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    serializeRoundSolid(ar, m_height, m_radius, m_tilt, kVersion);
    // The check applies to loading alone; storing writes the children as they are.
    if (ar.isLoading())
        requireParts(*this, 2, 2);
}

MSimpleEllipse* MCylinder::base() const
{
    return childAtAs<MSimpleEllipse>(0);
}

MSimpleEllipse* MCylinder::top() const
{
    return childAtAs<MSimpleEllipse>(1);
}

MLineSegment* MCylinder::leftSide() const
{
    return childAtAs<MLineSegment>(2);
}

MLineSegment* MCylinder::rightSide() const
{
    return childAtAs<MLineSegment>(3);
}

MLineSegment* MCylinder::addRadius(const CString& name)
{
    return addRadiusOf(*this, base(), name);
}

MLineSegment* MCylinder::addDiameter(const CString& name)
{
    return addDiameterOf(*this, base(), name);
}

MLabel* MCylinder::addHeightLabel(const MLabel& label, bool onRightSide, double offset, int mode)
{
    MLineSegment* side = onRightSide ? rightSide() : leftSide();
    if (!side)
        return nullptr;
    return addLineLabel(*side, label, true, 0.5, offset, mode, name() + " Height Label", false);
}

bool MCylinder::ellipsesTooClose() const
{
    const MSimpleEllipse* b = base();
    const MSimpleEllipse* t = top();
    // Compares one point of the base with one of the top; 80 twips are 4 points. The answer is
    // false when either ellipse is missing.
    return b && t && distanceBetween(b->pointAt(3), t->pointAt(9)) < 80;
}

// ---- Cone ----

MCone::MCone(const CString& name)
    : MShape(name)
{
}

MCone::MCone(double height, double radius, double tilt, const CString& name)
    : MShape(name)
    , m_height(height)
    , m_radius(radius)
    , m_tilt(chosenTilt(tilt))
{
    if (!std::isfinite(m_height) || !std::isfinite(m_radius) || !std::isfinite(m_tilt))
        return;
    // Base and apex are both sized by f before the projection, and the finished drawing is divided
    // by it below.
    const double f = coneViewScale(height, radius, m_tilt);
    const double r = radius * f;
    auto base = MSimpleEllipse::create(MPoint(0, 0), 2 * r, 2 * r, name + " Base");
    // The apex is a point on the model's z axis put through the same turn as the base, so unlike
    // the cylinder's height the cone's is shortened by the view.
    const MPoint top = projectRotatedXYZ(0, 0, height * f, 0, m_tilt, 0);
    base->rotate3D(0, m_tilt, 0);
    MVector t;
    double residual = 0;
    // If the first search does not succeed, a second one is made with 4 and the contact with the
    // smaller residual wins; on a tie the first stays. A side is therefore drawn from the best
    // point found even when neither search succeeds.
    if (!base->tangentPoint(1, top, &t, &residual)) {
        MVector t4;
        double residual4 = 0;
        base->tangentPoint(4, top, &t4, &residual4);
        if (residual > residual4)
            t = t4;
    }
    addChild(std::move(base));
    // The direction matters: apex() returns the end point of this side. Both sides use the one
    // contact point, mirrored about the y axis.
    addChild(std::make_unique<MLineSegment>(MPoint(-t.x, t.y), top, name + " Left Side"));
    addChild(std::make_unique<MLineSegment>(top, MPoint(t.x, t.y), name + " Right Side"));
    if (f != 1.0)
        MShape::scale(1.0 / f);
}

MCone::MCone(const MCone& other)
    : MShape(other)
    , m_height(other.m_height)
    , m_radius(other.m_radius)
    , m_tilt(other.m_tilt)
{
}

void MCone::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    serializeRoundSolid(ar, m_height, m_radius, m_tilt, kVersion);
    if (ar.isLoading())
        requireParts(*this, 1, 2);
}

MSimpleEllipse* MCone::base() const
{
    return childAtAs<MSimpleEllipse>(0);
}

MLineSegment* MCone::leftSide() const
{
    return childAtAs<MLineSegment>(1);
}

MLineSegment* MCone::rightSide() const
{
    return childAtAs<MLineSegment>(2);
}

MPoint MCone::apex() const
{
    const MLineSegment* side = leftSide();
    return side ? side->endPoint() : MPoint(0, 0);
}

MPoint MCone::baseCentre() const
{
    const MSimpleEllipse* b = base();
    return b ? b->centre() : MPoint(0, 0);
}

MLineSegment* MCone::addRadius(const CString& name)
{
    return addRadiusOf(*this, base(), name);
}

MLineSegment* MCone::addDiameter(const CString& name)
{
    return addDiameterOf(*this, base(), name);
}

MLineSegment* MCone::addAltitude(const CString& name, bool withBracket, double bracketSize)
{
    // Checked first because baseCentre() and apex() answer (0, 0) for a missing part, which would
    // give a meaningless segment.
    if (!base() || !leftSide())
        return nullptr;
    const MPoint foot = baseCentre();
    MLineSegment* altitude = addRedDashed(*this, foot, apex(), partName(name, this->name(), " Altitude"));
    if (withBracket) {
        // Built in the model's plane through the axis and turned into the view, at the scale the
        // drawing was made.
        const double f = coneViewScale(m_height, m_radius, m_tilt);
        // The foot comes from the finished drawing, which was divided by f, so it is multiplied by
        // f again to match the height and radius beside it.
        MShape* bracket = addRightAngleBracket(MPoint(0, m_height * f), MPoint(foot.x * f, foot.y * f),
            MPoint(m_radius * f, 0), bracketSize, 255, this->name() + " Bracket");
        if (bracket) {
            // The bracket is built with the cone's axis along y, while the cone was projected with
            // its axis along z. That quarter turn is already accounted for by the subtraction: a
            // tilt of 60 needs a turn of -30.
            bracket->rotate3D(0, m_tilt - 90, 0);
            if (f != 1.0)
                bracket->scale(1.0 / f);
        }
    }
    return altitude;
}

MLabel* MCone::addRadiusLabel(const MLabel& label)
{
    const MSimpleEllipse* b = base();
    if (!b)
        return nullptr;
    // Added before the fit test, which needs its length, and kept whichever way the label is
    // placed.
    MLineSegment* r = addRadius();
    const MIntPoint size = label.size();
    const double rx = b->horizontalAxisLength() / 2;
    double ry = b->verticalAxisLength() / 2;
    const double u = r->length() / 2 + size.x / 2.0 + 25;
    const double v = size.y / 2.0 + 145;
    // Tests the label's outer corner, with some clearance, against the ellipse. For a radius of
    // length 1000 and a 200 by 200 label, u = 625 and v = 245; with rx = 1000 and ry = 500 the sum
    // is about 0.63 and the label fits, with ry = 300 it is about 1.06 and the leader is used.
    if (rx > 0 && ry > 0 && u * u / (rx * rx) + v * v / (ry * ry) < 1)
        return addLineLabel(*r, label, false, 0.5, 0, LabelRadial, CString(), false);
    // Raised only after the test, so that it affects the size of the leader and not the decision.
    // The smallest s is 0.72; ry = 500 gives 2.
    if (ry < 180)
        ry = 180;
    const double s = ry * 0.004;
    // Starts 25 units off the middle of the radius, at right angles to it, so the arrow tip does
    // not touch the line.
    const MPoint start = r->pointAt(0.5) + r->direction().rotated(-90) * 25;
    const MPoint c1 = start + MVector(0, -200) * s;
    const MPoint c2 = c1 + MVector(50, -100) * s;
    const MPoint end = c2 + MVector(100, 0) * s;
    auto leader = std::make_unique<MBezierFigure>(CString());
    leader->addCurve(start, c1, c2, end);
    // The arrow belongs at the start, the end next to the radius; the label goes to the other end.
    leader->addStartArrow(0.75);
    // The label is attached while the leader is still held here. Moving the leader into the cone
    // hands over ownership without relocating the object, so the returned pointer stays valid.
    MLabel* placed = addLabelAtEnd(*leader, label, 30, LabelRadial, CString());
    addChild(std::move(leader));
    return placed;
}
