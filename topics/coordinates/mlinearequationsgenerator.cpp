/*
 * Makes a multiple-choice question that asks for the equation of a line. A line is drawn and shown
 * in the given way, and the same line written in the asked form is the right answer. Wrong answers
 * come from repeated variation of that line, with a set of coefficient triples keeping them apart
 * from the answer and from each other. The directions and the description are set anew for each
 * question, since they depend on the settings.
 */
#include "mlinearequationsgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinearequationgraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/morderedpair.h"

#include <set>
#include <tuple>

KELBOR_IMPLEMENT_SERIAL(MLinearEquationsGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 140;
constexpr int kBlue = 0xFF0000;
constexpr double kPlaneTwips = 2160.0;
// Limits how often an equation in free arrangement is redrawn when it matches its own answer.
constexpr int kArrangements = 200;

using Coefficients = std::tuple<int, int, int>;

// The triple gives the lines an order, which std::set needs, and makes equal lines compare equal
// however they are written.
Coefficients coefficientsOf(const MLinearEquation& line)
{
    return {line.a(), line.b(), line.c()};
}

} // namespace

MLinearEquationsGenerator::MLinearEquationsGenerator()
{
    setStandardDirections("Write the slope-intercept form of the equation of each line.");
    setDescription("Writing Linear Equations");
}

// Used for the right answer, for the wrong ones and for the check on free arrangements, so all of
// them are written by the same rule.
void MLinearEquationsGenerator::written(const MLinearEquation& line, MEquation& out) const
{
    if (m_nForm == StandardForm)
        line.toStandardForm(out);
    else
        line.toSlopeInterceptForm(out);
}

// Besides filling problem and line it sets the question's instruction and the generator's own
// directions, which is why it is not const. It returns false in two cases: no line with a slope
// turned up within kMaxDraws, or each free arrangement tried was already the answer. The caller
// then has to drop the question, because line holds the last rejected draw.
bool MLinearEquationsGenerator::buildProblem(
    MExpQuestion& question, MMathList& problem, MLinearEquation& line)
{
    const CString form = m_nForm == StandardForm ? "standard form" : "slope-intercept form";
    problem = MMathList();
    switch (m_nGiven) {
    case GivenGraph: {
        line = randomLine(10, true, 5);
        std::unique_ptr<MGeometryGraph> graph = makeLinearEquationGraph(
            line, -5, 5, -5, 5, kPlaneTwips, kPlaneTwips, true, true, true, true, CString(), kBlue);
        problem.append(MMathObject(static_cast<MShape*>(graph.release())));
        question.setInstruction((CString("Write the ") + form + " equation of: ").constData());
        setStandardDirections(CString("Write the ") + form + " of the equation of each line.");
        return true;
    }
    case GivenSlopeAndIntercept: {
        // A vertical line has neither a slope nor a y-intercept to give.
        for (int draw = 0; draw < topickit::kMaxDraws; ++draw) {
            line = randomLine(10, true, 5);
            if (line.b() != 0)
                break;
        }
        // Reached with b = 0 only when the draws ran out. The slope and the y-intercept read below
        // need b to be nonzero.
        if (line.b() == 0)
            return false;
        problem.append(MMathObject(CString("Slope = ")));
        problem.append(MMathObject(line.slope()));
        problem.append(MMathObject(CString(",   y-intercept = ")));
        problem.append(MMathObject(line.yIntercept()));
        question.setInstruction((CString("Write the ") + form + " equation when: ").constData());
        setStandardDirections(
            CString("Write the ") + form + " of the equation of each line given the slope and y-intercept.");
        return true;
    }
    case GivenTwoPoints: {
        MOrderedPair p, q;
        line = randomLineThroughPoints(p, q, 10, percentChance(40), 5);
        // The order of the points does not affect the line, so line stays valid after the swap.
        if (percentChance(50))
            std::swap(p, q);
        // The instruction ends in "through: ", so the points follow it directly.
        problem.append(MMathObject(p));
        problem.append(MMathObject(CString(" and ")));
        problem.append(MMathObject(q));
        question.setInstruction(
            (CString("Write the ") + form + " of the equation of the line through: ").constData());
        setStandardDirections(
            CString("Write the ") + form + " of the equation of the line through the given points.");
        return true;
    }
    default:
        break;
    }
    // The three settings that give an equation share these texts. A value outside the enum also
    // ends up here and is treated as any equation.
    question.setInstruction((CString("Write the ") + form + " of the equation of: ").constData());
    setStandardDirections(CString("Write the ") + form + " of the equation of each line.");
    MEquation given;
    // Nothing here compares the given form with the asked one; that is the task of normaliseRules
    // in the settings. With standard form on both sides the problem would print its own answer.
    if (m_nGiven == GivenStandard) {
        line = randomLine(10, percentChance(80), 8);
        line.toStandardForm(given);
    } else if (m_nGiven == GivenSlopeIntercept) {
        line = randomLine(10, true, 6);
        line.toSlopeInterceptForm(given);
    } else {
        // An arrangement that already is the answer gives nothing to do.
        bool shown = true;
        // shown starts as true so that the first pass runs, and the loop ends at the first
        // arrangement that differs from the answer. If slope-intercept form is asked, y = 2x + 1
        // is drawn again, since it is already in that form.
        for (int i = 0; i < kArrangements && shown; ++i) {
            line = randomLine(10, percentChance(80), 5);
            line.toScrambledForm(given);
            MEquation answer;
            written(line, answer);
            shown = given == answer;
        }
        if (shown)
            return false;
    }
    problem.append(MMathObject(given));
    return true;
}

MQuestion* MLinearEquationsGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    MMathList problem;
    MLinearEquation line;
    if (!buildProblem(*q, problem, line))
        return topickit::refuse(std::move(q));
    // The order follows enum Given, and qBound keeps the index inside the six entries.
    static const char* const givens[] = {"a Graph", "Slope And Y-Intercept", "Standard Form",
        "Slope-Intercept Form", "Any Equation", "Two Points"};
    setDescription(CString(m_nForm == StandardForm ? "Writing Standard Form Given "
                                                   : "Writing Slope-Intercept Form Given ")
        + givens[qBound(0, int(m_nGiven), 5)]);
    // The way of giving is part of the key, so one line shown as a graph and the same line given
    // by two points count as different questions.
    q->setDuplicateKey(kKindNumber, m_nGiven, line.a(), line.b(), line.c(), 0, 0);
    q->setProblem(problem);
    MEquation answer;
    written(line, answer);
    q->setChoice(0, MMathList(MMathObject(answer)), true);

    // Lines are compared by their normal form, not by how they print: no wrong choice is the
    // answer's line written another way.
    std::set<Coefficients> lines {coefficientsOf(line)};
    // The variants form a chain that starts at the right line. wrong is overwritten before the
    // tests, so even a rejected variant moves the chain on and the next draw does not start from
    // the same place.
    MLinearEquation wrong = line;
    for (int i = 1, draw = 0; i <= 4; ++draw) {
        if (draw >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        wrong = wrong.randomVariant(m_nForm == SlopeInterceptForm);
        // With both coefficients 0 there is no line left to write.
        if (wrong.a() == 0 && wrong.b() == 0)
            continue;
        if (lines.count(coefficientsOf(wrong)))
            continue;
        MEquation shown;
        written(wrong, shown);
        // Passing the set is not enough, as setChoice can still turn the equation down. Only an
        // accepted line enters the set and moves i to the next slot.
        if (!q->setChoice(i, MMathList(MMathObject(shown)), false))
            continue;
        lines.insert(coefficientsOf(wrong));
        ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
