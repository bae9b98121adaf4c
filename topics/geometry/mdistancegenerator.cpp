/*
 * Draws two points and asks for the distance between them, with four wrong choices beside the
 * answer. generateQuestion fills a Points from the lattice of the graph or from the number
 * settings, and everything after that reads the same structure. makeAnswer shapes the right answer
 * and the wrong ones alike, so the form of a choice gives nothing away. The points must be final
 * before the duplicate key, the problem and the choices are built from them. A draw that runs out
 * of tries ends the question through topickit::refuse.
 */
#include "mdistancegenerator.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/morderedpair.h"
#include "values/mpoint.h"
#include "values/mtransformop.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MDistanceGenerator, CObject, 1)

namespace {

using S = MDistanceSettings;

// The coordinates as expressions, with the integers that identify them in the duplicate key. Slots
// 0 to 3 follow x1, y1, x2, y2; slot 4 is 1 for a graph and 0 for ordered pairs.
struct Points
{
    MExpression x1, y1, x2, y2;
    int key[6] = {0, 0, 0, 0, 0, 0};
};

// Two lattice points of the graph's window, never neighbours, on one line of the grid only when
// allowed.  False when no pair passes within the draw limit.
bool drawLatticePoints(Points& p, bool allowAxisParallel)
{
    const int r = MDistanceGenerator::kGraphReach;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        const int x1 = randomInt(-r, r);
        const int y1 = randomInt(-r, r);
        const int x2 = randomInt(-r, r);
        const int y2 = randomInt(-r, r);
        const int d2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
        // d2 is the squared distance, so 0 is the same point twice and 1 is a neighbour along the
        // grid. Diagonal neighbours such as (0, 0) and (1, 1) have d2 = 2 and pass.
        if (d2 == 0 || d2 == 1 || (!allowAxisParallel && (x1 == x2 || y1 == y2)))
            continue;
        p.x1 = MExpression(x1);
        p.y1 = MExpression(y1);
        p.x2 = MExpression(x2);
        p.y2 = MExpression(y2);
        // Lattice coordinates are their own keys. The 1 in slot 4 keeps a graph question apart
        // from an ordered-pair question with the same numbers.
        const int keys[6] = {x1, y1, x2, y2, 1, 0};
        std::copy(keys, keys + 6, p.key);
        return true;
    }
    return false;
}

// Draws four coordinates of the chosen number format until they fit the bound and the rule on
// shared coordinates. After a false return p holds the last rejected draw and must not be used.
bool drawPairs(const S& s, Points& p, bool allowAxisParallel)
{
    const int m = s.maxValue();
    const int kind = threeWayNumberKind(s.m_nNumberFormat);
    const MExpression* const coordinates[] = {&p.x1, &p.y1, &p.x2, &p.y2};
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        // Each value and its key come from one call, so the key slots stay in step with the
        // coordinates through every redraw.
        randomNumberWithKey(p.x1, -m, m, kind, p.key[0]);
        randomNumberWithKey(p.y1, -m, m, kind, p.key[1]);
        randomNumberWithKey(p.x2, -m, m, kind, p.key[2]);
        randomNumberWithKey(p.y2, -m, m, kind, p.key[3]);
        p.key[4] = p.key[5] = 0;
        // A fraction's whole part may reach the bound and its fraction carry it past (-14 1/7 at 14).
        const bool inside
            = std::all_of(std::begin(coordinates), std::end(coordinates), [&](const MExpression* c) {
                  double v = 0;
                  return c->evaluate(v) && std::fabs(v) <= m;
              });
        // With allowAxisParallel nothing here compares the points, so two equal ones also pass and
        // the distance is then 0.
        if (inside && (allowAxisParallel || !(p.x1 == p.x2 || p.y1 == p.y2)))
            return true;
    }
    return false;
}

// C++ binds ^ more loosely than + and -, so this wrapper keeps a sum such as square(a) + square(b)
// grouped as intended.
MExpression square(const MExpression& e)
{
    return e ^ MExpression(2);
}

MExpression root(const MExpression& e)
{
    MExpression out;
    makeSqrt(out, e);
    return out;
}

MExpression absolute(const MExpression& e)
{
    MExpression out;
    makeAbs(out, e);
    return out;
}

// NaN stands for an expression that has no value; makeAnswer, generateQuestion and its offer test
// the result with std::isfinite.
double valueOf(const MExpression& e)
{
    double v = std::nan("");
    if (!e.evaluate(v))
        return std::nan("");
    return v;
}

// Written with a decimal point: what the simplifier leaves of a root it gives up on.
bool isDecimal(const MExpression& e)
{
    return MMathObject(e).markup(MarkupFormat::AsciiMath).toQString().contains(QLatin1Char('.'));
}

MOrderedPair pairOf(const MExpression& x, const MExpression& y)
{
    return MOrderedPair(x, y);
}

// The segment PQ on the graph of the window -5 to 5, with both points marked.
MGeometryGraph* graphOf(const Points& p)
{
    const int r = MDistanceGenerator::kGraphReach;
    auto* graph = new MGeometryGraph(-r, r, -r, r, 1800, 1800, true, true, true, true, CString());
    MPoint a(valueOf(p.x1), valueOf(p.y1));
    MPoint b(valueOf(p.x2), valueOf(p.y2));
    // Both points are converted in place before the marks and the segment copy their positions.
    // Done later, the children would be left in graph coordinates.
    graph->pointToDrawing(a);
    graph->pointToDrawing(b);
    graph->addChild(new MPointElement(a));
    graph->addChild(new MPointElement(b));
    auto* segment = new MSimpleLineSegment(a, b);
    segment->style.setWidth(24);
    graph->addChild(segment);
    return graph;
}

} // namespace

MDistanceGenerator::MDistanceGenerator()
{
    setStandardDirections("Find the distance between each pair of points.");
    setDescription("Using the Distance Formula");
}

void MDistanceGenerator::updateTexts()
{
    static const char* const descriptions[] = {"Using The Distance Formula with Integers",
        "Using The Distance Formula with Fractions", "Using The Distance Formula with Decimals"};
    // Graph is tested first because its coordinates are integers whatever the format says. qBound
    // keeps an unexpected format inside the three descriptions.
    if (m_nComplexity == Graph)
        setDescription("Using The Distance Formula with a Graph");
    else
        setDescription(descriptions[qBound(0, int(m_nNumberFormat), 2)]);
    if (m_nGiveAnswerAs == Exact)
        setStandardDirections("Find the distance between each pair of points.");
    else
        setStandardDirections("Find the distance between each pair of points.  Round your answer to the "
                              "nearest tenth, if necessary.");
}

// Right and wrong distances both pass through here. In tenths, the root of 13 becomes 3.6 and a
// distance of 5 becomes the integer 5, so no trailing zero is written. A distance without a finite
// value gives an empty expression, which the callers reject through isValid.
MExpression MDistanceGenerator::makeAnswer(const MExpression& distance) const
{
    if (m_nGiveAnswerAs == Tenths) {
        const double tenth = roundToScale(valueOf(distance), 10);
        if (!std::isfinite(tenth))
            return MExpression();
        if (tenth == std::trunc(tenth))
            return MExpression(int(tenth));
        return MExpression(tenth);
    }
    MExpression e(distance);
    e.transform(MTransformOp::ExpandedForm);
    e.makeMixedNumbers(100);
    return e;
}

// Works in a fixed order: points, answer, duplicate key, problem, wrong choices, shuffle. The
// question is held by a unique_ptr, so each refusal hands it over to topickit::refuse and success
// releases it to the caller.
MQuestion* MDistanceGenerator::generateQuestion()
{
    const S& s = settings();
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    q->setInstruction("Find the distance: ");
    // Now and then the points share a coordinate, or even coincide.
    const bool allowAxisParallel = percentChance(6);
    const bool graph = m_nComplexity == Graph;
    Points p;
    if (!(graph ? drawLatticePoints(p, allowAxisParallel) : drawPairs(s, p, allowAxisParallel)))
        return topickit::refuse(std::move(q));
    MExpression answer = makeAnswer(distanceExpression(pairOf(p.x1, p.y1), pairOf(p.x2, p.y2)));
    // Roots of very large numbers the simplifier leaves as decimals: other points, as an exact answer
    // must be exact.
    for (int draws = 0; m_nGiveAnswerAs == Exact && isDecimal(answer); ++draws) {
        // Points and answer are replaced together, under the same axis-parallel decision as the
        // first draw. Changing one without the other would ask about one pair and answer for
        // another.
        if (draws >= topickit::kMaxDraws
            || !(graph ? drawLatticePoints(p, allowAxisParallel) : drawPairs(s, p, allowAxisParallel)))
            return topickit::refuse(std::move(q));
        answer = makeAnswer(distanceExpression(pairOf(p.x1, p.y1), pairOf(p.x2, p.y2)));
    }
    // Taken after the redraw loop, so that the pairs shown are the ones the answer belongs to.
    const MOrderedPair first = pairOf(p.x1, p.y1);
    const MOrderedPair second = pairOf(p.x2, p.y2);
    const double answerValue = valueOf(answer);
    if (!answer.isValid() || !std::isfinite(answerValue))
        return topickit::refuse(std::move(q));

    // The same two points the other way round are the same question.
    int k[6];
    std::copy(p.key, p.key + 6, k);
    // Only the key is ordered, not the points shown. (3, 1), (-2, 4) and (-2, 4), (3, 1) both give
    // -2, 4, 3, 1.
    if (std::make_pair(k[2], k[3]) < std::make_pair(k[0], k[1])) {
        std::swap(k[0], k[2]);
        std::swap(k[1], k[3]);
    }
    q->setDuplicateKey(kKind, k[0], k[1], k[2], k[3], k[4], k[5]);
    MMathList problem;
    if (graph) {
        problem.append(MMathObject(static_cast<MShape*>(graphOf(p))));
    } else {
        problem.append(MMathObject(first));
        problem.append(MMathObject(CString(",  ")));
        problem.append(MMathObject(second));
    }
    q->setProblem(problem);
    q->setChoice(0, MMathObject(answer), true);

    // The list starts with the right value, so offer turns down a wrong choice that equals it.
    // index is the next free slot, after the answer in slot 0.
    std::vector<double> values {answerValue};
    int index = 1;
    const auto offer = [&](const MExpression& distance) {
        const MExpression wrong = makeAnswer(distance);
        const double v = valueOf(wrong);
        // A wrong choice of zero is dropped, and in exact mode so is one the simplifier left as a
        // decimal, as it would stand out among roots.
        if (!wrong.isValid() || !std::isfinite(v) || std::fabs(v) < 1e-12
            || (m_nGiveAnswerAs == Exact && isDecimal(wrong)))
            return;
        // Another form of a value already offered would be a second right answer or a twin.
        for (double seen : values)
            if (std::fabs(seen - v) < 1e-9 * std::max(1.0, std::fabs(v)))
                return;
        // When setChoice returns false the slot stays free and the value is not recorded, so a
        // later offer can fill it.
        if (q->setChoice(index, MMathObject(wrong), false)) {
            values.push_back(v);
            ++index;
        }
    };
    // For (1, 2) and (4, 6) the distance is 5. The four mistakes below give the roots of 3 + 4 =
    // 7, of 1 + 2 = 3, of 25 + 64 = 89 and of |25 - 64| = 39.
    const MExpression& x1 = p.x1;
    const MExpression& y1 = p.y1;
    const MExpression& x2 = p.x2;
    const MExpression& y2 = p.y2;
    // The differences not squared; each point's own coordinates subtracted; the coordinates added.
    offer(root(absolute(x2 - x1) + absolute(y2 - y1)));
    offer(root(absolute(x1 - y1) + absolute(x2 - y2)));
    if (percentChance(80))
        offer(root(square(x2 + x1) + square(y2 + y1)));
    if (percentChance(80))
        offer(root(absolute(square(x2 + x1) - square(y2 + y1))));
    // Slots still empty get the true distances of other pairs drawn under the same settings, so
    // they look plausible in size and form. The draw limit ends the loop when the settings offer
    // too few different distances.
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        Points other;
        if (!(graph ? drawLatticePoints(other, allowAxisParallel) : drawPairs(s, other, allowAxisParallel)))
            return topickit::refuse(std::move(q));
        offer(distanceExpression(pairOf(other.x1, other.y1), pairOf(other.x2, other.y2)));
    }
    // The shuffle comes last because the choices above are placed by slot number.
    q->scrambleChoices(true);
    return q.release();
}
