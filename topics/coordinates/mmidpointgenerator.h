#pragma once
// The midpoint of a segment given by two endpoints, as ordered pairs of integers, fractions or
// decimals, or drawn between two lattice points on a small grid; wrong choices model the other
// endpoint, half the difference and each point's own average.
#include "framework/topic/mtopicgenerator.h"
#include "objects/morderedpair.h"
#include "topics/coordinates/mmidpointoptions.h"

class MMathList;

class MMidpointGenerator : public MTopicGenerator<MMidpointSettings, MMidpointOptions>
{
    KELBOR_DECLARE_SERIAL(MMidpointGenerator)
public:
    MMidpointGenerator();

    MQuestion* generateQuestion() override;

    // The endpoints a and b, the printed problem, the finished midpoint and the key numbers.
    void buildProblem(
        MMathList& problem, MOrderedPair& midpoint, MOrderedPair& a, MOrderedPair& b, int key[6]) const;
    // Choices 1 to 4; false when no distinct random pair could be found.
    bool addWrongChoices(MExpQuestion& question, const MOrderedPair& a, const MOrderedPair& b) const;
    // The pair simplified as the answer is: decimals rounded to thousandths, or mixed numbers.
    MOrderedPair finished(MExpression x, MExpression y) const;
};
