#pragma once
// The values of x a solve-for-x angle question may offer: at each of them every angle of the figure
// still has a measure it could have.  A wrong x that makes a labelled angle 0° or negative is ruled
// out at a glance.
#include <vector>

class MExpression;

struct MAngleLabel
{
    const MExpression* expression;
    // The measure the angle stays below, degrees: 90 for a part of a right angle, 180 for an angle of
    // a convex figure, 360 for the rest of a turn.
    double below;
};

struct MPossibleX
{
    int lo = 1;
    int hi = 0;
    bool contains(int x) const { return x >= lo && x <= hi; }
    // Whole values of the range within reach of the answer, the answer aside.
    int othersNear(int answer, int reach) const;
    // One of the values within reach of the answer, drawn; the answer itself when there is none.
    int drawNear(int answer, int reach) const;
};

// The whole x at which every label, read as a linear expression in x, lies strictly between 0 and its
// bound; empty (lo > hi) when there is none.
MPossibleX possibleValuesOfX(const std::vector<MAngleLabel>& labels);
