#include "objects/mscinumber.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathobject.h"
#include "values/mnumber.h"

#include <cmath>
#include <limits>

KELBOR_IMPLEMENT_SERIAL(MSciNumber, CObject, 1)

namespace {

// A finite double spans about 630 powers of ten (subnormals included), so this many steps bring any
// of them into [1, 10]; the bound only matters for values no loop should ever see.
constexpr int kMaxNormalizeSteps = 700;
// Beyond about 340 decimals a double has nothing left to show; the bound also keeps an exponent read
// from a file from asking for a text of millions of zeros.
constexpr int kMaxDecimals = 350;

qint32 clampExponent(qint64 e)
{
    if (e > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (e < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(e);
}

// Three decimals, half up by size (so -2.0005 and 2.0005 round alike).  A mantissa too large for
// the 32-bit truncation is outside normal form and has no decimals worth rounding.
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
    // Zero has no normal form (0 x 10^n is how the questions write it), and the loops would never
    // end on it or on infinity; NaN would fall straight through them anyway.
    if (m_mantissa == 0.0 || !std::isfinite(m_mantissa))
        return;
    const bool negative = m_mantissa < 0;
    double a = std::fabs(m_mantissa);
    qint64 e = m_exponent;
    // A mantissa a few units in the last place from 1 or 10 is taken as that bound: 0.6 / 6 gives
    // 0.09999999999999999, which must become 1 x 10^-1 and not 9.999999999999998 x 10^-2.
    for (int i = 0; i < kMaxNormalizeSteps && a > 10.0 && !approxEqual(a, 10.0); ++i) {
        a /= 10.0;
        ++e;
    }
    for (int i = 0; i < kMaxNormalizeSteps && a < 1.0 && !approxEqual(a, 1.0); ++i) {
        a *= 10.0;
        --e;
    }
    m_mantissa = negative ? -a : a;
    m_exponent = clampExponent(e);
}

bool MSciNumber::isNormalized() const
{
    if (m_mantissa == 0.0 || !std::isfinite(m_mantissa))
        return true;
    const double a = std::fabs(m_mantissa);
    return (a >= 1.0 || approxEqual(a, 1.0)) && (a <= 10.0 || approxEqual(a, 10.0));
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
    MSciNumber r;
    r.m_mantissa = std::pow(m_mantissa, double(n));
    r.m_exponent = clampExponent(qint64(m_exponent) * n);
    r.tidyArithmeticResult();
    return r;
}

MSciNumber MSciNumber::multiply(const MSciNumber& other) const
{
    MSciNumber r;
    r.m_mantissa = m_mantissa * other.m_mantissa;
    r.m_exponent = clampExponent(qint64(m_exponent) + other.m_exponent);
    r.tidyArithmeticResult();
    return r;
}

MSciNumber MSciNumber::divide(const MSciNumber& other) const
{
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
    const double scaled = 10000.0 * std::fabs(n.m_mantissa);
    quint32 digits = 0;
    if (std::isfinite(scaled) && scaled < double(std::numeric_limits<qint32>::max()))
        digits = quint32(qint32(scaled));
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
    const int decimals = int(qBound(qint64(0), 3 - qint64(m_exponent), qint64(kMaxDecimals)));
    CString text;
    text.format("%.*f", decimals, value());
    if (text.find('.') >= 0) {
        text.trimTrailing('0');
        text.trimTrailing('.');
    }
    return text;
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
    double mantissa;
    if (percentChance(20))
        mantissa = randomInt(2, 9);
    else if (percentChance(60))
        mantissa = randomInt(11, 99) / 10.0;
    else
        mantissa = randomInt(101, 999) / 100.0;

    bool outOfRange = false;
    if (percentChance(percentOutOfRange)) {
        const double factor = percentChance(75) ? 10.0 : 100.0;
        if (percentChance(50))
            mantissa *= factor;
        else
            mantissa /= factor;
        outOfRange = true;
    }
    // A negative bound counts by its size: the range is symmetric either way.
    const int bound = maxExponent == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                     : std::abs(maxExponent);
    out.setMantissa(mantissa);
    out.setExponent(randomInt(-bound, bound));
    return outOfRange;
}
