#pragma once
// A small dense matrix of doubles for the normal equations of the regressions: product, transpose
// and a Gauss-Jordan inverse with partial pivoting.  Cells count from 0.  Every operation that
// cannot be done gives the empty matrix (no rows), which paints as "Invalid Matrix"; the operands
// are never changed.
#include "values/mprintable.h"

#include <QList>

class MMatrix;

struct MNumericRow
{
    QList<double> values;
    qint32 length = 0;

    // Entries 0 ... length - 1 become value.
    void fill(double value);
    // entry j += factor * other's entry j for j = firstColumn ... length - 1.
    void addMultiple(double factor, const MNumericRow& other, int firstColumn);
};

class MNumericMatrix : public MPrintable
{
public:
    MNumericMatrix() = default;
    MNumericMatrix(int rows, int columns);
    MNumericMatrix(const MNumericMatrix& other) = default;
    MNumericMatrix& operator=(const MNumericMatrix& other) = default;
    ~MNumericMatrix() override;

    void resize(int rows, int columns);
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // No range check.
    double& cell(int row, int column) { return m_rows[row].values[column]; }
    double cell(int row, int column) const { return m_rows.at(row).values.at(column); }

    MNumericMatrix operator*(const MNumericMatrix& right) const;
    MNumericMatrix transposed() const;
    MNumericMatrix inverse() const;
    // The exact matrix of the same cells (whole values as integers).
    MMatrix toMatrix() const;

    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;

private:
    QList<MNumericRow> m_rows;
    qint32 m_rowCount = 0;
    qint32 m_columnCount = 0;
};

// Expansion along the first column, row by row arguments.
double determinant3x3(const double& a11, const double& a12, const double& a13, const double& a21,
    const double& a22, const double& a23, const double& a31, const double& a32, const double& a33);
