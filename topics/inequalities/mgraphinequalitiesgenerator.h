#pragma once
// Graphing inequalities: the letter (or its negation) against a number, graphed on a number line;
// or, the other way round, the inequality written for a given graph.
#include "framework/helpers/mequationsides.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/inequalities/mgraphinequalitiesoptions.h"
#include "topics/inequalities/minequalitykey.h"

class MGraphInequalitiesGenerator
    : public MTopicGenerator<MGraphInequalitiesSettings, MGraphInequalitiesOptions>
{
    KELBOR_DECLARE_SERIAL(MGraphInequalitiesGenerator)
public:
    // One drawn problem: the printed inequality and its exact solution.
    struct Built
    {
        MInequality problem;
        inequalitykit::Exact solution;
        equationkit::Rational boundary;
        int relation = MInequality::Less;
        bool negated = false;
        bool letterFirst = true;
    };

    MGraphInequalitiesGenerator();

    MQuestion* generateQuestion() override;

    void buildInequality(const MExpression& x, Built& out) const;
};
