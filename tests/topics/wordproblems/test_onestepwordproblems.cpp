// The one-step word problems: which stories the settings admit, the numbers each story may draw, the
// filler of wrong choices, the stored record and the dialog's rule.
#include "wordproblemstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/wordproblems/monestepwordproblemsgenerator.h"
#include "topics/wordproblems/mwordproblemanswer.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace test_onestepwordproblems {

using wordtest::Q;

namespace {

// Writes the settings into the generator's fields and then passes them on to its dialog, so that
// both hold the same values when a problem is made. Complexity 0 stands for adding and
// subtracting, 1 for multiplying and dividing, 2 for both groups together.
void setNumbers(MOneStepWordProblemsGenerator& set, int complexity, int integers, int decimals, int fractions)
{
    set.m_nComplexity = complexity;
    set.m_bIntegers = integers;
    set.m_bDecimals = decimals;
    set.m_bFractions = fractions;
    set.settingsToDialog();
}

// Gives choice i as plain text on one line, so it can be compared with a literal. The tests below
// put the right answer in choice 0 and read the wrong ones from 1 to 4.
std::string choice(const MExpQuestion& q, int i)
{
    return wordtest::oneLine(wordtest::text(q.choiceText(i)));
}

} // namespace

// Makes 300 problems for a row of settings and compares the set of story numbers drawn with the
// expected set. The sets must be equal, so the test fails both when a story appears that the
// settings exclude and when an admitted one does not turn up.
TEST(OneStepWordProblems, SettingsAdmitTheirStories)
{
    struct Row
    {
        const char* why;
        int complexity, integers, decimals, fractions;
        // Stories 1 to 10 belong to adding and subtracting, 51 to 59 to multiplying and dividing.
        std::set<int> stories;
    };
    const Row rows[] = {
        {"Easy: every add-or-subtract story takes whole numbers", 0, 1, 0, 0,
            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Hard: fractions only", 2, 0, 0, 1, {5, 10, 53, 54, 55, 56}},
        {"decimals, adding", 0, 0, 1, 0, {1, 2, 3, 6, 7}},
        {"decimals, multiplying", 1, 0, 1, 0, {51, 52, 57, 58}},
        {"whole numbers, multiplying", 1, 1, 0, 0, {51, 52, 57, 58, 59}},
    };
    for (const Row& r : rows) {
        MOneStepWordProblemsGenerator set;
        setNumbers(set, r.complexity, r.integers, r.decimals, r.fractions);
        // Seeding inside the loop makes a row's draws independent of the rows before it, so rows
        // can be added or moved without changing the others.
        seedRandom(11);
        std::set<int> drawn;
        // The count has to be large enough for the rarest admitted story to come up. If ten
        // stories were drawn evenly, one of them would be missed with a chance of 0.9 to the power
        // 300, which is practically nil.
        for (int i = 0; i < 300; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            const int s = set.makeProblem(problem, answer, keys);
            // The story number is reported twice, as the return value and in keys[0], and both
            // must agree.
            EXPECT_EQ(keys[0], s);
            drawn.insert(s);
        }
        EXPECT_EQ(drawn, r.stories) << r.why;
    }
}

// What each story may draw, read from its keys and what it leaves for the choices.
TEST(OneStepWordProblems, StoriesDrawTheirNumbersInRange)
{
    struct Row
    {
        int story;
        int integers, decimals;
        const char* why;
        // k is the whole keys array: k[0] is the story number and the drawn numbers start at k[1].
        // The last argument is the right answer as one line of text.
        std::function<void(const int* k, const MWordProblemAnswer& a, const std::string& key)> check;
    };
    const Row rows[] = {
        {2, 1, 0, "whole prices up to $800; the change is what is left of a round amount",
            [](const int* k, const MWordProblemAnswer& a, const std::string& key) {
                // For story 2, k[1] is the price in cents and k[2] the amount paid in whole
                // dollars. A price of 73500 paid with 800 leaves 800 - 735 = 65.
                EXPECT_EQ(k[1] % 100, 0);
                EXPECT_GT(k[1], 0);
                EXPECT_LE(k[1], 80000);
                // The dollars are multiplied by 100 to compare them with cents. Equality passes,
                // so paying the exact price is within the rule.
                EXPECT_GE(k[2] * 100, k[1]);
                Q v;
                ASSERT_TRUE(wordtest::readNumber(key, v));
                // The change is worked out as an exact fraction, so a price with cents would not
                // bring in a floating-point error.
                EXPECT_EQ(v, Q(k[2]) - Q(k[1], 100));
                EXPECT_EQ(a.moneyAnswer, 1);
            }},
        {2, 0, 1, "decimal prices always have cents",
            [](const int* k, const MWordProblemAnswer&, const std::string&) { EXPECT_NE(k[1] % 100, 0); }},
        {4, 1, 0, "years from 4 to min(F - 3, 20)",
            [](const int* k, const MWordProblemAnswer& a, const std::string&) {
                // The keys hold the two ages or amounts and not the years, so the years are
                // recovered as the difference.
                const int years = k[1] - k[2];
                EXPECT_GE(years, 4);
                // The smaller limit wins: with k[1] = 12 the years reach at most 9, with k[1] = 30
                // at most 20. Together with the lower limit of 4 this means k[1] is at least 7.
                EXPECT_LE(years, std::min(k[1] - 3, 20));
                // The prepared wrong answer is what adding gives in place of subtracting: for 30
                // and 8 years it is 38.
                EXPECT_EQ(a.wrongAnswerTexts[1], CString(std::to_string(k[1] + years).c_str()));
                EXPECT_EQ(k[3], 0);
            }},
        {8, 1, 0, "years from 4 to min(c - 3, 20)",
            [](const int* k, const MWordProblemAnswer&, const std::string& key) {
                const int years = k[1] - k[2];
                EXPECT_GE(years, 4);
                EXPECT_LE(years, std::min(k[1] - 3, 20));
                // The limits are those of story 4, but here the larger number k[1] is the unknown
                // the reader has to find.
                EXPECT_EQ(key, std::to_string(k[1]));
            }},
        {9, 1, 0, "35 to 80 won in fives, 12 to 31 given away",
            [](const int* k, const MWordProblemAnswer& a, const std::string& key) {
                EXPECT_EQ(k[1] % 5, 0);
                EXPECT_GE(k[1], 35);
                EXPECT_LE(k[1], 80);
                EXPECT_EQ(key, std::to_string(k[2]));
                EXPECT_GE(k[1] - k[2], 4);
                // Kind 3 marks a whole-number answer; the filler test below uses the same value to
                // get fillers without a decimal point.
                EXPECT_EQ(a.answerNumberKind, 3);
            }},
        {53, 1, 0, "whole dollars: the cost is a multiple of the denominator's dollars",
            [](const int* k, const MWordProblemAnswer& a, const std::string&) {
                // k[1] packs a fraction as numerator times 100 plus denominator, so 308 is 3/8 and
                // the remainder by 100 is the 8. Stories 53 to 56 are all read this way.
                const int d = k[1] % 100;
                // k[2] is the cost in cents. With the denominator 4 it is a multiple of 400, so a
                // quarter of the cost is a whole number of dollars.
                EXPECT_EQ(k[2] % (100 * d), 0);
                // The cost is at least two dollars for each part of the fraction: $8 when the
                // denominator is 4. The cap of $30 then keeps the denominator at 15 or less.
                EXPECT_GE(k[2], 200 * d);
                EXPECT_LE(k[2], 3000);
                EXPECT_EQ(a.moneyAnswer, 1);
            }},
        {53, 0, 1, "cents: the cost is a multiple of the denominator's cents",
            [](const int* k, const MWordProblemAnswer&, const std::string&) {
                const int d = k[1] % 100;
                // Here one part only has to come out in whole cents: 3/8 of 240 cents is 90 cents,
                // although an eighth of $2.40 is not a whole dollar amount.
                EXPECT_EQ(k[2] % d, 0);
                EXPECT_LE(k[2], 3000);
            }},
        {54, 0, 1, "tenths of a pound, and fillers in tenths",
            [](const int* k, const MWordProblemAnswer& a, const std::string&) {
                // Counted in tenths, a weight of 24 with the denominator 8 gives 3 tenths to a
                // part, so the answer needs no second decimal place.
                EXPECT_EQ(k[2] % (k[1] % 100), 0);
                EXPECT_EQ(a.roundingScale, 10);
            }},
        {55, 1, 0, "at most 50 muffins, a multiple of the denominator",
            [](const int* k, const MWordProblemAnswer&, const std::string& key) {
                const int d = k[1] % 100;
                EXPECT_EQ(k[2] % d, 0);
                EXPECT_LE(k[2], 50);
                // The answer is the full number k[2] itself, so the story gives a part and asks
                // for the whole.
                EXPECT_EQ(key, std::to_string(k[2]));
            }},
        {56, 1, 0, "the muffins left; the walk centres on the total, the forgotten subtraction prepared",
            [](const int* k, const MWordProblemAnswer& a, const std::string& key) {
                const int n = k[1] / 100, d = k[1] % 100;
                const int total = k[2];
                // Dividing before multiplying is exact only when the denominator divides the
                // total. With 48 muffins and 3/8, 48 / 8 * 3 = 18 are gone and the key is 30.
                EXPECT_EQ(key, std::to_string(total - total / d * n));
                EXPECT_EQ(a.wrongAnswerTexts[0], CString(std::to_string(total).c_str()));
                // answerValue is the point the fillers are walked from and need not be the right
                // answer: in the example above it is 48 while the key is 30.
                EXPECT_EQ(a.answerValue, total);
            }},
        {59, 1, 0, "plot sides in ascending order in the key",
            [](const int* k, const MWordProblemAnswer& a, const std::string& key) {
                EXPECT_LE(k[2], k[3]);
                EXPECT_EQ(key, std::to_string(k[1] * k[2] * k[3]));
                // The prepared mistake uses the first factor twice: for 2, 3 and 5 the key is 30
                // and the wrong answer 60.
                EXPECT_EQ(a.wrongAnswerTexts[0], CString(std::to_string(k[1] * k[1] * k[2] * k[3]).c_str()));
            }},
    };
    for (const Row& r : rows) {
        MOneStepWordProblemsGenerator set;
        // Complexity 2 and fractions stay on for all rows, so both groups of stories can be made;
        // a row chooses only between whole numbers and decimals.
        setNumbers(set, 2, r.integers, r.decimals, 1);
        seedRandom(unsigned(100 + r.story));
        for (int i = 0; i < 150; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            // This has to stop the test before the check runs. If no story were made the keys
            // would still be zero, and the checks that take a remainder by the denominator would
            // divide by zero.
            ASSERT_TRUE(set.makeStory(r.story, problem, answer, keys));
            SCOPED_TRACE(std::to_string(r.story) + ", " + r.why);
            ASSERT_EQ(answer.count(), 1);
            r.check(keys, set.answerState(), wordtest::oneLine(wordtest::text(answer.toBracketText())));
        }
    }
}

// Every story, in each of its sentences, is written whole: no slot left unfilled or misnamed.
TEST(OneStepWordProblems, EveryStoryWritesEachOfItsSentences)
{
    // A new story has to be added to this list by hand, and to the condition at the end if it is
    // told in a single sentence.
    const int stories[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 51, 52, 53, 54, 55, 56, 57, 58, 59};
    for (int story : stories) {
        SCOPED_TRACE(story);
        MOneStepWordProblemsGenerator set;
        setNumbers(set, 2, 1, 1, 1);
        seedRandom(unsigned(300 + story));
        std::set<std::string> openings;
        for (int i = 0; i < 120; ++i) {
            MMathList problem, answer;
            int keys[6] = {};
            ASSERT_TRUE(set.makeStory(story, problem, answer, keys));
            const std::string text = wordtest::oneLine(wordtest::text(problem.toBracketText()));
            // Braces and percent signs are the marks of an unfilled slot. The check also means
            // that no story may print a percent sign as part of its own text.
            EXPECT_EQ(text.find_first_of("{}%"), std::string::npos) << text;
            // The first twelve characters stand for the sentence. Two sentences that begin alike
            // count as one, and anything drawn within those characters counts as a different
            // opening.
            openings.insert(text.substr(0, 12));
        }
        // More than one sentence is drawn for the stories told in several.
        if (story != 53 && story != 54 && story != 55 && story != 56 && story != 58 && story != 59)
            EXPECT_GT(openings.size(), 1u);
    }
}

// Story 5 with whole numbers has a small answer, from 1 to 8, and leaves answerValue at 0, so the
// fillers begin at 1 or 2 and stay near the size of the answer.
TEST(OneStepWordProblems, StoryFiveWithWholeNumbersWalksFromZero)
{
    MOneStepWordProblemsGenerator set;
    setNumbers(set, 0, 1, 0, 0);
    seedRandom(5);
    for (int i = 0; i < 50; ++i) {
        MMathList problem, answer;
        int keys[6] = {};
        ASSERT_TRUE(set.makeStory(5, problem, answer, keys));
        const MWordProblemAnswer& a = set.answerState();
        // An expressionAnswer of 0 keeps the fillers whole; the fraction test below sets it to 1
        // to get fractions.
        EXPECT_EQ(a.expressionAnswer, 0);
        EXPECT_EQ(a.answerValue, 0.0);
        const int x = std::stoi(wordtest::text(answer.toBracketText()));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 8);
        EXPECT_GT(keys[1], keys[2]);
    }
}

// Runs the filler on hand-made answer states, without a generator. Prepared wrong answers are used
// first and in order, and the places left over are filled by a random walk around answerValue.
TEST(WordProblemAnswer, FillerTakesPreparedAnswersThenWalks)
{
    struct Row
    {
        const char* why;
        // Sets only the fields that matter to the row; the rest keep the values of a new
        // MWordProblemAnswer.
        std::function<void(MWordProblemAnswer&)> prepare;
        const char* answer;
        std::function<void(const std::vector<std::string>& wrong)> check;
    };
    const Row rows[] = {
        {"four distinct prepared answers and no filler",
            [](MWordProblemAnswer& a) {
                a.answerValue = 20;
                for (int i = 0; i < 4; ++i)
                    a.wrongAnswerTexts[i] = CString(std::to_string(30 + i).c_str());
            },
            "20",
            [](const std::vector<std::string>& w) {
                // With four usable prepared answers there is no place left for the walk, so the
                // result is the same for all seeds and can be compared exactly.
                EXPECT_EQ(w, (std::vector<std::string> {"30", "31", "32", "33"}));
            }},
        {"a prepared answer equal to the answer, or to one before it, is dropped",
            [](MWordProblemAnswer& a) {
                a.answerValue = 100;
                // The first text equals the right answer and the third repeats the second, so a
                // single "40" survives. It moves up to the first place and three walked fillers
                // follow it.
                a.wrongAnswerTexts[0] = "100";
                a.wrongAnswerTexts[1] = "40";
                a.wrongAnswerTexts[2] = "40";
            },
            "100",
            [](const std::vector<std::string>& w) {
                EXPECT_EQ(w[0], "40");
                for (int i = 1; i < 4; ++i) {
                    EXPECT_NE(w[i], "100");
                    EXPECT_NE(w[i], "40");
                }
            }},
        {"from 0 the first filler is pushed to 1 or 2, and every filler is whole",
            [](MWordProblemAnswer& a) { a.answerValue = 0; }, "0",
            [](const std::vector<std::string>& w) {
                EXPECT_TRUE(w[0] == "1" || w[0] == "2") << w[0];
                for (const std::string& s : w)
                    EXPECT_EQ(s.find('.'), std::string::npos) << s;
            }},
        {"money of whole numbers: whole dollars",
            [](MWordProblemAnswer& a) {
                a.answerValue = 48;
                a.moneyAnswer = 1;
                // Kind 3 must outweigh the scale of tenths set on the next line: the fillers have
                // to be whole dollars even so.
                a.answerNumberKind = 3;
                a.roundingScale = 10;
            },
            "$48",
            [](const std::vector<std::string>& w) {
                for (const std::string& s : w) {
                    EXPECT_EQ(s[0], '$');
                    EXPECT_EQ(s.find('.'), std::string::npos) << s;
                }
            }},
        {"money of decimals: cents, but no .00",
            [](MWordProblemAnswer& a) {
                a.answerValue = 48.35;
                a.moneyAnswer = 1;
                a.answerNumberKind = 1;
            },
            "$48.35",
            [](const std::vector<std::string>& w) {
                for (const std::string& s : w) {
                    EXPECT_EQ(s[0], '$');
                    const size_t dot = s.find('.');
                    if (dot != std::string::npos) {
                        // The point and two digits make three characters, as in ".35". A filler of
                        // whole dollars is written "$47", without a point.
                        EXPECT_EQ(s.size() - dot, 3u) << s;
                        EXPECT_NE(s.substr(dot), ".00") << s;
                    }
                }
            }},
        {"a unit after the number",
            [](MWordProblemAnswer& a) {
                a.answerValue = 12;
                a.answerSuffix = " miles";
                a.roundingScale = 10;
            },
            "12 miles",
            [](const std::vector<std::string>& w) {
                for (const std::string& s : w)
                    EXPECT_EQ(s.substr(s.size() - 6), " miles") << s;
            }},
    };
    for (const Row& r : rows) {
        // The walk is random, so one seed could hide a repeated or badly written filler; twenty
        // are tried for each row.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            seedRandom(seed);
            MWordProblemAnswer a;
            r.prepare(a);
            MExpQuestion q;
            // The right answer goes into choice 0 before the filler runs, which leaves choices 1
            // to 4 for the wrong ones.
            ASSERT_TRUE(q.setChoice(0, MMathObject(CString(r.answer)), true));
            ASSERT_TRUE(a.fillWrongChoices(q)) << r.why;
            std::vector<std::string> wrong;
            // Starting the set with the right answer lets one insert check two things: a filler
            // differs from the answer and from the fillers before it.
            std::set<std::string> all {r.answer};
            for (int i = 1; i < 5; ++i) {
                wrong.push_back(choice(q, i));
                EXPECT_TRUE(all.insert(wrong.back()).second) << r.why << ": " << wrong.back();
            }
            SCOPED_TRACE(r.why);
            r.check(wrong);
        }
    }
}

TEST(WordProblemAnswer, FractionFillersHaveBoundsAfterEveryReset)
{
    MWordProblemAnswer a;
    // The limits are moved away from 2 and 10 first, so the test shows that reset puts them back
    // and not merely that they began there.
    a.fillerMin = 40;
    a.fillerMax = 90;
    a.reset();
    EXPECT_EQ(a.fillerMin, 2);
    EXPECT_EQ(a.fillerMax, 10);
    a.expressionAnswer = 1;
    seedRandom(3);
    MExpQuestion q;
    // The division is done on MExpression values and builds the fraction 7/8; plain int division
    // would give 0.
    const MExpression answer = MExpression(7) / MExpression(8);
    ASSERT_TRUE(q.setChoice(0, MMathObject(answer), true));
    ASSERT_TRUE(a.fillWrongChoices(q));
    for (int i = 1; i < 5; ++i) {
        Q v;
        ASSERT_TRUE(wordtest::readNumber(choice(q, i), v)) << choice(q, i);
        EXPECT_NE(v, Q(7, 8));
        // The limits are compared by cross-multiplying, which avoids division. The upper one is
        // 11, one above fillerMax, so a mixed number such as 10 7/8 passes: 87 is at most 88.
        EXPECT_GE(v.n, 2 * v.d) << choice(q, i);
        EXPECT_LE(v.n, 11 * v.d) << choice(q, i);
    }
}

TEST(WordProblemAnswer, SizeTable)
{
    // The last two rows lie just outside positions 0 to 9 and both give 13.
    const std::pair<int, int> rows[] = {{0, 5}, {3, 20}, {6, 50}, {9, 500}, {-1, 13}, {10, 13}};
    for (const auto& [position, largest] : rows)
        EXPECT_EQ(wordproblems::maxValue(position), largest) << position;
}

TEST(OneStepWordProblems, StoredRecordFutureVersionAndNoKindOfNumber)
{
    MOneStepWordProblemsGenerator set;
    set.m_nQuestionType = 1;
    setNumbers(set, 1, 1, 0, 1);
    const QByteArray bytes = testsupport::storeRecord(set);
    // Only the last 24 bytes are compared, six integers of four bytes. The version starts 24 bytes
    // from the end, whole numbers 12 and fractions 4, and the edits below rely on these distances.
    // A new stored field would shift them.
    EXPECT_EQ(bytes.right(24),
        QByteArray::fromHex("01000000010000000100000001000000000000000100000"
                            "0"));
    MOneStepWordProblemsGenerator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);

    QByteArray future = bytes;
    // Raises the version from 1 to 2 by changing its lowest byte, which comes first.
    future[future.size() - 24] = 2;
    MOneStepWordProblemsGenerator later;
    EXPECT_THROW(testsupport::loadRecord(later, future), MLoadingFutureVersionException);

    // No kind of number would admit no story: whole numbers come back, and questions are made.
    QByteArray none = bytes;
    // Decimals are already off in this record, so clearing whole numbers and fractions leaves no
    // kind at all.
    none[none.size() - 12] = 0;
    none[none.size() - 4] = 0;
    MOneStepWordProblemsGenerator repaired;
    testsupport::loadRecord(repaired, none);
    EXPECT_EQ(repaired.m_bIntegers, 1);
    seedRandom(9);
    std::unique_ptr<MQuestion> q(repaired.generateQuestion());
    EXPECT_FALSE(q->hasInvalidContent());
}

TEST(OneStepWordProblems, DialogChecksWholeNumbersWhenEveryKindIsCleared)
{
    MOneStepWordProblemsGenerator set;
    auto* dialog = static_cast<MOneStepWordProblemsOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->syncData(false);
    for (const char* name : {"IDC_INTEGERS", "IDC_DECIMALS", "IDC_FRACTIONS"})
        dialog->findChild<QCheckBox*>(name)->setChecked(false);
    // With all three boxes cleared, the rule must turn on whole numbers in both the check box and
    // the member, and leave fractions off.
    dialog->optionsChanged();
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("IDC_INTEGERS")->isChecked());
    EXPECT_EQ(dialog->m_bIntegers, 1);
    EXPECT_EQ(dialog->m_bFractions, 0);
}

TEST(OneStepWordProblems, AnswerFormatAndDescription)
{
    MOneStepWordProblemsGenerator set;
    EXPECT_EQ(set.description(), CString("One-Step Equations Word Problems"));
    set.setAnswerFormat(8);
    EXPECT_EQ(set.m_nQuestionType, 1);
    // Formats 8 and 10 both give type 1. Format 9 comes last, so its 0 is seen to replace an
    // earlier 1.
    set.setAnswerFormat(10);
    EXPECT_EQ(set.m_nQuestionType, 1);
    set.setAnswerFormat(9);
    EXPECT_EQ(set.m_nQuestionType, 0);
    const char* const texts[] = {"One-Step Equation Word Problems By Adding/Subtracting",
        "One-Step Equation Word Problems By Multiplying/Dividing", "One-Step Equation Word Problems"};
    for (int complexity = 0; complexity < 3; ++complexity) {
        setNumbers(set, complexity, 1, 1, 1);
        seedRandom(2);
        // The description is read after a question has been made; before that the set gives the
        // general text checked at the top of this test.
        std::unique_ptr<MQuestion> q(set.generateQuestion());
        EXPECT_EQ(set.description(), CString(texts[complexity]));
    }
}

// Stories wrap their text on worker threads: each thread's questions are those it makes alone.
TEST(OneStepWordProblems, WorkersMakeTheSameStoriesAsOneThread)
{
    // Each run has its own generator and seeds inside the thread it runs on. The results can match
    // only if one thread's draws do not disturb another's.
    auto run = [](unsigned seed, std::vector<std::string>& out) {
        MOneStepWordProblemsGenerator set;
        seedRandom(seed);
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<MQuestion> q(set.generateQuestion());
            auto* e = static_cast<MExpQuestion*>(q.get());
            out.push_back(wordtest::text(e->problemText()) + "|" + wordtest::text(e->choiceText(0)));
        }
    };
    // The outer vectors get their full size before any thread starts, so a thread writes only to
    // its own element and nothing is moved under it.
    std::vector<std::vector<std::string>> alone(4), together(4);
    for (unsigned t = 0; t < 4; ++t)
        run(70 + t, alone[t]);
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference and outlives them, since they are joined below.
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { run(70 + t, together[t]); });
    // All threads must be joined before the comparison reads their results, and before the vector
    // is destroyed, since destroying a joinable std::thread ends the program.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(together, alone);
}

} // namespace test_onestepwordproblems
