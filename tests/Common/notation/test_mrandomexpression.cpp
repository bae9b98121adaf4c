// Random number expressions: ranges and forms over many seeds, reproducible draws, bounded redraws.
#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlineartext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <set>
#include <string>

namespace test_mrandomexpression {

namespace {

double valueOf(const MExpression& e)
{
    double v = 0.0;
    EXPECT_TRUE(e.evaluate(v)) << toLinearText(e).constData();
    return v;
}

TEST(RandomNumberExpression, KindsStayInTheirRanges)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        seedRandom(seed);
        MExpression e;
        // Zero is barred by the flag and 2 by the argument after it, so neither may appear
        // although both lie between -5 and 5.
        randomNumberExpression(e, -5, 5, 3, true, 2, 0, 0);
        const double i = valueOf(e);
        EXPECT_TRUE(i >= -5 && i <= 5 && i != 0 && i != 2);

        // With two decimal places and zero not accepted, 0.01 is the smallest value. The tolerance
        // covers decimals that have no exact binary form.
        randomNumberExpression(e, 0, 1, 1, false, 0, 0, 2);
        const double d = valueOf(e);
        EXPECT_TRUE(d >= 0.01 - 1e-12 && d <= 1.0 + 1e-12) << d;

        randomNumberExpression(e, 1, 10, 4, false, 0, 0, 0);
        const double f = valueOf(e);
        EXPECT_TRUE(f > 0 && f < 11) << f;
        // Apart from the integer fallback the result is a mixed number with a whole part of 1 to 10.
        if (e.kind() == MExpression::TermLeaf && e.term().coefficientRef().isFractionKind())
            EXPECT_EQ(e.term().coefficientRef().kind(), MNumber::Mixed);

        randomNumberExpression(e, 0, 10, 505, false, 0, 4, 0);
        const double q = valueOf(e);
        // A quotient over 4 must be in lowest terms, so the accepted values are the odd quarters
        // 1/4, 3/4, 5/4 and 7/4. Results of another form are not checked here.
        if (e.kind() == MExpression::Quotient) {
            EXPECT_TRUE(q == 0.25 || q == 0.75 || q == 1.25 || q == 1.75) << q;
        }
    }
}

// Zero may be drawn as a numerator: it is the integer 0, never a printed 0/c; every other
// quotient is reduced, its denominator above 1.
TEST(RandomNumberExpression, QuotientsAreReducedAndZeroIsAnInteger)
{
    // Counts the zero draws, so that the last check can show the zero branch was reached at least
    // once.
    int zeros = 0;
    for (int kind : {505, 2}) {
        for (unsigned seed = 1; seed <= 400; ++seed) {
            seedRandom(seed);
            MExpression e;
            randomNumberExpression(e, -3, 3, kind, false, 0, 0, 0);
            const std::string text = toLinearText(e).constData();
            if (valueOf(e) == 0.0) {
                ++zeros;
                EXPECT_TRUE(e.kind() == MExpression::TermLeaf && e.equalsInteger(0)) << text;
            }
            if (e.kind() != MExpression::Quotient)
                continue;
            int top = 0, bottom = 0;
            ASSERT_TRUE(e.child(0)->toInteger(top)) << text;
            ASSERT_TRUE(e.child(1)->toInteger(bottom)) << text;
            EXPECT_GE(bottom, 2) << text;
            // abs() takes the sign out of the comparison: -3 over 2 gives 1 and passes, while -6
            // over 4 would give 2 and fail.
            EXPECT_EQ(std::gcd(std::abs(top), bottom), 1) << text;
        }
    }
    EXPECT_GT(zeros, 0);
}

// A range of 0 to 0 gives zero even with the nonzero flag set, while a range whose single value is
// barred, such as 4 to 4 without 4, ends as Illegal. Kind 7 is Illegal as well.
TEST(RandomNumberExpression, EdgeBoundsAndOtherKinds)
{
    MExpression e;
    randomNumberExpression(e, 0, 0, 3, true, 0, 0, 0);
    EXPECT_TRUE(e.equalsInteger(0));
    randomNumberExpression(e, 0, 0, 1, false, 0, 0, 2);
    EXPECT_DOUBLE_EQ(valueOf(e), 0.0);
    randomNumberExpression(e, 1, 10, 7, false, 0, 0, 0);
    EXPECT_EQ(e.kind(), MExpression::Illegal);
    // No value admitted: the redraws stop and say so.
    randomNumberExpression(e, 4, 4, 3, false, 4, 0, 0);
    EXPECT_EQ(e.kind(), MExpression::Illegal);
    randomNumberExpression(e, 3, 3, 1, false, 3, 0, 1);
    EXPECT_EQ(e.kind(), MExpression::Illegal);
}

TEST(RandomNumberExpression, FixedSeedReproducesTheDraws)
{
    // Reseeds, then writes 100 numbers, 20 for each of five kinds, into one string. The semicolon
    // keeps neighbouring draws apart, so 1 then 23 differs from 12 then 3.
    auto draw = [](unsigned seed) {
        seedRandom(seed);
        std::string all;
        for (int kind : {3, 1, 4, 505, 2}) {
            for (int i = 0; i < 20; ++i) {
                MExpression e;
                makeRandomNumber(e, -10, 10, kind, true, 0, 0, 0);
                all += toLinearText(e).constData();
                all += ';';
            }
        }
        return all;
    };
    const std::string first = draw(1234);
    EXPECT_EQ(draw(1234), first);
    // Equal runs alone would pass with the seed ignored: other seeds must give other draws.
    std::set<std::string> runs {first};
    for (unsigned seed : {1u, 2u, 4321u, 65537u})
        EXPECT_TRUE(runs.insert(draw(seed)).second) << "seed " << seed << " repeats an earlier run";
}

// The expression h*x + k must equal 40 at x = 5, so k is fixed once h is drawn: h = 7 gives k = 5,
// and 7*5 + 5 = 40.
TEST(RandomLinearExpression, ValueAtThePointIsTheTarget)
{
    const MExpression x("x");
    std::set<int> coefficients;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        MExpression e;
        int h = 0;
        int k = 0;
        makeLinearExpressionWithValue(e, x, 5, 40, 16, h, k, true);
        EXPECT_TRUE(h >= 6 && h <= 10) << h;
        EXPECT_EQ(k, 40 - 5 * h);
        double v = 0.0;
        ASSERT_TRUE(e.evaluate(v, 'x', 5.0));
        EXPECT_DOUBLE_EQ(v, 40.0);
        coefficients.insert(h);
    }
    // Five values of h are allowed, 6 to 10; asking for at least four of them shows that the
    // coefficient varies with the seed.
    EXPECT_GT(coefficients.size(), 3u);
}

} // namespace

} // namespace test_mrandomexpression
