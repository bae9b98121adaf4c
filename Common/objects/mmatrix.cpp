#include "objects/mmatrix.h"

#include "foundation/objects/carchive.h"

#include <QPainter>
#include <QPen>

KELBOR_IMPLEMENT_SERIAL(MMatrix, CObject, 1)

namespace {

std::unique_ptr<MAttachedObject> makeMatrix()
{
    return std::make_unique<MMatrix>();
}

std::unique_ptr<MAttachedObject> readMatrixObject(const CString& text)
{
    return readMatrixText(text);
}

const bool registered
    = MAttachedObject::registerKind({MExpression::Matrix, &makeMatrix, &readMatrixObject, nullptr});

} // namespace

MMatrix* MExpression::matrix() const
{
    return static_cast<MMatrix*>(m_kind == Matrix ? attachedObject() : nullptr);
}

MMatrix::MMatrix() = default;

MMatrix::MMatrix(int rows, int columns)
{
    resize(rows, columns);
}

MMatrix::MMatrix(const MMatrix& other)
    : CObject(other)
    , MAttachedObject(other)
{
    *this = other;
}

MMatrix::MMatrix(const char* text)
{
    Q_UNUSED(text)
}

MMatrix::MMatrix(const MExpression& scalar, const MMatrix& matrix)
{
    *this = matrix;
    for (MExpression& c : m_cells)
        c = scalar * c;
}

MMatrix::~MMatrix() = default;

MMatrix& MMatrix::operator=(const MMatrix& other)
{
    if (this == &other)
        return *this;
    m_cells = other.m_cells;
    m_rows = other.m_rows;
    m_columns = other.m_columns;
    m_isDeterminant = other.m_isDeterminant;
    m_printAsAugmentedMatrix = other.m_printAsAugmentedMatrix;
    return *this;
}

void MMatrix::clear()
{
    m_cells.clear();
    m_rows = m_columns = m_isDeterminant = m_printAsAugmentedMatrix = 0;
}

void MMatrix::resize(int rows, int columns)
{
    const qint32 determinant = m_isDeterminant;
    clear();
    m_isDeterminant = determinant;
    if (rows <= 0 || columns <= 0 || rows > maxDimension || columns > maxDimension)
        return;
    m_rows = rows;
    m_columns = columns;
    m_cells.assign(size_t(rows) * size_t(columns), MExpression(0));
}

MExpression* MMatrix::cell(int row, int column)
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns || m_cells.empty())
        return nullptr;
    return &m_cells[size_t(row - 1) * size_t(m_columns) + size_t(column - 1)];
}

const MExpression* MMatrix::cell(int row, int column) const
{
    return const_cast<MMatrix*>(this)->cell(row, column);
}

void MMatrix::setColumn(int, const MExpression&, const MExpression&) { }
void MMatrix::setColumn(int, const MExpression&, const MExpression&, const MExpression&) { }
void MMatrix::multiplyCellsInPlace(const MExpression&) { }
MMatrix MMatrix::rightScalarProduct(const MExpression&) const
{
    return *this;
}
bool MMatrix::add(const MMatrix&, const MMatrix&, MMatrix&)
{
    return false;
}
bool MMatrix::multiply(const MMatrix&, const MMatrix&, MMatrix&)
{
    return false;
}
bool MMatrix::canAdd(const MMatrix& a, const MMatrix& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.m_rows == b.m_rows && a.m_columns == b.m_columns;
}
bool MMatrix::canMultiply(const MMatrix& a, const MMatrix& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.m_columns == b.m_rows;
}
void MMatrix::transformCells(int) { }
bool MMatrix::removeCellDoubleNegation()
{
    return false;
}
bool MMatrix::operator==(const MMatrix&) const
{
    return false;
}
void MMatrix::hashSums(int& h0, int& h1, int& h2) const
{
    h0 = h1 = h2 = 0;
}
CString MMatrix::toLinearText() const
{
    return CString();
}
QPen MMatrix::framePen(QPainter*, const QFont&) const
{
    return QPen();
}
std::unique_ptr<MAttachedObject> MMatrix::clone() const
{
    return std::make_unique<MMatrix>(*this);
}
void MMatrix::assign(const MAttachedObject& other)
{
    *this = static_cast<const MMatrix&>(other);
}
bool MMatrix::isValid() const
{
    return false;
}
bool MMatrix::equals(const MAttachedObject& other) const
{
    return *this == static_cast<const MMatrix&>(other);
}
qint32 MMatrix::hash() const
{
    return 0;
}
bool MMatrix::containsKind(int) const
{
    return false;
}
bool MMatrix::largestNumber(double&) const
{
    return false;
}
void MMatrix::invalidateLayout() { }
MBoxSize MMatrix::drawWithFont(QPainter*, MIntPoint&, const QFont&, bool) const
{
    return MBoxSize();
}
void MMatrix::Serialize(CArchive&) { }
void MMatrix::setDisplayOption(int) { }
bool MMatrix::hasMarkup(MarkupFormat) const
{
    return false;
}
CString MMatrix::markup(MarkupFormat) const
{
    return CString();
}
QList<MPrintable*> MMatrix::children() const
{
    return {};
}

std::unique_ptr<MMatrix> readMatrixText(const CString&)
{
    return nullptr;
}
