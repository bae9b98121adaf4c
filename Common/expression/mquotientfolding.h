#pragma once
// Deep continued fractions, folded before the work on them doubles with every level.

class MExpression;

// Quotients inside quotients down the deepest path: a continued fraction of depth n has n.
int quotientNesting(const MExpression& e);

// The simplifiers bring every inner fraction of a continued fraction into each level above it, so
// their work doubles with each level although the whole folds into one quotient.  Folded from the
// innermost quotient out, each level is one small fraction over the one below.
constexpr int kFoldedQuotientNesting = 5;

// A tree of five or more nested quotients becomes the expanded form of each quotient in turn, the
// innermost first, so that every level is one small fraction over the one below; e stays as it is
// when that leaves the nesting as deep.
void foldDeepQuotients(MExpression& e);
