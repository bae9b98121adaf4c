#pragma once
// One-step equations: the letter plus or minus a number, a number minus the letter, a number times
// the letter or the letter divided by a number, equal to a number; solved by one inverse operation.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/equations/monestepequationsoptions.h"

class MOneStepEquationsGenerator : public MTopicGenerator<MOneStepEquationsSettings, MOneStepEquationsOptions>
{
    KELBOR_DECLARE_SERIAL(MOneStepEquationsGenerator)
public:
    enum Type { Adding = 0, Subtracting = 1, Multiplying = 2, Dividing = 3 };

    // One drawn equation: the letter's side as printed and as exact terms, the other side c, the
    // number a the step undoes and the solution b.
    struct Built : equationkit::OneStep
    {
        bool mixedRight = false;
        bool letterFirst = true;
    };

    MOneStepEquationsGenerator();

    MQuestion* generateQuestion() override;

    void buildEquation(const MExpression& x, Built& out) const;
};
