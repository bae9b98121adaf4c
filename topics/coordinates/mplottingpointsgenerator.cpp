/*
 * Builds one question about lattice points: naming their quadrant or axis, plotting them, or
 * reading their coordinates. generateQuestion first sets the units, point count, letters and unit
 * size, which the const helpers read, then draws points, retrying a limited number of times for
 * legible letters. From the accepted points come the problem, the answer and the duplicate key.
 * Wrong choices for a single point are made case by case; for several points they mix m_points
 * with m_wrongPoints. Searches that run out of draws end in a refused question.
 */
#include "mplottingpointsgenerator.h"

#include "figures/mpointelement.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphclearance.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MPlottingPointsGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 185;
// Colours hold blue in the high byte and red in the low one.
constexpr int kBlue = 0xFF0000;
constexpr int kRed = 0x0000FF;
constexpr int kBlack = 0;
constexpr int kDotWidth = 90;
constexpr double kLabelGap = 80.0;
// Half the clear space kept between a letter and a number of the plane: a letter only just apart
// from a number still reads as part of it ("Q4"), across an axis or in a column of numbers.
constexpr int kNumberMargin = 30;
// Passes of new points before the letters are moved instead.
constexpr int kLabelPasses = 20;
// Wrong answers drawn with letters that cannot all be read before the question is given up: some
// points leave no room for the letters of their neighbours.
constexpr int kUnreadableDraws = 100;

// The conversion's result is not checked, so this is for coordinates known to be integers, such as
// those randomPoint makes.
int intOf(const MExpression& e)
{
    int v = 0;
    e.integerValue(v);
    return v;
}

MOrderedPair pairOf(int x, int y)
{
    return MOrderedPair(MExpression(x), MExpression(y));
}

MExpression letterExpression(char letter)
{
    // Passed as text because a bare char could select the integer constructor and come out as a
    // number.
    const char text[2] = {letter, 0};
    return MExpression(text);
}

// A letter beside another reads as one word with it; one in the row of the x axis's numbers or the
// column of the y axis's numbers, or just apart from one, reads as part of the scale ("4 M 8",
// "Q4"); one crossed by an axis or covering a dot hides it.
const MClearance kLetterClearance {15, kNumberMargin, 0};

} // namespace

// Uses the same clearances as plotPoints, so a letter that was forced into a crowded corner there
// is reported here.
bool hasOverlappingLabels(const MShape& shape)
{
    return !graphLabelClashes(shape, kLetterClearance).empty();
}

MPlottingPointsGenerator::MPlottingPointsGenerator() = default;

bool MPlottingPointsGenerator::firstQuadrant() const
{
    // Quadrant questions ignore the flag, since points without negative coordinates could never
    // lie in three of the four quadrants.
    return m_bFirstQuadrantOnly && m_nComplexity != StateQuadrant;
}

MOrderedPair MPlottingPointsGenerator::randomPoint() const
{
    // Both limits can be drawn, so points on the axes occur, and at 5 units a full plane offers 11
    // by 11 points.
    const int lo = firstQuadrant() ? 0 : -m_units;
    const int y = randomInt(lo, m_units);
    const int x = randomInt(lo, m_units);
    return pairOf(x, y);
}

bool MPlottingPointsGenerator::drawPoints()
{
    // Each point is redrawn until it differs from the earlier ones. The origin is refused in
    // quadrant questions because it lies on both axes and has no single name.
    for (int i = 0; i < m_count; ++i) {
        bool again = true;
        for (int draw = 0; draw < topickit::kMaxDraws && again; ++draw) {
            m_points[i] = randomPoint();
            again = m_nComplexity == StateQuadrant && m_points[i] == pairOf(0, 0);
            for (int j = 0; j < i && !again; ++j)
                again = m_points[j] == m_points[i];
        }
        // The draws ran out. The points before this one have already been replaced, so the caller
        // must not go on using the set.
        if (again)
            return false;
    }
    return true;
}

MOrderedPair MPlottingPointsGenerator::wrongPoint(const MOrderedPair& p) const
{
    const int lo = firstQuadrant() ? 0 : -m_units;
    // Rejects coordinates that are not integers as well as points off the plane, as neither could
    // be plotted on the lattice.
    auto inside = [&](const MOrderedPair& q) {
        int x = 0, y = 0;
        return q.x().integerValue(x) && q.y().integerValue(y) && x >= lo && x <= m_units && y >= lo
            && y <= m_units;
    };
    for (int draw = 0; draw < topickit::kMaxDraws; ++draw) {
        MOrderedPair q;
        if (firstQuadrant()) {
            q = p.randomNeighbour(2.0, MExpression(1));
            if (percentChance(30))
                q = MOrderedPair(q.y(), q.x());
        } else {
            q = p;
            q.perturb(1);
        }
        // The comparison with p comes after the exchange of coordinates, because exchanging (3, 2)
        // gives back a p of (2, 3).
        if (inside(q) && q != p)
            return q;
    }
    // A lattice neighbour inside the window always exists.
    const int x = intOf(p.x()), y = intOf(p.y());
    // Steps right, or left at the right edge: with 5 units, x = 5 becomes 4. Either way the result
    // differs from p and stays inside.
    return pairOf(x < m_units ? x + 1 : x - 1, y);
}

bool MPlottingPointsGenerator::drawWrongPoints()
{
    // The whole set is redrawn until no two wrong points are equal. One may still equal the right
    // point of another letter, which mixedWrongAnswer has to allow for.
    for (int draw = 0; draw < topickit::kMaxDraws; ++draw) {
        for (int i = 0; i < m_count; ++i)
            m_wrongPoints[i] = wrongPoint(m_points[i]);
        if (!containsDuplicatePair(m_wrongPoints, m_count))
            return true;
    }
    return false;
}

std::unique_ptr<MGeometryGraph> MPlottingPointsGenerator::makeGraph(double size) const
{
    const int lo = firstQuadrant() ? 0 : -m_units;
    return std::make_unique<MGeometryGraph>(lo, m_units, lo, m_units, size, size, true, true, true, true,
        CString(), MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, true);
}

void MPlottingPointsGenerator::plotPoints(
    MGeometryGraph& graph, const MOrderedPair* points, int colour, int count) const
{
    // A count of 0 means the question's own points; the single-point plotting question passes 5
    // for its candidates.
    if (count <= 0)
        count = m_count;
    const bool letters = m_nComplexity > 1 || count > 1;
    // Knows the dots and letters placed so far, so a letter is not tested against dots that come
    // later. Clashes with those are found by hasOverlappingLabels on the finished graph.
    MLabelClearanceCheck check(graph, kLetterClearance, &graphRoleOf);
    for (int i = 0; i < count; ++i) {
        MGeometryElement* dot = graph.plotPoint(points[i]);
        if (!dot)
            continue;
        dot->style.setColor(colour, 255);
        dot->style.setWidth(kDotWidth);
        check.addMark(*dot);
        const auto* element = dynamic_cast<const MPointElement*>(dot);
        if (!letters || !element || i >= m_letters.length())
            continue;
        const MPoint at = element->position();
        // Outward from the origin first, then the other three corners.
        const double sx = at.x >= 0 ? 1.0 : -1.0, sy = at.y >= 0 ? 1.0 : -1.0;
        // A zero coordinate counts as positive, so a point at (0, -3) tries the direction (1, -1)
        // first.
        const double corners[4][2] = {{sx, sy}, {sx, -sy}, {-sx, sy}, {-sx, -sy}};
        auto* label = new MLabel(makeItalicLetterLabel(m_letters[i], 10, colour));
        label->setName(CString("point letter"));
        graph.addChild(label);
        const auto placeAt = [&](const double c[2]) {
            const double r = m_units;
            MVector d(c[0] * r, c[1] * r);
            const double length = std::sqrt(d.x * d.x + d.y * d.y);
            // Dividing by the length cancels r, so the anchor is 80 from the dot at any range,
            // about 56.6 along each axis.
            label->setAnchor(MPoint(at.x + d.x / length * kLabelGap, at.y + d.y / length * kLabelGap));
            label->setPlacement(d);
        };
        bool found = false;
        for (const auto& c : corners) {
            placeAt(c);
            if (check.isClear(*label)) {
                found = true;
                break;
            }
        }
        // No corner is clear: outward, where the caller's check sees it and draws new points.
        if (!found)
            placeAt(corners[0]);
        // Recorded even where no corner was clear, so that the letters after it still keep away
        // from it.
        check.addLabel(*label);
    }
}

MMathList MPlottingPointsGenerator::pointColumns(const MOrderedPair* points, bool problemLayout) const
{
    // The plane with 20 units is the largest and gets more columns: ten points take 2 rows of five
    // there, against 4 rows of three.
    int columns = 3;
    if (problemLayout && m_bGiveGraph && m_nRange == 2)
        columns = firstQuadrant() ? 4 : 5;
    std::vector<MVerticalList*> lists(size_t(columns), nullptr);
    for (int i = 0; i < m_count; ++i) {
        MMathList line;
        if (lettered() && i < m_letters.length())
            line.append(MMathObject(letterExpression(m_letters[i])));
        line.append(MMathObject(points[i]));
        // A reference into the vector, so the list created below is stored in its slot. Points are
        // dealt row by row: with three columns, points 0 and 3 share the first.
        MVerticalList*& list = lists[size_t(i % columns)];
        if (!list)
            list = new MVerticalList;
        list->addLine(line);
    }
    MMathList out;
    for (MVerticalList* list : lists) {
        // Fewer points than columns leave the last slots null.
        if (!list)
            continue;
        if (out.count() > 0)
            out.append(MMathObject(CString("     ")));
        out.append(MMathObject(list));
    }
    return out;
}

MMathList MPlottingPointsGenerator::quadrantAnswer(const MOrderedPair* points) const
{
    // A single point gets the bare name, the same form generateQuestion gives the wrong names, so
    // that the choices can be compared and look alike.
    if (m_count == 1)
        return MMathList(MMathObject(points[0].quadrantName()));
    std::vector<MVerticalList*> lists(3, nullptr);
    for (int i = 0; i < m_count; ++i) {
        MMathList line;
        if (i < m_letters.length())
            line.append(MMathObject(letterExpression(m_letters[i])));
        line.append(MMathObject(CString(": ") + points[i].quadrantName()));
        MVerticalList*& list = lists[size_t(i % 3)];
        if (!list)
            list = new MVerticalList;
        list->addLine(line);
    }
    MMathList out;
    for (MVerticalList* list : lists) {
        if (!list)
            continue;
        if (out.count() > 0)
            out.append(MMathObject(CString("   ")));
        out.append(MMathObject(list));
    }
    return out;
}

std::unique_ptr<MGeometryGraph> MPlottingPointsGenerator::plottedAnswer(const MOrderedPair* points) const
{
    // The side shrinks to 65 percent, or 70 at 20 units: a full plane of 5 units goes from 3168 to
    // 2059.2 twips.
    const double f = m_nRange == 2 ? 0.7 : 0.65;
    std::unique_ptr<MGeometryGraph> graph = makeGraph(m_units * m_unitSize * f);
    plotPoints(*graph, points, kBlack, 0);
    return graph;
}

MMathList MPlottingPointsGenerator::buildAnswer(const MOrderedPair* points) const
{
    switch (m_nComplexity) {
    case StateQuadrant:
        return quadrantAnswer(points);
    case Plot:
        // release gives the plane up to the math object, so the unique_ptr no longer deletes it.
        return MMathList(MMathObject(static_cast<MShape*>(plottedAnswer(points).release())));
    default:
        return pointColumns(points, false);
    }
}

// Sets out only when it returns true. It needs m_wrongPoints filled by drawWrongPoints first.
bool MPlottingPointsGenerator::mixedWrongAnswer(MMathList& out) const
{
    MOrderedPair mix[kMaxPoints];
    int unreadable = 0;
    for (int draw = 0; draw < topickit::kMaxDraws; ++draw) {
        bool anyWrong = false;
        for (int i = 0; i < m_count; ++i) {
            // Each point stays right with a chance of 55 percent, so about one mix in six of three
            // points has no mistake and is drawn again.
            const bool right = percentChance(55);
            mix[i] = right ? m_points[i] : m_wrongPoints[i];
            anyWrong = anyWrong || mix[i] != m_points[i];
        }
        // Duplicates arise when a wrong point equals the right point of another letter that was
        // kept.
        if (!anyWrong || containsDuplicatePair(mix, m_count))
            continue;
        // Dots at the right places with two letters exchanged look right at a glance: a plotted
        // wrong answer has a dot somewhere else.
        if (m_nComplexity == Plot) {
            bool samePlaces = true;
            for (int i = 0; i < m_count && samePlaces; ++i)
                samePlaces = std::find(m_points, m_points + m_count, mix[i]) != m_points + m_count;
            if (samePlaces)
                continue;
        }
        if (m_nComplexity == Plot) {
            std::unique_ptr<MGeometryGraph> plane = plottedAnswer(mix);
            if (hasOverlappingLabels(*plane)) {
                // Where the letters of no mix can all be read, the points are drawn again.
                if (++unreadable == kUnreadableDraws)
                    return false;
                continue;
            }
            out = MMathList(MMathObject(static_cast<MShape*>(plane.release())));
            return true;
        }
        out = buildAnswer(mix);
        return true;
    }
    return false;
}

MQuestion* MPlottingPointsGenerator::generateQuestion()
{
    // The drawing and graph helpers read these members, so they must be set before the first call
    // of drawPoints or makeGraph.
    m_units = unitsFor(m_nRange);
    m_count = pointsFor(m_nNumPoints);
    // Clears all ten slots, since the duplicate key reads all ten and points left from a longer
    // question would change it.
    for (MOrderedPair& p : m_points)
        p = MOrderedPair();
    m_letters = randomVertexLetters(m_count, "OXY");
    m_unitSize = m_nRange == 0 ? 633.6 : (m_nRange == 1 ? 576.0 * 0.75 : 576.0 * 0.85);
    // A first quadrant spans half as many units, so half the side keeps the cells equal: 3168
    // twips over 10 cells and 1584 over 5 both give 316.8.
    if (firstQuadrant())
        m_unitSize /= 2.0;
    const double side = m_units * m_unitSize;

    std::unique_ptr<MGeometryGraph> work, answerPlane;
    const bool plotting = m_bGiveGraph && m_nComplexity == Plot;
    MMathList plotted;
    for (int pass = 0;; ++pass) {
        if (!drawPoints())
            return topickit::refuse(std::make_unique<MExpQuestion>());
        bool readable = true;
        plotted = MMathList();
        if (plotting) {
            work = makeGraph(side);
            // The points go on a copy of the blank plane; taking the blank plane's elements out
            // again leaves the dots and letters as a separate answer layer.
            answerPlane = std::make_unique<MGeometryGraph>(*work);
            plotPoints(*answerPlane, m_points, kRed, 0);
            answerPlane->removeElementsOf(*work);
            readable = !hasOverlappingLabels(*answerPlane);
        }
        // The key's smaller plane too, where the same letters stand closer to the numbers.
        if (readable && m_nComplexity == Plot) {
            std::unique_ptr<MGeometryGraph> plane = plottedAnswer(m_points);
            readable = !hasOverlappingLabels(*plane);
            plotted = MMathList(MMathObject(static_cast<MShape*>(plane.release())));
        }
        // New points a few times; after that the letters keep the corners plotPoints found for them.
        if (pass >= kLabelPasses || readable)
            break;
    }

    MMathList problem;
    switch (m_nComplexity) {
    case StateQuadrant:
        problem = pointColumns(m_points, true);
        if (m_bGiveGraph) {
            auto* lines = new MVerticalList;
            lines->addLine(problem);
            lines->addLine(MMathObject(static_cast<MShape*>(makeGraph(side).release())));
            problem = MMathList(MMathObject(lines));
        }
        break;
    case Plot:
        problem = pointColumns(m_points, true);
        break;
    default: {
        std::unique_ptr<MGeometryGraph> graph;
        // The graph is made anew on each pass because plotPoints adds to the one it is given.
        for (int pass = 0;; ++pass) {
            graph = makeGraph(side);
            plotPoints(*graph, m_points, kBlue, 0);
            // A letter that cannot clear the plane's numbers: new points a few times.
            if (pass >= kLabelPasses || !hasOverlappingLabels(*graph))
                break;
            // New points are drawn only after a graph is rejected, so the graph that is kept shows
            // the m_points from which the answer is built.
            if (!drawPoints())
                return topickit::refuse(std::make_unique<MExpQuestion>());
        }
        problem = MMathList(MMathObject(static_cast<MShape*>(graph.release())));
        break;
    }
    }
    // Reuses the key plane made in the loop. It is absent for the other question kinds, or when
    // the last pass ended with an unreadable answer layer, and the answer is then built here.
    const MMathList answer = plotted.count() > 0 ? plotted : buildAnswer(m_points);

    // Unsigned arithmetic: the sums wrap without overflowing.
    qint32 key[6] = {qint32(m_nComplexity * 100 + m_count), 0, 0, 0, 0, 0};
    // Each entry folds two points, k = 1 taking points 0 and 1 and k = 5 taking 8 and 9. The
    // factor 10 makes their order count.
    for (int k = 1; k <= 5; ++k)
        key[k] = qint32(uint32_t(10) * uint32_t(m_points[2 * k - 2].hashCode())
            + uint32_t(m_points[2 * k - 1].hashCode()));

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKindNumber, key[0], key[1], key[2], key[3], key[4], key[5]);
    static const char* const directions[] = {"State the quadrant or axis that each point lies in.",
        "Plot each point.", "State the coordinates of each point."};
    static const char* const descriptions[]
        = {"Quadrants of Points", "Plotting Points", "Writing the Coordinates of Points"};
    static const char* const instructions[] = {"State the quadrant or axis that each point lies in: ",
        "Plot each point: ", "State the coordinates of each point: "};
    // Keeps the index inside the three tables; a value above 2 gets the coordinate texts, matching
    // the default branches above.
    const int type = qBound(0, int(m_nComplexity), 2);
    setStandardDirections(directions[type]);
    setDescription(descriptions[type]);
    q->setInstruction(instructions[type]);
    // The question keeps plain figures (its record stores shapes, not planes).
    if (work && answerPlane) {
        q->setWorkShape(*work);
        q->setAnswerShape(*answerPlane);
    }
    q->setProblem(problem);
    // The answer goes in before the wrong choices because setChoice refuses one that repeats it.
    q->setChoice(0, answer, true);

    int next = 1;
    if (m_count == 1) {
        if (m_nComplexity == StateQuadrant) {
            // The six names in a random order; the answer's own is refused, four others stay.
            const MOrderedPair names[]
                = {pairOf(1, 0), pairOf(0, 1), pairOf(1, 1), pairOf(-1, 1), pairOf(-1, -1), pairOf(1, -1)};
            // drawPoints refuses the origin in this mode, so the answer is one of these six names.
            int order[] = {0, 1, 2, 3, 4, 5};
            shuffleInts(order, 6);
            for (int i : order)
                if (next < 5 && q->setChoice(next, MMathList(MMathObject(names[i].quadrantName())), false))
                    ++next;
        } else if (m_nComplexity == Plot) {
            // The plotted plane is kept as the special answer, because choice 0 is replaced below
            // by the name of a lettered point.
            q->setSpecialAnswer(answer);
            m_letters = randomVertexLetters(5, "OXY");
            int r = 0;
            bool distinct = false;
            std::unique_ptr<MGeometryGraph> candidates;
            int unreadable = 0;
            for (int draw = 0; draw < topickit::kMaxDraws && !distinct && unreadable < kUnreadableDraws;
                 ++draw) {
                for (int i = 0; i < 5; ++i)
                    m_wrongPoints[i] = wrongPoint(m_points[0]);
                r = randomInt(0, 4);
                // wrongPoint never returns the point it is given, so the right point appears once
                // among the five, at r.
                m_wrongPoints[r] = m_points[0];
                distinct = !containsDuplicatePair(m_wrongPoints, 5);
                if (!distinct)
                    continue;
                candidates = makeGraph(side);
                plotPoints(*candidates, m_wrongPoints, kBlue, 5);
                // From here distinct also means readable, and an unreadable plane adds one to the
                // count that ends the search.
                distinct = !hasOverlappingLabels(*candidates);
                unreadable += !distinct;
            }
            if (!distinct)
                return topickit::refuse(std::move(q));
            q->setMultipleChoiceShape(new MShape(*candidates));
            q->setChoice(
                0, MMathList(MMathObject(CString("Point ") + CString(m_letters.substring(r, 1)))), true);
            for (int i = 0; i < 5; ++i) {
                if (i == r)
                    continue;
                // Four candidates remain besides r, so next ends at 5 and the mixing loop below is
                // skipped.
                q->setChoice(next,
                    MMathList(MMathObject(CString("Point ") + CString(m_letters.substring(i, 1)))), false);
                ++next;
            }
        } else {
            for (int draw = 0; next < 5; ++draw) {
                if (draw >= topickit::kMaxDraws)
                    return topickit::refuse(std::move(q));
                MOrderedPair wrong[1] = {wrongPoint(m_points[0])};
                if (q->setChoice(next, buildAnswer(wrong), false))
                    ++next;
            }
        }
    }
    for (int attempt = 1; next < 5; ++attempt) {
        if (attempt > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // New wrong points at attempts 1, 21, 41 and so on. Three points give at most 7 different
        // wrong mixes from one set, so a set must not be used forever; the first attempt has to
        // draw because none are ready.
        if (attempt % 20 == 1 && !drawWrongPoints())
            return topickit::refuse(std::move(q));
        MMathList wrong;
        if (!mixedWrongAnswer(wrong))
            return topickit::refuse(std::move(q));
        if (q->setChoice(next, wrong, false))
            ++next;
    }

    // A plotting question with a graph keeps the set spacing, and one without gets room for a
    // plane of the full side. Question type 1 overrides all of these, so its test comes last.
    int space = spacing();
    if (m_nComplexity != Plot)
        space = 1300;
    else if (!m_bGiveGraph)
        space = int(std::lround(side));
    if (m_nQuestionType == 1)
        space = 400;
    setSpacing(space);
    q->setSpace(space);
    // Done last, since the code above relies on the right answer being choice 0.
    q->scrambleChoices(true);
    return q.release();
}
