#pragma once
// The order of operations: evaluate a random numeric expression, or an algebraic one in two or three
// variables with the values to substitute.  The builders steer every sub-expression toward a target
// so that intermediate results stay whole and small.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/expressions/morderofopoptions.h"

class MOrderOfOpGenerator : public MTopicGenerator<MOrderOfOpSettings, MOrderOfOpOptions>
{
    KELBOR_DECLARE_SERIAL(MOrderOfOpGenerator)
public:
    // One variable of an algebraic question and its value.
    struct Variable
    {
        MExpression letter;
        MExpression value;
    };

    MOrderOfOpGenerator();

    MQuestion* generateQuestion() override;

    // ---- Builders ----
    void numberRange(int& lo, int& hi) const;
    static void numberRangeFor(int size, bool avoidNegatives, int& lo, int& hi);
    // A nonzero number of the set's format in [lo, hi]; hi 0 is the range's largest.
    MExpression randomNumber(int hi) const;
    MExpression buildNumericExpression(int steps, int target, bool noDivision, bool insideAbs) const;
    void chooseVariables(Variable (&variables)[3]) const;
    MExpression randomLeaf(const Variable (&variables)[3]) const;
    static bool evaluateWithValues(MExpression e, double& out, const Variable (&variables)[3]);
    MExpression buildAlgebraicExpression(
        int steps, const Variable (&variables)[3], bool noDivision, bool noAbs) const;
    void applyDisplayOptions(MExpression& e) const;

    // Drawn for each algebraic question: how many of the three variables the leaves use.
    int m_nVariableCount = 2;

private:
    int numberKind() const;
};
