/*
 * Keeps fractions exactly as a 128-bit numerator and denominator and rounds decimals on top of
 * them. Values come in as whole numbers, as decimals through ofDecimal or as powers of ten; make
 * brings a pair to lowest terms with a positive denominator, and the operators build on such
 * pairs. An invalid operand or an overflowing step gives the invalid ratio, which passes on
 * through further arithmetic, so a chain needs one check at its end. The free functions at the
 * bottom use the exact path where it gives a result and the plain double rounding elsewhere.
 */
#include "Common/statistics/mexactratio.h"

#include "foundation/numbers/mnumeric.h"
#include "objects/mexactdecimals.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using Wide = __int128;

Wide absOf(Wide v)
{
    return v < 0 ? -v : v;
}

// Euclid's algorithm on the absolute values. With a zero argument the result is the other one's
// size, so make turns 0/20 into 0/1.
Wide gcdOf(Wide a, Wide b)
{
    a = absOf(a);
    b = absOf(b);
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The quotient truncated toward zero and the remainder, as C gives them.
void divide(Wide num, Wide den, Wide& quotient, Wide& remainder)
{
    quotient = num / den;
    remainder = num % den;
}

bool fits64(Wide v)
{
    return v >= Wide(std::numeric_limits<qint64>::min()) && v <= Wide(std::numeric_limits<qint64>::max());
}

// Decimal digits of a non-negative value.
std::string digitsOf(Wide v)
{
    if (v == 0)
        return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), char('0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

// Beyond this a product of two parts could pass 128 bits before it is reduced: the ratio gives up
// rather than wrap.
bool multiply(Wide a, Wide b, Wide& out)
{
    return !__builtin_mul_overflow(a, b, &out);
}

bool add(Wide a, Wide b, Wide& out)
{
    return !__builtin_add_overflow(a, b, &out);
}

// A binary quotient this far from a half is rounded as its exact decimal is: the doubles carry the
// decimals to about 1e-16 of their size.
bool nearHalf(double q)
{
    // The tolerance grows with the quotient: about 2.6e-6 at 25.5. From a quotient of 5,000,000 it
    // reaches 0.5, so all larger finite quotients count as near a half and take the exact path.
    const double f = std::fabs(q - std::trunc(q));
    return std::fabs(f - 0.5) <= 1e-7 * std::max(1.0, std::fabs(q));
}

} // namespace

MExactRatio::MExactRatio(qint64 whole)
    : m_num(whole)
    , m_den(1)
{
}

MExactRatio MExactRatio::make(Wide num, Wide den)
{
    MExactRatio r;
    if (den == 0)
        return r;
    // The sign lives in the numerator alone. The rounding methods compare remainders with m_den
    // and read the sign from m_num, so a negative denominator would mislead them.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Lowest terms, 150/100 becoming 3/2, keep the parts small, so that later products are less
    // likely to pass 128 bits.
    const Wide g = gcdOf(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    r.m_num = num;
    r.m_den = den;
    return r;
}

MExactRatio MExactRatio::ofDecimal(double value)
{
    qint64 n = 0, d = 1;
    if (!decimalAsFraction(value, n, d))
        return MExactRatio();
    return make(n, d);
}

MExactRatio MExactRatio::ofPowerOfTen(int exponent)
{
    // 10^36 lies well inside the signed 128-bit range of about 1.7 x 10^38, so the loop below
    // cannot overflow.
    if (exponent > 36 || exponent < -36)
        return MExactRatio();
    Wide p = 1;
    for (int i = 0; i < std::abs(exponent); ++i)
        p *= 10;
    return exponent >= 0 ? make(p, 1) : make(1, p);
}

MExactRatio MExactRatio::operator+(const MExactRatio& other) const
{
    if (!isValid() || !other.isValid())
        return MExactRatio();
    // Uses the least common denominator instead of the full product. For 1/4 + 1/6 the divisor is
    // 2, left is 3 and right is 2, which gives (3 + 2) / 12.
    const Wide g = gcdOf(m_den, other.m_den);
    const Wide left = other.m_den / g;
    const Wide right = m_den / g;
    Wide a = 0, b = 0, num = 0, den = 0;
    if (!multiply(m_num, left, a) || !multiply(other.m_num, right, b) || !add(a, b, num)
        || !multiply(m_den, left, den))
        return MExactRatio();
    return make(num, den);
}

MExactRatio MExactRatio::operator-(const MExactRatio& other) const
{
    if (!other.isValid())
        return MExactRatio();
    // Only the numerator changes sign, so the pair stays reduced. An invalid left side is caught
    // by the addition.
    MExactRatio negated = other;
    negated.m_num = -negated.m_num;
    return *this + negated;
}

MExactRatio MExactRatio::operator*(const MExactRatio& other) const
{
    if (!isValid() || !other.isValid())
        return MExactRatio();
    // Cross reduction first keeps the parts as small as the result allows.
    const Wide g1 = gcdOf(m_num, other.m_den);
    // For 3/4 x 2/9 the divisors are 3 and 2, so the products formed are 1 x 1 and 2 x 3, not 6
    // and 36.
    const Wide g2 = gcdOf(other.m_num, m_den);
    Wide num = 0, den = 0;
    if (!multiply(m_num / (g1 ? g1 : 1), other.m_num / (g2 ? g2 : 1), num)
        || !multiply(m_den / (g2 ? g2 : 1), other.m_den / (g1 ? g1 : 1), den))
        return MExactRatio();
    return make(num, den);
}

MExactRatio MExactRatio::operator/(const MExactRatio& other) const
{
    if (!isValid() || !other.isValid() || other.m_num == 0)
        return MExactRatio();
    // Swapping the parts of a reduced ratio leaves it reduced, so make is not needed, but a
    // negative divisor would leave the sign below the line and it has to be moved up.
    MExactRatio inverse;
    inverse.m_num = other.m_den;
    inverse.m_den = other.m_num;
    if (inverse.m_den < 0) {
        inverse.m_num = -inverse.m_num;
        inverse.m_den = -inverse.m_den;
    }
    return *this * inverse;
}

MExactRatio MExactRatio::absolute() const
{
    MExactRatio r = *this;
    r.m_num = absOf(r.m_num);
    return r;
}

int MExactRatio::compare(const MExactRatio& other) const
{
    const MExactRatio d = *this - other;
    if (!d.isValid())
        return 0;
    return d.m_num < 0 ? -1 : d.m_num > 0 ? 1 : 0;
}

bool MExactRatio::roundedToWhole(qint64& out) const
{
    if (!isValid())
        return false;
    Wide q = 0, r = 0;
    divide(m_num, m_den, q, r);
    // The remainder has the sign of the numerator, hence absOf. 5/2 gives 2 remainder 1 and
    // becomes 3; -5/2 gives -2 remainder -1 and becomes -3.
    if (2 * absOf(r) >= m_den)
        q += m_num < 0 ? -1 : 1;
    if (!fits64(q))
        return false;
    out = qint64(q);
    return true;
}

bool MExactRatio::floorToWhole(qint64& out) const
{
    if (!isValid())
        return false;
    Wide q = 0, r = 0;
    divide(m_num, m_den, q, r);
    // Division truncates toward zero, which is already the floor unless a negative remainder is
    // left: -7/2 gives -3 remainder -1, and the floor is -4.
    if (r < 0)
        --q;
    if (!fits64(q))
        return false;
    out = qint64(q);
    return true;
}

MExactRatio MExactRatio::roundedToScale(int scale) const
{
    if (!isValid() || scale <= 0)
        return MExactRatio();
    Wide whole = 0, rest = 0;
    // For 2.55 = 51/20 and scale 10, whole is 2 and rest is 11. Then scaled is 110,000,000, half
    // is 10,000,020 and den is 20,000,000, so steps is 6 and the result is 2 + 6/10. When steps
    // reaches scale, as for 2.97, the final addition carries into the whole part.
    divide(m_num, m_den, whole, rest);
    // f scale + 0.500001 over the common denominator den 10^6, floored (ceiled, less, below 0).
    Wide scaled = 0, shifted = 0, half = 0, den = 0;
    if (!multiply(rest, Wide(scale) * 1000000, scaled) || !multiply(m_den, 500001, half)
        || !multiply(m_den, 1000000, den))
        return MExactRatio();
    Wide steps = 0;
    if (m_num >= 0) {
        if (!add(scaled, half, shifted))
            return MExactRatio();
        steps = shifted / den; // both non-negative: truncation is the floor
    } else {
        if (!add(scaled, -half, shifted))
            return MExactRatio();
        steps = shifted / den; // both signs negative over a positive denominator: toward zero is the ceiling
    }
    return MExactRatio(qint64(0)) + make(whole, 1) + make(steps, scale);
}

MExactRatio MExactRatio::roundedToSignificantDigits(int digits) const
{
    if (!isValid() || digits < 1)
        return MExactRatio();
    // Zero has no leading digit, and the search below would run down to its lower limit.
    if (m_num == 0)
        return *this;
    const MExactRatio size = absolute();
    // The power of ten at or below the value: 10^e <= |x| < 10^(e + 1).
    int e = 0;
    while (e < 38 && size.compare(ofPowerOfTen(e + 1)) >= 0)
        ++e;
    while (e > -38 && size.compare(ofPowerOfTen(e)) < 0)
        --e;
    // One unit of the last digit kept. For 0.0255 to two digits e is -2 and unit is 0.001; 25.5
    // units round to 26, giving 0.026. A carry needs no extra step: 9.96 becomes 100 units of 0.1,
    // which is 10.
    const MExactRatio unit = ofPowerOfTen(e - digits + 1);
    qint64 units = 0;
    if (!unit.isValid() || !(*this / unit).roundedToWhole(units))
        return MExactRatio();
    return MExactRatio(units) * unit;
}

double MExactRatio::toDouble() const
{
    if (!isValid())
        return std::numeric_limits<double>::quiet_NaN();
    Wide q = 0, r = 0;
    // Long division writes the value out as decimal text and strtod rounds it once. Converting
    // both parts to double and dividing them would round up to three times.
    divide(absOf(m_num), m_den, q, r);
    std::string text = m_num < 0 ? "-" : "";
    const std::string whole = digitsOf(q);
    text += whole;
    text += '.';
    // Digits enough for strtod to find the nearest double: 24 significant after the leading zeros.
    int significant = q == 0 ? 0 : int(whole.size());
    // Zeros ahead of the first nonzero digit are not counted, so a small value still gets its full
    // precision. A zero remainder ends the text early: 51/20 gives "2.55".
    for (int places = 0; places < 80 && significant < 24 && r != 0; ++places) {
        r *= 10;
        const int digit = int(r / m_den);
        r %= m_den;
        text += char('0' + digit);
        if (significant > 0 || digit != 0)
            ++significant;
    }
    return std::strtod(text.c_str(), nullptr);
}

bool decimalSteps(double x, double step, qint64& steps)
{
    const double q = x / step;
    // The quick path is for quotients clear of a half. The bound lies just under 2^53, beyond
    // which doubles no longer hold each whole number.
    if (std::isfinite(q) && std::fabs(q) < 9e15 && !nearHalf(q)) {
        steps = std::llround(q);
        return true;
    }
    const MExactRatio quotient = MExactRatio::ofDecimal(x) / MExactRatio::ofDecimal(step);
    return quotient.roundedToWhole(steps);
}

double roundDecimalToMultiple(double x, double step)
{
    // Near a half only: elsewhere the binary rounding is the decimal one, and keeps its bits.
    if (!std::isfinite(x) || !(step != 0.0) || !nearHalf(x / step))
        return roundToMultiple(x, step);
    qint64 steps = 0;
    if (!decimalSteps(x, step, steps))
        return roundToMultiple(x, step);
    // 2.55 / 0.1 falls just below 25.5 in binary and would round to 25 steps; the exact quotient
    // 51/2 gives 26, and the result is 2.6.
    return step * double(steps);
}

double roundToScaleExactly(const MExactRatio& exact, double value, int scale)
{
    if (scale > 0 && exact.isValid()) {
        const double v = exact.roundedToScale(scale).toDouble();
        if (std::isfinite(v))
            return v;
    }
    return roundToScale(value, scale);
}

double roundToSignificantDigitsExactly(const MExactRatio& exact, double value, int digits)
{
    if (exact.isValid()) {
        const double v = exact.roundedToSignificantDigits(digits).toDouble();
        if (std::isfinite(v))
            return v;
    }
    return roundToSignificantDigits(value, digits);
}
