/*
 * Holds one run of text with a single style, size, font family and colour, and gives it out in two
 * forms: drawn or measured through a QPainter, and written as HTML for a page. Drawing goes
 * through font(), which turns the stored fields into a QFont, and draw() adds the colour and the
 * overline itself. Markup tries a few fixed Symbol texts first, then wraps the escaped text in a
 * styled span. Text in the Symbol family may hold that font's own codes instead of Unicode;
 * loading converts it with the sorted table below, and such text is kept out of the page unless it
 * has a fixed form.
 */
#include "notation/mfancytext.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/mnumberdisplay.h"
#include "values/mmarkup.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

KELBOR_IMPLEMENT_SERIAL(MFancyText, CObject, 1)

namespace {

const char* const kTimes = "Times New Roman";
const char* const kSymbol = "Symbol";
constexpr int kStandardSize = 12;
// Upper bound for font(): 1000 gives a pixel size of 20000, whatever a file holds.
constexpr int kLargestSize = 1000;
// Style, size, family and colour together identify an unread bracket run: unreadBracketText()
// writes them and isUnreadBracketStyle() compares them. They are also stored by Serialize(), so
// after a change here runs saved earlier are no longer recognised.
constexpr int kUnreadStyle = MFancyText::Underline;
constexpr int kUnreadColour = 0x2AB5FC;

struct SymbolCode
{
    char16_t unicode;
    unsigned char code;
};

// The non-ASCII characters of the Symbol font's published encoding, sorted by Unicode value.  Degree
// and plus-minus sit at their Latin-1 places in that font, so they need no entry.
// clang-format off
constexpr SymbolCode kSymbolCodes[] = {
    {0x00AC, 0xD8}, {0x00D7, 0xB4}, {0x00F7, 0xB8}, {0x0192, 0xA6}, {0x0391, 0x41}, {0x0392, 0x42},
    {0x0393, 0x47}, {0x0394, 0x44}, {0x0395, 0x45}, {0x0396, 0x5A}, {0x0397, 0x48}, {0x0398, 0x51},
    {0x0399, 0x49}, {0x039A, 0x4B}, {0x039B, 0x4C}, {0x039C, 0x4D}, {0x039D, 0x4E}, {0x039E, 0x58},
    {0x039F, 0x4F}, {0x03A0, 0x50}, {0x03A1, 0x52}, {0x03A3, 0x53}, {0x03A4, 0x54}, {0x03A5, 0x55},
    {0x03A6, 0x46}, {0x03A7, 0x43}, {0x03A8, 0x59}, {0x03A9, 0x57}, {0x03B1, 0x61}, {0x03B2, 0x62},
    {0x03B3, 0x67}, {0x03B4, 0x64}, {0x03B5, 0x65}, {0x03B6, 0x7A}, {0x03B7, 0x68}, {0x03B8, 0x71},
    {0x03B9, 0x69}, {0x03BA, 0x6B}, {0x03BB, 0x6C}, {0x03BC, 0x6D}, {0x03BD, 0x6E}, {0x03BE, 0x78},
    {0x03BF, 0x6F}, {0x03C0, 0x70}, {0x03C1, 0x72}, {0x03C2, 0x56}, {0x03C3, 0x73}, {0x03C4, 0x74},
    {0x03C5, 0x75}, {0x03C6, 0x66}, {0x03C7, 0x63}, {0x03C8, 0x79}, {0x03C9, 0x77}, {0x03D1, 0x4A},
    {0x03D2, 0xA1}, {0x03D5, 0x6A}, {0x03D6, 0x76}, {0x2022, 0xB7}, {0x2026, 0xBC}, {0x2032, 0xA2},
    {0x2033, 0xB2}, {0x2044, 0xA4}, {0x2111, 0xC1}, {0x2118, 0xC3}, {0x211C, 0xC2}, {0x2135, 0xC0},
    {0x2190, 0xAC}, {0x2191, 0xAD}, {0x2192, 0xAE}, {0x2193, 0xAF}, {0x2194, 0xAB}, {0x21B5, 0xBF},
    {0x21D0, 0xDC}, {0x21D1, 0xDD}, {0x21D2, 0xDE}, {0x21D3, 0xDF}, {0x21D4, 0xDB}, {0x2200, 0x22},
    {0x2202, 0xB6}, {0x2203, 0x24}, {0x2205, 0xC6}, {0x2207, 0xD1}, {0x2208, 0xCE}, {0x2209, 0xCF},
    {0x220B, 0x27}, {0x220F, 0xD5}, {0x2211, 0xE5}, {0x2212, 0x2D}, {0x2215, 0xA4}, {0x2217, 0x2A},
    {0x221A, 0xD6}, {0x221D, 0xB5}, {0x221E, 0xA5}, {0x2220, 0xD0}, {0x2227, 0xD9}, {0x2228, 0xDA},
    {0x2229, 0xC7}, {0x222A, 0xC8}, {0x222B, 0xF2}, {0x2234, 0x5C}, {0x223C, 0x7E}, {0x2245, 0x40},
    {0x2248, 0xBB}, {0x2260, 0xB9}, {0x2261, 0xBA}, {0x2264, 0xA3}, {0x2265, 0xB3}, {0x2282, 0xCC},
    {0x2283, 0xC9}, {0x2284, 0xCB}, {0x2286, 0xCD}, {0x2287, 0xCA}, {0x2295, 0xC5}, {0x2297, 0xC4},
    {0x22A5, 0x5E}, {0x22C5, 0xD7}, {0x2320, 0xF3}, {0x2321, 0xF5}, {0x2329, 0xE1}, {0x232A, 0xF1},
    {0x25CA, 0xE0}, {0x2660, 0xAA}, {0x2663, 0xA7}, {0x2665, 0xA9}, {0x2666, 0xA8}, {0xF6D9, 0xD3},
    {0xF6DA, 0xD2}, {0xF6DB, 0xD4}, {0xF8E5, 0x60}, {0xF8E6, 0xBD}, {0xF8E7, 0xBE}, {0xF8E8, 0xE2},
    {0xF8E9, 0xE3}, {0xF8EA, 0xE4}, {0xF8EB, 0xE6}, {0xF8EC, 0xE7}, {0xF8ED, 0xE8}, {0xF8EE, 0xE9},
    {0xF8EF, 0xEA}, {0xF8F0, 0xEB}, {0xF8F1, 0xEC}, {0xF8F2, 0xED}, {0xF8F3, 0xEE}, {0xF8F4, 0xEF},
    {0xF8F5, 0xF4}, {0xF8F6, 0xF6}, {0xF8F7, 0xF7}, {0xF8F8, 0xF8}, {0xF8F9, 0xF9}, {0xF8FA, 0xFA},
    {0xF8FB, 0xFB}, {0xF8FC, 0xFC}, {0xF8FD, 0xFD}, {0xF8FE, 0xFE},
};
// clang-format on
constexpr int kSymbolCodeCount = int(sizeof(kSymbolCodes) / sizeof(kSymbolCodes[0]));
// A row lost or added by mistake stops the build here.
static_assert(kSymbolCodeCount == 154, "one entry per non-ASCII character of the encoding");

// Runs at compile time. The comparison is strict, so a duplicate Unicode value fails as well as
// one out of order.
constexpr bool isSortedTable()
{
    for (int i = 1; i < kSymbolCodeCount; ++i)
        if (kSymbolCodes[i - 1].unicode >= kSymbolCodes[i].unicode)
            return false;
    return true;
}
static_assert(isSortedTable(), "the code table is searched by halves");

// Binary search; null when the character has no entry. Both sides are compared as char32_t, so a
// value above 0xFFFF is not cut down to a wrong match: 0x100D7 does not find the entry for 0x00D7.
const SymbolCode* findSymbolCode(char32_t unicode)
{
    const SymbolCode* end = kSymbolCodes + kSymbolCodeCount;
    const SymbolCode* it = std::lower_bound(kSymbolCodes, end, unicode,
        [](const SymbolCode& entry, char32_t value) { return char32_t(entry.unicode) < value; });
    return it != end && char32_t(it->unicode) == unicode ? it : nullptr;
}

// Not sign, times and division stand alone in ordinary text too often to mark a run as Symbol text.
bool marksSymbolText(char32_t unicode)
{
    return unicode != 0x00AC && unicode != 0x00D7 && unicode != 0x00F7 && findSymbolCode(unicode) != nullptr;
}

bool sameNoCase(const CString& text, const char* other)
{
    return text.compareNoCase(other) == 0;
}

// Breaks every occurrence of a two-character delimiter with an empty comment, which a page shows
// as nothing but the page's maths renderer no longer reads as the start or end of maths.
void breakDelimiter(CString& text, const char* pair)
{
    // The pair is split into its first character and the rest, with the comment between them, so
    // the replacement no longer contains the pair and the loop can end. Three dollar signs take
    // two passes: the first splits the leading two, the second splits the pair left at the end.
    const char first[2] = {pair[0], 0};
    const CString broken = CString(first) + "<!---->" + CString(pair + 1);
    // Each pass breaks at least one pair; a run of equal characters needs several passes.
    for (int guard = text.length(); guard >= 0 && text.find(pair) >= 0; --guard)
        text.replace(pair, broken.constData());
}

// escapeHtml breaks the inline delimiters; a page may also read display maths.
CString escapeForPage(const CString& text)
{
    // Escaping has to come first: the comments put in afterwards contain angle brackets, which
    // would otherwise be escaped and show up as text.
    CString result = escapeHtml(text);
    breakDelimiter(result, "\\[");
    breakDelimiter(result, "\\]");
    breakDelimiter(result, "$$");
    return result;
}

// Size relative to the standard 12, as a number for an em length without its leading zero: 18
// gives 1.5 and 6 gives .5.
CString emFactor(int size)
{
    CString factor;
    factor.format("%g", roundToScale(size / double(kStandardSize), 100));
    // Only the leading zero goes: a blanket replacement of "0." would turn 10.5 into 1.5.
    if (factor.startsWith("0."))
        factor.removeRange(0, 1);
    else if (factor.startsWith("-0."))
        factor.removeRange(1, 1);
    return factor;
}

} // namespace

// A default run is bold italic, so delimitedMarkup() puts it in a span; only style 0 can come out
// as bare text.
MFancyText::MFancyText()
    : m_style(Bold | Italic)
    , m_size(kStandardSize)
    , m_fontFamily(kTimes)
{
}

MFancyText::MFancyText(const CString& text, int style, int size, const CString& fontFamily, int colour)
    : m_text(text)
    , m_style(style)
    , m_size(size)
    , m_fontFamily(fontFamily)
    , m_colour(colour)
{
}

// Inverse of font(), which multiplies by 20: 240 pixels give size 12, and the division drops any
// remainder. A QFont set in points reports a pixel size of -1, which gives size 0 here.
MFancyText::MFancyText(const CString& text, const QFont& font)
    : m_text(text)
    , m_size(std::abs(font.pixelSize()) / 20)
    , m_fontFamily(font.family())
{
    if (font.style() != QFont::StyleNormal)
        m_style |= Italic;
    if (font.underline())
        m_style |= Underline;
    // DemiBold and heavier count as bold; Medium does not.
    if (font.weight() > QFont::Medium)
        m_style |= Bold;
}

// A new field has to be added here and also in the assignment, operator== and Serialize().
MFancyText::MFancyText(const MFancyText& other)
    : CObject(other)
    , MPrintable(other)
    , m_text(other.m_text)
    , m_style(other.m_style)
    , m_size(other.m_size)
    , m_fontFamily(other.m_fontFamily)
    , m_colour(other.m_colour)
{
}

MFancyText& MFancyText::operator=(const MFancyText& other)
{
    if (this == &other)
        return *this;
    m_text = other.m_text;
    m_style = other.m_style;
    m_size = other.m_size;
    m_fontFamily = other.m_fontFamily;
    m_colour = other.m_colour;
    return *this;
}

MFancyText::~MFancyText() = default;

MFancyText MFancyText::unreadBracketText(const CString& text)
{
    return MFancyText(text, kUnreadStyle, kStandardSize, kTimes, kUnreadColour);
}

bool MFancyText::isUnreadBracketStyle() const
{
    return m_style == kUnreadStyle && m_size == kStandardSize && m_colour == kUnreadColour
        && sameNoCase(m_fontFamily, kTimes);
}

// Compares the stored values, not the look: sizes 12 and -12 differ here although font() gives
// both the same pixel size.
bool MFancyText::operator==(const MFancyText& other) const
{
    return m_text == other.m_text && m_fontFamily == other.m_fontFamily && m_style == other.m_style
        && m_size == other.m_size && m_colour == other.m_colour;
}

QFont MFancyText::font() const
{
    QFont f(m_fontFamily.toQString("UTF-8"));
    // The magnitude is taken in 64 bits because negating the smallest int would overflow. Size 0
    // becomes 1, as QFont needs a pixel size above zero.
    const int points
        = std::clamp(m_size < 0 ? -qint64(m_size) : qint64(m_size), qint64(1), qint64(kLargestSize));
    f.setPixelSize(int(points) * 20);
    f.setItalic((m_style & Italic) != 0);
    f.setWeight((m_style & Bold) != 0 ? QFont::Bold : QFont::Normal);
    f.setUnderline((m_style & Underline) != 0);
    return f;
}

void MFancyText::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        // The reading branch takes the fields in exactly this order, so a changed layout needs a
        // higher kVersion and a reader that still accepts the old one.
        ar.writeInt32(kVersion);
        ar << m_text;
        ar.writeInt32(m_style);
        ar.writeInt32(m_size);
        ar << m_fontFamily;
        ar.writeInt32(m_colour);
        return;
    }
    const qint32 version = ar.readInt32();
    // Checked before the version is compared, since a number read past the end means nothing.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // Read into locals so that a record cut short leaves the run as it was.
    CString text;
    CString family;
    ar >> text;
    const qint32 style = ar.readInt32();
    const qint32 size = ar.readInt32();
    ar >> family;
    const qint32 colour = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_text = text;
    m_style = style;
    m_size = size;
    m_fontFamily = family;
    m_colour = colour;
    // Needs the new text and family already in place, as the conversion works on the members.
    if (m_fontFamily == kSymbol)
        convertToSymbolFont();
}

// Decides for the whole text, then replaces each character that has an entry. An alpha followed by
// a times sign becomes 0x61 and 0xB4, while a times sign alone stays as it is. Running it again on
// converted text changes nothing: the codes lie below 0x100, where the table's only Unicode values
// are the three that marksSymbolText() leaves out. Without that exclusion a left arrow, stored as
// 0xAC, would be taken for a not sign at the next load.
void MFancyText::convertToSymbolFont()
{
    QString text = m_text.toQString("UTF-8");
    const bool symbolText
        = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return marksSymbolText(c.unicode()); });
    if (!symbolText)
        return;
    for (QChar& c : text)
        if (const SymbolCode* entry = findSymbolCode(c.unicode()))
            c = QChar(char16_t(entry->code));
    // Codes from 0x80 up are stored as two UTF-8 bytes, so 0xB4 becomes C2 B4.
    m_text = CString(text.toUtf8());
}

// Returns 0 for a character without an entry, which includes ASCII, degree and plus-minus; no
// entry has the code 0.
int MFancyText::symbolCodeFor(char32_t unicode)
{
    const SymbolCode* entry = findSymbolCode(unicode);
    return entry ? entry->code : 0;
}

// Accepts only ASCII letters, digits, space, underscore and hyphen, so a quote or semicolon cannot
// reach the style attribute through delimitedMarkup(). Names with non-ASCII letters are refused
// too.
bool MFancyText::isSafeFamilyName(const CString& family)
{
    if (family.isEmpty())
        return false;
    for (int i = 0; i < family.length(); ++i) {
        const char c = family.charAt(i);
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' '
            || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The painter may be null. Its font and pen are set even when only measuring, and put back before
// returning.
MBoxSize MFancyText::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    const QFont f = font();
    const bool painting = measureOnly == 0 && painter != nullptr;
    QFont previousFont;
    QPen previousPen;
    // Red is in the low byte: 0x2AB5FC is red 0xFC, green 0xB5, blue 0x2A.
    const QColor colour(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF, 255);
    if (painter) {
        previousFont = painter->font();
        previousPen = painter->pen();
        painter->setFont(f);
        painter->setPen(QPen(colour));
    }

    // Kept because the position is passed on by reference; the overline runs from here to where
    // the position stands after the text.
    const MIntPoint start = position;
    MBoxSize box = drawTextBox(painter, f, m_text.toQString("UTF-8"), position, measureOnly != 0);

    // Letters without descenders would leave a gap under the line; "Q" in italics does descend.
    const int h = box.height();
    // With height 280 and depth 60, text containing one of these characters gets height 240 and
    // keeps its depth; other text gets 180 and depth 0.
    if (m_text.findAnyOf("gjpqy()") >= 0) {
        box.setHeight(h - h / 7);
    } else if (!((m_style & Italic) != 0 && m_text.find('Q') >= 0)) {
        box.setHeight(h - h / 7 - box.depth());
        box.setDepth(0);
    }

    // font() sets the underline but no overline, so the line is drawn by hand, at 23/20 of the
    // ascent. Its width is scaled against 240, the pixel size of a standard run.
    if (painting && (m_style & Overline) != 0) {
        QPen line(colour);
        line.setWidth(scaleRounded(20, std::abs(f.pixelSize()), 240));
        painter->setPen(line);
        const int raise = box.ascent() * 23 / 20;
        painter->drawLine(start.x, start.y + raise, position.x, position.y + raise);
    }

    if (painter) {
        painter->setPen(previousPen);
        painter->setFont(previousFont);
    }
    return box;
}

bool MFancyText::isPlainSymbolRun() const
{
    return m_style == 0 && m_size == kStandardSize && m_colour == 0 && sameNoCase(m_fontFamily, kSymbol);
}

// The whole text must match, spaces included. An empty result means there is no fixed form, and
// both callers test for that.
CString MFancyText::symbolMarkup(DelimitedForm form) const
{
    if (!isPlainSymbolRun())
        return CString();
    const bool latex = form == DelimitedForm::Latex;
    if (m_text == " = ")
        return latex ? " \\(\\;=\\;\\) " : "`=`";
    if (m_text == "\xC2\xB1")
        return latex ? "\\(\\pm\\)" : "\xC2\xB1";
    if (m_text == "\xC2\xB1 ")
        return latex ? "\\(\\pm\\:\\)" : "\xC2\xB1 ";
    return CString();
}

// The cast relies on both enumerations numbering their forms alike. A run in another family counts
// as having markup even when its text is empty.
bool MFancyText::hasMarkup(MarkupFormat format) const
{
    if (!sameNoCase(m_fontFamily, kSymbol))
        return true;
    return !symbolMarkup(static_cast<DelimitedForm>(static_cast<int>(format))).isEmpty();
}

CString MFancyText::delimitedMarkup(DelimitedForm form) const
{
    if (m_text.isEmpty())
        return CString();
    const CString symbol = symbolMarkup(form);
    if (!symbol.isEmpty())
        return symbol;
    // Symbol codes would read as the wrong letters on a page.
    if (sameNoCase(m_fontFamily, kSymbol))
        return CString();

    const CString escaped = escapeForPage(m_text);
    const bool times = sameNoCase(m_fontFamily, kTimes);
    // A run with the page's default look needs no span.
    if (m_style == 0 && times && m_size == kStandardSize && m_colour == 0)
        return escaped;

    CString declaration;
    if (m_style & Bold)
        declaration += "font-weight:bold;";
    if (m_style & Italic)
        declaration += "font-style:italic;";
    if ((m_style & Underline) && (m_style & Overline))
        declaration += "text-decoration:underline overline;";
    else if (m_style & Underline)
        declaration += "text-decoration:underline;";
    else if (m_style & Overline)
        declaration += "text-decoration:overline;";
    if (!times) {
        if (sameNoCase(m_fontFamily, "Arial"))
            declaration += "font-family:Arial,Helvetica,sans-serif;";
        else if (isSafeFamilyName(m_fontFamily))
            declaration += "font-family:'" + m_fontFamily + "';";
        // Any other family name comes from a file and could end the attribute: the page's font serves.
    }
    if (m_size != kStandardSize)
        declaration += "font-size:" + emFactor(m_size) + "em;";
    if (m_colour != 0)
        declaration += "color:" + colorCode(m_colour) + ";";
    // Each declaration ends in a semicolon, so the last one is dropped here. Bold Times at size 18
    // gives font-weight:bold;font-size:1.5em.
    declaration.trimTrailing(';');
    // Reached with nothing to declare when a refused family name was the only difference from the
    // default look.
    if (declaration.isEmpty())
        return escaped;
    return "<span style=\"" + declaration + "\">" + escaped + "</span>";
}
