#pragma once
// A shortcut of the sum and product rules for typed exercises on trigonometric identities, whose
// trees of functions of a letter the expanded form leaves as they are.

class MExpression;
class MTransformOptions;

// A sum of terms f(x), f(x)^n and c f(x) g(y)^n ... (f, g sin to cot of a plain letter, distinct
// in a term, c a whole number other than 0, and other than 1 before a single function, n 2 to 4),
// no two terms alike, or a product of such functions without powers: e's leaves and nodes take the states the
// expanded form's rules leave them in.  False, e untouched, for any other tree, for other looks or angle
// units, or where a level budget or the nesting bound could tell the two ways apart.
bool expandTrigTermsAtOnce(MExpression& e, MTransformOptions* options);

// c1 f(x) c2 g(x)^n ... (pi / b) with whole numbers ci, functions sin to cot of plain letters or
// their powers 2 to 4, and b a
// whole number above 1, as a derivative in degrees builds its terms: e becomes the quotient of pi
// times the numbers' product and the functions over b, reduced, in the states the product and
// quotient rules leave them in; the node itself is left to its caller.  False, e untouched, where
// the bottom reduces to 1, for other trees, looks or angle units, or where a level budget or the
// nesting bound could tell the two ways apart.
bool multiplyTrigFactorsByDegree(MExpression& e, MTransformOptions* options);

// A sum of two simplified terms: a product of a number (or none) and trigonometric nodes of letters,
// or one such node, beside one term that no rule merges with it: a letter term times a root of a
// constant, a quotient, or a leaf (0 goes).  The sum's own rules, from the merge of nested sums to the
// fractions, leave it as they would, without the scans that find nothing to merge.  False, sum untouched, for
// any other sum.
bool finishTrigTermBesideValue(MExpression& sum, MTransformOptions* options);

// N / d, d a whole number above 1 and N a sum built only of whole-number terms (letters allowed),
// trigonometric nodes of letters and whole powers of them: N is put into expanded form, and where
// every term comes out a whole number (letters allowed) times such nodes, the whole numbers the
// terms and d share are cancelled, as the factored form of N and the quotient rules leave it,
// without the factoring search.  False, quotient untouched and no steps spent, otherwise.
bool divideTrigSumByWhole(MExpression& quotient, MTransformOptions* options);
