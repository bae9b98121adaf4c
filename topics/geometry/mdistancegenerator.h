#pragma once
// "Using the Distance Formula": the distance between two points given as ordered pairs or as a
// segment on a coordinate graph, exact or rounded to the nearest tenth.
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/mdistanceoptions.h"

class MDistanceGenerator : public MTopicGenerator<MDistanceSettings, MDistanceOptions>
{
    KELBOR_DECLARE_SERIAL(MDistanceGenerator)
public:
    static constexpr int kKind = 152;
    // The graph's window on both axes, whatever the size.
    static constexpr int kGraphReach = 5;

    MDistanceGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
    // The answer for a distance expression: simplified, or rounded to tenths.
    MExpression makeAnswer(const MExpression& distance) const;
};
