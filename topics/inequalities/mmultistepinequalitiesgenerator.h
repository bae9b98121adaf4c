#pragma once
// Multi-step inequalities: the multi-step equations' sides (like terms, distributing once or twice,
// the letter on one side or both) with <, <=, > or >= between them; some, when allowed, hold for
// every number or for none.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/inequalities/minequalitykey.h"
#include "topics/inequalities/mmultistepinequalitiesoptions.h"

class MLineGraph;

class MMultiStepInequalitiesGenerator
    : public MTopicGenerator<MMultiStepInequalitiesSettings, MMultiStepInequalitiesOptions>
{
    KELBOR_DECLARE_SERIAL(MMultiStepInequalitiesGenerator)
public:
    MMultiStepInequalitiesGenerator();

    MQuestion* generateQuestion() override;

    // The sides of one inequality and the relation between them; false when the builder found none.
    bool buildInequality(
        const MExpression& x, equationkit::SidePair& sides, int& relation, int maxPlaces) const;
};

namespace inequalitykit {

// The number line of a set that holds for every number (covered end to end) or for none (blank),
// over d .. d + 10 with d drawn in -10 .. 10.
MLineGraph constantLine(bool always);

} // namespace inequalitykit
