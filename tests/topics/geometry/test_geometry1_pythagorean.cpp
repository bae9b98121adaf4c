// The edge cases of the Pythagorean theorem topic: the size table and the triples, the lengths as a
// student writes them, the drawn triangle against its labels and the key, the check questions and
// the stored record.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "planefigures/mtriangle.h"
#include "topics/geometry/mpythagoreangenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace test_geometry1_pythagorean {

using namespace geometry1test;

namespace {

// Null without a work figure, without a child of that name, or when that child is no triangle; the
// caller asserts on it before reading sides.
const MTriangle* triangleOf(const MExpQuestion& q)
{
    const MShape* work = q.workShape();
    return work ? dynamic_cast<const MTriangle*>(work->findChildByName("Triangle")) : nullptr;
}

// The text of the label on side i of the triangle, empty without one.
std::string sideLabel(const MTriangle& t, int i)
{
    const MLineSegment* side = t.side(i);
    // Takes the first label among the side's children. The empty string after the loop is how the
    // test below recognises the side that is asked for.
    for (int c = 0; side && c < side->childCount(); ++c)
        if (const auto* label = side->childAtAs<MLabel>(c))
            return text(label->content().itemAt(0)->text());
    return std::string();
}

std::string answerLabel(const MExpQuestion& q)
{
    const MShape* key = q.answerShape();
    // The answer figure is expected to have the label as its first child; anything else gives an
    // empty string, which then fails against the key.
    const auto* label = key && key->childCount() ? key->childAtAs<MLabel>(0) : nullptr;
    return label ? text(label->content().itemAt(0)->text()) : std::string();
}

double sideLength(const MTriangle& t, int i)
{
    return t.side(i)->length();
}

} // namespace

TEST(PythagoreanSizes, PositionsGiveTheTableAndTheTriplesAreThe48)
{
    // Positions 0 and 9 are the ends of the table. 10 and -1 lie outside it and both fall back to
    // 13, a value that differs from its neighbours here and so shows that the fallback was used.
    const std::pair<int, int> rows[] = {{0, 6}, {4, 14}, {9, 1000}, {10, 13}, {-1, 13}};
    for (const auto& [position, want] : rows)
        EXPECT_EQ(MPythagoreanSettings::maxValueFor(position), want) << position;
    const auto& triples = MPythagoreanGenerator::primitiveTriples();
    // An ASSERT, because front and back below must not be called on an empty list.
    ASSERT_EQ(triples.size(), 48u);
    EXPECT_EQ(triples.front(), (std::array<int, 3> {3, 4, 5}));
    EXPECT_EQ(triples.back(), (std::array<int, 3> {65, 72, 97}));
    for (const auto& t : triples)
        EXPECT_EQ(t[0] * t[0] + t[1] * t[1], t[2] * t[2]) << t[0] << " " << t[1];
}

TEST(PythagoreanTexts, LengthsAreWrittenAsAStudentWritesThem)
{
    // The values are rounded before they are written, as the topic does it: the root of 34 is 5.83
    // and becomes 5.8, and 5.8 squared is 33.64 and becomes 33.6.
    const std::pair<double, const char*> rows[] = {
        {5.0, "5"}, // a whole found side has no point
        {std::round(std::sqrt(34.0) * 10.0) / 10.0, "5.8"}, // legs 3 and 5
        {roundToScale(5.8 * 5.8, 10), "33.6"}, // the square root forgotten
        {roundToScale(1414.2 * 1414.2, 10), "1999961.6"}, // large squares keep every digit, no exponent
        {4.7, "4.7"},
    };
    for (const auto& [value, want] : rows)
        EXPECT_EQ(text(lengthText(value)), want) << value;
}

TEST(PythagoreanFigures, TheDrawnTriangleIsToScaleAndTheKeyIsItsMissingSide)
{
    MPreferences::instance().setNumChoices(5);
    // The settings of one run. size is a position in the size table, not a length: 4 stands for 14
    // and 9 for 1000.
    struct Row
    {
        const char* why;
        int complexity;
        int numbers;
        int size;
    };
    const Row rows[] = {
        {"hypotenuse from whole legs", 0, 0, 4},
        {"a leg in tenths", 1, 1, 4},
        {"any side, large whole lengths", 2, 0, 9},
        {"checks keep a right-triangle drawing", 3, 0, 6},
    };
    for (const Row& r : rows) {
        MPythagoreanGenerator g;
        g.m_nComplexity = r.complexity;
        g.m_nNumbersGiven = r.numbers;
        g.m_nNumRange = r.size;
        // Multiple choice, so that the key and the wrong answers can both be read from the
        // choices.
        g.m_nQuestionType = 1;
        // The complexity differs from row to row, so the rows run on seeds 700 to 703 and a
        // failing row can be repeated alone.
        seedRandom(unsigned(700 + r.complexity));
        for (int i = 0; i < 40; ++i) {
            auto q = generated(g);
            ASSERT_FALSE(q->hasInvalidContent()) << r.why;
            const MTriangle* t = triangleOf(*q);
            ASSERT_NE(t, nullptr) << r.why;
            // Corner 2 holds the right angle, so side 3 is the hypotenuse in all the sums below.
            EXPECT_NEAR(t->interiorAngle(2), 90.0, 1e-6) << r.why;
            // Keeps thin triangles out, where labels would have no room. Legs of 3 and 12 would
            // have an angle of about 14.0 degrees and fail.
            EXPECT_GE(std::min(t->interiorAngle(1), t->interiorAngle(3)), 15.0 - 1e-9) << r.why;
            const std::string key = text(q->choiceText(q->correctIndex()));
            if (r.complexity == 3) {
                EXPECT_EQ(q->choicesShown(), 2) << r.why;
                double v[4] = {0, 0, 0, 0};
                // Index 0 is unused, so v[s] belongs to side s.
                for (int s = 1; s <= 3; ++s)
                    v[s] = std::atof(sideLabel(*t, s).c_str());
                // The labels decide, not the drawing, which has its right angle even when the
                // answer is "No". For 3, 4, 6 the difference is 25 - 36 = -11, far outside the
                // tolerance.
                const bool right = std::fabs(v[1] * v[1] + v[2] * v[2] - v[3] * v[3]) < 1e-6;
                EXPECT_EQ(key, right ? "Yes" : "No") << r.why;
                EXPECT_EQ(q->answerShape(), nullptr) << r.why;
                // A check has no side to find, so the length tests below do not apply to it.
                continue;
            }
            int missing = 0;
            double v[4] = {0, 0, 0, 0};
            for (int s = 1; s <= 3; ++s) {
                const std::string label = sideLabel(*t, s);
                // The side without a label is the one asked for; the others give their printed
                // lengths.
                if (label.empty())
                    missing = s;
                else
                    v[s] = std::atof(label.c_str());
            }
            ASSERT_NE(missing, 0) << r.why;
            EXPECT_EQ(answerLabel(*q), key) << r.why << " the red label is the key";
            // For a missing leg, 3 - missing is the other leg: with side 1 missing, v[2] = 4 and
            // v[3] = 5, it gives the root of 25 - 16, which is 3.
            const double found = missing == 3 ? std::sqrt(v[1] * v[1] + v[2] * v[2])
                                              : std::sqrt(v[3] * v[3] - v[3 - missing] * v[3 - missing]);
            EXPECT_EQ(key, text(lengthText(std::round(found * 10.0) / 10.0))) << r.why;
            v[missing] = std::atof(key.c_str());
            // Every side drawn in proportion to its printed length.
            const double unit = sideLength(*t, 3) / v[3];
            for (int s = 1; s <= 2; ++s)
                EXPECT_NEAR(sideLength(*t, s) / unit, v[s], 0.06 + 1e-3 * v[s]) << r.why << " side " << s;
            for (int c = 0; c < 5; ++c)
                if (c != q->correctIndex())
                    EXPECT_GT(std::atof(text(q->choiceText(c)).c_str()), 0.0) << r.why;
        }
    }
}

TEST(PythagoreanChecks, TheSmallestWholeCheckIs345OrALongerHypotenuse)
{
    // 3, 4, 5 is the one triple within 6; a check with its hypotenuse changed has no room below 5,
    // so the change goes up to 6, and the set holds a "No" beside the "Yes".
    MPythagoreanGenerator g;
    g.m_nComplexity = MPythagoreanSettings::Verify;
    g.m_nNumbersGiven = 0;
    // Position 0 stands for a largest value of 6, which leaves a single triple to build on.
    g.m_nNumRange = 0;
    g.m_nGiven = MPythagoreanSettings::Measurements;
    seedRandom(9);
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        auto q = generated(g);
        const std::string printed = text(q->problemRef().itemAt(0)->text());
        const std::string key = text(q->choiceText(q->correctIndex()));
        EXPECT_TRUE((printed == "a = 3,  b = 4,  c = 5" && key == "Yes")
            || (printed == "a = 3,  b = 4,  c = 6" && key == "No"))
            << printed << " " << key;
        seen.insert(key);
    }
    // Both forms must turn up within the 30 draws; the loop alone would also pass if one of them
    // never came.
    EXPECT_EQ(seen.size(), 2u);
    // Five questions are asked for but only two different ones exist, so the set stops at 2 and
    // reports that count.
    EXPECT_EQ(fillSet(g, 5, 100), 2);
}

TEST(PythagoreanRecords, TheSliderIsStoredLast)
{
    MPythagoreanGenerator g;
    g.m_nQuestionType = 1;
    g.m_nNumbersGiven = 0;
    g.m_nGiven = 1;
    g.m_nComplexity = 3;
    g.m_nNumRange = 7;
    const QByteArray bytes = testsupport::storeRecord(g);
    // The last five values are the fields in the order they are set above, with the slider's 7 at
    // the end. Their values alone do not tell all of them apart, so the order is what counts.
    const qint32 want[] = {1, 1, 0, 1, 3, 7};
    // Looks at the last 24 bytes only, so what is stored ahead of these six values does not matter
    // to this test.
    const QByteArray tail = bytes.right(int(sizeof(want)));
    for (int i = 0; i < 6; ++i) {
        qint32 v = 0;
        // Puts the number together from its highest byte down, as the lowest byte is stored first:
        // 7, 0, 0, 0 gives 7. This works the same whatever the byte order of the machine.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
    MPythagoreanGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // 7 and 3 were set by hand above, so finding them in the new object shows that they came from
    // the record.
    EXPECT_EQ(loaded.m_nNumRange, 7);
    EXPECT_EQ(loaded.m_nComplexity, 3);
}

} // namespace test_geometry1_pythagorean
