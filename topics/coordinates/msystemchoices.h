#pragma once
// What the two systems topics share: the answer texts of the special systems and the random walk of
// wrong answers that starts at the solution.
#include "notation/mmathlist.h"

class MOrderedPair;

namespace systemkit {

extern const char* const kNoSolution;
extern const char* const kInfinitelyMany;

// One step of the walk: signs turned, coordinates redrawn within range or exchanged, each by its own
// chance; the changes stay in base.  out is the pair (or its x with xOnly), now and then one of the
// two special texts instead.
void perturbSolution(MOrderedPair& base, MMathList& out, int range, bool xOnly);

// The answer of a system: the pair or its x for one solution, else the outcome's text.
MMathList answerOf(int outcome, const MOrderedPair& solution, bool xOnly);

} // namespace systemkit
