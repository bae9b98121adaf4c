#pragma once
// The slope of a line given on a small plane, through two points or by its equation (stored documents
// may also ask for a parallel or perpendicular line's slope); "Undefined" for a vertical line.
#include "framework/topic/mtopicgenerator.h"
#include "topics/coordinates/mslopeoptions.h"

class MExpression;

class MSlopeGenerator : public MTopicGenerator<MSlopeSettings, MSlopeOptions>
{
    KELBOR_DECLARE_SERIAL(MSlopeGenerator)
public:
    MSlopeGenerator();

    MQuestion* generateQuestion() override;

    // The answer m (an illegal slope is "Undefined") in choice 0, then its negative, reciprocal and
    // negative reciprocal, then random slopes and their negatives; false when no five distinct ones
    // could be found.
    static bool addSlopeChoices(MExpQuestion& question, const MExpression& m);
};
