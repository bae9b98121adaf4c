/*
 * Builds a grid of maths cells and lays it out as one figure. Cells hold content, margins,
 * alignments and their own four border sides; rows own the cells, while copied rows and columns
 * are views whose setters write through to the same cells. Layout takes column widths first, which
 * also fills out short rows, then row boxes, cell figures, border segments and finally a vertical
 * shift onto the line of maths. A shared edge may be stored on either neighbouring cell and is
 * settled only when drawn. Views and entry pointers are valid only while the table lives.
 */
#include "notation/mtable.h"

#include "figures/mlabelplacement.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "notation/mlabel.h"
#include "notation/mmathobject.h"
#include "values/mpoint.h"

#include <algorithm>

namespace {

MBoxSize measureList(const MMathList& list)
{
    MIntPoint origin(0, 0);
    return list.draw(nullptr, origin, 1);
}

// The content with its top-left corner on the point.
std::unique_ptr<MGeometryElement> makeContentLabel(const MMathList& content, const MPoint& topLeft)
{
    return std::make_unique<MLabel>(content, topLeft, AlignLeft | AlignTop, CString());
}

// Each style pointer is read only when its cell exists, so callers may pass null for the style of
// an absent cell. With both present, widths 10 and 20 give the 20 whichever side it is on.
MElementStyle widerStyle(const MTableEntry* preferred, const MElementStyle* preferredStyle,
    const MTableEntry* other, const MElementStyle* otherStyle)
{
    if (preferred && other)
        return otherStyle->width() > preferredStyle->width() ? *otherStyle : *preferredStyle;
    if (preferred)
        return *preferredStyle;
    if (other)
        return *otherStyle;
    MElementStyle none(0, 0, 0);
    return none;
}

} // namespace

// ---- MTableEntryBorder ----

MTableEntryBorder::MTableEntryBorder()
    : left(0, 0, 0)
    , right(0, 0, 0)
    , top(0, 0, 0)
    , bottom(0, 0, 0)
{
}

MTableEntryBorder::~MTableEntryBorder() = default;

// ---- MTableEntry ----

MTableEntry::MTableEntry() = default;

MTableEntry::~MTableEntry() = default;

void MTableEntry::setContent(const MMathList& content)
{
    m_content = content;
    remeasure();
}

// outerBox reads this stored box, so a change to the content shows in the layout only after this
// has run.
void MTableEntry::remeasure()
{
    m_contentBox = measureList(m_content);
}

void MTableEntry::setMargins(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

MBoxSize MTableEntry::outerBox() const
{
    MBoxSize box(m_contentBox);
    // The arguments add width, height and depth below the baseline. With the default margins of 36
    // the box gains 72 in width and 72 in height, 36 of it below the baseline.
    box.grow(m_left + m_right, m_top + m_bottom, m_bottom);
    return box;
}

// Positions are worked out from the cell's top-left corner with y growing upwards, so moving down
// subtracts. The cell box must carry the column's width and the row's height and ascent, not those
// of this entry alone.
MPoint MTableEntry::contentTopLeft(const MPoint& topLeft, const MBoxSize& cell) const
{
    const MBoxSize& c = m_contentBox;
    double x = topLeft.x;
    switch (m_horizontalAlignment) {
    case AlignCentre:
        // Centres within the space between the margins: a cell 300 wide, content 100 and margins
        // of 36 leave 128, so the content starts at 64 + 36 = 100.
        x += (cell.width() - m_left - m_right - c.width()) / 2.0 + m_left;
        break;
    case AlignRight:
        x += cell.width() - m_right - c.width();
        break;
    default:
        x += m_left;
        break;
    }
    double y = topLeft.y;
    switch (m_verticalAlignment) {
    case AlignTop:
        y -= m_top;
        break;
    case AlignMiddle:
        y -= m_top + (cell.height() - m_bottom - m_top - c.height()) / 2.0;
        break;
    case AlignBottom:
        // Leaves the bottom margin under the content: with cell height 200, content 60 and margin
        // 36 the top lies 104 down and the bottom 164 down.
        y += m_bottom + c.height() - cell.height();
        break;
    default:
        // Baseline-aligned cells of a row share the row's baseline.
        y += c.ascent() - cell.ascent();
        break;
    }
    return MPoint(x, y);
}

std::unique_ptr<MShape> MTableEntry::toShape(const MPoint& topLeft, const MBoxSize& cell) const
{
    auto shape = std::make_unique<MShape>(m_name);
    if (m_background != kNoBackground) {
        auto fill = std::make_unique<MSimplePolygon>(true);
        // The fill spans the whole cell, margins included. Its own outline has width 0, as lines
        // around cells come from the table's border segments.
        const double l = topLeft.x, t = topLeft.y, r = l + cell.width(), b = t - cell.height();
        fill->addPoint(l, t);
        fill->addPoint(r, t);
        fill->addPoint(r, b);
        fill->addPoint(l, b);
        fill->style.setColor(m_background, 255);
        fill->style.setWidth(0);
        shape->addChild(std::move(fill));
    }
    shape->addChild(makeContentLabel(m_content, contentTopLeft(topLeft, cell)));
    return shape;
}

// ---- MTableEntryList ----

MTableEntryList::MTableEntryList(bool ownsEntries)
    : m_ownsEntries(ownsEntries)
{
}

// The ownership flag is not copied and keeps its default of false, so two lists never delete the
// same entries.
MTableEntryList::MTableEntryList(const MTableEntryList& other)
    : CObject()
    , m_entries(other.m_entries)
{
}

// An owning list deletes its own entries here and is a view from then on, even when the source
// owns its entries. The entries taken over stay with their present owner.
MTableEntryList& MTableEntryList::operator=(const MTableEntryList& other)
{
    if (this == &other)
        return *this;
    // Taken before clearing, so that a list cleared here cannot be what is copied.
    std::vector<MTableEntry*> entries = other.m_entries;
    clear();
    m_ownsEntries = false;
    m_entries = std::move(entries);
    return *this;
}

MTableEntryList::~MTableEntryList()
{
    clear();
}

void MTableEntryList::clear()
{
    if (m_ownsEntries)
        for (MTableEntry* entry : m_entries)
            delete entry;
    m_entries.clear();
}

MTableEntry* MTableEntryList::entryAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[size_t(index)] : nullptr;
}

void MTableEntryList::append(MTableEntry* entry)
{
    // Dropping null here lets the loops over the list use every pointer unchecked.
    if (entry)
        m_entries.push_back(entry);
}

void MTableEntryList::setHorizontalAlignment(int alignment)
{
    for (MTableEntry* entry : m_entries)
        entry->setHorizontalAlignment(alignment);
}

void MTableEntryList::setVerticalAlignment(int alignment)
{
    for (MTableEntry* entry : m_entries)
        entry->setVerticalAlignment(alignment);
}

// No remeasuring is needed afterwards, because outerBox adds the margins each time it is asked.
void MTableEntryList::setMargins(int left, int top, int right, int bottom)
{
    for (MTableEntry* entry : m_entries)
        entry->setMargins(left, top, right, bottom);
}

void MTableEntryList::setLeftMargin(int margin)
{
    for (MTableEntry* entry : m_entries)
        entry->setLeftMargin(margin);
}

void MTableEntryList::setTopMargin(int margin)
{
    for (MTableEntry* entry : m_entries)
        entry->setTopMargin(margin);
}

void MTableEntryList::setRightMargin(int margin)
{
    for (MTableEntry* entry : m_entries)
        entry->setRightMargin(margin);
}

void MTableEntryList::setBottomMargin(int margin)
{
    for (MTableEntry* entry : m_entries)
        entry->setBottomMargin(margin);
}

void MTableEntryList::setBackground(int colour)
{
    for (MTableEntry* entry : m_entries)
        entry->setBackground(colour);
}

void MTableEntryList::remeasure()
{
    for (MTableEntry* entry : m_entries)
        entry->remeasure();
}

// ---- MTableRow and MTableColumn ----

MTableRow::MTableRow(bool ownsEntries)
    : MTableEntryList(ownsEntries)
{
}

MTableRow::~MTableRow() = default;

// Only ever lengthens the row; one that already has n or more entries is left alone.
void MTableRow::ensureEntryCount(int n)
{
    // Entries added to a view would belong to nobody.
    if (!m_ownsEntries)
        return;
    while (count() < n)
        m_entries.push_back(new MTableEntry);
}

// Baseline-aligned cells are joined side by side, so the highest ascent and deepest descent among
// them count. The other cells contribute only their greatest height, which matters when it exceeds
// the joined one.
MBoxSize MTableRow::box() const
{
    MBoxSize joined;
    int others = 0;
    for (const MTableEntry* entry : m_entries) {
        const MBoxSize outer = entry->outerBox();
        if (entry->verticalAlignment() == MTableEntry::AlignBaseline)
            joined.extendBeside(outer);
        else
            others = std::max(others, outer.height());
    }
    if (others > joined.height()) {
        const int extra = others - joined.height();
        // With a joined height of 100 and another cell of 160, 60 is added, 30 of it below the
        // baseline. For an odd extra the halving rounds down, so the odd unit goes above.
        joined.grow(0, extra, extra / 2);
    }
    // A row box has no width of its own; toShape puts in the column's width for each cell.
    joined.setWidth(0);
    return joined;
}

MTableColumn::MTableColumn()
    : MTableEntryList(false)
{
}

MTableColumn::~MTableColumn() = default;

int MTableColumn::width() const
{
    int widest = 0;
    for (const MTableEntry* entry : m_entries)
        widest = std::max(widest, entry->outerBox().width());
    return widest;
}

// ---- MTable ----

MTable::MTable() = default;

MTable::~MTable() = default;

// Sizes over the limits are cut down to them, and zero or negative sizes add nothing.
void MTable::resize(int rows, int columns)
{
    rows = std::min(rows, kMaxRows);
    columns = std::min(columns, kMaxColumns);
    while (rowCount() < rows)
        m_rows.push_back(std::make_unique<MTableRow>());
    for (auto& row : m_rows)
        row->ensureEntryCount(columns);
}

// Rows can differ in length: resize(2, 3) followed by resize(4, 1) leaves rows of 3, 3, 1 and 1
// entries, and the answer is 3.
int MTable::columnCount() const
{
    int longest = 0;
    for (const auto& row : m_rows)
        longest = std::max(longest, row->count());
    return longest;
}

MTableRow MTable::rowAt(int row) const
{
    // The false matters, since a row constructed without an argument owns its entries.
    if (row < 0 || row >= rowCount())
        return MTableRow(false);
    // Copying an owning row gives a view, so the returned object deletes nothing when it goes
    // away.
    return MTableRow(*m_rows[size_t(row)]);
}

MTableColumn MTable::columnAt(int column)
{
    MTableColumn view;
    if (!validColumn(column))
        return view;
    for (auto& row : m_rows) {
        // Growing before the lookup means no row is skipped, so index i in the view is row i.
        // Asking for a column beyond the present ones widens the whole table.
        row->ensureEntryCount(column + 1);
        view.append(row->entryAt(column));
    }
    return view;
}

MTableEntry* MTable::entryAt(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return m_rows[size_t(row)]->entryAt(column);
}

// Both indices are checked before anything grows. Each entry is allocated separately, so a
// returned pointer stays good while later calls lengthen the rows or add new ones.
MTableEntry* MTable::setEntry(int row, int column, const MMathList& content)
{
    if (!validRow(row) || !validColumn(column))
        return nullptr;
    while (rowCount() < row + 1)
        m_rows.push_back(std::make_unique<MTableRow>());
    for (auto& r : m_rows)
        r->ensureEntryCount(column + 1);
    MTableEntry* entry = entryAt(row, column);
    entry->setContent(content);
    return entry;
}

MTableEntry* MTable::setEntry(int row, int column, const MMathObject& item)
{
    const MMathList line(item);
    return setEntry(row, column, line);
}

void MTable::setRowBorder(int firstColumn, int rowLine, int count, const MElementStyle& style)
{
    const int rows = rowCount();
    if (firstColumn < 0 || rowLine < 0 || count < 1 || rowLine > rows || rows == 0)
        return;
    // Clipped to the columns present: with 4 columns, starting at 3, a count of 5 becomes 1. A
    // start past the end gives zero or less, and the loop does nothing.
    count = std::min(count, columnCount() - firstColumn);
    const bool below = rowLine == rows;
    const MTableRow& row = *m_rows[size_t(below ? rows - 1 : rowLine)];
    for (int j = firstColumn; j < firstColumn + count; ++j) {
        if (MTableEntry* entry = row.entryAt(j))
            (below ? entry->border().bottom : entry->border().top) = style;
    }
}

void MTable::setColumnBorder(int columnLine, int firstRow, int count, const MElementStyle& style)
{
    const int columns = columnCount();
    if (columnLine < 0 || firstRow < 0 || count < 1 || columnLine > columns || columns == 0)
        return;
    count = std::min(count, rowCount() - firstRow);
    if (columnLine == columns) {
        // The right edge does not lengthen short rows, so a row that does not reach the last
        // column gets no line here. Inner lines go through columnAt, which does lengthen them.
        for (int i = firstRow; i < firstRow + count; ++i)
            if (MTableEntry* entry = entryAt(i, columns - 1))
                entry->border().right = style;
        return;
    }
    const MTableColumn column = columnAt(columnLine);
    for (int i = firstRow; i < firstRow + count; ++i)
        if (MTableEntry* entry = column.entryAt(i))
            entry->border().left = style;
}

void MTable::setAllBorders(const MElementStyle& style)
{
    // Short rows are filled out first: cells added later by the layout would otherwise come without
    // their top and bottom lines.
    const int rows = rowCount(), columns = columnCount();
    resize(rows, columns);
    // There is one more line than there are rows or columns, hence the inclusive bounds: 2 rows of
    // 3 cells take 3 row lines and 4 column lines.
    for (int i = 0; i <= rows; ++i)
        setRowBorder(0, i, columns, style);
    for (int j = 0; j <= columns; ++j)
        setColumnBorder(j, 0, rows, style);
}

// Reaches the cells present now; cells added later start with the default alignment, and the same
// holds for margins.
void MTable::setHorizontalAlignment(int alignment)
{
    for (auto& row : m_rows)
        row->setHorizontalAlignment(alignment);
}

void MTable::setMargins(int left, int top, int right, int bottom)
{
    for (auto& row : m_rows)
        row->setMargins(left, top, right, bottom);
}

// At column 0 there is no left cell and at the column count no right one, so the outer edges use
// the single side that exists.
MElementStyle MTable::borderBetweenColumns(int row, int column) const
{
    const MTableEntry* right = entryAt(row, column);
    const MTableEntry* left = entryAt(row, column - 1);
    return widerStyle(
        right, right ? &right->border().left : nullptr, left, left ? &left->border().right : nullptr);
}

// The column may also lie just outside the table, as the corner handling in toShape asks for; both
// cells are then absent and the width is 0.
MElementStyle MTable::borderBetweenRows(int row, int column) const
{
    const MTableEntry* lower = entryAt(row, column);
    const MTableEntry* upper = entryAt(row - 1, column);
    return widerStyle(
        lower, lower ? &lower->border().top : nullptr, upper, upper ? &upper->border().bottom : nullptr);
}

std::unique_ptr<MShape> MTable::toShape()
{
    const int rows = rowCount();
    if (rows == 0)
        return nullptr;
    const int columns = columnCount();
    std::vector<int> widths(size_t(columns), 0);
    // Must come before the row boxes and cell figures: columnAt fills out short rows, so the added
    // cells count in the heights and the unchecked entryAt below finds every cell.
    for (int j = 0; j < columns; ++j)
        widths[size_t(j)] = columnAt(j).width();
    // Left edge of each column and top edge of each row, and the row boxes.
    std::vector<double> xs(size_t(columns) + 1, 0.0), ys(size_t(rows) + 1, 0.0);
    std::vector<MBoxSize> boxes(static_cast<size_t>(rows));
    // The edges are running sums, y going down from 0: widths 100 and 50 give x edges 0, 100, 150,
    // and heights 80 and 60 give y edges 0, -80, -140, a total height of 140.
    for (int j = 0; j < columns; ++j)
        xs[size_t(j) + 1] = xs[size_t(j)] + widths[size_t(j)];
    for (int i = 0; i < rows; ++i) {
        boxes[size_t(i)] = m_rows[size_t(i)]->box();
        ys[size_t(i) + 1] = ys[size_t(i)] - boxes[size_t(i)].height();
    }
    const double totalHeight = -ys[size_t(rows)];

    auto shape = std::make_unique<MShape>();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // All cells in a row share its height and ascent, which is what lines their baselines
            // up.
            MBoxSize cell(boxes[size_t(i)]);
            cell.setWidth(widths[size_t(j)]);
            shape->addChild(entryAt(i, j)->toShape(MPoint(xs[size_t(j)], ys[size_t(i)]), cell));
        }
    }

    const auto addSegment = [&shape](double x1, double y1, double x2, double y2, const MElementStyle& style) {
        // Invisible borders and absent sides both arrive with a width below 1 and leave no
        // segment.
        if (style.width() < 1)
            return;
        auto* segment = new MSimpleLineSegment(x1, y1, x2, y2);
        segment->style = style;
        shape->addChild(segment);
    };
    // Each cell draws only the line above it, and the last row also draws the one below, so no
    // shared line is drawn twice.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const double l = xs[size_t(j)], r = xs[size_t(j) + 1];
            addSegment(l, ys[size_t(i)], r, ys[size_t(i)], borderBetweenRows(i, j));
            if (i == rows - 1)
                addSegment(l, ys[size_t(rows)], r, ys[size_t(rows)], borderBetweenRows(rows, j));
        }
    }
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j <= columns; ++j) {
            const MElementStyle style = borderBetweenColumns(i, j);
            if (style.width() < 1)
                continue;
            // Where no vertical line goes on, the end reaches over half the horizontal lines meeting
            // it, so the corner is closed.
            double top = ys[size_t(i)], bottom = ys[size_t(i) + 1];
            // Horizontal lines of widths 20 and 10 meeting here lengthen the end by 10. At the
            // left edge the column j - 1 is -1, which counts as width 0.
            if (i == 0 || borderBetweenColumns(i - 1, j).width() < 1)
                top += std::max(borderBetweenRows(i, j).width(), borderBetweenRows(i, j - 1).width()) / 2.0;
            if (i == rows - 1 || borderBetweenColumns(i + 1, j).width() < 1)
                bottom
                    -= std::max(borderBetweenRows(i + 1, j).width(), borderBetweenRows(i + 1, j - 1).width())
                    / 2.0;
            addSegment(xs[size_t(j)], top, xs[size_t(j)], bottom, style);
        }
    }

    // The figure so far hangs down from y = 0, so dy lifts it. For a total height of 140,
    // BottomOnLine lifts by 140 and CentredOnLine by 70; a code not listed leaves the top edge on
    // the line.
    double dy = 0;
    switch (m_verticalAlignment) {
    case BottomOnLine:
        dy = totalHeight;
        break;
    case FirstBaselineOnLine:
        dy = boxes[0].ascent();
        break;
    case CentredOnLine:
        dy = totalHeight / 2;
        break;
    case CentredOnMathsAxis: {
        MMathList x;
        if (std::unique_ptr<MMathObject> item = MMathObject::fromLinearText("x"))
            x.appendOwned(item.release());
        // The axis is taken at 11/30 of the ascent of a measured "x", and the table's middle is
        // put there: an ascent of 60 gives 22, plus 70 for a height of 140, so 92.
        dy = measureList(x).ascent() * 11.0 / 30.0 + totalHeight / 2;
        break;
    }
    default:
        break;
    }
    if (dy != 0)
        shape->translate(0, dy);
    // Goes with the shift above: the line of maths meets the figure at its own y = 0.
    shape->setBaselineMode(MShape::OwnZeroIsBaseline);
    return shape;
}

// The previous content of out is lost in either case. Because toShape fills out short rows, the
// table itself may grow here.
void MTable::toMathList(MMathList& out)
{
    out.clear();
    if (std::unique_ptr<MShape> shape = toShape())
        out.appendShape(shape.release());
    else
        out.append(MMathObject("<Table Empty>"));
}
