/*
 * Makes a multiple-choice question about the midpoint of two points, which are either drawn on a
 * grid or printed as ordered pairs. buildProblem supplies the endpoints along with the answer,
 * because the wrong choices are worked out from the same endpoints by typical mistakes. Right and
 * wrong pairs pass through the same finishing step, so their number format does not give the
 * answer away. Random midpoints fill the slots the mistakes leave open.
 */
#include "mmidpointgenerator.h"

#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "values/mpoint.h"

KELBOR_IMPLEMENT_SERIAL(MMidpointGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 153;
constexpr int kGraphWindow = 5;
constexpr double kGraphTwips = 1800.0;
constexpr int kSegmentWidth = 24;

// The division is done on expressions, not on int, where half of 3 would be cut to 1.
MExpression half(const MExpression& e)
{
    return e / MExpression(2);
}

} // namespace

MMidpointGenerator::MMidpointGenerator()
{
    // Only a start text; generateQuestion replaces it according to how the points are given.
    setStandardDirections("Set the directions dynamically.");
    setDescription("Using The Midpoint Formula");
    setSpacing(900);
}

// x and y are taken by value because approximateCoordinatePair changes them in place, and the
// caller's expressions must stay as they are.
MOrderedPair MMidpointGenerator::finished(MExpression x, MExpression y) const
{
    approximateCoordinatePair(x, y, m_bDecimalAnswer != 0, m_bDecimalAnswer != 0, true);
    return MOrderedPair(x, y);
}

// In the graph case the key is the four grid coordinates followed by 1. For printed pairs it is
// the keys of the four numbers, and the fifth entry stays 0, so the two kinds do not collide on
// equal points.
void MMidpointGenerator::buildProblem(
    MMathList& problem, MOrderedPair& midpoint, MOrderedPair& a, MOrderedPair& b, int key[6]) const
{
    for (int i = 0; i < 6; ++i)
        key[i] = 0;
    problem = MMathList();
    if (m_nComplexity == Graph) {
        // The test uses the squared distance: (1, 2) and (1, 3) give 1 and are drawn again, while
        // the diagonal neighbours (1, 2) and (2, 3) give 2 and are kept.
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Neighbours in a row or column would leave no visible segment between the dots' grid lines.
        do {
            x1 = randomInt(-kGraphWindow, kGraphWindow);
            y1 = randomInt(-kGraphWindow, kGraphWindow);
            x2 = randomInt(-kGraphWindow, kGraphWindow);
            y2 = randomInt(-kGraphWindow, kGraphWindow);
        } while ((x1 == x2 && y1 == y2) || (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) == 1);
        a = MOrderedPair(MExpression(x1), MExpression(y1));
        b = MOrderedPair(MExpression(x2), MExpression(y2));
        auto* graph = new MGeometryGraph(-kGraphWindow, kGraphWindow, -kGraphWindow, kGraphWindow,
            kGraphTwips, kGraphTwips, true, true, true, true, CString(), MGeometryGraph::PlainNumbers,
            MGeometryGraph::PlainNumbers, false);
        // The figures added to the graph need positions in the drawing, while a and b keep the
        // grid coordinates for the calculation.
        const MPoint pa = graph->drawingPointOf(MPoint(x1, y1));
        const MPoint pb = graph->drawingPointOf(MPoint(x2, y2));
        graph->addChild(new MPointElement(pa));
        graph->addChild(new MPointElement(pb));
        auto* segment = new MSimpleLineSegment(pa, pb);
        segment->style.setWidth(kSegmentWidth);
        graph->addChild(segment);
        problem.append(MMathObject(static_cast<MShape*>(graph)));
        key[0] = x1;
        key[1] = y1;
        key[2] = x2;
        key[3] = y2;
        key[4] = 1;
    } else {
        const int N = numberBound();
        const int kind = threeWayNumberKind(m_nNumberFormat);
        MExpression c[4];
        for (int i = 0; i < 4; ++i) {
            randomNumberWithKey(c[i], -N, N, kind, key[i], false);
            // The number builder can leave a zero quotient such as 0/8; a zero is written 0.
            double v = 1.0;
            if (c[i].evaluate(v) && v == 0.0) {
                c[i] = MExpression(0);
                // The key was made from the old form of the number, so it is computed again;
                // otherwise equal zeros could have different keys.
                key[i] = coefficientKey(c[i]);
            }
        }
        a = MOrderedPair(c[0], c[1]);
        b = MOrderedPair(c[2], c[3]);
        problem.append(MMathObject(a));
        problem.append(MMathObject(CString(",  ")));
        problem.append(MMathObject(b));
    }
    // For (1, -2) and (4, 6) the sums are 5 and 4, and the midpoint is (5/2, 2).
    midpoint = finished(half(a.x() + b.x()), half(a.y() + b.y()));
}

// Fills slots 1 to 4 and expects the right answer in slot 0 already. Returns false when the random
// draws run out before the last slot is filled.
bool MMidpointGenerator::addWrongChoices(
    MExpQuestion& question, const MOrderedPair& a, const MOrderedPair& b) const
{
    // next is the slot to fill and advances only when setChoice accepts the pair, so a refused
    // mistake leaves no gap.
    int next = 1;
    auto offer = [&](const MExpression& x, const MExpression& y) {
        if (next < 5 && question.setChoice(next, MMathList(MMathObject(finished(x, y))), false))
            ++next;
    };
    // With a = (1, -2) and b = (4, 6) the three mistakes below give (7, 14), (-3/2, -4) and (-1/2,
    // 5).
    const MExpression two(2);
    // The other endpoint, as if b were the midpoint.
    offer(two * b.x() - a.x(), two * b.y() - a.y());
    // Subtracting instead of adding.
    offer(half(a.x() - b.x()), half(a.y() - b.y()));
    // Each point's own coordinates averaged.
    offer(half(a.x() + a.y()), half(b.x() + b.y()));
    // The mistakes fill three slots at most, so at least one choice comes from here. Half the sum
    // of two numbers within N is again within N and may end in a half, as a real midpoint does: 3
    // and 4 give 7/2.
    const int N = numberBound();
    for (int draw = 0; next < 5; ++draw) {
        if (draw >= topickit::kMaxDraws)
            return false;
        const int r1 = randomInt(-N, N, true);
        const int r2 = randomInt(-N, N, true);
        const int r3 = randomInt(-N, N, true);
        const int r4 = randomInt(-N, N, true);
        offer(half(MExpression(r1 + r2)), half(MExpression(r3 + r4)));
    }
    return true;
}

MQuestion* MMidpointGenerator::generateQuestion()
{
    MMathList problem;
    MOrderedPair midpoint, a, b;
    int key[6];
    buildProblem(problem, midpoint, a, b, key);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKindNumber, key[0], key[1], key[2], key[3], key[4], key[5]);
    q->setInstruction("Find the midpoint: ");
    setStandardDirections(m_nComplexity == OrderedPairs
            ? "Find the midpoint of the line segment with the given endpoints."
            : "Find the midpoint of each line segment.");
    static const char* const formats[] = {"Using The Midpoint Formula with Integers",
        "Using The Midpoint Formula with Fractions", "Using The Midpoint Formula with Decimals"};
    if (m_nNumberFormat >= 0 && m_nNumberFormat <= 2)
        setDescription(formats[m_nNumberFormat]);
    // Must follow the lines above, because the number format has a value in graph mode too and its
    // text would otherwise remain.
    if (m_nComplexity == Graph)
        setDescription("Using The Midpoint Formula Given a Graph");
    q->setProblem(problem);
    q->setChoice(0, MMathList(MMathObject(midpoint)), true);
    // The right answer is set before this call, and refuse takes over the question when the slots
    // cannot be filled.
    if (!addWrongChoices(*q, a, b))
        return topickit::refuse(std::move(q));
    q->setSpace(spacing());
    q->scrambleChoices(true);
    return q.release();
}
