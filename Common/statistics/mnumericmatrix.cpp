/*
 * Does dense linear algebra on rows of doubles, with the row operations in MNumericRow and the
 * matrix operations built on them. Results go into new matrices, and an operation that cannot be
 * done returns the empty one; product, transpose and inverse pass an empty operand on, so a chain
 * can be tested once at its end. For display the cells are converted to an expression matrix,
 * which does the drawing.
 */
#include "Common/statistics/mnumericmatrix.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "objects/mmatrix.h"
#include "values/mnumber.h"

#include <cmath>
#include <utility>

void MNumericRow::fill(double value)
{
    // length rules, not the size of the list: a short list grows to it, while entries beyond it in
    // a longer list stay as they were.
    for (int j = 0; j < length; ++j) {
        if (j < values.size())
            values[j] = value;
        else
            values.append(value);
    }
}

void MNumericRow::addMultiple(double factor, const MNumericRow& other, int firstColumn)
{
    // There is no range check, so both rows must hold at least length entries. firstColumn lets
    // the elimination skip columns that are already settled.
    for (int j = firstColumn; j < length; ++j)
        values[j] += factor * other.values.at(j);
}

MNumericMatrix::MNumericMatrix(int rows, int columns)
{
    resize(rows, columns);
}

MNumericMatrix::~MNumericMatrix() = default;

void MNumericMatrix::resize(int rows, int columns)
{
    if (rows <= 0 || columns <= 0) {
        m_rows.clear();
        m_rowCount = 0;
        m_columnCount = 0;
        return;
    }
    m_rowCount = rows;
    m_columnCount = columns;
    // Rows are added but not taken away when the matrix shrinks, so loops must run to m_rowCount
    // and not to m_rows.size(). All cells in use are set to zero; earlier contents do not survive.
    while (m_rows.size() < rows)
        m_rows.append(MNumericRow());
    for (int i = 0; i < rows; ++i) {
        m_rows[i].length = columns;
        m_rows[i].fill(0.0);
    }
}

MNumericMatrix MNumericMatrix::operator*(const MNumericMatrix& right) const
{
    if (isEmpty() || right.isEmpty() || m_columnCount != right.m_rowCount)
        return MNumericMatrix();
    MNumericMatrix product(m_rowCount, right.m_columnCount);
    for (int i = 0; i < m_rowCount; ++i) {
        for (int j = 0; j < right.m_columnCount; ++j) {
            double sum = 0.0;
            for (int k = 0; k < m_columnCount; ++k)
                sum += cell(i, k) * right.cell(k, j);
            product.cell(i, j) = sum;
        }
    }
    return product;
}

MNumericMatrix MNumericMatrix::transposed() const
{
    if (isEmpty())
        return MNumericMatrix();
    MNumericMatrix t(m_columnCount, m_rowCount);
    for (int i = 0; i < m_rowCount; ++i) {
        for (int j = 0; j < m_columnCount; ++j)
            t.cell(j, i) = cell(i, j);
    }
    return t;
}

MNumericMatrix MNumericMatrix::inverse() const
{
    if (isEmpty() || m_rowCount != m_columnCount)
        return MNumericMatrix();
    const int n = m_rowCount;
    if (n == 1) {
        const double a = cell(0, 0);
        if (approxEqual(a, 0.0, 4.0))
            return MNumericMatrix();
        MNumericMatrix r(1, 1);
        r.cell(0, 0) = 1.0 / a;
        return r;
    }
    // The copy is brought to upper triangular form while identity receives the same row
    // operations, and so turns into the inverse.
    MNumericMatrix a(*this);
    MNumericMatrix identity(n, n);
    for (int i = 0; i < n; ++i)
        identity.cell(i, i) = 1.0;
    for (int i = 0; i < n; ++i) {
        // The entry of largest size at or below the diagonal becomes the pivot. This keeps the
        // factors at most 1 in size and handles a zero on the diagonal, as in the rows (0, 1) and
        // (1, 0).
        int pivot = i;
        double largest = std::fabs(a.cell(i, i));
        for (int k = i + 1; k < n; ++k) {
            if (std::fabs(a.cell(k, i)) > largest) {
                largest = std::fabs(a.cell(k, i));
                pivot = k;
            }
        }
        // No usable pivot in the column means that the matrix is singular to working precision. A
        // NaN on the diagonal wins no comparison, stays in largest and is caught by the second
        // test.
        if (approxEqual(largest, 0.0, 4.0) || !std::isfinite(largest))
            return MNumericMatrix();
        if (pivot != i) {
            std::swap(a.m_rows[i], a.m_rows[pivot]);
            std::swap(identity.m_rows[i], identity.m_rows[pivot]);
        }
        for (int k = i + 1; k < n; ++k) {
            // For the rows (2, 1) and (4, 3) the swap puts (4, 3) on top and r is 2 / -4 = -0.5.
            // The lower row becomes (0, -0.5), and its row in identity goes from (1, 0) to (1,
            // -0.5).
            const double r = a.cell(k, i) / (-a.cell(i, i));
            a.m_rows[k].addMultiple(r, a.m_rows[i], i + 1);
            a.cell(k, i) = 0.0;
            identity.m_rows[k].addMultiple(r, identity.m_rows[i], 0);
        }
    }
    for (int j = n - 1; j >= 0; --j) {
        const double d = a.cell(j, j);
        // Clears column j above the diagonal, last column first. Row j must still be unscaled
        // here, because the factor already divides by d. In the example the factor is 3 / 0.5 = 6,
        // and the finished inverse has the rows (1.5, -0.5) and (-2, 1).
        for (int k = 0; k < j; ++k)
            identity.m_rows[k].addMultiple(a.cell(k, j) / (-d), identity.m_rows[j], 0);
        for (int c = 0; c < n; ++c)
            identity.cell(j, c) *= 1.0 / d;
    }
    return identity;
}

MMatrix MNumericMatrix::toMatrix() const
{
    if (isEmpty())
        return MMatrix();
    MMatrix m(m_rowCount, m_columnCount);
    for (int i = 0; i < m_rowCount; ++i) {
        // MMatrix counts its cells from 1, this class from 0.
        for (int j = 0; j < m_columnCount; ++j)
            *m.cell(i + 1, j + 1) = MExpression(MNumber(cell(i, j), false));
    }
    return m;
}

MBoxSize MNumericMatrix::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    if (isEmpty())
        return drawTextBox(painter, baseFont(), QStringLiteral("Invalid Matrix"), position, measureOnly != 0);
    return toMatrix().drawWithFont(painter, position, baseFont(), measureOnly != 0);
}

double determinant3x3(const double& a11, const double& a12, const double& a13, const double& a21,
    const double& a22, const double& a23, const double& a31, const double& a32, const double& a33)
{
    // Each first-column entry multiplies the determinant left after striking its row and column;
    // the middle term is subtracted because the signs alternate down the column.
    return a11 * (a22 * a33 - a23 * a32) - a21 * (a12 * a33 - a13 * a32) + a31 * (a12 * a23 - a13 * a22);
}
