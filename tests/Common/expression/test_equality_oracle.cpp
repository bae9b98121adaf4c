// Equality answers on seeded random pairs, and the value-keeping rewrites (factor arrangement,
// identity removal, canonical form, product tidying, double negation) on the same trees, judged by
// SymPy. KELBOR_EQUALITY_CASES sets the count (a developer run uses 100000).

#include "sympytext.h"

#include "expression/mexpression.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace test_equality_oracle {

namespace {

// Random expression trees are drawn here from one seeded generator and turned into lines that an
// external script checks. For each tree the test derives partners of equal and of different value,
// records what operator== answers for each pair, and records the tree before and after each
// rewrite. Since all picks share one generator, adding or removing a draw changes the trees that
// follow. The lines are counted as they are written, and that count is compared with the script's
// verdict at the end.
class PairMaker
{
public:
    explicit PairMaker(unsigned seed)
        : m_rng(seed)
    {
    }

    MExpression make(int depth)
    {
        // Ends the recursion: make(3) reaches plain leaves after at most three levels.
        if (depth <= 0)
            return leaf();
        switch (pick(0, 9)) {
        case 0:
        case 1:
            return leaf();
        case 2:
        case 3:
            return build(MExpression::Sum, depth, pick(2, 3));
        case 4:
        case 5:
            return build(MExpression::Product, depth, pick(2, 4));
        case 6:
            return make(depth - 1) / make(depth - 1);
        case 7:
            return make(depth - 1) ^ MExpression(pick(0, 3));
        case 8:
            return MExpression(MExpression::Root, new MExpression(2), new MExpression(pick(1, 12)));
        default:
            // The argument is a leaf whatever the depth, so functions never nest.
            return MExpression(MExpression::Sin, new MExpression(leaf()), nullptr);
        }
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

private:
    // Appends the children directly instead of using the operators, so a sum inside a sum stays
    // nested and the rewrites have something to flatten or reorder.
    MExpression build(int kind, int depth, int count)
    {
        MExpression e(kind, nullptr, nullptr);
        for (int i = 0; i < count; ++i)
            e.appendChild(new MExpression(make(depth - 1)));
        e.markRaw();
        return e;
    }

    MExpression leaf()
    {
        switch (pick(0, 7)) {
        case 0:
            return MExpression(pick(-2, 3)); // 0, 1 and -1 feed the identity rules
        case 1:
            // The numerator can be 0 or share a factor with the denominator, such as 2 over 4.
            return MExpression(MTerm(MNumber(pick(-3, 3), pick(2, 4), false, false)));
        case 2:
            return MExpression(MTerm(MNumber(pick(-3, 4)), MVariableEntry('x', pick(1, 2))));
        case 3:
            // Gives -3, -1, 1, 3 or 5, so this coefficient is odd and never 0.
            return MExpression(MTerm(MNumber(pick(-2, 2) * 2 + 1), MVariableEntry('y', 1)));
        case 4:
            return MExpression(-1);
        case 5:
            // A quotient node of two whole numbers, unlike the fraction held inside one leaf
            // above; the bottom starts at 1 and so is never 0.
            return MExpression(
                MExpression::Quotient, new MExpression(pick(-3, 3)), new MExpression(pick(1, 4)));
        default:
            return MExpression(MTerm('x', 1));
        }
    }

    std::mt19937 m_rng;
};

// The marker stands in for a tree that is not valid: such a starting tree is skipped, while a
// rewrite that spoils a valid one still has its marker written out for judging.
std::string text(const MExpression& e)
{
    return e.isValid() ? sympyText(e) : "ILLEGAL";
}

} // namespace

TEST(EqualityOracle, PairsAndRewritesAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_EQUALITY_CASES", 40);
    const std::vector<std::pair<const char*, std::function<void(MExpression&)>>> rewrites = {
        {"arrange", [](MExpression& e) { e.arrangeFactors(false); }},
        {"arrangeMultiplying", [](MExpression& e) { e.arrangeFactors(true); }},
        {"dropIdentities", [](MExpression& e) { e.dropIdentities(); }},
        {"normalizeTree", [](MExpression& e) { e.normalizeTree(); }},
        {"tidyProducts", [](MExpression& e) { e.tidyProducts(); }},
        {"removeDoubleNegation", [](MExpression& e) { e.removeDoubleNegation(); }},
    };
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    {
        std::ofstream& out = oracle.cases();
        PairMaker maker(2027);
        for (int i = 0; i < cases; ++i) {
            const MExpression a = maker.make(3);
            const std::string at = text(a);
            if (at == "ILLEGAL")
                continue;
            MExpression mirrored(a);
            testsupport::mirrorSumsAndProducts(mirrored);
            MExpression expanded(a);
            expanded.transform(MTransformOp::ExpandedForm);
            MExpression arranged(a);
            arranged.arrangeFactors(false);
            const MExpression plusOne = a + MExpression(1);
            const MExpression doubled = MExpression(2) * a;
            const MExpression other = maker.make(2);
            // The first three should equal a, a + 1 never does, and 2a does only where a is 0, so
            // both answers of the comparison are exercised.
            const std::vector<const MExpression*> partners {
                &mirrored, &expanded, &arranged, &plusOne, &doubled, &other};
            for (const MExpression* b : partners) {
                if (!b->isValid())
                    continue;
                out << "Q\t" << at << '\t' << text(*b) << '\t' << (a == *b ? 1 : 0) << '\n';
                ++lines;
            }
            for (const auto& rewrite : rewrites) {
                // Each rewrite gets a fresh copy, so a wrong line points to one rewrite alone.
                MExpression r(a);
                rewrite.second(r);
                out << "P\t" << rewrite.first << '\t' << at << '\t' << text(r) << '\n';
                ++lines;
            }
        }
    }
    const testsupport::OracleVerdict verdict = oracle.judge("check_rewrites.py");
    std::printf("sympy equality oracle: checked %d wrong %d\n", verdict.checked(), verdict.wrong());
    // A valid tree gives at most 6 pair lines and 6 rewrite lines, so 40 cases write up to 480.
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

} // namespace test_equality_oracle
