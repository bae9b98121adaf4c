/*
 * Holds a grid of expressions as one vector, row by row, and reads, combines, draws, writes and
 * stores it. Text is first scanned for its shape, then cut into rows and cells that are each
 * parsed as an expression. A non-empty size is set by resize, which refuses counts above
 * maxDimension, or copied from another matrix, so the cell count is rows times columns. Sums and
 * products are built in a separate matrix before they replace the target. Drawing measures the
 * cells to find row heights and column widths, then walks them again to paint them inside the
 * frame.
 */
#include "objects/mmatrix.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mserializabledata.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mscratchpainter.h"
#include "notation/mlayoutfonts.h"
#include "notation/msyntaxcheck.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <string>

KELBOR_IMPLEMENT_SERIAL(MMatrix, CObject, 1)

namespace {

// Version 2 added the block of named values that carries the augmented flag; Serialize still reads
// version 1 records, which end after the cells.
const qint32 kVersion = 2;
const char kAugmentedKey[] = "printAsAugmentedMatrix";
// Painted in place of an empty matrix; it must read as a non-empty matrix itself.
const char kFallbackText[] = "[[Invalid], [Matrix]]";

// Gives readMatrixText the base-class return type that the registration below needs for its
// function pointer.
std::unique_ptr<MAttachedObject> readMatrixObject(const CString& text)
{
    return readMatrixText(text);
}

// The initialiser runs the registration during static initialisation, so no other code has to call
// it.
const bool registered = MAttachedObject::registerKind(
    {MExpression::Matrix, &makeAttached<MMatrix>, &readMatrixObject, nullptr});

// Rows and columns of "[[a,b],[c,d]]" (spaces gone); false unless every row has as many cells as
// the first and the text ends right after the last row's bracket.
bool scanShape(const std::string& s, int& rows, int& columns)
{
    // The shortest text with a cell is "[[a]]", five characters.
    const int n = int(s.size());
    if (n <= 4 || s[0] != '[' || s[1] != '[')
        return false;
    rows = 0;
    columns = 0;
    int i = 2;
    for (;;) {
        // One row: i is just past its "[".
        int depth = 2;
        // Depth 2 means inside the outer bracket and the row's own. A comma deeper down belongs to
        // a cell, so "[[a,[b,c]]]" counts two cells, not three. The row ends when its "]" brings
        // the depth to 1, which leaves i just past that bracket.
        int cells = 1;
        while (i < n && depth >= 2) {
            const char c = s[size_t(i)];
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == ',' && depth == 2)
                ++cells;
            ++i;
        }
        if (depth >= 2)
            return false;
        ++rows;
        if (rows == 1)
            columns = cells;
        else if (cells != columns)
            return false;
        // Tested after each row, so an oversized text is refused here and never reaches resize,
        // which would turn it into an empty matrix without a word.
        if (rows > MMatrix::maxDimension || columns > MMatrix::maxDimension)
            return false;
        // Another row has to start with ",["; adding 2 to i steps over both characters and
        // restores the state the loop expects.
        if (i < n && s[size_t(i)] == ',') {
            if (i + 1 >= n || s[size_t(i + 1)] != '[')
                return false;
            i += 2;
            continue;
        }
        break;
    }
    // Only the outer "]" may be left. For "[[a,b],[c,d]]", 13 characters long, the second row ends
    // with i at 12, which is n - 1.
    return i == n - 1 && s[size_t(i)] == ']';
}

// Pieces of s cut at commas outside square brackets.
std::vector<std::string> splitAtTopCommas(const std::string& s)
{
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        else if (c == ',' && depth == 0) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    // The piece after the last comma is always added, so the result holds at least one string, and
    // a trailing comma yields an empty last piece that readInto refuses.
    parts.push_back(s.substr(start));
    return parts;
}

// Looks only at the first and last character and does not check that they belong together:
// "[a],[b]" would become "a],[b". It is therefore applied only to the whole matrix text or to one
// row.
std::string stripBrackets(const std::string& s)
{
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']')
        return s.substr(1, s.size() - 2);
    return s;
}

// Fills m from the matrix text; false (m cleared) when the text does not fit.
bool readInto(MMatrix& m, const char* text)
{
    // Clearing first means that each early return leaves an empty matrix with both flags 0,
    // whatever m held before.
    m.clear();
    if (!text || !isWellFormedInput(text))
        return false;
    std::string s;
    for (const char* p = text; *p; ++p)
        if (*p != ' ')
            s += *p;
    int rows = 0;
    int columns = 0;
    if (!scanShape(s, rows, columns))
        return false;
    // Both counts are at least 1 and within maxDimension after scanShape, so resize creates all
    // the cells and the pointers from cell in the loop below are not null.
    m.resize(rows, columns);
    const std::vector<std::string> rowTexts = splitAtTopCommas(stripBrackets(s));
    for (int r = 0; r < rows && r < int(rowTexts.size()); ++r) {
        const std::vector<std::string> cellTexts = splitAtTopCommas(stripBrackets(rowTexts[size_t(r)]));
        for (int c = 0; c < columns; ++c) {
            // An empty piece would read as 0.
            if (c >= int(cellTexts.size()) || cellTexts[size_t(c)].empty()) {
                m.clear();
                return false;
            }
            // A cell with an unreadable part would be an invalid matrix.
            MExpression cell(cellTexts[size_t(c)].c_str());
            if (!cell.isValid()) {
                m.clear();
                return false;
            }
            *m.cell(r + 1, c + 1) = std::move(cell);
        }
    }
    return true;
}

} // namespace

std::unique_ptr<MMatrix> readMatrixText(const CString& text)
{
    const char* p = text.constData();
    const int n = text.length();
    // "det(" and ")" take five characters, so n > 5 leaves at least one between them. The prefix
    // may be in upper or lower case but must be the very first thing in the text, since spaces are
    // dropped only later, in readInto.
    const bool determinant = n > 5 && qstrnicmp(p, "det(", 4) == 0 && p[n - 1] == ')';
    auto m = std::make_unique<MMatrix>();
    // The temporary string lives until the whole condition has been evaluated, so its c_str stays
    // valid during readInto. For "det([[a]])" n is 10, and the 5 characters from position 4 are
    // "[[a]]".
    if (!readInto(*m, determinant ? std::string(p + 4, size_t(n - 5)).c_str() : p) || m->isEmpty())
        return nullptr;
    // Set after the reading, because readInto clears the flag.
    m->setDeterminant(determinant);
    return m;
}

// ---------------------------------------------------------------------------------------------
// Construction

MMatrix::MMatrix() = default;

MMatrix::MMatrix(int rows, int columns)
{
    resize(rows, columns);
}

MMatrix::MMatrix(const MMatrix& other)
    : CObject(other)
    , MAttachedKind(other)
{
    *this = other;
}

MMatrix::MMatrix(const char* text)
{
    // The result can be ignored: a failure has already left the matrix empty. The "det(...)" form
    // is known only to readMatrixText and gives an empty matrix here.
    readInto(*this, text);
}

MMatrix::MMatrix(const MExpression& scalar, const MMatrix& matrix)
{
    *this = matrix;
    // The scalar stands on the left, unlike in multiplyCellsInPlace, which keeps the cell on the
    // left. Since the cells are copies, the source matrix is not changed.
    for (MExpression& c : m_cells)
        c = scalar * c;
}

MMatrix::~MMatrix() = default;

MMatrix& MMatrix::operator=(const MMatrix& other)
{
    if (this == &other)
        return *this;
    // The cells are copied aside first, so an exception during the copying leaves this matrix as
    // it was.
    std::vector<MExpression> cells(other.m_cells);
    m_cells = std::move(cells);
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
    // clear resets both flags, so the determinant flag is carried around it. It survives even when
    // the size is refused and the matrix ends up empty. Old cell contents are not kept, also when
    // the size stays the same.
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
    // Turns the 1-based address into a position in the row-by-row vector: in a 2 x 3 matrix
    // cell(2, 3) is 1 * 3 + 2 = 5, the last of six.
    return &m_cells[size_t(row - 1) * size_t(m_columns) + size_t(column - 1)];
}

const MExpression* MMatrix::cell(int row, int column) const
{
    // The non-const overload changes nothing itself, so the cast only avoids a second copy of the
    // range test.
    return const_cast<MMatrix*>(this)->cell(row, column);
}

void MMatrix::setColumn(int column, const MExpression& a, const MExpression& b)
{
    // These tests also guarantee that the cell pointers below are not null. Rows below the second
    // keep their contents.
    if (column < 1 || column > m_columns || m_rows < 2)
        return;
    *cell(1, column) = a;
    *cell(2, column) = b;
}

void MMatrix::setColumn(int column, const MExpression& a, const MExpression& b, const MExpression& c)
{
    if (column < 1 || column > m_columns || m_rows < 3)
        return;
    *cell(1, column) = a;
    *cell(2, column) = b;
    *cell(3, column) = c;
}

// ---------------------------------------------------------------------------------------------
// Arithmetic

void MMatrix::multiplyCellsInPlace(const MExpression& e)
{
    for (MExpression& c : m_cells)
        c *= e;
}

MMatrix MMatrix::rightScalarProduct(const MExpression& e) const
{
    // The product is formed on a copy, so e may even be a cell of this matrix without changing
    // halfway through the loop.
    MMatrix result(*this);
    result.multiplyCellsInPlace(e);
    return result;
}

bool MMatrix::canAdd(const MMatrix& a, const MMatrix& b)
{
    // Two empty matrices cannot be added, and hasSameSize, which forwards here, answers false for
    // them too.
    return !a.isEmpty() && !b.isEmpty() && a.m_rows == b.m_rows && a.m_columns == b.m_columns;
}

bool MMatrix::canMultiply(const MMatrix& a, const MMatrix& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.m_columns == b.m_rows;
}

bool MMatrix::add(const MMatrix& a, const MMatrix& b, MMatrix& out)
{
    if (!canAdd(a, b))
        return false;
    // out may be a or b.
    MMatrix sum(a.m_rows, a.m_columns);
    // Equal shapes put matching cells at the same position in both vectors, so one index is
    // enough.
    for (size_t i = 0; i < sum.m_cells.size(); ++i)
        sum.m_cells[i] = a.m_cells[i] + b.m_cells[i];
    // The target's determinant flag is kept, not that of a or b. The augmented flag is not carried
    // over and ends up 0.
    sum.m_isDeterminant = out.m_isDeterminant;
    out = std::move(sum);
    return true;
}

bool MMatrix::multiply(const MMatrix& a, const MMatrix& b, MMatrix& out)
{
    if (!canMultiply(a, b))
        return false;
    // A 2 x 3 matrix times a 3 x 1 matrix gives 2 x 1. The product is a separate matrix because
    // out may be one of the factors, whose cells are needed until the last entry is done.
    MMatrix product(a.m_rows, b.m_columns);
    for (int i = 1; i <= a.m_rows; ++i) {
        for (int j = 1; j <= b.m_columns; ++j) {
            // The first product starts the sum, so no 0 is added in front. It exists because
            // canMultiply refuses empty matrices.
            MExpression value = *a.cell(i, 1) * *b.cell(1, j);
            for (int k = 2; k <= a.m_columns; ++k)
                value += *a.cell(i, k) * *b.cell(k, j);
            *product.cell(i, j) = std::move(value);
        }
    }
    product.m_isDeterminant = out.m_isDeterminant;
    out = std::move(product);
    return true;
}

void MMatrix::transformCells(MTransformOp operation)
{
    for (MExpression& c : m_cells)
        c.transform(operation);
}

bool MMatrix::removeCellDoubleNegation()
{
    bool changed = false;
    // The call stands on the left of the || so that it runs for every cell; the other way round,
    // the cells after the first change would be skipped.
    for (MExpression& c : m_cells)
        changed = c.removeDoubleNegation() || changed;
    return changed;
}

void MMatrix::setDisplayOption(int code)
{
    for (MExpression& c : m_cells)
        c.setDisplayOption(code, false);
}

void MMatrix::invalidateLayout()
{
    for (MExpression& c : m_cells)
        c.invalidateLayout();
}

// ---------------------------------------------------------------------------------------------
// Questions

bool MMatrix::isValid() const
{
    // The test for emptiness is needed because all_of is true for a range without elements.
    return !isEmpty()
        && std::all_of(m_cells.begin(), m_cells.end(), [](const MExpression& c) { return c.isValid(); });
}

bool MMatrix::largestNumber(double& out) const
{
    if (isEmpty())
        return false;
    double most = 0.0;
    bool any = false;
    for (const MExpression& c : m_cells) {
        double v = 0.0;
        // One cell without a number makes the whole question fail, and out keeps its value.
        if (!c.largestNumber(v))
            return false;
        // The first value is taken whatever it is. If the cells report -5 and -2 the answer is -2,
        // where a comparison with the initial 0.0 would have kept 0.
        if (!any || v > most)
            most = v;
        any = true;
    }
    out = most;
    return true;
}

bool MMatrix::containsKind(int kind) const
{
    return std::any_of(
        m_cells.begin(), m_cells.end(), [kind](const MExpression& c) { return c.containsKind(kind); });
}

bool MMatrix::operator==(const MMatrix& other) const
{
    // The augmented flag is left out on purpose of equality here and of hash, but hashSums
    // includes it. Two matrices that differ only in that flag are therefore equal and can still
    // have different sums.
    if (m_rows != other.m_rows || m_columns != other.m_columns
        || (m_isDeterminant != 0) != (other.m_isDeterminant != 0))
        return false;
    if (isEmpty() || other.isEmpty())
        return isEmpty() == other.isEmpty();
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (!(m_cells[i] == other.m_cells[i]))
            return false;
    return true;
}

qint32 MMatrix::hash() const
{
    if (isEmpty())
        return 0;
    // A plain sum ignores the order of the cells, so [[1, 2]] and [[2, 1]] share a hash; equal
    // hashes do not prove equality. Unsigned arithmetic lets the sum wrap around without undefined
    // behaviour.
    quint32 h = quint32(m_rows) + quint32(m_columns) + (m_isDeterminant != 0 ? 1u : 0u);
    for (const MExpression& c : m_cells)
        h += c.hash();
    return qint32(h);
}

void MMatrix::hashSums(int& h0, int& h1, int& h2) const
{
    if (isEmpty()) {
        h0 = h1 = h2 = 0;
        return;
    }
    // Rows and columns count from 0 here. In a 2 x 2 matrix the first cell goes to h0, the two
    // cells of the other diagonal to h1 and the last cell to h2, so swapping those two goes
    // unnoticed.
    quint32 sums[3] = {quint32(m_rows), quint32(m_columns), m_printAsAugmentedMatrix != 0 ? 1u : 0u};
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            sums[(r + c) % 3] += m_cells[size_t(r) * size_t(m_columns) + size_t(c)].hash();
    h0 = int(sums[0]);
    h1 = int(sums[1]);
    h2 = int(sums[2]);
}

QList<MPrintable*> MMatrix::children() const
{
    QList<MPrintable*> list;
    // The list points into m_cells, so it must not be used after a resize, a clear or an
    // assignment. The cast is needed because the list holds non-const pointers.
    for (const MExpression& c : m_cells)
        list.append(const_cast<MExpression*>(&c));
    return list;
}

// ---------------------------------------------------------------------------------------------
// Text and markup

CString MMatrix::toLinearText() const
{
    // A 2 x 2 determinant becomes "det([[a, b], [c, d]])", the form readMatrixText accepts. The
    // text for an empty matrix lacks the second "[" and is not read back as a matrix.
    CString out(m_isDeterminant ? "det([" : "[");
    if (isEmpty()) {
        out += "Empty Matrix";
    } else {
        for (int r = 1; r <= m_rows; ++r) {
            if (r > 1)
                out += ", ";
            out += "[";
            for (int c = 1; c <= m_columns; ++c) {
                if (c > 1)
                    out += ", ";
                out += ::toLinearText(*cell(r, c));
            }
            out += "]";
        }
    }
    out += "]";
    if (m_isDeterminant)
        out += ")";
    return out;
}

bool MMatrix::hasMarkup(MarkupFormat format) const
{
    if (isEmpty())
        return false;
    // With a single column there is nothing to separate, so the flag is ignored, as it is in
    // markup.
    const bool augmented = m_printAsAugmentedMatrix != 0 && m_columns > 1;
    // The AsciiMath branch of markup has no separator, so an augmented matrix reports that it
    // lacks this format. Ask here before calling markup, which would write the matrix without its
    // line.
    if (augmented && format == MarkupFormat::AsciiMath)
        return false;
    if (augmented && static_cast<int>(format) == 2)
        format = MarkupFormat::Latex;
    return std::all_of(
        m_cells.begin(), m_cells.end(), [format](const MExpression& c) { return c.hasMarkup(format); });
}

CString MMatrix::markup(MarkupFormat format) const
{
    if (isEmpty())
        return CString();
    const bool augmented = m_printAsAugmentedMatrix != 0 && m_columns > 1;
    if (format == MarkupFormat::AsciiMath) {
        // A determinant gives "abs([a,b],[c,d])", with the outer square brackets replaced;
        // otherwise the result is "[[a,b],[c,d]]".
        CString out(m_isDeterminant ? "abs(" : "[");
        for (int r = 1; r <= m_rows; ++r) {
            if (r > 1)
                out += ",";
            out += "[";
            for (int c = 1; c <= m_columns; ++c) {
                if (c > 1)
                    out += ",";
                out += cell(r, c)->markup(MarkupFormat::AsciiMath);
            }
            out += "]";
        }
        out += m_isDeterminant ? ")" : "]";
        return out;
    }
    CString open;
    CString close;
    if (augmented) {
        // The column pattern puts a colon before the last column: three columns give "{rr:r}".
        CString columns("{");
        for (int c = 1; c < m_columns; ++c)
            columns += "r";
        columns += ":r}";
        open = CString(m_isDeterminant ? "\\left|\\begin{array}" : "\\left[\\begin{array}") + columns;
        close = m_isDeterminant ? "\\end{array}\\right|" : "\\end{array}\\right]";
    } else {
        open = m_isDeterminant ? "\\begin{vmatrix}" : "\\begin{bmatrix}";
        close = m_isDeterminant ? "\\end{vmatrix}" : "\\end{bmatrix}";
    }
    CString out(open);
    for (int r = 1; r <= m_rows; ++r) {
        // The row break goes between rows only, so none follows the last one.
        if (r > 1)
            out += "\\\\";
        for (int c = 1; c <= m_columns; ++c) {
            if (c > 1)
                out += "&";
            out += cell(r, c)->markup(MarkupFormat::Latex);
        }
    }
    out += close;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Layout

QPen MMatrix::framePen(QPainter* painter, const QFont& font) const
{
    // Without a painter the colour falls back to black.
    QPen pen(painter ? painter->pen().color() : QColor(Qt::black));
    // The same scaling as lineW in drawWithFont; both must change together, or the frame no longer
    // fits the room measured for it.
    pen.setWidth(scaleRounded(12, absolutePixelSize(font), 240));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

MBoxSize MMatrix::drawWithFont(
    QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const
{
    if (isEmpty()) {
        // The fallback reads as a non-empty matrix, so this recursion is one level deep.
        const MMatrix fallback(kFallbackText);
        // Stops the recursion should the fallback text ever fail to read.
        if (fallback.isEmpty())
            return MBoxSize();
        return fallback.drawWithFont(painter, origin, font, measureOnly);
    }
    const MScratchPainter scratch(painter);
    // With a scratch painter nothing is to be shown, so the call ends after measuring.
    if (scratch.isScratch())
        measureOnly = true;
    const int size = absolutePixelSize(font);
    auto s = [size](int n) { return scaleRounded(n, size, 240); };
    const int padH = s(110);
    const int padV = s(20);
    const int rowGap = s(30);
    const int colGap = s(260);
    const int tick = s(90);
    const int lineW = s(12);

    // First pass: every cell is measured from the same point, because its final place depends on
    // the widest cell of its column and on the boxes of all rows.
    std::vector<MBoxSize> boxes(m_cells.size());
    std::vector<MBoxSize> rowBox(static_cast<size_t>(m_rows));
    std::vector<int> colWidth(static_cast<size_t>(m_columns), 0);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const size_t i = size_t(r) * size_t(m_columns) + size_t(c);
            MIntPoint at(0, 0);
            boxes[i] = MExpressionLayout::drawExpression(
                m_cells[i], painter, at, font, false, false, false, true, false);
            rowBox[size_t(r)] = c == 0 ? boxes[i] : rowBox[size_t(r)].beside(boxes[i]);
            colWidth[size_t(c)] = std::max(colWidth[size_t(c)], boxes[i].width());
        }
    }
    // Gaps lie between columns, line and padding on both sides. With two columns 100 and 140 wide,
    // colGap 260, lineW 12 and padH 110 this gives 260 + 244 + 240 = 744.
    int width = (m_columns - 1) * colGap + 2 * (lineW + padH);
    for (int w : colWidth)
        width += w;
    int height = (m_rows - 1) * rowGap + 2 * (lineW + padV);
    for (const MBoxSize& b : rowBox)
        height += b.height();
    int depth = 0;
    // An odd number of rows puts the matrix on the baseline of its middle row: the depth is that
    // row's depth plus everything below it, down to the frame.
    if (m_rows % 2 == 1) {
        const int middle = m_rows / 2;
        depth = lineW + padV + rowBox[size_t(middle)].depth();
        for (int r = middle + 1; r < m_rows; ++r)
            depth += rowBox[size_t(r)].height() + rowGap;
    } else {
        // An even number has no middle row, so the centre is placed 3/5 of the axis height above
        // the baseline. Height 400 and axis height 60 give 200 - 36 = 164.
        depth = height / 2 - (3 * mathAxisHeight(font)) / 5;
    }
    const MBoxSize box(width, height, depth);
    if (measureOnly)
        return box;

    const int ox = origin.x;
    const int oy = origin.y;
    const int ascent = box.ascent();
    // y grows upwards in these coordinates: going down a row means subtracting.
    const int top = oy + ascent - lineW - padV;
    int above = 0;
    for (int r = 0; r < m_rows; ++r) {
        const int baseline = top - above - rowBox[size_t(r)].ascent();
        int x = ox + lineW + padH;
        for (int c = 0; c < m_columns; ++c) {
            const size_t i = size_t(r) * size_t(m_columns) + size_t(c);
            // Centres the cell in its column: a cell 100 wide in a column of 140 starts 20 to the
            // right.
            MIntPoint at(x + (colWidth[size_t(c)] - boxes[i].width()) / 2, baseline);
            MExpressionLayout::drawExpression(
                m_cells[i], painter, at, font, false, false, false, false, false);
            x += colWidth[size_t(c)] + colGap;
        }
        above += rowBox[size_t(r)].height() + rowGap;
    }

    const QPen pen = framePen(painter, font);
    painter->save();
    painter->setPen(pen);
    // The pen is centred on its path, so the path runs half a line width inside the box. With the
    // top edge at 300, height 400 and lineW 12, yT is 294 and yB is -94, half a line above the
    // bottom edge at -100.
    const int yT = oy + ascent - lineW / 2;
    const int yB = yT + lineW - height;
    // x0 and x1 are the inner ends of the bracket's short arms; the vertical strokes lie one tick
    // further out. A determinant uses the vertical strokes alone.
    const int x0 = ox + lineW / 2 + tick;
    const int x1 = x0 + width - 2 * tick - lineW;
    if (m_isDeterminant) {
        painter->drawLine(QPoint(x0 - tick, yT), QPoint(x0 - tick, yB));
        painter->drawLine(QPoint(x1 + tick, yT), QPoint(x1 + tick, yB));
    } else {
        const QPoint left[] = {{x0, yT}, {x0 - tick, yT}, {x0 - tick, yB}, {x0, yB}};
        const QPoint right[] = {{x1, yT}, {x1 + tick, yT}, {x1 + tick, yB}, {x1, yB}};
        painter->drawPolyline(left, 4);
        painter->drawPolyline(right, 4);
    }
    if (m_printAsAugmentedMatrix != 0) {
        // Starts half a gap left of the first column and steps over every column but the last,
        // which ends in the middle of the last gap. With ox 0 and the widths 100 and 140 from
        // above, -8 + 360 = 352, halfway between 222 and 482.
        int sepX = ox + lineW + padH - colGap / 2;
        for (int c = 0; c + 1 < m_columns; ++c)
            sepX += colWidth[size_t(c)] + colGap;
        QPen dotted(pen);
        dotted.setStyle(Qt::DotLine);
        painter->setPen(dotted);
        // 40 units inside the frame whatever the font size.
        painter->drawLine(QPoint(sepX, oy + ascent - 40), QPoint(sepX, oy - depth + 40));
    }
    painter->restore();
    // Only drawing advances the origin; a measuring call has returned before this and leaves it
    // alone.
    origin.x += width;
    return box;
}

// ---------------------------------------------------------------------------------------------
// Storage

void MMatrix::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_rows);
        ar.writeInt32(m_columns);
        ar.writeInt32(m_isDeterminant);
        // No cell count is written, as the reader works it out from rows and columns. The order of
        // the fields must match the reading half below.
        for (const MExpression& c : m_cells)
            writeExpression(ar, c);
        MSerializeHelper helper;
        helper.putInt(kAugmentedKey, m_printAsAugmentedMatrix);
        helper.store(ar);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // Tested before the next fields are read, since a later version may lay them out differently.
    if (version > kVersion)
        throwFutureVersion();
    const qint32 rows = ar.readInt32();
    const qint32 columns = ar.readInt32();
    const qint32 determinant = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // An empty matrix stores no cells; anything else must be a shape this program makes.
    const bool empty = rows <= 0 || columns <= 0;
    if (!empty && (rows > maxDimension || columns > maxDimension))
        MArchiveEndOfFile().raise();
    // Every cell record takes at least 20 bytes.
    if (!empty)
        ar.requireItems(qint64(rows) * qint64(columns), 20);
    // Built aside, so a damaged record leaves this matrix as it was.
    MMatrix loaded;
    // Set before resize, which keeps this flag but would clear the augmented one; that one is
    // therefore set after the cells.
    loaded.m_isDeterminant = determinant;
    loaded.resize(rows, columns);
    for (MExpression& c : loaded.m_cells)
        readExpression(ar, c);
    if (version >= 2) {
        MSerializeHelper helper;
        helper.load(ar);
        qint32 augmented = 0;
        helper.getInt(kAugmentedKey, augmented);
        loaded.m_printAsAugmentedMatrix = augmented != 0 ? 1 : 0;
    }
    *this = std::move(loaded);
}

bool MMatrix::addInSum(const MAttachedObject& other)
{
    // The kind test comes first and makes the cast valid. On false this matrix is unchanged.
    return other.attachedKind() == kKind && add(*this, static_cast<const MMatrix&>(other), *this);
}

bool MMatrix::multiplyInProduct(const MAttachedObject& right)
{
    // This matrix is the left factor, which matters because the order changes the result; its
    // shape may change as well.
    return right.attachedKind() == kKind && multiply(*this, static_cast<const MMatrix&>(right), *this);
}

bool MMatrix::scaleBy(const MExpression& factor, bool factorFirst)
{
    // The side of the factor is preserved: factor * cell in the first case, cell * factor in the
    // second. An empty matrix also answers true, with nothing to scale.
    if (factorFirst)
        *this = MMatrix(factor, *this);
    else
        multiplyCellsInPlace(factor);
    return true;
}
