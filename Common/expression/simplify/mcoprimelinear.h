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

// t1 / (a1 x + b1) + t2 / (a2 x + b2) as typed, each bottom a whole a > 0 and b coprime and the tops
// whole p x + q, read before the two quotients are simplified: when each is its own factored form
// (no common whole number above, no factor that cancels), over one bottom the tops are added, and
// over two that are neither equal nor opposite, which share no factor, numbers are put over the
// multiplied-out product.  sum becomes that quotient, or the whole number the bottom divides it
// into, with the nodes' states the quotient rules leave.  False, sum untouched, for anything else.
bool addTypedLinearFractions(MExpression& sum, MTransformOptions* options);
