#pragma once
// Numbers in English words (two hundred five thousand, six hundred seven; three and five tenths), the
// names of decimal places, ordinal endings, and the front ends that write a number as digits or words
// at random.
#include "foundation/text/cstring.h"

class MExpression;

// The name of a decimal place, 0 the ones: "one", "ten", "hundred", "thousand" ... "hundred trillion"
// for 0 to 14, with "s" when plural; a negative place names the digits after the point ("tenth",
// "ten-thousandth"). "Error 644p" beyond fourteen places either way.
CString placeName(int place, bool plural);

// The words of a plain decimal numeral: digits, at most one ".", and "," or " " as separators (a
// leading "-" reads "negative"). Groups of three are joined with ", ", no "and" is written except
// before the fraction, and the group names run to quintillion ("TOO BIG" beyond). Any other text
// comes back unchanged.
CString numberWords(const CString& numeral);

// "st", "nd", "rd" or "th" of |n|: 11, 12 and 13 take "th" in every hundred (111th, 112th, 113th).
CString ordinalSuffix(int n);

// The number as "%i", "%li" or "%g", and its words when programRand() % 100 < percentWords: always one
// draw.
CString intAsDigitsOrWords(int n, int percentWords);
CString longAsDigitsOrWords(long n, int percentWords);
CString doubleAsDigitsOrWords(double x, int percentWords);
// The same for the value of e; "Can't approximate value [e2]." without a draw when it has none.
CString approximationAsDigitsOrWords(MExpression e, int percentWords);
