#pragma once
// Writing scientific notation: a decimal (or a number almost in scientific notation, like
// 17 x 10^2) to write as m x 10^n, or m x 10^n to write as a decimal.  The numbers are exact
// decimals (MSciNumber), so every digit shown is the number's own.
#include "framework/topic/mtopicgenerator.h"
#include "notation/mmathobject.h"
#include "objects/mscinumber.h"
#include "topics/expressions/mscientificnotationoptions.h"

class MScientificNotationGenerator
    : public MTopicGenerator<MScientificNotationSettings, MScientificNotationOptions>
{
    KELBOR_DECLARE_SERIAL(MScientificNotationGenerator)
public:
    MScientificNotationGenerator();

    MQuestion* generateQuestion() override;

    int maxExponent() const { return maxExponentFor(m_nSize); }
    // The problem and answer of one drawn number; number is left in normal form.
    void makeProblemAndAnswer(
        MMathObject& problem, MMathObject& answer, MSciNumber& number, int key[2]) const;
};
