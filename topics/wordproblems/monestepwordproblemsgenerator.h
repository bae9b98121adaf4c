#pragma once
// "One-Step Equation Word Problems": short stories answered by one addition or subtraction (stories
// 1 to 10) or one multiplication or division (stories 51 to 59).
#include "framework/topic/mtopicgenerator.h"
#include "topics/wordproblems/monestepwordproblemsoptions.h"
#include "topics/wordproblems/mwordproblemanswer.h"

class MMathList;

class MOneStepWordProblemsGenerator
    : public MTopicGenerator<MOneStepWordProblemsSettings, MOneStepWordProblemsOptions>
{
    KELBOR_DECLARE_SERIAL(MOneStepWordProblemsGenerator)
public:
    static constexpr int kKind = 179;

    MOneStepWordProblemsGenerator();
    MQuestion* generateQuestion() override;

    // Whether the settings admit story s.
    bool admits(int story) const;
    // The story drawn, or 0 when no story is admitted; keys[0] is the story, keys[1] ... keys[5] its
    // numbers.  The answer state holds what the choices need.
    int makeProblem(MMathList& problem, MMathList& answer, int keys[6]);
    // The story s built directly (the dispatcher's reset and person draw included).
    bool makeStory(int s, MMathList& problem, MMathList& answer, int keys[6]);
    const MWordProblemAnswer& answerState() const { return m_answer; }

private:
    // The description the complexity gives.
    void updateTexts() override;
    // Story s drawn from its row of the story table and written in one of its sentences.
    bool buildStory(int s, MMathList& problem, MMathList& answer, int* k);

    MWordProblemAnswer m_answer;
};
