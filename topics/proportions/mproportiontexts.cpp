/*
 * Turns amounts into text and rounds them for the proportion and percent topics. Money and
 * quantities arrive as integers, mostly in hundredths, and signs are split off before dividing.
 * quantityText() also settles the unit of a problem and hands it back, so that later amounts can
 * share it.
 */
#include "mproportiontexts.h"

#include "foundation/text/mnumberdisplay.h"

#include <cmath>
#include <limits>

namespace proportionkit {

qint64 divideRounded(qint64 num, qint64 den)
{
    // Works on the magnitude, so halves move away from 0: 5 / 2 gives (10 + 2) / 4 = 3 and -5 / 2
    // gives -3. den must be positive.
    const bool negative = num < 0;
    const quint64 n = negative ? quint64(-num) : quint64(num);
    const quint64 q = (2 * n + quint64(den)) / (2 * quint64(den));
    return negative ? -qint64(q) : qint64(q);
}

namespace {

CString grouped(const CString& text)
{
    // groupDigits() takes a cursor variable; its final value isn't needed.
    int cursor = 0;
    return groupDigits(text, cursor, true, false);
}

} // namespace

CString centsText(qint64 cents)
{
    // Dividing -5 by 100 gives 0 and would lose the sign; split off first, it gives -$0.05.
    const bool negative = cents < 0;
    const quint64 c = negative ? quint64(-cents) : quint64(cents);
    CString digits;
    digits.format(
        "%llu.%02llu", static_cast<unsigned long long>(c / 100), static_cast<unsigned long long>(c % 100));
    return CString(negative ? "-$" : "$") + grouped(digits);
}

CString dollarsText(qint64 dollars)
{
    CString digits;
    digits.format("%lld", static_cast<long long>(dollars < 0 ? -dollars : dollars));
    return CString(dollars < 0 ? "-$" : "$") + grouped(digits);
}

CString numberText(double x, int places)
{
    // Rounded on the decimal expansion first, so 12.5 to no places gives 13 and 0.125 gives 0.13.
    const double scale = std::pow(10.0, places);
    double r = std::floor(std::fabs(x) * scale + 0.5) / scale;
    if (x < 0)
        r = -r;
    CString text;
    text.format("%.*f", places, r);
    // Without a point the zeros count: 100 would shrink to 1. With one, 25.50 becomes 25.5 and
    // 25.00 becomes 25.
    if (text.find('.') >= 0) {
        text.trimTrailing('0');
        text.trimTrailing('.');
    }
    // To two places, -0.001 prints as -0.00 and is trimmed to -0.
    if (text.equals("-0"))
        text = CString("0");
    return text;
}

CString percentText(double x, int places)
{
    return numberText(x, places) + "%";
}

int keyOf(double x, double scale)
{
    const double v = std::trunc(x * scale);
    // NaN is the only value unequal to itself and gets key 0. Values beyond int are clamped, as
    // converting them is undefined, so large values can share a key.
    if (!(v == v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

} // namespace proportionkit

#include "foundation/numbers/mrandom.h"

namespace proportionkit {

CString quantityText(qint64 hundredths, int& unit)
{
    // A unit from 0 to 8 is kept; any other value is replaced by a draw that the caller gets back.
    // Fractional amounts then draw from 1 to 8, so they become dollars only if the caller passes
    // 0: 255 is $2.55.
    if (unit < 0 || unit > 8) {
        unit = randomInt(0, 8);
        if (hundredths % 100 != 0)
            unit = randomInt(1, 8);
    }
    if (unit == 0) {
        CString money;
        if (hundredths % 100 == 0)
            money.format("$%lld", static_cast<long long>(hundredths / 100));
        else
            money.format("$%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
        return money;
    }
    static const char* const kUnits[9][2]
        = {{"", ""}, {" minute", " minutes"}, {" ft", " ft"}, {" m", " m"}, {" gram", " grams"},
            {" ton", " tons"}, {" inch", " inches"}, {" mile", " miles"}, {" hour", " hours"}};
    // The singular is for exactly 1; 0.5 and 1.5 take the plural.
    return numberText(double(hundredths) / 100.0, 2) + kUnits[unit][hundredths == 100 ? 0 : 1];
}

} // namespace proportionkit
