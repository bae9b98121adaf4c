#pragma once
// Graphing a line given by its intercepts or by an equation; the choices are small planes, the
// correct line and four mirror-image mistakes, and the key draws the line in red on the student's
// plane.
#include "framework/topic/mtopicgenerator.h"
#include "objects/mlinearequation.h"
#include "topics/coordinates/mgraphlineoptions.h"

class MGeometryGraph;
class MMathList;

class MGraphLineGenerator : public MTopicGenerator<MGraphLineSettings, MGraphLineOptions>
{
    KELBOR_DECLARE_SERIAL(MGraphLineGenerator)
public:
    MGraphLineGenerator();

    MQuestion* generateQuestion() override;

    // The line and the printed problem; key holds k1 ... k6.
    void buildProblem(MMathList& problem, MLinearEquation& line, int key[6]) const;
    // A small plane with the line in blue, as a choice shows it.
    static std::unique_ptr<MGeometryGraph> choicePlane(const MLinearEquation& line);
};
