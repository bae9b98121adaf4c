/*
 * Builds random algebraic expressions from drawn numbers and hands back integer keys describing
 * those draws, so that a question can be recognised as a duplicate. The larger builders stack on
 * the smaller ones: equation sides combine products and like terms, which in turn rest on
 * randomLinearBinomial and randomBinomial, and the keys are written into slices of the caller's
 * array. Numbers and choices come from the thread's random sequence, so the order of the draws is
 * part of the result. Keys are taken from coefficients as drawn, before the expression is expanded
 * or tidied.
 */
#include "framework/helpers/mrandombuilders.h"

#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"
#include "objects/morderedpair.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Redraws of kind 2 until a coefficient is not whole, and of a square-free radicand. Each draw
// succeeds with a fair chance for every range that admits a success; the bound stops the others
// (a range of whole numbers only) with the last draw kept.
constexpr int kMaxRedraws = 1000;

// True just for a finite value; callers must not use v otherwise.
bool valueOf(const MExpression& e, double& v)
{
    return e.evaluate(v) && std::isfinite(v);
}

// A number without a value counts as whole: it cannot make a coefficient fractional.
bool isWholeNumber(const MExpression& e)
{
    double v = 0;
    return !valueOf(e, v) || isNearInteger(v);
}

MExpression number(MExpression& out, int lo, int hi, int kind, bool nonZero, int excluded)
{
    randomNumberExpression(out, lo, hi, kind, nonZero, excluded, 0, 0);
    return out;
}

// Kind 2 needs the expansion that keeps division, then the split of constant denominators, with
// the sort by degree last. Other kinds take the plain expansion.
void finishWithKind(MExpression& out, int kind)
{
    if (kind == FractionOrMixedKind) {
        out.transform(MTransformOp::ExpandedFormWithDivision);
        out.splitConstantDenominators(false);
        out.sortByDegree();
    } else {
        out.transform(MTransformOp::ExpandedForm);
    }
}

// The first coefficient of a binomial or quadratic form.
void firstCoefficient(
    MExpression& c, int lo, int hi, int kind, bool positiveFirst, bool unitFirst, bool primeFirst)
{
    // The flags rank in this order: unitFirst overrides the rest and draws nothing, and primeFirst
    // counts only together with positiveFirst. The prime depends on hi alone, not on lo or kind.
    if (unitFirst)
        c = MExpression(1);
    else if (!positiveFirst)
        number(c, lo, hi, kind, true, 0);
    else if (primeFirst)
        c = MExpression(randomPrime(hi));
    else
        number(c, 0, hi, kind, true, 0);
}

// The node holds the index 2 as its first child and a copy of the radicand as its second, so the
// caller's radicand stays its own.
MExpression squareRootOf(const MExpression& radicand)
{
    MExpression root;
    root.setKind(MExpression::Root);
    root.appendChild(new MExpression(2));
    root.appendCopy(radicand);
    root.markRaw();
    return root;
}

bool isConstantOne(const MExpression& e)
{
    return e.kind() == MExpression::TermLeaf && e.term().equalsInteger(1);
}

void linearTimesSplit(MExpression& e)
{
    e.transform(MTransformOp::ExpandedForm);
    e.splitConstantDenominators(false);
}

// A key kept in 32 bits the way the duplicate key stores it.
int key32(std::int64_t k)
{
    // Keeps the low 32 bits instead of overflowing: 50000 * 100000 = 5000000000 becomes 705032704.
    // Distinct large values can therefore share a key.
    return static_cast<int>(static_cast<std::uint32_t>(k));
}

} // namespace

// One third gives 333 and minus one third gives -333. Values closer to 0 than a thousandth give 0,
// the same as a number without a value.
int coefficientKey(const MExpression& number)
{
    double v = 0;
    if (!valueOf(number, v))
        return 0;
    const double k = std::trunc(v * 1000.0);
    // Converting a double outside the int range is undefined, so the key is clamped first: 3000000
    // gives 3000000000, which is stored as 2147483647.
    if (k >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (k <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(k);
}

void randomNumberWithKey(MExpression& out, int lo, int hi, int kind, int& key, bool nonZero, int excluded,
    int denominator, int places)
{
    randomNumberExpression(out, lo, hi, kind, nonZero, excluded, denominator, places);
    key = coefficientKey(out);
}

void makeRandomNumberWithKey(MExpression& out, int lo, int hi, int kind, int& key, bool nonZero, int excluded,
    int denominator, int places)
{
    randomNumberWithKey(out, lo, hi, kind, key, nonZero, excluded, denominator, places);
}

// Draws the coefficient, records it, then multiplies in letters at random. out is written before x
// and y are read, so it must not be the same object as either.
void randomMonomial(MExpression& out, const MExpression& x, const MExpression& y, int& key,
    MExpression& coefficient, int lo, int hi, int kind, bool fromZero, bool unitCoefficient, int maxFactors)
{
    if (unitCoefficient) {
        out = MExpression(1);
    } else {
        for (int i = 0; i < kMaxRedraws; ++i) {
            number(out, fromZero ? 0 : lo, hi, kind, true, 1);
            if (kind != FractionOrMixedKind || !isWholeNumber(out))
                break;
        }
    }
    // Copied before the letters are multiplied in, so coefficient and key describe the number
    // alone; 3x and 3y have the same key.
    coefficient = out;
    key = coefficientKey(out);
    int n = 0;
    for (const MExpression* letter : {&x, &y}) {
        // An argument without a variable, such as a constant 1, is skipped without a draw.
        if (letter->variableCount(true, true) <= 0)
            continue;
        // A letter appears with 40 percent and each further power again with 40 percent, so x^2
        // exactly has odds of 0.4 * 0.4 * 0.6, about 10 percent, if maxFactors allows it. With two
        // letters, both are left out in about 36 percent of cases and the result is a constant.
        if (programRand() % 100 >= 40)
            continue;
        // n runs on across both letters: with maxFactors 3, x^2 leaves room for one y.
        while (n < maxFactors) {
            out = out * *letter;
            ++n;
            if (programRand() % 100 >= 40)
                break;
        }
    }
    out.transform(
        kind == FractionOrMixedKind ? MTransformOp::ExpandedFormWithDivision : MTransformOp::ExpandedForm);
}

// Draws both coefficients as a pair and repeats the pair while kind 2 has no fraction in it. The
// keys are recomputed on each round, so they match the coefficients that are kept.
void randomBinomial(MExpression& out, const MExpression& t1, const MExpression& t2, int& key1, int& key2,
    MExpression& c1, MExpression& c2, int lo, int hi, int kind, bool positiveFirst, bool unitFirst,
    bool primeFirst)
{
    // Set once: for kind 2 the draws go on until some coefficient was not whole.
    bool allWhole = true;
    for (int i = 0; i < kMaxRedraws; ++i) {
        firstCoefficient(c1, lo, hi, kind, positiveFirst, unitFirst, primeFirst);
        key1 = coefficientKey(c1);
        if (!isWholeNumber(c1))
            allWhole = false;
        number(c2, lo, hi, kind, true, 0);
        key2 = coefficientKey(c2);
        if (!isWholeNumber(c2))
            allWhole = false;
        // One fractional coefficient is enough: 1/2 and 3 are accepted, 2 and 3 are drawn again.
        // With unitFirst the first is 1, so the second has to be the fraction.
        if (kind != FractionOrMixedKind || !allWhole)
            break;
    }
    out = c1 * t1 + c2 * t2;
    finishWithKind(out, kind);
}

// With y = 1 this is c1 x^2 + c2 x + c3. All three coefficients are redrawn together for kind 2,
// and there is no prime option for the first.
void randomQuadraticForm(MExpression& out, const MExpression& x, const MExpression& y, int& key1, int& key2,
    int& key3, MExpression& c1, MExpression& c2, MExpression& c3, int lo, int hi, int kind,
    bool positiveFirst, bool unitFirst)
{
    bool allWhole = true;
    for (int i = 0; i < kMaxRedraws; ++i) {
        firstCoefficient(c1, lo, hi, kind, positiveFirst, unitFirst, false);
        key1 = coefficientKey(c1);
        if (!isWholeNumber(c1))
            allWhole = false;
        number(c2, lo, hi, kind, true, 0);
        key2 = coefficientKey(c2);
        if (!isWholeNumber(c2))
            allWhole = false;
        number(c3, lo, hi, kind, true, 0);
        key3 = coefficientKey(c3);
        if (!isWholeNumber(c3))
            allWhole = false;
        if (kind != FractionOrMixedKind || !allWhole)
            break;
    }
    out = c1 * x * x + c2 * x * y + c3 * y * y;
    finishWithKind(out, kind);
}

void randomLinearBinomial(
    MExpression& out, const MExpression& x, int range, int kind, int& key1, int& key2, int percentUnit)
{
    // Drawn into named values because the order in which call arguments are evaluated is not
    // fixed; drawing inside the call could swap the results.
    const bool variableFirst = programRand() % 100 < 60;
    const bool unitFirst = programRand() % 100 < percentUnit;
    const bool positiveFirst = programRand() % 100 < 50;
    const MExpression one(1);
    MExpression c1;
    MExpression c2;
    // key1 belongs to the first term, not to the variable: when variableFirst is false it is the
    // key of the constant.
    randomBinomial(out, variableFirst ? x : one, variableFirst ? one : x, key1, key2, c1, c2, -range, range,
        kind, positiveFirst, unitFirst, false);
}

// Draws the binomial first into keys[0] and keys[1], then the factor into keys[2], and multiplies
// them in either order.
void randomDistributiveExpression(MExpression& out, const MExpression& x, int range, int kind,
    bool variableFactor, bool negativeFactor, bool factorFirst, int keys[3])
{
    MExpression inner;
    randomLinearBinomial(inner, x, range, kind, keys[0], keys[1], 35);
    // The draw is made only with variableFactor. negativeFactor below takes precedence, so the
    // factor is then a plain negative number even when this came out true.
    const bool factorIsX = variableFactor && programRand() % 100 < 40;
    MExpression factor;
    if (negativeFactor) {
        randomNumberWithKey(factor, -range, -1, kind, keys[2], false, 0);
    } else if (!factorIsX) {
        // 1 is excluded because it would leave nothing to distribute. The coefficient of x below
        // may be 1, as x itself is a real factor.
        randomNumberWithKey(factor, -range, range, kind, keys[2], true, 1);
    } else {
        MExpression c;
        randomNumberWithKey(c, -range, range, kind, keys[2], true, 0);
        factor = c * x;
    }
    linearTimesSplit(factor);
    if (factorFirst || programRand() % 100 < 65)
        out = factor * inner;
    else
        out = inner * factor;
    // The factor was expanded above, but the product gets TidyLeaves rather than ExpandedForm,
    // since the unexpanded product is the wanted shape.
    out.transform(MTransformOp::TidyLeaves);
}

void randomProductExpression(MExpression& out, const MExpression& x, int range, int kind, bool variableFactor,
    bool negativeFactor, bool factorFirst, int keys[3])
{
    randomDistributiveExpression(out, x, range, kind, variableFactor, negativeFactor, factorFirst, keys);
}

// Half the time two multiples of x; otherwise a binomial plus a term, or two binomials. The
// branches fill two, three or four keys and leave the rest as they were, so the caller should set
// the array beforehand if it reads all of it.
void randomLikeTermsExpression(
    MExpression& out, const MExpression& x, int range, int kind, int keys[4], bool oneBinomialAtMost)
{
    MExpression a;
    MExpression b;
    if (programRand() % 100 < 50) {
        MExpression k0;
        MExpression k1;
        randomNumberWithKey(k0, -range, range, kind, keys[0], true, 0);
        randomNumberWithKey(k1, -range, range, kind, keys[1], true, 0);
        a = k0 * x;
        b = k1 * x;
        linearTimesSplit(a);
        // The draw comes before oneBinomialAtMost, so it is used up either way. The flag raises
        // this case from a quarter of all results to a half.
        linearTimesSplit(b);
    } else if (programRand() % 100 < 50 || oneBinomialAtMost) {
        randomLinearBinomial(a, x, range, kind, keys[0], keys[1], 35);
        randomNumberWithKey(b, -range, range, kind, keys[2], true, 0);
        // keys[2] holds the number alone, so 4 and 4x give the same key here.
        if (programRand() % 100 < 50) {
            b = b * x;
            linearTimesSplit(b);
        }
    } else {
        randomLinearBinomial(a, x, range, kind, keys[0], keys[1], 35);
        randomLinearBinomial(b, x, range, kind, keys[2], keys[3], 35);
    }
    out = a + b;
    out.transform(MTransformOp::TidyLeaves);
}

// keys needs room for six entries, although the smaller types fill just the leading ones. The
// returned reference is out itself.
MExpression& randomEquationSide(MExpression& out, const MExpression& x, int type, int range, int keys[6],
    int kind, bool variableFactor, bool negativeFactor, bool factorFirst)
{
    switch (type) {
    case 0:
        // One binomial at most, so only the first group of keys is written.
        randomLikeTermsExpression(out, x, range, kind, keys, true);
        return out;
    case 1:
        randomProductExpression(out, x, range, kind, variableFactor, negativeFactor, factorFirst, keys);
        return out;
    case 2: {
        MExpression product;
        randomProductExpression(product, x, range, kind, variableFactor, negativeFactor, factorFirst, keys);
        MExpression term;
        randomNumberWithKey(term, -range, range, kind, keys[3], true, 0);
        // The term is chosen to match a power the product can contain: beside 3(2x + 5) it is a
        // number or a multiple of x, beside 3x(2x + 5) a multiple of x or x^2. Either way one draw
        // decides.
        const bool linear = product.degree(false, false) == 1;
        const bool r50 = programRand() % 100 < 50;
        if (!linear)
            term = r50 ? term * x : term * x * x;
        else if (r50)
            term = term * x;
        linearTimesSplit(term);
        out = programRand() % 100 < 50 ? term + product : product + term;
        out.transform(MTransformOp::TidyLeaves);
        return out;
    }
    default: {
        MExpression second;
        // The second product is drawn before the first, into keys[3] to keys[5]; swapping the
        // calls would give different expressions for the same random sequence.
        randomProductExpression(
            second, x, range, kind, variableFactor, negativeFactor, factorFirst, keys + 3);
        MExpression first;
        randomProductExpression(first, x, range, kind, variableFactor, negativeFactor, factorFirst, keys);
        out = first + second;
        out.transform(MTransformOp::TidyLeaves);
        return out;
    }
    }
}

// Builds the integer radicand, multiplies in powers of the letters, wraps the result in a root and
// puts the coefficient in front. out is overwritten before x, y and z are read, so it must be a
// separate object.
void randomRadical(MExpression& out, const MExpression& x, const MExpression& y, const MExpression& z,
    int& key, int& coefficientKeyOut, int percentSquareFree, bool withCoefficient, int maxFactor,
    int maxExponent, int squarePart, int otherFactor, bool positiveCoefficient)
{
    // Gives 2 ... maxFactor. The shortcut for small values also prevents a remainder by 0 when
    // maxFactor is 1.
    auto factorDraw = [maxFactor]() { return maxFactor <= 2 ? 2 : programRand() % (maxFactor - 1) + 2; };
    const bool squareFree = programRand() % 100 < percentSquareFree;
    std::int64_t radicand = 0;
    int lowExponent = 1;
    // Up to 4 the factors are 2, 3 and 4, and three of those multiplied always contain a square.
    // With 5 the only square-free choice is 2 * 3 * 5 = 30 in some order, 6 of 64 draws, hence the
    // generous redraw bound.
    if (squareFree && squarePart == 0 && maxFactor > 4) {
        for (int i = 0; i < kMaxRedraws; ++i) {
            const std::int64_t a = factorDraw();
            const std::int64_t b = factorDraw();
            const std::int64_t c = factorDraw();
            radicand = a * b * c;
            if (largestSquareFactor(int(radicand)) == 1)
                break;
        }
        // Marks the square-free case, in which the exponents below are limited to 0 or 1; a letter
        // squared would bring a square back in.
        lowExponent = 0;
    } else {
        std::int64_t square = squarePart;
        if (square == 0) {
            const std::int64_t s = factorDraw();
            square = s * s;
        }
        // The square part is drawn before the other factor: 3 and then 2 give 9 * 2 = 18. A zero
        // argument means that its part is drawn.
        radicand = square * (otherFactor != 0 ? otherFactor : factorDraw());
    }
    out = MExpression(key32(radicand));
    int keyX = 0;
    int keyY = 0;
    if (maxExponent != 0) {
        MExpression ez;
        MExpression ey;
        MExpression ex;
        int keyZ = 0;
        const int high = lowExponent == 0 ? 1 : maxExponent;
        // The exponents are drawn in the order z, y, x. The key of z goes no further, so radicals
        // differing just in the power of z share a key.
        randomNumberWithKey(ez, lowExponent, high, IntegerKind, keyZ, false, 0);
        randomNumberWithKey(ey, lowExponent, high, IntegerKind, keyY, false, 0);
        randomNumberWithKey(ex, lowExponent, high, IntegerKind, keyX, false, 0);
        // The parentheses are needed because ^ binds more loosely than * in C++, even when
        // overloaded.
        out = out * (x ^ ex) * (y ^ ey) * (z ^ ez);
    }
    // Powers of a constant 1 are all the same, so its drawn exponent must not make equal radicals
    // look different.
    if (isConstantOne(x))
        keyX = 0;
    if (isConstantOne(y))
        keyY = 0;
    out.transform(MTransformOp::ExpandedForm);
    out = squareRootOf(out);
    if (withCoefficient) {
        MExpression c;
        if (positiveCoefficient)
            randomNumberWithKey(c, 2, maxFactor, IntegerKind, coefficientKeyOut, true, 1);
        else
            randomNumberWithKey(c, -maxFactor, maxFactor, IntegerKind, coefficientKeyOut, true, 1);
        out = c * out;
    } else {
        // Drawn integer coefficients have keys in steps of 1000, so 1 marks a radical without one.
        coefficientKeyOut = 1;
    }
    // The exponent keys are already times 1000: radicand 18 with x^2 and y gives 2000 * 101 + 1000
    // * 10 + 1800000 = 2012000.
    key = key32(std::int64_t(keyX) * 101 + std::int64_t(keyY) * 10 + radicand * 100000);
}

// Passes the constant 1 for all three letters, so the key is the radicand part alone, 1800000 for
// 18. A nonzero maxExponent still uses up the exponent draws.
void randomNumericRadical(MExpression& out, int& key, int& coefficientKeyOut, int percentSquareFree,
    bool withCoefficient, int maxFactor, int maxExponent, int squarePart, int otherFactor)
{
    const MExpression one(1);
    randomRadical(out, one, one, one, key, coefficientKeyOut, percentSquareFree, withCoefficient, maxFactor,
        maxExponent, squarePart, otherFactor, false);
}

void approximateCoordinatePair(
    MExpression& a, MExpression& b, bool approximateRoots, bool alwaysApproximate, bool mixedNumbers)
{
    a.transform(MTransformOp::ExpandedForm);
    b.transform(MTransformOp::ExpandedForm);
    MExpression root;
    // Only a is searched for a root; one found in b alone does not start the rounding.
    if (alwaysApproximate || (approximateRoots && a.findKind(MExpression::Root, root, false))) {
        for (MExpression* e : {&a, &b}) {
            double v = 0;
            if (!valueOf(*e, v))
                continue;
            const double r = roundToScale(v, 1000);
            // A rounded value that is whole becomes an integer leaf, so 2.0004 ends as 2 and not
            // as a decimal. The bound keeps the conversion to int defined.
            if (r == std::trunc(r) && std::fabs(r) < double(std::numeric_limits<int>::max()))
                *e = MExpression(int(r));
            else
                *e = MExpression(r);
        }
    }
    if (mixedNumbers) {
        a.makeMixedNumbers(100);
        b.makeMixedNumbers(100);
    }
}

MExpression distanceExpression(const MOrderedPair& p, const MOrderedPair& q)
{
    const MExpression two(2);
    const MExpression dx = q.x() - p.x();
    const MExpression dy = q.y() - p.y();
    // Without the inner parentheses + would bind before ^ and add two to dy. For (1, 2) and (4, 6)
    // the squares are those of 4 - 1 and 6 - 2.
    return squareRootOf((dx ^ two) + (dy ^ two));
}

void toMixedNumber(MExpression& e, int kind)
{
    if (kind != FractionOrMixedKind && kind != MixedNumberKind)
        return;
    if (e.kind() != MExpression::Quotient || e.childCount() != 2)
        return;
    const MExpression* top = e.child(0);
    const MExpression* bottom = e.child(1);
    int num = 0;
    int den = 0;
    if (top->kind() != MExpression::TermLeaf || bottom->kind() != MExpression::TermLeaf
        || !top->term().toInteger(num) || !bottom->term().toInteger(den))
        return;
    // Proper fractions such as 3/7 and quotients equal to one such as 5/5 stay as they are, while
    // 7/3 goes on. Widening to 64 bits keeps the absolute value of the smallest int from
    // overflowing.
    if (den == 0 || std::llabs(std::int64_t(den)) >= std::llabs(std::int64_t(num)))
        return;
    // top and bottom point into e and must not be used after this assignment; num and den are
    // copies.
    e = MExpression(MNumber(num, den, true, false));
}
