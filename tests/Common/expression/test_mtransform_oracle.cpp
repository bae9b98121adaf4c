// Random trees brought to the expanded normal form and judged by SymPy, with the program's
// equality answers on pairs. KELBOR_ORACLE_CASES sets the count (a developer run uses 100000).

#include "sympytext.h"

#include "expression/mexpression.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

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
