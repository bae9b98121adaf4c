// Random trees brought to the expanded normal form and judged by SymPy, with the program's
// equality answers on pairs, and circular functions at the exact table's angles.
// KELBOR_ORACLE_CASES sets the count (a developer run uses 100000).

#include "sympytext.h"

#include "expression/mexpression.h"
#include "oraclesupport.h"
#include "testsupport.h"
#include "values/msymbolcode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace test_mtransform_oracle {

namespace {

class TreeMaker
{
public:
    explicit TreeMaker(unsigned seed)
        : m_rng(seed)
    {
    }

    MExpression make(int depth)
    {
        const int pick = depth <= 0 ? 0 : pickIn(0, 9);
        switch (pick) {
        case 0:
        case 1:
            return leaf();
        case 2:
        case 3: {
            MExpression s = make(depth - 1) + make(depth - 1);
            if (pickIn(0, 2) == 0)
                s += make(depth - 1);
            return s;
        }
        case 4:
        case 5:
            return make(depth - 1) * make(depth - 1);
        case 6:
            return make(depth - 1) / make(depth - 1);
        case 7:
            return make(depth - 1) ^ MExpression(pickIn(-2, 4));
        case 8: {
            // Roots, logs and functions of small arguments: atoms for the expansion.
            switch (pickIn(0, 3)) {
            case 0:
                return MExpression(MExpression::Root, new MExpression(2), new MExpression(leaf()));
            case 1:
                return MExpression(
                    MExpression::Log, new MExpression(2), new MExpression(MExpression(1 << pickIn(0, 4))));
            case 2:
                return MExpression(MExpression::Absolute, new MExpression(make(depth - 1)), nullptr);
            default:
                return MExpression(MExpression::Sin, new MExpression(leaf()), nullptr);
            }
        }
        default:
            return leaf() ^ (MExpression(1) / MExpression(2));
        }
    }

private:
    int pickIn(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    MExpression leaf()
    {
        switch (pickIn(0, 5)) {
        case 0:
            return MExpression(pickIn(-3, 5));
        case 1:
            return MExpression(MTerm('x', 1));
        case 2:
            return MExpression(MTerm('y', 1));
        case 3:
            return MExpression(
                MTerm(MNumber(pickIn(-3, 3), pickIn(2, 4), false, false), MVariableEntry('x', 1)));
        case 4:
            return MExpression(MTerm(MNumber(pickIn(-4, 4)), MVariableEntry('x', pickIn(2, 3))));
        default:
            return MExpression(MTerm(MNumber(pickIn(1, 2)), MVariableEntry('y', 1)))
                * MExpression(MTerm('x', 1));
        }
    }

    std::mt19937 m_rng;
};

} // namespace

TEST(TransformOracle, ExpandedFormsAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 100);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    {
        std::ofstream& out = oracle.cases();
        TreeMaker maker(2026);
        for (int i = 0; i < cases; ++i) {
            const MExpression input = maker.make(3);
            MExpression output(input);
            ASSERT_TRUE(output.transform(MTransformOp::ExpandedForm));
            out << "E\t" << sympyText(input) << '\t' << (output.isValid() ? sympyText(output) : "ILLEGAL")
                << '\n';
            // Pairs: a mirrored copy (equal), a shifted copy (unequal) and an unrelated tree.
            MExpression mirrored(input);
            testsupport::mirrorSumsAndProducts(mirrored);
            const MExpression shifted = input + MExpression(MTerm('x', 1));
            const MExpression other = maker.make(2);
            for (const MExpression* b : {static_cast<const MExpression*>(&mirrored), &shifted, &other})
                out << "Q\t" << sympyText(input) << '\t' << sympyText(*b) << '\t' << (input == *b ? 1 : 0)
                    << '\n';
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    std::printf("sympy oracle: checked %d wrong %d\n", verdict.checked(), verdict.wrong());
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases * 4));
}

namespace {

// A circular function at a multiple of 15 degrees or an odd multiple of 22.5 degrees, in degrees
// or as a multiple of pi in radians.
MExpression tableAngleFunction(std::mt19937& rng)
{
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const int kinds[] = {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Sec,
        MExpression::Csc, MExpression::Cot};
    const int kind = kinds[pick(0, 5)];
    // In half degrees: 30 k (15 k degrees) or 45 (2k + 1) (22.5 (2k + 1) degrees).
    const int halves = pick(0, 2) == 0 ? 45 * (2 * pick(-8, 15) + 1) : 30 * pick(-24, 48);
    const bool radians = pick(0, 1) == 1;
    MExpression angle = radians
        ? MExpression(MTerm(MNumber(halves, 360, false, false), MVariableEntry(SymbolPi, 1)))
        : MExpression(MTerm(MNumber(halves, 2, false, false)));
    angle.transform(MTransformOp::ExpandedForm);
    MExpression f(kind, new MExpression(angle), nullptr);
    f.setDisplayOption(radians ? MExpression::Radians : MExpression::Degrees);
    return f;
}

} // namespace

// Circular functions at every angle of the exact table, alone and in sums, squares and products:
// the expanded form must give the exact value (no function left) and SymPy must agree with it.
TEST(TransformOracle, TableAnglesGiveExactValues)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 120);
    testsupport::OracleRun oracle("angles.txt");
    ASSERT_TRUE(oracle.isValid());
    {
        std::ofstream& out = oracle.cases();
        std::mt19937 rng(1125);
        const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int i = 0; i < cases; ++i) {
            const MExpression f = tableAngleFunction(rng);
            const MExpression g = tableAngleFunction(rng);
            MExpression input;
            switch (i % 4) {
            case 0:
                input = f;
                break;
            case 1: { // sin^2 + cos^2 of one angle, or two squares of any
                MExpression s = f;
                MExpression c = g;
                if (pick(0, 1) == 0 && f.kind() == MExpression::Sin) {
                    c = MExpression(MExpression::Cos, new MExpression(*f.child(0)), nullptr);
                    c.setDisplayOption(f.angleUnit());
                }
                input = (s ^ MExpression(2)) + (c ^ MExpression(2));
                break;
            }
            case 2:
                input = MExpression(pick(-3, 3)) * f + g;
                break;
            default:
                input = f * g + MExpression(MTerm('x', 1)) * f;
                break;
            }
            MExpression output(input);
            ASSERT_TRUE(output.transform(MTransformOp::ExpandedForm));
            out << "X\t" << sympyText(input) << '\t' << (output.isValid() ? sympyText(output) : "ILLEGAL")
                << '\n';
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases));
}

namespace {

MExpression xTerm(int num, int den, int exponent)
{
    return MExpression(MTerm(MNumber(num, den, false, false), MVariableEntry('x', exponent)));
}

MExpression squareRoot(const MExpression& radicand)
{
    return MExpression(MExpression::Root, new MExpression(2), new MExpression(radicand));
}

} // namespace

// Square roots of negative multiples of x are real for x <= 0 only, where |x| = -x: SymPy's
// principal branch at positive x (sqrt(-x) sqrt(-x) = -x there) must not reject the program's
// answers, and an answer of the wrong sign over the reals must still be caught.
TEST(TransformOracle, RootsOfNegativeMultiplesAreJudgedOverTheReals)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const struct
    {
        MExpression input;
        bool realSomewhere; // false: defined at no real x, so any sign passes
    } rows[] = {
        {xTerm(-1, 2, 1) ^ (MExpression(1) / MExpression(2)) ^ MExpression(-1), true},
        {MExpression(1) / squareRoot(xTerm(-4, 1, 3)), true},
        // Real values at positive x as well, from the product of two imaginary roots.
        {squareRoot(xTerm(-1, 2, 1)) * squareRoot(xTerm(-3, 1, 3)), true},
        {squareRoot(xTerm(-4, 1, 3)) * squareRoot(xTerm(-1, 4, 1)) / squareRoot(MExpression(MTerm('y', 1))),
            true},
        {MExpression(1) / (squareRoot(MExpression(MTerm('x', 1))) + squareRoot(xTerm(-4, 1, 3))), false},
    };
    testsupport::OracleRun right;
    testsupport::OracleRun negated;
    ASSERT_TRUE(right.isValid() && negated.isValid());
    int negatedLines = 0;
    for (const auto& row : rows) {
        MExpression output(row.input);
        ASSERT_TRUE(output.transform(MTransformOp::ExpandedForm));
        ASSERT_TRUE(output.isValid()) << sympyText(row.input);
        right.cases() << "E\t" << sympyText(row.input) << '\t' << sympyText(output) << '\n';
        if (row.realSomewhere) {
            negated.cases() << "E\t" << sympyText(row.input) << "\t-(" << sympyText(output) << ")\n";
            ++negatedLines;
        }
    }
    EXPECT_TRUE(testsupport::judgedRight(right.judge("check_expanded.py"), int(std::size(rows))));
    const testsupport::OracleVerdict verdict = negated.judge("check_expanded.py");
    EXPECT_EQ(verdict.checked(), negatedLines);
    EXPECT_EQ(verdict.wrong(), negatedLines) << verdict.wrongLines;
}

// Negative multiples of odd powers of x under negative and fractional powers with even denominators,
// and under even roots of quotients: every form must keep the real value at x < 0, where the
// radicand is positive.
TEST(TransformOracle, NegativeRadicandsUnderEvenDenominatorsStayReal)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 20);
    const MTransformOp ops[]
        = {MTransformOp::ExpandedForm, MTransformOp::FactoredForm, MTransformOp::ExpandedFormWithDivision,
            MTransformOp::ShortestForm, MTransformOp::ExpandedFormWithExponentRules};
    std::mt19937 rng(3906);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    for (int i = 0; i < cases; ++i) {
        const MExpression radicand = xTerm(-pick(1, 9), pick(1, 3), 2 * pick(0, 2) + 1);
        // An odd numerator keeps the denominator even once the fraction is reduced.
        const int q = 2 * pick(1, 3);
        const int p = 2 * pick(-3, 2) + 1;
        MExpression input;
        switch (pick(0, 2)) {
        case 0:
            input = radicand ^ MExpression(MTerm(MNumber(p, q, false, false)));
            break;
        case 1:
            input = MExpression(
                MExpression::Root, new MExpression(q), new MExpression(MExpression(pick(1, 5)) / radicand));
            break;
        default:
            input = MExpression(MExpression::Root, new MExpression(q),
                new MExpression(radicand / MExpression(MTerm('x', 2 * pick(0, 1)))));
            break;
        }
        for (MTransformOp op : ops) {
            MExpression output(input);
            ASSERT_TRUE(output.transform(op));
            oracle.cases() << "E\t" << sympyText(input) << '\t'
                           << (output.isValid() ? sympyText(output) : "ILLEGAL") << '\n';
            ++lines;
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines)) << verdict.wrongLines;
}

// Monomials over binomials in the divided form: a polynomial part plus a proper remainder, and
// SymPy's value.
TEST(TransformOracle, MonomialsOverBinomialsAreDivided)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 40);
    std::mt19937 rng(603);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto nonZero = [&pick](int lo, int hi) {
        const int v = pick(lo, hi - 1);
        return v >= 0 ? v + 1 : v;
    };
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    for (int i = 0; i < cases; ++i) {
        const MExpression top(MTerm(MNumber(nonZero(-9, 9)), MVariableEntry('x', pick(1, 4))));
        const MExpression bottom = MExpression(MTerm(MNumber(nonZero(-5, 5)), MVariableEntry('x', 1)))
            + MExpression(nonZero(-9, 9));
        const MExpression input = top / bottom;
        MExpression output(input);
        ASSERT_TRUE(output.transform(MTransformOp::ExpandedFormWithDivision));
        EXPECT_EQ(output.kind(), MExpression::Sum) << sympyText(input) << " gave " << sympyText(output);
        oracle.cases() << "E\t" << sympyText(input) << '\t'
                       << (output.isValid() ? sympyText(output) : "ILLEGAL") << '\n';
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases)) << verdict.wrongLines;
}

} // namespace test_mtransform_oracle
