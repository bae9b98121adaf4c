#pragma once
// Money and number texts of the proportion and percent topics, and the exact cent arithmetic behind
// them.  Money is held as whole cents and rounded half up from an exact ratio, so a key and a wrong
// choice built the same way print the same; numbers are written in fixed notation with the zeros
// after the point trimmed, never in exponent form.
#include "foundation/text/cstring.h"

#include <QtGlobal>

namespace proportionkit {

// num / den rounded to the nearest whole number, halves away from zero; den > 0.
qint64 divideRounded(qint64 num, qint64 den);

// "$1,234.56" (always two decimals), "-$0.50" below zero.
CString centsText(qint64 cents);
// "$5,000": whole dollars with thousands separators.
CString dollarsText(qint64 dollars);

// x with at most places decimals (rounded half away from zero), trailing zeros and point dropped:
// 12.50 is "12.5", 3.0 is "3", 136972.6 is "136972.6".
CString numberText(double x, int places = 6);
// numberText followed by "%".
CString percentText(double x, int places = 6);

// x scaled and truncated toward zero to an int, saturated at the int range (duplicate keys).
int keyOf(double x, double scale);

} // namespace proportionkit

namespace proportionkit {

// A quantity of the percent topics in hundredths (1250 is 12.5) with one of nine units: 0 money,
// 1 minutes, 2 feet, 3 metres, 4 grams, 5 tons, 6 inches, 7 miles, 8 hours.  A unit outside 0 to 8
// is drawn first (never money for an amount that is not whole) and kept in unit.
CString quantityText(qint64 hundredths, int& unit);

} // namespace proportionkit
