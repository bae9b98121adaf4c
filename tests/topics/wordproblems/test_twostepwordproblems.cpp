// The two-step word problems: the stories each family admits, the words some stories build, the
// stored record and the dialog's rule.
#include "wordproblemstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathlist.h"
#include "topics/wordproblems/mtwostepwordproblemsgenerator.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace test_twostepwordproblems {

namespace {

// Joins wrapped lines into one, so a pattern with single spaces still matches where the printed
// story breaks.
std::string story(const MMathList& problem)
{
    return wordtest::oneLine(wordtest::text(problem.toBracketText()));
}

} // namespace

// Draws 200 stories for each setting of the five type flags and compares the set of story numbers
// seen with the expected set. Equality catches both a story that never comes up and one that
// should not be admitted.
TEST(TwoStepWordProblems, FamiliesAdmitTheirStories)
{
    struct Row
    {
        // Entry i goes to flag i + 1, so {0, 0, 0, 1, 0} turns on type 4 alone and must yield
        // stories 61 and 62.
        int types[5];
        std::set<int> stories;
    };
    const Row rows[] = {
        {{1, 0, 0, 0, 0}, {1, 2, 3, 4, 5}},
        {{0, 0, 0, 1, 0}, {61, 62}},
        {{0, 1, 1, 1, 1}, {21, 22, 41, 42, 61, 62, 81, 82}},
    };
    for (const Row& r : rows) {
        MTwoStepWordProblemsGenerator set;
        set.m_bType1 = r.types[0];
        set.m_bType2 = r.types[1];
        set.m_bType3 = r.types[2];
        set.m_bType4 = r.types[3];
        set.m_bType5 = r.types[4];
        // Seeding inside the loop keeps a row's draws independent of the rows before it.
        seedRandom(31);
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            drawn.insert(set.makeStory(problem, answer, keys));
        }
        EXPECT_EQ(drawn, r.stories);
    }
}

// Forces one story number at a time through the makeStory overload that takes it, 80 draws each,
// and lets the row's check judge the wording or the answer of each draw.
TEST(TwoStepWordProblems, WordsTheStoriesBuild)
{
    struct Row
    {
        int story;
        const char* why;
        // Gets the flattened story text and the answer state that the same generator holds after
        // the draw.
        std::function<void(const std::string& s, const MWordProblemAnswer& a)> check;
    };
    const Row rows[] = {
        {42, "himself or herself from the object pronoun",
            [](const std::string& s, const MWordProblemAnswer& a) {
                EXPECT_NE(
                    s.find(a.pronoun == CString("she") ? "for herself" : "for himself"), std::string::npos)
                    << s;
            }},
        {82, "the saying writes twice for 2, the digit otherwise",
            [](const std::string& s, const MWordProblemAnswer&) {
                std::smatch m;
                // A story without this saying passes unjudged. Where the saying occurs, "twice"
                // and "3 times" pass, and "2 times" fails.
                if (std::regex_search(s, m, std::regex(R"(said, .\d+ reduced by (twice|\d times) my age)")))
                    EXPECT_TRUE(m[1] == "twice" || m[1].str()[0] != '2') << s;
            }},
        {3, "the shop owner's name takes an apostrophe, never the person's name",
            [](const std::string& s, const MWordProblemAnswer& a) {
                std::smatch m;
                // Accepts both "Bob's Bikes" and "James' Bikes". A failed ASSERT leaves this
                // lambda only, so the remaining draws still run.
                ASSERT_TRUE(std::regex_search(s, m, std::regex(R"((\w+)'s? Bikes)"))) << s;
                EXPECT_NE(m[1].str(), wordtest::text(a.personName)) << s;
                // Without the form s' in the text, the captured name must not end in s, which
                // makes "James's Bikes" fail.
                if (s.find("s' Bikes") == std::string::npos)
                    EXPECT_NE(m[1].str().back(), 's') << s;
            }},
        {4, "the number of buses opens a sentence with a capital",
            [](const std::string& s, const MWordProblemAnswer&) {
                std::smatch m;
                // The cast matters because isupper is undefined for a negative char. A number
                // printed in digits would fail here too, since a digit is not upper case.
                if (std::regex_search(s, m, std::regex(R"(trip\. (\w+) buses were filled)")))
                    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(m[1].str()[0]))) << s;
            }},
        {41, "an odd purchase gives an odd start; every number whole",
            [](const std::string&, const MWordProblemAnswer& a) {
                EXPECT_EQ(a.answerValue, std::floor(a.answerValue));
            }},
    };
    for (const Row& r : rows) {
        MTwoStepWordProblemsGenerator set;
        // The seed follows from the story number, 442 for story 42, so adding or moving a row
        // leaves the draws of the others as they were.
        seedRandom(unsigned(400 + r.story));
        for (int i = 0; i < 80; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            ASSERT_TRUE(set.makeStory(r.story, problem, answer, keys));
            // Adds the row's rule to any failure message below, as the checks themselves print
            // little more than the story.
            SCOPED_TRACE(r.why);
            r.check(story(problem), set.answerState());
            // Both keys must be odd or both even: 7 and 15 add up to 22 and pass, 7 and 14 add up
            // to 21 and fail.
            if (r.story == 41)
                EXPECT_EQ((keys[1] + keys[2]) % 2, 0);
        }
    }
}

// Pins the byte layout of the record, then edits single bytes of it to reach two states: a version
// above the known one and a record with every type off.
TEST(TwoStepWordProblems, StoredRecordFutureVersionAndNoFamily)
{
    MTwoStepWordProblemsGenerator set;
    set.m_nQuestionType = 1;
    set.m_nNumberFormat = 1;
    set.m_bType3 = 0;
    set.m_bType4 = 1;
    const QByteArray bytes = testsupport::storeRecord(set);
    // The last 32 bytes are eight little-endian 32-bit values: the version, two settings, then
    // types 1 to 5. The lone zero, 12 bytes from the end, is type 3.
    EXPECT_EQ(bytes.right(32),
        QByteArray::fromHex("0100000001000000010000000100000001000000000000000100000001000000"));
    MTwoStepWordProblemsGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // Storing the loaded copy again compares the whole record, including the bytes ahead of the 32
    // checked above.
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);

    QByteArray future = bytes;
    // This is the low byte of the version, so the record now claims version 2 and loading must
    // throw.
    future[future.size() - 32] = 2;
    MTwoStepWordProblemsGenerator later;
    EXPECT_THROW(testsupport::loadRecord(later, future), MLoadingFutureVersionException);

    // Each type flag is 0 or 1, so clearing the low byte of its four clears the flag. Loading has
    // to turn type 1 back on, or the generator would have no story to draw.
    QByteArray none = bytes;
    for (int offset : {20, 16, 12, 8, 4})
        none[none.size() - offset] = 0;
    MTwoStepWordProblemsGenerator repaired;
    testsupport::loadRecord(repaired, none);
    EXPECT_EQ(repaired.m_bType1, 1);
    seedRandom(3);
    std::unique_ptr<MQuestion> q(repaired.generateQuestion());
    EXPECT_FALSE(q->hasInvalidContent());
}

TEST(TwoStepWordProblems, DialogChecksTheFirstTypeWhenEveryTypeIsCleared)
{
    MTwoStepWordProblemsGenerator set;
    auto* dialog = static_cast<MTwoStepWordProblemsOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->syncData(false);
    for (const char* name : {"IDC_TYPE1", "IDC_TYPE2", "IDC_TYPE3", "IDC_TYPE4", "IDC_TYPE5"})
        dialog->findChild<QCheckBox*>(name)->setChecked(false);
    // Called directly once all five boxes are clear, so the rule is tried on exactly that state.
    // The two checks below cover the box and the stored field, which must agree.
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_TYPE1")->isChecked());
    EXPECT_EQ(dialog->m_bType1, 1);
}

} // namespace test_twostepwordproblems
