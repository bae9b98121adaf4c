#pragma once
// One-step inequalities: the letter plus or minus a number, a number minus the letter, a number times
// the letter or the letter divided by a number, against a number with <, <=, > or >=; solved by one
// inverse operation, and in the graph mode graphed on a number line.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/inequalities/minequalitykey.h"
#include "topics/inequalities/monestepinequalitiesoptions.h"

class MOneStepInequalitiesGenerator
    : public MTopicGenerator<MOneStepInequalitiesSettings, MOneStepInequalitiesOptions>
{
    KELBOR_DECLARE_SERIAL(MOneStepInequalitiesGenerator)
public:
    enum Type { Adding = 0, Subtracting = 1, Multiplying = 2, Dividing = 3 };

    // One drawn inequality: the letter's side as printed and as exact terms, the other side c, the
    // number a the step undoes and the boundary b of the solution.
    struct Built : equationkit::OneStep
    {
        int relation = MInequality::Less;
        bool letterFirst = true;
    };

    MOneStepInequalitiesGenerator();

    MQuestion* generateQuestion() override;

    void buildInequality(const MExpression& x, Built& out) const;
};
