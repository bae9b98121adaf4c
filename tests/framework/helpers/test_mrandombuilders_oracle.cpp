/*
 * Checks the random builders against sympy, an independent algebra system. The test builds
 * expressions from many seeds and writes one tab-separated line for each claim, such as two
 * expressions being equal or a key matching its number. A Python script judges the whole set at
 * the end, so a failure in the builders shows only at the last expectation. Where a builder does
 * not return its parts, the test draws them again from the same seed and lets sympy compare the
 * product or sum.
 */
#include "framework/helpers/mrandombuilders.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"
#include "objects/morderedpair.h"
#include "oraclesupport.h"
#include "sympytext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace test_mrandombuilders_oracle {

namespace {

const MExpression kX("x");
const MExpression kY("y");
const int kKinds[] = {DecimalKind, FractionOrMixedKind, IntegerKind, MixedNumberKind, FractionKind};

std::string t(const MExpression& e)
{
    // An invalid expression gets a fixed word, so the case is still written and counted.
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

// Writes the cases and counts them. It holds only a reference to the stream, so the OracleRun that
// owns the stream must outlive it.
class CaseWriter
{
public:
    explicit CaseWriter(std::ofstream& out)
        : m_out(out)
    {
    }
    void line(const char* kind, const std::string& label, const std::string& a, const std::string& b,
        const std::string& c = std::string(), const std::string& d = std::string())
    {
        m_out << kind << '\t' << label << '\t' << a << '\t' << b;
        // The last two columns go together: d is written, even when empty, whenever c is given,
        // and is dropped when c is empty. A MONO line therefore ends in a tab.
        if (!c.empty())
            m_out << '\t' << c << '\t' << d;
        m_out << '\n';
        ++m_lines;
    }
    void key(const std::string& label, const MExpression& number, int key)
    {
        line("KEY", label, t(number), std::to_string(key));
    }
    int lines() const { return m_lines; }

private:
    std::ofstream& m_out;
    int m_lines = 0;
};

} // namespace

TEST(RandomBuildersOracle, BuiltExpressionsHaveTheirKeysAndValues)
{
    // Skipping comes first, so a machine without sympy reports no failure and no cases are built.
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    // With 12 seeds and five kinds the first loop writes 60 times 16 lines and the second 12 times
    // 4, which makes 1008.
    const int seeds = testsupport::oracleCaseCount("KELBOR_RANDOM_BUILDER_CASES", 12);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    CaseWriter w(oracle.cases());
    for (int s = 1; s <= seeds; ++s) {
        for (int kind : kKinds) {
            // Adding the kind gives each kind its own sequence under the same s, and the label
            // carries the seed so that a failing case can be built again.
            const unsigned seed = unsigned(s * 7919 + kind);
            const std::string label = "seed " + std::to_string(seed) + " kind " + std::to_string(kind);
            seedRandom(seed);
            MExpression n;
            int key = 0;
            randomNumberWithKey(n, -9, 9, kind, key);
            w.key(label + " number", n, key);

            MExpression out, c1, c2, c3;
            // The sequence is not seeded again here: the builders down to the linear binomial
            // continue where the one before stopped, so adding or removing a draw changes the
            // cases that follow.
            randomMonomial(out, kX, kY, key, c1, -6, 6, kind, false, false, 3);
            w.line("MONO", label + " monomial", t(out), t(c1), "3", "");
            w.key(label + " monomial key", c1, key);

            int k1 = 0, k2 = 0, k3 = 0;
            // The remainders by 2 and 3 run through the four combinations of the two flags within
            // six values of s: 1 has neither, 2 the first, 3 the second and 6 both.
            randomBinomial(out, kX, kY, k1, k2, c1, c2, -6, 6, kind, s % 2 == 0, s % 3 == 0, false);
            w.line("EQ", label + " binomial", t(out), t(c1 * kX + c2 * kY));
            w.key(label + " binomial key 1", c1, k1);
            w.key(label + " binomial key 2", c2, k2);

            randomQuadraticForm(out, kX, kY, k1, k2, k3, c1, c2, c3, -6, 6, kind, s % 2 == 1, false);
            w.line("EQ", label + " quadratic form", t(out), t(c1 * kX * kX + c2 * kX * kY + c3 * kY * kY));
            w.key(label + " quadratic key 1", c1, k1);
            w.key(label + " quadratic key 2", c2, k2);
            w.key(label + " quadratic key 3", c3, k3);

            randomLinearBinomial(out, kX, 8, kind, k1, k2, 35);
            // This builder returns keys but no coefficients, so the two keys go to the script in
            // place of an expected expression.
            w.line("LIN", label + " linear binomial", t(out), "x", std::to_string(k1), std::to_string(k2));

            // The distributive product against its parts drawn again from the same seed.
            const bool variableFactor = s % 2 == 0;
            // s = 1 gives a negative factor, 2 a variable one, 3 neither and 4 both.
            const bool negativeFactor = s % 3 == 1;
            int keys[6] = {0, 0, 0, 0, 0, 0};
            seedRandom(seed);
            randomDistributiveExpression(out, kX, 7, kind, variableFactor, negativeFactor, false, keys);
            seedRandom(seed);
            MExpression inner, factor, c;
            int r[3] = {0, 0, 0};
            // The binomial is drawn before the factor, so the replay must build it first.
            randomLinearBinomial(inner, kX, 7, kind, r[0], r[1], 35);
            // The draw happens only if a variable factor was asked for, because && stops early. It
            // is made even when the negative factor then overrides it, so it has to come before
            // the test for negativeFactor.
            const bool factorIsX = variableFactor && programRand() % 100 < 40;
            if (negativeFactor)
                randomNumberWithKey(factor, -7, -1, kind, r[2], false, 0);
            else if (!factorIsX)
                randomNumberWithKey(factor, -7, 7, kind, r[2], true, 1);
            else
                randomNumberWithKey(c, -7, 7, kind, r[2], true, 0);
            // The key describes the bare number, so c is kept apart from the factor that also
            // holds x.
            const MExpression number = factorIsX && !negativeFactor ? c : factor;
            if (factorIsX && !negativeFactor)
                factor = c * kX;
            w.line("EQ", label + " distributive", t(out), t(factor * inner));
            w.key(label + " distributive factor", number, keys[2]);
            w.line("LIN", label + " distributive inner", t(inner), "x", std::to_string(keys[0]),
                std::to_string(keys[1]));

            // Equation sides: a product of a number and a binomial is linear; a sum of two products is
            // the two products drawn again from the same seed.
            seedRandom(seed);
            MExpression side;
            randomEquationSide(side, kX, 1, 9, keys, kind, false, false, false);
            w.line("POLY", label + " product side", t(side), "x", "1", "");
            seedRandom(seed);
            randomEquationSide(side, kX, 3, 9, keys, kind, true, false, false);
            seedRandom(seed);
            MExpression first, second;
            // The product drawn first is the second term of the sum, so second is filled before
            // first. Swapping the two lines would give each the other's draws.
            randomProductExpression(second, kX, 9, kind, true, false, false, r);
            randomProductExpression(first, kX, 9, kind, true, false, false, r);
            w.line("EQ", label + " two-product side", t(side), t(first + second));
        }
    }
    for (int s = 1; s <= seeds; ++s) {
        // Radicals: value squared, square-free radicands.
        const unsigned seed = unsigned(s * 104729);
        seedRandom(seed);
        MExpression out;
        int key = 0, cKey = 0;
        randomNumericRadical(out, key, cKey, 100, true, 8, 0, 0, 0);
        // Integer division removes the scale of 100000 from the key: 500000 gives 5.
        const int radicand = key / 100000;
        w.line("SQFREE", "seed " + std::to_string(seed) + " radicand", std::to_string(radicand), "");
        // Comparing squares keeps the expected value a whole number. For 3 times the root of 5,
        // cKey is 3000 and the line expects 9 times 5, or 45.
        w.line("SQUARE", "seed " + std::to_string(seed) + " radical", t(out),
            std::to_string((cKey / 1000) * (cKey / 1000) * radicand));
        randomNumericRadical(out, key, cKey, 0, false, 9, 0, 0, 0);
        w.line("SQUARE", "seed " + std::to_string(seed) + " square radical", t(out),
            std::to_string(key / 100000));
        // Distances between integer points.
        const int x1 = programRand() % 21 - 10, y1 = programRand() % 21 - 10;
        // Each coordinate runs from -10 to 10, so the squared distance is at most 800.
        const int x2 = programRand() % 21 - 10, y2 = programRand() % 21 - 10;
        const MExpression d = distanceExpression(
            MOrderedPair(MExpression(x1), MExpression(y1)), MOrderedPair(MExpression(x2), MExpression(y2)));
        w.line("SQUARE", "distance", t(d), std::to_string((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
    }
    const testsupport::OracleVerdict verdict = oracle.judge("check_random_builders.py");
    // The number of lines written goes along with the verdict, so the two can be matched.
    EXPECT_TRUE(testsupport::judgedRight(verdict, w.lines()));
}

} // namespace test_mrandombuilders_oracle
