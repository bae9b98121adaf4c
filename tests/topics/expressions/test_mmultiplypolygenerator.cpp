// Multiplying polynomials: its record, the edges of its settings, its modelled slips and its dialog.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mpreferences.h"
#include "notation/mlineartext.h"
#include "topics/expressions/mmultiplypolygenerator.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <functional>
#include <set>

namespace test_mmultiplypolygenerator {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    // The default initializer of m_before runs before this body, so the old number of choices is
    // already saved when 5 is set. Moving that read into the body after the call would save 5 and
    // leave the preference changed.
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    int m_before = MPreferences::instance().numChoices();
};

using S = MMultiplyPolySettings;
using expressiontest::text;

// Writes the values as consecutive 32-bit integers through an archive, so the bytes can be
// compared with the end of a stored record or appended to the front part of one.
QByteArray ints(std::initializer_list<qint32> values)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        for (qint32 v : values)
            ar << v;
    });
}

// Question keys hold coefficients in thousandths: 3 is stored as 3000 and 1/2 as 500. The
// remainder test also works for negative values, and it counts 0 as whole.
bool isWhole(int key)
{
    return key % 1000 == 0;
}

} // namespace

TEST(MultiplyPoly, RecordAndValuesFromAFile)
{
    MMultiplyPolyGenerator g;
    // The settings are the last ten 4-byte integers of the record. Comparing just that tail keeps
    // the test independent of what is stored before it.
    EXPECT_EQ(testsupport::storeRecord(g).right(10 * 4), ints({1, 0, 2, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(g.spacing(), 800);
    const QByteArray whole = testsupport::storeRecord(g);
    // Keeps the part before the settings, so that altered settings can follow a valid beginning.
    const QByteArray head = whole.left(whole.size() - 10 * 4);
    MMultiplyPolyGenerator loaded;
    // Values out of range do not fail the load, they are replaced: the 30 comes back as size 8,
    // and the format and both factors return to their first choices.
    ASSERT_EQ(testsupport::loadRecord(loaded, head + ints({1, 1, 30, 5, 1, 0, 0, 4, -2, 1})), 0);
    EXPECT_EQ(loaded.m_nSize, 8);
    EXPECT_EQ(loaded.m_nNumberFormat, 0);
    EXPECT_EQ(loaded.m_nFactor1, S::Monomial);
    EXPECT_EQ(loaded.m_nFactor2, S::SecondBinomial);
    // These are the default settings except for the leading 2 in place of 1, so that number alone
    // must make the load throw.
    EXPECT_ANY_THROW(testsupport::loadRecord(loaded, head + ints({2, 0, 2, 0, 0, 1, 1, 0, 0, 1})));
}

TEST(MultiplyPoly, SettingEdges)
{
    // Lives until the end of the test, and its destructor restores the preference even when an
    // ASSERT returns early.
    const FiveChoices choices;
    struct Row
    {
        const char* why;
        std::function<void(S&)> set;
        std::function<void(const MExpQuestion&)> check;
    };
    const Row rows[] = {
        {"defaults: the monomial's coefficient in 2 to 8, the binomial's first positive", nullptr,
            [](const MExpQuestion& q) {
                const auto key = q.duplicateKey();
                // Key layout the checks rely on: entries 1 and 2 are the first factor's x
                // coefficient and constant, 4 to 6 the second factor's coefficients from the
                // square term down. A monomial therefore has 0 in entry 2, and a binomial second
                // factor has 0 in entry 4.
                EXPECT_EQ(key[0], 108);
                EXPECT_GE(key[1], 2000);
                EXPECT_LE(key[1], 8000);
                EXPECT_EQ(key[2], 0);
                EXPECT_EQ(key[3], 0);
                EXPECT_EQ(key[4], 0);
                EXPECT_GT(key[5], 0);
                EXPECT_NE(key[6], 0);
            }},
        {"binomials without difference of squares: never a conjugate pair, size 0 within 3",
            [](S& s) {
                s.m_nFactor1 = S::FirstBinomial;
                s.m_bDiffOfSquares = 0;
                s.m_nSize = 0;
                s.m_bLeadCoefPositive = 0;
            },
            [](const MExpQuestion& q) {
                const auto key = q.duplicateKey();
                // A conjugate pair has equal x coefficients and opposite constants: (2x + 3)(2x -
                // 3) gives 2000, 3000 and 2000, -3000.
                EXPECT_FALSE(key[1] == key[5] && key[6] == -key[2]) << text(q.problemText());
                // Size 0 means coefficients from -3 to 3, hence 3000 in thousandths. The absolute
                // value is needed because leading coefficients may be negative here.
                for (int i : {1, 2, 5, 6})
                    EXPECT_LE(std::abs(key[size_t(i)]), 3000);
            }},
        {"fractions: no factor of whole numbers only, and the fraction space",
            [](S& s) {
                s.m_nFactor1 = S::FirstBinomial;
                s.m_nFactor2 = S::Trinomial;
                s.m_nNumberFormat = 1;
            },
            [](const MExpQuestion& q) {
                const auto key = q.duplicateKey();
                // One fractional coefficient per factor is enough: 500 and 3000 pass, 2000 and
                // 3000 do not.
                EXPECT_FALSE(isWhole(key[1]) && isWhole(key[2]));
                EXPECT_FALSE(isWhole(key[4]) && isWhole(key[5]) && isWhole(key[6]));
                EXPECT_EQ(q.space(), 800);
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        MMultiplyPolyGenerator g;
        // The defaults row has no setter, and calling an empty std::function would throw.
        if (row.set)
            row.set(g);
        g.m_nQuestionType = 1;
        // Seeding inside the loop makes a row's questions independent of the rows before it.
        seedRandom(50);
        for (int i = 0; i < 80; ++i) {
            std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
            ASSERT_EQ(q->choicesShown(), 5);
            // Equal texts collapse in the set, so a size of 5 means that no two choices read the
            // same.
            std::set<std::string> shown;
            for (int c = 0; c < 5; ++c)
                shown.insert(text(q->choiceText(c)));
            EXPECT_EQ(shown.size(), 5u);
            row.check(*q);
        }
    }
    MMultiplyPolyGenerator g;
    seedRandom(1);
    std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
    EXPECT_EQ(text(q->instruction()), "Multiply: ");
    EXPECT_EQ(text(g.description()), "Multiplying Monomials x Binomials Containing Integers");
    EXPECT_EQ(text(g.standardDirections()), "Find each product.");
}

TEST(MultiplyPoly, SquaresAndSlips)
{
    // (2x + 1)(2x + 1) is written (2x + 1)^2 with perfect squares on, and answered 4x^2 + 4x + 1;
    // the slips are the cross terms missed and a sign changed in either factor.
    const MExpression x("x");
    const MExpression f = MExpression(2) * x + MExpression(1);
    const std::vector<MExpression> slips = MMultiplyPolyGenerator::slips(f, f);
    // The order is fixed: cross terms missed, then a sign changed in the first factor, then in the
    // second. With equal factors the last two are both (2x - 1)(2x + 1) = 4x^2 - 1, and the list
    // keeps both.
    ASSERT_EQ(slips.size(), 3u);
    EXPECT_EQ(text(toLinearText(slips[0])), "4x^2 + 1");
    EXPECT_EQ(text(toLinearText(slips[1])), "4x^2 - 1");
    EXPECT_EQ(text(toLinearText(slips[2])), "4x^2 - 1");
    // 3(2x - 5): only the first term multiplied.
    const std::vector<MExpression> monomial
        = MMultiplyPolyGenerator::slips(MExpression(3), MExpression(2) * x + MExpression(-5));
    ASSERT_EQ(monomial.size(), 2u);
    // 3 times 2x is 6x and the -5 is left as it was. The second slip changes the sign inside: 3(2x
    // + 5) = 6x + 15.
    EXPECT_EQ(text(toLinearText(monomial[0])), "6x - 5");
    EXPECT_EQ(text(toLinearText(monomial[1])), "6x + 15");

    const FiveChoices choices;
    MMultiplyPolyGenerator g;
    g.m_nFactor1 = S::FirstBinomial;
    // The smallest size leaves few possible binomials, so two equal factors turn up within the 300
    // draws. squareSeen makes the test fail if none did.
    g.m_nSize = 0;
    g.m_bLeadCoefPositive = 1;
    seedRandom(9);
    bool squareSeen = false;
    for (int i = 0; i < 300; ++i) {
        std::unique_ptr<MExpQuestion> q = expressiontest::generated(g);
        const auto key = q->duplicateKey();
        if (key[1] == key[5] && key[2] == key[6]) {
            squareSeen = true;
            // Two binomials written side by side contain no exponent, so a '^' can come only from
            // the squared form.
            EXPECT_NE(text(q->problemText()).find('^'), std::string::npos) << text(q->problemText());
        }
    }
    EXPECT_TRUE(squareSeen);
}

TEST(MultiplyPoly, Dialog)
{
    MMultiplyPolyGenerator g;
    // Question type and number format are set before the dialog opens, to show at the end that the
    // three presets leave them alone.
    g.m_nQuestionType = 1;
    g.m_nNumberFormat = 2;
    auto* d = static_cast<MMultiplyPolyOptions*>(g.optionsDialog());
    g.settingsToDialog();
    d->syncData(false);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Multiplying Polynomials"));
    auto* slider = d->findChild<QSlider*>(QStringLiteral("numRange"));
    auto* label = d->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_TRUE(slider && label);
    slider->setValue(0);
    // Called directly so that the range label is up to date before it is read.
    d->optionsChanged();
    EXPECT_EQ(label->text(), QStringLiteral("\u00B13"));
    // The preset changes the factors and the size, here to 8, while the decimals chosen above stay
    // selected.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("hard")), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("IDC_BINOMIAL1"))->isChecked());
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("IDC_DECIMALS"))->isChecked());
    EXPECT_EQ(label->text(), QStringLiteral("\u00B18"));
    ASSERT_NE(d->example(0), nullptr);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("medium")), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("IDC_TRINOMIAL2"))->isChecked());
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("easy")), Qt::LeftButton);
    // The presets act on the dialog, so its state is copied back before the generator's fields are
    // checked.
    g.dialogToSettings();
    EXPECT_EQ(g.m_nSize, 1);
    EXPECT_EQ(g.m_bDiffOfSquares, 0);
    EXPECT_EQ(g.m_nFactor2, S::SecondBinomial);
    EXPECT_EQ(g.m_nQuestionType, 1);
    EXPECT_EQ(g.m_nNumberFormat, 2);
    d->close();
}

} // namespace test_mmultiplypolygenerator
