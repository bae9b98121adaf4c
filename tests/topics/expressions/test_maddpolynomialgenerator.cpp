// Adding and subtracting polynomials: its record, the edges of its settings, its sign slips and
// its dialog.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlineartext.h"
#include "topics/expressions/maddpolynomialgenerator.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <functional>
#include <set>

namespace test_maddpolynomialgenerator {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // Member initialisers run before the constructor body, so this reads the old preference before
    // the constructor replaces it with five. Assigning it in the body after setNumChoices would
    // save the five instead.
    int m_before = MPreferences::instance().numChoices();
};

using S = MAddPolynomialSettings;
using expressiontest::text;

// Writes the values through the same archive type that records use, so the result can be compared
// with the end of a stored record or appended to one. Each value takes four bytes, hence the 12 *
// 4 in the test below.
QByteArray ints(std::initializer_list<qint32> values)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        for (qint32 v : values)
            ar << v;
    });
}

// Counts the used entries of a duplicate key, leaving out key[0], which is no coefficient. For
// {110, 3000, 2000, 5000, -1000, 0, 0} the result is 4.
int nonZeroKeys(const std::array<qint32, 7>& key)
{
    int n = 0;
    for (int i = 1; i < 7; ++i)
        n += key[size_t(i)] != 0;
    return n;
}

} // namespace

TEST(AddPolynomial, RecordAndValuesFromAFile)
{
    MAddPolynomialGenerator g;
    // The settings are the last twelve values of the record and begin with the version, so a fresh
    // generator pins both the defaults and the order in which they are stored.
    EXPECT_EQ(testsupport::storeRecord(g).right(12 * 4), ints({1, 0, 2, 0, 2, 1, 1, 0, 1, 0, 0, 0}));
    const QByteArray whole = testsupport::storeRecord(g);
    // The framework's part is kept as it was stored, so that the crafted records below differ from
    // a real one in their settings alone.
    const QByteArray head = whole.left(whole.size() - 12 * 4);

    // A crafted file: terms and degree past their lists would once have sized the pool and the
    // keys; they fall back to legal values.
    MAddPolynomialGenerator loaded;
    // Loading must succeed with the bad values replaced, not fail. The size goes to its nearest
    // legal value, 40 to 8, while the number format, the degree and the terms return to their
    // defaults even when the stored value lies past the upper end, as 99 and 12 do.
    ASSERT_EQ(testsupport::loadRecord(loaded, head + ints({1, 1, 40, 9, 7, 1, 0, 1, 99, 5, -3, 12})), 0);
    EXPECT_EQ(loaded.m_nQuestionType, 1);
    EXPECT_EQ(loaded.m_nSize, 8);
    EXPECT_EQ(loaded.m_nNumberFormat, 0);
    EXPECT_EQ(loaded.m_nOperations, S::MixedOperations);
    EXPECT_EQ(loaded.m_nMaxDegree, 1);
    EXPECT_EQ(loaded.m_nTerms1, 0);
    EXPECT_EQ(loaded.m_nTerms2, 0);
    EXPECT_EQ(loaded.m_nTerms3, 0);
    seedRandom(3);
    // Filling a set shows that the corrected settings work together in the question builder and do
    // not just look legal one by one.
    EXPECT_EQ(expressiontest::fillSet(loaded, 10), 10);

    EXPECT_ANY_THROW(testsupport::loadRecord(loaded, head + ints({2, 0, 2, 0, 2, 1, 1, 0, 1, 0, 0, 0})))
        << "a newer version is refused";
}

TEST(AddPolynomial, SettingEdges)
{
    // Must live until the end of the test: the loop below expects five choices in each question,
    // and the destructor puts the preference back even when an assertion leaves early.
    const FiveChoices choices;
    // One case of the table. The function set changes a fresh generator's settings and may be null
    // for the defaults, while check runs on every question drawn and also gets the generator, for
    // its description and letters.
    struct Row
    {
        const char* why;
        std::function<void(S&)> set;
        std::function<void(MAddPolynomialGenerator&, const MExpQuestion&)> check;
    };
    const Row rows[] = {
        {"defaults: two two-term polynomials, coefficients within 8, keys 5 and 6 empty", nullptr,
            [](MAddPolynomialGenerator&, const MExpQuestion& q) {
                const auto key = q.duplicateKey();
                EXPECT_EQ(key[0], 110);
                EXPECT_EQ(key[5], 0);
                EXPECT_EQ(key[6], 0);
                // Two polynomials of two terms use four coefficient keys; the entries for a third
                // polynomial stay 0.
                EXPECT_EQ(nonZeroKeys(key), 4);
                // Coefficients enter the key multiplied by 1000, so the limit of 8 becomes 8000
                // here and the limit of 100 in the next row becomes 100000.
                for (int i = 1; i <= 4; ++i)
                    EXPECT_LE(std::abs(key[size_t(i)]), 8000);
                // With two terms each, key[1] and key[3] are the leading coefficients of the first
                // and second polynomial. The other two may be negative, which is why the limit
                // above is checked on absolute values.
                EXPECT_GT(key[1], 0) << "the first written coefficient is positive";
                EXPECT_GT(key[3], 0);
            }},
        {"three three-term polynomials: six keys, each within 100 at the last size",
            [](S& s) {
                s.m_nSize = 8;
                // The term settings are positions in a list, not counts. For the first two
                // polynomials 0 is two terms and 1 is three; for the third, 0 is no polynomial, 1
                // is two terms and 2 is three.
                s.m_nTerms1 = s.m_nTerms2 = 1;
                s.m_nTerms3 = 2;
                s.m_bLeadCoefPositive = 0;
            },
            [](MAddPolynomialGenerator&, const MExpQuestion& q) {
                const auto key = q.duplicateKey();
                // Three polynomials of three terms have nine coefficients but the key has room for
                // six values after key[0], so here the test asks only that all six places are
                // used.
                EXPECT_EQ(nonZeroKeys(key), 6);
                for (int i = 1; i <= 6; ++i)
                    EXPECT_LE(std::abs(key[size_t(i)]), 100000);
            }},
        {"subtraction without parentheses: the signs shown changed, the instruction still subtract",
            [](S& s) {
                s.m_nOperations = S::SubtractionOnly;
                s.m_bUseParentheses = 0;
            },
            [](MAddPolynomialGenerator& g, const MExpQuestion& q) {
                // The instruction is taken from the chosen operation and not from the signs in the
                // problem, which without parentheses may read like an addition.
                EXPECT_EQ(text(q.instruction()), "Subtract: ");
                EXPECT_EQ(text(q.problemText()).find('('), std::string::npos) << text(q.problemText());
                EXPECT_EQ(text(g.description()), "Subtracting Polynomials Containing Integers");
            }},
        {"two letters, degree 5: the letters of a pair and nothing else",
            [](S& s) {
                s.m_bTwoVariables = 1;
                // Also a list position: 2 stands for degree 5, as the dialog test shows with its
                // combo box.
                s.m_nMaxDegree = 2;
                s.m_nTerms1 = s.m_nTerms2 = 1;
                s.m_nTerms3 = 2;
            },
            [](MAddPolynomialGenerator& g, const MExpQuestion& q) {
                const std::string shown = text(q.problemText());
                const char x = g.m_x.singleVariable();
                const char y = g.m_y.singleVariable();
                // singleVariable must give a real letter for both, and two different ones, or the
                // comparison below would prove nothing. The letters are read from the generator
                // after each question, so they belong to the problem being checked.
                ASSERT_TRUE(x && y && x != y);
                for (char c : shown) {
                    // Digits, signs, spaces and parentheses are passed over; the cast is needed
                    // because isalpha is undefined for negative char values.
                    if (std::isalpha(static_cast<unsigned char>(c))) {
                        EXPECT_TRUE(c == x || c == y) << shown;
                    }
                }
            }},
        {"fractions: the description says so and the key has no decimal point",
            [](S& s) { s.m_nNumberFormat = 1; },
            [](MAddPolynomialGenerator& g, const MExpQuestion& q) {
                EXPECT_EQ(text(g.description()), "Adding + Subtracting Polynomials Containing Fractions");
                EXPECT_EQ(text(q.choiceText(q.correctIndex())).find('.'), std::string::npos);
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MAddPolynomialGenerator g;
        if (row.set)
            row.set(g);
        // Set after the row's own changes so that every row is multiple choice, which the choice
        // checks below depend on.
        g.m_nQuestionType = 1;
        g.settingsToDialog();
        seedRandom(40);
        for (int i = 0; i < 80; ++i) {
            std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
            ASSERT_EQ(q->choicesShown(), 5);
            // Compares the choices as they read on paper: two different expressions that print the
            // same would shrink the set below five.
            std::set<std::string> shown;
            for (int c = 0; c < 5; ++c)
                shown.insert(text(q->choiceText(c)));
            EXPECT_EQ(shown.size(), 5u);
            row.check(g, *q);
        }
    }
}

TEST(AddPolynomial, PoolSizes)
{
    // The pool is never smaller than a polynomial, nor larger than the monomials of one letter.
    struct Row
    {
        // The first four are settings, given as list positions; lo and hi are the smallest and
        // largest pool size expected over many draws.
        int t1, t2, t3, degree, lo, hi;
    };
    // In the last row the longest polynomial has three terms, so lo is 3, and degree position 2
    // means degree 5, whose monomials from the constant to the fifth power number 6, so hi is 6.
    // In the row {1, 1, 0, 0} the degree is 3 and the limit is 4.
    const Row rows[] = {{0, 0, 0, 1, 2, 3}, {0, 0, 1, 1, 2, 4}, {1, 0, 0, 0, 3, 3}, {1, 1, 0, 0, 3, 4},
        {1, 1, 2, 0, 3, 4}, {0, 1, 2, 2, 3, 6}};
    for (const Row& row : rows) {
        MAddPolynomialGenerator g;
        g.m_nTerms1 = row.t1;
        g.m_nTerms2 = row.t2;
        g.m_nTerms3 = row.t3;
        g.m_nMaxDegree = row.degree;
        std::set<int> seen;
        seedRandom(5);
        // The size is random, so one call shows little. Over 400 draws both ends have to turn up,
        // and the sorted set then gives the minimum first and the maximum last.
        for (int i = 0; i < 400; ++i)
            seen.insert(g.termPoolSize());
        EXPECT_EQ(*seen.begin(), row.lo) << row.t1 << row.t2 << row.t3;
        EXPECT_EQ(*seen.rbegin(), row.hi) << row.t1 << row.t2 << row.t3;
    }
}

TEST(AddPolynomial, SubtractionOffersTheSignSlips)
{
    // (3x + 2) - (x - 5) is 2x + 7; a student who leaves the minus off writes 4x - 3, one who changes
    // only the first sign writes 2x - 3.
    const MExpression x("x");
    MAddPolynomialGenerator::Problem pr;
    pr.polynomials = {MExpression(3) * x + MExpression(2), x + MExpression(-5)};
    // Holds one flag for each polynomial after the first, since the first has no operation in
    // front of it. Two polynomials therefore need one flag.
    pr.subtracted = {true};
    // The problem is built with explicit factors of 1 and -1. Simplifying it gives 3x - x = 2x and
    // 2 + 5 = 7.
    pr.expression = MExpression(1) * pr.polynomials[0] + MExpression(-1) * pr.polynomials[1];
    const MExpression answer = MAddPolynomialGenerator::simplified(pr.expression);
    EXPECT_EQ(text(toLinearText(answer)), "2x + 7");
    const std::vector<MExpression> slips = MAddPolynomialGenerator::signSlips(pr, answer);
    // The order is part of what is tested: first the slip that ignores the minus, 3x + x and 2 -
    // 5, then the one that applies it to the leading term only, 3x - x and 2 - 5.
    ASSERT_EQ(slips.size(), 2u);
    EXPECT_EQ(text(toLinearText(slips[0])), "4x - 3");
    EXPECT_EQ(text(toLinearText(slips[1])), "2x - 3");
    // The same polynomials with the flag cleared: without a subtraction there is no sign to
    // forget, so no slip may be offered.
    pr.subtracted = {false};
    EXPECT_TRUE(MAddPolynomialGenerator::signSlips(pr, answer).empty());

    // In the questions they are choices whenever they differ from the key.
    const FiveChoices choices;
    MAddPolynomialGenerator g;
    g.m_nOperations = S::SubtractionOnly;
    g.m_nQuestionType = 1;
    g.settingsToDialog();
    seedRandom(77);
    for (int i = 0; i < 100; ++i) {
        std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
        std::set<std::string> wrong;
        for (int c = 0; c < 5; ++c)
            if (c != q->correctIndex())
                wrong.insert(text(q->choiceText(c)));
        // Four different wrong texts, none of them equal to the key, together mean that a slip
        // which happens to match the answer or another choice has not been offered twice.
        EXPECT_EQ(wrong.size(), 4u);
        EXPECT_EQ(wrong.count(text(q->choiceText(q->correctIndex()))), 0u);
    }
}

TEST(AddPolynomial, Dialog)
{
    MAddPolynomialGenerator g;
    g.m_nQuestionType = 1;
    g.m_nNumberFormat = 1;
    auto* d = static_cast<MAddPolynomialOptions*>(g.optionsDialog());
    // The order matters: settingsToDialog copies the generator's settings into the dialog's
    // fields, then syncData(false) carries those fields to the widgets.
    g.settingsToDialog();
    d->syncData(false);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Adding and Subtracting Polynomials"));
    auto* slider = d->findChild<QSlider*>(QStringLiteral("numRange"));
    auto* label = d->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    auto* degree = d->findChild<QComboBox*>(QStringLiteral("IDC_MAXDEGREE"));
    ASSERT_TRUE(slider && label && degree);
    EXPECT_EQ(degree->currentText(), QStringLiteral("4"));
    slider->setValue(8);
    // Called directly so that the label and examples are brought up to date before they are read.
    // The last slider position, 8, stands for coefficients up to 100.
    d->optionsChanged();
    EXPECT_EQ(label->text(), QStringLiteral("\u00B1100"));
    ASSERT_NE(d->example(0), nullptr);

    // Easy keeps the question type and the fractions.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("easy")), Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("\u00B15"));
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("IDC_FRACTIONS"))->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("multipleChoice"))->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("IDC_NONE"))->isChecked());
    ASSERT_NE(d->example(0), nullptr);
    EXPECT_EQ(d->example(0)->choicesShown(), MPreferences::instance().numChoices());

    // Hard: two letters and a third polynomial of two terms, in every example.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("hard")), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QCheckBox*>(QStringLiteral("IDC_TWOVAR"))->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("IDC_TWOTERMS3"))->isChecked());
    ASSERT_NE(d->example(3), nullptr);
    // Three polynomials of two terms fill six keys exactly, so a nonzero last entry shows that the
    // third polynomial is there.
    EXPECT_EQ(d->example(3)->duplicateKey()[6] != 0, true) << "P3's terms fill the last keys";
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("medium")), Qt::LeftButton);
    EXPECT_EQ(degree->currentText(), QStringLiteral("5"));
    // Brings the dialog's state back to the generator, whose fields are read only after this. The
    // question type and the fractions chosen at the start must have survived all three presets.
    g.dialogToSettings();
    EXPECT_EQ(g.m_nQuestionType, 1);
    EXPECT_EQ(g.m_nNumberFormat, 1);
    EXPECT_EQ(g.m_nSize, 5);
    EXPECT_EQ(g.m_nMaxDegree, 2);
    EXPECT_EQ(g.m_nTerms1, 1);
    EXPECT_EQ(g.m_nTerms3, 0);
    d->close();
}

} // namespace test_maddpolynomialgenerator
