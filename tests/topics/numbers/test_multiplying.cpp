// Multiplying rational numbers: the factors by number format, their order after a fraction, the
// wrong choices, the legacy records and the form's exclusive check boxes.
#include "topics/numbers/mmultiplyrationalgenerator.h"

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

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace test_multiplying {

namespace {

using Generator = MMultiplyRationalGenerator;

// As in the factoring tests, the caller owns the result, and it is null if the set makes another
// class of question.
std::unique_ptr<MExpQuestion> generate(Generator& set)
{
    return std::unique_ptr<MExpQuestion>(dynamic_cast<MExpQuestion*>(set.generateQuestion()));
}

std::string text(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += list.itemAt(i)->text().constData();
    return out;
}

// Evaluates the first item only. The value starts as NaN, which equals nothing and is not greater
// than anything, so an evaluation that leaves it untouched fails the comparisons instead of
// passing as 0.
double valueOf(const MMathList& list)
{
    double v = NAN;
    list.itemAt(0)->expression().evaluate(v);
    return v;
}

// Complexity sets the number of factors, which is complexity + 2. The avoid and positive flags
// contradict each other, and nothing here keeps them apart as the form does.
void setOptions(
    Generator& set, int size, int format, int style, int avoid, int zero, int complexity, int positive)
{
    set.m_nNumberSize = size;
    set.m_nNumberFormat = format;
    set.m_nMultiplicationStyle = style;
    set.m_bAvoidAllPositive = avoid;
    set.m_bAllowZero = zero;
    set.m_nComplexity = complexity;
    set.m_bOnlyPositive = positive;
}

} // namespace

TEST(Multiplying, SizeTables)
{
    // Formats 0, 1 and 4 use the first table, formats 2 and 3 the second. They agree up to
    // position 5 and part after it: position 8 gives 50 in one and 20 in the other.
    const int whole[] = {4, 6, 8, 10, 12, 14, 20, 35, 50};
    const int fractions[] = {4, 6, 8, 10, 12, 14, 16, 18, 20};
    for (int i = 0; i < 9; ++i) {
        for (int format : {0, 1, 4})
            EXPECT_EQ(Generator::sizeLimit(i, format, 0), whole[i]);
        for (int format : {2, 3})
            EXPECT_EQ(Generator::sizeLimit(i, format, 2), fractions[i]);
    }
    // Positions outside the table give 13, and so does a fraction format with 5 as third argument.
    // Format 0 pays no heed to that argument, so position 3 still gives 10.
    EXPECT_EQ(Generator::sizeLimit(9, 0, 0), 13);
    EXPECT_EQ(Generator::sizeLimit(3, 2, 5), 13);
    EXPECT_EQ(Generator::sizeLimit(3, 0, 5), 10);
}

TEST(Multiplying, IntegerFactorsAndSigns)
{
    preferences().reset();
    struct Row
    {
        int size, avoid, positive, complexity;
    };
    // The rows cover two positive factors up to 4, four factors up to 20 with at least one
    // negative, and three factors up to 10 with no rule about signs.
    for (const Row r : {Row {0, 0, 1, 0}, Row {6, 1, 0, 2}, Row {3, 0, 0, 1}}) {
        Generator set;
        setOptions(set, r.size, 0, 0, r.avoid, 0, r.complexity, r.positive);
        for (unsigned seed = 1; seed <= 200; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            // Entry 0 is a fixed number for this topic; the factors follow in thousandths, so -4
            // is held as -4000.
            const auto& key = q->duplicateKey();
            EXPECT_EQ(key[0], 105);
            // Only the first factor is checked against -1 here; the loop checks every factor
            // against 1 and 0.
            EXPECT_NE(key[1], -1000);
            bool negative = false;
            double product = 1;
            for (int i = 1; i <= r.complexity + 2; ++i) {
                EXPECT_NE(key[i], 1000);
                EXPECT_NE(key[i], 0);
                // Position 0 has the limit 4 and the factor 1 is ruled out, which leaves 2, 3 and
                // 4.
                if (r.positive && r.size == 0) {
                    EXPECT_GE(key[i], 2000);
                    EXPECT_LE(key[i], 4000);
                }
                negative = negative || key[i] < 0;
                // All factors are whole in this format, so the division and the product are exact
                // in a double: 3000 and -4000 give -12. That is why the answer can be compared
                // below without a tolerance.
                product *= key[i] / 1000.0;
            }
            if (r.avoid)
                EXPECT_TRUE(negative);
            EXPECT_EQ(valueOf(q->choiceRef(q->correctIndex())), product);
            // The condition on positive keeps the loop from running at all for the other rows.
            // With positive factors, a negative choice among the five would be plainly wrong at a
            // glance.
            for (int i = 0; i < 5 && r.positive; ++i)
                EXPECT_GE(valueOf(q->choiceRef(i)), 0);
        }
    }
}

TEST(Multiplying, FractionFormatsHoldAFractionAndShowTheirAnswers)
{
    preferences().reset();
    for (int format : {2, 3, 4}) {
        Generator set;
        // Complexity 1 gives three factors, which is why the loop below reads key entries 1 to 3.
        setOptions(set, 5, format, 0, 0, 0, 1, 0);
        for (unsigned seed = 1; seed <= 100; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            bool fraction = false;
            // A remainder means the factor is not whole: 3/2 is held as 1500 and leaves 500, while
            // 2 is held as 2000 and leaves 0.
            for (int i = 1; i <= 3; ++i)
                fraction = fraction || q->duplicateKey()[i] % 1000 != 0;
            // Format 3 is exempt because its factors may all be whole.
            EXPECT_TRUE(fraction || format == 3) << text(q->problemRef());
            const MExpression& answer = q->choiceRef(q->correctIndex()).itemAt(0)->expression();
            double v = 0;
            answer.evaluate(v);
            // Only a value beyond 1 in size and not whole can be written as a mixed number. For
            // 7/2, formats 2 and 3 must show 3 1/2, while format 4 keeps the improper fraction.
            if (std::fabs(v) > 1 && v != std::trunc(v))
                EXPECT_EQ(answer.isMixedNumberLeaf(), format != 4) << text(q->choiceRef(q->correctIndex()));
        }
    }
}

TEST(Multiplying, SameWrittenProblemIsADuplicate)
{
    // 2 and 3/2 drawn in either order are both written 2 (3/2): the keys must agree.
    preferences().reset();
    Generator set;
    // Two positive factors up to 6 leave few different problems, so the same pair soon comes up in
    // both orders.
    setOptions(set, 1, 4, 0, 0, 0, 0, 1);
    seedRandom(77);
    // Refused duplicates use up tries, so the loop ends after 200 draws even if 40 questions are
    // never reached.
    for (int i = 0; i < 200 && set.questionCount() < 40; ++i) {
        MQuestion* q = set.generateQuestion();
        if (!set.acceptQuestion(q))
            delete q;
    }
    // Inserting a text that is already present reports false, so two accepted questions that read
    // the same fail the test whatever their keys say.
    std::set<std::string> problems;
    for (int i = 0; i < set.questionCount(); ++i)
        EXPECT_TRUE(problems.insert(text(static_cast<MExpQuestion*>(set.questionAt(i))->problemRef())).second)
            << text(static_cast<MExpQuestion*>(set.questionAt(i))->problemRef());
}

TEST(Multiplying, LegacyRecordsAndContradictoryFlags)
{
    Generator set;
    const QByteArray bytes = testsupport::storeRecord(set);
    // The topic's own part is nine 32-bit values, 36 bytes. The rest of a default record serves as
    // the common beginning of every record built below.
    const QByteArray base = bytes.left(bytes.size() - 36);
    // Appends the values in the machine's own byte order, four bytes each.
    auto record = [&base](std::initializer_list<qint32> values) {
        QByteArray out = base;
        for (qint32 v : values)
            out += QByteArray(reinterpret_cast<const char*>(&v), 4);
        return out;
    };
    // Proves the helper first: the default values must rebuild the stored record exactly, or the
    // older records made with it would test nothing.
    ASSERT_EQ(record({2, 0, 3, 0, 0, 1, 0, 0, 0}), bytes);
    struct Row
    {
        std::initializer_list<qint32> values;
        int format;
    };
    // Version 1 renumbers the format; version 0 has its layout and keeps the format as read.
    const Row rows[]
        = {{{1, 0, 3, 1, 0, 1, 0, 0}, 4}, {{1, 0, 3, 2, 0, 1, 0, 0}, 1}, {{0, 0, 3, 2, 0, 1, 0, 0}, 2}};
    // These records hold eight values, one fewer than version 2, because they end before the
    // positive-only flag. That flag must therefore load as 0.
    for (const Row& r : rows) {
        Generator loaded;
        EXPECT_EQ(testsupport::loadRecord(loaded, record(r.values)), 0);
        EXPECT_EQ(loaded.m_nNumberFormat, r.format);
        EXPECT_EQ(loaded.m_bOnlyPositive, 0);
    }
    Generator refused;
    // Version 3 is one above the current version and has to be refused, although its layout is
    // otherwise the current one.
    EXPECT_THROW(testsupport::loadRecord(refused, record({3, 0, 3, 0, 0, 1, 0, 0, 0})),
        MLoadingFutureVersionException);
    // Both sign boxes from a file: kept, and each question drops the avoiding as the dialog would.
    Generator both;
    testsupport::loadRecord(both, record({2, 0, 3, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(both.m_bAvoidAllPositive, 1);
    seedRandom(1);
    // generateOne settles the contradiction for this question, whereas the helper used at the end
    // calls generateQuestion, which takes the flags as they are.
    std::unique_ptr<MQuestion> q(both.generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasInvalidContent());
    // The same pair set directly can never be met: the question gives up instead of hanging.
    setOptions(both, 3, 0, 0, 1, 0, 0, 1);
    EXPECT_TRUE(generate(both)->hasInvalidContent());
}

TEST(MultiplyingDialog, ExclusiveBoxesRangeAndPresets)
{
    Generator set;
    auto* dialog = static_cast<MMultiplyRationalOptions*>(set.optionsDialog());
    dialog->setGenerator(&set);
    set.settingsToDialog();
    dialog->syncData(false);
    EXPECT_EQ(dialog->windowTitle(), "Multiplying Rational Numbers");
    auto* avoid = dialog->findChild<QCheckBox*>("IDC_AVOIDMULTPOS");
    auto* positive = dialog->findChild<QCheckBox*>("IDC_ALLPOSITIVE");
    auto* range = dialog->findChild<QLabel*>("rangeLabel");
    EXPECT_TRUE(avoid->isChecked());
    // Avoiding all-positive factors and allowing only positive ones exclude each other, so ticking
    // one box must clear the other, in both directions.
    positive->click();
    EXPECT_FALSE(avoid->isChecked());
    // Slider position 3 means 10 for integers, and with positive factors only the label starts at
    // 0 instead of showing a plus-minus sign.
    EXPECT_EQ(range->text(), "0 to 10");
    avoid->click();
    EXPECT_FALSE(positive->isChecked());
    // The format is chosen before the preset button because presets must leave it alone: it is
    // still 2 afterwards.
    dialog->findChild<QRadioButton*>("IDC_FRACTIONS")->click();
    dialog->findChild<QPushButton*>("medium")->click();
    EXPECT_EQ(dialog->m_nNumberFormat, 2);
    EXPECT_EQ(dialog->m_nNumberSize, 6);
    EXPECT_EQ(dialog->m_bAllowZero, 1);
    // Position 6 means 16 in the table for fractions; the table for integers would give 20.
    EXPECT_EQ(range->text(), QString::fromUtf8("\u00B116"));
    dialog->findChild<QPushButton*>("hard")->click();
    EXPECT_EQ(dialog->m_nComplexity, 1);
    dialog->findChild<QPushButton*>("easy")->click();
    // The easy preset turns on positive-only, so it must also leave the avoiding off, just as the
    // boxes do when clicked.
    EXPECT_EQ(dialog->m_bOnlyPositive, 1);
    EXPECT_EQ(dialog->m_bAvoidAllPositive, 0);
    ASSERT_NE(dialog->example(0), nullptr);
    EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
    dialog->findChild<QRadioButton*>("IDC_MULTDOT")->click();
    // The click has already reached the dialog's members, so copying them to the set is enough to
    // store the new style.
    set.dialogToSettings();
    EXPECT_EQ(set.m_nMultiplicationStyle, 2);
    EXPECT_EQ(set.description(), CString("Multiplying Rational Numbers"));
}

TEST(Multiplying, GoldenPictures)
{
    preferences().reset();
    struct Case
    {
        const char* name;
        int format, style, complexity, answerFormat;
    };
    // The name is also the file name of the stored picture, so renaming a case means renaming its
    // picture.
    const Case cases[] = {
        {"multiply_integers_parentheses_free_response", 0, 1, 1, MQuestion::FreeResponse},
        {"multiply_mixed_times_multiple_choice", 3, 0, 0, MQuestion::MultipleChoice},
        {"multiply_fractions_dot_multiple_choice", 2, 2, 1, MQuestion::MultipleChoice},
    };
    for (const Case& c : cases) {
        Generator set;
        setOptions(set, 4, c.format, c.style, 1, 0, c.complexity, 0);
        // Seeding again for each case keeps the pictures independent of the order and number of
        // the cases.
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(c.answerFormat);
        q->setNumber(6);
        q->setSpace(600);
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + c.name + ".png", &message))
            << c.name << ": " << message.toStdString();
    }
}

} // namespace test_multiplying
