#pragma once
// Cheaper ways to the answers of the equality's own tests, for the trees a typed exercise and its
// expanded form give.

class MExpression;

// No nonzero leaf of e holds a symbol once normalised (e and pi count) and none is imaginary: the
// leaves the equality's test of two far-apart constants accepts, told in one walk, with at most one
// normalised copy of a leaf.
bool holdsOnlyRealNumbers(const MExpression& e);

class MTerm;

// a == b, told without a normalised copy where one of them is normalised and the other is a nonzero
// whole number times plain letters, each once and to a nonzero power, which normalising leaves as
// it is (the leaves of a typed tree against those of its expanded form).
bool sameTerms(const MTerm& a, const MTerm& b);

// The test holdsOnlyRealNumbers makes of one leaf's term.
bool isRealNumberTerm(const MTerm& term);

// Both tests of a constant in one walk: 1 when holdsOnlyRealNumbers(e) and e.evaluate(out) hold,
// with the value evaluate gives, to the bit; 0 when a leaf fails the first test; -1 when the walk
// cannot tell (no value found this way, or a tree too deep or too wide for it).
int realConstantValue(const MExpression& e, double& out);

// product is a finished product of two or more copies of one function node f of a letter, with a
// number or none, and other a finished tree, no quotient, that the collection of repeated factors
// leaves as it is and that holds no node of f's kind: the copies collect into a power of f that no
// part of other matches, so the two are unequal, told without the collected copies.
bool copiesApartFromFinished(const MExpression& product, const MExpression& other);
