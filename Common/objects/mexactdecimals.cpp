#include "objects/mexactdecimals.h"

#include "expression/mexpression.h"
#include "values/mnumber.h"
#include "values/mterm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

qint64 gcd64(qint64 a, qint64 b)
{
    while (b != 0) {
        const qint64 t = a % b;
        a = b;
        b = t;
    }
    return a < 0 ? -a : a;
}

bool fitsInt32(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

// Digits and a power of ten from "%.*e" text: mantissa digits d1.d2d3... and exponent.
bool readScientific(const char* text, qint64& numerator, qint64& denominator)
{
    bool negative = false;
    const char* p = text;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    qint64 digits = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (*p < '0' || *p > '9')
            return false;
        digits = digits * 10 + (*p - '0');
        if (afterPoint)
            ++fractionDigits;
    }
    if (*p != 'e')
        return false;
    const int exponent = std::atoi(p + 1) - fractionDigits;
    // Beyond these the parts leave 64 bits for any value with 15 digits.
    if (exponent > 3 || exponent < -18)
        return false;
    qint64 scale = 1;
    for (int i = 0; i < std::abs(exponent); ++i)
        scale *= 10;
    if (exponent >= 0) {
        numerator = digits * scale;
        denominator = 1;
    } else {
        numerator = digits;
        denominator = scale;
    }
    const qint64 g = gcd64(numerator, denominator);
    if (g > 1) {
        numerator /= g;
        denominator /= g;
    }
    if (negative)
        numerator = -numerator;
    return true;
}

} // namespace

bool decimalAsFraction(double value, qint64& numerator, qint64& denominator)
{
    if (!std::isfinite(value))
        return false;
    if (value == 0.0) {
        numerator = 0;
        denominator = 1;
        return true;
    }
    // The reader builds a decimal from its digits, which can land a few units in the last place
    // beside the nearest double (0.82 as 0.82000000000000006); a value computed by division lies
    // far further from any short decimal (1/3 to twelve digits is 1e-12 off).
    char text[64];
    for (int places = 0; places < 12; ++places) {
        std::snprintf(text, sizeof text, "%.*e", places, value);
        const double back = std::strtod(text, nullptr);
        if (std::fabs(back - value) <= 1e-15 * std::fabs(value))
            return readScientific(text, numerator, denominator);
    }
    return false;
}

bool makeDecimalsExact(MExpression& e)
{
    bool changed = false;
    if (e.kind() == MExpression::TermLeaf) {
        const MNumber& c = e.term().coefficientRef();
        qint64 n = 0, d = 1;
        if (c.kind() == MNumber::Real && !c.isWideExact() && !c.isKnownNotWhole()
            && decimalAsFraction(c.real(), n, d)) {
            // Parts past 32 bits make a wide fraction, exact while the solver works on it.
            MNumber exact = fitsInt32(n) && fitsInt32(d) ? MNumber(int(n), int(d), false, false)
                                                         : MNumber::wholeNumber(n) / MNumber::wholeNumber(d);
            exact.reduce();
            if (c.isImaginary() && !exact.isZero())
                exact.setImaginary();
            MTerm term(e.term());
            term.setCoefficient(exact);
            e.setTerm(term);
            changed = true;
        }
        return changed;
    }
    for (int i = 0; i < e.childCount(); ++i)
        changed = makeDecimalsExact(*e.child(i)) || changed;
    return changed;
}
