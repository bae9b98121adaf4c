// Simplifying numeric fractions: the drawn fractions, the multiplier rules, the wrong choices, the
// stored record and the options form.
#include "topics/numbers/msimplifyingnumericfractionsgenerator.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "notation/mmathobject.h"
#include "questionimage.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>

namespace test_simplifyingfractions {

namespace {

using Generator = MSimplifyingNumericFractionsGenerator;

std::unique_ptr<MExpQuestion> generate(Generator& set)
{
    return std::unique_ptr<MExpQuestion>(dynamic_cast<MExpQuestion*>(set.generateQuestion()));
}

// Joins the item texts as they are, with no separator. Spaces inside the items stay, including any
// at the end, which matters to tests that compare choices exactly.
std::string text(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += list.itemAt(i)->text().constData();
    return out;
}

// Sets the fields directly, without the form, so values that no control offers can be tried as
// well. The type is free response unless a test says otherwise.
void setOptions(Generator& set, int size, int format, int complexity, int type = 0)
{
    set.m_nNumberSize = size;
    set.m_nFormat = format;
    set.m_nComplexity = complexity;
    set.m_nQuestionType = type;
}

} // namespace

// The size setting is an index into a table of limits, not a limit itself: index 3 stands for 10.
// An index on either side of the table gives 13.
TEST(SimplifyingFractions, SizeTable)
{
    const int limits[] = {4, 6, 8, 10, 12, 15, 25, 50};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Generator::sizeLimit(i), limits[i]);
    EXPECT_EQ(Generator::sizeLimit(8), 13);
    EXPECT_EQ(Generator::sizeLimit(-1), 13);
}

TEST(SimplifyingFractions, FormatsOfProblemAndAnswer)
{
    // 6/8 -> 3/4; 2 6/8 -> 2 3/4; 22/8 -> 2 3/4; 22/8 -> 11/4 kept improper.
    struct Row
    {
        int num, den;
        bool keepImproper;
        const char* text;
    };
    // 11/4 is 2 times 4 with 3 left over, so it prints as "2 3/4" unless the improper form is to
    // be kept. A fraction standing alone has spaces around its bar, and the one in a mixed number
    // has none, so the expected texts differ in that too.
    const Row rows[] = {{3, 4, false, "3 / 4"}, {11, 4, false, "2 3/4"}, {11, 4, true, "11 / 4"}};
    for (const Row& r : rows)
        EXPECT_EQ(text(Generator::fractionList(r.num, r.den, r.keepImproper)), r.text);
}

TEST(SimplifyingFractions, MultiplierAndDenominatorRules)
{
    preferences().reset();
    // Few common factors at L = 4: one prime 2 or 3, or two of them (4, 6, 9).
    const std::set<int> fewAtFour {2, 3, 4, 6, 9};
    Generator set;
    setOptions(set, 0, 0, 0);
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        ASSERT_FALSE(q->hasInvalidContent());
        // The key holds the fraction as shown, before simplifying: numerator in entry 2 and
        // denominator in entry 3. The test can thus work backwards to the multiplier without
        // reading the printed problem.
        const auto& key = q->duplicateKey();
        EXPECT_EQ(key[0], 184);
        const int bigNum = key[2], bigDen = key[3];
        EXPECT_GE(bigDen, 4);
        EXPECT_LT(bigNum, bigDen);
        // Dividing by the greatest common divisor gives the lowest terms. For 6/8 it is 2, so the
        // denominator is 4 and the multiplier 8 / 4 = 2.
        const int g = std::gcd(bigNum, bigDen);
        const int den = bigDen / g;
        EXPECT_LE(den, 6);
        // The multiplier is bigDen / (lowest-terms denominator).
        const int multiplier = bigDen / den;
        EXPECT_TRUE(fewAtFour.count(multiplier)) << bigNum << "/" << bigDen;
        seen.insert(multiplier);
    }
    // The loop would also pass if one multiplier came up every time, so both primes must have been
    // seen.
    EXPECT_TRUE(seen.count(2) && seen.count(3));
}

TEST(SimplifyingFractions, AnyFormatNeverLeavesImproperAndMultipleChoiceSpace)
{
    preferences().reset();
    Generator set;
    // Format 3 leaves the choice to each question, and entry 1 of the key records the format
    // drawn. Over 200 seeds 0, 1 and 2 must each turn up, and 4, which keeps the answer improper,
    // must not, since the directions ask for a mixed number.
    setOptions(set, 3, 3, 1, 1);
    std::set<int> formats;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        formats.insert(q->duplicateKey()[1]);
        EXPECT_EQ(q->space(), 400);
        EXPECT_EQ(q->instruction(), CString("Simplify: "));
    }
    EXPECT_EQ(formats, (std::set<int> {0, 1, 2}));
    EXPECT_EQ(set.standardDirections(),
        CString("Simplify each.  Write your answer as a mixed number when possible."));
    EXPECT_EQ(set.description(), CString("Simplifying Numeric Fractions - Some Common Factors"));
    EXPECT_EQ(set.spacing(), 400);
    // The same set is changed to format 4, so its instruction, directions and description must
    // follow the current fields and not what held when earlier questions were made.
    setOptions(set, 3, 4, 2, 0);
    auto q = generate(set);
    EXPECT_EQ(q->instruction(), CString("Simplify.  Leave answer as an improper fraction: "));
    EXPECT_EQ(
        set.standardDirections(), CString("Simplify each.  Leave your answer as an improper fraction."));
    EXPECT_EQ(set.description(), CString("Simplifying Numeric Improper Fractions - Many Common Factors"));
}

TEST(SimplifyingFractions, TightestCaseStillFindsFourWrongChoices)
{
    // Answer 1/2 shown as 2/4 leaves exactly 1/3, 1/4, 2/3 and 2/4.
    preferences().reset();
    Generator set;
    setOptions(set, 0, 0, 0);
    int found = 0;
    // Seeds are tried until 2/4 has come up three times, with an upper limit so that the search
    // ends even if it never does.
    for (unsigned seed = 1; seed <= 3000 && found < 3; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        if (q->duplicateKey()[2] != 2 || q->duplicateKey()[3] != 4)
            continue;
        ++found;
        std::set<std::string> wrong;
        for (int i = 0; i < 5; ++i) {
            // Trailing spaces are cut off because the comparison below is by exact text.
            std::string t = text(q->choiceRef(i));
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            if (i != q->correctIndex())
                wrong.insert(t);
            else
                EXPECT_EQ(t, "1 / 2");
        }
        // Four wrong choices are needed and four candidates exist, so each must be used and none
        // may repeat. The unsimplified 2/4 is one of them: it has the right value but is not in
        // lowest terms.
        EXPECT_EQ(wrong, (std::set<std::string> {"1 / 3", "1 / 4", "2 / 3", "2 / 4"}));
    }
    // Without this the test would pass having checked nothing, if no seed gave 2/4.
    EXPECT_GT(found, 0);
}

TEST(SimplifyingFractions, RecordsRoundTripAndFutureVersion)
{
    preferences().reset();
    Generator set;
    setOptions(set, 6, 1, 2, 1);
    seedRandom(17);
    for (int i = 0; i < 10; ++i) {
        MQuestion* q = set.generateQuestion();
        // Acceptance hands the question to the set; after a refusal the caller still owns it.
        if (!set.acceptQuestion(q))
            delete q;
    }
    const QByteArray bytes = testsupport::storeRecord(set);
    // Stored order: type, format, complexity, size.
    EXPECT_EQ(bytes.right(16), QByteArray::fromHex("01000000010000000200000006000000"));
    Generator loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    QByteArray future = bytes;
    // The version stands just before the four options of 4 bytes each, so its low byte is 20 bytes
    // from the end. A newer version must be refused before anything after it is interpreted.
    future[future.size() - 20] = 2;
    Generator refused;
    EXPECT_THROW(testsupport::loadRecord(refused, future), MLoadingFutureVersionException);
    QByteArray odd = bytes;
    // Format is the second of the last four numbers, 12 bytes from the end. Loading replaces a
    // value it doesn't know by 0, so the field itself is changed, not just the way it is used.
    odd[odd.size() - 12] = 9; // a format no dialog offers
    Generator normalised;
    testsupport::loadRecord(normalised, odd);
    EXPECT_EQ(normalised.m_nFormat, 0);
}

TEST(SimplifyingFractions, StoredValuesOutsideTheTablesStillAsk)
{
    // A size outside the table is 13, a complexity outside 0 to 2 one prime factor.
    preferences().reset();
    Generator set;
    // Format 2 asks for an improper fraction, which is why the numerator must be the larger one in
    // each question below.
    setOptions(set, 99, 2, 7);
    for (unsigned seed = 1; seed <= 50; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        EXPECT_FALSE(q->hasInvalidContent());
        EXPECT_GT(q->duplicateKey()[2], q->duplicateKey()[3]);
    }
}

TEST(SimplifyingFractionsDialog, PresetsAndExchange)
{
    Generator set;
    auto* dialog = static_cast<MSimplifyingNumericFractionsOptions*>(set.optionsDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->setGenerator(&set);
    EXPECT_EQ(dialog->windowTitle(), "Simplifying Numeric Fractions");
    // The fields are filled from the set first and the widgets from the fields after that, so that
    // the clicks start from a form that matches the set.
    set.settingsToDialog();
    dialog->syncData(false);
    struct Row
    {
        const char* button;
        int size, format, complexity;
        const char* range;
    };
    // The range label shows the limit behind the size index, not the index: medium has size 3 and
    // shows 10, hard has size 5 and shows 15. Each preset must also leave a usable example
    // question.
    const Row rows[] = {{"easy", 0, 0, 0, "4"}, {"medium", 3, 3, 1, "10"}, {"hard", 5, 2, 2, "15"}};
    for (const Row& r : rows) {
        dialog->findChild<QPushButton*>(r.button)->click();
        EXPECT_EQ(dialog->m_nNumberSize, r.size);
        EXPECT_EQ(dialog->m_nFormat, r.format);
        EXPECT_EQ(dialog->m_nComplexity, r.complexity);
        EXPECT_EQ(dialog->findChild<QLabel*>("rangeLabel")->text(), r.range);
        ASSERT_NE(dialog->example(3), nullptr);
        EXPECT_FALSE(dialog->example(3)->hasInvalidContent());
    }
    dialog->findChild<QRadioButton*>("IDC_IMPROPER")->click();
    EXPECT_EQ(dialog->m_nFormat, 4);
    dialog->findChild<QRadioButton*>("multipleChoice")->click();
    // The clicks have changed the dialog alone so far; this call carries the format and the
    // question type over to the set.
    set.dialogToSettings();
    EXPECT_EQ(set.m_nFormat, 4);
    EXPECT_EQ(set.m_nQuestionType, 1);
    // This goes the other way, from the set to its open dialog. 9 is no answer format, so the
    // dialog's field falls back to 0, free response.
    set.setAnswerFormat(9);
    EXPECT_EQ(dialog->m_nQuestionType, 0);
}

TEST(SimplifyingFractions, GoldenPictures)
{
    preferences().reset();
    for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
        Generator set;
        setOptions(set, 3, 1, 1);
        // Seeding inside the loop gives both formats the same fraction, so the two pictures differ
        // in how the question is laid out and not in what it asks.
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(format);
        q->setNumber(5);
        q->setSpace(600);
        // With the answers shown, the picture covers the drawing of the answer as well as that of
        // the problem.
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        const char* name
            = format == MQuestion::FreeResponse ? "simplify_free_response" : "simplify_multiple_choice";
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + name + ".png", &message))
            << name << ": " << message.toStdString();
    }
}

} // namespace test_simplifyingfractions
