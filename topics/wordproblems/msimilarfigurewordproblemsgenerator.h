#pragma once
// "Similar Figure Word Problems": scale models, shadows of two objects side by side and distances on a
// map, each told as a short story.
#include "framework/topic/mtopicgenerator.h"
#include "topics/wordproblems/msimilarfigurewordproblemsoptions.h"
#include "topics/wordproblems/mwordproblemanswer.h"

class MMathList;

class MSimilarFigureWordProblemsGenerator
    : public MTopicGenerator<MSimilarFigureWordProblemsSettings, MSimilarFigureWordProblemsOptions>
{
    KELBOR_DECLARE_SERIAL(MSimilarFigureWordProblemsGenerator)
public:
    static constexpr int kKind = 182;
    enum Story { ScaleModel = 1, Shadow = 11, Map = 21 };

    MSimilarFigureWordProblemsGenerator();
    MQuestion* generateQuestion() override;

    // The story code drawn (0 when the story could not be built); keys[0] is the code.
    int makeProblem(MMathList& problem, MMathList& answer, int keys[6]);
    // The story of one code built directly, with the reset and person draw of makeProblem.
    bool makeStory(int code, MMathList& problem, MMathList& answer, int keys[6]);
    const MWordProblemAnswer& answerState() const { return m_answer; }

private:
    void updateTexts() override;
    bool buildStory(int code, MMathList& problem, MMathList& answer, int* k);
    bool makeScaleModelProblem(MMathList& problem, MMathList& answer, int* k);
    bool makeShadowProblem(MMathList& problem, MMathList& answer, int* k);
    bool makeMapProblem(MMathList& problem, MMathList& answer, int* k);

    MWordProblemAnswer m_answer;
};
