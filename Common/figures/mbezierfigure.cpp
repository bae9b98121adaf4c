/*
 * Keeps a curve of joined cubic pieces as child 0 of a shape and derives arrowheads, control dots
 * and label directions from its points. Editing and counting go through curve() and do nothing, or
 * give 0, when it finds none. Neighbouring pieces share an anchor, so anchors sit at indices 0, 3,
 * 6. Decorations are further children computed from the points of that moment, so they don't
 * follow later edits.
 */
#include "figures/mbezierfigure.h"

#include "figures/mpointelement.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"
#include "values/mpoint.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MBezierFigure, MShape, 1)

namespace {
// The control display: on-curve dots, and the green controls with their dashed arms.
constexpr int kAnchorDotWidth = 90;
constexpr int kControlDotWidth = 60;
constexpr int kControlColour = 0x00FF00;
constexpr int kDashedLineStyle = 1;

// Tangent at t of the piece whose four points begin at index first.
MVector derivativeAt(const MSimpleBezierFigure& c, int first, double t)
{
    double dx = 0, dy = 0;
    cubicBezierDerivative(
        c.pointAt(first), c.pointAt(first + 1), c.pointAt(first + 2), c.pointAt(first + 3), t, dx, dy);
    return MVector(dx, dy);
}

bool isZero(const MVector& v)
{
    return MPoint(v.x, v.y) == MPoint(0, 0);
}
} // namespace

MBezierFigure::MBezierFigure(const CString& name)
    : MShape(name + " Group")
{
    // Must be the first child added, since curve() looks only at index 0.
    addChild(std::make_unique<MSimpleBezierFigure>(name));
}

MBezierFigure::MBezierFigure(const MShape& other)
    : MBezierFigure()
{
    assignShape(other);
}

void MBezierFigure::assignShape(const MShape& other)
{
    // The curve is found as child 0, so the copy's own is the one drawn.
    MShape::operator=(other);
}

void MBezierFigure::Serialize(CArchive& ar)
{
    // The shape's loading replaces every child, the empty curve the factory made among them.
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        return;
    }
    const qint32 version = ar.readInt32();
    // Checked before the version is judged, as a number read past the end means nothing.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // A figure stored without children is accepted; a first child of another class is refused.
    if (childCount() > 0 && !curve())
        MArchiveUnexpectedClass().raise();
}

MSimpleBezierFigure* MBezierFigure::curve() const
{
    return childAtAs<MSimpleBezierFigure>(0);
}

void MBezierFigure::addCurve(const MPoint& start, const MPoint& c1, const MPoint& c2, const MPoint& end)
{
    if (MSimpleBezierFigure* c = curve())
        c->addCurve(start, c1, c2, end);
}

void MBezierFigure::continueCurve(const MPoint& c1, const MPoint& c2, const MPoint& end)
{
    if (MSimpleBezierFigure* c = curve())
        c->continueCurve(c1, c2, end);
}

// Empties only the curve; arrowheads and dots added earlier stay.
void MBezierFigure::clear()
{
    if (MSimpleBezierFigure* c = curve())
        c->clearPoints();
}

int MBezierFigure::pieceCount() const
{
    const MSimpleBezierFigure* c = curve();
    return c ? c->pieceCount() : 0;
}

int MBezierFigure::anchorCount() const
{
    const MSimpleBezierFigure* c = curve();
    return c ? c->anchorCount() : 0;
}

MSimplePolygon* MBezierFigure::addStartArrow(double size)
{
    const MSimpleBezierFigure* c = curve();
    if (!c || c->pieceCount() < 1)
        return nullptr;
    const MPoint tip = c->pointAt(0);
    MVector d(c->pointAt(1), tip);
    // With the first control on the tip the derivative at 0 is zero too, so the tangent is taken
    // slightly inside and negated to point out of the curve.
    if (tip == c->pointAt(1))
        d = -derivativeAt(*c, 0, 0.1);
    return addArrowhead(tip, d, size, name() + " Start Arrow");
}

MSimplePolygon* MBezierFigure::addEndArrow(double size)
{
    const MSimpleBezierFigure* c = curve();
    if (!c || c->pieceCount() < 1)
        return nullptr;
    // With 7 usable points the tip is point 6 and the last piece starts at 3. Taking the tangent
    // at 0.8 avoids the zero derivative at 1 when the last control sits on the end.
    const int u = c->usablePointCount();
    return addArrowhead(c->pointAt(u - 1), derivativeAt(*c, u - 4, 0.8), size, name() + " End Arrow");
}

MSimplePolygon* MBezierFigure::addEndArrows(double size)
{
    addStartArrow(size);
    return addEndArrow(size);
}

void MBezierFigure::showControlPoints()
{
    const MSimpleBezierFigure* c = curve();
    if (!c || c->usablePointCount() < 4)
        return;
    // Read before adding: the additions do not touch the curve, but the points are copied once.
    const std::vector<MPoint> p = c->usablePoints();
    const int u = int(p.size());
    // Each pass draws only its piece's starting anchor, so shared anchors are not doubled and the
    // last one is left for after the loop.
    for (int i = 0; i + 3 < u; i += 3) {
        addChild(std::make_unique<MPointElement>(p[size_t(i)]))->style.setWidth(kAnchorDotWidth);
        for (int k = 1; k <= 2; ++k) {
            auto* dot = addChild(std::make_unique<MPointElement>(p[size_t(i + k)]));
            dot->style.setColor(kControlColour, 255);
            dot->style.setWidth(kControlDotWidth);
        }
        auto* arm1 = addChild(std::make_unique<MSimpleLineSegment>(p[size_t(i)], p[size_t(i + 1)]));
        auto* arm2 = addChild(std::make_unique<MSimpleLineSegment>(p[size_t(i + 2)], p[size_t(i + 3)]));
        for (MSimpleLineSegment* arm : {arm1, arm2}) {
            arm->style.setColor(kControlColour, 255);
            arm->style.setLineStyle(kDashedLineStyle);
        }
    }
    addChild(std::make_unique<MPointElement>(p.back()))->style.setWidth(kAnchorDotWidth);
}

// Only the heading of direction is meaningful, as its length varies by case; on false neither
// output is written.
bool MBezierFigure::anchorLabelDirection(int index, MPoint& anchor, MVector& direction) const
{
    const MSimpleBezierFigure* c = curve();
    if (!c || index < 0 || index >= c->anchorCount())
        return false;
    const int i = 3 * index;
    const MPoint p = c->pointAt(i);
    anchor = p;
    if (index == 0) {
        direction = MVector(c->pointAt(1), p);
        return true;
    }
    if (index == c->anchorCount() - 1) {
        direction = MVector(c->pointAt(i - 1), p);
        return true;
    }
    MVector back(p, c->pointAt(i - 1));
    MVector fwd(p, c->pointAt(i + 1));
    if (isZero(back))
        back = -derivativeAt(*c, i - 3, 0.9);
    if (isZero(fwd))
        fwd = derivativeAt(*c, i, 0.1);
    // The negated sum points away from the bend: back (-1, 0) and fwd (0, 1) give (20, -20). Near
    // 180 degrees the arms cancel, so a perpendicular is used.
    if (std::fabs(angleBetweenVectors(back, fwd) - 180) > 1)
        direction = -(back.unit() * 20 + fwd.unit() * 20);
    else
        direction = back.rotated(90);
    return true;
}
