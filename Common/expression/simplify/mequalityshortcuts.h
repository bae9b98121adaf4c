#pragma once
// Cheaper ways to the answers of the equality's own tests, for the trees a typed exercise and its
// expanded form give.

class MExpression;

// No nonzero leaf of e holds a symbol once normalised (e and pi count) and none is imaginary: the
// leaves the equality's test of two far-apart constants accepts, told in one walk, with at most one
// normalised copy of a leaf.
bool holdsOnlyRealNumbers(const MExpression& e);
