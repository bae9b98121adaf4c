#pragma once
// Random numbers between two bounds as printable maths (integers, decimals, fractions or mixed
// numbers, quotients) and linear expressions with a chosen value. Every draw comes from the calling
// thread's programRand() in a fixed order, so a seeded thread reproduces the same questions.
class MExpression;

// kind 3 integer, 1 decimal, 4 fraction or mixed number, 505 reduced quotient, 2 either of 4 and 505;
// any other kind gives the illegal node. excluded 0 excludes nothing; a denominator below 2 is drawn;
// places below 1 are drawn. Bounds that admit no acceptable value give the illegal node after a
// bounded number of draws.
MExpression& randomNumberExpression(
    MExpression& result, int lo, int hi, int kind, bool noZero, int excluded, int denominator, int places);
MExpression& makeRandomNumber(
    MExpression& result, int lo, int hi, int kind, bool noZero, int excluded, int denominator, int places);

// h*x + k (or k + h*x) whose value at x = xValue is target; h is drawn near target / xValue.
MExpression& makeLinearExpressionWithValue(MExpression& result, const MExpression& variable, int xValue,
    int target, int spread, int& coefficient, int& constant, bool positiveCoefficient);
MExpression& makeLinearExpression(MExpression& result, const MExpression& variable, int xValue, int target,
    int spread, bool positiveCoefficient);
