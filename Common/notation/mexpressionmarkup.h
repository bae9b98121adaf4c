#pragma once
// LaTeX (format 0) and AsciiMath (format 1) of expression trees: one recursive entry that
// dispatches on the node kind, and the parenthesis and product-sign decisions it shares with
// the product painter.
#include "expression/mexpression.h"
#include "foundation/text/cstring.h"
#include "values/mmarkupformat.h"

namespace MExpressionMarkup {

// parenthesize: the node in parentheses.  omitSign: the caller writes the leading minus.
// unitFactor: a term leaf 1 or -1 standing first in a product drops its digit.
// inFraction: numerator or denominator of a stacked fraction.  functionForm: an AsciiMath
// quotient as "frac(a)(b)".
CString& markup(const MExpression& e, CString& out, MarkupFormat format, bool parenthesize = false,
    bool omitSign = false, bool unitFactor = false, bool inFraction = false, bool functionForm = false);
CString markup(const MExpression& e, MarkupFormat format);

// Per-kind writers; each gives the empty text on a node of another kind.
CString& sumMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& productMarkup(const MExpression& e, CString& out, MarkupFormat format, bool omitSign = false);
CString& quotientMarkup(const MExpression& e, CString& out, MarkupFormat format, bool omitSign = false,
    bool functionForm = false);
CString& powerMarkup(const MExpression& e, CString& out, MarkupFormat format);
// exponent may be null; kindOverride 0 uses the node's own kind.  bracketArgument: the argument in
// parentheses whatever it is (the product writer asks for it when more factors follow).
CString& trigMarkup(const MExpression& e, CString& out, MarkupFormat format,
    const MExpression* exponent = nullptr, int kindOverride = 0, bool bracketArgument = false);
CString& absMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& rootMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& logMarkup(const MExpression& e, CString& out, MarkupFormat format, bool bracketArgument = false);
CString& limitMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& compositionMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& lagrangeMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& leibnizMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& greatestIntegerMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& factorialMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& permutationMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& combinationMarkup(const MExpression& e, CString& out, MarkupFormat format);
CString& combinatoricsMarkup(const MExpression& e, CString& out, MarkupFormat format, const char* letter);

// The text written for an illegal node or a kind without a writer.
CString illegalMarkup(MarkupFormat format);

// Shared decisions.
bool isTrigPower(const MExpression& e);
bool factorNeedsParentheses(const MExpression& e, bool isFirst, bool omitSign, int productStyle);
bool needsProductSign(const MExpression& left, const MExpression& right, int leftIndex, bool leftIsUnit);
// A quotient written with the division sign, with the next factor written beside it without a
// sign: "1 -: b (b - a)" would read as 1 -: (b (b - a)), so it goes in parentheses.
bool quotientBeforeJuxtaposed(const MExpression& factor, const MExpression* next, int index, bool isUnit);

// Tree queries the writer and the painter use.
bool isFlat(const MExpression& e);
bool containsLargeOperator(const MExpression& e);
bool endsInNumber(const MExpression& e);

} // namespace MExpressionMarkup
