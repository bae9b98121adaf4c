#pragma once
// Two-step inequalities: the two-step equations' letter sides (a number times the letter plus a
// number, the letter divided by a number plus a number, or the letter plus a number all divided by
// a number) against a number with <, <=, > or >=; solved and, in the graph mode, graphed.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/inequalities/minequalitykey.h"
#include "topics/inequalities/mtwostepinequalitiesoptions.h"

class MTwoStepInequalitiesGenerator
    : public MTopicGenerator<MTwoStepInequalitiesSettings, MTwoStepInequalitiesOptions>
{
    KELBOR_DECLARE_SERIAL(MTwoStepInequalitiesGenerator)
public:
    MTwoStepInequalitiesGenerator();

    MQuestion* generateQuestion() override;
};
