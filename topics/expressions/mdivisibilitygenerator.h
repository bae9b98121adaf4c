#pragma once
// Divisibility: "is m divisible by d?" with the answers Yes and No, or which of the rule divisors
// (2, 3, 5, optionally 6 and 9, and 10) divide a number.
#include "framework/topic/mtopicgenerator.h"
#include "topics/expressions/mdivisibilityoptions.h"

#include <vector>

class MMathList;

class MDivisibilityGenerator : public MTopicGenerator<MDivisibilitySettings, MDivisibilityOptions>
{
    KELBOR_DECLARE_SERIAL(MDivisibilityGenerator)
public:
    MDivisibilityGenerator();

    MQuestion* generateQuestion() override;

    // The largest number of a question for a slider position (13 outside 0 ... 9).
    static int sizeLimitFor(int position);
    int sizeLimit() const { return sizeLimitFor(m_nNumberSize); }
    std::vector<int> ruleDivisors() const;
    // "2, 3, 5, 9, 10" for the rule divisors in use.
    CString divisorListText() const;
    // One wrong answer of the rules form, mentioning no divisor that is switched off.
    CString randomDivisorListText() const;

private:
    bool buildSingleNumberQuestion(MMathList& problem, CString& answer, int& number, int& divisor);
    void buildRulesQuestion(MMathList& problem, CString& answer, int& number);
};
