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
    int kindFromDecimals() const;
    int kindFromFractions() const;
    bool buildStory(int s, MMathList& problem, MMathList& answer, int* k);

    void makeStory1(MMathList& problem, MMathList& answer, int* k);
    bool makeStory2(MMathList& problem, MMathList& answer, int* k);
    void makeStory3(MMathList& problem, MMathList& answer, int* k, bool fewer);
    void makeStory4(MMathList& problem, MMathList& answer, int* k);
    void makeStory5(MMathList& problem, MMathList& answer, int* k, bool extra);
    void makeStory6(MMathList& problem, MMathList& answer, int* k);
    void makeStory8(MMathList& problem, MMathList& answer, int* k);
    void makeStory9(MMathList& problem, MMathList& answer, int* k);
    void makeStory51(MMathList& problem, MMathList& answer, int* k);
    void makeStory52(MMathList& problem, MMathList& answer, int* k);
    void makeStory53(MMathList& problem, MMathList& answer, int* k);
    void makeStory54(MMathList& problem, MMathList& answer, int* k);
    void makeStory55(MMathList& problem, MMathList& answer, int* k, bool left);
    void makeStory57(MMathList& problem, MMathList& answer, int* k);
    void makeStory58(MMathList& problem, MMathList& answer, int* k);
    void makeStory59(MMathList& problem, MMathList& answer, int* k);

    MWordProblemAnswer m_answer;
};
