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
