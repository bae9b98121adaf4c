/*
 * Gives figure elements a name, a style, their archive record and the services that follow from
 * their extent. Rectangle, size, corner alignment, ordering key and overlap test all rest on
 * bounds(), and draw() rests on paint(). The name is kept trimmed and can also carry a manual-edit
 * text behind a fixed prefix. The free functions at the end place or compare two elements by their
 * integer bounds.
 */
#include "figures/mgeometryelement.h"

#include "figures/mfiguredata.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mobjectcopy.h"
#include "values/mpoint.h"

#include <QPainter>

namespace {
const char* const kTrimSet = " \t\n";
const char kManualEditPrefix[] = "ManualEdit=";
// Must stay equal to the length of the prefix above, since manualEditText() cuts the name at this
// position.
constexpr int kManualEditPrefixLength = 11;

// Only the ends are trimmed; blanks inside the name stay.
CString trimmed(const CString& name)
{
    CString text(name);
    text.trimLeading(kTrimSet);
    text.trimTrailing(kTrimSet);
    return text;
}
} // namespace

MGeometryElement::MGeometryElement(const CString& name)
    : m_name(trimmed(name))
{
}

MGeometryElement::MGeometryElement(const MGeometryElement& other)
    : CObject(other)
    , MPrintable(other)
    , style(other.style)
    , m_name(other.m_name)
{
}

MGeometryElement::~MGeometryElement() = default;

void MGeometryElement::assignBase(const MGeometryElement& other)
{
    style = other.style;
    m_name = other.m_name;
}

void MGeometryElement::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kElementVersion);
        ar.writeString(m_name);
        style.Serialize(ar);
        return;
    }
    const qint32 version = ar.readInt32();
    // Checked before the version is judged, so that a cut-off record is not mistaken for a newer
    // one.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kElementVersion)
        throwFutureVersion();
    CString name;
    ar.readString(name);
    // Goes through setName so that loaded names are trimmed like all others; hasName trims only
    // its query and relies on that.
    setName(name);
    style.Serialize(ar);
}

// The base class answers false even for the element itself.
bool MGeometryElement::sameLeafAs(const MGeometryElement&) const
{
    return false;
}

void MGeometryElement::setTextColor(int) { }

void MGeometryElement::translate(const MVector& v)
{
    translate(v.x, v.y);
}

MIntRect MGeometryElement::boundingRect(int originX, int originY) const
{
    int left = 0, right = 0, bottom = 0, top = 0;
    if (!bounds(originX, originY, &left, &right, &bottom, &top, false))
        return MIntRect();
    return MIntRect(left, top, right, bottom);
}

MIntPoint MGeometryElement::size() const
{
    int left = 0, right = 0, bottom = 0, top = 0;
    if (!bounds(0, 0, &left, &right, &bottom, &top, false))
        return MIntPoint(0, 0);
    // Bounds are inclusive: left 10 and right 14 give a width of 5. An element without bounds
    // gives (0, 0), while a single point gives (1, 1).
    return MIntPoint(spanOf(left, right), spanOf(bottom, top));
}

void MGeometryElement::alignCorner(int corner)
{
    // The named corner is moved to the origin. Each coordinate becomes a double before the sign
    // changes, as negating the smallest int would overflow. An unknown corner leaves the element
    // in place.
    const MIntRect r = boundingRect();
    switch (corner) {
    case BottomLeft:
        translate(-double(r.left), -double(r.bottom));
        break;
    case BottomRight:
        translate(-double(r.right), -double(r.bottom));
        break;
    case TopRight:
        translate(-double(r.right), -double(r.top));
        break;
    case TopLeft:
        translate(-double(r.left), -double(r.top));
        break;
    default:
        break;
    }
}

qint32 MGeometryElement::orderingKey() const
{
    const MIntRect r = boundingRect();
    // Products leave the 32-bit range early, the first one from left = 209 on, so the sums have to
    // wrap. The key depends on the bounds alone: elements with equal bounds share it.
    return wrapAdd(wrapAdd(wrapMul(10300000, r.left), wrapMul(115000, r.bottom)),
        wrapAdd(wrapMul(7000, r.right), r.top));
}

CString MGeometryElement::className() const
{
    return runtimeClass()->className();
}

CString MGeometryElement::dump(int indent) const
{
    CString line;
    for (int i = 0; i < indent; ++i)
        line.append(" |");
    line.append(" ");
    if (!m_name.isEmpty()) {
        line.append(m_name);
        line.append(" ");
    }
    line.append("(");
    line.append(className());
    line.append(")");

    struct Tag
    {
        int colour;
        int width;
        int code;
        const char* text;
    };
    static const Tag tags[] = {{0xFF3232, 10, 1, "  - Work Element"}, {0xFF3232, 10, 0, "  - Arc Element"},
        {0x0000C8, 15, 0, "  - Answer Element"}, {0xFA2D2D, 10, 0, "  - Auxiliary Element"}};
    // The tag is inferred from the style and needs an exact match of colour, width and bits. The
    // codes 0 and 1 expand to flat caps and miter joins here, so a solid line with round caps gets
    // no tag.
    for (const Tag& tag : tags)
        if (style.equals(MElementStyle(tag.colour, tag.width, tag.code)))
            line.append(tag.text);

    line.append(dumpsAsShape() ? "\t *" : "\t [");
    line.append(style.description());
    line.append(dumpsAsShape() ? "*" : "]");
    // Storing does not change the element; the byte writer only takes non-const objects.
    const QByteArray bytes = serializeToBytes(const_cast<MGeometryElement&>(*this));
    CString count;
    count.format("   %i bytes", int(bytes.size()));
    line.append(count);
    line.append("\n");
    return line;
}

MBoxSize MGeometryElement::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    // Without a painter there is nothing to paint on: measure.
    const bool measuring = measureOnly || !painter;
    const MIntPoint wh = paint(painter, &position, measuring);
    // Painting moves the position on by the width, so elements drawn in turn line up. Measuring
    // leaves it alone, and a caller can measure first and then draw at the same place.
    if (!measuring)
        position.x = clampToInt(qint64(position.x) + wh.x);
    return MBoxSize(wh.x, wh.y, wh.y);
}

void MGeometryElement::setName(const CString& name)
{
    m_name = trimmed(name);
}

bool MGeometryElement::hasName(const CString& name, bool ignoreCase) const
{
    const CString query = trimmed(name);
    // The query is passed as a C string, which ends at an embedded null character; comparing the
    // lengths as well covers the rest.
    if (ignoreCase)
        return m_name.compareNoCase(query.constData()) == 0 && m_name.length() == query.length();
    return m_name.equals(query);
}

// The text takes the place of the element's name, and setName trims blanks off its end. An empty
// text changes nothing.
void MGeometryElement::markManualEdit(const CString& text)
{
    if (text.isEmpty())
        return;
    CString name(kManualEditPrefix);
    name.append(text);
    setName(name);
}

CString MGeometryElement::manualEditText() const
{
    // At least one character must follow the prefix. The prefix is matched without regard to case,
    // so "manualedit=x" gives "x".
    if (m_name.length() < kManualEditPrefixLength + 1)
        return CString();
    if (m_name.firstChars(kManualEditPrefixLength).compareNoCase(kManualEditPrefix) != 0)
        return CString();
    return m_name.substringFrom(kManualEditPrefixLength);
}

void centerVertically(const MGeometryElement& reference, MGeometryElement& element)
{
    const MIntRect r = reference.boundingRect();
    const MIntRect e = element.boundingRect();
    // Compares the doubled centres in 64 bits and halves once at the end. For a reference from 0
    // to 100 and an element from 10 to 30 the shift is (100 - 40) / 2 = 30. An odd difference is
    // cut toward zero, which leaves half a unit.
    const qint64 dy = ((qint64(r.bottom) + r.top) - (qint64(e.bottom) + e.top)) / 2;
    element.translate(0.0, double(dy));
}

void placeRightOf(const MGeometryElement& reference, MGeometryElement& element, double gap)
{
    centerVertically(reference, element);
    const MIntRect r = reference.boundingRect();
    const MIntRect e = element.boundingRect();
    // With the reference ending at 100, the element starting at 20 and a gap of 15, the shift is
    // 95 and the element then starts at 115.
    element.translate(double(qint64(r.right) - e.left) + gap, 0.0);
}

bool boundsOverlap(const MGeometryElement& element, const MGeometryElement& other, int margin, bool inkBounds)
{
    int l1 = 0, r1 = 0, b1 = 0, t1 = 0, l2 = 0, r2 = 0, b2 = 0, t2 = 0;
    if (!element.bounds(0, 0, &l1, &r1, &b1, &t1, inkBounds)
        || !other.bounds(0, 0, &l2, &r2, &b2, &t2, inkBounds))
        return false;
    // In 64 bits: a margin added to an extreme coordinate must not wrap round.
    const qint64 m = margin;
    // Both boxes grow by the margin and touching counts: a right edge at 10 and a left edge at 14
    // meet with margin 2. A negative margin shrinks the boxes instead.
    return qint64(l1) - m <= qint64(r2) + m && qint64(l2) - m <= qint64(r1) + m
        && qint64(b1) - m <= qint64(t2) + m && qint64(b2) - m <= qint64(t1) + m;
}
