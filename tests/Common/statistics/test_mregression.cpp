// The matrix behind the normal equations and the five models on data with known fits, their
// refusals, and the rounded model expressions.
#include "Common/statistics/mregression.h"

#include "Common/statistics/mdataset.h"
#include "Common/statistics/mnumericmatrix.h"

#include "notation/mlineartext.h"
#include "objects/mmatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_mregression {

namespace {

// The column count is taken from the first row, so the list must hold at least one row and no row
// may be longer than the first.
MNumericMatrix matrix(std::initializer_list<std::initializer_list<double>> rows)
{
    const int columns = int(rows.begin()->size());
    MNumericMatrix m(int(rows.size()), columns);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (double v : row)
            m.cell(i, j++) = v;
        ++i;
    }
    return m;
}

// The row count is asserted before a cell is read, so an empty result ends the helper instead of
// being indexed. The assertion leaves only this helper; the calling test goes on.
void expectMatrix(const MNumericMatrix& got, std::initializer_list<std::initializer_list<double>> want)
{
    ASSERT_EQ(got.rowCount(), int(want.size()));
    int i = 0;
    for (const auto& row : want) {
        int j = 0;
        // The index has already moved on when the message is written, hence j - 1 for the cell
        // just compared.
        for (double v : row)
            EXPECT_NEAR(got.cell(i, j++), v, 1e-12) << i << "," << j - 1;
        ++i;
    }
}

// An expression that cannot be evaluated marks the test as failed but still returns a number, so
// the caller's own comparison runs too.
double valueOf(const MExpression& e, double x)
{
    double out = 0;
    EXPECT_TRUE(e.evaluateAt(x, out, 'x'));
    return out;
}

} // namespace

TEST(NumericMatrix, InverseProductTranspose)
{
    expectMatrix(matrix({{2, 1}, {1, 1}}).inverse(), {{1, -1}, {-1, 2}});
    // The zero in the top left corner cannot serve as a pivot, so the rows have to be swapped.
    // This matrix is its own inverse.
    expectMatrix(matrix({{0, 1}, {1, 0}}).inverse(), {{0, 1}, {1, 0}});
    expectMatrix(matrix({{4}}).inverse(), {{0.25}});
    // 1 * 4 - 2 * 2 = 0, so no inverse exists and the refusal is an empty matrix.
    EXPECT_TRUE(matrix({{1, 2}, {2, 4}}).inverse().isEmpty());
    EXPECT_TRUE(matrix({{0}}).inverse().isEmpty());
    EXPECT_TRUE(matrix({{1, 2, 3}, {4, 5, 6}}).inverse().isEmpty());
    // The determinant is 1e-14, not 0. A first column this small still has to count as singular.
    EXPECT_TRUE(matrix({{1e-14, 1}, {1e-14, 2}}).inverse().isEmpty());
    // Equal pivot candidates keep the upper row; the result is the inverse either way.
    const MNumericMatrix tie = matrix({{3, 1}, {-3, 2}});
    // Multiplying back avoids writing out the inverse, whose entries are ninths: the determinant
    // is 3 * 2 + 3 = 9.
    expectMatrix(tie * tie.inverse(), {{1, 0}, {0, 1}});
    expectMatrix(matrix({{1, 2, 3}}) * matrix({{1}, {1}, {1}}), {{6}});
    // Three columns on the left meet two rows on the right, so the product is refused with an
    // empty matrix.
    EXPECT_TRUE((matrix({{1, 2, 3}, {4, 5, 6}}) * matrix({{1, 2, 3}, {4, 5, 6}})).isEmpty());
    const MNumericMatrix t = matrix({{1, 2, 3}, {4, 5, 6}}).transposed();
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.columnCount(), 2);
    EXPECT_EQ(t.cell(2, 1), 6.0);
    EXPECT_TRUE(MNumericMatrix().transposed().isEmpty());
    EXPECT_DOUBLE_EQ(determinant3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), 1);
    // 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 - 9 = -3.
    EXPECT_DOUBLE_EQ(determinant3x3(1, 2, 3, 4, 5, 6, 7, 8, 10), -3);
}

TEST(NumericMatrix, ExactCellsAndInvalidPainting)
{
    // MNumericMatrix counts cells from 0 and MMatrix from 1, so cell (0, 0) here is read back as
    // (1, 1).
    const MMatrix m = matrix({{1.5, 2}}).toMatrix();
    ASSERT_EQ(m.columns(), 2);
    EXPECT_EQ(toLinearText(*m.cell(1, 1)), CString("1.5"));
    EXPECT_EQ(toLinearText(*m.cell(1, 2)), CString("2"));
    EXPECT_TRUE(MNumericMatrix().toMatrix().isEmpty());
    MIntPoint at {0, 0};
    // Even an empty matrix must report a width when drawn without a painter.
    EXPECT_GT(MNumericMatrix().draw(nullptr, at, 1).width(), 0);
}

TEST(Regression, LinearAndFlat)
{
    // With no x set the x values are 1, 2, 3, 4, so y = 2x + 1. Coefficients are indexed by power:
    // [0] is the intercept and [1] the slope.
    const MDataSet y {3, 5, 7, 9};
    const MLinearRegression line(&y, nullptr);
    ASSERT_TRUE(line.fitted());
    EXPECT_NEAR(line.copyCoefficients()[1], 2, 1e-9);
    EXPECT_NEAR(line.copyCoefficients()[0], 1, 1e-9);
    EXPECT_NEAR(line.rSquared(), 1, 1e-12);
    EXPECT_NEAR(line.evaluate(10), 21, 1e-9);
    EXPECT_NEAR(valueOf(line.model(), 10), 21, 1e-9);

    // A flat y has no variation to explain, which would make the usual quotient 0 / 0; the agreed
    // value is 1.
    const MDataSet flat {2, 2, 2};
    const MLinearRegression level(&flat, nullptr);
    ASSERT_TRUE(level.fitted());
    EXPECT_NEAR(level.copyCoefficients()[1], 0, 1e-12);
    EXPECT_EQ(level.rSquared(), 1.0);
}

TEST(Regression, RefusedFitsAreNotModels)
{
    const MDataSet two {1, 2};
    const MDataSet ones {1, 1, 1};
    const MDataSet three {1, 2, 3};
    const MDataSet four {1, 2, 3, 4};
    const MDataSet withZero {2, 0, 8};
    // In order, the refusals are: two points for three coefficients, x values that are all equal,
    // lists of unequal length, a y of 0 without a logarithm, unequal lengths again, a negative x
    // without a logarithm, and no y at all.
    const MQuadraticRegression tooFew(&two, nullptr);
    const MLinearRegression singular(&three, &ones);
    const MLinearRegression unpaired(&three, &four);
    const MExponentialRegression notPositive(&withZero, nullptr);
    const MExponentialRegression expUnpaired(&three, &four);
    const MDataSet xNeg {-1, 1, 2};
    const MLogarithmicRegression logNeg(&three, &xNeg);
    const MLinearRegression noY(nullptr, nullptr);
    const MRegression* refused[] = {&tooFew, &singular, &unpaired, &notPositive, &expUnpaired, &logNeg, &noY};
    for (const MRegression* r : refused) {
        EXPECT_FALSE(r->fitted());
        // The flag starts as true so that only evaluate() can have turned it false.
        bool ok = true;
        EXPECT_EQ(r->evaluate(2, &ok), 0.0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(r->rSquared(), 0.0);
        EXPECT_EQ(toLinearText(r->model()), CString("0"));
    }
}

TEST(Regression, ExponentialAndLogarithmic)
{
    // y = 1 * 2^x on x = 1 ... 4, so a is the factor, b the base, and x = 5 gives 32.
    const MDataSet y {2, 4, 8, 16};
    const MExponentialRegression e(&y, nullptr);
    ASSERT_TRUE(e.fitted());
    EXPECT_NEAR(e.a(), 1, 1e-9);
    EXPECT_NEAR(e.b(), 2, 1e-9);
    EXPECT_NEAR(e.rSquared(), 1, 1e-12);
    EXPECT_NEAR(valueOf(e.model(), 5), 32, 1e-7);

    // y = 0 + 1 * ln x, so the model takes the value 2 at x = e^2.
    const MDataSet ly {0, std::log(2.0), std::log(3.0)};
    const MDataSet lx {1, 2, 3};
    const MLogarithmicRegression l(&ly, &lx);
    ASSERT_TRUE(l.fitted());
    EXPECT_NEAR(l.a(), 0, 1e-9);
    EXPECT_NEAR(l.b(), 1, 1e-9);
    bool ok = true;
    // A fitted model still refuses an x outside its domain.
    l.evaluate(-1, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NEAR(valueOf(l.model(), std::exp(2.0)), 2, 1e-9);
}

TEST(Regression, RoundedModels)
{
    // y = 1.23456 x + 0.5 exactly on x = 1 ... 3.
    const MDataSet y {1.73456, 2.96912, 4.20368};
    const MLinearRegression line(&y, nullptr);
    ASSERT_TRUE(line.fitted());
    // The factor 100 keeps two decimals: 1.23 * 1 + 0.5 = 1.73, where the unrounded line gives
    // 1.73456.
    EXPECT_NEAR(valueOf(line.roundedModel(100), 1), 1.73, 1e-9);
    EXPECT_NEAR(valueOf(line.modelToSignificantDigits(3), 2), 2 * 1.23 + 0.5, 1e-9);

    // A zero coefficient rounds to 0, not to a value that is not a number.
    const MDataSet through {2, 4, 6};
    const MLinearRegression origin(&through, nullptr);
    ASSERT_TRUE(origin.fitted());
    const MExpression rounded = origin.modelToSignificantDigits(3);
    EXPECT_TRUE(rounded.isValid());
    EXPECT_NEAR(valueOf(rounded, 7), 14, 1e-9);
    // y = x^2 leaves the linear and constant coefficients at 0 or at rounding noise, and neither
    // may spoil the rounded model.
    const MDataSet sq {1, 4, 9, 16};
    const MQuadraticRegression q(&sq, nullptr);
    ASSERT_TRUE(q.fitted());
    EXPECT_TRUE(q.modelToSignificantDigits(3).isValid());
    EXPECT_NEAR(valueOf(q.modelToSignificantDigits(3), 5), 25, 1e-9);
    // A constant y means a growth factor of 1, whose logarithm is 0: the zero case for the
    // exponential model.
    const MDataSet flat {5, 5, 5};
    const MExponentialRegression constant(&flat, nullptr);
    ASSERT_TRUE(constant.fitted());
    EXPECT_TRUE(constant.modelToSignificantDigits(3).isValid());
}

} // namespace test_mregression
