#pragma once
// A rectangular array of expressions, shown in brackets or between bars as a determinant, and
// optionally with a dotted separator before its last column (an augmented matrix).  A node of
// kind 18 owns one; the vectors hold their components as an n x 1 matrix.  Cells are addressed
// 1-based from outside.

#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/objects/cobject.h"

#include <QList>

#include <memory>
#include <vector>

class QPen;

class MMatrix : public CObject, public MAttachedKind<MMatrix, MExpression::Matrix>
{
    KELBOR_DECLARE_SERIAL(MMatrix)
public:
    // Largest row or column count a text or a file may ask for.
    static constexpr int maxDimension = 100;

    MMatrix();
    MMatrix(int rows, int columns);
    MMatrix(const MMatrix& other);
    // Reads "[[a, b], [c, d]]"; a text that does not fit leaves the empty matrix.
    explicit MMatrix(const char* text);
    // Every cell becomes the product scalar * cell.
    MMatrix(const MExpression& scalar, const MMatrix& matrix);
    ~MMatrix() override;
    MMatrix& operator=(const MMatrix& other);

    // All cells gone, both flags 0.
    void clear();
    // Keeps the determinant flag, drops the augmented one; cells are the expression 0. A size
    // that is not positive (or above maxDimension) gives the empty matrix.
    void resize(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    bool isEmpty() const { return m_rows <= 0 || m_columns <= 0 || m_cells.empty(); }
    bool hasCells() const { return !isEmpty(); }
    // Null outside 1..rows, 1..columns.
    MExpression* cell(int row, int column);
    const MExpression* cell(int row, int column) const;

    bool isDeterminant() const { return m_isDeterminant != 0; }
    void setDeterminant(bool on) { m_isDeterminant = on ? 1 : 0; }
    bool setDeterminantForm() override
    {
        setDeterminant(true);
        return true;
    }
    bool printAsAugmentedMatrix() const { return m_printAsAugmentedMatrix != 0; }
    void setPrintAsAugmentedMatrix(bool on) { m_printAsAugmentedMatrix = on ? 1 : 0; }

    // Copies into rows 1, 2 (and 3) of the column; nothing when the column or the rows are missing.
    void setColumn(int column, const MExpression& a, const MExpression& b);
    void setColumn(int column, const MExpression& a, const MExpression& b, const MExpression& c);

    // Every cell *= e.
    void multiplyCellsInPlace(const MExpression& e);
    // A copy with every cell *= e (the cell on the left).
    MMatrix rightScalarProduct(const MExpression& e) const;
    // Cell-wise sum nodes; false with out untouched when the shapes differ or either is empty.
    static bool add(const MMatrix& a, const MMatrix& b, MMatrix& out);
    // Product of the shapes; false with out untouched when columns of a differ from rows of b.
    static bool multiply(const MMatrix& a, const MMatrix& b, MMatrix& out);
    static bool canAdd(const MMatrix& a, const MMatrix& b);
    static bool hasSameSize(const MMatrix& a, const MMatrix& b) { return canAdd(a, b); }
    static bool canMultiply(const MMatrix& a, const MMatrix& b);

    // MExpression::transform with the code on every cell.
    void transformCells(MTransformOp operation);
    // True when any cell changed; false for an empty matrix.
    bool removeCellDoubleNegation();

    bool operator==(const MMatrix& other) const;
    bool operator!=(const MMatrix& other) const { return !(*this == other); }
    // h0 rows, h1 columns, h2 the augmented flag, and each cell's hash added to one of them by
    // (row + column) mod 3; all zero for an empty matrix.
    void hashSums(int& h0, int& h1, int& h2) const;

    CString toLinearText() const;
    // The frame's pen: the painter's pen colour, square cap, miter join.
    QPen framePen(QPainter* painter, const QFont& font) const;

    // ---- MAttachedObject ----
    bool isValid() const override;
    bool isFlat() const override { return false; }
    // rows + columns + the determinant flag + the cells' hashes; 0 for an empty matrix.
    qint32 hash() const override;
    bool containsKind(int kind) const override;
    bool largestNumber(double& out) const override;
    void invalidateLayout() override;
    CString linearText() const override { return toLinearText(); }
    // The bracket-text writer takes the linear text as it is.
    CString bracketText() const override { return toLinearText(); }
    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const override;
    void Serialize(CArchive& ar) override;
    void transformParts(MTransformOp operation) override { transformCells(operation); }
    bool addInSum(const MAttachedObject& other) override;
    bool multiplyInProduct(const MAttachedObject& right) override;
    bool scaleBy(const MExpression& factor, bool factorFirst) override;
    bool removeDoubleNegation() override { return removeCellDoubleNegation(); }
    void setDisplayOption(int code) override;

    // ---- MPrintable ----
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    // Every cell, row by row.
    QList<MPrintable*> children() const override;

private:
    std::vector<MExpression> m_cells; // row by row
    qint32 m_rows = 0;
    qint32 m_columns = 0;
    qint32 m_isDeterminant = 0;
    qint32 m_printAsAugmentedMatrix = 0;
};

// The matrix reader of the linear text: "[[a, b], [c, d]]" and "det([[a, b], [c, d]])"; null
// unless the text reads as a non-empty matrix.
std::unique_ptr<MMatrix> readMatrixText(const CString& text);
