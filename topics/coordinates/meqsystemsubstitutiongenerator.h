#pragma once
// Systems of two linear equations with integer coefficients, one or both solved for y so that one
// can be substituted into the other; one solution, or with the special cases none or infinitely many.
#include "framework/topic/mtopicgenerator.h"
#include "objects/morderedpair.h"
#include "topics/coordinates/meqsystemsubstitutionoptions.h"

class MMathList;

class MEqSystemSubstitutionGenerator
    : public MTopicGenerator<MEqSystemSubstitutionSettings, MEqSystemSubstitutionOptions>
{
    KELBOR_DECLARE_SERIAL(MEqSystemSubstitutionGenerator)
public:
    // One built system: a x + b y = g1 and c x + d y = g2 as drawn, the printed problem, the
    // outcome (MLinearSystem's codes) and the solution of a system with one.
    struct System
    {
        int a = 0, b = 0, g1 = 0, c = 0, d = 0, g2 = 0;
        int outcome = 0;
        MOrderedPair solution;
        bool solvedFirst = true; // the equation solved for y is printed first
    };

    MEqSystemSubstitutionGenerator();

    MQuestion* generateQuestion() override;

    // Crossing lines through their solution (x0, y0); false when no such draw was found.
    bool pickCoefficients(int& a, int& b, int& c, int& d, int& x0, int& y0) const;
    // The system, its printed problem in problem; false when no system passed the checks (the
    // constants within 3N, the printed equations solved to the outcome and solution drawn).
    bool buildSystem(System& out, MMathList& problem) const;
};
