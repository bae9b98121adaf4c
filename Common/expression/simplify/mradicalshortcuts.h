#pragma once
// Shortcuts of the root rules for roots of whole numbers: each builds the tree the general rules
// leave, node for node, without their copies and searches.  Not where a level budget or another
// options record could tell the two ways apart.

class MExpression;
class MTransformOptions;

// The root shortcuts, each for radicands of its own kinds, under a whole index n >= 2 simplified:
// - the root of a whole number m >= 2 becomes a times the root of what is left once the largest a^n
//   dividing m is taken out, or a alone, or stays itself;
// - the root of a sum built from whole numbers alone (the distance root of two points), whose value
//   m is at least 0, becomes the root of m reduced so, or is 0 or 1;
// - the square root of c x^2 as typed (a whole c >= 2 times the square of a plain letter, or the
//   square alone) becomes |x| times what the root of c gives outside and inside;
// - the square root of a x + b or of a x as typed, a and b whole, x a plain letter, whose content
//   has a square s^2 > 1 in it (-4x - 4, 9x), becomes s times the raw root of the radicand over s^2;
// each with the tree, states and steps the root rules leave.  True when one of them took the root.
// False, root untouched, otherwise; keepsLinearRadicand then tells a square root of a x + b or a x
// whose content is free of squares (2x - 4, 6 + 5x, -3x): the factored radicand gives nothing out,
// so the root rules may leave out taking its factors and go on with the radicand as it stands, which
// a raw a x + b is left as, simplified as the sum rules leave it, with their steps.  Not
// under another options record or a level budget.
bool reduceRootAtOnce(MExpression& root, MTransformOptions* options, bool& keepsLinearRadicand);

// The chain rule's derivative of the square root of a x + b as the differentiation leaves it, (1/2)
// (a x + b)^(-1/2) a, a and b whole and nonzero, x a plain letter: product becomes the quotient of p
// root(R) over q R / c that the product, power and quotient rules leave, where a x + b = s^2 R, c is
// the content of R and p / q the reduced a / (2sc), without rewriting the power as a root and
// rationalising it; for a x = s^2 c x alone, the quotient of p root(c x) over q x, p / q the reduced
// s / 2.  False, product untouched, for anything else.
bool expandSquareRootChain(MExpression& product, MTransformOptions* options);

// Roots a and b of whole numbers under one whole index, both simplified, whose radicands multiply
// within the whole-number range: a's radicand becomes that product, a leaf for the root rules to
// reduce, rather than a product node for them to factor again.  False, a untouched, otherwise.
bool mergeWholeNumberRoots(MExpression& a, const MExpression& b, MTransformOptions* options);

// k over the square root of a whole number m that is no square, k whole and nonzero: quotient
// becomes the rationalised form with the common factor cancelled, as the quotient rules leave it.
// False, quotient untouched, for anything else.
bool rationalizeNumberOverRoot(MExpression& quotient, MTransformOptions* options);

// (a + root(n))(c - root(n)) as typed, a and c whole and nonzero, n a whole number free of squares:
// product becomes the raw sum of the four terms ac, -a root(n), c root(n) and -n, node for node as
// the distribution and the product rules leave them before the sum's like terms are merged, for
// the steps they take.  The caller simplifies the sum.  False, product untouched, otherwise.
bool multiplyRootBinomials(MExpression& product, MTransformOptions* options);

// root(p) root(q) as typed, p and q whole numbers that are no squares and whose product is the
// square of k: product becomes the leaf k, for the steps the root and product rules take when they
// have factored the radicand before.  False, product untouched, otherwise.
bool multiplySquareRootsToWhole(MExpression& product, MTransformOptions* options);

// Two terms k root(2, a + b root(2, c)) or the root alone, the radicands positive, with small whole
// numbers and one c that is no square, over different radicands: their roots are plainly apart,
// told from the numbers where the merge of like terms would compute both values.  False otherwise.
bool nestedRootTermsApart(const MExpression& a, const MExpression& b);

// The numbers nestedRootTermsApart reads of one term, for a term met in many pairs: c is 0 where the
// term is no such root.
struct NestedRootTermKey
{
    int a = 0, b = 0, c = 0;
};
NestedRootTermKey nestedRootTermKey(const MExpression& t);
// nestedRootTermsApart of the two terms the keys were read of.
inline bool nestedRootKeysApart(const NestedRootTermKey& p, const NestedRootTermKey& q)
{
    return p.c != 0 && p.c == q.c && (p.a != q.a || p.b != q.b);
}
