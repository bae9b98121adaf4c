#pragma once
// Free functions of the quotient passes, and the small tree steps the quotient and exponent-form
// passes share.

#include "expression/mexpression.h"

// dividend = divisor * quotient + remainder for polynomials, the remainder of lower degree than the
// divisor. False, leaving quotient and remainder alone, when either side is no polynomial, the
// division does not come out in polynomials or it would be too large to be worth writing.
bool polynomialDivide(
    const MExpression& dividend, const MExpression& divisor, MExpression& quotient, MExpression& remainder);

// out = a b / gcd(a, b), brought to the expanded normal form; returns out.
MExpression& leastCommonMultiple(MExpression& out, const MExpression& a, const MExpression& b);

// Negates the product of an owned factor list: the first term leaf is negated, or a -1 leaf goes in
// front.
void negateFactorList(MPointerArray<MExpression>& factors);

namespace passsteps {

// A term leaf or a sum of term leaves: in the expanded form nothing below rewrites it again.
bool isSumOfTermLeaves(const MExpression& e);
// No product, fraction bar or attached object anywhere: collecting repeated factors and folding a
// decimal quotient leave such a tree as it is.
bool holdsNoProductOrQuotient(const MExpression& e);
// Such a tree, or a product of factors apart by kind (2 sin(x) cos(x)) that are such trees: the
// decimal fold and the collection of repeated factors leave it as it is.
bool collectsNothing(const MExpression& e);
// containsKind(Root) || containsKind(Power) in one walk, for a tree without attached objects (one
// that holdsNoProductOrQuotient passes).
bool holdsRootOrPower(const MExpression& e);
// Some nonzero leaf holds a variable once normalised (e and pi count): variableCount(false, false)
// != 0 found by a walk that stops at the first, without collecting the list.
bool holdsLetter(const MExpression& e);
// A leaf c times powers of letters, c real and nonzero, with a plain letter other than e and i:
// what no normal form makes constant (symbols such as pi and infinity are not letters here).
bool isLetterTermLeaf(const MExpression& e);
// A power with both children.
bool isPower(const MExpression* e);
bool isLeaf(const MExpression* e);
// A raw power node owning both.
MExpression* powerOf(MExpression* base, MExpression* exponent);
// Every node of e raw, its layout cache forgotten.
void markTreeRaw(MExpression& e);
// A quotient over a constant leaf becomes that constant's reciprocal times the numerator; with
// includeProducts also inside products.
void splitConstantDenominators(MExpression& e, bool includeProducts);

// Takes the factors of node (a product gives its factors, anything else itself) into out; node is
// left an empty shell.
void takeFactors(MExpression& node, MPointerArray<MExpression>& out);

// 1 for an empty list, the element for one, else a product owning them; the list is emptied.
MExpression* productOf(MPointerArray<MExpression>& factors);

// e becomes numerator / denominator from two owned lists; an empty denominator leaves the
// numerator alone. Both lists are emptied.
void rebuildQuotient(
    MExpression& e, MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator);

// The same value written another way: structurally identical or with equal normal forms.
bool sameValue(const MExpression& a, const MExpression& b);
// a is -b.
bool isOpposite(const MExpression& a, const MExpression& b);

// A power's exponent starts negative: a sum, product or quotient by its first child, a term leaf by
// its coefficient.
bool hasNegativeExponent(const MExpression& power);

} // namespace passsteps
