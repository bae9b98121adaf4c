#pragma once
// "Squares and Square Roots": the root of a perfect square written exactly, or of any number rounded
// to a whole number or a tenth, optionally the negative root.
#include "framework/topic/mtopicgenerator.h"
#include "topics/geometry/msquarerootoptions.h"

class MSquareRootGenerator : public MTopicGenerator<MSquareRootSettings, MSquareRootOptions>
{
    KELBOR_DECLARE_SERIAL(MSquareRootGenerator)
public:
    static constexpr int kKind = 166;

    MSquareRootGenerator();
    MQuestion* generateQuestion() override;

    // The directions and description of the current settings.
    void updateTexts() override;
};
