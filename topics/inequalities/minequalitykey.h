#pragma once
// The key of a printed linear inequality, worked out from its exact terms and accepted only when the
// engine's solver agrees; and the number line that graphs a solved inequality.
#include "framework/helpers/mequationsides.h"
#include "objects/minequality.h"

class MExpQuestion;
class MLineGraph;
class MMathList;
class MMathObject;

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
// mixed writes an improper fraction as a mixed number.
bool solvedKey(const MInequality& printed, const MExpression& x, const Exact& exact, int format,
    MInequality& key, bool mixed = false);

// A number line of 10 units holding the solution, its value at least lowMargin units inside the low end.
MLineGraph numberLine(const Exact& solution, int lowMargin, double widthInches);

// <, <=, > or >=, one chance in four each.
int randomRelation();

// The strict and the inclusive relation of one direction.
int relationWith(bool less, bool inclusive);
bool isLess(int relation);
bool isInclusive(int relation);

// A choice: the written inequality (or set), and when graphing " :  " and the number line.
MMathList choiceLine(const MMathObject& written, const MLineGraph* line);
MMathList choiceLine(const MInequality& written, const MLineGraph* line);

// How the letter of left relation right from their exact terms: one ray, every number or none.
enum class Reach { Ray, Always, Never };
Reach exactSolution(const equationkit::Side& left, const equationkit::Side& right, int relation, Exact& out);

// Wrong choices at index .. 4 for an answer x relation value: the relation turned with its
// strictness kept (reference: the last relation written), or a new boundary drawn in lo .. hi of the
// format; when graphing, each line shows the set its choice writes. Distinct as written, and so
// as pictures. False when the draws ran out.
bool addWrongRays(MExpQuestion& q, int index, const MExpression& x, const Exact& answer, int lo, int hi,
    int format, bool mixed, bool graphing, int maxPlaces = 3);

} // namespace inequalitykit
