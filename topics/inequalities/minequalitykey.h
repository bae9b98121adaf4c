#pragma once
// The key of a printed linear inequality, worked out from its exact terms and accepted only when the
// engine's solver agrees; and the number line that graphs a solved inequality.
#include "framework/helpers/mequationsides.h"
#include "objects/minequality.h"

class MLineGraph;

namespace inequalitykit {

// p·x + q (letter side) against the number c, the letter's side first or second.
struct Exact
{
    int relation = MInequality::Less; // of the solved form x relation value
    equationkit::Rational value;
};

// The solved form of (letter side) relation c, or of c relation (letter side) when !letterFirst;
// false when the letter's coefficient is 0.
bool exactSolution(const equationkit::Side& letterSide, const equationkit::Rational& c, int relation,
    bool letterFirst, Exact& out);

// x relation value as the key prints it, checked against MInequality::solve of the printed inequality:
// false (draw again) when the solver refuses, or its relation or value differ from the exact ones.
bool solvedKey(
    const MInequality& printed, const MExpression& x, const Exact& exact, int format, MInequality& key);

// A number line of 10 units holding the solution, its value at least lowMargin units inside the low end.
MLineGraph numberLine(const Exact& solution, int lowMargin, double widthInches);

// The strict and the inclusive relation of one direction.
int relationWith(bool less, bool inclusive);
bool isLess(int relation);
bool isInclusive(int relation);

} // namespace inequalitykit
