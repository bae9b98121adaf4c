#pragma once
// Shortcuts of the product, power and quotient rules for the trees of typed exercises on the laws of
// exponents and logarithms: one whole-number monomial in at most one letter, powers of one letter or
// e, and whole logarithms of whole numbers.

class MExpression;
class MTransformOptions;

// A product, power or quotient built only of leaves c x^k (c a whole number other than 0, x one
// plain letter, the same in every leaf), whole powers 1 to 64 of such parts, products of them and
// quotients whose bottom divides the top: e becomes the leaf the expanded form's rules leave, within
// the step the rules take for e itself.  False, e untouched, for any other tree or where a level
// budget or the nesting bound could tell the two ways apart.
bool multiplyOutMonomial(MExpression& e, MTransformOptions* options);

// b^(c y^k), or a product of such powers of one base b with one y^k: b the letter e or a plain
// letter alone, c positive whole numbers, y a plain letter.  The power's leaves are simplified, the
// product becomes the power b^((sum of the c) y^k), as the rules leave them.  False, e untouched,
// otherwise or where a level budget or the nesting bound could tell the two ways apart.
bool mergePowersOfOneBase(MExpression& e, MTransformOptions* options);

// 0 over a small tree without variables whose value is well away from 0 (the derivative of a
// logarithm of numbers): e becomes the leaf 0, as the rules leave it.  False, e untouched, otherwise
// or under a level budget.
bool divideZeroAtOnce(MExpression& e, MTransformOptions* options);

// The logarithm of a whole number n to a whole base b of at least 2, n a whole power b^k: e becomes
// the leaf k, as the rules leave it.  False, e untouched, otherwise or under a level budget.
bool evaluateWholeLogarithm(MExpression& e, MTransformOptions* options);

// A sum of whole-number terms c x^k in one plain letter, of bracketed sums of such terms with
// distinct powers and of such brackets times a whole number: e becomes the sum of leaves the expanded form's
// rules leave, like terms added into the first of them, a term that cancels to 0 taking the later
// numbers, one 0 dropped.  False, e untouched, for any other tree, where fewer than two terms are
// left, or under a level budget.
bool addPolynomialsAtOnce(MExpression& sum, MTransformOptions* options);

// b^s, b the letter e or a plain letter alone and s a sum that addPolynomialsAtOnce adds up: the
// base and the sum become the leaves the rules leave, every part finished.  False, e untouched,
// otherwise or under a level budget.
bool settlePolynomialExponent(MExpression& e, MTransformOptions* options);

// One of the shortcuts above for the whole of e (a sum of the sum shortcut's shape may come to one
// leaf there), within the level and the step the simplifier
// would take for it: true when it was taken.  Such a tree holds no fraction leaf and no deep quotient, and
// its expanded form is one leaf, one power of leaves or a sum of leaves.
bool expandAtOnce(MExpression& e, MTransformOptions* options);
