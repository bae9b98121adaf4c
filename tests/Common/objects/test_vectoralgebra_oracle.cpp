// Random combinations c1 v1 + c2 v2 + ... of component vectors, brought to the expanded and the
// factored form: the result must be one vector, and SymPy judges each of its components against the
// same combination of the input's components. KELBOR_ORACLE_CASES sets the count.
#include "sympytext.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "notation/mlineartext.h"
#include "objects/mexpvector.h"
#include "oraclesupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace test_vectoralgebra_oracle {

namespace {

// Draws random expressions from one seeded generator. Each draw moves the shared state on, so
// adding, removing or reordering a draw changes every case after it. The two operands of an
// overloaded + or * may be evaluated in either order, so another compiler can make other cases
// from the same seed.
class CombinationMaker
{
public:
    explicit CombinationMaker(unsigned seed)
        : m_rng(seed)
    {
    }

    // Both ends are included, and lo must not exceed hi.
    int pickIn(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // A small component: polynomials in x and y with a quotient or a power now and then.
    MExpression component(int depth)
    {
        // At depth 0 no number is drawn and a leaf ends the recursion; above it each branch goes
        // down one level, so component(2) nests at most two operations deep. Of the six draws two
        // give a leaf, and 5 reaches the default branch.
        switch (depth <= 0 ? 0 : pickIn(0, 5)) {
        case 0:
        case 1:
            return leaf();
        case 2:
            return component(depth - 1) + component(depth - 1);
        case 3:
            return component(depth - 1) * component(depth - 1);
        case 4:
            return (component(depth - 1) + leaf()) ^ MExpression(2);
        default:
            // The divisor is 2 or 3, so a quotient by zero cannot arise here.
            return component(depth - 1) / MExpression(pickIn(2, 3));
        }
    }

    // The scalar in front of a vector: a term leaf, or a constant that the rules make one.
    MExpression coefficient()
    {
        // Cases 0, 1 and 3 can come out as zero, for example 1 + (-1), so vanishing terms are
        // tried too.
        switch (pickIn(0, 4)) {
        case 0:
            return MExpression(pickIn(-3, 4));
        case 1:
            return MExpression(MTerm(MNumber(pickIn(-2, 3)), MVariableEntry('x', 1)));
        case 2: {
            MExpression root;
            const int n = pickIn(1, 3);
            // The radicand is 1, 4 or 9, so the root has the whole value 1, 2 or 3.
            return makeSqrt(root, MExpression(n * n));
        }
        case 3:
            return MExpression(pickIn(1, 3)) + MExpression(pickIn(-2, 2));
        default:
            return MExpression(MTerm(MNumber(1), MVariableEntry('y', 1)));
        }
    }

private:
    MExpression leaf()
    {
        switch (pickIn(0, 3)) {
        case 0:
            return MExpression(pickIn(-4, 5));
        case 1:
            return MExpression(MTerm('x', 1));
        case 2:
            return MExpression(MTerm('y', 1));
        default:
            return MExpression(MTerm(MNumber(pickIn(-3, 3)), MVariableEntry('x', pickIn(1, 2))));
        }
    }

    std::mt19937 m_rng;
};

// Any size other than two is taken as three, so the caller must pass two or three parts.
std::unique_ptr<MExpVectorBase> makeVector(const std::vector<MExpression>& parts)
{
    if (parts.size() == 2)
        return std::make_unique<MExpVector2D>(parts[0], parts[1]);
    return std::make_unique<MExpVector3D>(parts[0], parts[1], parts[2]);
}

} // namespace

TEST(VectorAlgebraOracle, CombinationsAgreeWithSympyComponentByComponent)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 60);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    {
        std::ofstream& out = oracle.cases();
        CombinationMaker maker(2121);
        for (int i = 0; i < cases; ++i) {
            const int dimension = maker.pickIn(2, 3);
            const int terms = maker.pickIn(1, 3);
            std::vector<MExpression> expected(size_t(dimension), MExpression(0));
            // The sum starts without children and gets one per term, so a case with one term is a
            // sum of a single child.
            MExpression sum(MExpression::Sum, nullptr, nullptr);
            for (int t = 0; t < terms; ++t) {
                std::vector<MExpression> parts;
                for (int k = 0; k < dimension; ++k)
                    parts.push_back(maker.component(2));
                const MExpression c = maker.coefficient();
                // The expected value is built by scalar arithmetic on each component and involves
                // no vector expression, which keeps it independent of the rules under test.
                for (int k = 0; k < dimension; ++k)
                    expected[size_t(k)] = expected[size_t(k)] + c * parts[size_t(k)];
                MExpression vector(makeVector(parts));
                // The scalar stands on either side at random, so both orders of the product must
                // be recognised.
                sum.appendChild(new MExpression(maker.pickIn(0, 1) ? c * vector : vector * c));
            }
            sum.markRaw();
            // Even cases are expanded and odd ones factored, so the default 60 cases give 30 of
            // each.
            const MTransformOp operation = i % 2 ? MTransformOp::FactoredForm : MTransformOp::ExpandedForm;
            // The transform works on a copy, which leaves the input to be printed if the case
            // fails.
            MExpression result(sum);
            result.transform(operation);
            const int kind = dimension == 2 ? MExpression::Vector2D : MExpression::Vector3D;
            const auto* vector = dynamic_cast<const MExpVectorBase*>(result.attachedObject());
            if (result.kind() != kind || !vector) {
                const CString in = toLinearText(sum), got = toLinearText(result);
                ADD_FAILURE() << in.constData() << " under " << int(operation) << " gave " << got.constData();
                // A case without a vector result writes no rows and leaves the line count alone,
                // so the count still matches the file.
                continue;
            }
            for (int k = 0; k < dimension; ++k) {
                const MExpression* c = vector->component(k + 1);
                // A row holds the mark E, the expected text and the result's text, parted by tabs.
                // An invalid component is written as ILLEGAL, so that its row still reaches the
                // judge.
                out << "E\t" << sympyText(expected[size_t(k)]) << '\t'
                    << (c->isValid() ? sympyText(*c) : "ILLEGAL") << '\n';
                ++lines;
            }
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
    std::printf("sympy vector oracle: checked %d wrong %d\n", verdict.checked(), verdict.wrong());
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

} // namespace test_vectoralgebra_oracle
