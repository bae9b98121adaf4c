/*
 * Keeps one drawn line as child 0 and builds its decorations as further children. Queries and
 * edits go through segment() to that child and fall back to zero values or do nothing when it is
 * absent. Decorations are computed from the line as it stands at the call and are not moved when
 * the line changes later, so ends should be set before marks are added. Shortening for an arrow
 * also changes the line, and with it every later pointAt(t).
 */
#include "figures/mlinesegment.h"

#include "figures/mfiguredata.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "values/mpoint.h"

#include <algorithm>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MLineSegment, MShape, 1)

namespace {
// How far an arrow's tip stands beyond the end point, in line widths.
constexpr double kTipOffsetWidths = 1.75;
// With shortening, the tip ends this far inside the end point's first position.
constexpr double kShortenInside = 18.0;
// Step between parallel marks and between ticks at size 1.
constexpr double kParallelMarkStep = 115.0;
constexpr double kTickStep = 70.0;
// A foot outside the line: the extension runs this far past it.
constexpr double kExtensionPastFoot = 210.0;
// Beyond this the bracket's second arm can lie along the line towards its end.
constexpr double kBracketRoom = 154.0;
// The shorter arm of a crossing segment takes no bracket.
constexpr double kCrossingBracketRoom = 210.0;
// Perpendiculars: red, dashed with square caps and bevel joins.
constexpr int kPerpendicularColour = 0x0000FF;
constexpr int kPerpendicularStyleBits = 0x1101;

// Bounds only the top; callers turn away zero and negative counts first.
int cappedCount(int count)
{
    return std::min(count, MLineSegment::kMaxMarkCount);
}

// Approximate, so a direction that is merely rounding noise also selects the line's own.
bool isZeroVector(const MVector& v)
{
    return approxEqual(v.x, 0.0) && approxEqual(v.y, 0.0);
}

// Shared by the perpendicular and the base extension, so that the two look alike.
MElementStyle perpendicularStyle()
{
    MElementStyle s;
    s.setColor(kPerpendicularColour, 255);
    s.setWidth(10);
    s.setLineStyle(kPerpendicularStyleBits);
    return s;
}

} // namespace

// Without a child, segment() stays null until a line is loaded or added.
MLineSegment::MLineSegment(const CString& name)
    : MShape(name + " Group")
{
}

// The child carries the plain name and the figure the one with " Group", so the two can be told
// apart by name.
MLineSegment::MLineSegment(double x1, double y1, double x2, double y2, const CString& name)
    : MShape(name + " Group")
{
    addChild(std::make_unique<MSimpleLineSegment>(x1, y1, x2, y2, name));
}

MLineSegment::MLineSegment(const MPoint& start, const MPoint& end, const CString& name)
    : MShape(name + " Group")
{
    addChild(std::make_unique<MSimpleLineSegment>(start, end, name));
}

// The children come with the base record, so the check on child 0 can only run after it. This
// class's own record is just a version number.
void MLineSegment::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        return;
    }
    const qint32 version = ar.readInt32();
    // Tested before the version is compared, since a number read past the end means nothing.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // A figure with no children is accepted as one that has no line yet.
    if (childCount() > 0 && !segment())
        MArchiveUnexpectedClass().raise();
}

MSimpleLineSegment* MLineSegment::segment() const
{
    return childAtAs<MSimpleLineSegment>(0);
}

MPoint MLineSegment::startPoint() const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->startPoint() : MPoint();
}

MPoint MLineSegment::endPoint() const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->endPoint() : MPoint();
}

// Moves the line's end alone; arrows and marks already added stay where they are.
void MLineSegment::setStartPoint(const MPoint& p)
{
    if (MSimpleLineSegment* s = segment())
        s->setStartPoint(p);
}

void MLineSegment::setEndPoint(const MPoint& p)
{
    if (MSimpleLineSegment* s = segment())
        s->setEndPoint(p);
}

MPoint MLineSegment::midpoint() const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->midpoint() : MPoint();
}

MPoint MLineSegment::pointAt(double t) const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->pointAt(t) : MPoint();
}

double MLineSegment::length() const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->length() : 0.0;
}

MVector MLineSegment::direction() const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->direction() : MVector();
}

void MLineSegment::extendStart(double d)
{
    if (MSimpleLineSegment* s = segment())
        s->extendStart(d);
}

void MLineSegment::extendEnd(double d)
{
    if (MSimpleLineSegment* s = segment())
        s->extendEnd(d);
}

// Swapping the ends negates direction(), exchanges left and right, and makes the old P(t) the new
// P(1 - t). Decorations keep their places and names.
void MLineSegment::reverse()
{
    if (MSimpleLineSegment* s = segment())
        s->swapEnds();
}

double MLineSegment::distanceToLine(const MPoint& p) const
{
    const MSimpleLineSegment* s = segment();
    return s ? s->distanceToLine(p) : 0.0;
}

bool MLineSegment::hasOnLeft(const MPoint& p) const
{
    const MSimpleLineSegment* s = segment();
    return s && s->hasOnLeft(p);
}

// The tests short-circuit, so out is untouched when either figure has no line.
bool MLineSegment::intersects(const MLineSegment& other, MPoint& out) const
{
    const MSimpleLineSegment* a = segment();
    const MSimpleLineSegment* b = other.segment();
    return a && b && intersectSegments(*a, *b, out);
}

MSimplePolygon* MLineSegment::addStartArrow(double size, bool shorten)
{
    MSimpleLineSegment* s = segment();
    if (!s)
        return nullptr;
    // Taken before the line is shortened, and used for both the pull-back and the arrow.
    const MVector u = s->direction();
    const double w = s->style.width();
    // At line width 10 the end moves in by 17.5 + 18 = 35.5; the tip then stands 17.5 back out, 18
    // inside the old end.
    if (shorten)
        s->setStartPoint(s->startPoint() + u * (kTipOffsetWidths * w + kShortenInside));
    // Reads the start point again, so it must follow the shortening.
    const MPoint tip = s->startPoint() - u * (kTipOffsetWidths * w);
    return addArrowhead(tip, -u, size, name() + " Point 1 Arrow");
}

MSimplePolygon* MLineSegment::addEndArrow(double size, bool shorten)
{
    MSimpleLineSegment* s = segment();
    if (!s)
        return nullptr;
    const MVector u = s->direction();
    const double w = s->style.width();
    if (shorten)
        s->setEndPoint(s->endPoint() - u * (kTipOffsetWidths * w + kShortenInside));
    // The mirror image of the start arrow: here u itself points outwards.
    const MPoint tip = s->endPoint() + u * (kTipOffsetWidths * w);
    return addArrowhead(tip, u, size, name() + " Point 2 Arrow");
}

// The second call works on the line the first may already have shortened. At width 10 shortening
// takes 35.5 from each end, 71 in all.
MSimplePolygon* MLineSegment::addArrows(double size, bool shorten)
{
    addStartArrow(size, shorten);
    return addEndArrow(size, shorten);
}

void MLineSegment::addParallelMarks(int count, double t, double size, const MVector& direction, int colour)
{
    if (!segment() || count <= 0)
        return;
    count = cappedCount(count);
    MVector d = direction;
    if (isZeroVector(d)) {
        d = this->direction();
        // Lines drawn from A to B and from B to A thus get marks pointing the same way: a line at
        // 180 degrees has its marks turned to 0.
        if (normalizeDegrees(d.angle()) >= 180)
            d = -d;
    }
    // A direction passed in is used at its own length, so one that is not a unit vector also
    // scales the spacing.
    const MVector v = d * (kParallelMarkStep * size);
    // For three marks the tips fall at -0.75, 0.25 and 1.25 steps from P(t); a single mark has its
    // tip at 0.25.
    MPoint tip = pointAt(t) - v * ((count - 0.5) / 2) + v * 0.5;
    for (int k = 1; k <= count; ++k) {
        CString markName;
        markName.format("%s Mark %i", name().constData(), k);
        addTriangleArrowhead(tip, v, size, markName)->style.setColor(colour, 255);
        tip = tip + v;
    }
}

void MLineSegment::addTicks(int count, double t, double size, int colour, const MVector& direction)
{
    if (!segment() || count <= 0)
        return;
    count = cappedCount(count);
    // The row always runs along the line, whatever direction the bars themselves are given.
    const MVector step = this->direction() * (kTickStep * size);
    const MVector across = isZeroVector(direction) ? this->direction() : direction;
    // Three ticks at size 1 fall at -70, 0 and 70, two at -35 and 35. The divisor is 2.0 because
    // integer division would put the pair off centre.
    MPoint at = pointAt(t) - step * ((count - 1) / 2.0);
    for (int k = 1; k <= count; ++k) {
        CString tickName;
        tickName.format("%s Tick %i", name().constData(), k);
        addBarEnd(at, across, size, tickName)->style.setColor(colour, 255);
        at = at + step;
    }
}

// Children are added in the order perpendicular, bracket, extension. The returned pointer refers
// to a child that this figure owns.
MLineSegment* MLineSegment::addPerpendicularFrom(
    const MPoint& p, const CString& m, bool bracket, double bracketSize)
{
    if (!segment())
        return nullptr;
    const MPoint start = startPoint(), end = endPoint();
    const MVector u = direction();
    // The orthogonal projection: right for a point on either side of the line.
    const MVector toP(start, p);
    // As u has unit length, the dot product is the signed distance from start. For a line from (0,
    // 0) to (1000, 0) and p (1300, 400) it is 1300, so the foot is (1300, 0).
    const MPoint foot = start + u * (toP.x * u.x + toP.y * u.y);

    const MElementStyle working = perpendicularStyle();
    auto perpendicular = std::make_unique<MLineSegment>(p, foot, m);
    perpendicular->style = working;
    // The style set on the group reaches the drawn line only through this call, so it has to come
    // after the assignment.
    perpendicular->applyStyleToChildren();
    MLineSegment* result = addChild(std::move(perpendicular));

    const double a = distanceBetween(foot, start);
    const double b = distanceBetween(foot, end);
    const double L = length();
    const CString bracketName = m + " Right Angle Bracket";
    // Between the ends a + b equals L; a foot x beyond an end gives L + 2x. The one per cent
    // absorbs rounding, so with L = 1000 the foot counts as outside only when x exceeds 5.
    if (L * 1.01 < a + b) {
        const MPoint nearer = b < a ? end : start;
        const double e = distanceBetween(foot, nearer);
        // The foot is clearly apart from the nearer end in this branch, so there is a direction to
        // normalise.
        const MVector out = MVector(nearer, foot).unit();
        // For the foot at 1300 on the line of length 1000, e is 300 and the extension runs from
        // 1000 to 1510.
        auto extension = std::make_unique<MLineSegment>(
            nearer, nearer + out * (e + kExtensionPastFoot), m + " Base Extension");
        if (bracket) {
            // With e = 300 the second arm points back to the line's end; with e = 100 it points
            // outwards, along the extension.
            const MPoint second = e > kBracketRoom ? nearer : foot + out;
            addRightAngleBracket(p, foot, second, bracketSize, kPerpendicularColour, bracketName);
        }
        extension->style = working;
        extension->applyStyleToChildren();
        addChild(std::move(extension));
    } else if (bracket) {
        // The longer side gives the arm more room: a foot at 300 of 1000 takes the end point. A
        // tie also goes to the end.
        const MPoint farther = b < a ? start : end;
        addRightAngleBracket(p, foot, farther, bracketSize, kPerpendicularColour, bracketName);
    }
    return result;
}

// The crossing segment runs from its right end to its left end, which fixes its own start, end and
// direction.
MLineSegment* MLineSegment::addPerpendicularAt(
    double leftLength, double rightLength, double t, bool bracket, const CString& m)
{
    if (!segment())
        return nullptr;
    const MPoint q = pointAt(t);
    const MVector left = direction().rotated(90);
    const MPoint rightEnd = q - left * rightLength;
    const MPoint leftEnd = q + left * leftLength;
    MLineSegment* crossing = addChild(std::make_unique<MLineSegment>(rightEnd, leftEnd, m));
    if (bracket) {
        // For t from 0 to 1 this is the end farther from q, the start when t is exactly 0.5.
        const MPoint firstArm = t >= 0.5 ? startPoint() : endPoint();
        const CString bracketName = m + " Right Angle Bracket";
        // Equal lengths go to the left arm. Arms of 300 and 200 put the bracket on the 300 one; if
        // neither exceeds 210 there is none.
        if (rightLength > leftLength) {
            if (rightLength > kCrossingBracketRoom)
                addRightAngleBracket(firstArm, q, rightEnd, 1.0, 0, bracketName);
        } else if (leftLength > kCrossingBracketRoom) {
            addRightAngleBracket(firstArm, q, leftEnd, 1.0, 0, bracketName);
        }
    }
    return crossing;
}
