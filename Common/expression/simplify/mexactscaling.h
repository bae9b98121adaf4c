#pragma once
// Shortcuts of the product and sum rules for exact values over a whole number, as the
// trigonometric table gives them: cos 15° is (sqrt(6) + sqrt(2))/4.

#include "expression/mexpression.h"

class MTransformOptions;

// n f(a) or n f(a) x, children not yet simplified: f a circular function whose value at the
// angle a is kept (keptExactTrigValue) and is N / d (d a whole number above 1 and N one term or a
// sum of terms, each a root of a constant or a whole number times one), a sum w + c R (whole w and
// c other than 0, R a root of a constant), a quotient a / d of whole numbers in lowest terms, a
// whole number, or a root of a constant, bare or times a whole number, beside a whole n other than
// 0 (and other than 1 where the numbers multiply to 1).  The leaves are simplified and product
// becomes what the rules leave, the value's pieces copied from where it is kept.  Otherwise false,
// with the children simplified as the product rules would.
bool scaleTableValue(MExpression& product, MTransformOptions* options);

// n f(a) or n f(a) x as typed, three leaves and a circular function, with no letter in the angle:
// the radical, monomial and trigonometric product shortcuts all decline it, so the product's rules,
// which start with scaleTableValue, take it at once.
inline bool functionAtNumberProduct(const MExpression& product)
{
    // Asked of every product: the function's kind first, which most products fail.
    const int n = product.childCount();
    const MExpression* f = n >= 2 ? product.child(1) : nullptr;
    if (!f || f->kind() < MExpression::Sin || f->kind() > MExpression::Cot || n > 3
        || product.kind() != MExpression::Product || product.child(0)->kind() != MExpression::TermLeaf
        || (n == 3 && product.child(2)->kind() != MExpression::TermLeaf))
        return false;
    return f->childCount() == 1 && f->child(0)->kind() == MExpression::TermLeaf
        && f->child(0)->term().variables().count() == 0;
}

// Whether scaleTableValue, on n f(a) x with a whole n and a plain letter x, the value of f(a) kept in
// slot, leaves a quotient, one leaf or a letter term times a root of a constant rather than the
// rules' way: told from the kept value alone, before any leaf is simplified.
bool tableValueByLetterScales(int slot, int n);

// Terms that are whole numbers or roots of constants, a whole number times one, beside one exact
// value N / d as above, no two over the same root and at most one whole number: sum becomes the
// quotient of the other terms times d followed by N, over d, as the rules put them over one bottom.
// False, sum untouched, for anything else (terms to merge, a top that shares a number with d).
bool addOverExactBottom(MExpression& sum, MTransformOptions* options);

// f(a)^n, children not yet simplified, f a circular function whose value at the angle a is kept:
// with n = 2 and a value that is the square root of a positive constant sum, or -1 times one, power
// becomes a copy of that sum, as the rules leave it once the bars of |sum| go; with n = 2 and a
// value a sqrt(p) + b sqrt(q) (whole a, b and distinct whole p and q), power becomes a^2 p + b^2 q +
// 2 a b s sqrt(r) with s^2 r = p q and r free of squares, as the rules multiply it out; each read
// from where the value is kept.  With n = 2 and another value, what the power's rules left of that
// square under the same options, once kept.  Otherwise false, with the children simplified as the
// power rules would, and ruledSlot the slot whose square the caller keeps with keepRuledSquare once
// its rules are done (-1 for none).
bool squareTableValue(MExpression& power, MTransformOptions* options, int& ruledSlot);
// Keeps power, the square of slot's value as the power's rules leave it under options, unless a
// square is kept for that slot and kind of options already, the budget is spent or power is illegal.
void keepRuledSquare(int slot, const MExpression& power, const MTransformOptions* options);

// c f g ... + N / d: a whole number c (or none) times simplified trigonometric nodes, beside one
// exact value whose top N is one root or a whole number (letters allowed) times one: sum becomes
// (c d f g ... + N) / d, as the rules put them over one bottom.  False, sum untouched, otherwise.
bool addFunctionTermOverExactBottom(MExpression& sum, MTransformOptions* options);

// c f g ... + L / d as above, with L one term of letters and a whole coefficient that shares no
// number with c d: sum becomes (c d f g ... + L) / d, as the rules put them over one bottom.  False,
// sum untouched, otherwise.
bool addFunctionTermOverLetterBottom(MExpression& sum, MTransformOptions* options);
