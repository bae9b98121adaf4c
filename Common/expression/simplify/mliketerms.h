#pragma once
// The work steps of MExpression::combineLikeTerms on a sum in which it finds nothing to combine: a
// caller that knows a second scan would find nothing spends them instead of scanning.

class MExpression;

long likeTermScanSteps(const MExpression& sum);
// The same steps spent one leaf at a time, up to the leaf where the scan would stop on a spent budget.
void spendLikeTermScan(const MExpression& sum);
