/*
 * Places a piece of maths at an anchor point in a figure, and draws, measures, transforms and
 * stores it. textOrigin combines anchor, alignment and measured box into the point where the text
 * starts; paint and bounds both use it, so they agree on the position. A non-zero placement vector
 * records the direction in which the text lies from its anchor, and the turning and mapping
 * operations recompute the alignment from it. With AlignRadial the text is positioned by
 * m_radialPosition instead, which is derived from the anchor, the direction and the text's size.
 */
#include "notation/mlabel.h"

#include "figures/mfiguredata.h"
#include "figures/mfigurepoints.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "notation/mfancytext.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "values/mgeometryutil.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MLabel, CObject, 1)

namespace {

// About 745,000 inches: no page shows text beyond it, and the layout's int positions stay clear of
// overflow when they advance past it.
constexpr double kFarthestText = 1 << 30;

// Plain strings become a single run of unstyled black 8-point Arial, which is what the two text
// constructors rely on.
MMathList fancyTextContent(const CString& text)
{
    MMathList list;
    list.append(MMathObject(MFancyText(text, 0, 8, "Arial", 0)));
    return list;
}

} // namespace

MLabel::MLabel() = default;

MLabel::MLabel(const MPoint& anchor, int alignment, const CString& name)
    : MGeometryElement(name)
    , m_anchor(anchor)
    , m_alignment(alignment)
{
}

MLabel::MLabel(const char* text, const MPoint& anchor, int alignment, const CString& name)
    : MLabel(CString(text), anchor, alignment, name)
{
}

MLabel::MLabel(const CString& text, const MPoint& anchor, int alignment, const CString& name)
    : MGeometryElement(name)
    , m_content(fancyTextContent(text))
    , m_anchor(anchor)
    , m_alignment(alignment)
{
}

MLabel::MLabel(const MMathObject& item, const MPoint& anchor, int alignment, const CString& name)
    : MGeometryElement(name)
    , m_content(item)
    , m_anchor(anchor)
    , m_alignment(alignment)
{
}

MLabel::MLabel(const MMathList& content, const MPoint& anchor, int alignment, const CString& name)
    : MGeometryElement(name)
    , m_content(content)
    , m_anchor(anchor)
    , m_alignment(alignment)
{
}

// The alignment starts centred and is then derived from the direction. That happens in the body
// because alignToDirection measures the text, so the content must already be in place.
MLabel::MLabel(const MMathObject& item, const MPoint& anchor, const MVector& placement, const CString& name)
    : MGeometryElement(name)
    , m_content(item)
    , m_anchor(anchor)
    , m_alignment(AlignCenter)
    , m_placement(placement)
{
    alignToDirection(m_placement.angle());
}

MLabel::MLabel(const MLabel& other)
    : MGeometryElement(other)
    , m_content(other.m_content)
    , m_anchor(other.m_anchor)
    , m_radialPosition(other.m_radialPosition)
    , m_alignment(other.m_alignment)
    , m_attachPoint(other.m_attachPoint)
    , m_attached(other.m_attached)
    , m_rotation(other.m_rotation)
    , m_placement(other.m_placement)
{
}

MLabel& MLabel::operator=(const MLabel& other)
{
    if (this == &other)
        return *this;
    // The fields below must stay in step with the copy constructor's list; one missing here would
    // keep its old value after an assignment.
    assignBase(other);
    m_content = other.m_content;
    m_anchor = other.m_anchor;
    m_radialPosition = other.m_radialPosition;
    m_alignment = other.m_alignment;
    m_attachPoint = other.m_attachPoint;
    m_attached = other.m_attached;
    m_rotation = other.m_rotation;
    m_placement = other.m_placement;
    return *this;
}

MLabel::~MLabel() = default;

void MLabel::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    if (ar.isStoring()) {
        // The version depends on the data: a label without rotation is written as version 2 and
        // has no rotation field, and a rotated one as version 3 with the field at the end.
        const qint32 version = m_rotation != 0 ? 3 : 2;
        ar.writeInt32(version);
        ar.writeInt32(m_alignment);
        serializePoint(ar, m_radialPosition);
        serializePoint(ar, m_anchor);
        m_content.Serialize(ar);
        // serializePoint works on an MPoint, so the vector travels through a temporary one.
        MPoint placement(m_placement.x, m_placement.y);
        serializePoint(ar, placement);
        ar.writeInt32(m_attached);
        serializePoint(ar, m_attachPoint);
        if (version >= 3)
            ar.writeInt32(m_rotation);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // Everything goes to locals first: a damaged record leaves the label as it was.
    const qint32 alignment = ar.readInt32();
    MPoint radial;
    MPoint anchor;
    MPoint placement;
    // Starts from the current value because a version 1 record has no attachment fields. Reading
    // such a record keeps the old attach point but sets attached and rotation to 0.
    MPoint attachPoint = m_attachPoint;
    MMathList content;
    serializePoint(ar, radial);
    serializePoint(ar, anchor);
    content.Serialize(ar);
    serializePoint(ar, placement);
    qint32 attached = 0;
    if (version >= 2) {
        attached = ar.readInt32();
        serializePoint(ar, attachPoint);
    }
    const qint32 rotation = version >= 3 ? ar.readInt32() : 0;
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_alignment = alignment;
    m_radialPosition = radial;
    m_anchor = anchor;
    m_content = std::move(content);
    m_placement = MVector(placement.x, placement.y);
    // Any non-zero stored value is reduced to 1.
    m_attached = attached != 0 ? 1 : 0;
    m_attachPoint = attachPoint;
    m_rotation = rotation;
}

// The fixed point about which paint and bounds turn a rotated label; both must use the same one,
// or the bounds would not match what is drawn.
MPoint MLabel::referencePoint() const
{
    return m_alignment == AlignRadial ? m_radialPosition : m_anchor;
}

// Clearing the placement makes the given bits final: rotate, reflect and the mappings recompute
// the alignment just when a placement is set.
void MLabel::setAlignment(int bits)
{
    m_alignment = bits;
    m_placement = MVector();
}

void MLabel::setPlacement(const MVector& v)
{
    m_placement = v;
    alignToDirection(v.angle());
}

void MLabel::attachTo(const MPoint& p)
{
    m_attachPoint = p;
    m_attached = 1;
}

MPoint MLabel::textOrigin(const MBoxSize& box) const
{
    return labelTextOrigin(m_alignment, m_anchor, m_radialPosition, box);
}

// AlignRadial is compared as a whole value and not as a bit. Such a label keeps its mode and has
// its position moved, while the others get new alignment bits that depend on the direction and the
// text's width and height.
void MLabel::alignToDirection(double degrees)
{
    if (m_alignment == AlignRadial) {
        placeRadially(degrees);
        return;
    }
    const MIntPoint extent = size();
    m_alignment = alignmentForDirection(degrees, extent.x, extent.y, m_alignment);
}

// Works from the current anchor, so the anchor must be up to date before the call. The angle
// itself is not kept here.
void MLabel::placeRadially(double degrees)
{
    const MIntPoint extent = size();
    m_radialPosition = radialLabelPosition(m_anchor, degrees, extent.x, extent.y);
}

MBoxSize MLabel::measuredBox(bool ink) const
{
    if (ink)
        return m_content.measureInk();
    // On a private image, so that bounds can be asked on any thread.
    return m_content.measure();
}

MIntPoint MLabel::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (m_content.isEmpty())
        return MIntPoint(0, 0);
    MIntPoint zero(0, 0);
    // The layout box is needed on both paths: it is the answer when measuring and the input to
    // textOrigin when painting.
    const MBoxSize box = m_content.draw(painter, zero, 1);
    if (measureOnly) {
        if (m_rotation == 0)
            return MIntPoint(box.width(), box.height());
        // A rotated label reports the extent of its turned box: text 300 by 100 turned by 90
        // degrees measures about 100 by 300. The differences are taken in 64 bits, so distant
        // edges cannot overflow.
        const MIntRect r = boundingRect(0, 0);
        return MIntPoint(
            clampToInt(std::abs(qint64(r.right) - r.left)), clampToInt(std::abs(qint64(r.bottom) - r.top)));
    }
    if (painter) {
        const MIntPoint o = origin ? *origin : MIntPoint();
        const MPoint t = textOrigin(box);
        if (m_rotation == 0) {
            // Text laid out this far off the page would run its positions past the int range.
            const double x = o.x + t.x, y = o.y + t.y;
            // The test comes before the conversion to int. It also fails for NaN, so such a
            // position paints nothing, and the box is still returned.
            if (std::fabs(x) < kFarthestText && std::fabs(y) < kFarthestText) {
                MIntPoint at(truncToInt(x), truncToInt(y));
                m_content.draw(painter, at, 0);
            }
        } else {
            // The painter's origin is moved to the reference point before turning, so the text
            // revolves about that point. The text's start is then given relative to it: reference
            // (100, 50) and text origin (80, 60) draw at (-20, 10). save and restore keep the
            // caller's transformation unchanged.
            const MPoint ref = referencePoint();
            painter->save();
            painter->translate(o.x, o.y);
            painter->translate(ref.x, ref.y);
            painter->rotate(m_rotation);
            MIntPoint at(truncToInt(t.x - ref.x), truncToInt(t.y - ref.y));
            m_content.draw(painter, at, 0);
            painter->restore();
        }
    }
    return MIntPoint(box.width(), box.height());
}

bool MLabel::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool inkBounds) const
{
    // The output values are left untouched for an empty label, so a caller must check the result
    // before using them.
    if (m_content.isEmpty())
        return false;
    const MBoxSize box = measuredBox(inkBounds);
    MPoint t = textOrigin(box);
    t.x += originX;
    t.y += originY;
    if (m_rotation == 0) {
        // Held in 64 bits so that adding the box cannot overflow before the clamp. With y pointing
        // up, text at (10, 20), 100 wide with ascent 30 and depth 8, gives left 10, right 110,
        // bottom 12 and top 50.
        const qint64 x = truncToInt(t.x);
        const qint64 y = truncToInt(t.y);
        *left = clampToInt(x);
        *right = clampToInt(box.width() + x);
        *bottom = clampToInt(y - box.depth());
        *top = clampToInt(box.ascent() + y);
        return true;
    }
    MPoint centre = referencePoint();
    centre.x += originX;
    centre.y += originY;
    // All four corners are turned, since which of them ends up outermost depends on the angle. The
    // first one seeds the minimum and maximum, so the initial zeros do not enter the result.
    const MPoint corners[] = {MPoint(t.x, t.y + box.ascent()), MPoint(t.x, t.y - box.depth()),
        MPoint(t.x + box.width(), t.y + box.ascent()), MPoint(t.x + box.width(), t.y - box.depth())};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const MPoint p = rotatePoint(corners[i], centre, m_rotation);
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    *left = truncToInt(minX);
    *right = truncToInt(maxX);
    *bottom = truncToInt(minY);
    *top = truncToInt(maxY);
    return true;
}

// Estimates the ink's limits from the layout box plus a margin, without measuring the ink. It
// returns false where that margin is not relied on: rotated or radial labels, right alignment
// combined with horizontal centring, and more than one vertical alignment bit.
bool MLabel::inkReach(int originX, int originY, int* left, int* right, int* bottom, int* top) const
{
    // Ink is looked for up to 50 beyond the layout box on each side, so the ink box is at most 50
    // wider and 100 taller, however small it is; a box aligned by its top or bottom edge puts all
    // of that height on one side.  Rounding adds a unit or two.
    constexpr qint64 kReach = 110;
    const int a = m_alignment;
    const int vertical
        = ((a & AlignTop) ? 1 : 0) + ((a & AlignBottom) ? 1 : 0) + ((a & AlignVCenter) ? 1 : 0);
    if (m_rotation != 0 || a == AlignRadial || ((a & AlignRight) && (a & AlignHCenter)) || vertical > 1)
        return false;
    // A box of negative extent is never painted, and its empty ink box sits at the anchor.
    const MBoxSize box = measuredBox(false);
    if (box.width() < 0 || box.ascent() < 0 || box.depth() < 0)
        return false;
    if (!bounds(originX, originY, left, right, bottom, top, false))
        return false;
    *left = clampToInt(*left - kReach);
    *right = clampToInt(*right + kReach);
    *bottom = clampToInt(*bottom - kReach);
    *top = clampToInt(*top + kReach);
    return true;
}

// The anchor is snapped to whole units first, so tiny differences in position do not change the
// key: (3, 7) gives 321010 * 3 + 7 = 963037, which is then mixed with the content's hash.
// Different labels can share a key.
qint32 MLabel::orderingKey() const
{
    const MPoint p = snapToGrid(m_anchor, 1.0, 1.0);
    return roundToInt(321010.0 * p.x + p.y) ^ m_content.hashCode();
}

QList<MPrintable*> MLabel::children() const
{
    return m_content.children();
}

void MLabel::translate(double dx, double dy)
{
    // The placement is a direction and not a position, so a shift leaves it alone.
    m_anchor = translatedPoint(m_anchor, dx, dy);
    m_radialPosition = translatedPoint(m_radialPosition, dx, dy);
    m_attachPoint = translatedPoint(m_attachPoint, dx, dy);
}

// An attached label keeps its distance from the attach point, so the text does not drift away as
// the figure grows. With attach point (100, 0), anchor (110, 20) and factor 2, the attach point
// goes to (200, 0) and the anchor to (210, 20). The offsets must be taken before the attach point
// is scaled.
void MLabel::scale(double factor)
{
    if (m_attached) {
        const MVector anchorOffset(m_attachPoint, m_anchor);
        const MVector radialOffset(m_attachPoint, m_radialPosition);
        m_attachPoint = scaledPoint(m_attachPoint, factor);
        m_anchor = m_attachPoint + anchorOffset;
        m_radialPosition = m_attachPoint + radialOffset;
        return;
    }
    m_anchor = scaledPoint(m_anchor, factor);
    m_radialPosition = scaledPoint(m_radialPosition, factor);
}

// The text itself is not turned, as m_rotation stays the same; its position moves and its side of
// the anchor is chosen anew. The anchor is rotated first because a radial label is placed from it.
void MLabel::rotate(const MPoint& centre, double degrees)
{
    m_anchor = rotatePoint(m_anchor, centre, degrees);
    m_radialPosition = rotatePoint(m_radialPosition, centre, degrees);
    m_attachPoint = rotatePoint(m_attachPoint, centre, degrees);
    if (m_placement != MVector()) {
        m_placement = m_placement.rotated(degrees);
        alignToDirection(m_placement.angle());
    }
}

void MLabel::reflect(const MSimpleLineSegment& mirror)
{
    if (m_placement != MVector()) {
        const MPoint p = mirror.reflectPoint(m_anchor);
        // A direction cannot be mirrored as if it were a point, so its two ends are reflected and
        // the new vector taken between them.
        const MPoint q = mirror.reflectPoint(m_anchor + m_placement);
        m_placement = MVector(p, q);
        m_anchor = p;
        m_attachPoint = mirror.reflectPoint(m_attachPoint);
        alignToDirection(m_placement.angle());
        return;
    }
    m_anchor = mirror.reflectPoint(m_anchor);
    m_attachPoint = mirror.reflectPoint(m_attachPoint);
}

void MLabel::rotate3D(double z, double angleX, double angleY)
{
    if (m_placement != MVector()) {
        // Both ends of the placement are projected from the old anchor, so this has to precede the
        // update of m_anchor below.
        const MPoint p = projectRotatedPoint(m_anchor, z, angleX, angleY);
        const MPoint q = projectRotatedPoint(m_anchor + m_placement, z, angleX, angleY);
        m_placement = MVector(p, q);
        alignToDirection(m_placement.angle());
    }
    m_anchor = projectRotatedPoint(m_anchor, z, angleX, angleY);
    m_radialPosition = projectRotatedPoint(m_radialPosition, z, angleX, angleY);
    m_attachPoint = projectRotatedPoint(m_attachPoint, z, angleX, angleY);
}

void MLabel::mapToBasis(const MVector& u, const MVector& v)
{
    if (m_placement != MVector()) {
        // The basis may stretch or skew, so the new direction comes from mapping both ends, again
        // before the anchor is overwritten.
        const MPoint p = mappedPoint(m_anchor, u, v);
        const MPoint q = mappedPoint(m_anchor + m_placement, u, v);
        m_placement = MVector(p, q);
        alignToDirection(m_placement.angle());
    }
    m_anchor = mappedPoint(m_anchor, u, v);
    m_radialPosition = mappedPoint(m_radialPosition, u, v);
    m_attachPoint = mappedPoint(m_attachPoint, u, v);
}

void MLabel::setTextColor(int colour)
{
    for (int i = 0; i < m_content.count(); ++i) {
        MMathObject* item = m_content.itemAt(i);
        // Styled runs and vertical lists have colour setters of their own and are tried first;
        // other items take the colour through the maths object.
        if (MFancyText* run = dynamic_cast<MFancyText*>(item->heldObject()))
            run->setColour(colour);
        else if (MVerticalList* lines = item->verticalList())
            lines->setColor(colour);
        else
            item->setColor(colour);
    }
}

bool MLabel::hasIllegalContent() const
{
    return m_content.hasIllegalItem();
}

bool MLabel::largestNumber(double& out) const
{
    return m_content.largestNumber(out);
}

void MLabel::invalidateTextLayout()
{
    m_content.invalidateLayout(true);
}

bool MLabel::sameGeometry(const MLabel& other) const
{
    // Alignment, placement, rotation and attachment are not compared, so labels differing just in
    // those count as the same. Unlike orderingKey, this uses the unsnapped anchor.
    return m_anchor == other.m_anchor && m_content == other.m_content;
}
