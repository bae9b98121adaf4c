#pragma once
// "Simplifying Numeric Fractions": a fraction or mixed number with a common factor, to be written
// in lowest terms (as a mixed number when possible, or left improper).
#include "framework/topic/mtopicgenerator.h"
#include "notation/mmathlist.h"
#include "topics/numbers/msimplifyingnumericfractionsoptions.h"

class MSimplifyingNumericFractionsGenerator
    : public MTopicGenerator<MSimplifyingNumericFractionsSettings, MSimplifyingNumericFractionsOptions>
{
    KELBOR_DECLARE_SERIAL(MSimplifyingNumericFractionsGenerator)
public:
    static constexpr int kKind = 184;

    MSimplifyingNumericFractionsGenerator();
    MQuestion* generateQuestion() override;

    static int sizeLimit(int index);
    // The quotient num/den, as a mixed number when improper unless improper is kept.
    static MMathList fractionList(int num, int den, bool keepImproper);

private:
    bool buildFraction();
    void wrongCandidate(int& num, int& den);
    bool addWrongChoice(int index, MExpQuestion& q, int num, int den);
    void setTexts();

    int m_nLimit = 8;
    int m_nFormatUsed = 0;
    int m_nNum = 1;
    int m_nDen = 2;
    int m_nBigNum = 2;
    int m_nBigDen = 4;
    int m_usedNum[5] = {};
    int m_usedDen[5] = {};
    int m_nUsedCount = 0;
    MMathList m_problem;
    MMathList m_answer;
};
