// The term's text grammar, its plain text and markup, and its drawing.
#include "values/mterm.h"

#include "foundation/painting/mfonts.h"
#include "foundation/painting/mintrect.h"
#include "foundation/painting/mscratchpainter.h"
#include "foundation/text/mscanning.h"
#include "values/mmarkup.h"
#include "values/msubscript.h"

#include <QPainter>

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// Handles ASCII only, whatever the locale, and is constexpr so that the checks on the name table
// can run at compile time.
constexpr char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares over the name's length; a text that ends first does not match.
bool startsWithNoCase(const char* text, const char* name)
{
    for (; *name; ++name, ++text)
        if (*text == '\0' || lowerAscii(*text) != lowerAscii(*name))
            return false;
    return true;
}

constexpr const char* kSymbolNames[] = {
#define KELBOR_SYMBOL_NAME(code, enumerator, name, ...) name,
    KELBOR_SYMBOL_CODES(KELBOR_SYMBOL_NAME)
#undef KELBOR_SYMBOL_NAME
};

// The size of the largest group of names sharing an initial, ignoring case. It sets the row width
// of the lookup table, so a name added to the symbol list widens the table by itself.
constexpr int mostNamesPerInitial()
{
    int most = 0;
    for (const char* a : kSymbolNames) {
        int count = 0;
        for (const char* b : kSymbolNames)
            count += lowerAscii(a[0]) == lowerAscii(b[0]) ? 1 : 0;
        most = count > most ? count : most;
    }
    return most;
}
constexpr int kMostNamesPerInitial = mostNamesPerInitial();

constexpr bool namesStartWithLetters()
{
    for (const char* name : kSymbolNames)
        if (lowerAscii(name[0]) < 'a' || lowerAscii(name[0]) > 'z')
            return false;
    return true;
}
static_assert(namesStartWithLetters(), "the names are looked up by their first letter");

std::unique_ptr<MSubscript> expressionSubscript(const CString& text)
{
    return MSubscript::fromLinearText(text);
}

} // namespace

bool matchSymbolName(const char* text, MVariableEntry& out, int& length)
{
    if (!text)
        return false;
    // The codes whose name starts with each letter, so that a text is measured against two or three
    // names instead of every one; most leaves start with a plain letter that begins no name.
    struct ByInitial
    {
        // The extra slot stays 0 and ends each row, both for the filling loop and for the search.
        // This relies on no symbol having the code 0.
        signed char codes[26][kMostNamesPerInitial + 1] = {};
        ByInitial()
        {
            for (int code = kFirstSymbolCode; code <= kLastSymbolCode; ++code) {
                signed char* slot = codes[lowerAscii(symbolName(static_cast<char>(code))[0]) - 'a'];
                while (*slot)
                    ++slot;
                *slot = static_cast<signed char>(code);
            }
        }
    };
    // Built once, on the first call, and only read afterwards.
    static const ByInitial table;
    const char first = lowerAscii(*text);
    // Keeps the row index within 0 to 25; an empty text also leaves here, since its first
    // character is the terminator.
    if (first < 'a' || first > 'z')
        return false;
    // No name is the beginning of another, so the first match is the only one.
    for (const signed char* code = table.codes[first - 'a']; *code; ++code) {
        const char* name = symbolName(static_cast<char>(*code));
        if (startsWithNoCase(text, name)) {
            // out and length are written only on a match, so a failed call leaves both as they
            // were. The subscript of out is not touched here.
            out.setSymbol(static_cast<char>(*code));
            out.setExponent(1);
            length = static_cast<int>(std::strlen(name));
            return true;
        }
    }
    return false;
}

namespace {

// The subscript after text[position], over the text's first n bytes; read in place, so that a term
// is not copied to be read.
bool readSubscript(const char* text, int n, int& position, MVariableEntry& entry)
{
    // On entry position is the index of the symbol's last character; on success it is the index of
    // the last character used, so the caller goes on at position + 1. Finding no subscript is also
    // a success and leaves position alone.
    entry.setSubscript(nullptr);
    const int p = position;
    if (p < 0)
        return false;
    if (p >= n - 1)
        return true;
    const char next = text[p + 1];
    // A letter directly after the symbol is the next factor, not a subscript.
    if (isAsciiLetter(next))
        return true;
    if (isAsciiDigit(next)) {
        int last = p + 1;
        // Digits need no underscore, and the run ends at the first other character: in x12y the
        // position moves from 0 to 2, the subscript is 12 and y remains to be read.
        while (last + 1 < n && isAsciiDigit(text[last + 1]))
            ++last;
        std::unique_ptr<MSubscript> s = expressionSubscript(CString(text + p + 1, last - p));
        if (!s)
            return false;
        entry.setSubscript(std::move(s));
        position = last;
        return true;
    }
    // A final underscore or any other character is left unread. After a plain letter the loop in
    // parseTerm then meets it and rejects the text.
    if (p + 1 == n - 1 || next != '_')
        return true;

    const char opener = text[p + 2];
    if (opener == '"') {
        // Quoted text is kept as text instead of being parsed as an expression. The closing quote
        // is required, but nothing need stand between the two.
        const int start = p + 3;
        if (start > n - 1)
            return false;
        const void* quote = std::memchr(text + start, '"', size_t(n - start));
        if (!quote)
            return false;
        const int close = int(static_cast<const char*>(quote) - text);
        entry.setSubscript(MSubscript::fromText(CString(text + start, close - start)));
        position = close;
        return true;
    }
    if (opener == '[') {
        const int open = p + 2;
        if (open + 1 > n - 1)
            return false;
        // A result at or before the opening bracket counts as no match. The brackets themselves
        // are not part of the subscript text.
        const int close = matchingBracketIndex(text, open);
        if (close <= open)
            return false;
        std::unique_ptr<MSubscript> s = expressionSubscript(CString(text + open + 1, close - open - 1));
        if (!s)
            return false;
        entry.setSubscript(std::move(s));
        position = close;
        return true;
    }
    // Without quotes or brackets, everything after the underscore belongs to the subscript: x_1y
    // has the subscript 1y, whereas x1y is x with subscript 1, times y.
    std::unique_ptr<MSubscript> s = expressionSubscript(CString(text + p + 2, n - p - 2));
    if (!s)
        return false;
    entry.setSubscript(std::move(s));
    position = n - 1;
    return true;
}

} // namespace

bool parseSubscript(const CString& text, int& position, MVariableEntry& entry)
{
    return readSubscript(text.constData(), text.length(), position, entry);
}

// A null or empty text leaves the term untouched, but a later failure leaves it partly filled, so
// its content counts only when the result is true. A parsed term stays raw until it is normalised.
bool parseTerm(MTerm& term, const char* text)
{
    if (!text || !*text)
        return false;
    term.m_normalForm = MTerm::Raw;
    term.m_layoutValid = false;
    term.m_variables.clear();

    const char* source = text;
    const int n = static_cast<int>(std::strlen(text));
    int pos = 0;
    // The sign is applied to the finished coefficient, so a minus with no digits after it gives
    // -1, as in -x.
    const bool negative = source[0] == '-';
    if (negative)
        ++pos;

    double value = 0.0;
    bool digits = false;
    // A whole number is read exactly while it fits 64 bits.
    qint64 whole = 0;
    // Once a step overflows, exact stays false and the && chain stops further arithmetic on whole;
    // value carries on as the fallback.
    bool exact = true;
    while (pos < n && isAsciiDigit(source[pos])) {
        value = value * 10.0 + (source[pos] - '0');
        exact = exact && !__builtin_mul_overflow(whole, qint64(10), &whole)
            && !__builtin_add_overflow(whole, qint64(source[pos] - '0'), &whole);
        digits = true;
        ++pos;
    }
    // The decimal's digits as a whole number over a power of ten, while both fit 64 bits.
    qint64 scaled = whole, power = 1;
    // Continues from the whole part: 2.50 ends with scaled 250 and power 100, next to the double
    // 2.5.
    bool scaledExact = exact;
    bool fractionDigits = false;
    if (pos < n && source[pos] == '.') {
        exact = false;
        ++pos;
        double place = 10.0;
        while (pos < n && isAsciiDigit(source[pos])) {
            value += (source[pos] - '0') / place;
            place *= 10.0;
            digits = true;
            // Zeros alone do not count, so 2.00 never takes the fraction path below.
            fractionDigits = fractionDigits || source[pos] != '0';
            scaledExact = scaledExact && !__builtin_mul_overflow(scaled, qint64(10), &scaled)
                && !__builtin_add_overflow(scaled, qint64(source[pos] - '0'), &scaled)
                && !__builtin_mul_overflow(power, qint64(10), &power);
            ++pos;
        }
    }
    // A digit run too long for a double has no exact or real value to stand for.
    if (!std::isfinite(value))
        return false;
    // No digits means an implied coefficient of 1, as in x.
    term.m_coefficient = !digits ? MNumber(1) : exact ? MNumber::wholeNumber(whole) : MNumber(value);
    // A decimal with nonzero places that its double would give as a whole number or 0
    // (0.00000000000002, 1.00000000000001) is the exact fraction its digits write.
    if (fractionDigits && scaledExact && term.m_coefficient.kind() == MNumber::Integer)
        term.m_coefficient = MNumber::wholeNumber(scaled) / MNumber::wholeNumber(power);
    term.m_coefficient.reduce();
    if (negative)
        term.m_coefficient.negate();

    if (pos == n)
        return true;
    // Each entry uses at least one character, so this is enough room for all of them.
    term.m_variables.reserve(n - pos + 1);

    MVariableEntry named;
    int length = 0;
    // A name counts only when no letter follows it; otherwise the whole run is read as single
    // letters.
    if (matchSymbolName(source + pos, named, length)
        && (pos + length >= n || !isAsciiLetter(source[pos + length]))) {
        // last is a copy, so when the subscript cannot be read, pos still stands at the start of
        // the name and the letter loop tries the same text.
        int last = pos + length - 1;
        if (readSubscript(source, n, last, named)) {
            // Whatever follows a symbol name and its subscript is not read.
            term.m_variables.append(std::move(named));
            return true;
        }
    }

    // The grammar has no exponents: x^2 fails at the caret. A repeated letter gives separate
    // entries with exponent 1, which normalising merges later.
    while (pos < n) {
        if (!isAsciiLetter(source[pos]))
            return false;
        MVariableEntry entry(source[pos], 1);
        int last = pos;
        if (!readSubscript(source, n, last, entry))
            return false;
        term.m_variables.append(std::move(entry));
        pos = last + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text and markup

namespace {

// A single degree sign is treated like a unit of measure: its coefficient 1 must stay visible in
// markup and drawing, where 1 before x is dropped.
bool isLoneDegree(const MVariableList& list)
{
    return list.count() == 1 && list.entryAt(0).symbol() == SymbolDegrees && list.entryAt(0).exponent() == 1;
}

} // namespace

CString MTerm::text() const
{
    // A coefficient of 1 or -1 shrinks to nothing or a minus before variables, but is written out
    // when it stands alone, so that a constant term never gives an empty text.
    const bool hasVariables = !m_variables.isEmpty();
    CString out;
    if (m_coefficient == MNumber(1))
        out = hasVariables ? "" : "1";
    else if (m_coefficient == MNumber(-1))
        out = hasVariables ? "-" : "-1";
    else
        out = m_coefficient.text();
    out += m_variables.text();
    return out;
}

CString MTerm::writeMarkup(MarkupFormat format, bool omitSign, bool omitUnit) const
{
    // Tells the coefficient whether a 1 may be left out: for x it may, for a plain number or one
    // degree only when the caller asks.
    const bool unit = omitUnit || (!m_variables.isEmpty() && !isLoneDegree(m_variables));
    const CString coefficient = m_coefficient.writeMarkup(format, omitSign, unit);
    const CString variables = m_variables.writeMarkup(format);
    // An empty part is skipped, so the join always gets two real operands.
    if (coefficient.isEmpty())
        return variables;
    if (variables.isEmpty())
        return coefficient;
    return joinMarkup(format, coefficient, variables);
}

CString MTerm::markup(MarkupFormat format) const
{
    return writeMarkup(format, false, false);
}

bool MTerm::hasMarkup(MarkupFormat format) const
{
    return m_coefficient.hasMarkup(format) && m_variables.hasMarkup(format);
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

int layoutKey(const QFont& font, bool omitSign, bool omitUnit)
{
    // The low four bits hold the flags and the pixel size sits above them, so they cannot collide:
    // 12 pixels, italic, with the sign omitted gives 192 + 8 + 2 = 202.
    return (fontPixelSize(font) << 4) | (font.italic() ? 8 : 0) | (font.bold() ? 4 : 0) | (omitSign ? 2 : 0)
        | (omitUnit ? 1 : 0);
}

} // namespace

MBoxSize MTerm::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, baseFont(), false, false, measureOnly != 0);
}

MBoxSize MTerm::draw(QPainter* painter, MIntPoint& position, const QFont& font, bool omitSign, bool omitUnit,
    bool measureOnly) const
{
    // The cache only holds for the font and flags it was measured with.
    const int key = layoutKey(font, omitSign, omitUnit);
    if (m_layoutValid && m_layoutKey != key)
        m_layoutValid = false;
    // Only measuring can be answered from the cache; painting has to run through the parts again.
    // On this path position is not changed.
    if (m_layoutValid && measureOnly)
        return m_box;

    const MScratchPainter scratch(painter);
    // With a scratch painter there is nothing to paint on, so the call turns into a measurement.
    if (scratch.isScratch())
        measureOnly = true;

    const int v = m_variables.count();
    const bool degree = isLoneDegree(m_variables);
    MBoxSize box;
    // A 1 before variables draws nothing and leaves the box empty. When the caller omits the unit,
    // the last branch passes that flag on to the coefficient instead.
    if (m_coefficient == MNumber(1) && (!omitUnit || degree)) {
        if (v == 0 || degree)
            box = m_coefficient.draw(painter, position, font, omitSign, omitUnit, measureOnly);
    } else if (m_coefficient == MNumber(-1) && v > 0 && !degree) {
        // Before variables, -1 is reduced to its sign, and to nothing when the caller omits the
        // sign.
        if (!omitSign)
            box = drawTextBox(painter, symbolFont(font, false), symbolGlyph(12), position, measureOnly);
    } else {
        box = m_coefficient.draw(painter, position, font, omitSign, omitUnit, measureOnly);
    }
    // Comes after the coefficient because both calls share position, and the variables stand
    // beside what was drawn first.
    box.extendBeside(m_variables.draw(painter, position, font, measureOnly));

    // Painting fills the cache too, so a later measurement with the same key costs nothing. If the
    // cache was already valid, the stored box is kept and returned.
    if (!m_layoutValid) {
        m_box = box;
        m_layoutKey = key;
        m_layoutValid = true;
    }
    return m_box;
}

QList<MPrintable*> MTerm::children() const
{
    // Only the variable list can contribute children; the coefficient has none to offer.
    return m_variables.children();
}

int MTerm::maxDigitCount() const
{
    const int d = m_variables.subscriptDigitCount();
    const bool unitCoefficient = m_coefficient.isInteger(1) || m_coefficient.isInteger(-1)
        || m_coefficient.isImaginaryUnit() || m_coefficient.isMinusImaginaryUnit();
    // A coefficient of 1, -1, i or -i shows no digits beside a variable or i, so only subscripts
    // count then. A constant 1 still counts its own digit.
    if ((!m_variables.isEmpty() || m_coefficient.isImaginary()) && unitCoefficient)
        return d;
    return std::max(d, m_coefficient.digitCount());
}

int MTerm::maxDecimalPlaces() const
{
    // The larger of the two counts, so the most precise number decides, whether it stands in a
    // subscript or in the coefficient.
    return std::max(m_variables.subscriptDecimalPlaces(), m_coefficient.decimalPlaces());
}
