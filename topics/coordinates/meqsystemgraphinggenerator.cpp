/*
 * Draws pairs of lines until the equations, as they will be printed, solve to the outcome and
 * point they were drawn for, then builds the question around them. The same range setting bounds
 * the solution and sizes the plane. With a graph, the empty plane becomes the work shape first,
 * and the same object is then stripped and refilled with the lines, point and label of the key. A
 * search that runs out of attempts, or of usable wrong choices, ends in topickit::refuse instead
 * of a partly built question.
 */
#include "meqsystemgraphinggenerator.h"

#include "foundation/numbers/mrandom.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinearequationgraph.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearequation.h"
#include "objects/mlinearsystem.h"
#include "objects/morderedpair.h"
#include "topics/coordinates/msystemchoices.h"

KELBOR_IMPLEMENT_SERIAL(MEqSystemGraphingGenerator, CObject, 1)

namespace {

// Leads the duplicate key, so a system here cannot equal one of the substitution topic, which uses
// 142.
constexpr int kKindNumber = 141;
constexpr int kRed = 0x0000FF;
constexpr int kSystemAttempts = 200;
// Label anchored at its left edge and top, a tenth of an inch below the plane.
constexpr int kLabelAlignment = 9;
constexpr double kLabelDrop = 144.0;

} // namespace

MEqSystemGraphingGenerator::MEqSystemGraphingGenerator()
{
    setStandardDirections("Solve each system by graphing.");
    setDescription("Solving Systems of Equations by Graphing");
}

double MEqSystemGraphingGenerator::planeTwips(int range)
{
    // A larger plane still has smaller squares: range 5 gives 288 twips a unit, range 10 gives 180
    // and range 20 about 131.
    return range >= 20 ? 5256.0 : (range >= 10 ? 3600.0 : 2880.0);
}

MQuestion* MEqSystemGraphingGenerator::generateQuestion()
{
    const int r = range();
    const bool xOnly = p_bXOnly != 0;
    // Two equal equations in a fixed form would print the same line twice.
    const int parallel = m_bIncludeSpecial ? (m_nEquationForm == AnyForm ? 7 : 14) : 0;
    // With special cases on, the two figures add up to 14 in either case: 7 and 7 in any form, 14
    // and 0 in a fixed form.
    const int same = m_bIncludeSpecial && m_nEquationForm == AnyForm ? 7 : 0;

    MLinearEquation first, second;
    MOrderedPair solution;
    MEquation top, bottom;
    int outcome = 0;
    bool found = false;
    for (int attempt = 0; attempt < kSystemAttempts && !found; ++attempt) {
        randomLinearSystem(first, second, outcome, solution, parallel, same, 6, true, r, 30);
        // Writes the printed equations into top and bottom. first and second stay as drawn, since
        // the duplicate key and the plotted lines use them.
        for (auto [line, out] : {std::pair {&first, &top}, std::pair {&second, &bottom}}) {
            if (m_nEquationForm == StandardForm)
                line->toStandardForm(*out);
            else if (m_nEquationForm == SlopeInterceptForm)
                line->toSlopeInterceptForm(*out);
            else
                line->toScrambledForm(*out);
        }
        // The key is what the printed equations solve to.
        MLinearSystem check(QByteArray("xy"));
        check.addEquation(top);
        check.addEquation(bottom);
        std::vector<MExpression> values;
        const int solved = check.solve(values);
        // Parallel or equal lines have no single point, so for them the outcome alone is compared.
        // The size test guards the two indexed reads.
        found = solved == outcome
            && (outcome != MLinearSystem::OneSolution
                || (values.size() == 2 && values[0] == solution.x() && values[1] == solution.y()));
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    if (xOnly) {
        // The directions belong to the generator and outlast this call, so both branches set them;
        // otherwise text from an earlier x-only question could remain.
        setStandardDirections("Use graphing to find the x-coordinate of the solution to each system.");
        q->setInstruction("Find x by graphing: ");
    } else {
        setStandardDirections("Solve each system by graphing.");
        q->setInstruction("Solve by graphing: ");
    }
    static const char* const forms[] = {"Solving Systems of Equations, Graphing/Standard Form",
        "Solving Systems of Equations, Graphing/Slope-Intercept Form",
        "Solving Systems of Equations, Graphing/Any Form"};
    // Clamped so that a form value outside 0 to 2 cannot index past the table.
    setDescription(forms[qBound(0, int(m_nEquationForm), 2)]);
    q->setDuplicateKey(kKindNumber, first.a(), first.b(), first.c(), second.a(), second.b(), second.c());

    const MMathList answer = systemkit::answerOf(outcome, solution, xOnly);
    if (m_bProvideGraph) {
        const double twips = planeTwips(r);
        auto graph = std::make_unique<MGeometryGraph>(-r, r, -r, r, twips, twips, true, true, true, true,
            CString(), MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, false);
        // The question keeps plain figures (its record stores shapes, not planes).
        q->setWorkShape(*graph);
        q->setAlwaysShowWorkShape(1);
        q->setStillShowAnswerWithWorkShape(1);
        int left = 0, right = 0, bottom = 0, topEdge = 0;
        // Measured while the plane still has its figures, because the label below is placed
        // against the edges of the full plane.
        graph->bounds(0, 0, &left, &right, &bottom, &topEdge, false);
        // Clears the plane's own figures, so the answer shape holds just the lines, the point and
        // the label.
        graph->deleteAllChildren();
        plotLinearEquation(*graph, first, kRed, 0.01, nullptr);
        plotLinearEquation(*graph, second, kRed, 0.01, nullptr);
        // The other outcomes have no crossing point to mark. plotPoint may also give nothing,
        // hence the inner test.
        if (outcome == MLinearSystem::OneSolution)
            if (MGeometryElement* dot = graph->plotPoint(solution))
                dot->style.setColor(kRed, 255);
        graph->addChild(
            new MLabel(answer, MPoint(left, qMin(bottom, topEdge) - kLabelDrop), kLabelAlignment));
        // Comes after the label is added, as the label was given no colour of its own.
        graph->setColor(kRed, nullptr, true);
        q->setAnswerShape(*graph);
    }

    auto* lines = new MVerticalList;
    lines->addLine(MMathObject(top));
    lines->addLine(MMathObject(bottom));
    q->setProblem(MMathList(MMathObject(lines)));
    // Index 0 is the right answer and 1 to 4 are wrong ones until the choices are scrambled, so
    // scrambling has to come last.
    q->setChoice(0, answer, true);

    MOrderedPair base = solution;
    // Without a single solution there is no point to vary, so the wrong choices grow from a random
    // one within the range.
    if (outcome != MLinearSystem::OneSolution) {
        const int y = randomInt(-r, r, true);
        const int x = randomInt(-r, r, true);
        base = MOrderedPair(MExpression(x), MExpression(y));
    }
    // i moves on only when setChoice takes the choice, while draw counts each try, so the loop
    // ends even if new choices run out.
    for (int i = 1, draw = 0; i <= 4; ++draw) {
        if (draw >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        MMathList choice;
        systemkit::perturbSolution(base, choice, r, xOnly);
        if (q->setChoice(i, choice, false))
            ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
