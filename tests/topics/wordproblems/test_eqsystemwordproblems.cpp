// The systems-of-equations word problems: the page width the teacher picks, the stored record, the
// dialog's rule, and the wrong pairs kept on the story's count.
#include "wordproblemstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mpagecontext.h"
#include "notation/mmathlist.h"
#include "topics/wordproblems/meqsystemwordproblemsgenerator.h"
#include "topics/wordproblems/mwordproblemanswer.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

namespace test_eqsystemwordproblems {

TEST(EqSystemWordProblems, WholePageWideWrapsToTheWholePage)
{
    // The setting travels from generator to dialog to widgets, the button is clicked, and the
    // value travels back by the same steps in reverse. Skipping one of the return steps would
    // leave the generator with its old width.
    MEqSystemWordProblemsGenerator set;
    auto* dialog = static_cast<MEqSystemWordProblemsOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->syncData(false);
    dialog->findChild<QRadioButton*>("IDC_WHOLE")->setChecked(true);
    dialog->syncData(true);
    set.dialogToSettings();
    // Width 0 stands for the whole page and 1 for the two-column page, as the checks here and at
    // the end show.
    EXPECT_EQ(set.m_nPageWidth, 0);
    EXPECT_EQ(set.storyWidth(), wordproblems::oneColumnQuestionWidth());
    EXPECT_GT(wordproblems::oneColumnQuestionWidth(), wordproblems::twoColumnQuestionWidth());

    // The wide story takes fewer lines than the same story half as wide.
    auto lines = [&set](int width) {
        // Seeding again before each call makes both widths print the same story; otherwise the
        // line counts of two different stories would be compared. Line breaks are counted, which
        // serves as well as lines for telling which text is longer.
        set.m_nPageWidth = width;
        seedRandom(8);
        MMathList problem, answer;
        int keys[6] = {};
        EXPECT_TRUE(set.makeStory(41, problem, answer, keys));
        const std::string text = wordtest::text(problem.toBracketText());
        return std::count(text.begin(), text.end(), '\n');
    };
    EXPECT_LT(lines(0), lines(1));
    // Set again because the order in which the two calls above run is not fixed, so either width
    // could have been left behind.
    set.m_nPageWidth = 1;
    EXPECT_EQ(set.storyWidth(), wordproblems::twoColumnQuestionWidth());
}

TEST(EqSystemWordProblems, StoredRecordFutureVersionAndNoStory)
{
    MEqSystemWordProblemsGenerator set;
    set.m_nQuestionType = 1;
    set.m_nNumberFormat = 1;
    set.m_nPageWidth = 0;
    set.m_bType2 = 0;
    set.m_bType5 = 1;
    const QByteArray bytes = testsupport::storeRecord(set);
    // Only the last 36 bytes are pinned, so whatever is stored ahead of them is not judged here. A
    // change in the order or size of the stored fields shows up as a mismatch.
    EXPECT_EQ(bytes.right(36),
        QByteArray::fromHex("010000000100000001000000000000000100000000000000"
                            "010000000000000001000000"));
    MEqSystemWordProblemsGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // Storing the loaded set again compares the whole record at once, without naming the fields.
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);

    QByteArray future = bytes;
    // This is the first byte of the 36-byte tail checked above. Raising it to 2 must make the load
    // throw instead of reading a layout it does not know.
    future[future.size() - 36] = 2;
    MEqSystemWordProblemsGenerator later;
    EXPECT_THROW(testsupport::loadRecord(later, future), MLoadingFutureVersionException);

    QByteArray none = bytes;
    // With type 2 already stored as off, clearing these bytes leaves a record with no story type
    // chosen. Loading must then switch type 1 on, so that the generator still has a story to
    // print.
    for (int offset : {20, 12, 4})
        none[none.size() - offset] = 0;
    MEqSystemWordProblemsGenerator repaired;
    testsupport::loadRecord(repaired, none);
    EXPECT_EQ(repaired.m_bType1, 1);
}

TEST(EqSystemWordProblems, DialogTurnsAnimalsBackOn)
{
    MEqSystemWordProblemsGenerator set;
    auto* dialog = static_cast<MEqSystemWordProblemsOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->syncData(false);
    for (const char* name : {"IDC_TYPE1", "IDC_TYPE2", "IDC_TYPE3", "IDC_TYPE4", "IDC_TYPE5"})
        dialog->findChild<QCheckBox*>(name)->setChecked(false);
    // Called directly, so the result does not depend on a widget signal reaching the dialog. With
    // the five boxes cleared, the rule must tick the first one again.
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_TYPE1")->isChecked());
}

// Most wrong pairs keep the story's count (a solver who used one fact only); the kitchen story has none.
TEST(EqSystemWordProblems, WrongPairsMostlyKeepTheCount)
{
    struct Row
    {
        const char* why;
        int types[5];
        // Chooses the bound at the end of the loop: true asks for more than three quarters of the
        // wrong pairs to keep the total, false for fewer than half.
        bool counted;
    };
    const Row rows[] = {
        {"animals: most wrong pairs add up to the animals", {1, 0, 0, 0, 0}, true},
        {"kitchen supplies: no count to keep", {0, 0, 0, 0, 1}, false},
    };
    // Takes unsigned whole numbers only, which is what stoi needs below; a decimal or negative
    // pair would stop the test.
    static const std::regex pair(R"(^(\d+) .+ and (\d+) .+$)");
    for (const Row& r : rows) {
        MEqSystemWordProblemsGenerator set;
        set.m_bType1 = r.types[0];
        set.m_bType2 = r.types[1];
        set.m_bType3 = r.types[2];
        set.m_bType4 = r.types[3];
        set.m_bType5 = r.types[4];
        seedRandom(21);
        // Sixty questions with four wrong choices each make 240 pairs, so animals need more than
        // 180 kept and the kitchen fewer than 120.
        int kept = 0, all = 0;
        for (int i = 0; i < 60; ++i) {
            std::unique_ptr<MQuestion> made(set.generateQuestion());
            auto* q = static_cast<MExpQuestion*>(made.get());
            std::smatch m;
            const std::string key = wordtest::oneLine(wordtest::text(q->choiceText(q->correctIndex())));
            ASSERT_TRUE(std::regex_match(key, m, pair)) << key;
            // Added up before m is reused for the wrong choices.
            const int total = std::stoi(m[1]) + std::stoi(m[2]);
            for (int c = 0; c < 5; ++c) {
                if (c == q->correctIndex())
                    continue;
                const std::string wrong = wordtest::oneLine(wordtest::text(q->choiceText(c)));
                ASSERT_TRUE(std::regex_match(wrong, m, pair)) << wrong;
                // The comparison counts as 1 or 0. For a key of 6 and 4, the wrong pair 7 and 3
                // adds up to 10 and is kept; 6 and 5 is not.
                kept += std::stoi(m[1]) + std::stoi(m[2]) == total;
                ++all;
            }
        }
        if (r.counted)
            EXPECT_GT(kept, all * 3 / 4) << r.why;
        else
            EXPECT_LT(kept, all / 2) << r.why;
    }
}

} // namespace test_eqsystemwordproblems
