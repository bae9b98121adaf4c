#include "values/mnumber.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

// Exact parts stay inside [-INT_MAX, INT_MAX]: INT_MIN has no negation, and every sign
// flip in the number code must stay exact.
bool fitsExact(qint64 v)
{
    return v >= -qint64(INT_MAX) && v <= qint64(INT_MAX);
}

// True when the real can be truncated to an int without leaving its range.
bool truncatable(double x)
{
    return x > -2147483648.0 && x < 2147483648.0;
}

// A wide whole number keeps its negation: INT64_MIN is never held exactly.
bool fitsWide(qint64 v)
{
    return v != std::numeric_limits<qint64>::min();
}

// The exact value of a fraction-or-integer number, or of a wide whole number, as (num, den);
// false for an approximate real or the undefined kind.
bool exactParts(const MNumber& n, qint64& num, qint64& den)
{
    switch (n.kind()) {
    case MNumber::Integer:
        num = n.integer();
        den = 1;
        return true;
    case MNumber::Fraction:
    case MNumber::Mixed:
        num = n.numerator();
        den = n.denominator();
        return true;
    default:
        den = 1;
        return n.wholeValue(num) || n.wideFraction(num, den);
    }
}

__int128 abs128(__int128 v)
{
    return v < 0 ? -v : v;
}

__int128 gcd128(__int128 a, __int128 b)
{
    a = abs128(a);
    b = abs128(b);
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// a / b against c / d for positive b and d, without rounding: negative, 0 or positive.  Parts of
// 64 bits give products within 127 bits.
int compareExact(qint64 a, qint64 b, qint64 c, qint64 d)
{
    const __int128 l = __int128(a) * d;
    const __int128 r = __int128(c) * b;
    return (l > r) - (l < r);
}

// The exact product and quotient rule shared by * and /: (a / b) (c / d) after cross-cancelling,
// in 128 bits, where products of 64-bit parts always fit.
void exactProduct(qint64 a, qint64 b, qint64 c, qint64 d, __int128& num, __int128& den)
{
    const qint64 g1 = (a == 0 || d == 0) ? 1 : std::gcd(a, d);
    const qint64 g2 = (c == 0 || b == 0) ? 1 : std::gcd(c, b);
    num = __int128(a / g1) * (c / g2);
    den = __int128(b / g2) * (d / g1);
}

// Below 10^12 "%.12g" writes every digit of a whole double, so a plain real record of one shows
// the same whether it is read as the whole number or as the approximate real: such a record is read
// as the whole number.  From 10^12 on the two print differently, and the plain record stays the
// approximate real's.
constexpr double kAllDigitsLimit = 1e12;

// A double the plain record gives back as a whole number beyond 32 bits.
bool readsBackWhole(double x)
{
    return std::fabs(x) > 2147483647.0 && std::fabs(x) < kAllDigitsLimit && x == std::floor(x);
}

// The class of a kind in the arithmetic tables: 0 real, 1 fraction kinds, 2 integer.
int tableClass(const MNumber& n)
{
    switch (n.kind()) {
    case MNumber::Real:
        return 0;
    case MNumber::Fraction:
    case MNumber::Mixed:
        return 1;
    default:
        return 2;
    }
}

} // namespace

MNumber::MNumber() = default;

MNumber::MNumber(int numerator, int denominator, bool mixed, bool imaginary)
    : m_kind(Fraction)
    , m_real(0.0)
    , m_numerator(numerator)
    , m_denominator(denominator)
    , m_integer(0)
    , m_imaginary(imaginary ? 1 : 0)
{
    if (denominator == 0)
        setUndefined();
    else if (mixed && std::llabs(denominator) < std::llabs(numerator))
        m_kind = Mixed;
}

MNumber::MNumber(int n, bool imaginary)
    : m_integer(n)
    , m_imaginary(imaginary ? 1 : 0)
{
}

MNumber::MNumber(double value, bool imaginary)
    : m_kind(Real)
    , m_real(value)
    , m_imaginary(imaginary ? 1 : 0)
{
    normalize();
}

MNumber MNumber::wholeNumber(qint64 n, bool imaginary)
{
    if (fitsExact(n))
        return MNumber(int(n), imaginary);
    MNumber result;
    if (fitsWide(n))
        result.setExact(n, 1);
    else
        result.setReal(double(n));
    if (imaginary)
        result.setImaginary();
    return result;
}

bool MNumber::wideFraction(qint64& numerator, qint64& denominator) const
{
    if (!isWideFraction())
        return false;
    numerator = m_wide;
    denominator = m_wideDen;
    return true;
}

bool MNumber::isWideDecimal() const
{
    if (!isWideFraction())
        return false;
    qint64 d = m_wideDen;
    int twos = 0, fives = 0;
    for (; d % 2 == 0; d /= 2)
        ++twos;
    for (; d % 5 == 0; d /= 5)
        ++fives;
    if (d != 1)
        return false;
    // num / (2^twos 5^fives) = m / 10^k: m has at most 12 digits once its trailing zeros go.
    __int128 m = abs128(m_wide);
    constexpr __int128 kTooLong = __int128(1000000000000000000) * 1000000000000000000;
    for (int i = twos; i < fives && m < kTooLong; ++i)
        m *= 2;
    for (int i = fives; i < twos && m < kTooLong; ++i)
        m *= 5;
    if (m >= kTooLong)
        return false;
    while (m % 10 == 0)
        m /= 10;
    return m < 1000000000000;
}

bool MNumber::wholeValue(qint64& out) const
{
    if (m_kind == Integer) {
        out = m_integer;
        return true;
    }
    if (isWideWhole()) {
        out = m_wide;
        return true;
    }
    return false;
}

double MNumber::value() const
{
    switch (m_kind) {
    case Real:
        return m_real;
    case Fraction:
    case Mixed:
        return double(m_numerator) / double(m_denominator);
    case Integer:
        return double(m_integer);
    default:
        return 1.0;
    }
}

int MNumber::integerPart() const
{
    switch (m_kind) {
    case Real:
        if (std::isnan(m_real))
            return 0;
        if (!truncatable(m_real))
            return m_real < 0 ? INT_MIN : INT_MAX;
        return int(m_real);
    case Fraction:
    case Mixed: {
        if (m_denominator == 0)
            return 1;
        const qint64 q = qint64(m_numerator) / m_denominator;
        return int(qBound(qint64(INT_MIN), q, qint64(INT_MAX)));
    }
    case Integer:
        return m_integer;
    default:
        return 1;
    }
}

void MNumber::setInteger(int n)
{
    m_kind = Integer;
    m_integer = n;
    m_imaginary = 0;
    m_wide = 0;
    m_wideDen = 0;
}

MNumber MNumber::numeratorNumber() const
{
    return MNumber(isFractionKind() ? m_numerator : 0);
}

MNumber MNumber::denominatorNumber() const
{
    return MNumber(isFractionKind() ? m_denominator : 0);
}

void MNumber::setReal(double value)
{
    // An overflowing product or sum is no number: infinity would turn later quotients into 0 or NaN.
    if (!std::isfinite(value)) {
        setUndefined();
        return;
    }
    m_kind = Real;
    m_real = value;
    m_wide = 0;
    m_wideDen = 0;
}

void MNumber::setUndefined()
{
    // Undefined is never imaginary, so that it stays undefined through any later sum.
    m_kind = Undefined;
    m_imaginary = 0;
}

void MNumber::setExact128(__int128 num, __int128 den)
{
    constexpr __int128 kMax = std::numeric_limits<qint64>::max();
    // Parts within 64 bits take the 64-bit gcd: 128-bit division is a slow library call.
    if (abs128(num) <= kMax && abs128(den) <= kMax) {
        setExact(qint64(num), qint64(den));
        return;
    }
    if (den == 0) {
        setUndefined();
        return;
    }
    const __int128 g = num == 0 ? abs128(den) : gcd128(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (abs128(num) <= kMax && abs128(den) <= kMax) {
        setExact(qint64(num), qint64(den));
        return;
    }
    setReal(double(num) / double(den));
    // Reduced, so a denominator above 1 leaves a value that is not whole.
    if (abs128(den) != 1)
        m_wideDen = -1;
}

void MNumber::setExact(qint64 num, qint64 den)
{
    m_wide = 0;
    m_wideDen = 0;
    if (den == 0) {
        setUndefined();
        return;
    }
    // INT64_MIN has no negation for the sign or the gcd below.
    if (!fitsWide(num) || !fitsWide(den)) {
        setReal(double(num) / double(den));
        return;
    }
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const qint64 g = num == 0 ? den : std::gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (den == 1) {
        if (fitsExact(num)) {
            m_kind = Integer;
            m_integer = qint32(num);
        } else {
            setReal(double(num));
            if (fitsWide(num))
                m_wide = num;
        }
    } else if (fitsExact(num) && fitsExact(den)) {
        m_kind = Fraction;
        m_numerator = qint32(num);
        m_denominator = qint32(den);
    } else {
        // The double is what every 32-bit reader sees; the parts keep sums and products exact.
        setReal(double(num) / double(den));
        m_wide = num;
        m_wideDen = den;
    }
}

void MNumber::normalize()
{
    if (m_kind == Real && !std::isfinite(m_real))
        setUndefined();
    if (m_kind == Real && !isKnownNotWhole()) {
        // Truncated, not rounded: 2.9999999999999996 stays real.  A wide fraction is known not to
        // be whole, however near one its double lies.
        if (truncatable(m_real)) {
            const int t = int(m_real);
            if (approxEqual(double(t), m_real, 4)) {
                m_kind = Integer;
                m_integer = t;
            }
        }
    } else if (m_kind == Fraction || m_kind == Mixed) {
        const qint64 num = m_numerator;
        const qint64 den = m_denominator;
        if (m_kind == Mixed && std::llabs(num) < std::llabs(den))
            m_kind = Fraction;
        if (den == 0) {
            setUndefined();
        } else if (num % den == 0) {
            setExact(num / den, 1);
        }
    }
    if ((m_kind == Integer && m_integer == 0) || isUndefined())
        m_imaginary = 0;
}

void MNumber::reduce()
{
    normalize();
    if (m_kind != Fraction && m_kind != Mixed)
        return;
    const qint32 kind = m_kind;
    setExact(m_numerator, m_denominator);
    // A mixed number stays mixed: reducing keeps its numerator larger than its denominator.
    if (m_kind == Fraction)
        m_kind = kind;
}

bool MNumber::reduce(int& out)
{
    reduce();
    if (m_kind == Integer && m_imaginary == 0) {
        out = m_integer;
        return true;
    }
    return false;
}

bool MNumber::isZero() const
{
    switch (m_kind) {
    case Real:
        return !isWideExact() && !isKnownNotWhole() && approxEqual(m_real, 0.0, 4);
    case Fraction:
    case Mixed:
        return m_numerator == 0;
    case Integer:
        return m_integer == 0;
    default:
        return false;
    }
}

bool MNumber::isNegative() const
{
    if (m_imaginary || isUndefined())
        return false;
    return value() < 0;
}

bool MNumber::isInteger(int n) const
{
    return m_kind == Integer && m_integer == n && m_imaginary == 0;
}

bool MNumber::isImaginaryUnit() const
{
    return m_kind == Integer && m_integer == 1 && m_imaginary != 0;
}

bool MNumber::isMinusImaginaryUnit() const
{
    return m_kind == Integer && m_integer == -1 && m_imaginary != 0;
}

bool MNumber::operator==(const MNumber& other) const
{
    // The undefined kind has the value 1 for ordering, but an answer of 5/0 must not equal 1.
    if (isUndefined() || other.isUndefined())
        return isUndefined() && other.isUndefined();
    const bool imaginary = m_imaginary != 0;
    const bool otherImaginary = other.m_imaginary != 0;
    if (m_kind == Integer && other.m_kind == Integer && imaginary == otherImaginary)
        return m_integer == other.m_integer;
    if (imaginary != otherImaginary)
        return false;
    // Whole numbers beyond 2^53 that one double stands for are still different numbers, and a
    // wide fraction is no whole number however near it lies.
    qint64 a, b, c, d;
    if ((isWideExact() || other.isWideExact()) && exactParts(*this, a, b) && exactParts(other, c, d))
        return compareExact(a, b, c, d) == 0;
    // Nor is the approximation of a fraction past 64 bits any whole number.
    if ((isKnownNotWhole() && other.wholeValue(c)) || (other.isKnownNotWhole() && wholeValue(a)))
        return false;
    return approxEqual(value(), other.value(), 4);
}

bool MNumber::isSameAs(const MNumber& other) const
{
    return m_kind == other.m_kind && std::memcmp(&m_real, &other.m_real, sizeof m_real) == 0
        && m_numerator == other.m_numerator && m_denominator == other.m_denominator
        && m_integer == other.m_integer && m_imaginary == other.m_imaginary && m_wide == other.m_wide
        && m_wideDen == other.m_wideDen;
}

bool MNumber::operator<(const MNumber& other) const
{
    qint64 a, b, c, d;
    if ((isWideExact() || other.isWideExact()) && exactParts(*this, a, b) && exactParts(other, c, d))
        return compareExact(a, b, c, d) < 0;
    return value() < other.value();
}

bool MNumber::operator>(const MNumber& other) const
{
    return other < *this;
}

bool MNumber::operator>=(const MNumber& other) const
{
    qint64 p, q, r, s;
    if ((isWideExact() || other.isWideExact()) && exactParts(*this, p, q) && exactParts(other, r, s))
        return compareExact(p, q, r, s) >= 0;
    const double a = value();
    const double b = other.value();
    return b < a || approxEqual(a, b, 4);
}

bool MNumber::negate()
{
    switch (m_kind) {
    case Real:
        m_real = -m_real;
        m_wide = -m_wide;
        return true;
    case Fraction:
    case Mixed:
        if (m_numerator == INT_MIN) {
            const qint32 kind = m_kind;
            setExact(-qint64(m_numerator), m_denominator);
            if (m_kind == Fraction)
                m_kind = kind;
        } else {
            m_numerator = -m_numerator;
        }
        return true;
    case Integer:
        if (m_integer == INT_MIN)
            setExact(-qint64(INT_MIN), 1);
        else
            m_integer = -m_integer;
        return true;
    default:
        return false;
    }
}

MNumber MNumber::operator-() const
{
    MNumber result(*this);
    if (result.negate() && result.isFractionKind())
        result.reduce();
    return result;
}

bool sameImaginary(const MNumber& a, const MNumber& b)
{
    return a.isImaginary() == b.isImaginary();
}

bool addToNumber(MNumber& a, const MNumber& b)
{
    // Undefined spreads through every sum, an imaginary one included.
    if (a.isUndefined() || b.isUndefined()) {
        a.setUndefined();
        return true;
    }
    if (a.isImaginary() != b.isImaginary()) {
        const MNumber& plain = a.isImaginary() ? b : a;
        if (!(plain == MNumber(0)))
            return false;
    }
    const bool imaginary = a.isImaginary() || b.isImaginary();

    const int ca = tableClass(a);
    const int cb = tableClass(b);
    qint64 an, ad, bn, bd;
    if ((ca == 0 || cb == 0) && exactParts(a, an, ad) && exactParts(b, bn, bd)) {
        // A wide number with another exact one: products of 64-bit parts fit 127 bits, and the
        // sum is exact whenever its reduced parts fit 64.
        a.setExact128(__int128(an) * bd + __int128(bn) * ad, __int128(ad) * bd);
    } else if (ca == 0 || cb == 0) {
        // A real on either side: the sum is real.
        double sum;
        if (ca == 0 && cb == 0)
            sum = a.m_real + b.m_real;
        else if (ca == 0)
            sum = a.m_real
                + (cb == 1 ? double(b.m_numerator) / double(b.m_denominator) : double(b.m_integer));
        else
            sum = b.m_real
                + (ca == 1 ? double(a.m_numerator) / double(a.m_denominator) : double(a.m_integer));
        a.setReal(sum);
    } else {
        exactParts(a, an, ad);
        exactParts(b, bn, bd);
        // Products of 32-bit parts fit in 64 bits; their sum may not, 128 bits hold it.
        a.setExact128(__int128(an * bd) + __int128(bn * ad), ad * bd);
    }
    a.m_imaginary = imaginary ? 1 : 0;
    a.reduce();
    return true;
}

bool addNumbers(const MNumber& a, const MNumber& b, MNumber& out)
{
    MNumber sum(a);
    if (!addToNumber(sum, b))
        return false;
    out = sum;
    return true;
}

bool subtractNumbers(const MNumber& a, const MNumber& b, MNumber& out)
{
    return addNumbers(a, -b, out);
}

MNumber MNumber::operator*(const MNumber& other) const
{
    MNumber result;
    if (isUndefined() || other.isUndefined()) {
        result.setUndefined();
        return result;
    }
    const int ct = tableClass(*this);
    const int co = tableClass(other);
    qint64 tn, td, on, od;
    if (m_kind == Integer && other.m_kind == Integer) {
        // What setExact makes of p / 1, without its gcds (the product of two int32 fits in 64 bits).
        const qint64 p = qint64(m_integer) * qint64(other.m_integer);
        if (fitsExact(p)) {
            result.m_kind = Integer;
            result.m_integer = qint32(p);
        } else {
            result.setExact(p, 1);
        }
    } else if ((ct == 0 || co == 0) && (isWideExact() || other.isWideExact()) && exactParts(*this, tn, td)
        && exactParts(other, on, od)) {
        __int128 num, den;
        exactProduct(tn, td, on, od, num, den);
        result.setExact128(num, den);
    } else if (ct == 0 || co == 0) {
        double product;
        if (ct == 0 && co == 0)
            product = m_real * other.m_real;
        else if (ct == 0)
            product = co == 1 ? (double(other.m_numerator) * m_real) / other.m_denominator
                              : double(other.m_integer) * m_real;
        else
            product = ct == 1 ? (other.m_real * m_numerator) / m_denominator : other.m_real * m_integer;
        result.setReal(product);
    } else {
        exactParts(*this, tn, td);
        exactParts(other, on, od);
        // Cross-cancel first so that exact results stay exact as long as possible; products of
        // 32-bit parts fit in 64 bits.
        const qint64 g1 = (tn == 0 || od == 0) ? 1 : std::gcd(tn, od);
        const qint64 g2 = (on == 0 || td == 0) ? 1 : std::gcd(on, td);
        result.setExact((tn / g1) * (on / g2), (td / g2) * (od / g1));
    }
    const bool ti = m_imaginary != 0;
    const bool oi = other.m_imaginary != 0;
    if (ti && oi)
        result.negate();
    else if (ti || oi)
        result.m_imaginary = 1;
    result.reduce();
    return result;
}

MNumber& MNumber::operator*=(const MNumber& other)
{
    *this = *this * other;
    return *this;
}

MNumber MNumber::operator/(const MNumber& other) const
{
    MNumber result;
    if ((other.m_kind == Real && !other.isWideExact() && !other.isKnownNotWhole()
            && approxEqual(other.m_real, 0.0, 4))
        || (other.isFractionKind() && other.m_numerator == 0)
        || (other.m_kind == Integer && other.m_integer == 0)) {
        result.setUndefined();
        return result;
    }
    if (isUndefined() || other.isUndefined()) {
        result.setUndefined();
        return result;
    }
    const int ct = tableClass(*this);
    const int co = tableClass(other);
    qint64 tn, td, on, od;
    if ((ct == 0 || co == 0) && (isWideExact() || other.isWideExact()) && exactParts(*this, tn, td)
        && exactParts(other, on, od)) {
        // (tn / td) / (on / od) = (tn / td) (od / on), with the divisor's sign moved to tn (exact
        // parts never hold INT64_MIN, so both negations are safe).
        if (on < 0) {
            on = -on;
            tn = -tn;
        }
        __int128 num, den;
        exactProduct(tn, td, od, on, num, den);
        result.setExact128(num, den);
    } else if (ct == 0 || co == 0) {
        double quotient;
        if (ct == 0 && co == 0)
            quotient = m_real / other.m_real;
        else if (ct == 0)
            quotient = co == 1 ? (double(other.m_denominator) * m_real) / other.m_numerator
                               : m_real / other.m_integer;
        else
            quotient
                = ct == 1 ? double(m_numerator) / m_denominator / other.m_real : m_integer / other.m_real;
        result.setReal(quotient);
    } else {
        exactParts(*this, tn, td);
        exactParts(other, on, od);
        const qint64 g1 = tn == 0 ? 1 : std::gcd(tn, on);
        const qint64 g2 = std::gcd(td, od);
        result.setExact((tn / g1) * (od / g2), (td / g2) * (on / g1));
    }
    const bool ti = m_imaginary != 0;
    const bool oi = other.m_imaginary != 0;
    if (ti && !oi) {
        result.m_imaginary = 1;
    } else if (!ti && oi) {
        // 1 / i = -i
        result.m_imaginary = 1;
        result.negate();
    }
    result.reduce();
    return result;
}

int intPower(int base, unsigned exponent)
{
    if (base == 0)
        return exponent == 0 ? 1 : 0;
    if (base == 1)
        return 1;
    if (base == -1)
        return (exponent & 1u) ? -1 : 1;
    // |base| >= 2: more than 31 factors always leave the int range.
    if (exponent > 31)
        return 0;
    qint64 result = 1;
    for (unsigned i = 0; i < exponent; ++i) {
        result *= base;
        if (result > INT_MAX || result < INT_MIN)
            return 0;
    }
    return int(result);
}

namespace {

// The integer root extraction: outside^index * inside == n for n >= 1; other n stay inside.
// The search stops once k^index passes what is left inside, so it never walks further than
// the index-th root of n; index 1 is answered at once (every k would divide out).
void extractIntegerRoot(qint32 n, int index, qint32& outside, qint32& inside)
{
    if (index == 1) {
        outside = n;
        inside = 1;
        return;
    }
    outside = 1;
    inside = n;
    int k = 2;
    int m = intPower(k, unsigned(index));
    while (m > 0 && m <= inside) {
        while (inside % m == 0) {
            inside /= m;
            outside *= k;
        }
        ++k;
        m = intPower(k, unsigned(index));
    }
}

} // namespace

void MNumber::extractRoot(int index, MNumber& outside, MNumber& inside) const
{
    if (index < 1) {
        // No root to take: index 0 would divide by k^0 = 1 for ever.
        outside = MNumber(1);
        inside = *this;
        return;
    }
    switch (m_kind) {
    case Real:
        outside = MNumber(std::pow(m_real, 1.0 / index), false);
        inside = MNumber(1);
        return;
    case Integer: {
        qint32 out, in;
        extractIntegerRoot(m_integer, index, out, in);
        outside = MNumber(out);
        inside = MNumber(in);
        return;
    }
    case Fraction:
    case Mixed: {
        qint32 a, b, c, d;
        extractIntegerRoot(m_numerator, index, a, b);
        extractIntegerRoot(m_denominator, index, c, d);
        outside = MNumber(a, c, false, false);
        outside.reduce();
        inside = MNumber(b, d, false, false);
        inside.reduce();
        return;
    }
    default:
        outside.setUndefined();
        inside.setUndefined();
        return;
    }
}

bool MNumber::hasRootFactor(int index) const
{
    if (m_kind != Integer)
        return true;
    if (m_integer < 0 && m_imaginary == 0 && (index == 2 || index % 2 == 1))
        return true;
    // With index 1 every k divides itself: the search would end only at k = n.
    if (index == 1)
        return m_integer >= 2;
    // Bounded by the index-th root of the integer: k^index passes it first.
    for (int k = 2;; ++k) {
        const double p = std::pow(double(k), double(index));
        if (!(p < 2147483648.0))
            return false;
        const int m = int(p);
        if (m <= 0 || m > m_integer)
            return false;
        if (m_integer % m == 0)
            return true;
    }
}

void toIntegerRatio(MNumber& a, MNumber& b)
{
    if (a.isUndefined() || b.isUndefined())
        return;
    qint64 an, ad, bn, bd;
    const bool exact = exactParts(a, an, ad) && exactParts(b, bn, bd);
    if (!exact) {
        // An approximate real: a ratio near a whole number is taken for it, as decimals such as
        // 0.3 and 0.1 need; a ratio near 0 is only small, and no ratio of two nonzero numbers.
        if (a.kind() == MNumber::Real && b.kind() == MNumber::Real) {
            const double q = a.real() / b.real();
            const double r = b.real() / a.real();
            if (isNearInteger(q, 400) && roundToInt(q) != 0) {
                a.setInteger(roundToInt(q));
                b.setInteger(1);
            } else if (isNearInteger(r, 400) && roundToInt(r) != 0) {
                a.setInteger(1);
                b.setInteger(roundToInt(r));
            }
        }
        if (a.kind() == MNumber::Integer && b.kind() == MNumber::Real && !b.isWideExact()) {
            const double q = a.integer() / b.real();
            if (isNearInteger(q, 400) && roundToInt(q) != 0) {
                a.setInteger(roundToInt(q));
                b.setInteger(1);
            }
        }
        if (!exactParts(a, an, ad) || !exactParts(b, bn, bd))
            return;
    }
    if (ad == 0 || bd == 0)
        return;
    const bool wide = a.isWideExact() || b.isWideExact();
    // a / b = (an bd) / (bn ad); 64-bit parts give products within 127 bits.
    __int128 x = __int128(an) * bd;
    __int128 y = __int128(bn) * ad;
    constexpr __int128 kWide = std::numeric_limits<qint64>::max();
    const bool narrow = abs128(x) <= kWide && abs128(y) <= kWide;
    const __int128 g = (x == 0 || y == 0) ? 1 : narrow ? std::gcd(qint64(x), qint64(y)) : gcd128(x, y);
    x /= g;
    y /= g;
    if (y < 0) {
        x = -x;
        y = -y;
    }
    // Leave both alone rather than wrap when the ratio has no exact form: 32-bit parts unless a
    // wide number came in, whose ratio may stay wide.
    const bool small = x >= -__int128(INT_MAX) && x <= INT_MAX && y <= INT_MAX;
    if (!small && !(wide && abs128(x) <= kWide && y <= kWide))
        return;
    const bool ai = a.isImaginary();
    const bool bi = b.isImaginary();
    a = MNumber::wholeNumber(qint64(x));
    b = MNumber::wholeNumber(qint64(y));
    if (ai && !bi)
        a.setImaginary();
    if (bi && !ai)
        b.setImaginary();
}

quint32 MNumber::hash() const
{
    const double v = isUndefined() ? 1.0 : value();
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const quint32 lo = quint32(bits);
    const quint32 hi = quint32(bits >> 32);
    const quint32 e = (hi ^ (lo + 10u)) + (m_imaginary ? 2979u : 165u);
    // powMod walks all 32 bits of the exponent, so the cast to its int parameter loses nothing.
    return powMod(472891731u, static_cast<int>(e), 4294967291u);
}

void writeNumber(CArchive& ar, const MNumber& number)
{
    // A whole number the plain record would not give back (one of 13 digits or more, or one the
    // double rounds, as 2^53 + 1 to 2^53) carries its exact value beside the double.
    qint64 whole = 0;
    const bool exactValue = number.isWideWhole() && number.wholeValue(whole)
        && !(readsBackWhole(number.real()) && qint64(number.real()) == whole);
    ar.writeInt32(number.kind() + 1000);
    ar.writeInt32(exactValue ? 3 : 2);
    ar.writeInt32(number.isImaginary() ? 1 : 0);
    switch (number.kind()) {
    case MNumber::Real:
        ar.writeDouble(number.real());
        if (exactValue)
            ar.writeInt64(whole);
        break;
    case MNumber::Fraction:
    case MNumber::Mixed:
        ar.writeInt32(number.numerator());
        ar.writeInt32(number.denominator());
        break;
    case MNumber::Integer:
        ar.writeInt32(number.integer());
        break;
    default:
        break;
    }
}

void readNumber(CArchive& ar, MNumber& number)
{
    MNumber result(number);
    bool wide = false;
    const qint32 tag = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (tag <= 100) {
        result.m_kind = tag;
        result.m_imaginary = 0;
    } else {
        result.m_kind = tag - 1000;
        const qint32 version = ar.readInt32();
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        if (version > 3)
            throwFutureVersion();
        if (version < 1)
            MArchiveEndOfFile().raise();
        // Version 3 is the record of a wide whole number; any other kind in it is a later one's.
        if (version == 3 && result.m_kind != MNumber::Real)
            throwFutureVersion();
        if (version >= 2)
            result.m_imaginary = ar.readInt32();
        wide = version == 3;
    }
    switch (result.m_kind) {
    case MNumber::Real:
        result.m_wideDen = 0;
        result.m_real = ar.readDouble();
        result.m_wide = readsBackWhole(result.m_real) ? qint64(result.m_real) : 0;
        if (wide) {
            const qint64 whole = ar.readInt64();
            // The exact value must be a wide one and the double its rounding.
            if (fitsExact(whole) || !fitsWide(whole) || double(whole) != result.m_real)
                MArchiveEndOfFile().raise();
            result.m_wide = whole;
        }
        break;
    case MNumber::Fraction:
    case MNumber::Mixed:
        result.m_numerator = ar.readInt32();
        result.m_denominator = ar.readInt32();
        // A fraction never holds a zero denominator; only damage can put one here.
        if (result.m_denominator == 0)
            MArchiveEndOfFile().raise();
        break;
    case MNumber::Integer:
        result.m_integer = ar.readInt32();
        break;
    case MNumber::Undefined:
        break;
    default:
        MArchiveEndOfFile().raise();
    }
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (result.isUndefined())
        result.m_imaginary = 0;
    number = result;
}

bool nextFactorPair(MNumber& a, MNumber& b)
{
    if (a.kind() != MNumber::Integer || b.kind() != MNumber::Integer)
        return false;
    int av = a.integer();
    bool ai = a.isImaginary();
    int bv = b.integer();
    bool bi = b.isImaginary();
    if (!nextFactorPair(av, ai, bv, bi))
        return false;
    a = MNumber(av, ai);
    b = MNumber(bv, bi);
    return true;
}
