// The proportion word problems: the rates and prices each story accepts, the texts the settings give,
// the stored record and the dialog's rule.
#include "wordproblemstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathlist.h"
#include "topics/wordproblems/mproportionwordproblemsgenerator.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <string>

namespace test_proportionwordproblems {

using wordtest::Q;

namespace {

// The problem text on one line, so that the patterns below need not allow for wrapping.
std::string story(const MMathList& problem)
{
    return wordtest::oneLine(wordtest::text(problem.toBracketText()));
}

} // namespace

// Asks for one story by its code 120 times per row and checks the limits on its keys, its printed
// text or its answer state, whichever shows the rule.
TEST(ProportionWordProblems, StoriesKeepTheirLimits)
{
    struct Row
    {
        const char* why;
        // Code 1 is an exchange rate, 11 a price and 21 an enlargement or reduction. Format 1
        // means decimals.
        int code, format, range, unitRatios;
        // k begins after the story code, so k[0] here is keys[1]. The one-step tests pass the
        // whole array, and their indexes are one higher for the same key.
        std::function<void(const int* k, const std::string& story, const MWordProblemAnswer& a)> check;
    };
    const Row rows[] = {
        {"unit rates: one dollar, or one unit of a currency worth less, with the singular", 1, 0, 3, 1,
            [](const int*, const std::string& s, const MWordProblemAnswer&) {
                std::smatch m;
                // Inside a lambda ASSERT_TRUE leaves only the lambda; the failure is recorded and
                // the loop goes on to the next story.
                ASSERT_TRUE(std::regex_search(s, m,
                    std::regex(
                        R"((?:\$1 (?:for|=|to|for every) \d+ \w)|(?:\$\d+ (?:for|=|to|for every) 1 \w)|(?:1 .+ (?:for|=|to|for every) \$\d+)|(?:\d+ .+ (?:for|=|to|for every) \$1\b))")))
                    << s;
            }},
        {"the smallest size: at most 2 units per dollar and never one for one", 1, 0, 0, 1,
            [](const int* k, const std::string&, const MWordProblemAnswer&) {
                // The rate is held in thousandths: 2000 is 2 units for a dollar and 1000 is the
                // one for one that must not occur.
                EXPECT_LE(k[1], 2000);
                EXPECT_NE(k[1], 1000);
            }},
        {"into the currency the answer and fillers carry the plural", 1, 1, 6, 0,
            [](const int* k, const std::string&, const MWordProblemAnswer& a) {
                // k[2] tells the direction. The value 2 asks for an amount of the currency, which
                // needs its name after the number; otherwise the answer is in dollars and takes
                // the dollar sign.
                if (k[2] == 2)
                    EXPECT_FALSE(a.answerSuffix.isEmpty());
                else
                    EXPECT_EQ(a.moneyAnswer, 1);
            }},
        {"unit prices: one item and \"costs\"", 11, 0, 6, 1,
            [](const int* k, const std::string& s, const MWordProblemAnswer&) {
                EXPECT_TRUE(k[1] == 100 || k[2] == 100);
                // Sentences without "costs" have to show the single item by the word "one".
                if (s.find(" costs ") == std::string::npos)
                    EXPECT_NE(s.find("one "), std::string::npos) << s;
            }},
        {"decimal prices are never whole dollars", 11, 1, 6, 0,
            [](const int*, const std::string& s, const MWordProblemAnswer&) {
                std::smatch m;
                // The known price is the first amount of every sentence.
                ASSERT_TRUE(std::regex_search(s, m, std::regex(R"(\$(\d+(?:\.\d\d)?))"))) << s;
                // The cents are optional in the pattern, so that a price such as $4 is still found
                // and then fails here for lack of a point.
                EXPECT_NE(m[1].str().find('.'), std::string::npos) << s;
            }},
        {"decimal sides: one of the small sides has tenths, the answer in tenths", 21, 1, 6, 0,
            [](const int* k, const std::string&, const MWordProblemAnswer& a) {
                // Sides are held in thousandths: 2500 is 2.5 in and leaves 500, while 3000 is a
                // whole 3 in. One of the two must leave a remainder.
                EXPECT_TRUE(k[0] % 1000 != 0 || k[1] % 1000 != 0);
                EXPECT_NE(k[0], k[1]);
                EXPECT_EQ(a.roundingScale, 10);
                EXPECT_EQ(a.answerSuffix, CString(" in"));
            }},
    };
    for (const Row& r : rows) {
        MProportionWordProblemsGenerator set;
        set.m_nNumberFormat = r.format;
        set.m_nNumRange = r.range;
        set.m_bUnitRatios = r.unitRatios;
        seedRandom(unsigned(200 + r.code + r.range));
        for (int i = 0; i < 120; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            // The code picks the story directly, so the three family switches are not set in this
            // test.
            ASSERT_TRUE(set.makeStory(r.code, problem, answer, keys)) << r.why;
            SCOPED_TRACE(r.why);
            r.check(keys + 1, story(problem), set.answerState());
        }
    }
}

// Checks the description, the directions and the question's instruction for settings that arrive
// in two ways: from the dialog and from a stored record.
TEST(ProportionWordProblems, TextsFollowTheSettingsWithoutAQuestion)
{
    struct Row
    {
        int format, type1, type2, type3;
        const char* description;
        const char* instruction;
    };
    // A single family gives its own name to the description; the last row turns on two and gets
    // the general "Proportion Word Problems". The instruction follows the number format alone.
    const Row rows[] = {
        {0, 1, 0, 0, "Exchange Rate Problems with Integers", "Round to the nearest whole: "},
        {0, 0, 1, 0, "Cost Word Problems with Integers", "Round to the nearest whole: "},
        {1, 0, 0, 1, "Enlargement/Reduction Word Problems with Decimals", "Round to the nearest tenth: "},
        {1, 1, 1, 0, "Proportion Word Problems with Decimals", "Round to the nearest tenth: "},
    };
    for (const Row& r : rows) {
        MProportionWordProblemsGenerator set;
        // The values go into the dialog's members and not into the set, so dialogToSettings has to
        // carry them over.
        auto& d = *static_cast<MProportionWordProblemsOptions*>(set.optionsDialog());
        d.m_nNumberFormat = r.format;
        d.m_bType1 = r.type1;
        d.m_bType2 = r.type2;
        d.m_bType3 = r.type3;
        // OK alone gives the set its texts: the workers' questions never come back to write them.
        set.dialogToSettings();
        EXPECT_EQ(set.description(), CString(r.description));
        EXPECT_EQ(set.standardDirections(),
            CString(r.format
                    ? "Answer each question.  Round your answer to the nearest tenth.  Round dollar amounts "
                      "to the nearest cent."
                    : "Answer each question and round your answer to the nearest whole number."));
        // A set that was loaded and whose dialog was not used must give the same description, so
        // loading has to prepare the texts too.
        MProportionWordProblemsGenerator loaded;
        testsupport::loadRecord(loaded, testsupport::storeRecord(set));
        EXPECT_EQ(loaded.description(), CString(r.description));
        seedRandom(1);
        std::unique_ptr<MQuestion> q(set.generateQuestion());
        EXPECT_EQ(q->instruction(), CString(r.instruction));
    }
}

TEST(ProportionWordProblems, StoredRecordFutureVersionAndNoFamily)
{
    MProportionWordProblemsGenerator set;
    set.m_nQuestionType = 1;
    // The families alternate 0, 1, 0 and the size is 7, so two fields stored in the wrong order
    // would show in the bytes.
    set.m_nNumberFormat = 1;
    set.m_nNumRange = 7;
    set.m_bType1 = 0;
    set.m_bType2 = 1;
    set.m_bType3 = 0;
    set.m_bUnitRatios = 0;
    const QByteArray bytes = testsupport::storeRecord(set);
    // Version, type, format, the three families, then the size, then unit rates.
    EXPECT_EQ(bytes.right(32),
        QByteArray::fromHex("01000000010000000100000000000000"
                            "01000000000000000700000000000000"));
    MProportionWordProblemsGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(loaded.m_nNumRange, 7);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);

    QByteArray future = bytes;
    // The version starts 32 bytes from the end; raising its lowest byte to 2 makes the record
    // newer than the one the set writes.
    future[future.size() - 32] = 2;
    MProportionWordProblemsGenerator later;
    EXPECT_THROW(testsupport::loadRecord(later, future), MLoadingFutureVersionException);

    QByteArray none = bytes;
    // Sixteen bytes from the end is the second family, the only one on in this record. Clearing it
    // leaves no family, and loading must then turn on the first.
    none[none.size() - 16] = 0;
    MProportionWordProblemsGenerator repaired;
    testsupport::loadRecord(repaired, none);
    EXPECT_EQ(repaired.m_bType1, 1);
    seedRandom(4);
    std::unique_ptr<MQuestion> q(repaired.generateQuestion());
    EXPECT_FALSE(q->hasInvalidContent());
}

// Clears the three families in the dialog and expects the exchange rates to come back in the check
// box, in the member and, after dialogToSettings, in the set's description.
TEST(ProportionWordProblems, DialogTurnsExchangeRatesBackOn)
{
    MProportionWordProblemsGenerator set;
    auto* dialog = static_cast<MProportionWordProblemsOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->syncData(false);
    for (const char* name : {"IDC_TYPE1", "IDC_TYPE2", "IDC_TYPE3"})
        dialog->findChild<QCheckBox*>(name)->setChecked(false);
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_TYPE1")->isChecked());
    EXPECT_EQ(dialog->m_bType1, 1);
    // The description names exchange rates alone, which shows that the other two families stayed
    // off.
    set.dialogToSettings();
    EXPECT_EQ(set.description(), CString("Exchange Rate Problems with Integers"));
}

} // namespace test_proportionwordproblems
