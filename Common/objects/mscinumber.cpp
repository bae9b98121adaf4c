#include "objects/mscinumber.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathobject.h"
#include "values/mnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MSciNumber, CObject, 1)

namespace {

// A finite double spans about 630 powers of ten (subnormals included), so this many steps bring any
// of them into [1, 10); the bound only matters for values no loop should ever see.
constexpr int kMaxNormalizeSteps = 700;
// Beyond about 340 decimals a double has nothing left to show; the bound also keeps an exponent read
// from a file from asking for a text of millions of zeros.
constexpr int kMaxDecimals = 350;
// Integer digits of the exact decimal text; larger values are not numbers a question shows.
constexpr qint64 kMaxIntegerDigits = 400;
// Powers are worked exactly up to this size; the digit strings grow with it.
constexpr int kMaxExactPower = 64;

qint32 clampExponent(qint64 e)
{
    if (e > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (e < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(e);
}

// Three decimals, half up by size (so -2.0005 and 2.0005 round alike).  Used only where the exact
// decimal arithmetic does not apply (non-finite values).
double roundToThousandths(double m)
{
    if (!std::isfinite(m))
        return m;
    const double scaled = std::fabs(m) * 1000.0 + 0.5;
    if (scaled >= double(std::numeric_limits<qint32>::max()))
        return m;
    const double r = double(qint32(scaled)) / 1000.0;
    return m < 0 ? -r : r;
}

// Unsigned integers as decimal digit strings, most significant first, without leading zeros ("0"
// for zero).  The mantissas are the shortest decimals of their doubles, so the numbers stay short
// and the arithmetic is exact: a teacher's 1.15 is 115 x 10^-2, not the binary 1.149999...
using Digits = std::string;

Digits trimmed(Digits d)
{
    const size_t first = d.find_first_not_of('0');
    return first == Digits::npos ? Digits("0") : d.substr(first);
}

int compareDigits(const Digits& a, const Digits& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

Digits addDigits(const Digits& a, const Digits& b)
{
    Digits r;
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int s = carry;
        if (i < a.size())
            s += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            s += b[b.size() - 1 - i] - '0';
        r.push_back(char('0' + s % 10));
        carry = s / 10;
    }
    std::reverse(r.begin(), r.end());
    return trimmed(r);
}

// a - b for a >= b.
Digits subtractDigits(const Digits& a, const Digits& b)
{
    Digits r(a);
    int borrow = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const size_t at = r.size() - 1 - i;
        int d = r[at] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = d < 0;
        r[at] = char('0' + (d + 10) % 10);
    }
    return trimmed(r);
}

Digits multiplyDigits(const Digits& a, const Digits& b)
{
    std::vector<int> sum(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = sum.size() - 1; k > 0; --k) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    Digits r;
    for (int d : sum)
        r.push_back(char('0' + d));
    return trimmed(r);
}

Digits shifted(const Digits& a, qint64 zeros)
{
    return a == "0" ? a : a + Digits(size_t(zeros), '0');
}

// floor(a / b) for b > 0, by long division.
Digits divideDigits(const Digits& a, const Digits& b)
{
    Digits quotient;
    Digits rest = "0";
    for (char c : a) {
        rest = trimmed(rest + c);
        int q = 0;
        while (compareDigits(rest, b) >= 0) {
            rest = subtractDigits(rest, b);
            ++q;
        }
        quotient.push_back(char('0' + q));
    }
    return trimmed(quotient);
}

// An exact decimal: digits x 10^scale, with the sign apart.
struct Decimal
{
    Digits digits = "0";
    qint64 scale = 0;
    bool negative = false;
};

// The shortest decimal that reads back as m (finite m only).
Decimal decimalOf(double m)
{
    Decimal d;
    d.negative = m < 0;
    char buf[64];
    const std::to_chars_result res
        = std::to_chars(buf, buf + sizeof buf, std::fabs(m), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    Digits digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits.push_back(text[i]);
    d.scale = std::stoll(text.substr(e + 1)) - qint64(digits.size() - 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++d.scale;
    }
    d.digits = trimmed(digits);
    return d;
}

// The double nearest to digits x 10^scale.
double doubleOf(const Digits& digits, qint64 scale)
{
    const std::string text = digits + "e" + std::to_string(scale);
    return std::strtod(text.c_str(), nullptr);
}

// numerator / denominator x 10^scale (both positive) in normal form with the mantissa rounded half
// up to three decimals: a result that rounds to 10.000 becomes 1 x 10^(n+1).
MSciNumber roundedNormalForm(const Digits& numerator, const Digits& denominator, qint64 scale, bool negative)
{
    // The value's leading power of ten, from the lengths and one comparison.
    qint64 lead = qint64(numerator.size()) - qint64(denominator.size());
    if (lead >= 0 ? compareDigits(numerator, shifted(denominator, lead)) < 0
                  : compareDigits(shifted(numerator, -lead), denominator) < 0)
        --lead;
    // floor(value x 10^(3 - lead) + 1/2) = floor((2 n 10^p + d) / (2 d)) with p = 3 - lead.
    const qint64 p = 3 - lead;
    Digits top = multiplyDigits(numerator, "2");
    Digits bottom = multiplyDigits(denominator, "2");
    if (p >= 0)
        top = shifted(top, p);
    else
        bottom = shifted(bottom, -p);
    top = addDigits(top, p >= 0 ? denominator : shifted(denominator, -p));
    Digits thousandths = divideDigits(top, bottom);
    qint64 exponent = scale + lead;
    if (thousandths == "10000") {
        thousandths = "1000";
        ++exponent;
    }
    const double mantissa = doubleOf(thousandths, -3);
    return MSciNumber(negative ? -mantissa : mantissa, clampExponent(exponent));
}

bool exactlyWorkable(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) && a != 0.0 && b != 0.0;
}

} // namespace

MSciNumber::MSciNumber(double mantissa, int exponent)
    : m_mantissa(mantissa)
    , m_exponent(exponent)
{
}

MSciNumber::~MSciNumber() = default;

bool MSciNumber::operator==(const MSciNumber& other) const
{
    return m_mantissa == other.m_mantissa && m_exponent == other.m_exponent;
}

void MSciNumber::normalize()
{
    // Zero has no normal form (0 x 10^n is how the questions write it), and infinity or NaN have no
    // digits to move.
    if (m_mantissa == 0.0 || !std::isfinite(m_mantissa))
        return;
    // The point moves in the decimal digits, not by binary steps of ten: 1.7 / 10 x 10 is noise.
    const Decimal d = decimalOf(m_mantissa);
    const qint64 point = qint64(d.digits.size()) - 1;
    double a = doubleOf(d.digits, -point);
    qint64 e = qint64(m_exponent) + d.scale + point;
    // A mantissa a few units in the last place below 10 is 10 in disguise: 0.6 / 6 in binary is
    // 0.09999999999999999, which is 1 x 10^-1.
    if (approxEqual(a, 10.0)) {
        a = 1.0;
        ++e;
    }
    m_mantissa = d.negative ? -a : a;
    m_exponent = clampExponent(e);
}

bool MSciNumber::isNormalized() const
{
    if (m_mantissa == 0.0 || !std::isfinite(m_mantissa))
        return true;
    const double a = std::fabs(m_mantissa);
    return a >= 1.0 && a < 10.0 && !approxEqual(a, 10.0);
}

bool MSciNumber::isFinite() const
{
    return std::isfinite(m_mantissa);
}

double MSciNumber::value() const
{
    if (m_mantissa == 0.0)
        return 0.0;
    return m_mantissa * std::pow(10.0, double(m_exponent));
}

void MSciNumber::tidyArithmeticResult()
{
    normalize();
    m_mantissa = roundToThousandths(m_mantissa);
    normalize();
}

MSciNumber MSciNumber::power(int n) const
{
    if (exactlyWorkable(m_mantissa, 1.0) && std::abs(qint64(n)) <= kMaxExactPower) {
        const Decimal d = decimalOf(m_mantissa);
        Digits p = "1";
        for (int i = 0; i < std::abs(n); ++i)
            p = multiplyDigits(p, d.digits);
        const bool negative = d.negative && n % 2 != 0;
        const qint64 scale = (d.scale + m_exponent) * n;
        return n >= 0 ? roundedNormalForm(p, "1", scale, negative)
                      : roundedNormalForm("1", p, scale, negative);
    }
    MSciNumber r;
    r.m_mantissa = std::pow(m_mantissa, double(n));
    r.m_exponent = clampExponent(qint64(m_exponent) * n);
    r.tidyArithmeticResult();
    return r;
}

MSciNumber MSciNumber::multiply(const MSciNumber& other) const
{
    if (exactlyWorkable(m_mantissa, other.m_mantissa)) {
        const Decimal a = decimalOf(m_mantissa);
        const Decimal b = decimalOf(other.m_mantissa);
        return roundedNormalForm(multiplyDigits(a.digits, b.digits), "1",
            a.scale + b.scale + m_exponent + other.m_exponent, a.negative != b.negative);
    }
    MSciNumber r;
    r.m_mantissa = m_mantissa * other.m_mantissa;
    r.m_exponent = clampExponent(qint64(m_exponent) + other.m_exponent);
    r.tidyArithmeticResult();
    return r;
}

MSciNumber MSciNumber::divide(const MSciNumber& other) const
{
    if (exactlyWorkable(m_mantissa, other.m_mantissa)) {
        const Decimal a = decimalOf(m_mantissa);
        const Decimal b = decimalOf(other.m_mantissa);
        return roundedNormalForm(a.digits, b.digits,
            a.scale - b.scale + m_exponent - qint64(other.m_exponent), a.negative != b.negative);
    }
    MSciNumber r;
    // A zero divisor leaves infinity (or NaN for 0 / 0), which normalize and rounding pass through.
    r.m_mantissa = m_mantissa / other.m_mantissa;
    r.m_exponent = clampExponent(qint64(m_exponent) - other.m_exponent);
    r.tidyArithmeticResult();
    return r;
}

qint32 MSciNumber::hash() const
{
    MSciNumber n(*this);
    n.normalize();
    quint32 digits = 0;
    if (n.m_mantissa != 0.0 && std::isfinite(n.m_mantissa)) {
        // trunc(10000 x |mantissa|) of the decimal digits, so 1.7 gives 17000 and never 16999.
        const Decimal d = decimalOf(n.m_mantissa);
        const qint64 keep = qint64(d.digits.size()) + d.scale + 4;
        const Digits scaled = keep <= 0       ? Digits("0")
            : keep >= qint64(d.digits.size()) ? shifted(d.digits, keep - qint64(d.digits.size()))
                                              : d.digits.substr(0, size_t(keep));
        if (scaled.size() < 10)
            digits = quint32(std::stoul(scaled));
    }
    // Unsigned, so large exponents wrap instead of overflowing.
    return qint32(quint32(n.m_exponent) + 10000u * digits + 1000u);
}

void MSciNumber::makeNearMiss()
{
    if (percentChance(70)) {
        // -INT_MIN does not exist: saturate.
        const qint32 size = m_exponent == std::numeric_limits<qint32>::min()
            ? std::numeric_limits<qint32>::max()
            : std::abs(m_exponent);
        if (percentChance(30))
            m_exponent = clampExponent(-qint64(m_exponent));
        else if (percentChance(40))
            m_exponent = clampExponent(qint64(m_exponent) + 1);
        else if (percentChance(50))
            m_exponent = clampExponent(qint64(m_exponent) - 1);
        else
            m_exponent = randomInt(-size, size);
    } else if (std::isfinite(m_mantissa) && m_mantissa != 0.0) {
        // By the decimal point, so 1.7 becomes 0.17 and not 0.16999999999999998.
        const Decimal d = decimalOf(m_mantissa);
        const double moved = doubleOf(d.digits, d.scale + (percentChance(50) ? 1 : -1));
        m_mantissa = d.negative ? -moved : moved;
    } else if (percentChance(50)) {
        m_mantissa *= 10.0;
    } else {
        m_mantissa /= 10.0;
    }
}

MExpression MSciNumber::toExpression() const
{
    auto* lead = new MExpression(MNumber(m_mantissa));
    auto* power = new MExpression(MExpression::Power, new MExpression(10), new MExpression(int(m_exponent)));
    MExpression e(MExpression::Product, lead, power);
    e.setDisplayOption(MExpression::ProductCross);
    return e;
}

CString MSciNumber::toDecimalText() const
{
    if (m_mantissa == 0.0)
        return CString("0");
    MSciNumber normal(*this);
    normal.normalize();
    const qint64 places = qBound(qint64(0), 3 - qint64(normal.m_exponent), qint64(kMaxDecimals));
    const Decimal d = std::isfinite(m_mantissa) ? decimalOf(m_mantissa) : Decimal();
    const qint64 scale = d.scale + m_exponent;
    if (!std::isfinite(m_mantissa) || qint64(d.digits.size()) + scale > kMaxIntegerDigits) {
        // Outside what a question shows: the double's own text.
        CString text;
        text.format("%.*f", int(places), value());
        return text;
    }
    // The exact digits rounded half up to the places: value x 10^places as an integer.
    Digits units;
    if (scale + places >= 0) {
        units = shifted(d.digits, scale + places);
    } else {
        const qint64 drop = -(scale + places);
        if (drop > qint64(d.digits.size())) {
            units = "0";
        } else {
            units = d.digits.substr(0, d.digits.size() - size_t(drop));
            units = trimmed(units.empty() ? Digits("0") : units);
            if (d.digits[d.digits.size() - size_t(drop)] >= '5')
                units = addDigits(units, "1");
        }
    }
    if (units.size() <= size_t(places))
        units = Digits(size_t(places) + 1 - units.size(), '0') + units;
    std::string text = units.substr(0, units.size() - size_t(places));
    std::string fraction = units.substr(units.size() - size_t(places));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    if (d.negative && text != "0")
        text = "-" + text;
    return CString(text.c_str());
}

MMathObject MSciNumber::toDecimalObject() const
{
    return MMathObject(toDecimalText());
}

void MSciNumber::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_mantissa);
        ar.writeInt32(m_exponent);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd() || version < 1)
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    const double mantissa = ar.readDouble();
    const qint32 exponent = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_mantissa = mantissa;
    m_exponent = exponent;
}

bool randomSciNumber(MSciNumber& out, int percentOutOfRange, int maxExponent)
{
    // Digits over a power of ten, divided once, so the double is the nearest to the decimal meant.
    int digits;
    int places;
    if (percentChance(20)) {
        digits = randomInt(2, 9);
        places = 0;
    } else if (percentChance(60)) {
        digits = randomInt(11, 99);
        places = 1;
    } else {
        digits = randomInt(101, 999);
        places = 2;
    }

    bool outOfRange = false;
    if (percentChance(percentOutOfRange)) {
        const int shift = percentChance(75) ? 1 : 2;
        places += percentChance(50) ? -shift : shift;
        outOfRange = true;
    }
    const double mantissa = doubleOf(std::to_string(digits), -places);
    // A negative bound counts by its size: the range is symmetric either way.
    const int bound = maxExponent == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                     : std::abs(maxExponent);
    out.setMantissa(mantissa);
    out.setExponent(randomInt(-bound, bound));
    return outOfRange;
}
