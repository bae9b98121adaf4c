/*
 * Builds one slope question from the settings: a line drawn on a plane, two points, or an
 * equation. generateQuestion draws the line, takes the answer from its slope, fills the problem
 * and the duplicate key, and then lets addSlopeChoices fill choices 0 to 4. The right answer goes
 * in first and the scrambling comes last, because the wrong answers are placed by index. A
 * vertical line's slope travels as an illegal MExpression and becomes text only in slopeItem.
 */
#include "mslopegenerator.h"

#include "expression/mexpression.h"
#include "figures/mpointelement.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinearequationgraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearequation.h"
#include "objects/morderedpair.h"

KELBOR_IMPLEMENT_SERIAL(MSlopeGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 138;
constexpr int kBlue = 0xFF0000;
constexpr double kPlaneTwips = 1.4 * 1440.0;

MExpression simplified(MExpression e)
{
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

// The coordinate's thousandths, truncated toward zero.
int keyOf(const MExpression& e)
{
    double v = 0.0;
    // 2.5 gives 2500 and -1/3 gives -333. An expression that cannot be evaluated gives 0, the same
    // key as a coordinate of 0.
    return e.evaluate(v) ? int(v * 1000.0) : 0;
}

MMathList slopeItem(const MExpression& m)
{
    // The legality test comes first because an illegal expression has no value to print; the text
    // takes its place both as the right answer and as a wrong one.
    return m.isLegal() ? MMathList(MMathObject(m)) : MMathList(MMathObject(CString("Undefined")));
}

} // namespace

MSlopeGenerator::MSlopeGenerator()
{
    setStandardDirections("Find the slope of each line.");
    setDescription("Finding Slope");
}

bool MSlopeGenerator::addSlopeChoices(MExpQuestion& question, const MExpression& m)
{
    question.setChoice(0, slopeItem(m), true);
    int n = 1;
    auto offer = [&](const MExpression& e) {
        // n moves on only when setChoice accepts the item, so a rejected one leaves its place to
        // the next offer. Once n is 5, further offers do nothing, so callers need not check for
        // room.
        if (n < 5 && question.setChoice(n, slopeItem(e), false))
            ++n;
    };
    // A slope of 2/3 offers -2/3, 3/2 and -3/2, which leaves one place for a random slope. A slope
    // of 1 has only -1 as a new value here, so the loop below must find three.
    if (m.isLegal()) {
        offer(simplified(-m));
        const MExpression r = simplified(MExpression(1) / m);
        if (r.isLegal()) {
            offer(r);
            offer(simplified(-r));
        } else {
            offer(r); // "Undefined" for a slope of 0
        }
    } else {
        // An illegal slope has no negative or reciprocal to offer; 0, the slope of a horizontal
        // line, is the one fixed wrong answer.
        offer(MExpression(0));
    }
    // draw counts passes, not accepted choices, so the loop ends even when the random slopes keep
    // repeating those already present. Each pass offers a slope and its negative.
    for (int draw = 0; n < 5; ++draw) {
        if (draw >= topickit::kMaxDraws)
            return false;
        const MExpression s = simplified(randomSlope(0));
        offer(s);
        offer(simplified(-s));
    }
    return true;
}

MQuestion* MSlopeGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Slots that a problem type does not fill stay 0 and still go into the duplicate key.
    int key[6] = {0, 0, 0, 0, 0, 0};
    MExpression answer;
    MMathList problem;
    MLinearEquation line;
    switch (m_nComplexity) {
    case GivenGraph: {
        MOrderedPair p, r;
        // The call fills p and r with the points that fix the line; they are plotted below when
        // m_bDrawPoints is set.
        line = randomLineThroughPoints(p, r, 10, false, 4);
        answer = line.slope();
        std::unique_ptr<MGeometryGraph> graph = makeLinearEquationGraph(
            line, -5, 5, -5, 5, kPlaneTwips, kPlaneTwips, true, true, true, false, CString(), kBlue);
        if (m_bDrawPoints) {
            for (const MOrderedPair* point : {&p, &r}) {
                // plotPoint can return null, in which case there is no dot to style and the
                // question goes on without it.
                if (MGeometryElement* dot = graph->plotPoint(*point)) {
                    dot->style.setColor(kBlue, 255);
                    dot->style.scaleWidth(1.25);
                }
            }
        }
        // release() takes the graph out of the unique_ptr, so dots have to be plotted and styled
        // before this line and graph must not be used after it.
        problem.append(MMathObject(static_cast<MShape*>(graph.release())));
        q->setInstruction("Find the slope: ");
        setStandardDirections("Find the slope of each line.");
        setDescription(m_bDrawPoints ? "Finding the Slope of a Line from a Graph with Points Labeled"
                                     : "Finding the Slope of a Line from a Graph");
        break;
    }
    case GivenPoints: {
        MOrderedPair p, r;
        line = randomLineThroughPoints(p, r, 10, false, 20);
        answer = line.slope();
        problem.append(MMathObject(p));
        problem.append(MMathObject(CString(", ")));
        problem.append(MMathObject(r));
        // The key holds the points, not the line, so two pairs on the same line count as different
        // questions. (-2, 3) and (4, 0) give -2000, 3000, 4000, 0.
        key[0] = keyOf(p.x());
        key[1] = keyOf(p.y());
        key[2] = keyOf(r.x());
        key[3] = keyOf(r.y());
        q->setInstruction("Find the slope of the line through the points: ");
        setStandardDirections("Find the slope of the line through each pair of points.");
        setDescription("Finding Slope Given Two Points");
        break;
    }
    // Takes the given equation, the parallel and the perpendicular types, and also any value
    // outside the enum, which is then handled as a given equation.
    default: {
        line = randomLine(10, true, 5);
        const MExpression m = line.slope();
        // A given slope of 2/3 makes the answer -3/2. A horizontal line leads to -1/0, which is
        // illegal and so shown as "Undefined"; a vertical line is tested for first and gives 0. A
        // parallel line simply shares the given slope.
        if (m_nComplexity == GivenPerpendicular)
            answer = m.isLegal() ? simplified(MExpression(-1) / m) : MExpression(0);
        else
            answer = m;
        MEquation given;
        if (m_nEquationForm == StandardForm)
            line.toStandardForm(given);
        else if (m_nEquationForm == SlopeInterceptForm)
            line.toSlopeInterceptForm(given);
        else
            line.toScrambledForm(given);
        problem.append(MMathObject(given));
        static const char* const forms[3][3] = {
            {"Finding Slope from Standard Form", "Finding Slope from Slope Intercept Form",
                "Finding Slope from Any Equation"},
            {"Finding Slope from Parallel Line in Standard Form",
                "Finding Slope from Parallel Line in Slope Intercept Form",
                "Finding Slope from Parallel Line as Any Equation"},
            {"Finding Slope from Perpendicular Line in Standard Form",
                "Finding Slope from Perpendicular Line in Slope Intercept Form",
                "Finding Slope from Perpendicular Line as Any Equation"},
        };
        const int row = m_nComplexity == GivenParallel ? 1 : (m_nComplexity == GivenPerpendicular ? 2 : 0);
        // The clamp keeps the column inside the table when the stored form is outside 0 to 2.
        setDescription(forms[row][qBound(0, int(m_nEquationForm), 2)]);
        if (row == 1) {
            q->setInstruction("Find the slope of a line parallel to: ");
            setStandardDirections("Find the slope of a line parallel to each given line.");
        } else if (row == 2) {
            q->setInstruction("Find the slope of a line perpendicular to: ");
            setStandardDirections("Find the slope of a line perpendicular to each given line.");
        } else {
            q->setInstruction("Find the slope of the line: ");
            setStandardDirections("Find the slope of each line.");
        }
        break;
    }
    }
    // Graph and equation questions are keyed by the line's three coefficients. For two points this
    // must be skipped, as it would overwrite the first three coordinates.
    if (m_nComplexity != GivenPoints)
        line.coefficients(key[0], key[1], key[2]);
    q->setProblem(problem);
    q->setDuplicateKey(kKindNumber, key[0], key[1], key[2], key[3], key[4], key[5]);
    // Without five choices the question is given up as a whole; q is moved away here and must not
    // be touched afterwards.
    if (!addSlopeChoices(*q, answer))
        return topickit::refuse(std::move(q));
    q->scrambleChoices(true);
    return q.release();
}
