#pragma once
// Numbers as text for answers and stories: formatted values, approximations, money, divisor lists (and
// a wrong list with one divisor missing), lists joined with a conjunction, capitalised words.
#include "foundation/text/cstring.h"

class MExpression;

CString intText(int n); // "%i"
CString longText(long n); // "%li"
CString doubleText(double x); // "%g"
// "%g" of e's value; "Value could not be approximated [e16]." when it has none.
CString approximationText(MExpression e);

CString currencySign(); // "$"
// Whole amounts without decimals ($5, $60000, $2000000), all others with two ($2.50, $0.29); "whole"
// means equal to roundToScale(x, 1).
CString moneyFormat(double x);
// moneyFormat of e's value, "" when it has none.
CString moneyText(MExpression e);

// The divisors of |n| ascending, ", " between them: 6 gives "1, 2, 3, 6", 1 gives "1", 0 gives "".
CString divisorListText(int n);
// The list without one of its inner items (never the first or the last): a list of three items loses
// its middle one without a draw, a longer one draws which; two items or fewer come back unchanged.
CString removeRandomListItem(CString list);
// "red, green, blue" with "and" becomes "red, green, and blue"; "red, blue" becomes "red and blue".
void joinWithConjunction(CString& list, const CString& word);
// Upper case for every ASCII letter at the start or after " " or "-".
void capitalizeWords(CString& text);
