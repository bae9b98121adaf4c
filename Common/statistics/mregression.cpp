/*
 * Fits polynomial, exponential and logarithmic curves to paired data and hands them out as values,
 * r-squared or expressions in x. Each constructor runs its class's fit() once; the results stay in
 * m_coefficients or in m_a and m_b, and m_fitted gates the later reads. The double fits end in
 * solveNormalEquations: the exponential and logarithmic classes take logarithms of one variable
 * and leave the rest to a straight-line fit. A second path, exactLeastSquares, repeats a
 * polynomial fit in exact ratios, which the rounding methods use so that binary error does not
 * decide which way a half goes.
 */
#include "Common/statistics/mregression.h"

#include "Common/statistics/mdataset.h"
#include "Common/statistics/mexactratio.h"
#include "foundation/numbers/mnumeric.h"
#include "values/mnumber.h"
#include "values/mterm.h"
#include "values/mtransformop.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

bool isZero(double v)
{
    return approxEqual(v, 0.0, 4.0);
}

// Significant-digit rounding that keeps 0 a number.
double significant(double c, int digits)
{
    return c == 0.0 ? 0.0 : roundToSignificantDigits(c, digits);
}

MExpression power(const MExpression& base, const MExpression& exponent)
{
    return MExpression(MExpression::Power, new MExpression(base), new MExpression(exponent));
}

// Cells of a small matrix: on the stack when they fit, else on the heap.
class Cells
{
public:
    // The cells start at 0 on either branch, and solveNormalEquations relies on it: it writes just
    // the diagonal of the identity matrix. A parabola through 10 points needs 10 * 3 = 30 design
    // cells and stays on the stack; 33 points need 99 and go to the heap.
    explicit Cells(size_t count)
    {
        if (count > kLocal) {
            m_heap.assign(count, 0.0);
            m_data = m_heap.data();
        } else {
            std::fill(m_local, m_local + count, 0.0);
        }
    }
    // m_data may point into the object's own m_local, so a member-wise copy would go on reading
    // the other object's buffer.
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    double& operator[](size_t i) { return m_data[i]; }
    double operator[](size_t i) const { return m_data[i]; }

private:
    static constexpr size_t kLocal = 96;
    double m_local[kLocal];
    std::vector<double> m_heap;
    double* m_data = m_local;
};

// The least-squares solution b = ((X'X)^-1 X') y of the design X (n rows of m columns, row-major),
// computed as the matrix routines compute it, in the same order of operations, so the result is the
// same to the last bit; without a matrix object per step (fits run thousands of times a question).
// False when X'X is singular.
bool solveNormalEquations(const Cells& x, const Cells& y, int n, int m, Cells& b)
{
    // a = X'X, the inverse built beside it by Gauss-Jordan with partial pivoting.
    Cells a(size_t(m) * size_t(m)), inv(size_t(m) * size_t(m));
    auto A = [&a, m](int i, int j) -> double& { return a[size_t(i) * size_t(m) + size_t(j)]; };
    auto I = [&inv, m](int i, int j) -> double& { return inv[size_t(i) * size_t(m) + size_t(j)]; };
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += x[size_t(k) * size_t(m) + size_t(i)] * x[size_t(k) * size_t(m) + size_t(j)];
            A(i, j) = sum;
        }
        // The other cells of the row are already 0, so this completes the identity matrix.
        I(i, i) = 1.0;
    }
    auto swapRows = [m](Cells& v, int r, int s) {
        for (int j = 0; j < m; ++j)
            std::swap(v[size_t(r) * size_t(m) + size_t(j)], v[size_t(s) * size_t(m) + size_t(j)]);
    };
    // Forward elimination: a becomes upper triangular, and inv takes the same row operations,
    // swaps included.
    for (int i = 0; i < m; ++i) {
        int pivot = i;
        double largest = std::fabs(A(i, i));
        for (int k = i + 1; k < m; ++k) {
            if (std::fabs(A(k, i)) > largest) {
                largest = std::fabs(A(k, i));
                pivot = k;
            }
        }
        // A pivot near 0 means the columns depend on each other, for example when all x are equal.
        // A NaN on the diagonal loses no > comparison above, so it stays in largest and is caught
        // here as well.
        if (approxEqual(largest, 0.0, 4.0) || !std::isfinite(largest))
            return false;
        if (pivot != i) {
            swapRows(a, i, pivot);
            swapRows(inv, i, pivot);
        }
        for (int k = i + 1; k < m; ++k) {
            const double r = A(k, i) / (-A(i, i));
            for (int j = i + 1; j < m; ++j)
                A(k, j) += r * A(i, j);
            // Set outright, since the loop above starts right of the pivot column; the factor r
            // was taken from this cell before.
            A(k, i) = 0.0;
            for (int j = 0; j < m; ++j)
                I(k, j) += r * I(i, j);
        }
    }
    // Back substitution from the last column up. Row j of a has just its diagonal left by now, so
    // taking it from row k would change nothing but A(k, j), which is not read again; that is why
    // only inv is updated.
    for (int j = m - 1; j >= 0; --j) {
        const double d = A(j, j);
        for (int k = 0; k < j; ++k) {
            const double r = A(k, j) / (-d);
            for (int c = 0; c < m; ++c)
                I(k, c) += r * I(j, c);
        }
        // Row j is divided by its pivot after the rows above have used it, because their factors r
        // were worked out for the unscaled row.
        for (int c = 0; c < m; ++c)
            I(j, c) *= 1.0 / d;
    }
    // (inverse X') first, then times y.
    Cells p(size_t(m) * size_t(n));
    // x is read with its indices exchanged, which is X' without a transposed copy. Another
    // grouping of the products would give the same value on paper but could differ in the last
    // bits.
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < m; ++k)
                sum += I(i, k) * x[size_t(j) * size_t(m) + size_t(k)];
            p[size_t(i) * size_t(n) + size_t(j)] = sum;
        }
    }
    for (int i = 0; i < m; ++i) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
            sum += p[size_t(i) * size_t(n) + size_t(k)] * y[size_t(k)];
        b[size_t(i)] = sum;
    }
    return true;
}

// Whether rounding c to the digits could go either way on its binary error: c in units of the last
// kept digit lies near a half.
bool roundsNearHalf(double c, int digits)
{
    if (c == 0.0 || !std::isfinite(c))
        return false;
    const int e = int(std::floor(std::log10(std::fabs(c))));
    // With c = 0.12345 and 4 digits, e is -1 and q is 0.12345 / 10^-4 = 1234.5, so f is 0.5 and
    // the rounding could tip. The tolerance grows with q as the binary error does; from 7 digits
    // on it covers the whole unit, and each finite non-zero c counts as near a half.
    const double q = std::fabs(c) / std::pow(10.0, e - digits + 1);
    const double f = q - std::floor(q);
    // A power of ten misjudged by the logarithm puts q outside its digits: the exact fit decides.
    return std::fabs(f - 0.5) <= 1e-6 * std::max(1.0, q) || q < std::pow(10.0, digits - 1) - 1e-6
        || q >= std::pow(10.0, digits) - 1e-6;
}

// The least-squares coefficients of the decimals the data print as, by elimination on the normal
// equations in exact ratios; false when a value has no short decimal, X'X is singular, or a step
// would pass 128 bits.
bool exactLeastSquares(
    const QVector<MExactRatio>& x, const QVector<MExactRatio>& y, int m, QVector<MExactRatio>& b)
{
    const int n = int(y.size());
    // Powers x^0 ... x^(2m - 2) summed, and x^k y summed.
    QVector<MExactRatio> powerSums(2 * m - 1, MExactRatio(qint64(0)));
    QVector<MExactRatio> rhs(m, MExactRatio(qint64(0)));
    for (int i = 0; i < n; ++i) {
        MExactRatio p(qint64(1));
        // Entry (i, j) of X'X is the sum of x^(i + j), so 2m - 1 sums fill the whole matrix. A
        // parabola, m = 3, needs the sums of x^0 to x^4.
        for (int k = 0; k < 2 * m - 1; ++k) {
            powerSums[k] = powerSums[k] + p;
            if (k < m)
                rhs[k] = rhs[k] + p * y[i];
            p = p * x[i];
        }
    }
    // The augmented matrix: m columns of X'X and the right-hand side as column m, so that each row
    // operation carries both.
    QVector<QVector<MExactRatio>> a(m, QVector<MExactRatio>(m + 1));
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j)
            a[i][j] = powerSums[i + j];
        a[i][m] = rhs[i];
    }
    for (int i = 0; i < m; ++i) {
        int pivot = i;
        // Exact ratios lose nothing to a small pivot, so the first non-zero one will do and no
        // search for the largest is needed.
        while (pivot < m && a[pivot][i].isZero())
            ++pivot;
        if (pivot == m)
            return false;
        std::swap(a[i], a[pivot]);
        // Rows above and below the pivot are cleared, which leaves the matrix diagonal and each
        // unknown one division away. Columns left of i are already 0 in the pivot row, so j starts
        // at i.
        for (int k = 0; k < m; ++k) {
            if (k == i || a[k][i].isZero())
                continue;
            const MExactRatio r = a[k][i] / a[i][i];
            for (int j = i; j <= m; ++j)
                a[k][j] = a[k][j] - r * a[i][j];
        }
    }
    b.resize(m);
    for (int i = 0; i < m; ++i) {
        // Validity is tested on the finished quotients, not after each step. When this returns
        // false, b may be partly filled.
        b[i] = a[i][m] / a[i][i];
        if (!b[i].isValid())
            return false;
    }
    return true;
}

} // namespace

// Stores the pointers and leaves m_fitted false; the derived constructor sets it after its own
// fit(). Note the order, y before x.
MRegression::MRegression(const MDataSet* y, const MDataSet* x)
    : m_x(x)
    , m_y(y)
{
}

MRegression::~MRegression() = default;

double MRegression::xAt(int i) const
{
    return m_x ? m_x->at(i) : double(i + 1);
}

// The general route: it builds the model expression on each call and evaluates it. The polynomial,
// exponential and logarithmic classes override it with plain arithmetic. A fitted model without a
// value at x gives kUndefined here.
double MRegression::evaluate(double x, bool* ok) const
{
    double out = 0.0;
    const bool good = m_fitted && model().evaluateAt(x, out, 'x');
    if (ok)
        *ok = good;
    return good ? out : (m_fitted ? MDataSet::kUndefined : 0.0);
}

// Works through the virtual evaluate(), so a derived class gets its own curve measured. Points
// where the curve has no value are left out of both sums, though the mean still counts them.
double MRegression::rSquared() const
{
    if (!m_fitted || !m_y)
        return 0.0;
    const double mean = m_y->mean();
    double sst = 0.0;
    double sse = 0.0;
    for (int i = 0; i < m_y->size(); ++i) {
        bool ok = false;
        const double fitted = evaluate(xAt(i), &ok);
        if (!ok)
            continue;
        const double y = m_y->at(i);
        sst += (y - mean) * (y - mean);
        sse += (y - fitted) * (y - fitted);
    }
    // Must come before the test of sst alone: for y = 5, 5, 5 and a flat fit both sums are 0, and
    // the perfect fit gives 1 instead of the undefined 0 / 0.
    if (isZero(sse) && isZero(sst))
        return 1.0;
    if (isZero(sst))
        return MDataSet::kUndefined;
    return 1.0 - sse / sst;
}

// The coefficient list gets at least one entry even for a negative degree, and a degree below 1
// never reaches fit(). After a failed fit the list is cleared, because fit() may have stored some
// coefficients before it met one that is not finite.
MPolynomialRegression::MPolynomialRegression(int degree, const MDataSet* y, const MDataSet* x)
    : MRegression(y, x)
    , m_degree(degree)
    , m_coefficients(degree + 1 > 0 ? degree + 1 : 1, 0.0)
{
    m_fitted = degree >= 1 && fit();
    if (!m_fitted)
        m_coefficients.fill(0.0);
}

bool MPolynomialRegression::fit()
{
    if (!m_y)
        return false;
    const int n = m_y->size();
    // A curve of degree d needs d + 1 points. As the degree is at least 1, this also turns away an
    // empty data set before xAt(0) is read.
    if (m_degree >= n)
        return false;
    if (m_x && (m_degree >= m_x->size() || m_x->size() != n))
        return false;
    // The normal equations are solved in t = (x - centre) / spread, then the polynomial is
    // written back in x: in x itself, data far from 0 (years near 2000) make X'X too
    // ill-conditioned for doubles and the fitted curve misses the data by thousands.
    double low = xAt(0), high = xAt(0);
    for (int i = 1; i < n; ++i) {
        low = std::min(low, xAt(i));
        high = std::max(high, xAt(i));
    }
    const double centre = (low + high) / 2;
    // When all x are equal, the 1.0 avoids a division by 0; every t is then 0 and the solver
    // reports the singular matrix.
    const double spread = high > low ? (high - low) / 2 : 1.0;
    const int m = m_degree + 1;
    Cells design(static_cast<size_t>(n) * static_cast<size_t>(m));
    Cells observed(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // t runs from -1 to 1. For years 1990 to 2010 the centre is 2000 and the spread 10, so
        // 2005 becomes 0.5.
        const double t = (xAt(i) - centre) / spread;
        double p = 1.0;
        for (int k = 0; k <= m_degree; ++k) {
            design[size_t(i) * size_t(m) + size_t(k)] = p;
            p *= t;
        }
        observed[size_t(i)] = m_y->at(i);
    }
    Cells b(static_cast<size_t>(m));
    if (!solveNormalEquations(design, observed, n, m, b))
        return false;
    // b_k ((x - c) / s)^k = b_k / s^k * sum_j C(k, j) x^j (-c)^(k - j).
    QVector<double> coefficients(m_degree + 1, 0.0);
    // With centre 2, spread 1 and b = (0, 0, 1), the pass k = 2 adds 4, -4 and 1: (x - 2)^2 = 4 -
    // 4x + x^2. Lower powers collect shares from several k, hence the +=.
    for (int k = 0; k <= m_degree; ++k) {
        const double bk = b[size_t(k)] / std::pow(spread, k);
        double binomial = 1.0;
        for (int j = 0; j <= k; ++j) {
            coefficients[j] += bk * binomial * std::pow(-centre, k - j);
            // Steps from C(k, j) to C(k, j + 1); for k = 2 the values run 1, 2, 1.
            binomial = binomial * (k - j) / (j + 1);
        }
    }
    for (int k = 0; k <= m_degree; ++k) {
        if (!std::isfinite(coefficients.at(k)))
            return false;
        m_coefficients[k] = coefficients.at(k);
    }
    return true;
}

// Horner's scheme from the highest power down, without pow(). For coefficients (4, -4, 1) and x =
// 3: 1, then 1 * 3 - 4 = -1, then -1 * 3 + 4 = 1.
double MPolynomialRegression::evaluate(double x, bool* ok) const
{
    if (ok)
        *ok = m_fitted;
    if (!m_fitted)
        return 0.0;
    double v = m_coefficients.at(m_degree);
    for (int k = m_degree - 1; k >= 0; --k)
        v = v * x + m_coefficients.at(k);
    return v;
}

// Writes the terms from the highest power down to the constant. The list must have m_degree + 1
// entries; whether there is a model at all depends on the original fit, not on the list passed in.
MExpression MPolynomialRegression::modelFrom(const QVector<double>& c) const
{
    if (!m_fitted)
        return MExpression(0);
    MExpression sum = MExpression(c.at(m_degree)) * MExpression(MTerm('x', m_degree));
    for (int k = m_degree - 1; k >= 1; --k)
        sum += MExpression(MTerm(MNumber(c.at(k), false))) * MExpression(MTerm('x', k));
    sum += MExpression(MTerm(MNumber(c.at(0), false)));
    sum.transform(MTransformOp::TidyLeaves);
    return sum;
}

MExpression MPolynomialRegression::model() const
{
    return modelFrom(m_coefficients);
}

// Tries the exact fit on each call and falls back on the stored doubles when there is none. The
// list exact may be read only when haveExact is true.
MExpression MPolynomialRegression::roundedModel(int scale) const
{
    QVector<double> c = m_coefficients;
    QVector<MExactRatio> exact;
    const bool haveExact = exactCoefficients(exact);
    for (int k = 0; k < c.size(); ++k)
        c[k] = haveExact ? roundToScaleExactly(exact[k], c[k], scale) : roundToScale(c[k], scale);
    return modelFrom(c);
}

// Solves in x itself, without the centring that fit() needs, since exact ratios do not suffer from
// an ill-conditioned matrix. One value without a valid ratio ends the attempt.
bool MPolynomialRegression::exactCoefficients(QVector<MExactRatio>& out) const
{
    if (!m_fitted || !m_y)
        return false;
    QVector<MExactRatio> x, y;
    for (int i = 0; i < m_y->size(); ++i) {
        x.append(MExactRatio::ofDecimal(xAt(i)));
        y.append(MExactRatio::ofDecimal(m_y->at(i)));
        if (!x.last().isValid() || !y.last().isValid())
            return false;
    }
    return exactLeastSquares(x, y, m_degree + 1, out);
}

QVector<double> MPolynomialRegression::coefficientsToSignificantDigits(int digits) const
{
    QVector<double> c = m_coefficients;
    // A coefficient whose rounding its binary error could tip is rounded from the exact fit of the
    // printed data; the others round alike either way.
    QVector<MExactRatio> exact;
    // The exact fit is made at most once, and not at all when no coefficient is near a half. An
    // unfitted model holds zeros, which never count as near, so it gives zeros back.
    const bool tipping = std::any_of(c.begin(), c.end(), [&](double v) { return roundsNearHalf(v, digits); });
    const bool haveExact = tipping && exactCoefficients(exact);
    for (int k = 0; k < c.size(); ++k) {
        if (haveExact && roundsNearHalf(c[k], digits))
            c[k] = exact[k].isZero() ? 0.0 : roundToSignificantDigitsExactly(exact[k], c[k], digits);
        else
            c[k] = significant(c[k], digits);
    }
    return c;
}

MExpression MPolynomialRegression::modelWithCoefficients(const QVector<double>& coefficients) const
{
    // modelFrom reads entries 0 to m_degree, so a list of another length must stop here.
    if (coefficients.size() != m_degree + 1)
        return MExpression(0);
    return modelFrom(coefficients);
}

MExpression MPolynomialRegression::modelToSignificantDigits(int digits) const
{
    return modelFrom(coefficientsToSignificantDigits(digits));
}

MExponentialRegression::MExponentialRegression(const MDataSet* y, const MDataSet* x)
    : MRegression(y, x)
{
    m_fitted = fit();
    // fit() stores its results before its last test, so a failed fit can leave values that must
    // not stay.
    if (!m_fitted)
        m_a = m_b = m_fitRSquared = 0.0;
}

// Fits ln y = ln a + x ln b and takes exponentials of the two line coefficients. For (1, 6) and
// (2, 12) the slope is ln 2 and the intercept ln 3, so a = 3 and b = 2. The squares minimised are
// those of ln y, so relative errors count, not absolute ones.
bool MExponentialRegression::fit()
{
    if (!m_y || m_y->size() <= 1 || (m_x && m_x->size() != m_y->size()))
        return false;
    MDataSet logs;
    for (double v : *m_y) {
        if (v <= 0.0)
            return false;
        logs.append(std::log(v));
    }
    // The line keeps a pointer to the local logs, so whatever is needed from it, r-squared
    // included, is copied out before this method returns.
    const MLinearRegression line(&logs, m_x);
    if (!line.fitted())
        return false;
    const QVector<double> c = line.copyCoefficients();
    m_a = std::exp(c.at(0));
    m_b = std::exp(c.at(1));
    m_fitRSquared = line.rSquared();
    // exp() can overflow to infinity or underflow to 0, and neither gives a usable curve.
    return std::isfinite(m_a) && std::isfinite(m_b) && m_a != 0.0 && m_b != 0.0;
}

// A power too large for a double, such as 2^2000, counts as no value: *ok is false and the result
// 0.
double MExponentialRegression::evaluate(double x, bool* ok) const
{
    const double v = m_fitted ? m_a * std::pow(m_b, x) : 0.0;
    const bool good = m_fitted && std::isfinite(v);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

double MExponentialRegression::rSquared() const
{
    return m_fitted ? m_fitRSquared : 0.0;
}

MExpression MExponentialRegression::model() const
{
    if (!m_fitted)
        return MExpression(0);
    return MExpression(m_a) * power(MExpression(m_b), MExpression("x"));
}

// a and b are rounded independently, and a small change in b grows with x: b = 1.0456 at 2 digits
// becomes 1.0, which makes the curve flat.
MExpression MExponentialRegression::modelToSignificantDigits(int digits) const
{
    if (!m_fitted)
        return MExpression(0);
    return MExpression(significant(m_a, digits))
        * power(MExpression(significant(m_b, digits)), MExpression("x"));
}

MLogarithmicRegression::MLogarithmicRegression(const MDataSet* y, const MDataSet* x)
    : MRegression(y, x)
{
    m_fitted = fit();
    if (!m_fitted)
        m_a = m_b = m_fitRSquared = 0.0;
}

// Here x is transformed and y is not, so the line's coefficients are a and b as they stand, and
// its r-squared is also that of the curve. For (1, 2) and (10, 5), a = 2 and b = 3 / ln 10, about
// 1.303. One x of 0 or less leaves the model unfitted.
bool MLogarithmicRegression::fit()
{
    if (!m_y || m_y->size() <= 1 || (m_x && m_x->size() != m_y->size()))
        return false;
    MDataSet logs;
    for (int i = 0; i < m_y->size(); ++i) {
        const double x = xAt(i);
        if (x <= 0.0)
            return false;
        logs.append(std::log(x));
    }
    const MLinearRegression line(m_y, &logs);
    if (!line.fitted())
        return false;
    const QVector<double> c = line.copyCoefficients();
    m_a = c.at(0);
    m_b = c.at(1);
    m_fitRSquared = line.rSquared();
    return true;
}

double MLogarithmicRegression::evaluate(double x, bool* ok) const
{
    const bool good = m_fitted && x > 0.0;
    if (ok)
        *ok = good;
    return good ? m_a + m_b * std::log(x) : 0.0;
}

double MLogarithmicRegression::rSquared() const
{
    return m_fitted ? m_fitRSquared : 0.0;
}

MExpression MLogarithmicRegression::model() const
{
    if (!m_fitted)
        return MExpression(0);
    return MExpression(m_a) + MExpression(m_b) * MExpression("ln(x)");
}
