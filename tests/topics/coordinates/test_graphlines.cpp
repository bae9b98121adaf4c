// Graphing lines: the intercept line read back from the correct plane, the work and answer planes,
// the special-line box, the choices as pictures and the records of both versions.
#include "coordinatetopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mpreferences.h"
#include "objects/morderedpair.h"
#include "topics/coordinates/mgraphlinegenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace test_graphlines {

namespace {

using GL = MGraphLineGenerator;
// Colours hold blue in the high byte and red in the low one, the reverse of the web's RRGGBB
// order.
constexpr int kBlue = 0xFF0000;
constexpr int kRed = 0x0000FF;

// The drawn line's residual at (x, y): zero on the line.
double offLine(const coordinatetest::PlaneReading& r, double x, double y)
{
    // Needs two line ends, so the callers assert the size first.
    const MPoint& p = r.lineEnds.at(0);
    const MPoint& q = r.lineEnds.at(1);
    // Cross product of the line's direction with the step from p to (x, y). With ends (0, 2) and
    // (-3, 0), the point (-3, 0) gives (-3)(-2) - (-2)(-3) = 0, while the origin gives 6. The
    // result grows with the length of the drawn segment, so a tolerance on it is not a distance.
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
}

// A choice plane read in its own units; the question's figures (plain shapes) in those of the
// student's 2-inch plane they are drawn on.
coordinatetest::PlaneReading read(const MShape* shape, int colour)
{
    coordinatetest::PlaneReading r;
    if (const auto* graph = dynamic_cast<const MGeometryGraph*>(shape)) {
        coordinatetest::readElements(*graph, *graph, colour, r);
        return r;
    }
    // A plain shape carries no scale of its own, so this frame supplies one: a window from -6 to 6
    // on both axes, 2880 units wide at 1440 to the inch.
    const MGeometryGraph frame(-6, 6, -6, 6, 2880.0, 2880.0, true, true, true, true, CString());
    return coordinatetest::readIn(frame, shape, colour);
}

// Turns a stored record into one of another version by patching the version number in place, and
// can also cut off the last field. The bytes come by value, so the caller's record stays as it
// was.
QByteArray withVersion(QByteArray bytes, int fieldsAfterVersion, qint32 version, bool dropLast)
{
    // Counted from the end, as every field is 4 bytes: with 4 fields after the version it starts
    // 20 bytes before the end. This must be worked out before the chop below shortens the record.
    const int at = bytes.size() - 4 * (fieldsAfterVersion + 1);
    for (int b = 0; b < 4; ++b)
        bytes[at + b] = char((version >> (8 * b)) & 0xFF);
    if (dropLast)
        bytes.chop(4);
    return bytes;
}

} // namespace

TEST(GraphLines, InterceptsLieOnTheDrawnLineAndKeysHoldThem)
{
    MPreferences::instance().setNumChoices(5);
    GL g;
    g.m_nComplexity = GL::Intercepts;
    g.settingsToDialog();
    seedRandom(4);
    for (int i = 0; i < 40; ++i) {
        auto q = coordinatetest::generated(g);
        const auto& key = q->duplicateKey();
        ASSERT_EQ(key[1], 1);
        // The key holds the intercepts in thousandths, so -3000 and 2000 mean the points (-3, 0)
        // and (0, 2). Zero is ruled out for both, since a line through the origin would not be
        // fixed by its intercepts.
        const double p = key[2] / 1000.0, r = key[3] / 1000.0;
        EXPECT_NE(p, 0.0);
        EXPECT_NE(r, 0.0);
        const MMathObject* item = q->choiceRef(q->correctIndex()).itemAt(0);
        const coordinatetest::PlaneReading drawn = read(item->shape(), kBlue);
        ASSERT_GE(drawn.lineEnds.size(), 2u);
        EXPECT_NEAR(offLine(drawn, p, 0), 0.0, 1e-6) << p << " " << r;
        EXPECT_NEAR(offLine(drawn, 0, r), 0.0, 1e-6) << p << " " << r;
        // The key's red line lies on the same line.
        const coordinatetest::PlaneReading red = read(q->answerShape(), kRed);
        ASSERT_GE(red.lineEnds.size(), 2u);
        // The red ends come from a different figure than the blue line, and the tolerance is wider
        // here, 1e-4 against 1e-6.
        EXPECT_NEAR(offLine(drawn, red.lineEnds[0].x, red.lineEnds[0].y), 0.0, 1e-4);
        EXPECT_NEAR(offLine(drawn, red.lineEnds[1].x, red.lineEnds[1].y), 0.0, 1e-4);
    }
}

TEST(GraphLines, WorkAndAnswerPlanesMatchAndNoGraphLeavesRoom)
{
    MPreferences::instance().setNumChoices(5);
    for (int provide : {1, 0}) {
        GL g;
        g.m_bProvideGraph = provide;
        g.settingsToDialog();
        seedRandom(9);
        auto q = coordinatetest::generated(g);
        if (provide) {
            const MShape* work = q->workShape();
            const MShape* answer = q->answerShape();
            ASSERT_TRUE(work && answer);
            // The key lies within the student's plane: its line ends inside the window of 6.
            const coordinatetest::PlaneReading red = read(answer, kRed);
            ASSERT_FALSE(red.lineEnds.empty());
            for (const MPoint& p : red.lineEnds) {
                // Half a unit beyond the window of 6 is allowed for the line ends.
                EXPECT_LE(std::fabs(p.x), 6.5);
                EXPECT_LE(std::fabs(p.y), 6.5);
            }
            int l = 0, r = 0, b = 0, t = 0;
            ASSERT_TRUE(work->bounds(0, 0, &l, &r, &b, &t, false));
            // The slack of 400 units leaves room for labels that reach past the 2880 of the plane
            // itself.
            EXPECT_NEAR(r - l, 2880, 400) << "the 2-inch plane with its labels";
            EXPECT_TRUE(read(answer, kBlue).lineEnds.empty()) << "the key holds the red line only";
        } else {
            // With no plane provided there is no work figure, and the question reserves blank
            // space instead.
            EXPECT_EQ(q->workShape(), nullptr);
            EXPECT_EQ(q->space(), 2272);
        }
        for (int i = 0; i < 5; ++i) {
            const auto* plane = dynamic_cast<const MGeometryGraph*>(q->choiceRef(i).itemAt(0)->shape());
            ASSERT_NE(plane, nullptr);
            // The choice planes are smaller than the student's: 1872 units are 1.3 inches.
            EXPECT_EQ(plane->width(), 1872.0);
        }
    }
}

TEST(GraphLines, SpecialBoxDecidesUprightAndFlatGivenLines)
{
    MPreferences::instance().setNumChoices(5);
    for (int special : {0, 1}) {
        GL g;
        g.m_nComplexity = GL::SlopeInterceptForm;
        g.m_bSpecial = special;
        g.settingsToDialog();
        seedRandom(12);
        int specials = 0;
        for (int i = 0; i < 40; ++i) {
            auto q = coordinatetest::generated(g);
            const auto& key = q->duplicateKey();
            // A zero in key[3] marks an upright line and a zero in key[2] a flat one. Only the
            // upright line has its text checked, which must begin with "x=".
            if (key[2] == 0 || key[3] == 0) {
                ++specials;
                if (key[3] == 0) {
                    std::string s = coordinatetest::ascii(q->problemRef());
                    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
                    EXPECT_EQ(s.rfind("x=", 0), 0u) << s;
                }
            }
        }
        // One comparison covers both settings: no special line among 40 with the box off, at least
        // one with it on.
        EXPECT_EQ(specials > 0, special == 1);
    }
}

TEST(GraphLinesRecord, VersionTwoStoresTheSpecialBoxAndVersionOneAllowsSpecials)
{
    GL g;
    g.m_nQuestionType = 1;
    g.m_nComplexity = 3;
    g.m_bProvideGraph = 0;
    g.m_bSpecial = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // In stored order: version, question type, provided graph, complexity, special box. The
    // special box comes last, which is what lets the older layout be made by dropping one field.
    const qint32 want[] = {2, 1, 0, 3, 0};
    const QByteArray tail = bytes.right(20);
    for (int i = 0; i < 5; ++i) {
        qint32 v = 0;
        // Fields are stored low byte first, so the value is built from byte 3 down to byte 0.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
    GL v1;
    // Version 1 ends before the special box. The stored 0 is cut off with it, so the 1 expected
    // below can only come from the loader's handling of the old version.
    EXPECT_EQ(testsupport::loadRecord(v1, withVersion(bytes, 4, 1, true)), 0);
    EXPECT_EQ(v1.m_nComplexity, 3);
    EXPECT_EQ(v1.m_bProvideGraph, 0);
    EXPECT_EQ(v1.m_bSpecial, 1);
    GL v3;
    // A version above the current 2 must be refused with an exception, not read as if it were
    // known.
    EXPECT_ANY_THROW(testsupport::loadRecord(v3, withVersion(bytes, 4, 3, false)));
}

TEST(GraphLines, InterceptLinesInNormalForm)
{
    const struct
    {
        int p, q, a, b, c;
    } rows[] = {
        {-3, 2, 2, -3, -6}, // the key 139, 1, -3000, 2000
        {2, 2, 1, 1, 2}, // exchanging A and B gives the same line
        {4, -2, 1, -2, 4},
        {-1, -5, 5, 1, -5},
    };
    for (const auto& r : rows) {
        // The line through (p, 0) and (0, q) is qx + py = pq, then reduced by the common factor
        // with A made positive. For 4 and -2 that is -2x + 4y = -8, which divided by -2 becomes x
        // - 2y = 4, the third row.
        const MLinearEquation line(
            MOrderedPair(MExpression(r.p), MExpression(0)), MOrderedPair(MExpression(0), MExpression(r.q)));
        EXPECT_EQ(line.a(), r.a) << r.p << " " << r.q;
        EXPECT_EQ(line.b(), r.b) << r.p << " " << r.q;
        EXPECT_EQ(line.c(), r.c) << r.p << " " << r.q;
    }
}

} // namespace test_graphlines
