/*
 * Draws one linear inequality in x and y, prints it in the chosen form and offers five shaded
 * planes, one of them right. The same draw feeds the printed problem, the correct plane, the red
 * answer laid over the student's plane, the duplicate key and the slips that make the wrong
 * planes. halfPlaneKey brings each inequality to a comparable form, so no wrong plane repeats
 * another or the answer. The question is refused when the answer cannot be plotted or the wrong
 * draws run out.
 */
#include "mgraphlinearinequalitygenerator.h"

#include "foundation/numbers/mrandom.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/minequalityplot.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/minequality.h"

#include <cstdlib>
#include <numeric>
#include <set>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MGraphLinearInequalityGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 144;
// At 1440 twips to the inch this is 2 inches, and the choice plane's 1872 is 1.3 inches.
constexpr int kWorkPlaneTwips = 2880;
constexpr int kChoicePlaneTwips = 1872;
// Red sits in the low byte and blue in the high one, the reverse of the usual web order.
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;
constexpr int kGrey = 0x323232;

} // namespace

namespace inequalitykit {

std::array<int, 4> halfPlaneKey(const MLinearInequality& inequality)
{
    int a = inequality.a();
    int b = inequality.b();
    int c = inequality.c();
    int relation = inequality.relation();
    // The gcd is 0 when all three are 0; the test for g > 1 then also keeps the division by zero
    // away.
    const int g = std::gcd(std::gcd(std::abs(a), std::abs(b)), std::abs(c));
    if (g > 1) {
        a /= g;
        b /= g;
        c /= g;
    }
    // Negating both sides turns the relation too: -2x + 4y < 6 is first reduced to -1, 2, 3 and
    // then becomes 1, -2, -3 with Greater.
    if (a < 0 || (a == 0 && b < 0)) {
        a = -a;
        b = -b;
        c = -c;
        relation = MInequality::reversedCode(relation);
    }
    return {a, b, c, relation};
}

std::unique_ptr<MGeometryGraph> inequalityPlane(
    int side, const MLinearInequality* inequality, int curveColour, int shadeColour)
{
    auto plane = std::make_unique<MGeometryGraph>();
    plane->setSize(side, side);
    // Twelve units each way, so a choice plane has 156 twips to the unit and the work plane 240.
    plane->setWindow(-6, 6, -6, 6);
    // Without an inequality the result is never null, which lets generateQuestion dereference the
    // blank plane unchecked. With one, a failed plot returns null and the caller must test for it.
    if (!inequality) {
        plane->buildAxes(
            true, true, true, true, MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, false);
        return plane;
    }
    // Always drawn solved for y (or x): the shading follows the relation as solved.
    MInequality solved;
    inequality->toSlopeInterceptForm(solved);
    plane->buildAxes(
        true, true, true, true, MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, false);
    if (!plotInequality(*plane, solved, curveColour, curveColour, shadeColour, 50, true, true, true, 0.01))
        return nullptr;
    return plane;
}

} // namespace inequalitykit

MGraphLinearInequalityGenerator::MGraphLinearInequalityGenerator()
{
    setStandardDirections("Sketch the graph of each linear inequality.");
    setDescription("Graphing Linear Inequalities");
    setSpacing(2272);
}

MQuestion* MGraphLinearInequalityGenerator::generateQuestion()
{
    using namespace inequalitykit;
    const MLinearInequality drawn = randomLinearInequality(10, true, 5);
    MInequality printed;
    if (m_nComplexity == StandardForm)
        drawn.toStandardForm(printed);
    else
        drawn.toSlopeInterceptForm(printed);
    const int A = drawn.a();
    const int B = drawn.b();
    const int C = drawn.c();
    const int R = drawn.relation();

    std::unique_ptr<MExpQuestion> q = newQuestion();
    std::unique_ptr<MGeometryGraph> correct = inequalityPlane(kChoicePlaneTwips, &drawn, kBlue, kGrey);
    if (!correct)
        return topickit::refuse(std::move(q));
    if (m_bProvideGraph) {
        // The student's blank plane; the key draws the answer in red exactly over it.
        q->setWorkShape(*inequalityPlane(kWorkPlaneTwips, nullptr, 0, 0));
        // Side and window must match the blank plane's, or the red line would miss the student's
        // grid. No axes are built here, since the plane beneath has them.
        auto answer = std::make_unique<MGeometryGraph>();
        answer->setSize(kWorkPlaneTwips, kWorkPlaneTwips);
        answer->setWindow(-6, 6, -6, 6);
        MInequality solved;
        drawn.toSlopeInterceptForm(solved);
        if (!plotInequality(*answer, solved, kRed, kRed, kRed, 50, true, true, true, 0.01))
            return topickit::refuse(std::move(q));
        q->setAnswerShape(*answer);
    }
    // The printed form is not in the key, so one draw shown in standard and in slope-intercept
    // form counts as the same question.
    q->setDuplicateKey(kKindNumber, A, B, C, R, 0, 0);
    q->setInstruction("Graph: ");
    setDescription(m_nComplexity == StandardForm ? "Graphing Linear Inequalities Using Standard Form"
                                                 : "Graphing Linear Inequalities Using Slope-Intercept Form");
    q->setProblem(MMathList(MMathObject(printed)));
    q->setChoice(0, MMathObject(correct.release()), true);

    // Typical slips: x and y exchanged, a sign lost on C or on A, the relation of the last slip kept.
    std::set<std::array<int, 4>> shown {halfPlaneKey(drawn)};
    int previous = MInequality::Less;
    int index = 1;
    for (int attempt = 0; index <= 4; ++attempt) {
        if (attempt > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // Each try restarts from the answer's numbers, so slips do not pile up: 2, 3, 6 with a
        // swap and a lost sign on c gives 3, 2, -6. The sign change on a follows the swap and may
        // therefore fall on the old B.
        int a = A;
        int b = B;
        int c = C;
        if (percentChance(25))
            std::swap(a, b);
        if (percentChance(25))
            c = -c;
        if (percentChance(25))
            a = -a;
        const int relation = percentChance(75) ? previous : randomInequalitySign();
        MLinearInequality wrong(MLinearEquation(a, b, c, true), relation);
        if (percentChance(5))
            wrong = randomLinearInequality(10, true, 5);
        // Set before the checks below, so even a rejected slip hands its relation to the next try.
        previous = wrong.relation();
        if (wrong.a() == 0 && wrong.b() == 0)
            continue;
        // Two planes that shade the same half-plane with the same boundary are one choice.
        if (shown.count(halfPlaneKey(wrong)))
            continue;
        std::unique_ptr<MGeometryGraph> plane = inequalityPlane(kChoicePlaneTwips, &wrong, kBlue, kGrey);
        if (!plane)
            continue;
        // The slot advances and the key is stored only once the question accepts the choice;
        // otherwise the same index is tried again.
        if (!q->setChoice(index, MMathObject(plane.release()), false))
            continue;
        shown.insert(halfPlaneKey(wrong));
        ++index;
    }
    if (!m_bProvideGraph)
        q->setSpace(spacing());
    q->scrambleChoices(true);
    return q.release();
}
