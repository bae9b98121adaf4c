#pragma once
// Random draws shared by the question generators and the statistics model.

struct MPythagoreanTriple
{
    int a; // shorter leg
    int b; // longer leg
    int c; // hypotenuse
};

// The 48 primitive triples with a < b < c, a <= 65 and c < 1000, ordered by a and then b.
const MPythagoreanTriple* pythagoreanTriples(int& count);

// One of the primitive triples whose three sides are at most largestSide, each with equal chance; the
// outputs stay untouched when none qualifies, and no number is drawn when exactly one does.
void pickPythagoreanTriple(int& shorterLeg, int& longerLeg, int& hypotenuse, int largestSide);
// mean + spread * z for an approximately standard normal z (twelve draws of programRand() % 256),
// rounded half away from zero to a multiple of step (not rounded for step 0).
double randomNormal(double spread, double mean, double step);
// A value in [0, 1] that depends only on the input: varies values in a way that repeats for the same
// question. Defined for every input, including NaN and values whose powers leave the int range.
double seededFraction(double value);
// start + j for j = 0 ... end - start, drawn with weight j + 1 from the statistics engine: for (1, 4)
// the value 4 comes with probability 4/10. 0 when end < start; start, without drawing, when they are equal.
int risingRandomInRange(int start, int end);
