/*
 * Keeps colour, width and style bits and turns them into a pen, a brush, debug texts and an
 * archive record. setLineStyle expands short codes into full style bits, which pen() and
 * lineStyleName() take apart again with the masks. The pen and brush members are working objects
 * that the const methods pen() and brush() update and return, so a pen property that the bits do
 * not name carries over from the call before.
 */
#include "figures/melementstyle.h"

#include "figures/mfiguredata.h"
#include "figures/mlineweight.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MElementStyle, CObject, 1)

namespace {
// QPen refuses widths from 2^15 on (22 inches of twips, wider than any page).
constexpr double kMaxPenWidth = 32767.0;
} // namespace

MElementStyle::MElementStyle()
{
    setDefaults();
}

MElementStyle::MElementStyle(int colour, int width, int penStyleCode)
{
    setDefaults();
    setColor(colour, 255);
    m_width = width;
    setLineStyle(penStyleCode);
}

MElementStyle::MElementStyle(const QColor& colour, int width, int penStyleCode)
{
    setDefaults();
    setColor(colour);
    m_width = width;
    setLineStyle(penStyleCode);
}

// The cached pen is copied as well, so a copy with unknown style codes paints with the same
// leftover pen properties as its source.
MElementStyle::MElementStyle(const MElementStyle& other)
    : CObject(other)
    , m_colour(other.m_colour)
    , m_width(other.m_width)
    , m_styleBits(other.m_styleBits)
    , m_pen(other.m_pen)
    , m_brush(other.m_brush)
{
}

MElementStyle& MElementStyle::operator=(const MElementStyle& other)
{
    if (this != &other) {
        m_colour = other.m_colour;
        m_width = other.m_width;
        m_styleBits = other.m_styleBits;
        m_pen = other.m_pen;
        m_brush = other.m_brush;
    }
    return *this;
}

// The solid pattern has to be set here, since brush() later changes only the colour.
void MElementStyle::setDefaults()
{
    m_colour = QColor(0, 0, 0, 255);
    m_width = kDefaultWidth;
    m_styleBits = kDefaultStyleBits;
    m_pen = QPen(m_colour);
    m_brush = QBrush(m_colour, Qt::SolidPattern);
}

MElementStyle& MElementStyle::setColor(int colour, int alpha)
{
    // Red comes from the low byte: 0x2AB5FD gives red 253, green 181, blue 42. Bits above the
    // third byte are ignored, and alpha is clamped to the range QColor accepts.
    m_colour = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, qBound(0, alpha, 255));
    return *this;
}

// Takes over the alpha of the colour too, whereas the int overload makes it opaque unless told
// otherwise.
MElementStyle& MElementStyle::setColor(const QColor& colour)
{
    m_colour = colour;
    return *this;
}

int MElementStyle::colorValue() const
{
    return m_colour.red() | (m_colour.green() << 8) | (m_colour.blue() << 16);
}

void MElementStyle::scaleWidth(double factor)
{
    // Rounding adds up over repeated scaling: 15 times 0.5 gives 8, and 8 times 2 gives 16.
    m_width = roundToInt(m_width * factor);
}

MElementStyle& MElementStyle::setLineStyle(int code)
{
    // RoundCap and RoundJoin are zero bits, so a bare code cannot be told from complete bits with
    // round cap and round join; it is read as the short code. DashLine (1) becomes 0x2201.
    switch (code) {
    case SolidLine:
    case DashLine:
    case DotLine:
    case DashDotLine:
    case DashDotDotLine:
    case BigDashLine:
        m_styleBits = code | FlatCap | MiterJoin;
        break;
    case -1:
        m_styleBits = SolidLine | RoundCap | MiterJoin;
        break;
    default:
        // Complete bits pass through, for example 0x2101 for a dashed line with square caps and
        // miter joins.
        m_styleBits = code;
        break;
    }
    return *this;
}

bool MElementStyle::equals(const MElementStyle& other) const
{
    // rgba() compares the colours at 8 bits per channel, so finer differences do not count.
    return m_colour.rgba() == other.m_colour.rgba() && m_width == other.m_width
        && m_styleBits == other.m_styleBits;
}

QPen MElementStyle::pen(int widthOverride) const
{
    const double w = widthOverride > 0 ? widthOverride : m_width;
    const double scaled = std::trunc(w * lineWeightFactor());
    // The clamp keeps the width within what QPen takes. A width of 0 is Qt's cosmetic pen, drawn
    // one pixel wide, so a line scaled down to nothing still shows.
    m_pen.setWidth(truncToInt(qBound(0.0, scaled, kMaxPenWidth)));
    m_pen.setColor(m_colour);

    const int code = m_styleBits & PenStyleMask;
    // Only this local value is adjusted below; the style keeps its square cap for storing and
    // comparing.
    int cap = m_styleBits & CapMask;
    // Square caps would fill the gaps of short dashes and dots.
    if (cap == SquareCap && (code == DashLine || code == DotLine || code == DashDotDotLine))
        cap = FlatCap;

    switch (code) {
    case SolidLine:
        m_pen.setStyle(Qt::SolidLine);
        break;
    case DashLine:
        m_pen.setStyle(Qt::DashLine);
        break;
    case DotLine:
        m_pen.setStyle(Qt::DotLine);
        break;
    case DashDotLine:
        m_pen.setStyle(Qt::DashDotLine);
        break;
    case DashDotDotLine:
        m_pen.setStyle(Qt::DashDotDotLine);
        break;
    case BigDashLine:
        // setDashPattern also switches the pen to Qt's custom dash style. A pen 10 wide draws 50
        // on and 40 off.
        m_pen.setDashPattern({5.0, 4.0}); // in pen widths
        break;
    default:
        break;
    }
    switch (cap) {
    case RoundCap:
        m_pen.setCapStyle(Qt::RoundCap);
        break;
    case SquareCap:
        m_pen.setCapStyle(Qt::SquareCap);
        break;
    case FlatCap:
        m_pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        break;
    }
    switch (m_styleBits & JoinMask) {
    case RoundJoin:
        m_pen.setJoinStyle(Qt::RoundJoin);
        break;
    case BevelJoin:
        m_pen.setJoinStyle(Qt::BevelJoin);
        break;
    case MiterJoin:
        m_pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        break;
    }
    return m_pen;
}

QBrush MElementStyle::brush() const
{
    m_brush.setColor(m_colour);
    return m_brush;
}

CString MElementStyle::colorName() const
{
    struct Named
    {
        int value;
        const char* name;
    };
    // The values are in 0x00BBGGRR order, so 0x0000FF is red and 0xFF0000 blue.
    static const Named names[] = {{0x000000, "Black"}, {0x0000FF, "Red"}, {0x0505F0, "DarkRed"},
        {0x0F0FC8, "VeryDarkRed"}, {0xFF0000, "Blue"}, {0xAA0000, "DarkBlue"}, {0x00FF00, "Green"},
        {0x00AA00, "DarkGreen"}, {0xFFFFFF, "White"}, {0x2AB5FD, "Orange"}, {0x969696, "Gray"},
        {0x323232, "DarkGray"}, {0x03F2FD, "Yellow"}};
    // Only opaque colours have names; half-transparent red reads "RGBA(255, 0, 0, 128)".
    if (m_colour.alpha() == 255) {
        const int value = colorValue();
        for (const Named& n : names)
            if (n.value == value)
                return CString(n.name);
    }
    CString text;
    text.format("RGBA(%i, %i, %i, %i)", m_colour.red(), m_colour.green(), m_colour.blue(), m_colour.alpha());
    return text;
}

CString MElementStyle::lineStyleName() const
{
    // The texts with a question mark remain when the bits hold a code outside the enum.
    const char* style = "Style?";
    switch (m_styleBits & PenStyleMask) {
    case SolidLine:
        style = "Solid";
        break;
    case DashLine:
        style = "Dash";
        break;
    case DotLine:
        style = "Dot";
        break;
    case DashDotLine:
        style = "DashDot";
        break;
    case DashDotDotLine:
        style = "DashDotDot";
        break;
    case BigDashLine:
        style = "BigDash";
        break;
    default:
        break;
    }
    const char* cap = "Endcap?";
    switch (m_styleBits & CapMask) {
    case FlatCap:
        cap = "Flat";
        break;
    case RoundCap:
        cap = "Round";
        break;
    case SquareCap:
        cap = "Square";
        break;
    default:
        break;
    }
    const char* join = "Join?";
    switch (m_styleBits & JoinMask) {
    case BevelJoin:
        join = "Bevel";
        break;
    case MiterJoin:
        join = "Miter";
        break;
    case RoundJoin:
        join = "Round";
        break;
    default:
        break;
    }
    CString text;
    text.format("%s-%s-%s", style, cap, join);
    return text;
}

// The default style reads "10 x Black x Solid-Round-Miter".
CString MElementStyle::description() const
{
    CString text;
    text.format("%i x %s x %s", m_width, colorName().constData(), lineStyleName().constData());
    return text;
}

void MElementStyle::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(colorValue());
        ar.writeInt32(m_width);
        ar.writeInt32(m_styleBits);
        // Alpha comes last because version 1 records end before it; the loader reads it only from
        // version 2 on.
        ar.writeInt32(m_colour.alpha());
        return;
    }
    const qint32 version = ar.readInt32();
    if (version > kVersion)
        throwFutureVersion();
    // The values go into locals first, so a record that ends too early raises before the style has
    // changed.
    const qint32 colour = ar.readInt32();
    const qint32 width = ar.readInt32();
    const qint32 bits = ar.readInt32();
    // Version 1 knew no transparency.
    const qint32 alpha = version >= 2 ? ar.readInt32() : 255;
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    setColor(colour, alpha);
    m_width = width;
    // Set directly, not through setLineStyle, which would turn a stored 1 (dash, round cap, round
    // join) into 0x2201.
    m_styleBits = bits;
}
