#pragma once
// Multi-step equations: like terms to combine, products to distribute once or twice, the letter on
// one side or both, and (when allowed) identities and equations without solution.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/equations/mmultistepequationsoptions.h"

class MMultiStepEquationsGenerator
    : public MTopicGenerator<MMultiStepEquationsSettings, MMultiStepEquationsOptions>
{
    KELBOR_DECLARE_SERIAL(MMultiStepEquationsGenerator)
public:
    MMultiStepEquationsGenerator();

    MQuestion* generateQuestion() override;

    // The two sides of one equation from the builder of the complexity, their improper fractions
    // written as mixed numbers at 66 %, and both read back from their linear text; false when the
    // builder found nothing.
    bool buildEquation(const MExpression& x, equationkit::SidePair& sides) const;
};
