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
// A stored stack taller than this is damaged.
constexpr int kMaxStoredLines = 10000;
// Braces reach this much (in two-hundredths) beyond the stack, so their points clear the lines.
constexpr int kBraceStretch = 230;
// Stretched delimiters are drawn this many percent wider than their natural glyph.
constexpr int kDelimiterWidening = 15;

MMathList* asLine(CObject* object)
{
    return static_cast<MMathList*>(object);
}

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
    if (brace)
        target.setHeight(stack.height() * kBraceStretch / 200);
    return drawStretchedText(
        painter, font, QString(QChar(glyph)), at, target, !brace, measureOnly, kDelimiterWidening, 0.0);
}

int textWidth(const QFont& font, const CString& text, int start, int count)
{
    MIntPoint origin(0, 0);
    const QString s = QString::fromUtf8(text.constData() + start, count);
    return drawTextBox(nullptr, font, s, origin, true).width();
}

// Whether index starts a character rather than continuing a UTF-8 sequence.
bool startsCharacter(const CString& text, int index)
{
    return index >= text.length() || (static_cast<unsigned char>(text.charAt(index)) & 0xC0) != 0x80;
}

} // namespace

MVerticalList::MVerticalList(const MVerticalList& other)
    : CObject(other)
    , MPrintable(other)
    , m_delimiter(other.m_delimiter)
    , m_colour(other.m_colour)
    , m_lineGap(other.m_lineGap)
{
    copyLinesFrom(other);
}

MVerticalList& MVerticalList::operator=(const MVerticalList& other)
{
    if (this != &other) {
        MVerticalList copy(other);
        clear();
        while (!copy.m_lines.isEmpty())
            m_lines.append(copy.m_lines.takeFirst());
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
        if (line.isEmpty())
            line = " ";
        else if (!atNewline && after < n && isAsciiLetter(text.charAt(after)))
            line += "-";
        addLine(MMathObject(line));
        start = after;
        if (start < n && (text.charAt(start) == '\n' || text.charAt(start) == ' '))
            ++start;
        if (length == 0 && start == after)
            ++start;
    }
}

MVerticalList::~MVerticalList()
{
    clear();
}

void MVerticalList::copyLinesFrom(const MVerticalList& other)
{
    for (ListPosition pos = other.m_lines.headPosition(); pos;)
        m_lines.append(new MMathList(*asLine(other.m_lines.nextValue(pos))));
}

void MVerticalList::clear()
{
    while (!m_lines.isEmpty())
        delete asLine(m_lines.takeFirst());
}

void MVerticalList::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVerticalListVersion);
        m_lines.Serialize(ar);
        ar.writeInt32(m_delimiter);
        ar.writeInt32(m_colour);
        ar.writeInt32(m_lineGap);
        return;
    }
    const qint32 version = ar.readInt32();
    if (version > kVerticalListVersion)
        throwFutureVersion();
    clear();
    m_delimiter = NoDelimiter;
    m_colour = 0;
    m_lineGap = 0;
    const int n = ar.readElementCount();
    if (n > kMaxStoredLines)
        MArchiveEndOfFile().raise();
    ar.requireItems(n, 2);
    for (int i = 0; i < n; ++i) {
        MMathList* line = ar.readObjectOf<MMathList>();
        if (line)
            m_lines.append(line);
    }
    if (version >= 2) {
        setDelimiter(ar.readInt32());
        m_colour = ar.readInt32();
    }
    if (version >= 3)
        m_lineGap = ar.readInt32();
}

// ---- Lines ----------------------------------------------------------------------------------

void MVerticalList::addLine(const MMathList& line)
{
    m_lines.append(new MMathList(line));
}

void MVerticalList::addLine(const MMathObject& item)
{
    m_lines.append(new MMathList(item));
}

void MVerticalList::addOwnedLine(MMathList* line)
{
    if (line)
        m_lines.append(line);
}

MMathList* MVerticalList::lineAt(int index) const
{
    const ListPosition pos = m_lines.positionAt(index);
    return pos ? asLine(m_lines.valueAt(pos)) : nullptr;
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
        m_lines.append(new MMathList);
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
    m_delimiter = (kind >= NoDelimiter && kind <= ParenthesisBracket) ? kind : NoDelimiter;
}

void MVerticalList::setColor(int colour)
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->setColor(colour);
    m_colour = colour;
}

void MVerticalList::markAsAnswer()
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->markAsAnswer();
    m_colour = 255;
}

void MVerticalList::setFontSize(int size)
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->setFontSize(size);
}

void MVerticalList::setFontWeight(int weight)
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->setFontWeight(weight);
}

void MVerticalList::setItalic(bool italic)
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->setItalic(italic);
}

void MVerticalList::setUnderline(bool underline)
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->setUnderline(underline);
}

void MVerticalList::invalidateLayout()
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        asLine(m_lines.nextValue(pos))->invalidateLayout(true);
}

// ---- Queries --------------------------------------------------------------------------------

bool MVerticalList::operator==(const MVerticalList& other) const
{
    if (lineCount() != other.lineCount() || m_delimiter != other.m_delimiter)
        return false;
    ListPosition a = m_lines.headPosition();
    ListPosition b = other.m_lines.headPosition();
    while (a && b) {
        if (*asLine(m_lines.nextValue(a)) != *asLine(other.m_lines.nextValue(b)))
            return false;
    }
    return true;
}

qint32 MVerticalList::hashCode() const
{
    quint32 h = 0;
    for (ListPosition pos = m_lines.headPosition(); pos;)
        h = quint32(asLine(m_lines.nextValue(pos))->hashCode()) - 3u * h;
    return qint32(h);
}

bool MVerticalList::hasIllegalItem() const
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        if (asLine(m_lines.nextValue(pos))->hasIllegalItem())
            return true;
    return false;
}

bool MVerticalList::containsKind(int kind) const
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        if (asLine(m_lines.nextValue(pos))->containsKind(kind))
            return true;
    return false;
}

bool MVerticalList::containsLineArt() const
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        if (asLine(m_lines.nextValue(pos))->containsLineArt())
            return true;
    return false;
}

bool MVerticalList::containsMath() const
{
    for (ListPosition pos = m_lines.headPosition(); pos;)
        if (asLine(m_lines.nextValue(pos))->containsMath())
            return true;
    return false;
}

bool MVerticalList::largestNumber(double& out) const
{
    if (m_lines.isEmpty())
        return false;
    bool any = false;
    double best = 0;
    for (ListPosition pos = m_lines.headPosition(); pos;) {
        double v = 0;
        if (!asLine(m_lines.nextValue(pos))->largestNumber(v)) {
            out = best;
            return false;
        }
        if (!any || v > best)
            best = v;
        any = true;
    }
    out = best;
    return true;
}

bool MVerticalList::canWriteBracketText() const
{
    if (m_delimiter != NoDelimiter)
        return false;
    for (ListPosition pos = m_lines.headPosition(); pos;)
        if (!asLine(m_lines.nextValue(pos))->canWriteBracketText(false))
            return false;
    return true;
}

CString MVerticalList::toBracketText() const
{
    CString out;
    bool first = true;
    for (ListPosition pos = m_lines.headPosition(); pos;) {
        if (!first)
            out += "\r\n";
        first = false;
        out += asLine(m_lines.nextValue(pos))->toBracketText();
    }
    return out;
}

// ---- Printable ------------------------------------------------------------------------------

MBoxSize MVerticalList::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, measureOnly != 0, false);
}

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
    if (left || right) {
        MIntPoint at(origin);
        stack = draw(p, at, true, true);
    }
    int leftWidth = 0;
    if (left)
        leftWidth = drawDelimiter(p, font, left, origin, stack, measureOnly).width();

    MBoxSize total;
    int listWidth = 0;
    if (measureOnly && left) {
        // The stack was measured for the delimiter already.
        total = stack;
        listWidth = stack.width();
    } else {
        int baseline = origin.y;
        int i = 0;
        for (ListPosition pos = m_lines.headPosition(); pos; ++i) {
            const MMathList* line = asLine(m_lines.nextValue(pos));
            MIntPoint zero(0, 0);
            const MBoxSize box = line->draw(p, zero, 1);
            // y points up: moving down the page lowers y.
            if (i > 0)
                baseline -= box.ascent() + m_lineGap;
            if (!measureOnly) {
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
    for (ListPosition pos = m_lines.headPosition(); pos;)
        if (!asLine(m_lines.nextValue(pos))->hasMarkup(format))
            return false;
    return true;
}

CString MVerticalList::markup(MarkupFormat format) const
{
    return lineCount() == 1 ? lineAt(0)->markup(format) : CString();
}

CString MVerticalList::delimitedMarkup(DelimitedForm form) const
{
    if (m_lines.isEmpty())
        return CString();
    if (lineCount() == 1)
        return lineAt(0)->delimitedMarkup(form);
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
    for (ListPosition pos = m_lines.headPosition(); pos;)
        out += "<L>" + asLine(m_lines.nextValue(pos))->delimitedMarkup(form) + "</L>";
    out += "</V>";
    return out;
}

QList<MPrintable*> MVerticalList::children() const
{
    QList<MPrintable*> out;
    for (ListPosition pos = m_lines.headPosition(); pos;)
        out += asLine(m_lines.nextValue(pos))->children();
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
    if (fit == 0) {
        int k = start + 1;
        while (k < n && !startsCharacter(text, k))
            ++k;
        fit = k - start;
    }
    return fit;
}
