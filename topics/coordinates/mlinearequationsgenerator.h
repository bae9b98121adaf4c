#pragma once
// Writing the equation of a line given by a graph, its slope and y-intercept, an equation in some
// form or two points, in standard or slope-intercept form; wrong lines come from a chain of
// typical errors, each from the one before.
#include "framework/topic/mtopicgenerator.h"
#include "objects/mlinearequation.h"
#include "topics/coordinates/mlinearequationsoptions.h"

class MEquation;
class MMathList;

class MLinearEquationsGenerator : public MTopicGenerator<MLinearEquationsSettings, MLinearEquationsOptions>
{
    KELBOR_DECLARE_SERIAL(MLinearEquationsGenerator)
public:
    MLinearEquationsGenerator();

    MQuestion* generateQuestion() override;

    // The line, the printed problem and the texts; false when the arrangement kept showing the answer.
    bool buildProblem(MExpQuestion& question, MMathList& problem, MLinearEquation& line);
    // The line written in the asked form.
    void written(const MLinearEquation& line, MEquation& out) const;
};
