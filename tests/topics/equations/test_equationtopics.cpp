// The edge cases of the equation topics: number bounds, draws over the whole range, the side
// builders and their key slots, the checked key, and the rules each topic keeps as it prints.
#include "equationtopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mequationsides.h"
#include "framework/mpreferences.h"
#include "notation/mlineartext.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "topics/equations/mdistributivepropgenerator.h"
#include "topics/equations/mmultistepequationsgenerator.h"
#include "topics/equations/monestepequationsgenerator.h"
#include "topics/equations/mtwostepequationsgenerator.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

namespace test_equationtopics {

using equationkit::Rational;
using equationkit::Side;
using equationkit::SidePair;

namespace {

// Checks the equation topics at two levels, mostly by repeating a property over many fixed seeds.
// The lower tests call the equationkit functions directly: they draw numbers, build both sides of
// an equation and compare the declared solution or key with the exact one. The upper tests
// configure a generator, seed, and inspect what it builds or prints, then how its settings survive
// storage, presets and dialogs. Seeding comes just before the build or draw it governs, so a
// failing seed can be repeated alone.
std::string printed(const MExpQuestion& q)
{
    return equationtest::text(q.problemRef().itemAt(0)->markup(MarkupFormat::AsciiMath));
}

using Builder = bool (*)(const MExpression&, int, int, bool, bool, SidePair&);
// The index is the complexity: 0 distributes nothing, 1 once, 2 twice. The tests use their
// complexity loop variable as the index, so the order has to stay.
const Builder kBuilders[] = {equationkit::buildSidesNoDistributing, equationkit::buildSidesDistributeOnce,
    equationkit::buildSidesDistributeTwice};

} // namespace

TEST(EquationBounds, SizePositionsGiveTheTablesAndOthers13)
{
    struct Row
    {
        int (*bound)(int);
        int size;
        int want;
    };
    // The rows sit at the edges of each table. Position 8 of the one-step table gives 1000 and
    // position 9 falls back to 13; the multi-step table reaches further, so 13 is still a valid
    // position there and 14 is the first to fall back.
    const Row rows[] = {
        {MOneStepEquationsSettings::boundFor, 0, 5},
        {MOneStepEquationsSettings::boundFor, 8, 1000},
        {MOneStepEquationsSettings::boundFor, 9, 13}, // outside the slider
        {MTwoStepEquationsSettings::boundFor, 0, 3},
        {MTwoStepEquationsSettings::boundFor, 8, 100},
        {MTwoStepEquationsSettings::boundFor, -1, 13},
        {MMultiStepEquationsSettings::boundFor, 13, 100},
        {MMultiStepEquationsSettings::boundFor, 14, 13},
        {MDistributivePropSettings::boundFor, 8, 100},
        {MDistributivePropSettings::boundFor, 9, 13},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.bound(r.size), r.want) << r.size;
}

TEST(EquationDraws, DecimalsReachTheWholeOfALargeRange)
{
    // Thousandths in [-1000, 1000] span two million values; a 15-bit draw reaches only the lowest
    // 32768 of them (up to about -967).
    seedRandom(3);
    double lo = 0;
    double hi = 0;
    for (int i = 0; i < 4000; ++i) {
        const Rational v = equationkit::drawNumber(-1000, 1000, equationkit::Decimals, true, {}, 3);
        lo = std::min(lo, v.value());
        hi = std::max(hi, v.value());
        ASSERT_LE(v.decimalPlaces(), 3);
    }
    // An even draw lands below -900 about once in twenty times, so 4000 draws pass both limits
    // with ease. A draw stuck near the lower end would leave hi at its starting 0.
    EXPECT_LT(lo, -900);
    EXPECT_GT(hi, 900);
}

TEST(EquationDraws, FractionsStayInRangeAndInLowestTerms)
{
    seedRandom(4);
    for (int i = 0; i < 2000; ++i) {
        const Rational v = equationkit::drawNumber(-5, 5, equationkit::Fractions, true);
        // Zero lies inside -5 to 5 but must not be drawn.
        EXPECT_FALSE(v.isZero());
        EXPECT_LE(v.abs().value(), 5.0);
        EXPECT_LE(v.den(), 10);
    }
}

TEST(EquationSides, WithoutSpecialsEveryDifferenceHasTheLetter)
{
    const MExpression x("x");
    for (int complexity = 0; complexity < 3; ++complexity)
        for (int format : {equationkit::Integers, equationkit::Fractions, equationkit::Decimals})
            for (bool both : {false, true})
                for (unsigned seed = 0; seed < 40; ++seed) {
                    seedRandom(seed);
                    SidePair pair;
                    // ASSERT ends the test at once, because the checks below read the pair that
                    // the builder was to fill.
                    ASSERT_TRUE(kBuilders[complexity](x, 6, format, both, false, pair))
                        << complexity << " " << format << " " << both;
                    // p() is the coefficient of the letter. A nonzero difference leaves exactly
                    // one solution, whereas 3x + 1 = 3x + 4 would lose the letter when the sides
                    // are subtracted.
                    EXPECT_FALSE((pair.first.p() - pair.second.p()).isZero());
                    EXPECT_FALSE(pair.special);
                    // The read-back test: both sides' linear texts read back as the same maths.
                    EXPECT_TRUE(equationkit::readsBack(pair.first, x));
                    EXPECT_TRUE(equationkit::readsBack(pair.second, x));
                }
}

TEST(EquationSides, OneSidedSecondSidesKeepTheirBounds)
{
    // Complexity 0 at most 3a, 1 more than 10a, 2 at most 10a (a = 6).
    const MExpression x("x");
    const int a = 6;
    for (unsigned seed = 0; seed < 60; ++seed) {
        for (int complexity = 0; complexity < 3; ++complexity) {
            seedRandom(seed);
            SidePair pair;
            ASSERT_TRUE(kBuilders[complexity](x, a, equationkit::Integers, false, false, pair));
            // With the letter on one side only, the second side is a single number, so its size
            // can be read from q() alone.
            ASSERT_EQ(pair.second.terms.size(), 1u);
            const qint64 s = pair.second.q().truncatedAbs();
            // With a = 6 the limits are at most 18 for complexity 0, at least 61 for complexity 1
            // and at most 60 for complexity 2.
            if (complexity == 0)
                EXPECT_LE(s, 3 * a);
            else if (complexity == 1)
                EXPECT_GT(s, 10 * a);
            else
                EXPECT_LE(s, 10 * a);
        }
    }
}

TEST(EquationSides, SpecialsAreAboutOneInTenOfBothKinds)
{
    const MExpression x("x");
    for (int complexity : {0, 2}) {
        int identities = 0;
        int contradictions = 0;
        const int n = 600;
        for (int i = 0; i < n; ++i) {
            // Reseeding for every i makes a sample independent of how many numbers the builder
            // drew for the one before.
            seedRandom(unsigned(1000 + i));
            SidePair pair;
            // Even samples have the letter on both sides and odd ones on one side, so the share of
            // specials is measured over an equal mix.
            ASSERT_TRUE(kBuilders[complexity](x, 6, equationkit::Integers, i % 2 == 0, true, pair));
            const equationkit::ExactSolution e = equationkit::exactSolution(pair.first, pair.second);
            // The flag set by the builder has to agree with the solution worked out from the
            // finished sides, in both directions.
            EXPECT_EQ(pair.special, e.outcome != equationkit::Outcome::One);
            identities += e.outcome == equationkit::Outcome::AllReals;
            contradictions += e.outcome == equationkit::Outcome::None;
        }
        // Of 600 samples about 60 are expected to be special. The limits are wide, more than 24
        // and fewer than 120, so the test catches a wrong rate but not ordinary spread.
        EXPECT_GT(identities + contradictions, n / 25) << complexity;
        EXPECT_LT(identities + contradictions, n / 5) << complexity;
        EXPECT_GT(identities, 0) << complexity;
        EXPECT_GT(contradictions, 0) << complexity;
    }
}

TEST(EquationSides, SpecialSidesAreWhatTheyDeclare)
{
    const MExpression x("x");
    for (bool both : {false, true})
        for (bool noSolution : {false, true})
            for (unsigned seed = 0; seed < 15; ++seed) {
                seedRandom(seed);
                SidePair pair;
                ASSERT_TRUE(
                    equationkit::buildSpecialSides(x, 5, equationkit::Integers, both, noSolution, pair));
                // Equal letter coefficients are what makes a pair special; the constants then
                // decide which kind it is. 2x + 1 = 2x + 1 holds for every x, and 2x + 1 = 2x + 3
                // for none.
                EXPECT_EQ(pair.first.p(), pair.second.p());
                MSolutionSet solved;
                // The equation is solved from its expressions, so the declared kind is checked
                // against the solver and not against the builder's own flag.
                ASSERT_TRUE(MEquation(pair.first.expression(), pair.second.expression()).solve(solved));
                if (noSolution)
                    EXPECT_TRUE(solved.isEmpty());
                else
                    EXPECT_EQ(solved.state(), MSolutionSet::AllReals);
                if (both) {
                    // Two hashes in ascending order, then the fixed mark.
                    EXPECT_LE(pair.key[0], pair.key[1]);
                    for (int i = 2; i < 6; ++i)
                        EXPECT_EQ(pair.key[i], 765432);
                }
            }
}

TEST(EquationSides, KeySlotsFollowTheBuilder)
{
    // Distribute once, both sides: the binomial, m, n of form 2 and the second side's multiplier.
    const MExpression x("x");
    seedRandom(11);
    SidePair pair;
    ASSERT_TRUE(equationkit::buildSidesDistributeOnce(x, 8, equationkit::Integers, true, false, pair));
    EXPECT_NE(pair.key[2], 0);
    EXPECT_NE(pair.key[4], 0);
    EXPECT_EQ(pair.key[5], 0);
    // Slot 4 has to match the key of the letter's whole coefficient on the second side, which ties
    // the stored slot to the side as it was built.
    EXPECT_EQ(pair.key[4], Rational(pair.second.p()).key());
}

TEST(EquationKey, TheSolverKeyIsRefusedWhenItDisagrees)
{
    using namespace equationkit;
    const MExpression x("x");
    struct Row
    {
        const char* why;
        Side left;
        Side right;
        ExactSolution declared;
        int format;
        bool accepted;
    };
    // Builds p times the letter plus q. A zero p adds no letter term, so side(0, 3) is the plain
    // number 3, while the number term is added even when it is 0.
    auto side = [&](Rational p, Rational q) {
        Side s;
        if (!p.isZero())
            s.append(letterTerm(x, p, Decimals));
        s.append(numberTerm(q, Decimals));
        return s;
    };
    // The first three rows share 2x = 3, whose solution is 3/2, and differ only in what is
    // declared, so only the first may pass. In the fourth, 1/3 is the right value for 3x = 1 but
    // has no finite decimal form, so the decimal format refuses it. In the fifth, 0.3x = 0.6 gives
    // exactly 2 and passes.
    const Row rows[] = {
        {"the exact solution", side(2, 0), side(0, 3), {Outcome::One, Rational(3, 2)}, Fractions, true},
        {"another value declared", side(2, 0), side(0, 3), {Outcome::One, Rational(2)}, Fractions, false},
        {"an identity declared for one solution", side(2, 0), side(0, 3), {Outcome::AllReals, 0}, Fractions,
            false},
        {"a decimal key that does not end", side(3, 0), side(0, 1), {Outcome::One, Rational(1, 3)}, Decimals,
            false},
        {"tenths over tenths", side(Rational(3, 10), 0), side(0, Rational(6, 10)), {Outcome::One, 2},
            Decimals, true},
        {"no solution", side(2, 1), side(2, 3), {Outcome::None, 0}, Integers, true},
    };
    for (const Row& r : rows) {
        MSolutionSet key;
        const MEquation e(r.left.expression(), r.right.expression());
        // The declared solution is judged against the equation itself, so a builder that declares
        // a wrong answer gets false instead of a question with a wrong key.
        EXPECT_EQ(solvedKey(e, r.declared, r.format, false, 3, key), r.accepted) << r.why;
    }
}

TEST(EquationKey, MovingATermOrSwappingSidesKeepsTheTermsKey)
{
    using namespace equationkit;
    const MExpression x("x");
    Side a; // x + 3 = 5
    a.append(letterTerm(x, 1, Integers));
    a.append(numberTerm(3, Integers));
    Side five;
    five.append(numberTerm(5, Integers));
    Side b; // x = 5 - 3
    b.append(letterTerm(x, 1, Integers));
    Side c;
    c.append(numberTerm(5, Integers));
    c.append(numberTerm(-3, Integers));
    Side d; // x + 1 = 3: the same solution, another equation
    d.append(letterTerm(x, 1, Integers));
    d.append(numberTerm(1, Integers));
    Side three;
    three.append(numberTerm(3, Integers));
    int k1[6], k2[6], k3[6], k4[6];
    // With everything moved to one side, the first three pairs all come to x + 3 - 5, while the
    // last is x + 1 - 3. The key has to follow these terms, not the solution, which is 2 in all
    // four.
    termsKey(a, five, k1);
    termsKey(five, a, k2);
    termsKey(b, c, k3);
    termsKey(d, three, k4);
    EXPECT_TRUE(std::equal(k1, k1 + 6, k2));
    EXPECT_TRUE(std::equal(k1, k1 + 6, k3));
    EXPECT_FALSE(std::equal(k1, k1 + 6, k4));
}

TEST(OneStepEquations, ScalingNumbersAndHiddenNegatives)
{
    MPreferences::instance().setNumChoices(5);
    const MExpression x("x");
    for (unsigned seed = 0; seed < 300; ++seed) {
        MOneStepEquationsGenerator g;
        g.m_nSize = 2;
        g.m_bAddNeg = 0;
        g.m_bNegPlusVar = 0;
        // The formats take turns, so each gets 100 of the 300 seeds.
        g.m_nNumberFormat = int(seed % 3);
        seedRandom(seed);
        MOneStepEquationsGenerator::Built b;
        g.buildEquation(x, b);
        if (b.type == MOneStepEquationsGenerator::Multiplying
            || b.type == MOneStepEquationsGenerator::Dividing) {
            // Scaling by 0 would lose the letter or divide by zero, and scaling by 1 or -1 would
            // leave no real step to solve.
            EXPECT_NE(b.a, Rational(0));
            EXPECT_NE(b.a.abs(), Rational(1));
        }
        if (b.type == MOneStepEquationsGenerator::Adding)
            EXPECT_FALSE(b.a.isNegative()) << "a negative number added with both forms off";
        if (b.type == MOneStepEquationsGenerator::Dividing && g.m_nNumberFormat == equationkit::Decimals) {
            // A decimal divisor is either whole or has exactly one decimal place.
            EXPECT_EQ(b.a.decimalPlaces(), b.a.isInteger() ? 0 : 1);
            EXPECT_FALSE(b.a.isNegative());
            // Divisor and quotient may not both be whole. With a = 4, b = 12 fails because 12 / 4
            // is 3, while b = 10 passes because it gives 2.5.
            EXPECT_FALSE(b.a.isInteger() && (b.b / b.a).isInteger());
        }
        if (b.type == MOneStepEquationsGenerator::Dividing && g.m_nNumberFormat == equationkit::Integers)
            EXPECT_FALSE(b.a.isNegative());
    }
}

TEST(OneStepEquations, ParenthesesAroundNegativesWhenAsked)
{
    MPreferences::instance().setNumChoices(5);
    // Matches a plus or minus followed directly, or after spaces, by another minus: "x + -3"
    // matches and "x + (-3)" does not.
    const std::regex bare(R"([+-]\s*-)");
    for (int parens : {1, 0}) {
        int bareSeen = 0;
        for (unsigned seed = 0; seed < 200; ++seed) {
            MOneStepEquationsGenerator g;
            g.m_nComplexity = 0;
            g.m_bAddNeg = 1;
            g.m_bSubNeg = 1;
            g.m_bNegInParen = parens;
            seedRandom(seed);
            auto q = equationtest::generated(g);
            const std::string text = printed(*q);
            bareSeen += std::regex_search(text, bare);
            EXPECT_EQ(text.find("1x"), std::string::npos) << text;
        }
        // Checking both settings matters: the second pass shows that the pattern really finds bare
        // negatives, so the zero in the first pass means something.
        if (parens)
            EXPECT_EQ(bareSeen, 0);
        else
            EXPECT_GT(bareSeen, 0);
    }
}

TEST(TwoStepEquations, FractionsMultiplyThenAddAndIntegerSidesStayWhole)
{
    MPreferences::instance().setNumChoices(5);
    const MExpression x("x");
    for (unsigned seed = 0; seed < 200; ++seed) {
        MTwoStepEquationsGenerator g;
        g.m_nNumberFormat = int(seed % 2); // integers, fractions
        g.m_bBigDivision = 1;
        seedRandom(seed);
        Side S;
        Side R;
        Rational s;
        int type = 0;
        // The call fills the side with the letter, the number side, the solution and the form
        // through its reference arguments; they mean something only when it returns true.
        ASSERT_TRUE(g.buildEquation(x, S, R, s, type));
        if (g.m_nNumberFormat == equationkit::Fractions)
            EXPECT_EQ(type, 1);
        else
            EXPECT_TRUE(R.q().isInteger());
        // Putting the solution back into the left side must give the right side exactly: for 2x +
        // 3 = 7 and a solution of 2 this compares 7 with 7. Rational values leave no rounding to
        // allow for.
        EXPECT_EQ(S.valueAt(s), R.q());
        // A running value of 0 would divide by 1, which is no step.
        const std::string side = equationtest::text(toLinearText(S.expression()));
        // The lookahead rejects only a divisor of exactly 1; "/ 12" and "/ 1.5" are let through.
        EXPECT_FALSE(std::regex_search(side, std::regex(R"(/ 1(?![0-9.]))"))) << side;
    }
}

TEST(MultiStepEquations, WithoutSpecialsExactlyOneSolution)
{
    MPreferences::instance().setNumChoices(5);
    for (int complexity = 0; complexity < 3; ++complexity)
        for (unsigned seed = 0; seed < 40; ++seed) {
            MMultiStepEquationsGenerator g;
            g.m_nComplexity = complexity;
            g.m_bIdentityNoSolution = 0;
            // Odd seeds put the letter on both sides and even ones on one, so both layouts are
            // tried at each complexity.
            g.m_bBothSides = int(seed % 2);
            seedRandom(seed);
            auto q = equationtest::generated(g);
            MSolutionSet key;
            const MMathObject* item = q->choiceRef(q->correctIndex()).itemAt(0);
            ASSERT_NE(item, nullptr);
            // The key is expected to print as a set in braces, which is how a listed solution is
            // told from an answer in words.
            EXPECT_EQ(equationtest::text(item->markup(MarkupFormat::AsciiMath)).front(), '{') << printed(*q);
            EXPECT_EQ(
                equationtest::text(q->choiceText(q->correctIndex())).find("All real"), std::string::npos);
        }
}

TEST(DistributiveProperty, NegativeFactorsNeverHoldTheLetter)
{
    MPreferences::instance().setNumChoices(5);
    const MExpression x("x");
    for (unsigned seed = 0; seed < 100; ++seed) {
        MDistributivePropGenerator g;
        // Both switches are on at once so that they compete; the negative factor has to win and
        // the letter must stay out of it.
        g.m_nComplexity = 1;
        g.m_bDistVar = 1;
        g.m_bNeg = 1;
        seedRandom(seed);
        int keys[6] = {0, 0, 0, 0, 0, 0};
        const auto terms = g.buildProblem(x, keys);
        // At complexity 1 the problem is a single distributed term, so the checks below need to
        // look only at index 0.
        ASSERT_EQ(terms.size(), 1u);
        EXPECT_TRUE(terms[0].value[2].isZero()) << "the letter distributed";
        // The factor's sign is kept in key slot 2, so a negative factor shows there as a negative
        // number.
        EXPECT_LT(keys[2], 0);
    }
}

TEST(EquationRecords, MultiStepStoresInItsOwnOrder)
{
    // Stored: question type, size, side, complexity, both sides, identities, number format.
    MMultiStepEquationsGenerator g;
    g.m_nQuestionType = 1;
    g.m_nSize = 9;
    g.m_nNumberFormat = 2;
    g.m_nVariableSide = 1;
    g.m_nComplexity = 2;
    g.m_bBothSides = 1;
    g.m_bIdentityNoSolution = 0;
    const QByteArray bytes = testsupport::storeRecord(g);
    // A leading 1 precedes the seven settings. The number format comes last here, so loading and
    // storing must not follow the order in which the members are set above.
    const qint32 want[] = {1, 1, 9, 1, 2, 1, 0, 2};
    // QByteArray::right returns the whole array when it is shorter than asked, so without this
    // check the loop could read past the end.
    ASSERT_GE(bytes.size(), int(sizeof(want)));
    const QByteArray tail = bytes.right(int(sizeof(want)));
    for (int i = 0; i < 8; ++i) {
        qint32 v = 0;
        // Bytes are stored lowest first and read from the highest down, so 09 00 00 00 becomes 9.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | quint8(tail[i * 4 + b]);
        EXPECT_EQ(v, want[i]) << i;
    }
}

TEST(EquationDialogs, PresetsKeepTheFormatAndBothSidesDisablesTheSides)
{
    MMultiStepEquationsGenerator g;
    // Format and question type start away from 0, so a preset that reset either of them would be
    // noticed.
    g.m_nNumberFormat = 1;
    g.m_nQuestionType = 1;
    equationtest::applyPreset(g, equationtest::Hard);
    EXPECT_EQ(g.m_nNumberFormat, 1);
    EXPECT_EQ(g.m_nQuestionType, 1);
    EXPECT_EQ(g.m_nSize, 8);
    EXPECT_EQ(g.m_bBothSides, 1);
    auto* dialog = static_cast<MMultiStepEquationsOptions*>(g.optionsDialog());
    // The settings go to the dialog first, then to its controls, and only then does optionsChanged
    // work out which controls are enabled; called earlier it would work from old values.
    g.settingsToDialog();
    dialog->syncData(false);
    dialog->optionsChanged();
    // The button is found by its object name, so renaming the control breaks the lookup. The null
    // check has to come before it is used.
    auto* left = dialog->findChild<QAbstractButton*>(QStringLiteral("IDC_LEFT"));
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->isEnabled());

    // This topic follows the opposite rule to the multi-step one above: the format starts at 2 and
    // the preset puts it back to 0.
    MDistributivePropGenerator d;
    d.m_nNumberFormat = 2;
    equationtest::applyPreset(d, equationtest::Medium);
    EXPECT_EQ(d.m_nNumberFormat, 0) << "every distributive preset writes integers";

    MOneStepEquationsGenerator one;
    one.m_nSize = 8;
    auto* od = static_cast<MOneStepEquationsOptions*>(one.optionsDialog());
    one.settingsToDialog();
    od->syncData(false);
    od->optionsChanged();
    auto* label = od->findChild<QLabel*>(QStringLiteral("rangeLabel"));
    ASSERT_NE(label, nullptr);
    // Size position 8 maps to a bound of 1000, the same table entry the bounds test checks, shown
    // with a plus-minus sign.
    EXPECT_EQ(label->text(), QStringLiteral("\u00B11000"));
}

TEST(EquationPresets, CombiningLikeTermsIsAClassOfItsOwnThatKeepsItsName)
{
    // The object is made from its class name alone, as a loader would make it. made keeps
    // ownership, and the cast pointer only borrows it.
    std::unique_ptr<CObject> made(createObjectByName("MSimplifyVariableExpressionsGenerator"));
    auto* set = dynamic_cast<MDistributivePropGenerator*>(made.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_nComplexity, 0);
    EXPECT_STREQ(set->runtimeClass()->name(), "MSimplifyVariableExpressionsGenerator");
    EXPECT_EQ(set->description().toQString(), "Simplifying Variable Expressions");
    // The new object starts with complexity 0, so storing 2 shows whether loading really restores
    // the record or leaves the value set at construction.
    set->m_nComplexity = 2;
    std::unique_ptr<CObject> back = testsupport::loadObject(testsupport::storeObject(set));
    auto* loaded = dynamic_cast<MDistributivePropGenerator*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->runtimeClass()->name(), "MSimplifyVariableExpressionsGenerator");
    EXPECT_EQ(loaded->m_nComplexity, 2) << "the stored settings win over the preset's";
    // A question is generated at the changed complexity before the description is read again,
    // because generating is the moment when a topic could overwrite its name.
    seedRandom(3);
    std::unique_ptr<MQuestion> q(loaded->generateQuestion());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(loaded->description().toQString(), "Simplifying Variable Expressions")
        << "the topic never rewrites the preset's name";
}

} // namespace test_equationtopics
