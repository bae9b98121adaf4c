#pragma once
// Systems of two lines solved by graphing: one solution, or with the special cases parallel lines or
// the same line twice; optionally a plane to graph on, with the key's lines, point and answer in red.
#include "framework/topic/mtopicgenerator.h"
#include "topics/coordinates/meqsystemgraphingoptions.h"

class MEqSystemGraphingGenerator : public MTopicGenerator<MEqSystemGraphingSettings, MEqSystemGraphingOptions>
{
    KELBOR_DECLARE_SERIAL(MEqSystemGraphingGenerator)
public:
    MEqSystemGraphingGenerator();

    MQuestion* generateQuestion() override;

    // The side of the square plane in twips for a range.
    static double planeTwips(int range);
};
