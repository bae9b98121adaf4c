// The order-of-operations topic and its builders: the number range, targeted sub-expressions,
// quotients, the algebraic leaves and listed values, the stored record with its older version, and
// the dialog's dependent controls.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mpreferences.h"
#include "notation/mlineartext.h"
#include "topics/expressions/morderofopgenerator.h"
#include "topics/expressions/morderofopoptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace test_morderofopgenerator {

namespace {

using Gen = MOrderOfOpGenerator;
using expressiontest::text;

// Starting from NaN means that an expression which yields no value fails the equality and ordering
// checks instead of passing with a leftover number.
double value(const MExpression& e)
{
    double v = std::nan("");
    e.evaluate(v);
    return v;
}

// Visits a node before its children, so the checks reach sub-expressions at any depth and not just
// the final result.
void forEachNode(const MExpression& e, const std::function<void(const MExpression&)>& visit)
{
    visit(e);
    for (int i = 0; i < e.childCount(); ++i)
        forEachNode(*e.child(i), visit);
}

// Every intermediate result is at least 0.  A difference is a sum with a product by -1: that product
// is the subtraction, not a negative result.
void expectNoNegativeResult(const MExpression& e)
{
    // For 7 - 3, stored as the sum of 7 and -1 times 3, the sum is checked as 4 while the product
    // of -3 is passed over.
    forEachNode(e, [&](const MExpression& node) {
        // Products are left out: a negation is one.
        if (node.kind() == MExpression::TermLeaf || node.kind() == MExpression::Product)
            return;
        EXPECT_GE(value(node), 0) << node.kind() << " in " << text(toLinearText(e));
    });
}

// Compares with the nearest integer, so a quotient that floating-point division leaves just below
// or above a whole number still counts.
bool isWhole(double v)
{
    return std::fabs(v - std::round(v)) < 1e-9;
}

} // namespace

TEST(OrderOfOpBuilders, NumberRange)
{
    // Indexed by the size setting. The limit applies on both sides of zero, or the range starts at
    // 1 when negatives are avoided.
    const int largest[] = {4, 6, 10, 15, 20, 30};
    for (int size = 0; size < 6; ++size) {
        int lo = 0;
        int hi = 0;
        Gen::numberRangeFor(size, false, lo, hi);
        EXPECT_EQ(hi, largest[size]);
        EXPECT_EQ(lo, -largest[size]);
        Gen::numberRangeFor(size, true, lo, hi);
        EXPECT_EQ(lo, 1);
    }
    int lo = 0;
    int hi = 0;
    // A size outside the table gives the same limit as size 2. Loading a record treats such a size
    // differently, as the record test below shows.
    Gen::numberRangeFor(9, false, lo, hi);
    EXPECT_EQ(hi, 10);
}

TEST(OrderOfOpBuilders, IntegerTargetsAreMetExactly)
{
    for (int avoid : {0, 1}) {
        Gen g;
        g.m_bAvoidNegatives = avoid;
        g.m_nNumberSize = 3;
        seedRandom(80 + unsigned(avoid));
        for (int i = 0; i < 400; ++i) {
            // Steps run from 0 to 4 and targets from -18 to 18. As 5 and 37 have no common factor,
            // 400 rounds pair every step count with every raw target at least twice. The targets
            // also go past 15, the limit for size 3.
            const int steps = i % 5;
            int target = (i % 37) - 18;
            // Zero is replaced because the other tests pass it where no particular value is
            // wanted, and a target below 1 cannot be asked for while negatives are avoided. Both
            // become 7.
            if (target == 0 || (avoid && target < 1))
                target = 7;
            const MExpression e = g.buildNumericExpression(steps, target, false, false);
            EXPECT_DOUBLE_EQ(value(e), target) << text(toLinearText(e));
        }
    }
}

TEST(OrderOfOpBuilders, ProductBranchAndSkippedDivisors)
{
    Gen g;
    g.m_bAvoidNegatives = 0;
    seedRandom(90);
    int products = 0;
    for (int i = 0; i < 300; ++i) {
        // With one step and target 12 the builder may give a product or another form. If it is a
        // product, it must be 6 times 2 in that order, not 4 times 3.
        const MExpression twelve = g.buildNumericExpression(1, 12, false, false);
        if (twelve.kind() == MExpression::Product) {
            ++products;
            ASSERT_EQ(twelve.childCount(), 2);
            EXPECT_DOUBLE_EQ(value(*twelve.child(0)), 6);
            EXPECT_TRUE(twelve.child(1)->equalsInteger(2));
        }
        // The only whole-number products for 2 and -2 have a factor of 1 or -1, so the builder has
        // to choose another form for them.
        for (int t : {2, -2}) {
            const MExpression e = g.buildNumericExpression(1, t, false, false);
            EXPECT_NE(e.kind(), MExpression::Product) << t << ": " << text(toLinearText(e));
        }
    }
    // Makes sure the product branch was really taken often enough for the checks inside the loop
    // to mean something.
    EXPECT_GT(products, 50);
}

TEST(OrderOfOpBuilders, AvoidingNegativesWithIntegers)
{
    Gen g;
    g.m_bAvoidNegatives = 1;
    g.m_nNumberSize = 2;
    seedRandom(91);
    for (int i = 0; i < 300; ++i) {
        // Target 0 leaves the value open, so the test looks at the signs of the intermediate
        // results and not at a total. The steps vary from 2 to 5.
        const MExpression e = g.buildNumericExpression(2 + i % 4, 0, false, false);
        expectNoNegativeResult(e);
        // A targeted 1 cannot be split into two positive parts: it becomes a difference.
        const MExpression one = g.buildNumericExpression(1, 1, false, false);
        EXPECT_NE(one.kind(), MExpression::Product);
        EXPECT_DOUBLE_EQ(value(one), 1);
        expectNoNegativeResult(one);
    }
}

TEST(OrderOfOpBuilders, IntegerQuotientsAreWholeAndInRange)
{
    for (int avoid : {0, 1}) {
        Gen g;
        g.m_bAvoidNegatives = avoid;
        g.m_nNumberSize = 2;
        int lo = 0;
        int hi = 0;
        // Reads the limits from the generator's own settings: -10 to 10 for size 2, or 1 to 10
        // when negatives are avoided.
        g.numberRange(lo, hi);
        seedRandom(92 + unsigned(avoid));
        int quotients = 0;
        for (int i = 0; i < 400; ++i) {
            const MExpression e = g.buildNumericExpression(2 + i % 3, 0, false, false);
            // Quotients can sit anywhere in the tree, so each one found is checked, not just a
            // quotient at the top.
            forEachNode(e, [&](const MExpression& node) {
                if (node.kind() != MExpression::Quotient)
                    return;
                ++quotients;
                const double q = value(node);
                EXPECT_TRUE(isWhole(q)) << text(toLinearText(e));
                EXPECT_GE(q, lo);
                EXPECT_LE(q, hi);
                // Child 1 is the divisor. Zero would leave the quotient undefined, and 1 would
                // make the division pointless as an exercise.
                const double d = value(*node.child(1));
                EXPECT_NE(d, 0);
                EXPECT_NE(d, 1);
            });
        }
        // Without this count the test would also pass if no quotient had been built.
        EXPECT_GT(quotients, 50);
    }
}

TEST(OrderOfOpBuilders, AlgebraicLeavesAndQuotients)
{
    Gen g;
    g.m_bAvoidNegatives = 0;
    seedRandom(93);
    for (int i = 0; i < 300; ++i) {
        Gen::Variable vars[3];
        g.chooseVariables(vars);
        // Three variables are drawn but a count of 2 allows just the first two, so the third
        // letter should not appear in the expression.
        g.m_nVariableCount = 2;
        const MExpression e = g.buildAlgebraicExpression(2 + i % 3, vars, false, false);
        const char third = text(toLinearText(vars[2].letter))[0];
        const char first = text(toLinearText(vars[0].letter))[0];
        // The third letter is tested only if it differs from the first two; otherwise finding it
        // in the expression would prove nothing.
        if (third != first && third != text(toLinearText(vars[1].letter))[0])
            EXPECT_FALSE(e.containsVariableLetter(third)) << text(toLinearText(e));
        forEachNode(e, [&](const MExpression& node) {
            if (node.kind() != MExpression::Quotient)
                return;
            const MExpression& divisor = *node.child(1);
            bool listed = false;
            // Algebraic expressions divide by a whole number from 2 to 6. A divisor holding a
            // variable could become zero or give an awkward quotient once values are put in.
            for (int d : {6, 3, 4, 2, 5})
                listed = listed || divisor.equalsInteger(d);
            EXPECT_TRUE(listed) << text(toLinearText(e));
        });
    }
}

TEST(OrderOfOpQuestions, AlgebraicProblemListsTheUsedValues)
{
    Gen g;
    g.m_nComplexity = 1;
    seedRandom(94);
    for (int i = 0; i < 100; ++i) {
        auto q = expressiontest::generated(g);
        ASSERT_FALSE(q->hasInvalidContent());
        const std::string problem = text(q->problemText());
        // Everything from here on is the list of values. Cutting the text at this point keeps
        // signs in the expression itself out of the counts below.
        const size_t use = problem.find("; use ");
        ASSERT_NE(use, std::string::npos) << problem;
        const std::string values = problem.substr(use);
        EXPECT_NE(values.find(", and "), std::string::npos) << problem;
        // Each listed value has one equals sign, so the count is the number of variables the
        // student is given.
        const int equations = int(std::count(values.begin(), values.end(), '='));
        EXPECT_GE(equations, 2);
        EXPECT_LE(equations, 3);
        EXPECT_EQ(text(q->instruction()), "Evaluate using the values given: ");
    }
    EXPECT_EQ(text(g.description()), "Evaluating Expressions with Integers");
    EXPECT_EQ(text(g.standardDirections()), "Evaluate each using the values given.");
}

TEST(OrderOfOpQuestions, TextsKeyAndSpace)
{
    // Indexed by the number format, so the order of the endings must follow the format values 0 to
    // 4.
    const char* const endings[] = {" with Integers", " with Decimals", " with Fractions",
        " with Mixed Numbers", " with Improper Fractions"};
    for (int f = 0; f < 5; ++f) {
        Gen g;
        g.m_nNumberFormat = f;
        seedRandom(95 + unsigned(f));
        auto q = expressiontest::generated(g);
        ASSERT_FALSE(q->hasInvalidContent()) << f;
        EXPECT_EQ(text(g.description()), std::string("Order of Operations") + endings[f]);
        EXPECT_EQ(text(q->instruction()), "Evaluate: ");
        // The first key entry is 102 here and 108 for multiplying polynomials, so keys of the two
        // topics cannot be equal.
        EXPECT_EQ(q->duplicateKey()[0], 102);
        EXPECT_EQ(q->space(), 800);
    }
}

TEST(OrderOfOpRecord, VersionsAndNormalisation)
{
    Gen g;
    g.m_nNumberFormat = 1;
    g.m_bAvoidNegatives = 0;
    g.m_bUseAbsoluteValue = 1;
    const QByteArray bytes = testsupport::storeRecord(g);
    Gen same;
    EXPECT_EQ(testsupport::loadRecord(same, bytes), 0);
    // Storing the loaded copy again and comparing bytes covers all stored fields without naming
    // them.
    EXPECT_EQ(testsupport::storeRecord(same), bytes);

    ASSERT_EQ(Gen::fields().storedCount(Gen::kVersion), 10);
    // The record ends with the version and ten settings of 4 bytes each, so the version starts 44
    // bytes before the end. If a field is added, the count asserted above fails first and points
    // here.
    const int versionAt = bytes.size() - 4 * (10 + 1);
    ASSERT_EQ(bytes[versionAt], 2);
    struct Row
    {
        int format, loaded;
    };
    // Version 1 numbered the formats differently: its 1 is now 4 and its 2 is now 1, while 0 and 3
    // keep their meaning.
    for (const Row& r : {Row {1, 4}, Row {2, 1}, Row {0, 0}, Row {3, 3}}) {
        QByteArray old = bytes;
        old[versionAt] = 1;
        // Four bytes of version and four of the first setting come before the number format.
        // Replacing the low byte is enough, because the stored value is 1 and its other bytes are
        // 0.
        old[versionAt + 8] = char(r.format);
        Gen loaded;
        testsupport::loadRecord(loaded, old);
        EXPECT_EQ(loaded.m_nNumberFormat, r.loaded) << r.format;
    }
    QByteArray future = bytes;
    // One above the version written now. Such a record must be refused with its own exception and
    // not be read as if it had the current layout.
    future[versionAt] = 3;
    Gen newer;
    EXPECT_THROW(testsupport::loadRecord(newer, future), MLoadingFutureVersionException);

    // Avoiding negatives in a file with absolute values and brackets: the file keeps the flags (the
    // questions do not use them), a size out of range is brought back.
    Gen contradictory;
    contradictory.m_bAvoidNegatives = 1;
    contradictory.m_bUseAbsoluteValue = 1;
    contradictory.m_bParenthesizeNegatives = 1;
    contradictory.m_nNumberSize = 12;
    Gen normalised;
    testsupport::loadRecord(normalised, testsupport::storeRecord(contradictory));
    EXPECT_EQ(normalised.m_bUseAbsoluteValue, 1);
    EXPECT_EQ(normalised.m_bParenthesizeNegatives, 1);
    // A size of 12 returns to 1 and is not cut down to 5, the largest.
    EXPECT_EQ(normalised.m_nNumberSize, 1);

    // Formats 8 and 10 both end as question type 1, the same type the dialog test reads back after
    // selecting multiple choice.
    g.setAnswerFormat(8);
    EXPECT_EQ(g.m_nQuestionType, 1);
    g.setAnswerFormat(10);
    EXPECT_EQ(g.m_nQuestionType, 1);
}

TEST(OrderOfOpDialog, AvoidNegativesRangeLabelAndPresets)
{
    Gen g;
    auto* d = static_cast<MOrderOfOpOptions*>(g.optionsDialog());
    g.settingsToDialog();
    d->syncData(false);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("The Order of Operations"));
    auto* avoid = d->findChild<QCheckBox*>("IDC_NONEG");
    auto* abs = d->findChild<QCheckBox*>("IDC_USEABS");
    auto* paren = d->findChild<QCheckBox*>("IDC_USEPAREN");
    auto* label = d->findChild<QLabel*>("rangeLabel");
    auto* slider = d->findChild<QSlider*>("numRange");
    // findChild returns null for a name that does not match, so the pointers are checked before
    // the first use.
    ASSERT_TRUE(avoid && abs && paren && label && slider);
    d->optionsChanged();
    EXPECT_TRUE(avoid->isChecked());
    // While negatives are avoided the absolute value option is unavailable, and the range label
    // starts at 1.
    EXPECT_FALSE(abs->isEnabled());
    EXPECT_FALSE(paren->isChecked());
    EXPECT_EQ(label->text(), QStringLiteral("1 to 6"));

    // click() toggles the box and sends its signals as a user would, so the absolute value box
    // must become available without a direct call to optionsChanged.
    avoid->click();
    EXPECT_TRUE(abs->isEnabled());
    // Indexed by slider position, with the same limits as the number range test above.
    const char* const labels[] = {"-4 to 4", "-6 to 6", "-10 to 10", "-15 to 15", "-20 to 20", "-30 to 30"};
    for (int p = 0; p < 6; ++p) {
        slider->setValue(p);
        d->optionsChanged();
        EXPECT_EQ(label->text(), QString::fromLatin1(labels[p]));
    }

    // Answer type and number format are picked by hand before the presets, which must leave both
    // as they are.
    d->findChild<QRadioButton*>("multipleChoice")->click();
    d->findChild<QRadioButton*>("IDC_MIXEDNUMBERS")->click();
    QTest::mouseClick(d->findChild<QPushButton*>("hard"), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QRadioButton*>("IDC_ALGEBRAIC")->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>("IDC_NUMOP4")->isChecked());
    EXPECT_TRUE(abs->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>("multipleChoice")->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>("IDC_MIXEDNUMBERS")->isChecked());
    // The hard preset also allows negatives again, so the label shows both signs; the easy one
    // returns it to 1 to 6.
    EXPECT_EQ(label->text(), QStringLiteral("-10 to 10"));
    ASSERT_NE(d->example(0), nullptr);
    EXPECT_FALSE(d->example(0)->hasInvalidContent());
    QTest::mouseClick(d->findChild<QPushButton*>("easy"), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QRadioButton*>("IDC_DIVSIGN")->isChecked());
    EXPECT_EQ(label->text(), QStringLiteral("1 to 6"));
    // Copies the dialog's state back. Format 3 and type 1 come from the choices made by hand, the
    // 0 steps from the easy preset.
    g.dialogToSettings();
    EXPECT_EQ(g.m_nNumberFormat, 3);
    EXPECT_EQ(g.m_nQuestionType, 1);
    EXPECT_EQ(g.m_nNumberOfSteps, 0);
    d->close();
}

TEST(OrderOfOpQuestions, WrongChoicesTakeTheKeysForm)
{
    // A sum too large for exact fractions comes back as a double: a lone decimal among fractions.
    struct Row
    {
        int format, steps, size;
    };
    // Several steps with limits of 15 or 30 make large denominators likely, which is where exact
    // fractions run out.
    const Row rows[] = {
        {Gen::ImproperFractions, 3, 5},
        {Gen::ImproperFractions, 2, 3},
        {Gen::MixedNumbers, 3, 5},
        {Gen::AnyFractions, 3, 5},
    };
    for (const Row& r : rows) {
        // Names the row in a failure message, since the rows share the same seed and checks.
        SCOPED_TRACE("format " + std::to_string(r.format) + " steps " + std::to_string(r.steps) + " size "
            + std::to_string(r.size));
        Gen g;
        g.m_nNumberFormat = r.format;
        g.m_nNumberOfSteps = r.steps;
        g.m_nNumberSize = r.size;
        seedRandom(84);
        for (int i = 0; i < 150; ++i) {
            auto q = expressiontest::generated(g);
            ASSERT_FALSE(q->hasInvalidContent());
            const std::string key = text(q->choiceText(q->correctIndex()));
            // The key itself must be free of decimals first; only then does a decimal point in
            // another choice show that its form differs from the key's.
            ASSERT_EQ(key.find('.'), std::string::npos) << key;
            // Goes through all five choices, the correct one included, so the position of the key
            // does not matter.
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(text(q->choiceText(c)).find('.'), std::string::npos)
                    << text(q->choiceText(c)) << " beside the key " << key;
        }
    }
}

} // namespace test_morderofopgenerator
