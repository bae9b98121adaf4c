#pragma once
// Sums of table values of the 15-degree family and whole numbers, whose exact values lie in the
// field of sqrt(2), sqrt(3) and sqrt(6): the value is worked out there once and the tree built as
// the sum, root and quotient rules leave it, without their common bottoms and like-root merges.

class MExpression;
class MTransformOptions;

// n sin(a) + m cos(a) or n cos(a) + m sin(a) as typed, at one whole angle whose kept values are
// (sqrt(6) +- sqrt(2)) / 4 up to sign, n and m whole numbers other than 0: where both roots stay and
// the sum keeps a bottom, sum becomes (A sqrt(6) + B sqrt(2)) / d in lowest terms, the roots in the
// order of the first value (of the second, where n alone cancels the first's bottom), every node as
// the rules leave it.  False, sum untouched, otherwise.
bool addTableValuesOverFour(MExpression& sum, MTransformOptions* options);

// n f(a) + m g(a) as typed, either way round, at one whole angle where the kept value of f is
// sqrt(6) and sqrt(2) each times +-1 without a bottom (sec, csc) and that of g the same over 4, m
// not a multiple of 4, n and m whole numbers other than 0: sum becomes the two merged root terms
// over the bottom m leaves, in the order of f's value, their numbers raw where they share one
// other than themselves, every node as the rules leave it.  False, sum untouched, otherwise.
bool addRootPairToValueOverFour(MExpression& sum, MTransformOptions* options);

// n f(a) + m g(b) as typed, n and m whole numbers other than 0, the kept values of f(a) and g(b)
// rational numbers, or sqrt(3) or sqrt(2) times a rational number, or, at angles of the 30- or
// 45-degree family of that root, one of each: two rational values become their rational sum, a
// settled whole number or the quotient of two raw ones, and two multiples of one root that cancel
// 0; where the sum keeps a bottom, sum becomes k sqrt(r) / d in lowest terms, k and d raw, or
// sqrt(r) / d with d settled for k = 1, or (w + k sqrt(r)) / d, the term that came without a bottom
// first, every node as the rules leave it.  False, sum untouched, otherwise.
bool addRootMultiples(MExpression& sum, MTransformOptions* options);

// n f(a) + m g(a) as typed at one whole angle, the kept values of f and g each sqrt(6) and sqrt(2)
// times +-1 without a bottom or over 4 times a multiple of 4 (sec, csc, 4 sin, 4 cos): sum becomes
// the merged root terms in f's order, one alone where the other cancels, each number or root raw
// or settled as the like-term merge leaves it.  False, sum untouched, where both cancel or otherwise.
bool addRootPairsWithoutBottoms(MExpression& sum, MTransformOptions* options);

// The four sums above of two typed values, tried in their order where one reading of the two kept
// values finds the shapes they take: sums of sqrt(6) and sqrt(2) terms for the first three,
// rational numbers or multiples of one root for addRootMultiples.  The same outcome as trying each
// in turn, without each reading both values again to refuse.
bool addTypedTableValues(MExpression& sum, MTransformOptions* options);
