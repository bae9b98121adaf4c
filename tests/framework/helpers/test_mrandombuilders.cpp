/*
 * Checks the builders of random monomials, binomials, products, equation sides and radicals, along
 * with a few deterministic helpers for distances, approximated coordinates and mixed numbers. Many
 * tests work by replay: they seed the sequence, call a builder, seed it again with the same value
 * and repeat the builder's steps through simpler calls. The two results match only if the builder
 * makes the same draws in the same order. Others run over many seeds and check rules that must
 * hold for each result, mostly through the integer keys that the builders hand back beside the
 * expressions.
 */
#include "framework/helpers/mrandombuilders.h"

#include "drawprobe.h"
#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "framework/helpers/mrandomchoice.h"
#include "objects/morderedpair.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_mrandombuilders {

namespace {

const MExpression kX("x");
const MExpression kY("y");
const MExpression kOne(1);

double valueOf(const MExpression& e)
{
    // Starting from NaN makes an equality check fail if evaluate leaves v untouched, where a start
    // of 0 could pass as a result.
    double v = NAN;
    e.evaluate(v);
    return v;
}

} // namespace

TEST(RandomBuilders, CoefficientKeys)
{
    // A key is the value times 1000 as an integer: 5/2 gives 2500, and -1/3 gives -333 because the
    // rest of -333.33 is lost. An expression without a value gives 0, which is also the key of
    // zero.
    EXPECT_EQ(coefficientKey(MExpression("5/2")), 2500);
    EXPECT_EQ(coefficientKey(MExpression("-1/3")), -333);
    EXPECT_EQ(coefficientKey(MExpression(0.3)), 300);
    EXPECT_EQ(coefficientKey(MExpression(-7)), -7000);
    MExpression illegal;
    illegal.clear();
    EXPECT_EQ(coefficientKey(illegal), 0);
    EXPECT_EQ(coefficientKey(kX), 0) << "a letter has no value";
}

TEST(RandomBuilders, MonomialDraws)
{
    // A unit coefficient draws nothing for itself; letters without variables draw nothing either.
    DrawProbe probe(1);
    MExpression out, coefficient;
    int key = 0;
    // With the unit coefficient asked for and the number 1 in place of both letters, nothing is
    // left to chance: the key is 1000 and the count of draws stays 0.
    randomMonomial(out, kOne, kOne, key, coefficient, -9, 9, IntegerKind, false, true, 3);
    EXPECT_EQ(key, 1000);
    EXPECT_EQ(probe.draws(), 0);
    EXPECT_EQ(valueOf(out), 1);

    // maxFactors 0 still makes the one draw for x and never multiplies.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        probe.restart(seed);
        randomMonomial(out, kX, kOne, key, coefficient, -9, 9, IntegerKind, false, true, 0);
        EXPECT_EQ(probe.draws(), 1);
        EXPECT_EQ(out.variableCount(true, true), 0);
    }
    // Never 0 or 1, and at most maxFactors letters.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        seedRandom(seed);
        randomMonomial(out, kX, kY, key, coefficient, -5, 5, IntegerKind, false, false, 2);
        const double c = valueOf(coefficient);
        EXPECT_NE(c, 0);
        EXPECT_NE(c, 1);
        // The coefficient is a whole number here, so the product with 1000 is exact and the cast
        // to int loses nothing.
        EXPECT_EQ(key, int(c * 1000));
        EXPECT_LE(out.degree(), 2);
        seedRandom(seed);
        // Fractional kinds must also avoid values that reduce to a whole number, such as 4/2.
        randomMonomial(out, kX, kY, key, coefficient, -5, 5, FractionOrMixedKind, false, false, 2);
        EXPECT_FALSE(isNearInteger(valueOf(coefficient))) << seed;
    }
}

TEST(RandomBuilders, BinomialRepeatsOnlyForKindTwo)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        // Kind 3: exactly the draws of its two numbers, one after the other.
        DrawProbe probe(seed);
        MExpression out, c1, c2;
        int k1 = 0, k2 = 0;
        randomBinomial(out, kX, kY, k1, k2, c1, c2, -9, 9, IntegerKind, false, false, false);
        // The count is saved before the restart, which sets the probe back to zero for the replay.
        const int taken = probe.draws();
        probe.restart(seed);
        MExpression n;
        // These two calls must stay in this order, since the first coefficient uses up the draws
        // before the second. Equal totals at the end show that the builder drew nothing more for
        // this kind.
        randomNumberExpression(n, -9, 9, IntegerKind, true, 0, 0, 0);
        EXPECT_EQ(coefficientKey(n), k1);
        randomNumberExpression(n, -9, 9, IntegerKind, true, 0, 0, 0);
        EXPECT_EQ(coefficientKey(n), k2);
        EXPECT_EQ(probe.draws(), taken);
        EXPECT_NE(k1, 0);
        EXPECT_NE(k2, 0);

        // Kind 2 with a unit first coefficient: the second is drawn until it is not whole.
        seedRandom(seed);
        // With the first coefficient fixed at 1, only the second can carry the fraction that this
        // kind asks for.
        randomBinomial(out, kX, kY, k1, k2, c1, c2, -9, 9, FractionOrMixedKind, false, true, false);
        EXPECT_EQ(k1, 1000);
        EXPECT_FALSE(isNearInteger(valueOf(c2))) << seed;

        // A prime first coefficient.
        seedRandom(seed);
        randomBinomial(out, kX, kY, k1, k2, c1, c2, -9, 9, IntegerKind, true, false, true);
        // The bound of 9 leaves 2, 3, 5 and 7 as the primes, and the keys hold them times 1000.
        EXPECT_TRUE(k1 == 2000 || k1 == 3000 || k1 == 5000 || k1 == 7000) << k1;
    }
}

TEST(RandomBuilders, LinearBinomialDrawsThreeOfItsOwnFirst)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        seedRandom(seed);
        MExpression out;
        int k1 = 0, k2 = 0;
        // The last argument, 35, is the percentage for a first coefficient of 1; the replay uses
        // the same number.
        randomLinearBinomial(out, kX, 9, IntegerKind, k1, k2, 35);
        seedRandom(seed);
        // Each draw has its own statement because the order is part of the result: the place of x
        // first, then the unit coefficient, then the sign. Inside one argument list C++ would
        // leave the order of the calls open.
        const bool variableFirst = programRand() % 100 < 60;
        const bool unitFirst = programRand() % 100 < 35;
        const bool positiveFirst = programRand() % 100 < 50;
        MExpression replay, c1, c2;
        int r1 = 0, r2 = 0;
        // The number 1 stands in for the missing second letter, so swapping kX and kOne moves the
        // constant term to the front or the back.
        randomBinomial(replay, variableFirst ? kX : kOne, variableFirst ? kOne : kX, r1, r2, c1, c2, -9, 9,
            IntegerKind, positiveFirst, unitFirst, false);
        EXPECT_TRUE(out.isIdenticalTo(replay)) << seed;
        EXPECT_EQ(k1, r1);
        EXPECT_EQ(k2, r2);
        EXPECT_EQ(out.degree(), 1);
    }
}

TEST(RandomBuilders, DistributiveFactors)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        seedRandom(seed);
        MExpression out;
        int keys[3] = {0, 0, 0};
        // Both a variable and a negative factor are asked for, and the negative one wins: with a
        // bound of 6 its key lies from -6000 to -1000. keys[2] belongs to the factor, keys[0] and
        // keys[1] to the binomial inside.
        randomDistributiveExpression(out, kX, 6, IntegerKind, true, true, false, keys);
        EXPECT_GE(keys[2], -6000) << seed;
        EXPECT_LE(keys[2], -1000) << seed;
        EXPECT_EQ(out.kind(), MExpression::Product) << seed;
        seedRandom(seed);
        randomDistributiveExpression(out, kX, 6, IntegerKind, false, false, true, keys);
        EXPECT_NE(keys[2], 1000) << "a number factor is never 1";
        EXPECT_NE(keys[2], 0);
    }
}

TEST(RandomBuilders, EquationSides)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        for (int type = 0; type <= 3; ++type) {
            // The 7s are markers: a slot that still holds 7 afterwards was not written by the
            // builder.
            int keys[6] = {7, 7, 7, 7, 7, 7};
            seedRandom(seed);
            MExpression side;
            randomEquationSide(side, kX, type, 9, keys, IntegerKind, type == 3, false, false);
            ASSERT_TRUE(side.isValid()) << seed << " " << type;
            // The slots a type does not fill keep what they held.
            const int written = type <= 1 ? 3 : (type == 2 ? 4 : 6);
            for (int i = written; i < 6; ++i)
                EXPECT_EQ(keys[i], 7) << "type " << type << " slot " << i;
            int again[6] = {7, 7, 7, 7, 7, 7};
            seedRandom(seed);
            MExpression replay;
            // Types 0 and 1 are a single simpler builder with the same draws, so the replay must
            // give an identical tree and not just an equal value.
            if (type == 0) {
                randomLikeTermsExpression(replay, kX, 9, IntegerKind, again, true);
                EXPECT_TRUE(side.isIdenticalTo(replay)) << seed;
            } else if (type == 1) {
                randomProductExpression(replay, kX, 9, IntegerKind, false, false, false, again);
                EXPECT_TRUE(side.isIdenticalTo(replay)) << seed;
            } else if (type == 2) {
                MExpression product;
                // Type 2 draws its product before the rest, so the same seed gives that product
                // again and its degree tells what may stand beside it.
                randomProductExpression(product, kX, 9, IntegerKind, false, false, false, again);
                // A linear product never gets a square term beside it.
                if (product.degree() == 1) {
                    EXPECT_LE(side.degree(), 1) << seed;
                }
            }
        }
    }
}

TEST(RandomBuilders, Radicals)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        seedRandom(seed);
        MExpression out;
        int key = 0, cKey = 0;
        // percentSquareFree 100 with maxFactor 4 cannot take the square-free path.
        randomNumericRadical(out, key, cKey, 100, false, 4, 0, 0, 0);
        // Without a coefficient cKey is 1, not 1000. The radicand is stored in key times 100000,
        // so 12 would be 1200000 and the lower five digits are zero.
        EXPECT_EQ(cKey, 1);
        EXPECT_EQ(key % 100000, 0);
        EXPECT_GT(largestSquareFactor(key / 100000), 1) << key;
        EXPECT_NEAR(valueOf(out), std::sqrt(key / 100000.0), 1e-9);

        seedRandom(seed);
        randomNumericRadical(out, key, cKey, 100, true, 6, 0, 0, 0);
        // A largest square factor of 1 means the radicand is square-free. With a coefficient cKey
        // is again a value times 1000, so 3 times the root of 5 has cKey 3000 and key 500000.
        EXPECT_EQ(largestSquareFactor(key / 100000), 1) << key;
        EXPECT_NE(cKey, 1000);
        EXPECT_NEAR(valueOf(out), cKey / 1000.0 * std::sqrt(key / 100000.0), 1e-9);

        // Given square part and other factor: the radicand is fixed.
        seedRandom(seed);
        randomNumericRadical(out, key, cKey, 0, false, 6, 0, 9, 2);
        EXPECT_EQ(key, 18 * 100000);

        seedRandom(seed);
        randomRadical(out, kX, kY, MExpression("z"), key, cKey, 50, true, 5, 2, 0, 0, true);
        EXPECT_TRUE(out.isValid());
        // The coefficient asked for here is at least 2, which makes the smallest key 2000.
        EXPECT_GE(cKey, 2000);
    }
}

TEST(RandomBuilders, DistancesPairsAndMixedNumbers)
{
    const MOrderedPair p(MExpression(1), MExpression(2));
    const MOrderedPair q(MExpression(4), MExpression(6));
    const MExpression d = distanceExpression(p, q);
    // The differences are 3 and 4, so the distance is the root of 25. The result keeps its root
    // node and is not reduced to the number 5.
    EXPECT_EQ(d.kind(), MExpression::Root);
    EXPECT_DOUBLE_EQ(valueOf(d), 5);

    MExpression a("sqrt(2)");
    MExpression b("1/3");
    // With the first flag set, a root in the first coordinate turns both into decimals of three
    // places, even though 1/3 holds no root itself.
    approximateCoordinatePair(a, b, true, false, false);
    EXPECT_DOUBLE_EQ(valueOf(a), 1.414);
    EXPECT_DOUBLE_EQ(valueOf(b), 0.333);
    MExpression c("1/3");
    MExpression e("sqrt(2)");
    approximateCoordinatePair(c, e, true, false, false);
    EXPECT_EQ(c.kind(), MExpression::Quotient) << "only the first is searched for a root";
    MExpression f("4");
    MExpression g("5/2");
    approximateCoordinatePair(f, g, false, true, false);
    EXPECT_DOUBLE_EQ(valueOf(g), 2.5);

    MExpression improper(MExpression::Quotient, new MExpression(7), new MExpression(2));
    // 7/2 becomes the single leaf 3 1/2. The two cases below stay quotients: 2/7 has no whole
    // part, and FractionKind does not ask for mixed numbers.
    toMixedNumber(improper, MixedNumberKind);
    ASSERT_EQ(improper.kind(), MExpression::TermLeaf);
    EXPECT_EQ(improper.term().coefficientRef().kind(), MNumber::Mixed);
    EXPECT_DOUBLE_EQ(valueOf(improper), 3.5);
    MExpression proper(MExpression::Quotient, new MExpression(2), new MExpression(7));
    toMixedNumber(proper, FractionOrMixedKind);
    EXPECT_EQ(proper.kind(), MExpression::Quotient);
    MExpression other(MExpression::Quotient, new MExpression(7), new MExpression(2));
    toMixedNumber(other, FractionKind);
    EXPECT_EQ(other.kind(), MExpression::Quotient);
}

} // namespace test_mrandombuilders
