#pragma once
// "Least Common Multiple": the LCM of two or three positive integers or monomials.
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/mcommonfactoroptions.h"

class MLCMGenerator : public MTopicGenerator<MCommonFactorSettings, MLCMOptions>
{
    KELBOR_DECLARE_SERIAL(MLCMGenerator)
public:
    static constexpr int kKind = 161;

    MLCMGenerator();
    MQuestion* generateQuestion() override;
};
