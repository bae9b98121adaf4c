#pragma once
// Operations in scientific notation: a product or quotient of two numbers m x 10^n, or one raised
// to a whole power, answered in scientific notation with three decimals of the mantissa, rounded
// half up in exact decimals.
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "notation/mmathobject.h"
#include "objects/mscinumber.h"
#include "topics/expressions/mscinotoperationsoptions.h"

class MSciNotOperationsGenerator : public MTopicGenerator<MSciNotOperationsSettings, MSciNotOperationsOptions>
{
    KELBOR_DECLARE_SERIAL(MSciNotOperationsGenerator)
public:
    MSciNotOperationsGenerator();

    MQuestion* generateQuestion() override;

    int maxExponent() const { return maxExponentFor(m_nSize); }
    void makeProblemAndAnswer(MExpression& problem, MMathObject& answer, MSciNumber& a, MSciNumber& b,
        MSciNumber& result, int& n, int key[3]) const;
};
