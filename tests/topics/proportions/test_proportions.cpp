// Solving proportions: the exact solution of the cross products, the extraneous value that makes a
// denominator 0, rounding to hundredths, and every printed equation solved again by the engine's
// solver and compared with the key.
#include "proportiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "objects/mbinaryrelation.h"
#include "objects/msolutionset.h"
#include "topics/proportions/mproportionsgenerator.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace test_proportions {

using equationkit::Rational;
using proportiontest::text;
using Gen = MProportionsGenerator;

namespace {

// Builds the side px + q from a single term. The pair 1, 3 stands for x + 3, and 0, 6 for the
// plain number 6.
equationkit::Side side(long long p, long long q)
{
    equationkit::Side s;
    equationkit::Term t;
    t.p = Rational(p);
    t.q = Rational(q);
    s.append(t);
    return s;
}

// "{[ -16 / 3 ]}" or "{[ 12.5 ]}" as a number.
double keyValue(std::string s)
{
    // Braces, brackets and spaces are dropped and the minus sign stays, so "{[ -16 / 3 ]}" becomes
    // "-16/3" and then about -5.333. Without a slash the whole text is read as one decimal.
    std::string kept;
    for (char c : s)
        if (c != '{' && c != '}' && c != '[' && c != ']' && c != ' ')
            kept += c;
    const size_t slash = kept.find('/');
    if (slash == std::string::npos)
        return std::atof(kept.c_str());
    return std::atof(kept.substr(0, slash).c_str()) / std::atof(kept.substr(slash + 1).c_str());
}

} // namespace

TEST(SolvingProportions, CrossProductsGiveTheSolutionUnlessADenominatorVanishes)
{
    struct Row
    {
        // Four px + q pairs in the order a, b, c, d of a/b = c/d. The first row is x/6 = 9/4: 4x =
        // 54, so x = 27/2.
        long long ap, aq, bp, bq, cp, cq, dp, dq;
        Gen::Solved want;
        Rational x;
        const char* why;
    };
    const Row rows[] = {
        {1, 0, 0, 6, 0, 9, 0, 4, Gen::Solved::One, Rational(27, 2), "x/6 = 9/4"},
        {0, 2, 0, 3, 1, 0, 0, 5, Gen::Solved::One, Rational(10, 3), "2/3 = x/5"},
        {1, 3, 0, 5, 0, 7, 0, 2, Gen::Solved::One, Rational(29, 2), "(x + 3)/5 = 7/2"},
        // Equal binomials: the cross products give x = -3, where both are 0.
        {1, 3, 1, 3, 0, 7, 0, 2, Gen::Solved::DenominatorZero, Rational(-3), "(x + 3)/(x + 3) = 7/2"},
        {1, 0, 1, 0, 0, 2, 0, 2, Gen::Solved::NotOne, Rational(0), "x/x = 2/2 holds for every x"},
    };
    for (const Row& r : rows) {
        Gen::Terms t {side(r.ap, r.aq), side(r.bp, r.bq), side(r.cp, r.cq), side(r.dp, r.dq)};
        Rational x;
        // The outcomes are compared as ints so that a failure prints plain numbers.
        EXPECT_EQ(int(Gen::solve(t, x)), int(r.want)) << r.why;
        // With NotOne there is no single x to compare, and the row's 0 only fills the field. For
        // DenominatorZero the extraneous value is still checked: 2(x + 3) = 7(x + 3) gives -3.
        if (r.want != Gen::Solved::NotOne)
            EXPECT_EQ(x, r.x) << r.why;
    }
    // 10/3 is 3.333..., which rounds to 333/100. In the next check -0.125 lies halfway and goes to
    // -0.13, not -0.12.
    EXPECT_EQ(Gen::roundedHundredths(Rational(10, 3)), Rational(333, 100));
    EXPECT_EQ(Gen::roundedHundredths(Rational(-1, 8)), Rational(-13, 100)) << "halves away from zero";
}

// The check starts from the printed text, not from the generator's own terms, so an error in
// printing shows up as well as one in solving. Each mix runs 60 seeds, and the wrong choices are
// compared with the key too.
TEST(SolvingProportions, TheEnginesSolutionOfThePrintedEquationIsTheKey)
{
    struct Mix
    {
        int size, format, answers, negatives, binomials, primes;
        const char* why;
    };
    const Mix mixes[] = {
        {0, 0, 0, 0, 0, 0, "smallest integers, exact fractions"},
        {3, 0, 1, 1, 0, 0, "negatives, rounded answers"},
        {6, 0, 0, 0, 1, 1, "the letter's term a binomial with a prime coefficient"},
        {4, 0, 0, 1, 2, 0, "the second term a binomial"},
        {4, 0, 1, 0, 3, 0, "both binomials: the case that made denominators 0"},
        {5, 1, 1, 1, 3, 0, "decimal terms"},
    };
    for (const Mix& m : mixes) {
        SCOPED_TRACE(m.why);
        Gen set;
        set.m_nNumRange = m.size;
        set.m_nNumberFormat = m.format;
        set.m_nAnswerNumberFormat = m.answers;
        set.m_bIncludeNegatives = m.negatives;
        set.m_nBinomialTerms = m.binomials;
        set.m_bPrimeCoefficients = m.primes;
        set.normaliseSettings();
        // Read after normaliseSettings, because that call may change the settings, and the
        // expected rounding and directions must follow the ones in effect.
        const bool rounded = set.m_nAnswerNumberFormat == 1;
        for (int seed = 1; seed <= 60; ++seed) {
            // Seeding inside the loop makes each question depend on its seed and mix alone, not on
            // how many were drawn before it.
            seedRandom(unsigned(seed));
            std::unique_ptr<MExpQuestion> q = proportiontest::generated(set);
            ASSERT_FALSE(q->hasInvalidContent());
            std::string printed = text(q->problemText());
            ASSERT_GE(printed.size(), 2u);
            // Drops the first and last character around the equation. The size check before it
            // keeps the unsigned subtraction from wrapping.
            printed = printed.substr(1, printed.size() - 2);
            const MEquation equation(printed.c_str());
            MSolutionSet solved;
            ASSERT_TRUE(equation.solve(solved)) << printed;
            ASSERT_EQ(solved.count(), 1) << printed;
            MExpression value;
            ASSERT_TRUE(solved.solutionAt(0, value));
            double x = 0;
            ASSERT_TRUE(value.evaluate(x)) << printed;
            const double key = keyValue(proportiontest::answerOf(*q));
            // A rounded key must equal the solution to two decimals, so 10/3 needs 3.33. An exact
            // key is held to a tolerance that grows with the solution once it passes 1 in size.
            if (rounded)
                EXPECT_NEAR(key, std::round(x * 100) / 100, 1e-9) << printed;
            else
                EXPECT_NEAR(key, x, 1e-9 * std::max(1.0, std::fabs(x))) << printed;
            const proportiontest::Choices c = proportiontest::choicesOf(*q);
            // Choices are compared by value, so a wrong choice that writes the key differently,
            // such as 6 / 4 beside 3 / 2, fails.
            for (size_t i = 0; i < c.texts.size(); ++i)
                if (int(i) != c.correct)
                    EXPECT_NE(keyValue(c.texts[i]), key) << c.texts[i];
        }
        EXPECT_EQ(text(set.standardDirections()),
            rounded ? "Solve each proportion.  Round to the nearest hundredth." : "Solve each proportion.");
    }
}

// The stored setting and the dialog are meant to differ here: the record keeps fraction answers
// with decimal terms, while the dialog shows the decimal choice and disables the other.
TEST(SolvingProportions, DecimalTermsHoldDecimalAnswersInTheDialogAndTheRecord)
{
    Gen set;
    set.m_nNumberFormat = 1;
    set.m_nAnswerNumberFormat = 0;
    // The file keeps the fraction answers; each question answers decimal terms with a decimal.
    Gen loaded;
    ASSERT_EQ(testsupport::loadRecord(loaded, testsupport::storeRecord(set)), 0);
    EXPECT_EQ(loaded.m_nAnswerNumberFormat, 0);
    seedRandom(8);
    std::unique_ptr<MQuestion> asked(loaded.generateOne());
    ASSERT_NE(asked, nullptr);
    // The question is made from the loaded combination as it stands, without a call to
    // normaliseSettings in the test.
    EXPECT_FALSE(asked->hasInvalidContent());

    MQueryOptions* d = loaded.optionsDialog();
    loaded.settingsToDialog();
    // The button states are read only after the settings have gone to the dialog and
    // optionsChanged has run, since they follow from both.
    d->syncData(false);
    d->optionsChanged();
    auto* fractions = d->findChild<QAbstractButton*>("IDC_ANSFRACTION");
    EXPECT_FALSE(fractions->isEnabled());
    EXPECT_TRUE(d->findChild<QAbstractButton*>("IDC_ANSDECIMAL")->isChecked());
    // Going back to integers lifts the restriction, but it does not bring back the fraction answer
    // that was loaded.
    d->findChild<QAbstractButton*>("IDC_INTEGERS")->setChecked(true);
    d->optionsChanged();
    EXPECT_TRUE(fractions->isEnabled());
    EXPECT_TRUE(d->findChild<QAbstractButton*>("IDC_ANSDECIMAL")->isChecked()) << "the decimal choice stays";
}

} // namespace test_proportions
