// Dividing rational numbers: the drawn quotients by number format, the wrong choices, the legacy
// records and the form's exclusive check boxes.
#include "topics/numbers/mdividerationalgenerator.h"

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

namespace test_dividing {

namespace {

using Generator = MDivideRationalGenerator;

// Gives the caller ownership of the question and goes straight to generateQuestion, which matters
// for the contradictory settings further down.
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
    // NaN is unequal to every number, so a failed evaluation cannot pass for a right answer.
    double v = NAN;
    list.itemAt(0)->expression().evaluate(v);
    return v;
}

// Sets the fields without the dialog's rule that avoid and positive exclude each other. Style 1
// writes a division sign and 0 a fraction line.
void setOptions(Generator& set, int size, int format, int style, int avoid, int zero, int positive)
{
    set.m_nNumberSize = size;
    set.m_nNumberFormat = format;
    set.m_nDivisionStyle = style;
    set.m_bAvoidAllPositive = avoid;
    set.m_bAllowZero = zero;
    set.m_bOnlyPositive = positive;
}

} // namespace

TEST(Dividing, SizeTable)
{
    const int limits[] = {2, 5, 8, 10, 15, 20, 30, 50, 100};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Generator::sizeLimit(i), limits[i]);
    // Sizes below 0 or above 8 give 13, which does not occur in the table.
    EXPECT_EQ(Generator::sizeLimit(9), 13);
    EXPECT_EQ(Generator::sizeLimit(-1), 13);
}

TEST(Dividing, IntegerQuotientsAreWholeAndNeverOne)
{
    preferences().reset();
    Generator set;
    // The largest size with zero allowed and positives only, so a single run covers large
    // dividends, a dividend of 0 and the sign of the choices.
    setOptions(set, 8, 0, 1, 0, 1, 1);
    bool zeroAsked = false;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        auto q = generate(set);
        ASSERT_FALSE(q->hasInvalidContent());
        const auto& key = q->duplicateKey();
        // The key holds both numbers in thousandths, where adding uses hundredths: 84000 and 7000
        // stand for 84 divided by 7. The remainder is 0 and the answer must be 12.
        const int dividend = key[1] / 1000, divisor = key[2] / 1000;
        // From 2 upwards, so that neither division by zero nor the trivial division by 1 can be
        // asked, even with zero allowed.
        EXPECT_GE(divisor, 2) << "seed " << seed;
        EXPECT_EQ(dividend % divisor, 0);
        EXPECT_NE(dividend, divisor);
        // 10000 is 100 times 100, the square of the limit for size 8.
        EXPECT_LE(dividend, 10000);
        const double answer = valueOf(q->choiceRef(q->correctIndex()));
        EXPECT_EQ(answer, double(dividend / divisor));
        zeroAsked = zeroAsked || dividend == 0;
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(q->choiceRef(i).itemAt(0)->expression().isValid());
            EXPECT_GE(valueOf(q->choiceRef(i)), 0) << "only positive choices";
        }
    }
    // Zero has to appear as a dividend at least once in the 300 seeds; otherwise the option would
    // have no visible effect.
    EXPECT_TRUE(zeroAsked);
}

TEST(Dividing, FormatsAvoidancesAndDecimalPlaces)
{
    preferences().reset();
    struct Row
    {
        int format, avoid;
    };
    for (const Row r : {Row {1, 0}, Row {2, 1}, Row {3, 0}, Row {4, 1}}) {
        Generator set;
        setOptions(set, 6, r.format, 1, r.avoid, 0, 0);
        int threePlaces = 0;
        for (unsigned seed = 1; seed <= 200; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            ASSERT_FALSE(q->hasInvalidContent());
            const double n = q->duplicateKey()[1] / 1000.0, d = q->duplicateKey()[2] / 1000.0;
            // One negative number is enough, and two are allowed as well: only a pair of positives
            // breaks the rule.
            if (r.avoid)
                EXPECT_TRUE(n < 0 || d < 0) << n << " / " << d;
            // In the fraction formats at least one number must not be whole: 500 and 3000, a half
            // divided by 3, passes, but 4000 and 2000 does not.
            if (r.format > 1)
                EXPECT_FALSE(n == std::trunc(n) && d == std::trunc(d)) << n << " / " << d;
            const MExpression& answer = q->choiceRef(q->correctIndex()).itemAt(0)->expression();
            if (r.format == 1) {
                EXPECT_LE(answer.maxDecimalPlaces(), 3);
                // The comparison adds 1 or 0, so this counts the answers that need the full three
                // decimal places. They are allowed but must stay rare, fewer than 30 in 200
                // questions.
                threePlaces += answer.maxDecimalPlaces() == 3;
            }
        }
        if (r.format == 1)
            EXPECT_LT(threePlaces, 30);
    }
}

TEST(Dividing, ImproperStaysImproperAndMixedIsMixed)
{
    preferences().reset();
    for (int format : {3, 4}) {
        Generator set;
        setOptions(set, 6, format, 1, 0, 0, 0);
        for (unsigned seed = 1; seed <= 100; ++seed) {
            seedRandom(seed);
            auto q = generate(set);
            const MExpression& answer = q->choiceRef(q->correctIndex()).itemAt(0)->expression();
            double v = 0;
            answer.evaluate(v);
            // Whole answers and those up to 1 in size have no mixed form, so they prove nothing
            // and are passed over. For 5/2, format 3 must give 2 1/2 and format 4 must keep 5/2.
            if (std::fabs(v) > 1 && v != std::trunc(v))
                EXPECT_EQ(answer.isMixedNumberLeaf(), format == 3) << text(q->choiceRef(q->correctIndex()));
        }
    }
}

TEST(Dividing, LegacyRecordsAndContradictoryFlags)
{
    Generator set;
    set.m_nQuestionType = 1;
    setOptions(set, 5, 2, 0, 1, 1, 0);
    const QByteArray bytes = testsupport::storeRecord(set);
    // The last 32 bytes are eight int32: version, question type, size, format, style, avoid, zero
    // and positive. What remains is the shared part, and record() puts fields of any version
    // behind it.
    const QByteArray base = bytes.left(bytes.size() - 32);
    auto record = [&base](std::initializer_list<qint32> values) {
        QByteArray out = base;
        for (qint32 v : values)
            out += QByteArray(reinterpret_cast<const char*>(&v), 4);
        return out;
    };
    ASSERT_EQ(record({2, 1, 5, 2, 0, 1, 1, 0}), bytes);
    struct Row
    {
        std::initializer_list<qint32> values;
        int format, onlyPositive;
    };
    const Row rows[] = {
        {{1, 0, 3, 1, 1, 0, 0}, 4, 0}, // version 1: decimals were 2, improper fractions 1
        {{1, 0, 3, 2, 1, 0, 0}, 1, 0},
        {{0, 0, 3, 2, 1, 0, 0}, 2, 1}, // version 0: the format as read, the missing box as it was
    };
    for (const Row& r : rows) {
        Generator loaded;
        // Set to 1 beforehand to tell the two old versions apart: version 1 replaces the missing
        // field with 0, version 0 leaves this 1 in place.
        loaded.m_bOnlyPositive = 1;
        EXPECT_EQ(testsupport::loadRecord(loaded, record(r.values)), 0);
        EXPECT_EQ(loaded.m_nNumberFormat, r.format);
        EXPECT_EQ(loaded.m_bOnlyPositive, r.onlyPositive);
    }
    Generator refused;
    // Version 2 is the newest that loads, so 3 must be refused with an exception and not read as
    // if it were known.
    EXPECT_THROW(
        testsupport::loadRecord(refused, record({3, 0, 3, 2, 1, 0, 0, 0})), MLoadingFutureVersionException);
    // Both "all positive" and "avoid two positives" from a file: the file keeps them, and for each
    // question the second gives way, so the set still asks questions.
    Generator both;
    testsupport::loadRecord(both, record({2, 0, 3, 0, 1, 1, 0, 1}));
    EXPECT_EQ(both.m_bOnlyPositive, 1);
    EXPECT_EQ(both.m_bAvoidAllPositive, 1);
    seedRandom(1);
    std::unique_ptr<MQuestion> q(both.generateOne());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->hasInvalidContent());
    // Giving way lasts for one question; the stored choice is still there afterwards, so saving
    // the set would not lose it.
    EXPECT_EQ(both.m_bAvoidAllPositive, 1);
}

TEST(Dividing, ImpossibleSettingsEndInAnInvalidQuestion)
{
    // Set directly (no dialog or file allows it): every draw is refused, and the question gives up.
    preferences().reset();
    Generator set;
    setOptions(set, 3, 0, 1, 1, 0, 1);
    seedRandom(2);
    // Giving up still returns a question object, marked as invalid, so callers have to test
    // hasInvalidContent and not just the pointer.
    auto q = generate(set);
    EXPECT_TRUE(q->hasInvalidContent());
}

TEST(DividingDialog, ExclusiveBoxesRangeAndPresets)
{
    Generator set;
    auto* dialog = static_cast<MDivideRationalOptions*>(set.optionsDialog());
    dialog->setGenerator(&set);
    set.settingsToDialog();
    dialog->syncData(false);
    EXPECT_EQ(dialog->windowTitle(), "Dividing Rational Numbers");
    auto* avoid = dialog->findChild<QCheckBox*>("IDC_AVOIDDIVPOS");
    auto* positive = dialog->findChild<QCheckBox*>("IDC_ALLPOSITIVE");
    auto* range = dialog->findChild<QLabel*>("rangeLabel");
    positive->click();
    EXPECT_EQ(dialog->m_bOnlyPositive, 1);
    // A new set has size 3, which is 10 in the table. The label drops the sign when only positives
    // are asked.
    EXPECT_EQ(range->text(), "0 to 10");
    avoid->click();
    EXPECT_EQ(dialog->m_bAvoidAllPositive, 1);
    EXPECT_EQ(dialog->m_bOnlyPositive, 0);
    EXPECT_EQ(range->text(), QString::fromUtf8("\u00B110"));
    positive->click();
    EXPECT_FALSE(avoid->isChecked());
    // Clearing one box does not bring the other back: both may be off, and only both on is ruled
    // out.
    positive->click();
    EXPECT_FALSE(avoid->isChecked());
    EXPECT_FALSE(positive->isChecked());
    dialog->findChild<QRadioButton*>("IDC_MIXEDNUMBERS")->click();
    // Presets set size, zero and signs but leave the number format, so the mixed numbers chosen
    // just before must survive both of them.
    dialog->findChild<QPushButton*>("easy")->click();
    EXPECT_EQ(dialog->m_nNumberFormat, 3);
    EXPECT_EQ(dialog->m_nNumberSize, 2);
    EXPECT_EQ(dialog->m_bAllowZero, 1);
    EXPECT_EQ(dialog->m_bOnlyPositive, 1);
    EXPECT_EQ(range->text(), "0 to 8");
    ASSERT_NE(dialog->example(0), nullptr);
    EXPECT_FALSE(dialog->example(0)->hasInvalidContent());
    dialog->findChild<QPushButton*>("hard")->click();
    EXPECT_EQ(dialog->m_nNumberSize, 6);
    EXPECT_EQ(dialog->m_bAllowZero, 0);
    set.dialogToSettings();
    EXPECT_EQ(set.m_nNumberFormat, 3);
    EXPECT_EQ(set.description(), CString("Dividing Rational Numbers"));
}

TEST(Dividing, GoldenPictures)
{
    preferences().reset();
    struct Case
    {
        const char* name;
        int format, style, answerFormat;
    };
    const Case cases[] = {
        {"divide_integers_sign_free_response", 0, 1, MQuestion::FreeResponse},
        {"divide_fractions_line_multiple_choice", 2, 0, MQuestion::MultipleChoice},
    };
    // The fixed seed makes each picture repeatable. Number, space and revealed answers are set as
    // well because they are part of what is drawn, and the two cases between them cover both
    // division styles.
    for (const Case& c : cases) {
        Generator set;
        setOptions(set, 4, c.format, c.style, 0, 0, 0);
        seedRandom(2026);
        auto q = generate(set);
        q->setAnswerFormat(c.answerFormat);
        q->setNumber(4);
        q->setSpace(600);
        q->setAnswersRevealed(true);
        const QImage image = testsupport::renderQuestion(*q);
        QString message;
        EXPECT_TRUE(testsupport::matchesGolden(
            image, testsupport::sourceDir() + "/tests/topics/numbers/golden/" + c.name + ".png", &message))
            << c.name << ": " << message.toStdString();
    }
}

} // namespace test_dividing
