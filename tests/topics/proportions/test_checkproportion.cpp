// Testing for a proportion: the term bounds of each size, the key from the printed cross products,
// two choices only, and the decimal mode.
#include "proportiontopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "topics/proportions/mcheckproportiongenerator.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace test_checkproportion {

using proportiontest::text;

namespace {

// The four numbers the problem prints, in tenths.
std::vector<long long> printedTerms(const std::string& problem)
{
    // Each number comes back multiplied by ten, so that later arithmetic stays in integers: "12"
    // becomes 120 and "2.5" becomes 2 * 10 + 5 = 25.
    std::vector<long long> out;
    // One decimal at most is matched. A printed 2.75 would come out as 2.7 and 5, and the extra
    // term would fail the caller's count of four.
    const std::regex number("[0-9]+(\\.[0-9])?");
    for (auto it = std::sregex_iterator(problem.begin(), problem.end(), number); it != std::sregex_iterator();
         ++it) {
        const std::string n = it->str();
        const size_t dot = n.find('.');
        out.push_back(dot == std::string::npos ? std::stoll(n) * 10
                                               : std::stoll(n.substr(0, dot)) * 10 + (n[dot + 1] - '0'));
    }
    return out;
}

} // namespace

TEST(CheckProportion, TermBoundsFollowTheRoundedRootOfTheTable)
{
    // Indexed by slider position. The label test below shows 500 at position 9, whose root 22.4
    // rounds to 22; at position 0 it shows 8, whose root would round to 3, yet 4 is expected, so
    // small sizes do not follow the root down.
    const int want[] = {4, 4, 4, 4, 4, 6, 9, 10, 14, 22};
    for (int position = 0; position <= 9; ++position)
        EXPECT_EQ(MCheckProportionGenerator::termBound(MCheckProportionSettings::maxValueFor(position)),
            want[position])
            << position;
    EXPECT_EQ(MCheckProportionSettings::maxValueFor(10), 13) << "outside the slider";
}

TEST(CheckProportion, TheKeyIsTheExactCrossProductOfThePrintedRatios)
{
    struct Mix
    {
        int size, format;
        const char* description;
    };
    const Mix mixes[] = {{0, 0, "Testing for a Proportion Using Integers"},
        {9, 0, "Testing for a Proportion Using Integers"}, {7, 1, "Testing for a Proportion Using Decimals"}};
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.description);
        MCheckProportionGenerator set;
        set.m_nNumRange = m.size;
        set.m_nNumberFormat = m.format;
        int yes = 0;
        bool sawTenth = false;
        const int count = 300;
        for (int seed = 1; seed <= count; ++seed) {
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const std::string problem = text(q->problemText());
            const std::vector<long long> t = printedTerms(problem);
            ASSERT_EQ(t.size(), 4u) << problem;
            EXPECT_NE(t[0], t[1]) << "a ratio is never 1: " << problem;
            EXPECT_NE(t[2], t[3]) << "a ratio is never 1: " << problem;
            // a/b equals c/d exactly when a * d equals b * c, and the factor of ten on each term
            // cancels. For 1.5/2 and 3/4 this is 15 * 40 = 20 * 30 = 600, a proportion.
            const bool proportion = t[0] * t[3] == t[1] * t[2];
            EXPECT_EQ(proportiontest::answerOf(*q), proportion ? "Yes" : "No") << problem;
            // With two choices the indexes are 0 and 1, so 1 minus the correct index is the wrong
            // choice.
            EXPECT_EQ(text(q->choiceText(1 - q->correctIndex())), proportion ? "No" : "Yes");
            EXPECT_EQ(text(q->instruction()), "Is this a proportion? ");
            yes += proportion;
            sawTenth = sawTenth || problem.find('.') != std::string::npos;
        }
        // Of 300 questions between 101 and 199 must be proportions, so that neither answer can be
        // guessed from habit. The seeds are fixed, which keeps the count the same from run to run.
        EXPECT_GT(yes, count / 3);
        EXPECT_LT(yes, 2 * count / 3);
        // Decimal mode must print a tenth at least once in the 300 questions, and integer mode
        // must print none.
        EXPECT_EQ(sawTenth, m.format == 1);
        EXPECT_EQ(text(set.description()), m.description);
    }
}

TEST(CheckProportion, RangeLabelShowsTheTableValue)
{
    MCheckProportionGenerator set;
    MQueryOptions* d = set.optionsDialog();
    for (const auto& [position, want] : {std::pair<int, const char*> {0, "1 to 8"}, {9, "1 to 500"}}) {
        set.m_nNumRange = position;
        set.settingsToDialog();
        // The settings have to be in the dialog before its widgets are synced, and optionsChanged
        // comes last because the label is checked right after it.
        d->syncData(false);
        d->optionsChanged();
        EXPECT_EQ(d->findChild<QLabel*>("rangeLabel")->text().toStdString(), want);
    }
}

} // namespace test_checkproportion
