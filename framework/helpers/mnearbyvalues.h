#pragma once
// Wrong answers that look like the right one: near the correct value v, on the same grid of steps,
// inside the given limits and never equal to v (approxEqual). Both routines make a window around v
// from the fraction, widen it until it offers enough candidates and draw until a candidate passes.
//
// A window that can never offer a passing candidate (a step or spacing that is not positive and
// finite, a NaN value, limits that exclude everything) gives NaN after a bounded number of draws: an
// invalid value the caller refuses.

// A multiple of step in the window [round((1 - fraction) v), round((1 + fraction) v)], kept strictly
// inside (lowerLimit, upperLimit) and widened by step until it spans minimumSteps steps. With
// roundToFivesOrTens and a step of 1, a window at least 20 wide may round the candidate to fives or tens.
double randomNearbyValue(double v, double step, double fraction, double lowerLimit, double upperLimit,
    bool roundToFivesOrTens, double floorLimit, int minimumSteps);

// Candidates about 2 spacing apart, each pulled toward v by a fraction of spacing that depends only on
// its index and v (so a question is stable), rounded to the step grid; never within spacing of v.
double randomJitteredNearbyValue(double v, double spacing, double step, double fraction, double lowerLimit,
    double upperLimit, double floorLimit, int minimumCandidates);
