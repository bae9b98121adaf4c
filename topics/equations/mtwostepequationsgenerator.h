#pragma once
// Two-step equations: a number times the letter plus a number, the letter divided by a number plus
// a number, or (when allowed) the letter plus a number, all divided by a number.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/equations/mtwostepequationsoptions.h"

class MTwoStepEquationsGenerator : public MTopicGenerator<MTwoStepEquationsSettings, MTwoStepEquationsOptions>
{
    KELBOR_DECLARE_SERIAL(MTwoStepEquationsGenerator)
public:
    MTwoStepEquationsGenerator();

    MQuestion* generateQuestion() override;

    // The letter's side S and the other side R of one equation with the solution s; false when no
    // equation was found within the draws.
    bool buildEquation(const MExpression& x, equationkit::Side& S, equationkit::Side& R,
        equationkit::Rational& s, int& type) const;
};
