// Markup, discount and tax, and simple and compound interest: the exact cents of the key, the
// wrong choices that must never print as (or a cent from) the key, the texts and the records.
#include "proportiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "topics/proportions/minterestgenerator.h"
#include "topics/proportions/mmarkupdiscounttaxgenerator.h"
#include "topics/proportions/mproportiontexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace test_moneytopics {

using proportiontest::text;

namespace {

using Investment = MInterestGenerator::Investment;

// "$1,234.56" back to cents.
long long centsOf(const std::string& money)
{
    // Dropping all but the digits works because money here has two decimals: "$0.05" reads as 005,
    // which is 5 cents. A minus sign is lost as well, but the check for a leading dollar sign
    // reports such a text.
    std::string digits;
    for (char c : money)
        if (c >= '0' && c <= '9')
            digits += c;
    return std::atoll(digits.c_str());
}

// Every choice distinct, exactly one marked, and no wrong one within a cent of the key.
void expectSoundChoices(const MExpQuestion& q)
{
    const proportiontest::Choices c = proportiontest::choicesOf(q);
    // This must stop the helper, because the index is used below. ASSERT returns from this
    // function alone; the caller's loop goes on to the next question.
    ASSERT_GE(c.correct, 0);
    const std::set<std::string> distinct(c.texts.begin(), c.texts.end());
    EXPECT_EQ(distinct.size(), 5u) << proportiontest::answerOf(q);
    const long long key = centsOf(c.texts[size_t(c.correct)]);
    for (size_t i = 0; i < c.texts.size(); ++i) {
        ASSERT_FALSE(c.texts[i].empty());
        EXPECT_EQ(c.texts[i][0], '$') << c.texts[i];
        // At least two cents must separate a wrong choice from the key, so that an answer worked
        // out with a different rounding does not land on a wrong choice.
        if (int(i) != c.correct)
            EXPECT_GT(std::llabs(centsOf(c.texts[i]) - key), 1) << c.texts[i] << " beside " << key;
    }
}

} // namespace

TEST(ProportionTexts, MoneyAndNumbersAreWrittenInFullWithoutExponents)
{
    using namespace proportionkit;
    // The rows cover padding of the cents below a dime, one and two thousands separators, and a
    // minus sign that goes before the dollar sign.
    const std::pair<long long, const char*> cents[] = {
        {3154, "$31.54"},
        {5, "$0.05"},
        {125000, "$1,250.00"},
        {5500000, "$55,000.00"},
        {123456789, "$1,234,567.89"},
        {-50, "-$0.50"},
    };
    for (const auto& [c, want] : cents)
        EXPECT_EQ(text(centsText(c)), want) << c;
    EXPECT_EQ(text(dollarsText(60000)), "$60,000");
    EXPECT_EQ(text(dollarsText(5)), "$5");
    struct Row
    {
        double x;
        int places;
        const char* want;
        const char* why;
    };
    // The halves 12.5 and 0.125 are exact in binary, so these rows test the rounding rule itself
    // and not the way a decimal is stored.
    const Row numbers[] = {
        {12.5, 0, "13", "a half rounds up"},
        {0.125, 2, "0.13", "a half on the last place rounds up"},
        {0.5, 3, "0.5", "trailing zeros dropped"},
        {3.0, 6, "3", "a whole value has no point"},
        {1000000.0, 6, "1000000", "no exponent form at a million"},
        {136972.6, 6, "136972.6", "six significant digits would drop the tenth"},
        {33.3, 1, "33.3", ""},
        {-0.001, 1, "0", "no negative zero"},
    };
    for (const Row& r : numbers)
        EXPECT_EQ(text(numberText(r.x, r.places)), r.want) << r.why;
    // The clamp is the largest 32-bit signed integer, which 1e12 exceeds by itself.
    EXPECT_EQ(keyOf(1e12, 1000), 2147483647) << "keys saturate instead of overflowing";
}

TEST(MarkupDiscountTax, SellingPriceIsExactCentsRoundedHalfUp)
{
    struct Row
    {
        long long price;
        int markup, discount, tax;
        long long want;
        const char* why;
    };
    // Prices are in cents and the modifiers in percent, applied in the order markup, discount,
    // tax. First row: 2500 * 1.40 = 3500, * 0.85 = 2975, * 1.06 = 3153.5, so 3154. In the fourth
    // row 1000 becomes 1500 and then 750, since the discount is taken from the marked-up price.
    const Row rows[] = {
        {2500, 40, 15, 6, 3154, "3153.5 cents round up"},
        {2499, 0, 20, 0, 1999, "19.992 rounds down"},
        {795, 0, 0, 6, 843, "tax only: 842.7"},
        {1000, 50, 50, 0, 750, "markup then discount is not the price"},
        {5500000, 10, 0, 6, 6413000, "large prices stay exact"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MMarkupDiscountTaxGenerator::sellingCents(r.price, r.markup, r.discount, r.tax), r.want)
            << r.why;
}

TEST(MarkupDiscountTax, PricesFollowTheItemRangeAndTheirEndings)
{
    seedRandom(4);
    int endings = 0;
    int whole = 0;
    for (int i = 0; i < 4000; ++i) {
        // Takes turns between three dollar ranges: 1 to 4, 20 to 150 and 5000 to 60000. The last
        // lies wholly above the $1000 limit for endings.
        const int lo = (i % 3 == 0) ? 1 : (i % 3 == 1) ? 20 : 5000;
        const int hi = (i % 3 == 0) ? 4 : (i % 3 == 1) ? 150 : 60000;
        const long long c = MMarkupDiscountTaxGenerator::drawPriceCents(lo, hi);
        ASSERT_GE(c, 1) << lo;
        // The upper limit holds after an ending is added too, so a price drawn at the top of its
        // range cannot creep past it.
        ASSERT_LE(c, hi * 100LL) << lo;
        if (c < 100000 && (c % 100 == 99 || c % 100 == 95 || c % 100 == 50))
            ++endings;
        if (c < 100000 && c % 100 == 0)
            ++whole;
        if (c >= 100000)
            ASSERT_EQ(c % 100, 0) << "prices of $1000 or more keep their round value";
    }
    // Four endings to one whole price is the expected ratio; asking for more than three to one
    // leaves room for the spread of the draws.
    EXPECT_GT(endings, 3 * whole) << "four of five whole prices below $1000 get an ending";
}

TEST(MarkupDiscountTax, EveryModifierMixGivesFourWrongChoicesApartFromTheKey)
{
    struct Mix
    {
        int markup, discount, tax;
        const char* description;
    };
    // These are the seven ways to have at least one modifier on. A record with all three off is
    // covered by the repair test further down.
    const Mix mixes[] = {
        {1, 1, 1, "Markup, Discount, and Tax"},
        {1, 1, 0, "Markup and Discount"},
        {1, 0, 1, "Markup and Tax"},
        {1, 0, 0, "Markup Problems"},
        {0, 1, 1, "Discounts and Tax"},
        {0, 1, 0, "Discount Problems"},
        // Tax alone: the correct path is drawn one time in four and used to land a cent off.
        {0, 0, 1, "Sales Tax Problems"},
    };
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.description);
        MMarkupDiscountTaxGenerator set;
        // The generator is set up once per mix and only reseeded afterwards, so the description
        // checked after the loop also shows that drawing questions left the modifiers alone.
        set.m_bMarkup = m.markup;
        set.m_bDiscount = m.discount;
        set.m_bTax = m.tax;
        for (int seed = 1; seed <= 120; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            expectSoundChoices(*q);
        }
        EXPECT_EQ(text(set.description()), m.description);
    }
}

TEST(MarkupDiscountTax, PriceLineNamesTheItemAndTheCostOnlyAsAsked)
{
    struct Row
    {
        int markup, useNames;
        const char* start;
    };
    // Markup decides between "Cost" and "Original price", and the names option decides whether an
    // item follows or the amount comes directly after a colon.
    const Row rows[]
        = {{0, 1, "Original price of "}, {0, 0, "Original price: $"}, {1, 1, "Cost of "}, {1, 0, "Cost: $"}};
    for (const Row& r : rows) {
        MMarkupDiscountTaxGenerator set;
        set.m_bMarkup = r.markup;
        set.m_bUseNames = r.useNames;
        seedRandom(11);
        std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
        const std::string problem = text(q->problemText());
        // The wording may stand at any place in the problem; the percent sign below shows that at
        // least one modifier is printed with it.
        EXPECT_EQ(problem.find(r.start) != std::string::npos, true) << problem;
        EXPECT_EQ(problem.find('%') != std::string::npos, true) << problem;
    }
}

TEST(Interest, WorkedFiguresComeOutToTheCent)
{
    struct Row
    {
        Investment inv;
        long long want;
        const char* why;
    };
    // The fields are principal in dollars, rate in tenths of a percent, periods per year, time as
    // numerator and denominator, and whether interest compounds. First row: 6% over 4 periods is
    // 1.5% each, and 4 * 5/2 gives 10 periods, so 5000 * 1.015^10 = 5802.70.
    const Row rows[] = {
        {{5000, 60, 4, 5, 2, true}, 580270, "$5,000 at 6% quarterly for 2 1/2 years"},
        {{5000, 60, 1, 3, 1, false}, 590000, "$5,000 at 6% simple for 3 years"},
        {{50, 10, 1, 2, 1, true}, 5101, "51.005 exactly: the half cent rounds up"},
        {{10, 10, 1, 1, 4, false}, 1003, "10.025 exactly: simple interest for a quarter year"},
        {{60000, 160, 365, 10, 1, true}, 29707778, "daily compounding over ten years"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MInterestGenerator::finalCents(r.inv), r.want) << r.why;

    long long mistakes[5];
    // The same investment with one slip each: 5000 * 1.15 for simple interest, 1.06^2.5 for yearly
    // compounding, 1.06^10 for the undivided rate and 1.015^2.5 for the short exponent. The order
    // of the results is part of what is checked.
    MInterestGenerator::mistakeCents({5000, 60, 4, 5, 2, true}, reinterpret_cast<qint64*>(mistakes));
    EXPECT_EQ(mistakes[0], 575000) << "simple interest instead";
    EXPECT_EQ(mistakes[1], 578409) << "compounded once a year";
    EXPECT_EQ(mistakes[2], 895424) << "rate not divided by the periods";
    EXPECT_EQ(mistakes[3], 518961) << "exponent not multiplied by the periods";
}

TEST(Interest, ChoicesAreDistinctMoneyAndNeverACentFromTheKey)
{
    struct Mix
    {
        int complexity, wholeYears, wholePercents;
        int periods[5];
        const char* why;
    };
    // The five period flags run from annually to daily. The simple mixes leave two of them on,
    // which must not affect the wording or the choices.
    const Mix mixes[] = {
        {0, 1, 1, {1, 1, 0, 0, 0}, "simple, whole years and percents"},
        {0, 0, 0, {1, 1, 0, 0, 0}, "simple with quarter years and tenths of a percent"},
        {1, 1, 1, {1, 1, 0, 0, 0}, "compound yearly or twice a year"},
        {1, 0, 0, {0, 1, 1, 1, 0}, "compound, fractional times"},
        {1, 0, 0, {0, 0, 0, 0, 1}, "daily"},
    };
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.why);
        MInterestGenerator set;
        set.m_nComplexity = m.complexity;
        set.m_bWholeYears = m.wholeYears;
        set.m_bWholePercents = m.wholePercents;
        // The pointers must stand in the same order as the periods in Mix, since both are walked
        // with one index.
        qint32* flags[5]
            = {&set.m_bAnnually, &set.m_bSemiannually, &set.m_bQuarterly, &set.m_bMonthly, &set.m_bDaily};
        for (int i = 0; i < 5; ++i)
            *flags[i] = m.periods[i];
        for (int seed = 1; seed <= 200; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            expectSoundChoices(*q);
            const std::string problem = text(q->problemText());
            // Over one year with yearly compounding, simple and compound interest agree: $5,000 at
            // 6% gives $5,300 either way, so a typical mistake would equal the key. The text
            // searched for does not match " for 10 years" or " for 1 1/2 years".
            if (m.complexity == 0 || m.periods[0])
                EXPECT_EQ(problem.find(" for 1 year"), std::string::npos)
                    << "a single year is asked only with several periods in it: " << problem;
        }
        EXPECT_EQ(text(set.description()), m.complexity ? "Compound Interest" : "Simple Interest");
    }
}

TEST(Interest, ProblemShowsThePrincipalRateCompoundingAndTime)
{
    // Daily is left as the one period switched on, so each problem must say "daily", while whole
    // years are off to let fractional times appear.
    MInterestGenerator set;
    set.m_nComplexity = 1;
    set.m_bAnnually = 0;
    set.m_bSemiannually = 0;
    set.m_bDaily = 1;
    set.m_bWholeYears = 0;
    bool sawFraction = false;
    // Stops at the first fractional time. Whole times may still be drawn, so a single seed would
    // prove little.
    for (int seed = 1; seed <= 100 && !sawFraction; ++seed) {
        seedRandom(unsigned(seed));
        std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
        const std::string problem = text(q->problemText());
        ASSERT_NE(problem.find(" compounded"), std::string::npos) << problem;
        ASSERT_NE(problem.find("daily for "), std::string::npos) << problem;
        sawFraction = problem.find('/') != std::string::npos;
    }
    // With 365 periods a year the fraction reduces by 5 at times: 2 54/73 years is 2 * 365 + 270 =
    // 1000 days.
    EXPECT_TRUE(sawFraction) << "daily periods give times such as 2 54/73 years";
}

TEST(ProportionRecords, SettingsARecordCannotDrawAreRepairedOnLoad)
{
    {
        MInterestGenerator set;
        set.m_nComplexity = 1;
        // With no period on, a compound question would have nothing to draw from. Loading has to
        // turn one back on, and the question generated below shows that the repaired set works.
        set.m_bAnnually = set.m_bSemiannually = set.m_bQuarterly = set.m_bMonthly = set.m_bDaily = 0;
        const QByteArray bytes = testsupport::storeRecord(set);
        MInterestGenerator loaded;
        ASSERT_EQ(testsupport::loadRecord(loaded, bytes), 0);
        EXPECT_EQ(loaded.m_bAnnually, 1) << "a compound set with no period compounds yearly";
        seedRandom(3);
        EXPECT_FALSE(proportiontest::generated(loaded)->hasInvalidContent());
    }
    {
        MMarkupDiscountTaxGenerator set;
        // The same rule for the modifiers: with all three off a problem would have no step to work
        // out, so loading turns the discount on.
        set.m_bMarkup = set.m_bDiscount = set.m_bTax = 0;
        const QByteArray bytes = testsupport::storeRecord(set);
        MMarkupDiscountTaxGenerator loaded;
        ASSERT_EQ(testsupport::loadRecord(loaded, bytes), 0);
        EXPECT_EQ(loaded.m_bDiscount, 1);
    }
}

TEST(ProportionDialogs, TheLastModifierAndTheLastPeriodCannotBeCleared)
{
    {
        MMarkupDiscountTaxGenerator set;
        MQueryOptions* d = set.optionsDialog();
        set.settingsToDialog();
        d->syncData(false);
        // The test counts on the discount being the one modifier that a new set has on, so
        // clearing it leaves none.
        auto* discount = d->findChild<QCheckBox*>("IDC_DISCOUNT");
        ASSERT_NE(discount, nullptr);
        discount->setChecked(false);
        d->optionsChanged();
        EXPECT_TRUE(discount->isChecked());
    }
    {
        MInterestGenerator set;
        MQueryOptions* d = set.optionsDialog();
        set.settingsToDialog();
        d->syncData(false);
        // Both periods that start out checked are cleared before optionsChanged, so the dialog
        // sees an empty selection and must put annually back.
        for (const char* name : {"IDC_ANNUALLY", "IDC_SEMIANNUALLY"})
            d->findChild<QCheckBox*>(name)->setChecked(false);
        d->optionsChanged();
        auto* annually = d->findChild<QCheckBox*>("IDC_ANNUALLY");
        EXPECT_TRUE(annually->isChecked());
        // Being checked and being enabled are separate: the period is restored even while simple
        // interest keeps the box grey, and choosing compound below makes it available again.
        EXPECT_FALSE(annually->isEnabled()) << "simple interest greys the compounding periods";
        d->findChild<QAbstractButton*>("IDC_COMPOUND")->setChecked(true);
        d->optionsChanged();
        EXPECT_TRUE(annually->isEnabled());
    }
}

TEST(ProportionPresets, CompoundInterestIsTheInterestTopicUnderItsOwnName)
{
    std::unique_ptr<CObject> object(createObjectByName("MCompoundInterestGenerator"));
    auto* set = dynamic_cast<MInterestGenerator*>(object.get());
    ASSERT_NE(set, nullptr);
    // The preset has a class of its own but reports the interest topic as its base, so code that
    // looks up a topic by its base name treats both alike.
    EXPECT_STREQ(set->runtimeClass()->baseName(), "MInterestGenerator");
    EXPECT_EQ(set->m_nComplexity, 1);
    seedRandom(5);
    std::unique_ptr<MQuestion> q(set->generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(text(set->description()), "Compound Interest");
    EXPECT_EQ(
        text(set->standardDirections()), "Find the total value of the investment after the time given.");
    // Stored as an object and not as a bare record, so the class travels with the data and
    // loadObject can create the right type without being told.
    const QByteArray bytes = testsupport::storeObject(set);
    std::unique_ptr<CObject> reopened = testsupport::loadObject(bytes);
    ASSERT_NE(reopened, nullptr);
    // Comparing the runtime class shows that the set comes back as the preset and not as the plain
    // interest topic.
    EXPECT_EQ(reopened->runtimeClass(), set->runtimeClass());
}

} // namespace test_moneytopics
