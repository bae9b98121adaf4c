#pragma once
// Random algebra for the topics: numbers with their duplicate keys, monomials, binomials, quadratic
// forms, distributive products, sums of like terms, equation sides, radicals, distances and the
// approximated coordinates of a pair. Every number comes from randomNumberExpression on the calling
// thread, in the order each builder states; the keys go into a question's duplicate key.
//
// Coefficient key: the drawn number's value times 1000, truncated toward zero (2.5 gives 2500); 0 for
// a number without a value.
class MExpression;
class MOrderedPair;

int coefficientKey(const MExpression& number);

// randomNumberExpression with the same rules, and the key of the number drawn.
void randomNumberWithKey(MExpression& out, int lo, int hi, int kind, int& key, bool nonZero = true,
    int excluded = 0, int denominator = 0, int places = 0);
void makeRandomNumberWithKey(MExpression& out, int lo, int hi, int kind, int& key, bool nonZero = true,
    int excluded = 0, int denominator = 0, int places = 0);

// c x^i y^j with a coefficient never 0 or 1 (1 without a draw with unitCoefficient); x and y together
// appear at most maxFactors times. For kind 2 the coefficient is drawn until it is not whole.
void randomMonomial(MExpression& out, const MExpression& x, const MExpression& y, int& key,
    MExpression& coefficient, int lo, int hi, int kind, bool fromZero, bool unitCoefficient, int maxFactors);
// c1 t1 + c2 t2, both coefficients non-zero; positiveFirst draws c1 from [0, hi] (a prime with
// primeFirst), unitFirst makes it 1. For kind 2 at least one coefficient is not whole.
void randomBinomial(MExpression& out, const MExpression& t1, const MExpression& t2, int& key1, int& key2,
    MExpression& c1, MExpression& c2, int lo, int hi, int kind, bool positiveFirst, bool unitFirst,
    bool primeFirst);
// c1 x x + c2 x y + c3 y y by the rules of randomBinomial.
void randomQuadraticForm(MExpression& out, const MExpression& x, const MExpression& y, int& key1, int& key2,
    int& key3, MExpression& c1, MExpression& c2, MExpression& c3, int lo, int hi, int kind,
    bool positiveFirst, bool unitFirst);
// c1 x + c2 or c1 + c2 x with coefficients in [-range, range]: three draws of its own first (the order,
// a unit first coefficient with percentUnit %, a positive first coefficient at even odds).
void randomLinearBinomial(
    MExpression& out, const MExpression& x, int range, int kind, int& key1, int& key2, int percentUnit);
// A factor (a number, or a number times x with variableFactor) times a linear binomial.
void randomDistributiveExpression(MExpression& out, const MExpression& x, int range, int kind,
    bool variableFactor, bool negativeFactor, bool factorFirst, int keys[3]);
// The product shape of the equation sides: randomDistributiveExpression with its three flags.
void randomProductExpression(MExpression& out, const MExpression& x, int range, int kind, bool variableFactor,
    bool negativeFactor, bool factorFirst, int keys[3]);
// A sum of two parts in x: two like terms, a binomial and a term, or two binomials (never with
// oneBinomialAtMost, which leaves keys[3] untouched).
void randomLikeTermsExpression(
    MExpression& out, const MExpression& x, int range, int kind, int keys[4], bool oneBinomialAtMost);

// One side of a multi-step equation in x, by type: 0 like terms (keys 0 to 2), 1 a product (keys 0 to
// 2), 2 a product and a term (keys 0 to 3), any other a sum of two products (keys 0 to 5). The flags go
// to the products unchanged.
MExpression& randomEquationSide(MExpression& out, const MExpression& x, int type, int range, int keys[6],
    int kind, bool variableFactor, bool negativeFactor, bool factorFirst);

// A square root with an optional integer coefficient: square-free with percentSquareFree % (when
// maxFactor > 4 and no squarePart is given), else a square (squarePart, or a drawn factor squared) times
// otherFactor (or a drawn factor); with maxExponent the letters x, y and z join the radicand.
// key = x's exponent key * 101 + y's * 10 + radicand * 100000.
void randomRadical(MExpression& out, const MExpression& x, const MExpression& y, const MExpression& z,
    int& key, int& coefficientKey, int percentSquareFree, bool withCoefficient, int maxFactor,
    int maxExponent, int squarePart, int otherFactor, bool positiveCoefficient);
void randomNumericRadical(MExpression& out, int& key, int& coefficientKey, int percentSquareFree,
    bool withCoefficient, int maxFactor, int maxExponent, int squarePart, int otherFactor);

// Both simplified; then, when a holds a root and approximateRoots is set, or alwaysApproximate, both
// that have a value become it rounded to thousandths; mixedNumbers writes their fractions as mixed
// numbers.
void approximateCoordinatePair(
    MExpression& a, MExpression& b, bool approximateRoots, bool alwaysApproximate, bool mixedNumbers);
// sqrt((xq - xp)^2 + (yq - yp)^2), unsimplified.
MExpression distanceExpression(const MOrderedPair& p, const MOrderedPair& q);
// For kinds 2 and 4: a quotient of two integers with |denominator| < |numerator| becomes the mixed
// number leaf.
void toMixedNumber(MExpression& e, int kind);
