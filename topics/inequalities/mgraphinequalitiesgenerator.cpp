/*
 * Makes questions that either ask for the graph of an inequality or show a graph and ask for its
 * inequality. One drawing step picks the boundary, relation and written form and works out the
 * exact solution; that solution then supplies the graph, the right choice and the starting point
 * for the wrong ones. Choices are compared as pairs of relation and boundary, so the same test
 * serves drawn graphs and written forms. A question that cannot be completed within its draw
 * limits is refused.
 */
#include "mgraphinequalitiesgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "graphs/mheldgraphs.h"
#include "graphs/mlinegraph.h"
#include "notation/mheldmaths.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <set>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MGraphInequalitiesGenerator, CObject, 1)

using equationkit::Rational;
using inequalitykit::Exact;

namespace {

constexpr int kKindNumber = 129;
constexpr int kInequalityAttempts = 200;
constexpr double kProblemLineInches = 2.25;
constexpr double kChoiceLineInches = 2.1;

// The line of every question of the set: one unit past the largest boundary at each end.
MLineGraph lineFor(const Exact& solution, int b, double width)
{
    // With a bound of 6 the line runs from -7 to 7, so even a boundary of 6 has a unit beyond it
    // to show the ray.
    MLineGraph line;
    line.setRangeAndWidth(-b - 1, b + 1, width);
    const double v = solution.value.value();
    // The two calls mirror each other because the inclusive flag goes with the finite end. For x
    // >= 3 the ray starts at a closed 3 and runs right; the infinite end stays open.
    if (inequalitykit::isLess(solution.relation))
        line.addInterval(
            MInterval(false, -MInterval::kInfinity, v, inequalitykit::isInclusive(solution.relation)));
    else
        line.addInterval(
            MInterval(inequalitykit::isInclusive(solution.relation), v, MInterval::kInfinity, false));
    return line;
}

} // namespace

MGraphInequalitiesGenerator::MGraphInequalitiesGenerator()
{
    setStandardDirections("Draw a graph for each inequality.");
    setDescription("Graphing Inequalities");
}

// Draws one problem into out, replacing whatever an earlier attempt left there. For example,
// boundary 3, relation Greater, negated and letter first print -x > 3, whose solution is x < -3.
// The solution can therefore differ from the stored boundary and relation in both sign and
// direction.
void MGraphInequalitiesGenerator::buildInequality(const MExpression& x, Built& out) const
{
    using namespace equationkit;
    const int b = boundaryBound();
    const int format = m_nNumberFormat;
    out = Built {};
    out.boundary = drawNumber(-b, b, format, false);
    out.relation = inequalitykit::randomRelation();
    out.negated = m_nNegation == Always || (m_nNegation == Sometimes && percentChance(50));
    // Side 0 puts the letter on the left, 1 on the right, and 2 decides by an even chance for each
    // question.
    out.letterFirst = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
    Side side;
    side.append(letterTerm(x, out.negated ? -1 : 1, format));
    const MExpression X = side.expression();
    const MExpression v = numberExpression(out.boundary, format);
    // The relation is not turned round when the sides swap, so exactSolution needs letterFirst to
    // know which way to read it.
    out.problem = out.letterFirst ? MInequality(X, out.relation, v) : MInequality(v, out.relation, X);
    inequalitykit::exactSolution(side, out.boundary, out.relation, out.letterFirst, out.solution);
}

MQuestion* MGraphInequalitiesGenerator::generateQuestion()
{
    using namespace equationkit;
    using namespace inequalitykit;
    const int format = m_nNumberFormat;
    const int b = boundaryBound();
    const bool writing = m_nComplexity == WriteForGraph;
    const MExpression x = randomVariableExpression();
    Built built;
    MInequality key;
    bool found = false;
    for (int attempt = 0; attempt < kInequalityAttempts && !found; ++attempt) {
        buildInequality(x, built);
        // A refused or differing solve is drawn again: it never becomes the key.
        found = solvedKey(built.problem, x, built.solution, format, key);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    // The fifth value after the kind number is never used for a writing question's form: it is 0
    // there and 1 or 2 for graphing, which keeps the two modes' keys apart.
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Writing reads the graph alone: the printed form is no part of the question.
    q->setDuplicateKey(kKindNumber, built.boundary.key(), built.relation, writing ? 0 : int(built.negated),
        writing ? 0 : (built.letterFirst ? 1 : 2), 0, 0);
    const Exact& answer = built.solution;
    if (!writing) {
        setDescription("Graphing Inequalities");
        // Choosing among drawn graphs asks for no drawing.
        setStandardDirections(m_nQuestionType == 1 ? "Choose the graph of each inequality."
                                                   : "Draw a graph for each inequality.");
        q->setInstruction("Graph: ");
        q->setProblem(MMathList(MMathObject(built.problem)));
        if (m_bGiveGraph) {
            // Starting from the answer's line gives the blank one the same range and width; its
            // intervals must go, or the answer would be printed.
            MLineGraph blank = lineFor(answer, b, kProblemLineInches);
            blank.deleteIntervals();
            q->setNumberLine(new MLineGraph(blank));
        }
    } else {
        setDescription("Writing Inequalities for Graphs");
        setStandardDirections("Write an inequality for each graph.");
        q->setInstruction("Write an inequality: ");
        q->setProblem(MMathList(MMathObject(holdMaths(lineFor(answer, b, kProblemLineInches)))));
    }
    // Graphs and written forms of one (relation, boundary) pair are the same choice.
    std::set<std::pair<int, Rational>> shown;
    // Stores a choice unless its pair is already shown, and marks index 0 as the right one. It
    // returns false for a repeat or a refused choice, so callers advance the index only on success
    // and leave no gaps.
    auto offer = [&](int index, const Exact& e) {
        if (shown.count({e.relation, e.value}))
            return false;
        const bool stored = writing
            ? q->setChoice(
                index, MMathObject(MInequality(x, e.relation, numberExpression(e.value, format))), index == 0)
            : q->setChoice(index, MMathObject(holdMaths(lineFor(e, b, kChoiceLineInches))), index == 0);
        if (stored)
            shown.insert({e.relation, e.value});
        return stored;
    };
    offer(0, answer);
    int index = 1;
    // First come wrong relations at the true boundary, each tried with a 60 percent chance. The
    // answer's own relation is turned down as a repeat, so at most three places fill here.
    Exact wrong = answer;
    for (const int relation :
        {MInequality::Less, MInequality::LessOrEqual, MInequality::Greater, MInequality::GreaterOrEqual}) {
        if (index > 4)
            break;
        if (!percentChance(60))
            continue;
        wrong.relation = relation;
        if (offer(index, wrong))
            ++index;
    }
    // The sign of the boundary missed, as negating the letter invites.
    wrong.value = -wrong.value;
    // Fills the places still empty up to index 4. For a boundary of 0 the negated value is the
    // same, leaving just three wrong pairs, so a fourth has to wait for a new value below.
    for (int attempt = 0; index <= 4; ++attempt) {
        if (attempt > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        wrong.relation = randomRelation();
        if (percentChance(5)) {
            Rational v;
            // The new value lies at least one unit from the last and stays in use for later
            // attempts. The loop can end because the smallest bound, 2, leaves room on one side of
            // any value in range.
            do
                v = drawNumber(-b, b, format, false);
            while ((v - wrong.value).abs() < Rational(1));
            wrong.value = v;
        }
        if (offer(index, wrong))
            ++index;
    }
    // Mixing comes last, since until then index 0 identifies the right choice.
    q->scrambleChoices(true);
    return q.release();
}
