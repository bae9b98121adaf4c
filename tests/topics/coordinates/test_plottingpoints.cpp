// Points on the coordinate plane: the F-rules between settings (dialog and file), quadrant answers
// and choices, letters, the first quadrant, one-point plotting choices, label placement, spaces.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "figures/mshape.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "topics/coordinates/mplottingpointsgenerator.h"

#include <QAbstractButton>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace test_plottingpoints {

namespace {

using PP = MPlottingPointsGenerator;

// The maths of a choice is read first and its words stand in only when the maths reads as empty,
// so the tests can compare choices without knowing which of the two the generator filled in.
std::string shown(const MExpQuestion& q, int i)
{
    std::string s = coordinatetest::ascii(q.choiceRef(i));
    return s.empty() ? coordinatetest::text(q.choiceText(i)) : s;
}

// Writes the six members directly, so no rule between them is applied here, and calls
// settingsToDialog() last so that it sees all six new values. The range and points arguments are
// indexes, not amounts: range 2 keeps coordinates within 20, and points 3 gives ten letters.
PP& configured(PP& g, int type, int range, int points, int graph, int first, int complexity)
{
    g.m_nQuestionType = type;
    g.m_nRange = range;
    g.m_nNumPoints = points;
    g.m_bGiveGraph = graph;
    g.m_bFirstQuadrantOnly = first;
    g.m_nComplexity = complexity;
    g.settingsToDialog();
    return g;
}

// Edges of a label in the units of the drawing, 20 to the point (60 stands for 3 pt), with top
// above bottom in value.
struct Box
{
    int left = 0, right = 0, bottom = 0, top = 0;
    // The clear space between the two boxes, across or along; negative where they overlap.
    int gapTo(const Box& o) const
    {
        // The larger of the gap across and the gap along, not the diagonal distance. Boxes at 0 to
        // 10 and 30 to 40 across, both at 0 to 10 in height, give max(20, -10) = 20. Two boxes
        // that coincide at 0 to 10 both ways give -10, and edges that just meet give 0.
        return std::max(std::max(o.left - right, left - o.right), std::max(o.bottom - top, bottom - o.top));
    }
};

// Walks nested shapes as well and appends to both vectors, so the caller passes them empty. Any
// label not named "point letter" counts as a number, which holds letters clear of other labels on
// the plane too.
void labelBoxes(const MShape& shape, std::vector<Box>& letters, std::vector<Box>& numbers)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            Box b;
            // A label without bounds is passed over. The origin given is 0, 0 at each depth, so
            // the gaps are meaningful as long as nested shapes keep their children in the plane's
            // own coordinates.
            if (label->bounds(0, 0, &b.left, &b.right, &b.bottom, &b.top, false))
                (label->name() == CString("point letter") ? letters : numbers).push_back(b);
        } else if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            labelBoxes(*inner, letters, numbers);
        }
    }
}

} // namespace

TEST(PlottingPointsFigures, APointsLetterStaysClearOfThePlanesNumbers)
{
    // A letter among the numbers of an axis, or only just apart from one, reads as part of it
    // ("4H", "Q4"): more than 3 pt of clear space around every number.
    const int kClear = 60;
    for (int complexity : {MPlottingPointsSettings::StateCoordinates, MPlottingPointsSettings::Plot})
        for (int range = 0; range <= 2; ++range)
            for (int points : {1, 2, 3}) {
                PP g;
                // The smallest range is tried in the first quadrant alone, the two larger ones in
                // all four quadrants.
                configured(g, 0, range, points, 1, range == 0, complexity);
                // The seed depends on the range and points but not on the complexity, so both
                // complexities start from the same random sequence. Range 2 with 3 gives 5423, and
                // no two pairs share a seed.
                seedRandom(unsigned(5400 + 10 * range + points));
                for (int i = 0; i < 60; ++i) {
                    std::unique_ptr<MQuestion> q(g.generateQuestion());
                    ASSERT_TRUE(q);
                    const auto* eq = static_cast<const MExpQuestion*>(q.get());
                    const MMathObject* item = eq->problemRef().itemAt(0);
                    // When the points are to be plotted, the finished plane belongs to the answer;
                    // when coordinates are to be stated, it is the first item of the problem. A
                    // missing item becomes a null plane, so the assertion reports it before
                    // anything is dereferenced.
                    const MShape* plane = complexity == MPlottingPointsSettings::Plot
                        ? eq->answerShape()
                        : (item ? item->shape() : nullptr);
                    ASSERT_TRUE(plane);
                    std::vector<Box> letters, numbers;
                    labelBoxes(*plane, letters, numbers);
                    // Without a letter the loop would compare nothing and the test would pass for
                    // the wrong reason.
                    ASSERT_FALSE(letters.empty());
                    for (const Box& l : letters) {
                        for (const Box& n : numbers)
                            EXPECT_GT(l.gapTo(n), kClear)
                                << "complexity " << complexity << " range " << range << " points " << points;
                    }
                }
            }
}

namespace {

// The x axis's numbers ("x = 4 Label") and the y axis's; the rest of the labels are letters when so named.
void scaleBoxes(const MShape& shape, std::vector<Box>& letters, std::vector<Box>& xs, std::vector<Box>& ys)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            Box b;
            if (!label->bounds(0, 0, &b.left, &b.right, &b.bottom, &b.top, false))
                continue;
            // The name decides the group. The search text starts with a space, so something must
            // come before the axis letter in the name. Labels that fit no group are dropped here,
            // whereas labelBoxes() counts them as numbers.
            const std::string name(label->name().constData());
            if (name == "point letter")
                letters.push_back(b);
            else if (name.find(" x = ") != std::string::npos && name.find("Label") != std::string::npos)
                xs.push_back(b);
            else if (name.find(" y = ") != std::string::npos && name.find("Label") != std::string::npos)
                ys.push_back(b);
        } else if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            scaleBoxes(*inner, letters, xs, ys);
        }
    }
}

// From the first number to the last, across them all.
Box spanOf(const std::vector<Box>& boxes)
{
    // Needs at least one box, since front() of an empty vector is undefined; misreadLetters()
    // tests for empty first. Numbers at 0 to 10 and 90 to 100 give one span of 0 to 100, so a
    // letter at 40 to 50 in the same row overlaps the span though it meets neither number.
    Box s = boxes.front();
    for (const Box& b : boxes)
        s = {std::min(s.left, b.left), std::max(s.right, b.right), std::min(s.bottom, b.bottom),
            std::max(s.top, b.top)};
    return s;
}

// Letters that stand in the row of the x numbers or the column of the y numbers, or touch another.
int misreadLetters(const MShape& plane)
{
    std::vector<Box> letters, xs, ys;
    scaleBoxes(plane, letters, xs, ys);
    int bad = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        const Box& l = letters[i];
        // Only a negative gap counts, so a letter whose edge just meets the span is accepted. The
        // empty tests come first because a plane may have no numbers on an axis.
        bool misread = (!xs.empty() && l.gapTo(spanOf(xs)) < 0) || (!ys.empty() && l.gapTo(spanOf(ys)) < 0);
        // Starting at i + 1 looks at each pair once and charges it to the earlier letter, so two
        // overlapping letters add one to the result, not two.
        for (size_t j = i + 1; j < letters.size(); ++j)
            misread = misread || l.gapTo(letters[j]) < 0;
        // The flag adds 0 or 1, so a letter that breaks several rules is still counted once.
        bad += misread;
    }
    return bad;
}

} // namespace

// "4 M 8" along the x axis, or W among the y numbers: clear of each number, a letter in their row
// or column still reads as part of the scale.  Every plane of the question: the key's, each
// choice's and the candidates' of one point.
TEST(PlottingPointsFigures, NoLetterStandsInTheRowOrColumnOfTheNumbers)
{
    // The number of choices is a preference shared through one instance, so the test sets it
    // itself instead of depending on what ran before.
    MPreferences::instance().setNumChoices(5);
    int planes = 0;
    for (int range = 0; range <= 2; ++range)
        for (int points : {0, 2, 3}) {
            PP g;
            configured(g, 1, range, points, 1, 0, MPlottingPointsSettings::Plot);
            seedRandom(unsigned(7100 + 10 * range + points));
            for (int i = 0; i < 12; ++i) {
                auto q = coordinatetest::generated(g);
                // Up to seven planes for each question: the answer's, the candidates' and those of
                // five choices. Which of them exist depends on the settings, so the null ones are
                // skipped below. This local name hides the helper function shown() inside the
                // loop.
                std::vector<const MShape*> shown {q->answerShape(), q->multipleChoiceShape()};
                for (int c = 0; c < 5; ++c)
                    shown.push_back(coordinatetest::planeOf(q->choiceRef(c)));
                for (const MShape* plane : shown) {
                    if (!plane)
                        continue;
                    ++planes;
                    EXPECT_EQ(misreadLetters(*plane), 0)
                        << "range " << range << " points " << points << " #" << i;
                }
            }
        }
    // Guards against a run in which nearly all planes were null. There are 3 x 3 x 12 = 108
    // questions, so more than 300 planes means nearly three for each on average.
    EXPECT_GT(planes, 300);
}

// Each row is taken along two paths. Through the file the values must come back just as stored,
// and a question must still be possible; through the dialog the conflicting values must be changed
// to the wanted ones.
TEST(PlottingPointsRules, LoadedAndDialogSettingsKeepEveryQuestionPossible)
{
    const struct
    {
        const char* why;
        int type, points, graph, first, complexity;
        // Only the three members that the rules may change have a wanted value. In the first row
        // the first-quadrant flag goes from 1 to 0, in the second the points index goes from 3 to
        // 0, in the third the graph flag goes from 0 to 1, and the last row stays as it is.
        int wantPoints, wantGraph, wantFirst;
    } rows[] = {
        // Inside the first quadrant every wrong name of three points would be "I" as well.
        {"quadrants in all four quadrants", 0, 1, 0, 1, 0, 1, 0, 0},
        // The dialog's rule; a stored multiple-choice set of several points keeps them.
        {"multiple choice asks about one point", 1, 3, 1, 1, 1, 0, 1, 1},
        {"coordinates are read from a graph", 0, 2, 0, 1, 2, 2, 1, 1},
        {"plotting keeps its boxes", 0, 2, 0, 1, 1, 2, 0, 1},
    };
    for (const auto& r : rows) {
        PP source;
        configured(source, r.type, 1, r.points, r.graph, r.first, r.complexity);
        // The file keeps what it holds; each question follows the rules.
        PP loaded;
        EXPECT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(source)), 0) << r.why;
        EXPECT_EQ(loaded.m_nNumPoints, r.points) << r.why;
        EXPECT_EQ(loaded.m_bGiveGraph, r.graph) << r.why;
        EXPECT_EQ(loaded.m_bFirstQuadrantOnly, r.first) << r.why;
        seedRandom(5);
        std::unique_ptr<MQuestion> asked(loaded.generateOne());
        ASSERT_NE(asked, nullptr) << r.why;
        EXPECT_FALSE(asked->hasInvalidContent()) << r.why;

        PP g;
        auto* dialog = static_cast<MPlottingPointsOptions*>(g.optionsDialog());
        // Assigning through the shared settings base copies the settings alone and leaves the rest
        // of the dialog object as it was.
        static_cast<MPlottingPointsSettings&>(*dialog) = static_cast<const MPlottingPointsSettings&>(source);
        // The widgets take over the assigned members first, and then optionsChanged() applies the
        // rules to them; the members are read back after that.
        dialog->syncData(false);
        dialog->optionsChanged();
        EXPECT_EQ(dialog->m_nNumPoints, r.wantPoints) << r.why;
        EXPECT_EQ(dialog->m_bGiveGraph, r.wantGraph) << r.why;
        EXPECT_EQ(dialog->m_bFirstQuadrantOnly, r.wantFirst) << r.why;
        // findChild() gives null when no child has that object name and type, hence the assertion
        // before the pointers are used.
        auto* numbers = dialog->findChild<QGroupBox*>(QStringLiteral("IDC_NUMBERSTATIC"));
        auto* first = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_FIRSTQUADRANTONLY"));
        auto* graph = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_GIVEGRAPH"));
        ASSERT_TRUE(numbers && first && graph);
        EXPECT_EQ(numbers->isEnabled(), r.type == 0) << r.why;
        // The boxes are disabled exactly where a rule fixes their value: first quadrant at
        // complexity 0, where it is cleared, and the graph at complexity 2, where it is set.
        EXPECT_EQ(first->isEnabled(), r.complexity != 0) << r.why;
        EXPECT_EQ(graph->isEnabled(), r.complexity != 2) << r.why;
    }
    // The third range button says what it gives.
    PP g;
    auto* twenty = g.optionsDialog()->findChild<QAbstractButton*>(QStringLiteral("IDC_20UNITS"));
    ASSERT_NE(twenty, nullptr);
    EXPECT_EQ(twenty->text(), QStringLiteral("20 units"));
}

TEST(PlottingPoints, QuadrantQuestionsNeverHangNorUseTheOrigin)
{
    MPreferences::instance().setNumChoices(5);
    // Set directly, past the rules: the generator keeps the four quadrants itself.
    PP g;
    configured(g, 0, 1, 1, 0, 1, 0);
    seedRandom(3);
    for (int i = 0; i < 60; ++i) {
        auto q = coordinatetest::generated(g);
        ASSERT_TRUE(q->problemRef().count() > 0);
        std::set<std::string> seen;
        // The second member of the result of insert() is false for a value already in the set, so
        // a repeated choice fails at once.
        for (int k = 0; k < 5; ++k)
            EXPECT_TRUE(seen.insert(coordinatetest::reading(q->choiceRef(k))).second);
        for (int k = 0; k < g.pointCount(); ++k)
            EXPECT_NE(g.point(k), MOrderedPair()) << "the origin";
    }
    // One point in multiple choice: the answer and four other names, never "origin".
    configured(g, 1, 0, 0, 0, 0, 0);
    for (int i = 0; i < 60; ++i) {
        auto q = coordinatetest::generated(g);
        std::set<std::string> names;
        for (int k = 0; k < 5; ++k)
            names.insert(shown(*q, k));
        // Leaving out the origin, six names are allowed and five are shown, so each question omits
        // just one. A smaller set would mean that a name was offered twice.
        EXPECT_EQ(names.size(), 5u);
        EXPECT_EQ(names.count("origin"), 0u);
        for (const std::string& n : names)
            EXPECT_TRUE(n == "x-axis" || n == "y-axis" || n == "I" || n == "II" || n == "III" || n == "IV")
                << n;
    }
}

TEST(PlottingPoints, TenPointsTakeConsecutiveLettersAndStayInTheirQuadrant)
{
    MPreferences::instance().setNumChoices(5);
    for (int first : {0, 1}) {
        PP g;
        configured(g, 0, 2, 3, 1, first, 1);
        seedRandom(13 + unsigned(first));
        for (int i = 0; i < 10; ++i) {
            auto q = coordinatetest::generated(g);
            const CString& letters = g.letters();
            ASSERT_EQ(letters.length(), 10);
            for (int k = 0; k < 10; ++k) {
                // O, X and Y would be confused with the origin and the axes. A run of ten
                // neighbouring capitals without them must lie within A to N, because P to W has
                // only eight.
                EXPECT_TRUE(letters[k] != 'O' && letters[k] != 'X' && letters[k] != 'Y');
                // The first letter has no predecessor. The absolute difference allows a step in
                // either direction.
                if (k > 0)
                    EXPECT_EQ(std::abs(letters[k] - letters[k - 1]), 1);
                int x = 0, y = 0;
                g.point(k).x().integerValue(x);
                g.point(k).y().integerValue(y);
                EXPECT_LE(std::abs(x), 20);
                EXPECT_LE(std::abs(y), 20);
                if (first) {
                    // Zero is allowed, so points on the edges of the first quadrant pass.
                    EXPECT_GE(x, 0);
                    EXPECT_GE(y, 0);
                }
            }
            ASSERT_NE(q->answerShape(), nullptr);
            EXPECT_FALSE(hasOverlappingLabels(*q->answerShape())) << "letters placed apart";
            // Every wrong plane has a dot off the points, not only two letters exchanged.
            auto places = [](const MMathList& choice) {
                // A set of rounded positions ignores the order of the dots and small errors from
                // the drawing's floating-point coordinates. It holds no letters, so a choice that
                // merely exchanges A and B yields the same set as the answer and fails the
                // comparison below.
                std::set<std::pair<long, long>> out;
                if (const MGeometryGraph* plane = coordinatetest::planeOf(choice)) {
                    coordinatetest::PlaneReading r;
                    coordinatetest::readElements(*plane, *plane, 0, r);
                    for (const MPoint& p : r.dots)
                        out.insert({std::lround(p.x), std::lround(p.y)});
                }
                return out;
            };
            const auto right = places(q->choiceRef(q->correctIndex()));
            // Ten entries also show that no two points share a place, since the set would merge
            // them.
            EXPECT_EQ(int(right.size()), 10);
            for (int k = 0; k < 5; ++k)
                if (k != q->correctIndex())
                    EXPECT_NE(places(q->choiceRef(k)), right) << "choice " << k;
        }
    }
}

TEST(PlottingPoints, PlottingOnePointOffersFiveLetteredCandidates)
{
    MPreferences::instance().setNumChoices(5);
    PP g;
    configured(g, 1, 0, 0, 1, 0, 1);
    seedRandom(6);
    for (int i = 0; i < 20; ++i) {
        auto q = coordinatetest::generated(g);
        ASSERT_NE(q->multipleChoiceShape(), nullptr);
        // A plane built with the generator's own side length serves as the frame in which the dots
        // of the candidates' shape are read back as coordinates.
        const coordinatetest::PlaneReading r
            = coordinatetest::readIn(*g.makeGraph(g.planeSide()), q->multipleChoiceShape(), 0xFF0000);
        EXPECT_EQ(r.dots.size(), 5u);
        std::set<std::string> texts;
        for (int k = 0; k < 5; ++k) {
            const std::string t = shown(*q, k);
            // With a start position of 0, rfind() can match at the very beginning or not at all,
            // so this tests for a prefix.
            EXPECT_EQ(t.rfind("Point ", 0), 0u) << t;
            texts.insert(t);
        }
        EXPECT_EQ(texts.size(), 5u);
        // The correct letter names the dot at the point.
        const std::string answer = shown(*q, q->correctIndex());
        // The last character of the answer is its letter, "C" in "Point C", and it must be among
        // the letters the generator gave out for this question.
        const int index = g.letters().find(answer.back());
        ASSERT_GE(index, 0);
        int x = 0, y = 0;
        g.point(0).x().integerValue(x);
        g.point(0).y().integerValue(y);
        bool found = false;
        // Point 0 is the one asked about. The dots are rounded because they come from drawing
        // positions, and one of the five has to fall on it.
        for (const MPoint& p : r.dots)
            found = found || (std::lround(p.x) == x && std::lround(p.y) == y);
        EXPECT_TRUE(found);
    }
}

TEST(PlottingPoints, TrailingSpaceByTypeAndFormat)
{
    MPreferences::instance().setNumChoices(5);
    const struct
    {
        // The range is an index here too: as the products in the rows show, 0 stands for 5 units
        // and 1 for 10.
        int type, range, graph, first, complexity, space;
    } rows[] = {
        {0, 1, 0, 0, 0, 1300},
        {0, 1, 1, 0, 2, 1300},
        {0, 0, 0, 0, 1, 3168}, // room to draw the grid: 5 units of 633.6
        {0, 1, 0, 1, 1, 2160}, // the first quadrant: 10 units of 216
        {1, 1, 1, 0, 1, 400},
    };
    for (const auto& r : rows) {
        PP g;
        configured(g, r.type, r.range, 1, r.graph, r.first, r.complexity);
        seedRandom(2);
        auto q = coordinatetest::generated(g);
        EXPECT_EQ(q->space(), r.space) << r.complexity << " " << r.type;
    }
}

TEST(PlottingPointsRecord, StoresTheSixSettingsInMemberOrder)
{
    PP g;
    g.m_nQuestionType = 0;
    g.m_nRange = 2;
    g.m_nNumPoints = 3;
    g.m_bGiveGraph = 0;
    g.m_bFirstQuadrantOnly = 1;
    g.m_nComplexity = 1;
    const QByteArray bytes = testsupport::storeRecord(g);
    // One leading 1 and then the six settings in the order they are assigned above. Several values
    // are equal, so exchanging two such members would not show here.
    const qint32 want[] = {1, 0, 2, 3, 0, 1, 1};
    constexpr int n = int(sizeof(want) / sizeof(want[0]));
    // Just the last 28 bytes are compared; whatever the record holds ahead of them does not matter
    // to this test.
    const QByteArray tail = bytes.right(n * 4);
    for (int i = 0; i < n; ++i) {
        qint32 v = 0;
        // Bytes are stored lowest first, so reading goes from the fourth back to the first: 03 00
        // 00 00 becomes 0, 0, 0 and then 3. The cast to quint8 keeps a byte of 0x80 or more from
        // being extended with its sign.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
}

} // namespace test_plottingpoints
