#pragma once
// "Two-Step Equation Word Problems": stories whose unknown solves a two-step linear equation, each
// built backwards from its answer so the numbers come out whole.
#include "framework/topic/mtopicgenerator.h"
#include "topics/wordproblems/mtwostepwordproblemsoptions.h"
#include "topics/wordproblems/mwordproblemanswer.h"

class MExpression;
class MMathList;

class MTwoStepWordProblemsGenerator
    : public MTopicGenerator<MTwoStepWordProblemsSettings, MTwoStepWordProblemsOptions>
{
    KELBOR_DECLARE_SERIAL(MTwoStepWordProblemsGenerator)
public:
    static constexpr int kKind = 180;

    MTwoStepWordProblemsGenerator();
    MQuestion* generateQuestion() override;

    // The story drawn (0 when none could be built); keys[0] is the story, keys[1] ... keys[5] its numbers.
    int makeStory(MMathList& problem, MMathList& answer, int keys[6]);
    // Story s built directly, with the reset and person draw of makeStory.
    bool makeStory(int s, MMathList& problem, MMathList& answer, int keys[6]);
    const MWordProblemAnswer& answerState() const { return m_answer; }

private:
    bool buildStory(int s, MMathList& problem, MMathList& answer, int* k);
    int numberKind() const { return m_nNumberFormat == 1 ? 1 : 3; }
    // A number of the story's kind with the story's decimal places.
    MExpression draw(int lo, int hi, int& key) const;

    void makeStory1(MMathList& problem, MMathList& answer, int* k);
    void makeStory2(MMathList& problem, MMathList& answer, int* k);
    void makeStory3(MMathList& problem, MMathList& answer, int* k);
    void makeStory4(MMathList& problem, MMathList& answer, int* k);
    void makeStory5(MMathList& problem, MMathList& answer, int* k);
    void makeStory21(MMathList& problem, MMathList& answer, int* k);
    void makeStory22(MMathList& problem, MMathList& answer, int* k);
    void makeStory41(MMathList& problem, MMathList& answer, int* k);
    void makeStory42(MMathList& problem, MMathList& answer, int* k);
    void makeStory61(MMathList& problem, MMathList& answer, int* k);
    void makeStory62(MMathList& problem, MMathList& answer, int* k);
    void makeStory81(MMathList& problem, MMathList& answer, int* k);
    void makeStory82(MMathList& problem, MMathList& answer, int* k);

    MWordProblemAnswer m_answer;
    CString m_objectPronoun; // "him" or "her"
    int m_decimalPlaces = 1;
};
