#pragma once
// The maths the greatest-common-factor and least-common-multiple topics share: their size table,
// the numbers of one question built on a common base factor and the wrong answers modelled on
// mistakes.
#include "expression/mexpression.h"
#include "notation/mmathlist.h"

namespace commonfactors {

// The largest number for a position of the size slider; 13 outside 0 to 9.
int sizeLimit(int index);

// The numbers of one question and what their key records.
struct Numbers
{
    int count = 2;
    MExpression number[3];
    MExpression base;
    // Value keys (the integer or the coefficient) and cofactor degrees, largest value first.
    int value[3] = {0, 0, 0};
    int degree[3] = {0, 0, 0};
    MExpression x;
    MExpression y;
};

// One factor from 2 to limit / divisor: an integer, or a monomial in x and y with at most two
// variable factors. key is its value or coefficient times 1000.
MExpression makeFactor(int divisor, int limit, bool monomials, const MExpression& x, const MExpression& y,
    int& key, int& degree);

// The variable pair, then (for the multiple topic) allowDraw's chance, then the base factor and the
// cofactors; redrawn while accept refuses them (the base stays). False when no draw within the cap
// satisfied the cofactor rules or accept.
struct BuildRequest
{
    int limit = 50;
    bool three = false;
    bool monomials = false;
};
bool drawBaseFactor(const BuildRequest& request, Numbers& out, int& d);
bool drawCofactors(const BuildRequest& request, int d, Numbers& out);

// The greatest common factor and the least common multiple of the numbers, in the order the
// numbers were drawn.
MExpression gcfOf(const Numbers& n);
MExpression lcmOf(const Numbers& n);

// The numbers with ", " between them.
MMathList problemList(const Numbers& n);

// A wrong answer near the correct one, m its integer coefficient: a proper divisor, a smaller
// number, a multiple, and for monomials an extra or a missing variable.
MExpression makeWrongAnswer(
    const MExpression& answer, int m, bool monomials, const MExpression& x, const MExpression& y);

} // namespace commonfactors
