// Percent problems and percent change: answers rounded half up from the exact values, amounts in
// full (no exponent form), the units, the wrong choices and the records.
#include "proportiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "topics/proportions/mpercentchangegenerator.h"
#include "topics/proportions/mpercentgenerator.h"
#include "topics/proportions/mproportiontexts.h"

#include <QDataStream>
#include <QLabel>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace test_percenttopics {

using proportiontest::text;

namespace {

void expectDistinctChoices(const MExpQuestion& q)
{
    const proportiontest::Choices c = proportiontest::choicesOf(q);
    // A set drops repeated texts, so a size below five means that two choices print alike.
    const std::set<std::string> distinct(c.texts.begin(), c.texts.end());
    EXPECT_EQ(distinct.size(), 5u) << proportiontest::answerOf(q);
    for (const std::string& t : c.texts) {
        EXPECT_FALSE(t.empty());
        // Large values in exponent form, such as 1e+08, contain "e+".
        EXPECT_EQ(t.find("e+"), std::string::npos) << t;
    }
}

} // namespace

TEST(PercentProblems, AnswersRoundHalfUpFromTheExactValue)
{
    struct Row
    {
        long long a, b;
        int unit;
        long long want;
        const char* why;
    };
    // percentOf: part, whole (hundredths) -> hundredths of a percent.
    const Row percents[] = {
        {1200, 4800, -1, 2500, "12 of 48 is 25%"},
        {100, 300, -1, 3330, "a third to tenths: 33.3%"},
        {1, 80, -1, 125, "2% or less to hundredths: 1.25%"},
        {200, 100, -1, 20000, "the part above the whole"},
        {5, 1000, -1, 50, "0.5% of the whole"},
    };
    for (const Row& r : percents)
        EXPECT_EQ(MPercentGenerator::percentOf(r.a, r.b), r.want) << r.why;
    // partOf: percent (hundredths of a percent), whole (hundredths) -> hundredths.
    const Row parts[] = {
        {2500, 4800, -1, 1200, "25% of 48"},
        {1250, 1000, -1, 125, "12.5% of 10 is 1.25: 2 or less keeps hundredths"},
        {3330, 1000, -1, 330, "33.3% of 10 is 3.33, tenths above 2: 3.3"},
        {3350, 1500, 0, 503, "money keeps cents: 5.025 rounds up to $5.03"},
        {3350, 1500, 2, 500, "feet to tenths: 5.025 is 5.0"},
    };
    for (const Row& r : parts)
        EXPECT_EQ(MPercentGenerator::partOf(r.a, r.b, r.unit), r.want) << r.why;
    // wholeOf: percent, part -> hundredths; a tiny percent makes large wholes that stay exact.
    const Row wholes[] = {
        {2500, 1200, -1, 4800, "12 is 25% of 48"},
        {1, 1000000, -1, 10000000000LL, "10000 is 0.01% of 100000000"},
        {7, 1369726, -1, 1956751430, "tenths survive large values (19567514.3)"},
        {3000, 1000, 0, 3333, "money: $33.33"},
    };
    for (const Row& r : wholes)
        EXPECT_EQ(MPercentGenerator::wholeOf(r.a, r.b, r.unit), r.want) << r.why;
}

TEST(PercentProblems, QuantitiesCarryTheirUnitInFull)
{
    struct Row
    {
        long long hundredths;
        int unit;
        const char* want;
    };
    // Unit 0 is money, which drops the cents when they are zero. Other units are singular for
    // exactly 1, and ft stays the same in the plural.
    const Row rows[] = {
        {4800, 0, "$48"},
        {1250, 0, "$12.50"},
        {100, 1, "1 minute"},
        {150, 1, "1.5 minutes"},
        {100, 2, "1 ft"},
        {100, 8, "1 hour"},
        {300, 6, "3 inches"},
        {1956751430, 4, "19567514.3 grams"},
    };
    for (const Row& r : rows) {
        // A copy is needed because quantityText takes the unit by reference and the row is const.
        int unit = r.unit;
        EXPECT_EQ(text(proportionkit::quantityText(r.hundredths, unit)), r.want);
    }
    seedRandom(2);
    for (int i = 0; i < 300; ++i) {
        // A unit of -1 asks for one to be drawn, and the choice comes back through the reference.
        // It must be reset on each pass, or the first draw would be reused. An explicit 0 still
        // gives "$12.50", as the table above shows.
        int unit = -1;
        proportionkit::quantityText(1250, unit);
        ASSERT_GE(unit, 1) << "an amount with a tenth is never money";
        ASSERT_LE(unit, 8);
    }
}

TEST(PercentProblems, EveryKindAndSizeGivesDistinctChoicesWithoutExponents)
{
    struct Mix
    {
        int complexity, size, above, below, units;
        const char* description;
    };
    // Complexity 0, 1 and 2 ask for the percent, the part and the whole, and 3 mixes them. The
    // sizes include 0 and 8, and the options for above 100% and below 1% are on in three of the
    // four mixes.
    const Mix mixes[] = {
        {0, 3, 0, 0, 0, "Percent Problems, Finding The Percent"},
        {1, 8, 1, 1, 1, "Percent Problems, Finding The Part"},
        // Below 1% and the largest size: wholes of a hundred million used to print as 1e+08.
        {2, 8, 1, 1, 0, "Percent Problems, Finding The Whole"},
        {3, 0, 1, 1, 1, "Percent Problems, Any Kind"},
    };
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.description);
        MPercentGenerator set;
        set.m_nComplexity = m.complexity;
        set.m_nNumRange = m.size;
        set.m_bAbove100 = m.above;
        set.m_bBelow1 = m.below;
        set.m_bUseUnits = m.units;
        for (int seed = 1; seed <= 150; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            expectDistinctChoices(*q);
            const std::string answer = proportiontest::answerOf(*q);
            EXPECT_NE(answer, "0") << text(q->problemText());
            // The bounds apply where the answer is itself a percent and small ones are off. stod
            // reads the leading number and stops at the sign that follows.
            if (m.complexity == 0 && !m.below) {
                const double p = std::stod(answer);
                EXPECT_GT(p, 1.0) << answer;
                EXPECT_LE(p, 100.0) << answer;
            }
        }
        EXPECT_EQ(text(set.description()), m.description);
    }
}

TEST(PercentChange, ChangeTextsRoundHalfUpAndNameTheDirection)
{
    struct Row
    {
        long long from, to;
        int roundTo;
        const char* want;
    };
    // Amounts are in tenths, and the change is measured against the starting amount: 40 to 50 is
    // 10/40 = 25% up, but 50 to 40 is 10/50 = 20% down. The direction is given by the word, so the
    // number carries no minus sign. The third field selects whole percents (0) or tenths (1).
    const Row rows[] = {
        {400, 500, 0, "25% increase"}, {500, 400, 0, "20% decrease"}, {400, 500, 1, "25% increase"},
        {800, 900, 0, "13% increase"}, // 12.5 rounds up
        {300, 200, 1, "33.3% decrease"}, {600, 401, 1, "33.2% decrease"},
        {80, 81, 1, "1.3% increase"}, // 1.25 to tenths rounds up
    };
    for (const Row& r : rows)
        EXPECT_EQ(text(MPercentChangeGenerator::changeText(r.from, r.to, r.roundTo)), r.want) << r.from;
    // The first mistake for 50 to 40: the change measured against the final amount.
    EXPECT_EQ(text(MPercentChangeGenerator::changeText(400, 500, 0)), "25% increase");
}

TEST(PercentChange, ChangesStayInTheirBoundsAndChoicesDiffer)
{
    struct Mix
    {
        int above, below, roundTo, units;
        double low, high;
        const char* why;
    };
    // The limits apply to the printed, rounded percent. In the last mix whole percents are
    // printed, so a low limit of 0.5 rules out 0 and the smallest answer that passes is 1.
    const Mix mixes[] = {
        {0, 0, 1, 0, 2.0, 100.0, "defaults: 2% to 100%"},
        {1, 0, 0, 1, 2.0, 400.0, "above 100%, units"},
        {0, 1, 0, 0, 0.5, 100.0, "small changes never round to 0%"},
    };
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.why);
        MPercentChangeGenerator set;
        set.m_bAbove100 = m.above;
        set.m_bBelow1 = m.below;
        set.m_nRoundTo = m.roundTo;
        set.m_bUseUnits = m.units;
        set.m_nNumRange = 8;
        for (int seed = 1; seed <= 150; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            expectDistinctChoices(*q);
            // stod takes the number at the start and ignores the rest, so "33.3% decrease" reads
            // as 33.3.
            const double p = std::stod(proportiontest::answerOf(*q));
            EXPECT_GE(p, m.low) << proportiontest::answerOf(*q);
            EXPECT_LE(p, m.high) << proportiontest::answerOf(*q);
        }
        // The directions must name the same rounding as the setting, or a correct answer could not
        // be told from a differently rounded one.
        EXPECT_NE(text(set.standardDirections()).find(m.roundTo ? "tenth of a percent" : "nearest percent"),
            std::string::npos);
    }
}

TEST(PercentChange, RoundingIsStoredLast)
{
    MPercentChangeGenerator set;
    // The two settings get different values on purpose: if the range were stored last, the final
    // integer would read 5 and not 0.
    set.m_nRoundTo = 0;
    set.m_nNumRange = 5;
    const QByteArray bytes = testsupport::storeRecord(set);
    // The record ends with the version and the six settings; the rounding choice is the last int.
    QDataStream in(bytes.right(4));
    // QDataStream reads big-endian unless told otherwise, while the record is little-endian. The
    // stream holds its own shared copy of the four bytes, so the temporary passed to it may go
    // away.
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 last = -1;
    in >> last;
    EXPECT_EQ(last, 0);
    MPercentChangeGenerator loaded;
    ASSERT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(loaded.m_nRoundTo, 0);
    EXPECT_EQ(loaded.m_nNumRange, 5);
}

TEST(PercentDialogs, RangeLabelsFollowThePresets)
{
    struct Row
    {
        proportiontest::Preset preset;
        const char* percent;
        const char* change;
    };
    const Row rows[] = {{proportiontest::Preset::Easy, "0 to 80", "0 to 20"},
        {proportiontest::Preset::Medium, "0 to 200", "0 to 100"},
        {proportiontest::Preset::Hard, "0 to 500", "0 to 400"}};
    for (const Row& r : rows) {
        // New sets for each row, so a preset is applied to default settings and not on top of the
        // one before.
        MPercentGenerator percent;
        MPercentChangeGenerator change;
        // The casts give both pointers one type, which the braced list needs before it can be
        // looped over.
        for (MGenerator* set : {static_cast<MGenerator*>(&percent), static_cast<MGenerator*>(&change)}) {
            // The preset must be applied before settingsToDialog, or the label would show the
            // range that was set earlier.
            proportiontest::applyPreset(*set, r.preset);
            MQueryOptions* d = set->optionsDialog();
            set->settingsToDialog();
            d->syncData(false);
            d->optionsChanged();
            // The two topics share the label's name but not their ranges, so the address of the
            // current set selects which text to expect.
            EXPECT_EQ(d->findChild<QLabel*>("rangeLabel")->text().toStdString(),
                set == &percent ? r.percent : r.change);
        }
    }
}

} // namespace test_percenttopics
