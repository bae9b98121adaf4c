// The edge cases of the squares and square roots topic: the size table, the draws each setting
// allows, the key as rounded or simplified, the wrong choices and the stored record.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "topics/geometry/msquarerootgenerator.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace test_roots {

using namespace geometry1test;

namespace {

// Evaluates only the first item of the list. An empty list gives NaN, so callers that need a real
// number check isfinite first.
double valueOf(const MMathList& list)
{
    double v = std::nan("");
    const MMathObject* item = list.itemAt(0);
    if (item)
        item->expression().evaluate(v);
    return v;
}

// The tolerance absorbs floating-point error: the square of sqrt(2) comes out as
// 2.0000000000000004 and still counts as whole. NaN counts as not whole.
bool isWhole(double v)
{
    return std::fabs(v - std::round(v)) < 1e-9;
}

} // namespace

TEST(RootsSizes, PositionsGiveTheTableAndOthers13)
{
    const std::pair<int, int> rows[] = {
        {0, 20}, {3, 100}, {6, 260}, {9, 1000}, // the slider's ends and a middle
        {10, 13}, {-1, 13}, // outside the slider
    };
    for (const auto& [position, want] : rows)
        EXPECT_EQ(MSquareRootSettings::maxValueFor(position), want) << position;
}

// Each row is run without and with negatives, 60 questions each time. The printed problem is
// evaluated unrounded and the marked choice is judged against it, so the generator's own idea of
// the answer is not used.
TEST(RootsKeys, EverySettingGivesTheRootOfWhatIsPrinted)
{
    // The loop over the choices below reads exactly five.
    MPreferences::instance().setNumChoices(5);
    struct Row
    {
        const char* why;
        int format;
        int accuracy;
        int size;
    };
    // Columns are format (0 integers, 1 fractions, 2 decimals), accuracy (0 exact, 1 whole number,
    // 2 tenths) and slider position.
    const Row rows[] = {
        {"whole roots of perfect squares", 0, 0, 9},
        {"whole numbers rounded to a whole number stay near it", 0, 1, 5},
        {"whole numbers rounded to tenths", 0, 2, 9},
        {"fractions are exact and reduced", 1, 0, 9},
        {"tenths squared give hundredths", 2, 0, 9},
        {"decimals rounded to whole numbers keep whole choices", 2, 1, 9},
        {"decimals rounded to tenths", 2, 2, 8},
    };
    for (const Row& r : rows) {
        for (int neg = 0; neg < 2; ++neg) {
            MSquareRootGenerator g;
            g.m_nNumberFormat = r.format;
            g.m_nAccuracy = r.accuracy;
            g.m_nNumRange = r.size;
            g.m_bUseNeg = neg;
            g.m_nQuestionType = 1;
            // Seeded once per run of 60, so a failing row repeats with the same draws; format 2,
            // accuracy 1 with negatives uses 122.
            seedRandom(unsigned(100 + r.format * 10 + r.accuracy + neg));
            for (int i = 0; i < 60; ++i) {
                auto q = generated(g);
                ASSERT_FALSE(q->hasInvalidContent()) << r.why;
                const double root = valueOf(q->problemRef());
                const double key = valueOf(q->choiceRef(q->correctIndex()));
                ASSERT_TRUE(std::isfinite(root) && std::isfinite(key)) << r.why;
                // With negatives allowed either sign may turn up, so only the plain setting has a
                // bound.
                if (!neg)
                    EXPECT_GE(root, 0.0) << r.why;
                if (r.accuracy == 0)
                    EXPECT_NEAR(key, root, 1e-9) << r.why << " " << ascii(q->problemRef());
                else if (r.accuracy == 1) {
                    // Whole numbers are exact in a double, so equality is fair here; tenths are
                    // not and get a tolerance below.
                    EXPECT_EQ(key, roundToScale(root, 1)) << r.why << " " << ascii(q->problemRef());
                    // Radicands whose root lies too far from a whole number must not be drawn:
                    // sqrt(5) = 2.236 is 0.236 from 2 and passes, sqrt(6) = 2.449 is 0.449 away
                    // and would fail.
                    EXPECT_LT(std::fabs(root - key), 0.25 + 1e-12) << r.why << " " << ascii(q->problemRef());
                } else
                    EXPECT_NEAR(key, roundToScale(root, 10), 1e-9) << r.why << " " << ascii(q->problemRef());
                std::set<long long> values;
                for (int c = 0; c < 5; ++c) {
                    const double v = valueOf(q->choiceRef(c));
                    // Compared by value to four decimals, not by text: 1/2 and 2/4 would both
                    // become 5000 and leave fewer than five entries. The key must be inserted too,
                    // so this comes before the skip.
                    values.insert(std::llround(v * 10000.0));
                    if (c == q->correctIndex())
                        continue;
                    // Wrong roots carry the answer's sign and kind.
                    EXPECT_TRUE(key == 0.0 || (v < 0) == (key < 0)) << r.why << " " << ascii(q->choiceRef(c));
                    // Tenths, and exact fractions or decimals, may have choices that are not
                    // whole, so they are left out.
                    if (r.accuracy == 1 || (r.format == 0 && r.accuracy == 0))
                        EXPECT_TRUE(isWhole(v)) << r.why << " " << ascii(q->choiceRef(c));
                }
                EXPECT_EQ(values.size(), 5u) << r.why << " choices equal in value";
            }
        }
    }
}

TEST(RootsDraws, SmallestIntegerSquaresGiveNineQuestionsAndNoNegativeZero)
{
    MSquareRootGenerator g;
    g.m_nNumRange = 0;
    g.m_bUseNeg = 1;
    seedRandom(7);
    // Position 0 allows radicands up to 20, so the perfect squares end at 16. Twenty questions are
    // asked for, but five roots plus four negatives are all there are, zero having no negative
    // form.
    EXPECT_EQ(fillSet(g, 20, 300), 9) << "0, 1, 4, 9, 16 and the four negatives";
    // Collecting the printed text shows that the nine accepted questions also look different on
    // paper.
    std::set<std::string> printed;
    for (int i = 0; i < g.questionCount(); ++i)
        printed.insert(ascii(static_cast<const MExpQuestion*>(g.questionAt(i))->problemRef()));
    EXPECT_EQ(printed.size(), 9u);
    EXPECT_EQ(printed.count("-sqrt(0)"), 0u);
    EXPECT_EQ(printed.count("sqrt(16)"), 1u);
}

TEST(RootsDraws, FractionsNeverHaveAWholeRadicandAndImproperOnesAreMixed)
{
    MSquareRootGenerator g;
    g.m_nNumberFormat = 1;
    g.m_nNumRange = 9;
    seedRandom(11);
    int improper = 0;
    for (int i = 0; i < 200; ++i) {
        auto q = generated(g);
        const std::string problem = ascii(q->problemRef());
        const std::string key = ascii(q->choiceRef(q->correctIndex()));
        EXPECT_EQ(problem.find("/1)"), std::string::npos) << problem;
        // Squaring the root gives the radicand back, whatever way the fraction was printed.
        const double v = valueOf(q->problemRef());
        // 400/4 under the root is 100: a whole number's root dressed as a fraction's.
        EXPECT_FALSE(isWhole(v * v)) << problem;
        // A root above 1 comes from an improper radicand: 9/4 gives 1.5, whose key must read as a
        // whole part, a space and a fraction.
        if (v > 1.0 && !isWhole(v)) {
            ++improper;
            EXPECT_NE(key.find(' '), std::string::npos) << problem << " -> " << key << " is not mixed";
        }
    }
    EXPECT_GT(improper, 0) << "the swap leaves some radicands improper";
}

TEST(RootsRecords, StoredInOrderAndContradictionsMendedOnLoad)
{
    MSquareRootGenerator g;
    g.m_nQuestionType = 1;
    g.m_nNumRange = 7;
    g.m_nNumberFormat = 2;
    g.m_nAccuracy = 1;
    g.m_bUseNeg = 1;
    const QByteArray bytes = testsupport::storeRecord(g);
    const qint32 want[] = {1, 1, 7, 2, 1, 1};
    // The settings are the last six 32-bit values of the record, 24 bytes; whatever precedes them
    // is ignored.
    const QByteArray tail = bytes.right(int(sizeof(want)));
    for (int i = 0; i < 6; ++i) {
        qint32 v = 0;
        // Little-endian: the highest byte is taken first and shifted up, so the bytes 7, 0, 0, 0
        // give 7.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }

    struct Row
    {
        const char* why;
        qint32 size, format, accuracy;
        qint32 wantSize, wantFormat, wantAccuracy;
    };
    // Each row gives size, format and accuracy as set, then as expected after loading. Only
    // fractions lose their accuracy; the unknown format 7 becomes 0 and keeps its 2.
    const Row rows[] = {
        {"fractions are never rounded", 4, 1, 2, 4, 1, 0},
        {"a size past the slider is its end", 40, 0, 1, 9, 0, 1},
        {"an unknown format is integers", 4, 7, 2, 4, 0, 2},
    };
    for (const Row& r : rows) {
        MSquareRootGenerator stored;
        stored.m_nNumRange = r.size;
        stored.m_nNumberFormat = r.format;
        stored.m_nAccuracy = r.accuracy;
        MSquareRootGenerator loaded;
        // A contradictory record is mended rather than refused, so loading must still return 0.
        EXPECT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(stored)), 0) << r.why;
        EXPECT_EQ(loaded.m_nNumRange, r.wantSize) << r.why;
        EXPECT_EQ(loaded.m_nNumberFormat, r.wantFormat) << r.why;
        EXPECT_EQ(loaded.m_nAccuracy, r.wantAccuracy) << r.why;
    }
}

TEST(RootsDialog, FractionsForcePerfectSquaresAndTheLabelFollowsTheSlider)
{
    MSquareRootGenerator g;
    g.m_nAccuracy = 2;
    g.m_nNumRange = 9;
    auto* dialog = static_cast<MSquareRootOptions*>(g.optionsDialog());
    // The settings have to reach the dialog and its rules have to run before any widget is
    // checked; position 9 then shows as 1000.
    g.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    auto* fractions = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_FRACTIONS"));
    auto* decimals = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_DECIMALS"));
    auto* whole = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_WHOLE"));
    auto* perfect = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_PERFECT"));
    // findChild returns null for a name it does not find, so the test stops here before using one.
    ASSERT_TRUE(label && fractions && decimals && whole && perfect);
    EXPECT_EQ(label->text(), QStringLiteral("0 to 1000"));
    // click() acts as a user would, and optionsChanged is not called again: the dialog has to
    // react by itself, dropping the accuracy from 2 to 0.
    fractions->click();
    EXPECT_TRUE(perfect->isChecked());
    EXPECT_FALSE(whole->isEnabled());
    EXPECT_EQ(dialog->m_nAccuracy, 0);
    decimals->click();
    EXPECT_TRUE(whole->isEnabled());
    EXPECT_TRUE(perfect->isChecked()) << "the earlier rounding is not brought back";
}

TEST(RootsTexts, DirectionsFollowTheSettingsWithoutAnExample)
{
    // Medium rounds integers, so its directions carry a second sentence; Hard uses fractions,
    // which are exact, and the rounding sentence disappears.
    MSquareRootGenerator g;
    applyPreset(g, Preset::Medium);
    EXPECT_EQ(text(g.standardDirections()), "Find each square root.  Round to the nearest whole number.");
    EXPECT_EQ(text(g.description()), "Squares and Square Roots with Integers");
    applyPreset(g, Preset::Hard);
    EXPECT_EQ(text(g.standardDirections()), "Find each square root.");
    EXPECT_EQ(text(g.description()), "Squares and Square Roots with Fractions");
}

} // namespace test_roots
