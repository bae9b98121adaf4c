/*
 * Solves linear inequalities in exact fractions and builds answers, number lines and wrong choices
 * from the result. A relation is split into direction and strictness by isLess and isInclusive,
 * changed, and put together again by relationWith. The exactSolution functions give the ray,
 * solvedKey compares it with the engine's own solution before it becomes a printed key, and
 * addWrongRays varies it to fill the remaining choices. Several functions return false to ask the
 * caller to draw again or give up.
 */
#include "minequalitykey.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "framework/topic/mtopicgenerator.h"
#include "graphs/mheldgraphs.h"
#include "graphs/mlinegraph.h"
#include "notation/mheldmaths.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <cmath>
#include <set>
#include <tuple>

using equationkit::Rational;

namespace inequalitykit {

int randomRelation()
{
    static const int relations[]
        = {MInequality::Less, MInequality::LessOrEqual, MInequality::Greater, MInequality::GreaterOrEqual};
    return relations[randomInt(0, 3)];
}

int relationWith(bool less, bool inclusive)
{
    if (less)
        return inclusive ? MInequality::LessOrEqual : MInequality::Less;
    return inclusive ? MInequality::GreaterOrEqual : MInequality::Greater;
}

bool isLess(int relation)
{
    return relation == MInequality::Less || relation == MInequality::LessOrEqual;
}

bool isInclusive(int relation)
{
    return relation == MInequality::LessOrEqual || relation == MInequality::GreaterOrEqual;
}

// For -2x + 3 < 7 the negative coefficient turns the direction once, giving x > -2. For 7 < -2x +
// 3 it turns twice, giving x < -2. Strictness never changes, and out is left alone when the
// coefficient is 0.
bool exactSolution(
    const equationkit::Side& letterSide, const Rational& c, int relation, bool letterFirst, Exact& out)
{
    const Rational p = letterSide.p();
    if (p.isZero())
        return false;
    bool less = isLess(relation);
    // c rel L reads L rel' c with the direction turned.
    if (!letterFirst)
        less = !less;
    // Dividing by a negative coefficient turns it once more.
    if (p.isNegative())
        less = !less;
    out.relation = relationWith(less, isInclusive(relation));
    out.value = (c - letterSide.q()) / p;
    return true;
}

// Moves everything to the left: 2x + 1 <= 5x - 8 gives p = -3 and q = 9, so the direction turns
// and the result is x >= 3. out is written only for a Ray.
Reach exactSolution(const equationkit::Side& left, const equationkit::Side& right, int relation, Exact& out)
{
    // (p x + q) relation 0.
    const Rational p = left.p() - right.p();
    const Rational q = left.q() - right.q();
    // The letter has cancelled, so the constant alone decides: 2x + 1 < 2x + 4 leaves -3 < 0,
    // which always holds. At q = 0 the inclusive relations hold and the strict ones do not.
    if (p.isZero()) {
        bool holds = false;
        switch (relation) {
        case MInequality::Less:
            holds = q < Rational(0);
            break;
        case MInequality::Greater:
            holds = Rational(0) < q;
            break;
        case MInequality::LessOrEqual:
            holds = !(Rational(0) < q);
            break;
        default:
            holds = !(q < Rational(0));
            break;
        }
        return holds ? Reach::Always : Reach::Never;
    }
    // The inequality test acts as an exclusive or: the direction turns exactly when p is negative.
    const bool less = isLess(relation) != p.isNegative();
    out.relation = relationWith(less, isInclusive(relation));
    out.value = -q / p;
    return Reach::Ray;
}

// key is assigned only after every check has passed, so a false return leaves the caller's value
// as it was.
bool solvedKey(const MInequality& printed, const MExpression& x, const Exact& exact, int format,
    MInequality& key, bool mixed)
{
    MInequality solved;
    if (!printed.solve(solved))
        return false;
    if (solved.relationCode() != exact.relation)
        return false;
    // The solver must leave the bare letter on the left; a solution written the other way round is
    // refused.
    if (!(solved.leftRef() == x))
        return false;
    double v = 0;
    const MExpression& value = solved.rightRef();
    if (value.hasVariables(true) || !value.evaluate(v) || !std::isfinite(v))
        return false;
    // The tolerance is absolute up to 1 and relative beyond it: at 1000 a difference of 1e-6 still
    // passes.
    if (std::fabs(v - exact.value.value()) > 1e-9 * std::max(1.0, std::fabs(v)))
        return false;
    if (format == equationkit::Decimals) {
        const int places = exact.value.decimalPlaces();
        if (places < 0 || places > 3)
            return false;
    }
    // The key prints the exact value in the question's format (a decimal as a decimal, an improper
    // fraction as the fraction), so nothing the solver rounded reaches it.
    key = MInequality(x, exact.relation, equationkit::numberExpression(exact.value, format, mixed));
    return true;
}

MLineGraph numberLine(const Exact& solution, int lowMargin, double widthInches)
{
    // Integer division drops the fraction toward zero: 7/2 with a margin of 4 gives a line from -1
    // to 9. With margins of 2 to 8 the boundary stays more than one unit from both ends, for
    // negative fractions too.
    const int v = int(solution.value.num() / solution.value.den());
    MLineGraph line;
    line.setRangeAndWidth(v - lowMargin, v - lowMargin + 10, widthInches);
    const double b = solution.value.value();
    if (isLess(solution.relation))
        line.addInterval(MInterval(false, -MInterval::kInfinity, b, isInclusive(solution.relation)));
    else
        line.addInterval(MInterval(isInclusive(solution.relation), b, MInterval::kInfinity, false));
    return line;
}

MMathList choiceLine(const MInequality& written, const MLineGraph* line)
{
    return choiceLine(MMathObject(written), line);
}

MMathList choiceLine(const MMathObject& written, const MLineGraph* line)
{
    MMathList out {written};
    if (line) {
        out.append(MMathObject(CString(" :  ")));
        out.append(MMathObject(holdMaths(*line)));
    }
    return out;
}

// The caller may have filled earlier slots, so filling starts at index. A false return can leave
// some choices already set, and the question should then be dropped.
bool addWrongRays(MExpQuestion& q, int index, const MExpression& x, const Exact& answer, int lo, int hi,
    int format, bool mixed, bool graphing, int maxPlaces)
{
    // How a choice reads, and so how its graph reads: the ray of x < 3 is the open ray below 3.
    using Reading = std::tuple<int, qint64, qint64>;
    auto reading = [](const Exact& e) { return Reading {e.relation, e.value.num(), e.value.den()}; };
    std::set<Reading> written {reading(answer)};
    // Carried from try to try, even after a rejection, so each step changes either the relation or
    // the value and keeps the other.
    Exact wrong = answer;
    int reference = answer.relation;
    for (int attempt = 0; index <= 4; ++attempt) {
        if (attempt > topickit::kMaxDraws)
            return false;
        // Only the direction is drawn, and it may come out unchanged. Strictness comes from
        // reference, which starts at the answer, so every ray added here is as strict or inclusive
        // as the answer: x < 3 can lead to x > 3 but not to x >= 3.
        if (percentChance(50))
            wrong.relation = relationWith(percentChance(50), isInclusive(reference));
        else
            wrong.value = equationkit::drawNumber(lo, hi, format, false);
        // A value with too many places stays in wrong, so tries keep failing here until a new
        // value is drawn.
        if (format == equationkit::Decimals && wrong.value.decimalPlaces() > maxPlaces)
            continue;
        // A line that shows another set than its choice writes contradicts itself: each choice is
        // one claim, graphed as written.
        if (written.count(reading(wrong)))
            continue;
        const MInequality shown(x, wrong.relation, equationkit::numberExpression(wrong.value, format, mixed));
        const MLineGraph line = numberLine(wrong, randomInt(2, 8), 1.3);
        if (!q.setChoice(index, choiceLine(shown, graphing ? &line : nullptr), false))
            continue;
        written.insert(reading(wrong));
        reference = wrong.relation;
        ++index;
    }
    return true;
}

} // namespace inequalitykit
