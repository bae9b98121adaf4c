/*
 * Makes a multiple-choice question about drawing a line. One line is drawn at random and printed
 * as two intercepts or as an equation, and the same line is then plotted as the right choice and
 * in the answer key. The four wrong choices are plots of lines made from its coefficients by swaps
 * and sign changes. Both loops of output depend on the line from buildProblem, so that call comes
 * first, and the choices are scrambled last.
 */
#include "mgraphlinegenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandombuilders.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinearequationgraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/morderedpair.h"

KELBOR_IMPLEMENT_SERIAL(MGraphLineGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 139;
// The two colours hold blue in the high byte and red in the low byte, the reverse of the usual web
// order.
constexpr int kBlue = 0xFF0000;
constexpr int kRed = 0x0000FF;
constexpr int kWindow = 6;
// There are 1440 twips to an inch, so the work plane is 2 inches wide and a choice 1.3 inches.
constexpr double kWorkTwips = 2880.0;
constexpr double kChoiceTwips = 1872.0;
constexpr double kStep = 0.01;

std::unique_ptr<MGeometryGraph> plane(double twips)
{
    return std::make_unique<MGeometryGraph>(-kWindow, kWindow, -kWindow, kWindow, twips, twips, true, true,
        true, true, CString(), MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, false);
}

} // namespace

MGraphLineGenerator::MGraphLineGenerator()
{
    setStandardDirections("Sketch the graph of each line.");
    setDescription("Graphing Lines");
    setSpacing(2272);
}

std::unique_ptr<MGeometryGraph> MGraphLineGenerator::choicePlane(const MLinearEquation& line)
{
    std::unique_ptr<MGeometryGraph> graph = plane(kChoiceTwips);
    plotLinearEquation(*graph, line, kBlue, kStep, nullptr);
    return graph;
}

// The first key number tells the two kinds of problem apart: 1 is followed by the keys of the two
// intercepts, 2 by the line's three coefficients. Without it an intercept pair and an equation
// could share a key. Entries not used stay 0 from the loop at the top.
void MGraphLineGenerator::buildProblem(MMathList& problem, MLinearEquation& line, int key[6]) const
{
    for (int i = 0; i < 6; ++i)
        key[i] = 0;
    problem = MMathList();
    if (m_nComplexity == Intercepts) {
        key[0] = 1;
        MExpression p, q;
        randomNumberWithKey(p, -5, 5, 3, key[1]);
        randomNumberWithKey(q, -5, 5, 3, key[2]);
        problem.append(MMathObject(MExpression("x")));
        problem.append(MMathObject(CString("-intercept = ")));
        problem.append(MMathObject(p));
        problem.append(MMathObject(CString(", ")));
        problem.append(MMathObject(MExpression("y")));
        problem.append(MMathObject(CString("-intercept = ")));
        problem.append(MMathObject(q));
        // The intercepts become the points (p, 0) and (0, q): 2 and -3 give the line through (2,
        // 0) and (0, -3).
        line = MLinearEquation(MOrderedPair(p, MExpression(0)), MOrderedPair(MExpression(0), q));
        return;
    }
    key[0] = 2;
    line = randomLine(m_bSpecial ? 15 : 0, true, 5);
    line.coefficients(key[1], key[2], key[3]);
    MEquation given;
    if (m_nComplexity == StandardForm)
        line.toStandardForm(given);
    else if (m_nComplexity == SlopeInterceptForm)
        line.toSlopeInterceptForm(given);
    else
        line.toScrambledForm(given);
    problem.append(MMathObject(given));
}

MQuestion* MGraphLineGenerator::generateQuestion()
{
    MMathList problem;
    MLinearEquation line;
    int key[6];
    buildProblem(problem, line, key);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKindNumber, key[0], key[1], key[2], key[3], key[4], key[5]);
    q->setInstruction("Graph: ");
    static const char* const descriptions[]
        = {"Graphing Lines Given The Intercepts", "Graphing Lines From Standard Form",
            "Graphing Lines Using Slope-Intercept Form", "Graphing Lines Given Any Equation"};
    setDescription(descriptions[qBound(0, int(m_nComplexity), 3)]);
    // The empty plane is handed to the question before the line is plotted. In the other order the
    // student's plane would already show the answer.
    if (m_bProvideGraph) {
        std::unique_ptr<MGeometryGraph> work = plane(kWorkTwips);
        // The question keeps plain figures (its record stores shapes, not planes).
        q->setWorkShape(*work);
        // The key's plane: the same window and size, the red line alone, laid over the student's.
        work->deleteAllChildren();
        plotLinearEquation(*work, line, kRed, kStep, nullptr);
        q->setAnswerShape(*work);
    }
    q->setProblem(problem);
    q->setChoice(0, MMathObject(static_cast<MShape*>(choicePlane(line).release())), true);
    // i moves on only when a choice is accepted, while draw counts each attempt, including the
    // skipped ones. The limit therefore covers all four choices together, and reaching it gives up
    // the whole question.
    for (int i = 1, draw = 0; i <= 4; ++draw) {
        if (draw >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // Each change has its own 25 percent chance, and they can combine. Coefficients (2, 3, 6)
        // become (3, 2, 6) by the swap, a mirror image in y = x; (2, 3, -6) is the line turned
        // about the origin, and (-2, 3, 6) its mirror image in the y-axis. In about 42 percent of
        // draws (0.75 cubed) none applies, and the comparison below then discards the unchanged
        // line.
        int a = line.a(), b = line.b(), c = line.c();
        if (percentChance(25))
            std::swap(a, b);
        if (percentChance(25))
            c = -c;
        if (percentChance(25))
            a = -a;
        MLinearEquation wrong(a, b, c, true);
        if (percentChance(5))
            wrong = randomLine(10, true, 5);
        // The same line drawn again would be the same picture.
        if (wrong == line)
            continue;
        if (q->setChoice(i, MMathObject(static_cast<MShape*>(choicePlane(wrong).release())), false))
            ++i;
    }
    if (!m_bProvideGraph)
        q->setSpace(spacing());
    // Until here the right answer sits in slot 0, so the order may change only after all the slots
    // are filled.
    q->scrambleChoices(true);
    return q.release();
}
