// How an MNumber is shown: plain text, LaTeX and AsciiMath, painting, and digit counts.
#include "foundation/painting/mfonts.h"
#include "foundation/text/mtextutil.h"
#include "values/mmarkup.h"
#include "values/mnumber.h"

#include <QPainter>

#include <atomic>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Null until installFractionDrawer stores a function. Being atomic, it gives a reader either null
// or a complete pointer, even when the install happens on another thread.
std::atomic<MNumber::FractionDrawer> g_fractionDrawer {nullptr};

MBoxSize drawFraction(QPainter* painter, MIntPoint& origin, const QFont& font, int numerator, int denominator,
    bool omitSign, bool omitUnit, bool measureOnly)
{
    // The pointer is loaded once into a local, so the null test and the call see the same value.
    if (const MNumber::FractionDrawer drawer = g_fractionDrawer.load())
        return drawer(painter, origin, font, numerator, denominator, omitSign, omitUnit, measureOnly);
    if (omitSign)
        numerator = std::abs(numerator);
    // The one-line form shows a numerator of 1 whether or not the caller asked to omit units; the
    // flag matters to an installed drawer alone.
    Q_UNUSED(omitUnit)
    return drawTextBox(
        painter, font, QStringLiteral("%1/%2").arg(numerator).arg(denominator), origin, measureOnly);
}

} // namespace

void MNumber::installFractionDrawer(FractionDrawer drawer)
{
    g_fractionDrawer.store(drawer);
}

namespace {

constexpr int kMinusGlyph = 12;

// latexNumber for 64-bit values (a negated INT_MIN part, or a raw field read unreduced).
CString latexNumber64(qint64 n)
{
    // Both branches have to yield something \frac can take as one argument, since writeMarkup puts
    // two results directly after it. The braces here do that for a value such as 2147483648.
    if (n >= INT_MIN && n <= INT_MAX)
        return latexNumber(int(n));
    CString result;
    result.format("{%lld}", static_cast<long long>(n));
    return result;
}

CString decimal(qint64 n)
{
    CString result;
    result.format("%lld", static_cast<long long>(n));
    return result;
}

int digitCount64(qint64 n)
{
    // Adding 1 before negating keeps the smallest 64-bit value in range: its negation does not fit
    // qint64, but -(n + 1) does, and the last 1 is added in unsigned arithmetic.
    quint64 magnitude = n < 0 ? quint64(-(n + 1)) + 1 : quint64(n);
    // Starting at 1 gives 0 one digit; 1000 is divided three times and gives 4.
    int count = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++count;
    }
    return count;
}

// Whole part and proper remainder of a fraction kind, as written for a mixed number.
void mixedParts(const MNumber& n, qint64& whole, qint64& remainder)
{
    // The sign stays with the whole part and the remainder is a magnitude: -7/3 gives -2 and 1,
    // written "-2 1/3". Working in 64 bits keeps INT_MIN / -1 from overflowing. A denominator of 0
    // gives 0 for both parts instead of dividing.
    const qint64 num = n.numerator();
    const qint64 den = n.denominator();
    whole = den == 0 ? 0 : num / den;
    remainder = den == 0 ? 0 : std::llabs(num) % std::llabs(den);
}

// realText as markup.  "%g" writes a large or small value as "1.5e+20", which a formula
// reads as e + 20: the power of ten is written as maths instead.
CString realMarkup(const CString& text, bool ascii)
{
    // Text without an exponent, including the digits of a wide whole number and the "n/d" of a
    // wide fraction, passes through unchanged.
    const int e = text.find('e');
    if (e < 0)
        return text;
    CString result(text.constData(), e);
    // atoi accepts the explicit plus sign, so "1.5e+20" splits into "1.5" and 20 and becomes
    // 1.5\times10^{20}, or 1.5xx10^(20) in AsciiMath.
    const int exponent = std::atoi(text.constData() + e + 1);
    result.append(formatString(ascii ? "xx10^(%d)" : "\\times10^{%d}", exponent));
    return result;
}

} // namespace

// The result never carries a sign. text, writeMarkup and draw test m_real and put the minus in
// front themselves, so adding one here would double it. Negating m_wide cannot overflow, because
// INT64_MIN is not held exactly.
CString MNumber::realText() const
{
    CString result;
    if (isWideWhole())
        result.format("%lld", static_cast<long long>(m_wide < 0 ? -m_wide : m_wide));
    else if (isWideFraction() && !isWideDecimal())
        // Its exact parts: a double's twelve digits would pass a rounded value off as exact.
        result.format("%lld/%lld", static_cast<long long>(m_wide < 0 ? -m_wide : m_wide),
            static_cast<long long>(m_wideDen));
    else
        result.format("%.12g", std::fabs(m_real));
    return result;
}

CString MNumber::text() const
{
    CString result;
    switch (m_kind) {
    case Real:
        if (m_real < 0)
            result = "-";
        result.append(realText());
        break;
    case Fraction:
        result.format("%d/%d", m_numerator, m_denominator);
        break;
    // An imaginary 1 or -1 leaves its digit out, so the unit appended below gives "i" or "-i"; 3
    // gives "3i" and 0 gives "0i".
    case Integer:
        if (m_imaginary && m_integer == -1)
            result = "-";
        else if (!(m_imaginary && m_integer == 1))
            result.format("%d", m_integer);
        break;
    case Mixed: {
        qint64 whole, remainder;
        mixedParts(*this, whole, remainder);
        result.format(
            "%lld %lld/%d", static_cast<long long>(whole), static_cast<long long>(remainder), m_denominator);
        break;
    }
    // The undefined kind returns here, before the imaginary unit could be added. writeMarkup
    // answers the same case with an empty string instead.
    default:
        return CString("ERROR 011.4");
    }
    if (m_imaginary)
        result.append('i');
    return result;
}

CString MNumber::writeMarkup(MarkupFormat format, bool omitSign, bool omitUnit) const
{
    const bool ascii = format == MarkupFormat::AsciiMath;
    CString result;
    switch (m_kind) {
    case Real:
        if (m_real < 0 && !omitSign)
            result = "-";
        // In AsciiMath the "n/d" from realText already reads as a fraction, so LaTeX alone needs
        // the parts taken separately. Both parts are written as magnitudes, since the sign is
        // already in front.
        if (isWideFraction() && !isWideDecimal() && !ascii)
            result.append("\\frac" + latexNumber64(m_wide < 0 ? -m_wide : m_wide) + latexNumber64(m_wideDen));
        else
            result.append(realMarkup(realText(), ascii));
        break;
    case Fraction: {
        // Widening before taking the magnitude matters for INT_MIN, whose magnitude 2147483648
        // does not fit an int.
        const qint64 n = omitSign ? std::llabs(qint64(m_numerator)) : qint64(m_numerator);
        const qint64 d = m_denominator;
        if (ascii) {
            // With both parts negative the numerator is bracketed, as in "(-3)/-4".
            if (n < 0 && d < 0)
                result.format("(%lld)/%lld", static_cast<long long>(n), static_cast<long long>(d));
            else
                result.format("%lld/%lld", static_cast<long long>(n), static_cast<long long>(d));
        } else if (n < 0 && d > 0) {
            // A negative numerator over a positive denominator moves its minus in front of the
            // whole fraction, so -3/4 is not written with the sign inside the numerator.
            result = "-\\frac" + latexNumber64(-n) + latexNumber64(d);
        } else {
            result = "\\frac" + latexNumber64(n) + latexNumber64(d);
        }
        break;
    }
    case Integer:
        // The magnitude 1 is dropped here even without omitUnit, because the "i" appended at the
        // end stands for it.
        if (m_imaginary && (m_integer == 1 || m_integer == -1)) {
            if (m_integer == -1 && !omitSign)
                result = "-";
        } else if (m_integer < 0) {
            if (!omitSign)
                result = "-";
            // With omitUnit, -1 leaves just "-" for the variables that follow, or nothing when
            // omitSign is set too. The value is widened before negation so that INT_MIN keeps its
            // digits.
            if (!(omitUnit && m_integer == -1))
                result.append(decimal(-qint64(m_integer)));
        } else if (!(omitUnit && m_integer == 1)) {
            // 0 also comes through this branch and is written as "0"; omitUnit hides nothing but a
            // 1.
            result = decimal(m_integer);
        }
        break;
    case Mixed: {
        qint64 whole, remainder;
        mixedParts(*this, whole, remainder);
        // Dropping the sign of the whole part is enough, as mixedParts returns a remainder without
        // one.
        if (omitSign)
            whole = std::llabs(whole);
        if (ascii)
            result = decimal(whole) + " " + decimal(remainder) + "/" + decimal(m_denominator);
        else
            result = decimal(whole) + "\\frac" + latexNumber64(remainder) + latexNumber64(m_denominator);
        break;
    }
    default:
        return CString();
    }
    if (m_imaginary)
        result.append('i');
    return result;
}

CString MNumber::markup(MarkupFormat format) const
{
    return writeMarkup(format, false, false);
}

bool MNumber::hasMarkup(MarkupFormat /*format*/) const
{
    return true;
}

MBoxSize MNumber::draw(
    QPainter* painter, MIntPoint& position, QFont font, bool omitSign, bool omitUnit, bool measureOnly) const
{
    const QFont s = symbolFont(font, false);
    // The runs are added from left to right, and the same position is handed to every drawing
    // call, so the order of the calls is the order on the page.
    MBoxSize box;
    switch (m_kind) {
    case Real:
        if (m_real < 0 && !omitSign)
            box.extendBeside(drawTextBox(painter, s, symbolGlyph(kMinusGlyph), position, measureOnly));
        box.extendBeside(drawTextBox(painter, s, realText().toQString(), position, measureOnly));
        break;
    case Integer:
        if (m_imaginary && (m_integer == 1 || m_integer == -1)) {
            if (m_integer == -1 && !omitSign)
                box.extendBeside(drawTextBox(painter, s, symbolGlyph(kMinusGlyph), position, measureOnly));
        } else {
            if (m_integer < 0 && !omitSign)
                box.extendBeside(drawTextBox(painter, s, symbolGlyph(kMinusGlyph), position, measureOnly));
            // The minus has been handled before this, so a hidden -1 still shows its sign unless
            // omitSign is set.
            const bool unitHidden = omitUnit && (m_integer == 1 || m_integer == -1);
            const qint64 magnitude = std::llabs(qint64(m_integer));
            // An empty run still gives the box the height and depth of the font.
            const QString digits = unitHidden ? QString() : QString::number(magnitude);
            box.extendBeside(drawTextBox(painter, s, digits, position, measureOnly));
        }
        break;
    case Mixed: {
        qint64 whole, remainder;
        mixedParts(*this, whole, remainder);
        if (omitSign)
            whole = std::llabs(whole);
        // The whole part can reach 2147483648 in magnitude, so it is limited to the int range
        // before the cast. The temporary is a plain integer that is not imaginary, so the nested
        // draw adds no "i" of its own. It is drawn with omitUnit off, because the 1 in 1 1/2 must
        // stay visible.
        const MNumber wholeNumber(int(qBound(qint64(-INT_MAX), whole, qint64(INT_MAX))));
        box.extendBeside(wholeNumber.draw(painter, position, font, omitSign, false, measureOnly));
        const int halfSpace = spaceWidth(painter, font) / 2;
        box.extendBeside(MBoxSize(halfSpace, 0, 0));
        // No drawing call covers this gap, so the position is moved by hand when painting; the box
        // includes the gap when measuring as well.
        if (!measureOnly)
            position.x += halfSpace;
        // The remainder is smaller in magnitude than the denominator and therefore fits an int. It
        // has no sign to omit, and a 1 in it has to be shown.
        box.extendBeside(
            drawFraction(painter, position, font, int(remainder), m_denominator, false, false, measureOnly));
        break;
    }
    case Fraction:
        box.extendBeside(drawFraction(
            painter, position, font, m_numerator, m_denominator, omitSign, omitUnit, measureOnly));
        break;
    default:
        box.extendBeside(drawTextBox(painter, font, QStringLiteral("ERROR 011.4"), position, measureOnly));
        break;
    }
    if (m_imaginary)
        box.extendBeside(drawTextBox(painter, italicFont(font), QStringLiteral("i"), position, measureOnly));
    return box;
}

MBoxSize MNumber::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    return draw(painter, position, baseFont(), false, false, measureOnly != 0);
}

int digitCount(int n)
{
    return digitCount64(n);
}

int MNumber::digitCount() const
{
    switch (m_kind) {
    case Real: {
        // The leading zero and the decimal point are not counted: 0.25 becomes ".25", three
        // characters less the point, giving 2.
        CString t = realText();
        if (t.startsWith("0"))
            t.removeRange(0, 1);
        return t.length() - (t.find('.') >= 0 ? 1 : 0);
    }
    case Fraction:
        // The longer part decides: 12/345 gives 3.
        return std::max(digitCount64(m_numerator), digitCount64(m_denominator));
    case Integer:
        return digitCount64(m_integer);
    case Mixed: {
        qint64 whole, remainder;
        mixedParts(*this, whole, remainder);
        // The parts are counted as they are written, not as stored: 100/3 is shown as 33 1/3 and
        // gives 2, although its numerator has three digits.
        return std::max({digitCount64(whole), digitCount64(remainder), digitCount64(m_denominator)});
    }
    default:
        return 1;
    }
}

int MNumber::decimalPlaces() const
{
    if (m_kind != Real)
        return 0;
    const CString t = realText();
    const int point = t.find('.');
    // Counts the characters after the point in the displayed text, so 0.125 gives 5 - 1 - 1 = 3.
    return point < 0 ? 0 : t.length() - point - 1;
}
