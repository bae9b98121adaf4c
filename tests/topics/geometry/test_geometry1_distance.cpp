// The edge cases of the distance-formula topic: the size table, the exact and rounded keys, the
// drawn segment against the key, the stored versions and the dialog's forcing rules.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/mpreferences.h"
#include "graphs/mgeometrygraph.h"
#include "objects/morderedpair.h"
#include "topics/geometry/mdistancegenerator.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace test_geometry1_distance {

using namespace geometry1test;

namespace {

// Starts from NaN, so a missing first item, or an expression that leaves v untouched, fails every
// later comparison instead of passing as 0.
double valueOf(const MMathList& list)
{
    double v = std::nan("");
    if (const MMathObject* item = list.itemAt(0))
        item->expression().evaluate(v);
    return v;
}

// Null when the problem is empty or its first item is no graph; callers assert on it before use.
const MGeometryGraph* graphOf(const MExpQuestion& q)
{
    const MMathObject* item = q.problemRef().itemAt(0);
    return item ? dynamic_cast<const MGeometryGraph*>(item->shape()) : nullptr;
}

// A record of the set's base part followed by version and values, as an older program wrote it.
QByteArray recordOf(qint32 version, std::initializer_list<qint32> values)
{
    MDistanceGenerator g;
    const QByteArray current = testsupport::storeRecord(g);
    // Today's record ends in six 32-bit numbers, the version and five values. Cutting those 24
    // bytes leaves the base part, to which the older ending is added. If the record gains a field,
    // this count must change with it.
    QByteArray bytes = current.left(current.size() - 6 * 4);
    // The one-element list only gives the version the same treatment as the values: four bytes in
    // the machine's own order.
    for (qint32 v : std::initializer_list<qint32> {version})
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    for (qint32 v : values)
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

} // namespace

TEST(DistanceSizes, PositionsGiveTheTableAndFractionsStopAt14)
{
    struct Row
    {
        int position;
        int format;
        int want;
    };
    const Row rows[] = {
        {0, 0, 2}, {3, 0, 8}, {10, 0, 500}, {10, 2, 500}, // the slider's ends and the default
        {6, 1, 14}, {7, 1, 14}, {10, 1, 14}, // fractions never grow past 14
        {11, 0, 13}, {-1, 1, 13}, // outside the slider
    };
    // The function is called without a generator, so the table is tested apart from any stored
    // setting.
    for (const Row& r : rows)
        EXPECT_EQ(MDistanceSettings::maxValueFor(r.position, r.format), r.want)
            << r.position << " " << r.format;
}

TEST(DistanceKeys, ExactAndRoundedAnswersOfKnownPoints)
{
    struct Row
    {
        const char* why;
        int x1, y1, x2, y2;
        const char* exact;
        const char* tenths;
    };
    const Row rows[] = {
        {"a 3-4-5 triangle is whole either way", 1, 2, 4, 6, "5", "5"},
        {"an irrational distance stays a root or rounds", 1, 1, 3, 4, "sqrt(13)", "3.6"},
        {"a square factor comes out of the root", 0, 0, 2, 2, "2sqrt(2)", "2.8"},
        {"a repeated point is 0", 3, -2, 3, -2, "0", "0"},
    };
    for (const Row& r : rows) {
        // For (1, 1) and (3, 4) the differences are 2 and 3, so the distance is the root of 4 + 9
        // = 13, about 3.606. For (0, 0) and (2, 2) it is the root of 8, which must print as
        // 2sqrt(2) or 2.8.
        const MExpression d = distanceExpression(MOrderedPair(MExpression(r.x1), MExpression(r.y1)),
            MOrderedPair(MExpression(r.x2), MExpression(r.y2)));
        MDistanceGenerator g;
        // Made before the answer form is touched, so this also relies on exact answers being a new
        // generator's default.
        const MMathObject exact(g.makeAnswer(d));
        EXPECT_EQ(ascii(&exact), r.exact) << r.why;
        // The same distance is formatted again, now in tenths; a whole result must still print as
        // "5" and not as "5.0".
        g.m_nGiveAnswerAs = MDistanceSettings::Tenths;
        const MMathObject tenths(g.makeAnswer(d));
        EXPECT_EQ(ascii(&tenths), r.tenths) << r.why;
    }
}

TEST(DistanceKeys, EverySettingGivesTheDistanceOfWhatIsShown)
{
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        // In the rows below, format is 0 for integers, 1 for fractions and 2 for decimals; give is
        // 0 for exact and 1 for tenths; complexity 1 means a graph; size is the slider position.
        const char* why;
        int format;
        int give;
        int complexity;
        int size;
    };
    const Row rows[] = {
        {"integers, exact", 0, 0, 0, 10},
        {"fractions, exact at the largest fractions", 1, 0, 0, 10},
        {"fractions, where the bound is first 14", 1, 0, 0, 6},
        {"fractions, rounded at a small bound", 1, 1, 0, 1},
        {"decimals, rounded", 2, 1, 0, 10},
        {"a graph, exact", 0, 0, 1, 3},
        {"a graph, rounded", 0, 1, 1, 3},
    };
    for (const Row& r : rows) {
        MDistanceGenerator g;
        g.m_nNumberFormat = r.format;
        g.m_nGiveAnswerAs = r.give;
        g.m_nComplexity = r.complexity;
        g.m_nNumRange = r.size;
        g.m_nQuestionType = 1;
        // The weights give each row a seed of its own, so adding a row does not disturb the
        // questions of the others.
        seedRandom(unsigned(300 + r.format * 10 + r.give + r.complexity * 100 + r.size * 1000));
        // A fraction past the bound comes once in some fifty questions.
        const int count = r.complexity == 1 ? 30 : 200;
        for (int i = 0; i < count; ++i) {
            auto q = generated(g);
            ASSERT_FALSE(q->hasInvalidContent()) << r.why;
            double want = 0.0;
            if (r.complexity == 1) {
                const MGeometryGraph* graph = graphOf(*q);
                ASSERT_NE(graph, nullptr) << r.why;
                const MSimpleLineSegment* segment = nullptr;
                // Searches from the last child backwards, because the plane may hold other lines
                // and the segment asked about is drawn last. A child of another type yields null
                // and the search goes on.
                for (int c = 0; c < graph->childCount() && !segment; ++c)
                    segment = graph->childAtAs<MSimpleLineSegment>(graph->childCount() - 1 - c);
                ASSERT_NE(segment, nullptr) << r.why;
                MPoint a = segment->startPoint();
                MPoint b = segment->endPoint();
                // Converts the copied end points in place from drawing to graph coordinates;
                // measured before this step, the length would not be in units of the grid.
                graph->pointToGraph(a);
                graph->pointToGraph(b);
                want = std::hypot(b.x - a.x, b.y - a.y);
                // Lattice points, never neighbours, and the window of the graph whatever the size.
                EXPECT_NEAR(a.x, std::round(a.x), 1e-9) << r.why;
                EXPECT_NEAR(b.y, std::round(b.y), 1e-9) << r.why;
                // Neighbours are exactly 1 apart, and the small margin keeps conversion error from
                // letting them through. The next lattice distance, the root of 2, passes.
                EXPECT_GT(want, 1.0 + 1e-9) << r.why;
                // The limit stays 5 although the rows use position 3, which for integers in
                // ordered pairs would allow 8.
                EXPECT_LE(std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}), 5.0)
                    << r.why;
            } else {
                // The two points are items 0 and 2 of the problem, with one item standing between
                // them.
                const MOrderedPair* p = q->problemRef().itemAt(0)->orderedPair();
                const MOrderedPair* s = q->problemRef().itemAt(2)->orderedPair();
                ASSERT_TRUE(p && s) << r.why;
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                ASSERT_TRUE(
                    p->x().evaluate(x1) && p->y().evaluate(y1) && s->x().evaluate(x2) && s->y().evaluate(y2));
                // The bound holds for the absolute value of every coordinate: position 10 allows
                // 500 for decimals but only 14 for fractions.
                const double m = MDistanceSettings::maxValueFor(r.size, r.format);
                EXPECT_LE(std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)}), m) << r.why;
                want = std::hypot(x2 - x1, y2 - y1);
            }
            const double key = valueOf(q->choiceRef(q->correctIndex()));
            // A check of the value alone would miss this: a distance of 5/2 written as 2.5 has the
            // right value but is not in the exact form asked for.
            if (r.give == 0)
                EXPECT_EQ(ascii(q->choiceRef(q->correctIndex())).find('.'), std::string::npos)
                    << r.why << " an exact distance written as a decimal";
            // An exact key must match the full distance, a rounded one the distance brought to
            // tenths: 3.6056 becomes 36.056, then 36, then 3.6.
            if (r.give == 0)
                EXPECT_NEAR(key, want, 1e-9 * std::max(1.0, want)) << r.why;
            else
                EXPECT_NEAR(key, std::round(want * 10.0) / 10.0, 1e-9) << r.why;
            // Each wrong choice must differ from the key in value and not just in writing, and
            // must be positive, since a distance of 0 or less would give itself away.
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const double v = valueOf(q->choiceRef(c));
                EXPECT_GT(std::fabs(v - key), 1e-9) << r.why << " a wrong choice of the key's value";
                EXPECT_GT(v, 0.0) << r.why;
            }
        }
    }
}

TEST(DistanceKeys, TheSamePointsTheOtherWayRoundAreTheSameQuestion)
{
    // "(1, 2) and (-2, 1)" asks what "(-2, 1) and (1, 2)" asks, and a segment is the same drawn
    // from either end: a set holds each pair of points once.
    for (int complexity : {int(MDistanceSettings::OrderedPairs), int(MDistanceSettings::Graph)}) {
        MDistanceGenerator g;
        g.m_nComplexity = complexity;
        // The smallest range makes repeats likely: integers from -2 to 2 give 25 points and only
        // 300 unordered pairs, so a set that failed to compare reversed pairs would soon show one
        // twice.
        g.m_nNumRange = 0;
        seedRandom(unsigned(5300 + complexity));
        fillSet(g, 99, 4000);
        // A nearly empty set would pass the uniqueness check without proving anything.
        ASSERT_GT(g.questionCount(), 40) << complexity;
        std::set<std::vector<std::string>> seen;
        for (int i = 0; i < g.questionCount(); ++i) {
            const auto* q = static_cast<const MExpQuestion*>(g.questionAt(i));
            std::vector<std::string> points;
            if (complexity == MDistanceSettings::Graph) {
                const MGeometryGraph* graph = graphOf(*q);
                ASSERT_NE(graph, nullptr);
                // The segment is the last line drawn on the plane.
                for (int c = graph->childCount() - 1; c >= 0 && points.empty(); --c)
                    if (const auto* segment = graph->childAtAs<MSimpleLineSegment>(c))
                        for (MPoint p : {segment->startPoint(), segment->endPoint()}) {
                            // Works on the loop's own copy of the point. The coordinates are then
                            // rounded to whole numbers, so tiny conversion errors cannot make one
                            // point read as two.
                            graph->pointToGraph(p);
                            points.push_back(
                                std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)));
                        }
            } else {
                const std::string printed = ascii(q->problemRef());
                // Cuts out each piece from an opening bracket to the next closing one, such as
                // "(1, 2)". This holds as long as the coordinates have no brackets themselves.
                for (size_t at = printed.find('('); at != std::string::npos; at = printed.find('(', at + 1))
                    points.push_back(printed.substr(at, printed.find(')', at) - at + 1));
            }
            ASSERT_EQ(points.size(), 2u) << complexity;
            // Sorting the texts makes the pair independent of its direction. The order need not be
            // numeric, only the same each time.
            std::sort(points.begin(), points.end());
            EXPECT_TRUE(seen.insert(points).second)
                << complexity << ": " << points[0] << " and " << points[1] << " twice";
        }
    }
}

TEST(DistanceRecords, OlderVersionsAndContradictionsAreReadIntoToday)
{
    struct Row
    {
        const char* why;
        qint32 version;
        // The third value is the number format, the fourth the answer form and the fifth, found
        // only from version 3 on, the complexity. The first two are not compared below.
        std::initializer_list<qint32> values;
        qint32 format, give, complexity;
    };
    const Row rows[] = {
        {"version 1 wrote decimals as 1", 1, {0, 4, 1, 1}, 2, 1, 0},
        {"version 1 wrote fractions as 2", 1, {0, 4, 2, 0}, 1, 0, 0},
        {"version 2 has today's codes and no graph", 2, {1, 4, 2, 1}, 2, 1, 0},
        {"version 3 as stored", 3, {0, 4, 1, 0, 0}, 1, 0, 0},
        // Combinations only the dialog excludes are kept; each question follows its rules.
        {"a stored graph of fractions is kept", 3, {0, 4, 1, 0, 1}, 1, 0, 1},
        {"decimals with exact answers are kept", 3, {0, 4, 2, 0, 0}, 2, 0, 0},
    };
    // Version 1 had the codes for fractions and decimals the other way round, so its stored 1 must
    // load as 2 and its 2 as 1. Without a stored complexity, the loaded one must be 0.
    for (const Row& r : rows) {
        MDistanceGenerator loaded;
        EXPECT_EQ(testsupport::loadRecord(loaded, recordOf(r.version, r.values)), 0) << r.why;
        EXPECT_EQ(loaded.m_nNumberFormat, r.format) << r.why;
        EXPECT_EQ(loaded.m_nGiveAnswerAs, r.give) << r.why;
        EXPECT_EQ(loaded.m_nComplexity, r.complexity) << r.why;
    }
    // One version above the newest known must be refused with an exception, even though its values
    // have the same layout as version 3.
    MDistanceGenerator future;
    EXPECT_THROW(
        testsupport::loadRecord(future, recordOf(4, {0, 4, 0, 0, 0})), MLoadingFutureVersionException);
}

TEST(DistanceDialog, AGraphForcesIntegersAndDecimalsForceRounding)
{
    MDistanceGenerator g;
    auto* dialog = static_cast<MDistanceOptions*>(g.optionsDialog());
    // Settings go to the dialog, then to the buttons, and optionsChanged() then sets the label and
    // what is enabled. The checks below need all three steps in this order.
    g.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    auto* graph = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_GRAPH"));
    auto* pairs = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_ORDEREDPAIRS"));
    auto* decimals = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_DECIMALS"));
    auto* integers = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_INTEGERS"));
    auto* exact = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_EXACT"));
    auto* rounded = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_DECIMAL"));
    ASSERT_TRUE(label && graph && pairs && decimals && integers && exact && rounded);
    // The range label must show the bound that the size table gives for the slider position, here
    // 8.
    EXPECT_EQ(label->text(), QStringLiteral("\u00B18"));
    // click() acts like a user's click, so the dialog must react by itself, without a call to
    // optionsChanged() from the test.
    decimals->click();
    EXPECT_TRUE(rounded->isChecked());
    EXPECT_FALSE(exact->isEnabled());
    // Checks the dialog's own field as well as the button, since a button changed by a rule must
    // also reach the stored choice.
    EXPECT_EQ(dialog->m_nGiveAnswerAs, 1);
    // Clicked while decimals are chosen, so the graph has to undo them; with integers forced,
    // exact answers become available again.
    graph->click();
    EXPECT_TRUE(integers->isChecked());
    EXPECT_FALSE(decimals->isEnabled());
    EXPECT_TRUE(exact->isEnabled());
    EXPECT_EQ(dialog->m_nNumberFormat, 0);
    // Leaving the graph must lift its restriction, so decimals can be chosen once more.
    pairs->click();
    EXPECT_TRUE(decimals->isEnabled());

    // Presets act on the generator and not on the open dialog, so they must meet the same rule by
    // themselves: decimals come with rounded answers.
    applyPreset(g, Preset::Medium);
    EXPECT_EQ(g.m_nNumberFormat, 2);
    EXPECT_EQ(g.m_nGiveAnswerAs, 1) << "decimals round";
    EXPECT_EQ(text(g.description()), "Using The Distance Formula with Decimals");
    applyPreset(g, Preset::Easy);
    EXPECT_EQ(text(g.description()), "Using The Distance Formula with a Graph");
}

} // namespace test_geometry1_distance
