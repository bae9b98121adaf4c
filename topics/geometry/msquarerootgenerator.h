#pragma once
// "Squares and Square Roots": the root of a perfect square written exactly, or of any number rounded
// to a whole number or a tenth, optionally the negative root.
#include "framework/topic/mquantitycap.h"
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
    // How many different questions the settings can make: a perfect square, or a whole number
    // under the root, is one question a number.  topicquantity::kMany for decimals.
    static int questionCapacity(const MSquareRootSettings& settings);
};
