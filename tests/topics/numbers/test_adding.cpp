// Adding and subtracting rational numbers: the numbers and their running totals, like denominators,
// the near wrong choices, the legacy records and the form.
#include "topics/numbers/maddrationalgenerator.h"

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

namespace test_adding {

namespace {

using Generator = MAddRationalGenerator;

// Gives the caller ownership of the drawn question. It calls generateQuestion directly, not
// generateOne, so the fields apply just as a test has set them.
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

double valueOf(const MMathList& list)
{
    // Starting from NaN means that an evaluate call which leaves v untouched fails every later
    // comparison, where a start of 0 could pass unnoticed.
    double v = NAN;
    list.itemAt(0)->expression().evaluate(v);
    return v;
}

// Writes the fields directly, past the dialog and the record loader, so a test can also set up
// combinations those two would not leave standing.
void setOptions(Generator& set, int size, int format, int operations, int complexity, int avoid, int zero,
    int positive, int like = 0)
{
    set.m_nNumberSize = size;
    set.m_nNumberFormat = format;
    set.m_nOperations = operations;
    set.m_nComplexity = complexity;
    set.m_bAvoidAllPositive = avoid;
    set.m_bAllowZero = zero;
    set.m_bOnlyPositive = positive;
    set.m_bLikeDenominators = like;
}

} // namespace

TEST(Adding, SizeTables)
{
    const int whole[] = {5, 8, 12, 16, 25, 50, 100, 500, 1000};
    const int fractions[] = {5, 8, 12, 16, 25, 50, 75, 100, 200};
    // Formats 2 and 3 read the fraction table, the others the whole-number one. The tables part
    // only from size 6 on, where 75, 100 and 200 stand against 100, 500 and 1000, so a mixed-up
    // format shows only at the large sizes.
    for (int i = 0; i < 9; ++i) {
        for (int format : {0, 1, 4})
            EXPECT_EQ(Generator::sizeLimit(i, format), whole[i]);
        for (int format : {2, 3})
            EXPECT_EQ(Generator::sizeLimit(i, format), fractions[i]);
    }
    // An index outside 0 to 8 falls back to 13, a value in neither table, so it cannot be mistaken
    // for a real size.
    EXPECT_EQ(Generator::sizeLimit(9, 0), 13);
    EXPECT_EQ(Generator::sizeLimit(-1, 2), 13);
}

TEST(Adding, KeysSignsAndRunningTotals)
{
    preferences().reset();
    struct Row
    {
        int operations, avoid, positive, complexity;
    };
    // Additions that must not be all positive, mixed operations on positives only, and
    // subtractions with neither restriction, with complexity 1, 2 and 0 in turn.
    for (const Row r : {Row {0, 1, 0, 1}, Row {2, 0, 1, 2}, Row {1, 0, 0, 0}}) {
        Generator set;
        setOptions(set, 3, 0, r.operations, r.complexity, r.avoid, 0, r.positive);
        for (unsigned seed = 1; seed <= 200; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            // key[1] is the first number in hundredths; pairs of operation (10 adds, 20 subtracts)
            // and number follow. So 500, 20, 300, 10, 200 after the first entry reads 5 - 3 + 2 =
            // 4.
            const auto& key = q->duplicateKey();
            EXPECT_EQ(key[0], 104);
            double total = key[1] / 100.0;
            bool negative = key[1] < 0;
            // A question has complexity + 1 operations, but the loop stops after two: a third
            // number would sit at key[7], past the seven entries a key has.
            for (int i = 1; i <= r.complexity + 1 && i < 3; ++i) {
                const int op = key[2 * i];
                // For mixed operations op is compared with itself, so only the next line restricts
                // it to the two codes.
                EXPECT_EQ(op, r.operations == 0 ? 10 : r.operations == 1 ? 20 : op);
                EXPECT_TRUE(op == 10 || op == 20);
                const double n = key[2 * i + 1] / 100.0;
                negative = negative || n < 0;
                total += op == 10 ? n : -n;
                // Each partial sum must stay at zero or above, not just the last one: 3 - 5 + 4
                // ends at 2 but passes through -2, and would fail here.
                if (r.positive)
                    EXPECT_GE(total, 0) << "seed " << seed;
            }
            if (r.avoid)
                EXPECT_TRUE(negative) << "seed " << seed;
            // With complexity 2 the loop above has left out the last number, so total is the
            // answer only for smaller complexities.
            if (r.complexity < 2)
                EXPECT_EQ(valueOf(q->choiceRef(q->correctIndex())), total);
            // The wrong choices count too: a negative one would stand out at once in a set of
            // positives.
            for (int i = 0; i < 5 && r.positive; ++i)
                EXPECT_GE(valueOf(q->choiceRef(i)), 0);
        }
    }
}

TEST(Adding, FractionFormatsLikeDenominatorsAndMixedAnswers)
{
    preferences().reset();
    for (int format : {2, 3, 4}) {
        Generator set;
        setOptions(set, 3, format, 2, 1, 1, 0, 0, 1);
        for (unsigned seed = 1; seed <= 100; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const auto& key = q->duplicateKey();
            // A remainder by 100 means the number is not whole, as 250 leaves 50. At least one of
            // the second and third numbers must be such a fraction, except in format 4.
            EXPECT_TRUE(key[3] % 100 != 0 || key[5] % 100 != 0 || format == 4) << text(q->problemRef());
            const MExpression& answer = q->choiceRef(q->correctIndex()).itemAt(0)->expression();
            double v = 0;
            answer.evaluate(v);
            // Only a value beyond 1 in size that is not whole can be written either way: 7/2 has
            // to be 3 1/2 in formats 2 and 3 but stays 7/2 in format 4.
            if (std::fabs(v) > 1 && v != std::trunc(v))
                EXPECT_EQ(answer.isMixedNumberLeaf(), format != 4) << text(q->choiceRef(q->correctIndex()));
        }
    }
}

TEST(Adding, LegacyRecordsAndContradictoryFlags)
{
    Generator set;
    const QByteArray bytes = testsupport::storeRecord(set);
    // The topic's own part is eleven int32, 44 bytes, at the end of the record. Cutting it off
    // leaves the shared part, to which record() appends fields of any version.
    const QByteArray base = bytes.left(bytes.size() - 44);
    auto record = [&base](std::initializer_list<qint32> values) {
        QByteArray out = base;
        for (qint32 v : values)
            out += QByteArray(reinterpret_cast<const char*>(&v), 4);
        return out;
    };
    // Version, type, size, format, operations, parentheses, complexity, avoid, zero, positive, like.
    ASSERT_EQ(record({2, 0, 1, 0, 2, 1, 0, 1, 0, 0, 0}), bytes);
    struct Row
    {
        std::initializer_list<qint32> values;
        int format, like;
    };
    // Version 1 renumbers the format and the fields it lacks take their fallback; version 0 has the
    // same layout, keeps the format as read and leaves the fields it lacks as they were.
    const Row rows[] = {{{1, 0, 3, 1, 2, 1, 0, 1, 0}, 4, 0}, {{1, 0, 3, 2, 2, 1, 0, 1, 0}, 1, 0},
        {{0, 0, 3, 2, 2, 1, 0, 1, 0}, 2, 1}};
    for (const Row& r : rows) {
        Generator loaded;
        // Starts at 1, the opposite of the fallback, so that a field reset by the loader (0) can
        // be told from one left alone (1).
        loaded.m_bLikeDenominators = 1;
        EXPECT_EQ(testsupport::loadRecord(loaded, record(r.values)), 0);
        EXPECT_EQ(loaded.m_nNumberFormat, r.format);
        EXPECT_EQ(loaded.m_bLikeDenominators, r.like);
    }
    Generator refused;
    EXPECT_THROW(testsupport::loadRecord(refused, record({3, 0, 1, 0, 2, 1, 0, 1, 0, 0, 0})),
        MLoadingFutureVersionException);
    // Both sign boxes, which the dialog never leaves: the file keeps them, each question drops the
    // avoiding as the dialog would.
    Generator both;
    // Additions only, with avoid and positive both 1: no sum of positives can satisfy both, so a
    // valid question below proves that one of them gave way.
    testsupport::loadRecord(both, record({2, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(both.m_bAvoidAllPositive, 1);
    seedRandom(1);
    std::unique_ptr<MQuestion> q(both.generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasInvalidContent());
    // The avoiding was dropped for that one question only; the set still holds the flag as it was
    // loaded.
    EXPECT_EQ(both.m_bAvoidAllPositive, 1);
    // Set directly, additions of positives only that must not be all positive: the question gives up.
    setOptions(both, 3, 0, 0, 0, 1, 0, 1);
    EXPECT_TRUE(generate(both)->hasInvalidContent());
}

TEST(AddingDialog, RangeLabelLikeDenominatorsAndPresets)
{
    Generator set;
    auto* dialog = static_cast<MAddRationalOptions*>(set.optionsDialog());
    dialog->setGenerator(&set);
    // The set's values have to reach the dialog's fields, and from there the widgets, before the
    // clicks below start from a known state.
    set.settingsToDialog();
    dialog->syncData(false);
    EXPECT_EQ(dialog->windowTitle(), "Adding and Subtracting Rational Numbers");
    auto* range = dialog->findChild<QLabel*>("rangeLabel");
    auto* like = dialog->findChild<QCheckBox*>("IDC_LIKEDENOM");
    auto* positive = dialog->findChild<QCheckBox*>("IDC_ALLPOSITIVE");
    auto* avoid = dialog->findChild<QCheckBox*>("IDC_AVOIDADDPOS");
    dialog->findChild<QRadioButton*>("IDC_INTEGERS")->click();
    // A new set has size 1, which is 8 in the whole-number table.
    EXPECT_EQ(range->text(), QString::fromUtf8("\u00B18"));
    EXPECT_FALSE(like->isEnabled());
    positive->click();
    EXPECT_EQ(range->text(), "0 to 8");
    EXPECT_FALSE(avoid->isChecked());
    avoid->click();
    EXPECT_FALSE(positive->isChecked());
    dialog->findChild<QRadioButton*>("IDC_FRACTIONS")->click();
    EXPECT_TRUE(like->isEnabled());
    like->click();
    EXPECT_EQ(dialog->m_bLikeDenominators, 1);
    // The preset changes size and complexity but keeps the chosen format and the like-denominators
    // box. Size 6 then shows 75, from the fraction table, where integers would show 100.
    dialog->findChild<QPushButton*>("hard")->click();
    EXPECT_EQ(dialog->m_nNumberSize, 6);
    EXPECT_EQ(dialog->m_nComplexity, 2);
    EXPECT_EQ(dialog->m_bLikeDenominators, 1);
    EXPECT_EQ(range->text(), QString::fromUtf8("\u00B175"));
    ASSERT_NE(dialog->example(0), nullptr);
    EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
    dialog->findChild<QRadioButton*>("IDC_SUBTRACTONLY")->click();
    set.dialogToSettings();
    EXPECT_EQ(set.m_nOperations, 1);
    EXPECT_EQ(set.m_nNumberFormat, 2);
    // The examples come from a copy; the set's own texts follow its own next question.
    std::unique_ptr<MQuestion> q(set.generateQuestion());
    EXPECT_EQ(q->instruction(), CString("Subtract "));
    EXPECT_EQ(set.description(), CString("Subtracting Fractions"));
    EXPECT_EQ(set.standardDirections(), CString("Find each difference."));
}

TEST(Adding, GoldenPictures)
{
    preferences().reset();
    struct Case
    {
        const char* name;
        int format, operations, complexity, answerFormat;
    };
    const Case cases[] = {
        {"add_integers_mixed_operations_free_response", 0, 2, 2, MQuestion::FreeResponse},
        {"add_fractions_multiple_choice", 2, 0, 1, MQuestion::MultipleChoice},
    };
    // Seed and options fix the drawn numbers, and the format is set only after the draw. A change
    // to the number or order of random draws in the generator therefore changes these pictures as
    // well.
    for (const Case& c : cases) {
        Generator set;
        setOptions(set, 3, c.format, c.operations, c.complexity, 1, 0, 0);
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(c.answerFormat);
        q->setNumber(1);
        q->setSpace(600);
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + c.name + ".png", &message))
            << c.name << ": " << message.toStdString();
    }
}

} // namespace test_adding
