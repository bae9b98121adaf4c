/*
 * Keeps a stack of maths lines with a delimiter kind, a colour and a line gap, and wraps, stores,
 * styles, measures and draws it. The wrapping constructor asks lineBreakLength for one line's
 * worth of text at a time and appends each piece through addLine. Font size, weight, italic and
 * underline are not fields of the stack; they are passed to the lines present at the time of the
 * call. Drawing and measuring share one draw method, which first measures the bare stack when it
 * needs its height for the delimiters.
 */
#include "notation/mverticallist.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/mscanning.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MVerticalList, CObject, 1)

namespace {

constexpr qint32 kVerticalListVersion = 3;
constexpr int kMaxStoredLines = MVerticalList::maxStoredLines;
// Braces reach this much (in two-hundredths) beyond the stack, so their points clear the lines.
constexpr int kBraceStretch = 230;
// Stretched delimiters are drawn this many percent wider than their natural glyph.
constexpr int kDelimiterWidening = 15;

// The glyphs of a delimiter kind; 0 for none.
char leftGlyph(int kind)
{
    switch (kind) {
    case MVerticalList::Parentheses:
    case MVerticalList::LeftParenthesis:
    case MVerticalList::ParenthesisBracket:
        return '(';
    case MVerticalList::Braces:
    case MVerticalList::LeftBrace:
        return '{';
    case MVerticalList::LeftBracket:
    case MVerticalList::Brackets:
    case MVerticalList::BracketParenthesis:
        return '[';
    default:
        return 0;
    }
}

char rightGlyph(int kind)
{
    switch (kind) {
    case MVerticalList::Parentheses:
    case MVerticalList::RightParenthesis:
    case MVerticalList::BracketParenthesis:
        return ')';
    case MVerticalList::Braces:
    case MVerticalList::RightBrace:
        return '}';
    case MVerticalList::RightBracket:
    case MVerticalList::Brackets:
    case MVerticalList::ParenthesisBracket:
        return ']';
    default:
        return 0;
    }
}

MBoxSize drawDelimiter(
    QPainter* painter, const QFont& font, char glyph, MIntPoint& at, const MBoxSize& stack, bool measureOnly)
{
    const bool brace = glyph == '{' || glyph == '}';
    MBoxSize target(stack);
    // A stack 1000 high gives a brace target of 1000 * 230 / 200 = 1150; the other glyphs keep the
    // stack's own height.
    if (brace)
        target.setHeight(stack.height() * kBraceStretch / 200);
    return drawStretchedText(
        painter, font, QString(QChar(glyph)), at, target, !brace, measureOnly, kDelimiterWidening, 0.0);
}

// start and count are bytes, so a range that cut through a UTF-8 sequence would be decoded and
// measured wrongly. The callers end it at a character boundary.
int textWidth(const QFont& font, const CString& text, int start, int count)
{
    MIntPoint origin(0, 0);
    const QString s = QString::fromUtf8(text.constData() + start, count);
    return drawTextBox(nullptr, font, s, origin, true).width();
}

// Whether index starts a character rather than continuing a UTF-8 sequence.
bool startsCharacter(const CString& text, int index)
{
    // Continuation bytes have the form 10xxxxxx: of the two bytes C3 A9 the first starts a
    // character, the second does not. The end of the text counts as a start, so a prefix may run
    // up to it.
    return index >= text.length() || (static_cast<unsigned char>(text.charAt(index)) & 0xC0) != 0x80;
}

} // namespace

MVerticalList::MVerticalList(const MVerticalList& other)
    : CObject(other)
    , MPrintable(other)
    , MOwnedList(other)
    , m_delimiter(other.m_delimiter)
    , m_colour(other.m_colour)
    , m_lineGap(other.m_lineGap)
{
}

MVerticalList& MVerticalList::operator=(const MVerticalList& other)
{
    if (this != &other) {
        // Copied first: other may sit inside one of this stack's lines.
        MVerticalList copy(other);
        clear();
        takeItemsOf(copy);
        m_delimiter = copy.m_delimiter;
        m_colour = copy.m_colour;
        m_lineGap = copy.m_lineGap;
    }
    return *this;
}

MVerticalList::MVerticalList(const char* input, int width)
{
    CString text(input ? input : "");
    text.replace("\r\n", "\n");
    const QFont& font = baseFont();
    const int n = text.length();
    int start = 0;
    // Every turn moves start on by at least one byte.
    while (start < n) {
        bool atNewline = false;
        const int length = lineBreakLength(text, start, width, font, &atNewline);
        CString line = text.substring(start, length);
        const int after = start + length;
        // A newline right at start gives length 0, and the blank line is kept as one space. The
        // hyphen marks a cut inside a word: "abcdef" cut after three letters gives "abc-" and then
        // "def".
        if (line.isEmpty())
            line = " ";
        else if (!atNewline && after < n && isAsciiLetter(text.charAt(after)))
            line += "-";
        addLine(MMathObject(line));
        start = after;
        // Drops one separator, not a run of them, so "a", two newlines and "b" still make three
        // lines. A newline at the very end adds no line, because start then reaches n.
        if (start < n && (text.charAt(start) == '\n' || text.charAt(start) == ' '))
            ++start;
        if (length == 0 && start == after)
            ++start;
    }
}

MVerticalList::~MVerticalList() = default;

void MVerticalList::clear()
{
    clearItems();
}

void MVerticalList::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVerticalListVersion);
        storeItems(ar, kMaxStoredLines);
        ar.writeInt32(m_delimiter);
        ar.writeInt32(m_colour);
        ar.writeInt32(m_lineGap);
        return;
    }
    const qint32 version = ar.readInt32();
    // Tested before anything is cleared, so a record from a later version leaves the stack as it
    // was.
    if (version > kVerticalListVersion)
        throwFutureVersion();
    // The defaults come first because older records end early: version 1 holds just the lines,
    // version 2 adds delimiter and colour, version 3 the gap.
    clear();
    m_delimiter = NoDelimiter;
    m_colour = 0;
    m_lineGap = 0;
    loadItems(ar, kMaxStoredLines);
    if (version >= 2) {
        // setDelimiter turns an unknown stored kind into NoDelimiter. The colour goes straight
        // into its field, since setColor would overwrite the colours of the lines just loaded.
        setDelimiter(ar.readInt32());
        m_colour = ar.readInt32();
    }
    if (version >= 3)
        m_lineGap = ar.readInt32();
}

// ---- Lines ----------------------------------------------------------------------------------

void MVerticalList::addLine(const MMathList& line)
{
    appendItem(std::make_unique<MMathList>(line));
}

void MVerticalList::addLine(const MMathObject& item)
{
    appendItem(std::make_unique<MMathList>(item));
}

void MVerticalList::addOwnedLine(MMathList* line)
{
    appendItem(std::unique_ptr<MMathList>(line));
}

MMathList* MVerticalList::lineAt(int index) const
{
    return at(index);
}

MMathList* MVerticalList::lineAt(int index, bool create)
{
    if (index < 0)
        return nullptr;
    if (create)
        ensureLineCount(index + 1);
    return static_cast<const MVerticalList*>(this)->lineAt(index);
}

void MVerticalList::ensureLineCount(int n)
{
    while (lineCount() < n)
        appendItem(std::make_unique<MMathList>());
}

bool MVerticalList::copyLineTo(int index, MMathList& out) const
{
    const MMathList* line = lineAt(index);
    if (!line)
        return false;
    out = *line;
    return true;
}

// ---- Style ----------------------------------------------------------------------------------

void MVerticalList::setDelimiter(int kind)
{
    // Relies on the kinds being numbered without gaps. A kind added at the end needs this upper
    // bound moved and its glyphs added to leftGlyph and rightGlyph, or it is stored as
    // NoDelimiter.
    m_delimiter = (kind >= NoDelimiter && kind <= ParenthesisBracket) ? kind : NoDelimiter;
}

// Recolours the lines present now. A line added later keeps the colour it comes with, while
// m_colour goes on serving the delimiters.
void MVerticalList::setColor(int colour)
{
    for (const auto& line : items())
        line->setColor(colour);
    m_colour = colour;
}

void MVerticalList::markAsAnswer()
{
    for (const auto& line : items())
        line->markAsAnswer();
    m_colour = 255;
}

void MVerticalList::setFontSize(int size)
{
    for (const auto& line : items())
        line->setFontSize(size);
}

void MVerticalList::setFontWeight(int weight)
{
    for (const auto& line : items())
        line->setFontWeight(weight);
}

void MVerticalList::setItalic(bool italic)
{
    for (const auto& line : items())
        line->setItalic(italic);
}

void MVerticalList::setUnderline(bool underline)
{
    for (const auto& line : items())
        line->setUnderline(underline);
}

void MVerticalList::invalidateLayout()
{
    for (const auto& line : items())
        line->invalidateLayout(true);
}

// ---- Queries --------------------------------------------------------------------------------

bool MVerticalList::operator==(const MVerticalList& other) const
{
    return m_delimiter == other.m_delimiter && sameItems(other);
}

bool MVerticalList::canWriteBracketText() const
{
    return m_delimiter == NoDelimiter
        && everyItem([](const MMathList& line) { return line.canWriteBracketText(false); });
}

CString MVerticalList::toBracketText() const
{
    CString out;
    bool first = true;
    for (const auto& line : items()) {
        if (!first)
            out += "\r\n";
        first = false;
        out += line->toBracketText();
    }
    return out;
}

// ---- Printable ------------------------------------------------------------------------------

MBoxSize MVerticalList::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, measureOnly != 0, false);
}

// origin.y is the baseline of the first line, and the others run down from it. After drawing,
// origin.x stands at the right edge of the whole stack, ready for whatever follows. noDelimiters
// is set by the inner measuring call, which ends the recursion after one level.
MBoxSize MVerticalList::draw(QPainter* painter, MIntPoint& origin, bool measureOnly, bool noDelimiters) const
{
    QPainter* p = painter;
    MScratchPainter scratch(p);
    if (scratch.isScratch())
        measureOnly = true;
    const char left = noDelimiters ? 0 : leftGlyph(m_delimiter);
    const char right = noDelimiters ? 0 : rightGlyph(m_delimiter);
    const QFont& font = baseFont();
    p->save();
    if (!measureOnly) {
        QPen pen(p->pen());
        pen.setColor(QColor(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF, 255));
        p->setPen(pen);
    }
    const int startX = origin.x;

    MBoxSize stack;
    // Needed for a right delimiter alone as well, since either glyph is scaled to the stack.
    // Measuring at a copy leaves origin in place.
    if (left || right) {
        MIntPoint at(origin);
        stack = draw(p, at, true, true);
    }
    int leftWidth = 0;
    // The lines below start at origin.x, so this call gets origin itself and can move it past the
    // glyph.
    if (left)
        leftWidth = drawDelimiter(p, font, left, origin, stack, measureOnly).width();

    MBoxSize total;
    int listWidth = 0;
    if (measureOnly && left) {
        // The stack was measured for the delimiter already.
        total = stack;
        listWidth = stack.width();
    } else {
        // Each later baseline lies lower by the depth of the line above, the gap and its own
        // ascent: a depth of 60, a gap of 20 and an ascent of 200 put it 280 down.
        int baseline = origin.y;
        // A clipped painter paints a band of a long stack: the lines wholly outside it are skipped,
        // with a line's height and an inch to spare for ink that leaves its box.
        bool cull = false;
        double clipLow = 0, clipHigh = 0;
        if (!measureOnly && p->hasClipping()) {
            const QRectF clip = p->clipBoundingRect();
            cull = true;
            // On a painter with a flipped y axis top may be the larger number, so the edges are
            // sorted by value.
            clipLow = std::min(clip.top(), clip.bottom());
            clipHigh = std::max(clip.top(), clip.bottom());
        }
        for (int i = 0; i < lineCount(); ++i) {
            const MMathList* line = lineAt(i);
            MIntPoint zero(0, 0);
            // Measured even for a line that is then skipped, because the baselines below it and
            // the total size depend on its box.
            const MBoxSize box = line->draw(p, zero, 1);
            // y points up: moving down the page lowers y.
            if (i > 0)
                baseline -= box.ascent() + m_lineGap;
            // A box 300 high has 1740 to spare. With an ascent of 200 and the clip's low edge at
            // -5000, a baseline of -7000 gives -7000 + 200 + 1740 = -5060 and the line is skipped;
            // -6900 gives -4960 and it is drawn.
            const double spare = double(box.height()) + 1440.0;
            const bool outside = cull
                && (double(baseline) + box.ascent() + spare < clipLow
                    || double(baseline) - box.depth() - spare > clipHigh);
            if (!measureOnly && !outside) {
                MIntPoint at(origin.x, baseline);
                line->draw(p, at, 0);
            }
            baseline -= box.depth();
            if (i == 0)
                total = box;
            else
                total.grow(0, box.height() + m_lineGap, box.height() + m_lineGap);
            listWidth = std::max(listWidth, box.width());
        }
    }
    int rightWidth = 0;
    if (right) {
        // Stands after the widest line, not the last one. A copy will do, because origin.x is
        // worked out afresh from startX below.
        MIntPoint at(origin.x + listWidth, origin.y);
        rightWidth = drawDelimiter(p, font, right, at, stack, measureOnly).width();
    }
    p->restore();
    total.setWidth(leftWidth + listWidth + rightWidth);
    if (!measureOnly)
        origin.x = startX + total.width();
    return total;
}

bool MVerticalList::hasMarkup(MarkupFormat format) const
{
    if (m_delimiter != NoDelimiter || m_lineGap != 0)
        return false;
    return everyItem([format](const MMathList& line) { return line.hasMarkup(format); });
}

CString MVerticalList::markup(MarkupFormat format) const
{
    return lineCount() == 1 ? lineAt(0)->markup(format) : CString();
}

CString MVerticalList::delimitedMarkup(DelimitedForm form) const
{
    if (items().empty())
        return CString();
    if (lineCount() == 1)
        return lineAt(0)->delimitedMarkup(form);
    // An ascent of 79 gives (216 - 79) / 274 = 0.5, written as V.50, and an ascent of 353 gives
    // V-.50; the zero before the point is cut. At 216 the offset is 0 and the tag carries no
    // number.
    const MBoxSize box = measure();
    // How far the stack's first baseline sits from a text line's, in line heights of the base font.
    const double v = roundToScale((216 - box.ascent()) / 274.0, 100);
    CString out;
    if (approxEqual(v, 0, 4)) {
        out = "<V>";
    } else {
        CString number;
        number.format("%.2f", v);
        if (number.startsWith("0."))
            number.removeRange(0, 1);
        else if (number.startsWith("-0."))
            number.removeRange(1, 1);
        out.format("<V%s>", number.constData());
    }
    for (const auto& line : items())
        out += "<L>" + line->delimitedMarkup(form) + "</L>";
    out += "</V>";
    return out;
}

QList<MPrintable*> MVerticalList::children() const
{
    QList<MPrintable*> out;
    for (const auto& line : items())
        out += line->children();
    return out;
}

int lineBreakLength(const CString& text, int start, int width, const QFont& font, bool* endsAtNewline)
{
    if (endsAtNewline)
        *endsAtNewline = false;
    const int n = text.length();
    if (start >= n)
        return 0;
    if (text.charAt(start) == '\n') {
        if (endsAtNewline)
            *endsAtNewline = true;
        return 0;
    }
    int length = 0;
    int i = start;
    bool anyWord = false;
    // Each turn takes in one more word and measures the whole run from start, spaces included. For
    // "aa bb cc" with room for "aa bb", the ends 2 and 5 fit and 8 does not, so the result is 5
    // and the space there is left to the caller.
    while (i < n) {
        int j = i;
        while (j < n && text.charAt(j) != ' ' && text.charAt(j) != '\n')
            ++j;
        if (textWidth(font, text, start, j - start) > width)
            break;
        length = j - start;
        anyWord = true;
        if (j < n && text.charAt(j) == '\n') {
            if (endsAtNewline)
                *endsAtNewline = true;
            break;
        }
        i = j + 1;
    }
    // A leading space counts as a fitting word of length 0. If nothing longer fits, the loop below
    // stops at once on that space and the result is 1.
    if (anyWord && length > 0)
        return length;
    // Not even the first word fits: the longest prefix that does, whole characters, at least one.
    int fit = 0;
    for (int k = start + 1; k <= n && text.charAt(k - 1) != ' ' && text.charAt(k - 1) != '\n'; ++k) {
        if (!startsCharacter(text, k))
            continue;
        if (textWidth(font, text, start, k - start) > width)
            break;
        fit = k - start;
    }
    // A character wider than the line is still taken, with all its bytes, so a three-byte one
    // gives 3. The wrapping constructor would take a 0 for a blank line.
    if (fit == 0) {
        int k = start + 1;
        while (k < n && !startsCharacter(text, k))
            ++k;
        fit = k - start;
    }
    return fit;
}
