#pragma once
// Shortcuts of the quotient rules for whole-number polynomials in one letter: the factored form of
// a first-degree one, and factor lists with nothing to cancel.

#include <vector>

class MExpression;
class MTransformOptions;

// The factored form of an expanded a + b x (two normalised term leaves, whole a and b nonzero, x one
// letter without subscript that is neither e nor pi) into out: the sum itself when a and b are
// coprime, else their positive gcd g times the sum of a/g and b/g x in the same order.  Such a form
// is what the factoring search finds, without the search.  False, out untouched, for anything else.
bool linearFactoredForm(const MExpression& e, MExpression& out);

// Every factor of both lists is a sum of term leaves that reads as a whole-number polynomial of
// positive degree in one such letter, and no factor above equals or is the negative of one below:
// the quotient's cancelling finds nothing among them.  False whenever it cannot tell.
bool noPolynomialFactorsCancel(const std::vector<MExpression*>& top, const std::vector<MExpression*>& bottom);

// A quotient of two leaves or powers of a leaf whose expanded forms are whole-number monomials in
// letters without subscripts, the one below dividing the one above: quotient becomes the leaf of
// their quotient, as the rules would leave it.  False, quotient untouched, otherwise.
bool divideMonomials(MExpression& quotient, MTransformOptions* options);

// c1 / (a1 x + b1) + c2 / (a2 x + b2) for whole nonzero c, a > 0 and b, each bottom with coprime a
// and b and neither equal to the other: sum becomes the quotient of the multiplied-out top and the
// multiplied-out product of the bottoms, with the nodes' states the quotient rules leave.  The
// bottoms share no factor, so nothing cancels.  False, sum untouched, for anything else.
bool addLinearFractions(MExpression& sum, MTransformOptions* options);
