#pragma once
// "Greatest Common Factor": the GCF of two or three positive integers or monomials.
#include "framework/topic/mtopicgenerator.h"
#include "topics/numbers/mcommonfactoroptions.h"

class MGCFGenerator : public MTopicGenerator<MCommonFactorSettings, MGCFOptions>
{
    KELBOR_DECLARE_SERIAL(MGCFGenerator)
public:
    static constexpr int kKind = 160;

    MGCFGenerator();
    MQuestion* generateQuestion() override;
};
