#pragma once
// "Proportion Word Problems": money changed at an exchange rate, groceries bought at a price, and a
// shape enlarged or reduced, each told as a short story.
#include "framework/topic/mtopicgenerator.h"
#include "topics/wordproblems/mproportionwordproblemsoptions.h"
#include "topics/wordproblems/mwordproblemanswer.h"

class MMathList;

class MProportionWordProblemsGenerator
    : public MTopicGenerator<MProportionWordProblemsSettings, MProportionWordProblemsOptions>
{
    KELBOR_DECLARE_SERIAL(MProportionWordProblemsGenerator)
public:
    static constexpr int kKind = 183;
    enum Story { ExchangeRate = 1, Cost = 11, Scale = 21 };

    MProportionWordProblemsGenerator();
    MQuestion* generateQuestion() override;

    // The story code drawn (0 when the story could not be built); keys[0] is the code, keys[1] ...
    // keys[5] its numbers.
    int makeProblem(MMathList& problem, MMathList& answer, int keys[6]);
    // The story of one code built directly, with the reset and person draw of makeProblem.
    bool makeStory(int code, MMathList& problem, MMathList& answer, int keys[6]);
    const MWordProblemAnswer& answerState() const { return m_answer; }

private:
    // The directions and description the settings give.
    void updateTexts() override;
    bool buildStory(int code, MMathList& problem, MMathList& answer, int* k);
    bool makeExchangeRateProblem(MMathList& problem, MMathList& answer, int* k);
    bool makeCostProblem(MMathList& problem, MMathList& answer, int* k);
    bool makeScaleProblem(MMathList& problem, MMathList& answer, int* k);

    MWordProblemAnswer m_answer;
};
