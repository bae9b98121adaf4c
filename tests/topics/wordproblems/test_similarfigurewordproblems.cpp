// The similar-figure word problems: the size of numbers kept by working copies, the shadow and map
// rules, the texts the settings give, the stored record and the dialog's rule.
#include "wordproblemstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathlist.h"
#include "topics/wordproblems/msimilarfigurewordproblemsgenerator.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>

namespace test_similarfigurewordproblems {

namespace {

// Checks the generator from the inside, calling makeStory for one chosen kind of story where the
// oracle goes through whole questions. The helpers flatten a built problem to one line of text and
// pick its largest number, and the tests then look at wording, pronouns and sizes with patterns.
// The other tests store and load the settings record, and drive the options dialog through its
// check boxes and presets. Settings reach the texts only after dialogToSettings, so each dialog
// change is followed by that call before a description is read.
std::string story(const MMathList& problem)
{
    return wordtest::oneLine(wordtest::text(problem.toBracketText()));
}

// The largest number in the text.
double largestNumber(const std::string& s)
{
    // Stays 0 for a text without digits.
    double largest = 0;
    // The decimal part needs a digit after the point, so a number that ends a sentence, as in
    // "12.", reads as 12.
    static const std::regex number(R"(\d+(?:\.\d+)?)");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), number); it != std::sregex_iterator(); ++it)
        largest = std::max(largest, std::stod(it->str()));
    return largest;
}

} // namespace

// A worker's copy is made by storing and loading: it must draw from the size the teacher chose.
TEST(SimilarFigureWordProblems, WorkingCopiesKeepTheSizeOfNumbers)
{
    MSimilarFigureWordProblemsGenerator set;
    set.m_nNumRange = 9;
    set.m_bType1 = 0;
    set.m_bType2 = 0;
    set.m_bUnitRatios = 1;
    MSimilarFigureWordProblemsGenerator copy;
    testsupport::loadRecord(copy, testsupport::storeRecord(set));
    EXPECT_EQ(copy.m_nNumRange, 9);
    // Seeded after the copy is loaded, so the draws below start from a known state.
    seedRandom(12);
    double largest = 0;
    // One draw may well be small; the largest over 40 stories shows the range that the copy draws
    // from.
    for (int i = 0; i < 40; ++i) {
        MMathList problem, answer;
        int keys[6] = {};
        ASSERT_TRUE(copy.makeStory(MSimilarFigureWordProblemsGenerator::Map, problem, answer, keys));
        largest = std::max(largest, largestNumber(story(problem)));
    }
    // Scales up to 500 real units: far beyond the 20 of the default size.
    EXPECT_GT(largest, 100);
}

// Pins the record's byte layout, then edits single bytes of a stored record to play other
// versions.
TEST(SimilarFigureWordProblems, StoredRecordOlderAndFutureVersions)
{
    MSimilarFigureWordProblemsGenerator set;
    set.m_nQuestionType = 1;
    set.m_nNumberFormat = 1;
    set.m_bType2 = 0;
    set.m_bUnitRatios = 0;
    set.m_nNumRange = 7;
    const QByteArray bytes = testsupport::storeRecord(set);
    // The tail is eight 32-bit numbers, low byte first: it opens with version 2 and closes with
    // the size, 7. Changing the order or width of a stored field breaks this check.
    EXPECT_EQ(bytes.right(32),
        QByteArray::fromHex("02000000010000000100000001000000"
                            "00000000010000000000000007000000"));
    MSimilarFigureWordProblemsGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);

    // The first version has no size: it reads the default position 3.
    QByteArray first = bytes.left(bytes.size() - 4);
    // Cutting the 4 size bytes moves the version from 32 to 28 bytes before the end; setting it to
    // 1 makes the record agree with its shorter length.
    first[first.size() - 28] = 1;
    MSimilarFigureWordProblemsGenerator older;
    EXPECT_EQ(testsupport::loadRecord(older, first), 0);
    EXPECT_EQ(older.m_nNumRange, 3);
    // Was stored as 0, so the fields ahead of the missing size must still be read from their usual
    // places.
    EXPECT_EQ(older.m_bUnitRatios, 0);

    QByteArray future = bytes;
    // One past the stored version 2, which the loader must refuse by throwing.
    future[future.size() - 32] = 3;
    MSimilarFigureWordProblemsGenerator later;
    EXPECT_THROW(testsupport::loadRecord(later, future), MLoadingFutureVersionException);

    QByteArray none = bytes;
    none[none.size() - 24] = 0;
    none[none.size() - 16] = 0;
    MSimilarFigureWordProblemsGenerator repaired;
    testsupport::loadRecord(repaired, none);
    EXPECT_EQ(repaired.m_bType1, 1);
}

// Runs a table of rules, each with its own settings, story code and check, over 150 stories per
// row.
TEST(SimilarFigureWordProblems, ShadowAndMapRules)
{
    struct Row
    {
        const char* why;
        int code, format, range, unitRatios;
        // k points at the second key, because the loop passes keys + 1: k[2] is keys[3].
        std::function<void(const int* k, const std::string& story, const MWordProblemAnswer& a)> check;
    };
    const Row rows[] = {
        {"whole shadows: heights with a common factor and a factor that is not 1", 11, 0, 6, 0,
            [](const int* k, const std::string& s, const MWordProblemAnswer& a) {
                EXPECT_NE(k[2], 1000);
                EXPECT_EQ(a.answerSuffix, CString(" ft"));
                // The pattern also accepts the wrong pronouns, so "a man ... her shadow" matches
                // and is then reported; stories without this phrase are passed over.
                std::smatch m;
                if (std::regex_search(
                        s, m, std::regex(R"(standing next to an? (man|woman) .+ (its|his|her) shadow)")))
                    EXPECT_EQ(m[2].str(), m[1] == "man" ? "his" : "her") << s;
                // The object may have one or two words; whatever is neither man nor woman must be
                // "it".
                if (std::regex_search(s, m,
                        std::regex(R"(standing next to an? (\w+(?: \w+)?) casts.+how tall is (\w+)\?)")))
                    EXPECT_EQ(m[2].str(), m[1] == "man" ? "he" : m[1] == "woman" ? "she" : "it") << s;
            }},
        {"unit map scales have 1 on the map side", 21, 0, 6, 1,
            [](const int*, const std::string& s, const MWordProblemAnswer&) {
                EXPECT_TRUE(std::regex_search(s, std::regex(R"(scale of 1 (cm|in) : )"))) << s;
            }},
        {"unit model scales have 1 on the model side", 1, 1, 6, 1,
            [](const int*, const std::string& s, const MWordProblemAnswer& a) {
                EXPECT_TRUE(std::regex_search(s, std::regex(R"(scale of 1 (cm|in) : )"))) << s;
                // This row uses format 1, so its answers are kept to tenths.
                EXPECT_EQ(a.roundingScale, 10);
            }},
    };
    for (const Row& r : rows) {
        MSimilarFigureWordProblemsGenerator set;
        set.m_nNumberFormat = r.format;
        set.m_nNumRange = r.range;
        set.m_bUnitRatios = r.unitRatios;
        // Each row seeds from its own code (301, 311 or 321), so its stories don't depend on the
        // rows before it.
        seedRandom(unsigned(300 + r.code));
        for (int i = 0; i < 150; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            ASSERT_TRUE(set.makeStory(r.code, problem, answer, keys)) << r.why;
            SCOPED_TRACE(r.why);
            // The answer state is read right after makeStory, while it still belongs to this
            // story.
            r.check(keys + 1, story(problem), set.answerState());
        }
    }
}

TEST(SimilarFigureWordProblems, TextsAndDialogRule)
{
    MSimilarFigureWordProblemsGenerator set;
    auto* dialog = static_cast<MSimilarFigureWordProblemsOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->syncData(false);
    for (const char* name : {"IDC_TYPE1", "IDC_TYPE2", "IDC_TYPE3"})
        dialog->findChild<QCheckBox*>(name)->setChecked(false);
    // setChecked doesn't emit the clicked signal, so the rule is run by hand; with all three types
    // cleared it must turn the first back on.
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_TYPE1")->isChecked());
    set.dialogToSettings();
    EXPECT_EQ(set.description(), CString("Scale Model Problems with Integers"));

    // The easy preset must leave shadows as the sole type, which the description shows by naming
    // them.
    dialog->setEasyOptions();
    set.dialogToSettings();
    EXPECT_EQ(set.description(), CString("Shadow Problems with Integers"));
    EXPECT_EQ(set.m_nNumRange, 1);
    dialog->setHardOptions();
    set.dialogToSettings();
    EXPECT_EQ(set.description(), CString("Similar Figure Word Problems with Decimals"));
    // Decimals change the directions as well as the description: both must speak of tenths.
    EXPECT_EQ(set.standardDirections(),
        CString("Answer each question and round your answer to the nearest tenth."));
    seedRandom(2);
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    EXPECT_EQ(q->instruction(), CString("Round to the nearest tenth: "));
}

} // namespace test_similarfigurewordproblems
