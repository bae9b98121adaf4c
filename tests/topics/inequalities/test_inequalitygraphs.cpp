// Graphing inequalities on the number line (and writing one for a graph), and graphing linear
// inequalities on the coordinate plane: the line's range by number format, the direction of a
// negated letter or a letter on the right, choices distinct as pictures, what the key ignores in the
// writing mode, and the planes' boundary, dashing and shaded side.
#include "inequalitytopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mheldmaths.h"
#include "topics/inequalities/mgraphinequalitiesgenerator.h"
#include "topics/inequalities/mgraphlinearinequalitygenerator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <tuple>

namespace test_inequalitygraphs {

using equationkit::Rational;
using inequalitykit::Exact;

// Solves each row twice: exactly from its parts, then by the engine from its printed text, with
// the exact result handed over for comparison.
TEST(GraphingInequalities, TheNegatedLetterOrTheLetterOnTheRightTurnsTheGraph)
{
    using namespace equationkit;
    const MExpression x("x");
    struct Row
    {
        // The printed text and the three fields after it describe the same inequality and must be
        // changed together. The relation is the sign as printed, left to right; want and value are
        // those of the solution with the letter first.
        const char* printed;
        bool negated;
        bool letterFirst;
        int relation;
        Rational boundary;
        int want;
        Rational value;
    };
    // A letter on the right turns the sign, and so does a negative coefficient. In "3>-x" both
    // happen and cancel: it reads -x<3, and dividing by -1 gives x>-3. In "-x>3" only the division
    // turns it, giving x<-3. A boundary of 0 keeps its value while the sign still turns.
    const Row rows[] = {
        {"-x>3", true, true, MInequality::Greater, 3, MInequality::Less, -3},
        {"3>x", false, false, MInequality::Greater, 3, MInequality::Less, 3},
        {"3>-x", true, false, MInequality::Greater, 3, MInequality::Greater, -3},
        {"-x<=0", true, true, MInequality::LessOrEqual, 0, MInequality::GreaterOrEqual, 0},
        {"-x>=-1/2", true, true, MInequality::GreaterOrEqual, Rational(-1, 2), MInequality::LessOrEqual,
            Rational(1, 2)},
    };
    for (const Row& r : rows) {
        Side side;
        // The side is a single term, the letter with coefficient 1 or -1, so any turn beyond the
        // swap of sides comes from that sign.
        side.append(letterTerm(x, r.negated ? -1 : 1, Fractions));
        Exact e;
        // Asserted, since the checks below read e.
        ASSERT_TRUE(inequalitykit::exactSolution(side, r.boundary, r.relation, r.letterFirst, e))
            << r.printed;
        EXPECT_EQ(e.relation, r.want) << r.printed;
        EXPECT_EQ(e.value, r.value) << r.printed;
        // The engine's solve of the printed form agrees, or the key would be drawn again.
        MInequality key;
        EXPECT_TRUE(inequalitykit::solvedKey(MInequality(r.printed), x, e, Fractions, key)) << r.printed;
    }
}

TEST(GraphingInequalities, LinesSpanTheFormatsRangeAndChoicesAreDistinctPictures)
{
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        int format;
        int low;
        int high;
    };
    // Each format has its own ends, symmetric about zero: 7 for format 0, 3 for format 1 and 4 for
    // format 2. The 60 seeds run for each, 180 questions in all.
    const Row rows[] = {{0, -7, 7}, {1, -3, 3}, {2, -4, 4}};
    for (const Row& r : rows) {
        for (unsigned seed = 0; seed < 60; ++seed) {
            MGraphInequalitiesGenerator g;
            g.m_nNumberFormat = r.format;
            g.m_nNegation = MGraphInequalitiesSettings::Sometimes;
            g.m_nVariableSide = 2;
            seedRandom(seed);
            auto q = inequalitytest::generated(g);
            // Checked first because a refused question has no choices to read.
            ASSERT_FALSE(inequalitytest::refused(*q));
            const MLineGraph* blank = q->numberLine();
            ASSERT_NE(blank, nullptr);
            // The line the student draws on must not give the answer away, so it holds no
            // interval.
            EXPECT_TRUE(blank->intervals().empty());
            EXPECT_DOUBLE_EQ(blank->widthInches(), 2.25);
            // Two choices count as the same picture when ends and closedness agree, so x<3 and
            // x<=3 stay apart by a flag alone. The line's range is left out because it is checked
            // to be the same for all five.
            std::set<std::tuple<double, double, bool, bool>> pictures;
            for (int i = 0; i < 5; ++i) {
                const MLineGraph* line = inequalitytest::lineOf(q->choiceRef(i));
                ASSERT_NE(line, nullptr) << r.format;
                EXPECT_EQ(line->min(), r.low) << r.format;
                EXPECT_EQ(line->max(), r.high) << r.format;
                EXPECT_DOUBLE_EQ(line->widthInches(), 2.1);
                // Exactly one interval must exist before front() is used.
                ASSERT_EQ(line->intervals().size(), 1u);
                const MInterval& iv = *line->intervals().front();
                pictures.insert({iv.low(), iv.high(), iv.lowClosed(), iv.highClosed()});
            }
            EXPECT_EQ(pictures.size(), 5u) << r.format << " " << seed << ": two choices draw one set";
        }
    }
}

TEST(GraphingInequalities, DirectionsFollowTheQuestionType)
{
    // A student choosing A to E among drawn graphs draws nothing.
    struct Row
    {
        int questionType;
        int complexity;
        const char* directions;
    };
    // The question type changes the wording only when the graph is the answer; the two writing
    // rows expect the same sentence.
    const Row rows[] = {
        {0, MGraphInequalitiesSettings::GraphGiven, "Draw a graph for each inequality."},
        {1, MGraphInequalitiesSettings::GraphGiven, "Choose the graph of each inequality."},
        {0, MGraphInequalitiesSettings::WriteForGraph, "Write an inequality for each graph."},
        {1, MGraphInequalitiesSettings::WriteForGraph, "Write an inequality for each graph."},
    };
    for (const Row& r : rows) {
        MGraphInequalitiesGenerator g;
        g.m_nQuestionType = r.questionType;
        g.m_nComplexity = r.complexity;
        seedRandom(7);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q));
        EXPECT_EQ(inequalitytest::text(g.standardDirections()), r.directions) << r.questionType;
    }
}

// Asks for negation and for the letter on the right, then checks that neither reaches the
// duplicate key or the choices. Two questions that show the same graph could otherwise pass as
// different ones.
TEST(GraphingInequalities, WritingForAGraphKeysOnTheGraphAlone)
{
    MPreferences::instance().setNumChoices(5);
    for (unsigned seed = 0; seed < 60; ++seed) {
        MGraphInequalitiesGenerator g;
        g.m_nComplexity = MGraphInequalitiesSettings::WriteForGraph;
        g.m_nNegation = MGraphInequalitiesSettings::Always;
        g.m_nVariableSide = 1;
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q));
        EXPECT_EQ(q->duplicateKey()[3], 0) << "negation is no part of the key";
        EXPECT_EQ(q->duplicateKey()[4], 0) << "nor the side";
        EXPECT_EQ(q->numberLine(), nullptr) << "no blank line to draw on";
        // The graph is part of the problem here, in place of the blank line that a graphing
        // question offers.
        const MLineGraph* shown = inequalitytest::lineOf(q->problemRef());
        ASSERT_NE(shown, nullptr);
        EXPECT_DOUBLE_EQ(shown->widthInches(), 2.25);
        std::set<std::string> written;
        for (int i = 0; i < 5; ++i) {
            const std::string w = inequalitytest::ascii(q->choiceRef(i).itemAt(0));
            // The letter stands alone on the left of every choice.
            const bool letterAlone = w.size() > 2 && std::isalpha(static_cast<unsigned char>(w[0]))
                && (w[1] == '<' || w[1] == '>' || w.compare(1, 2, "lt") == 0);
            EXPECT_TRUE(letterAlone) << w;
            written.insert(w);
        }
        // The set drops repeats, so five entries mean five different texts.
        EXPECT_EQ(written.size(), 5u);
        EXPECT_EQ(inequalitytest::text(g.description()), "Writing Inequalities for Graphs");
    }
}

TEST(LinearInequalities, HalfPlaneKeysMeetExactlyForTheSameHalfPlane)
{
    struct Row
    {
        const char* why;
        MLinearInequality a;
        MLinearInequality b;
        bool same;
    };
    // Read as Ax + By against C, 2x-3y<6 doubled is 4x-6y<12, and multiplied by -1 it is
    // -2x+3y>-6: one half-plane, so one key. In the same way -y<=-3 is y>=3. The last three rows
    // change the side, the inclusion of the boundary or the line, and each must change the key.
    const Row rows[] = {
        {"scaled", {MLinearEquation(2, -3, 6, false), MInequality::Less},
            {MLinearEquation(4, -6, 12, false), MInequality::Less}, true},
        {"every sign changed turns the relation", {MLinearEquation(2, -3, 6, false), MInequality::Less},
            {MLinearEquation(-2, 3, -6, false), MInequality::Greater}, true},
        {"a horizontal boundary with a negative y",
            {MLinearEquation(0, -1, -3, false), MInequality::LessOrEqual},
            {MLinearEquation(0, 1, 3, false), MInequality::GreaterOrEqual}, true},
        {"the other side", {MLinearEquation(2, -3, 6, false), MInequality::Less},
            {MLinearEquation(2, -3, 6, false), MInequality::Greater}, false},
        {"the boundary drawn too", {MLinearEquation(2, -3, 6, false), MInequality::Less},
            {MLinearEquation(2, -3, 6, false), MInequality::LessOrEqual}, false},
        {"another line", {MLinearEquation(2, -3, 6, false), MInequality::Less},
            {MLinearEquation(2, -3, -6, false), MInequality::Less}, false},
    };
    // Comparing the two truth values tests both ways: equal half-planes must share a key and
    // different ones must not.
    for (const Row& r : rows)
        EXPECT_EQ(inequalitykit::halfPlaneKey(r.a) == inequalitykit::halfPlaneKey(r.b), r.same) << r.why;
}

// Takes the inequality from the duplicate key and checks the correct choice's drawing against it,
// vertex by vertex, so the picture is judged by numbers and not by its looks.
TEST(LinearInequalities, PlanesDrawTheBoundaryAndShadeTheSideThatHolds)
{
    MPreferences::instance().setNumChoices(5);
    int vertical = 0;
    for (unsigned seed = 0; seed < 60; ++seed) {
        MGraphLinearInequalityGenerator g;
        // Even and odd seeds switch between the two values, 30 questions each.
        g.m_nComplexity = int(seed % 2);
        seedRandom(seed);
        auto q = inequalitytest::generated(g);
        ASSERT_FALSE(inequalitytest::refused(*q));
        const auto& key = q->duplicateKey();
        EXPECT_EQ(key[0], 144);
        // The slots after the first hold the coefficients, the constant and the relation of Ax +
        // By against C.
        const int A = key[1], B = key[2], C = key[3], R = key[4];
        // Adds 1 for a boundary without y, the line x = C/A, which has no slope.
        vertical += B == 0;
        const bool strict = R == MInequality::Less || R == MInequality::Greater;
        const MGeometryGraph* plane = inequalitytest::planeOf(q->choiceRef(q->correctIndex()));
        ASSERT_NE(plane, nullptr);
        EXPECT_DOUBLE_EQ(plane->width(), 1872);
        const std::string data = inequalitytest::planeData(plane);
        // Must come before the substr(2) below, which throws on a string of one character.
        ASSERT_NE(data, "-");
        EXPECT_EQ(data[0] == '1', strict) << "dashed exactly when strict: " << data.substr(0, 1);
        // Every shaded vertex lies on the side that holds (or on the boundary), within the sweep's step.
        std::istringstream in(data.substr(2));
        // The data reads "1|x,y;x,y|x,y": past the flag and its bar, bars part the polygons and
        // semicolons their vertices.
        std::string polygon;
        int vertices = 0;
        while (std::getline(in, polygon, '|')) {
            std::istringstream pts(polygon);
            std::string pt;
            while (std::getline(pts, pt, ';')) {
                double px = 0, py = 0;
                // Both numbers must parse, or the zeros set above would be judged as a vertex at
                // the origin.
                ASSERT_EQ(sscanf(pt.c_str(), "%lf,%lf", &px, &py), 2);
                // A vertex off by up to 0.02 in x and in y moves Ax + By by at most this much; for
                // 2 and -3 that is 0.1.
                const double slack = 0.02 * (std::abs(A) + std::abs(B));
                const double v = A * px + B * py - C;
                const bool less = R == MInequality::Less || R == MInequality::LessOrEqual;
                // For 2x-3y<6 the origin gives v = -6 and passes, (3,0) gives 0 on the boundary
                // and passes too, and (6,0) gives 6 and fails.
                EXPECT_TRUE(less ? v <= slack : v >= -slack) << seed << " (" << px << "," << py << ")";
                ++vertices;
            }
        }
        // The loops above pass on a plane with no shading at all, so at least a triangle's worth
        // of vertices is demanded.
        EXPECT_GT(vertices, 2) << seed;
        // The student's plane and the red key over it.
        ASSERT_NE(q->workShape(), nullptr);
        ASSERT_NE(q->answerShape(), nullptr);
        std::set<std::string> pictures;
        for (int i = 0; i < 5; ++i)
            pictures.insert(inequalitytest::planeData(inequalitytest::planeOf(q->choiceRef(i))));
        // The compared text includes the dash flag, so planes with the same line and shading but
        // different boundaries count as two.
        EXPECT_EQ(pictures.size(), 5u) << seed << ": two planes draw the same";
    }
    // Guards the coverage of the loop: without a vertical boundary among the 60 seeds, that case
    // would go untested unnoticed.
    EXPECT_GT(vertical, 0) << "some boundaries are vertical";
}

TEST(LinearInequalities, WithoutAPlaneTheQuestionLeavesRoomToDraw)
{
    MPreferences::instance().setNumChoices(5);
    MGraphLinearInequalityGenerator g;
    g.m_bProvideGraph = 0;
    seedRandom(3);
    auto q = inequalitytest::generated(g);
    EXPECT_EQ(q->workShape(), nullptr);
    EXPECT_EQ(q->answerShape(), nullptr);
    // With no plane to work on or to lay the key over, the room for drawing is reserved through
    // the question's space.
    EXPECT_EQ(q->space(), 2272);
}

} // namespace test_inequalitygraphs
