#pragma once
// The work steps of MExpression::combineLikeTerms on a sum in which it finds nothing to combine: a
// caller that knows a second scan would find nothing spends them instead of scanning.

class MExpression;

long likeTermScanSteps(const MExpression& sum);
