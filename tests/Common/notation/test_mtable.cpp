// Tables: growth and views, border setters, sizes, the layout into a figure and a golden image.
#include "notation/mtable.h"

#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/painting/mfonts.h"
#include "goldenimage.h"
#include "notation/mlabel.h"
#include "notation/mmathobject.h"
#include "testsupport.h"
#include "values/mpoint.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mtable {

namespace {

// Copies by the string's own length instead of stopping at a terminator, and gives gtest a type it
// can compare and print.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Parses linear text into an object returned by value, because the parsed one dies with its
// unique_ptr here. Text that doesn't parse records a non-fatal failure naming the input, and the
// caller goes on with a default object instead of dereferencing null.
MMathObject expr(const char* linear)
{
    std::unique_ptr<MMathObject> item = MMathObject::fromLinearText(linear);
    EXPECT_TRUE(item) << linear;
    return item ? *item : MMathObject();
}

// Puts the width first, since that is what the border tests vary; the style's constructor takes
// the colour before the width.
MElementStyle line(int width, int colour = 0)
{
    return MElementStyle(colour, width, 0);
}

// Each row as its cells' visible sides, "LRTB" with '.' for an invisible side; rows split by '/'.
std::string sides(const MTable& table)
{
    std::string out;
    for (int i = 0; i < table.rowCount(); ++i) {
        if (i)
            out += '/';
        // The inner loop is bounded by this row's own length, not by columnCount(), so a ragged
        // table prints short rows as short: ".... .... ..../...B" is a row of three cells above a
        // row of one.
        const MTableRow row = table.rowAt(i);
        for (int j = 0; j < row.count(); ++j) {
            const MTableEntryBorder& b = row.entryAt(j)->border();
            if (j)
                out += ' ';
            // Visible means a width above 0. Colour and alpha are not looked at, so a zero-width
            // side prints as '.' whatever its colour.
            out += b.left.width() > 0 ? 'L' : '.';
            out += b.right.width() > 0 ? 'R' : '.';
            out += b.top.width() > 0 ? 'T' : '.';
            out += b.bottom.width() > 0 ? 'B' : '.';
        }
    }
    return out;
}

// Row lengths as "3 3 1".
std::string shapeOf(const MTable& table)
{
    // A table without rows gives the empty string, which is how the refused insertions below show
    // that nothing grew.
    std::string out;
    for (int i = 0; i < table.rowCount(); ++i)
        out += (i ? " " : "") + std::to_string(table.rowAt(i).count());
    return out;
}

// The parts of a table figure sorted by kind, each list in child order. The pointers are borrowed
// from the figure, so the MShape passed to partsOf must outlive this struct.
struct Segments
{
    std::vector<const MSimpleLineSegment*> horizontal, vertical;
    std::vector<const MShape*> cells;
};

Segments partsOf(const MShape& shape)
{
    Segments parts;
    for (int i = 0; i < shape.childCount(); ++i) {
        // Cells are figures of their own and are tested for first; a child that is neither a
        // figure nor a line segment is dropped without notice. A test that must rule out such
        // extras has to compare childCount() as well.
        if (auto* cell = shape.childAtAs<MShape>(i))
            parts.cells.push_back(cell);
        else if (auto* s = shape.childAtAs<MSimpleLineSegment>(i))
            (s->startPoint().y == s->endPoint().y ? parts.horizontal : parts.vertical).push_back(s);
    }
    return parts;
}

// ---- Defaults and sizes ----

TEST(Table, NewEntriesAndTablesHaveTheDocumentedDefaults)
{
    const MTableEntry entry;
    EXPECT_EQ(entry.leftMargin(), 36);
    EXPECT_EQ(entry.topMargin(), 36);
    EXPECT_EQ(entry.rightMargin(), 36);
    EXPECT_EQ(entry.bottomMargin(), 36);
    EXPECT_EQ(entry.verticalAlignment(), MTableEntry::AlignBaseline);
    EXPECT_EQ(entry.horizontalAlignment(), MTableEntry::AlignLeft);
    EXPECT_EQ(entry.background(), 0xFFFFFF);
    for (const MElementStyle* s :
        {&entry.border().left, &entry.border().right, &entry.border().top, &entry.border().bottom}) {
        EXPECT_EQ(s->width(), 0);
        EXPECT_EQ(s->colorValue(), 0);
        EXPECT_EQ(s->alpha(), 255);
    }
    // An empty cell is its margins: 72 wide, 72 high, 36 of it below the baseline.
    EXPECT_EQ(entry.outerBox(), MBoxSize(72, 72, 36));

    MTable table;
    EXPECT_EQ(table.verticalAlignment(), MTable::FirstBaselineOnLine);
    // Growing the table creates default entries, so the column and the row below are measured from
    // the margins of one empty cell.
    table.resize(1, 1);
    EXPECT_EQ(table.columnAt(0).width(), 72);
    // A row's box carries height and depth but a width of 0; widths are a matter for the columns.
    EXPECT_EQ(table.rowAt(0).box(), MBoxSize(0, 72, 36));
}

TEST(Table, OuterBoxAddsTheMarginsAroundTheContent)
{
    MTableEntry entry;
    entry.setContent(MMathList(MMathObject("x+1")));
    const MBoxSize c = entry.contentBox();
    // An unmeasured, zero-sized content box would let the sums below pass without showing that
    // content counts.
    ASSERT_GT(c.width(), 0);
    entry.setMargins(10, 20, 30, 40);
    // The margins go in as left, top, right, bottom. Width grows by 10 + 30, height by 20 + 40,
    // and depth by the bottom 40 alone, since the top margin lies above the baseline. Four
    // different values make a swapped pair show up.
    EXPECT_EQ(entry.outerBox(), MBoxSize(c.width() + 40, c.height() + 60, c.depth() + 40));
}

TEST(Table, RowBoxJoinsBaselineCellsAndMakesRoomForTallerOthers)
{
    struct Cell
    {
        // Vertical alignment codes: 1 baseline, 2 centre, 3 top, 4 bottom. With no content, top is
        // the cell's ascent and bottom its depth.
        int alignment, top, bottom;
    };
    struct Row
    {
        const char* what;
        std::vector<Cell> cells;
        MBoxSize box;
    };
    // Empty cells, so each outer box is (0, top + bottom, bottom).
    const Row rows[] = {
        {"baseline cells: largest ascent and largest depth", {{1, 10, 50}, {1, 40, 5}}, {0, 90, 50}},
        // The taller top-aligned cell (200) exceeds 72 by 128: 64 of it goes below the baseline.
        {"a taller neighbour aligned to the top", {{1, 36, 36}, {3, 100, 100}}, {0, 200, 100}},
        {"a shorter neighbour changes nothing", {{1, 36, 36}, {4, 10, 10}}, {0, 72, 36}},
        {"odd extra height: the depth takes the rounded-down half", {{1, 36, 36}, {2, 50, 23}}, {0, 73, 36}},
        {"no baseline cell: half the tallest below the baseline", {{2, 30, 30}, {3, 45, 45}}, {0, 90, 45}},
        {"no cells", {}, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        MTableRow row;
        // A row built outside a table owns the entries it creates here, so it can grow; a row got
        // from a table cannot.
        row.ensureEntryCount(int(r.cells.size()));
        for (size_t j = 0; j < r.cells.size(); ++j) {
            MTableEntry* e = row.entryAt(int(j));
            e->setVerticalAlignment(r.cells[j].alignment);
            e->setMargins(0, r.cells[j].top, 0, r.cells[j].bottom);
        }
        EXPECT_EQ(row.box(), r.box) << r.what << ": " << str(row.box().debugText());
    }
}

TEST(Table, ATallerNeighbourMakesTheRowAtLeastAsTallAsItsOuterBox)
{
    MTable table;
    table.setEntry(0, 0, MMathList(MMathObject("x")));
    MMathList big(MMathObject("x"));
    // The size has to be set before the list goes into the table, because an entry keeps the box
    // measured when its content was set.
    big.setFontSize(720);
    MTableEntry* tall = table.setEntry(0, 1, big);
    tall->setVerticalAlignment(MTableEntry::AlignTop);
    const MBoxSize baselineOuter = table.entryAt(0, 0)->outerBox();
    const MBoxSize tallOuter = tall->outerBox();
    // The premise of the test: without a taller neighbour the row would simply keep the baseline
    // cell's box, and the formula below would prove nothing.
    ASSERT_GT(tallOuter.height(), baselineOuter.height());
    const MBoxSize box = table.rowAt(0).box();
    EXPECT_EQ(box.height(), tallOuter.height());
    // Half the extra height goes below the baseline, in integer arithmetic, so an odd leftover
    // unit ends up above it.
    EXPECT_EQ(box.depth(), baselineOuter.depth() + (tallOuter.height() - baselineOuter.height()) / 2);
}

TEST(Table, ColumnWidthIsTheWidestOuterWidth)
{
    MTable table;
    table.setEntry(0, 0, MMathList(MMathObject("x")));
    MTableEntry* wide = table.setEntry(1, 0, MMathList(MMathObject("12345+x")));
    wide->setMargins(5, 0, 100, 0);
    // The outer width counts, not the content width: 5 + 100 of horizontal margin on the wide cell
    // against 36 + 36 on the "x" above it.
    EXPECT_EQ(table.columnAt(0).width(), wide->contentBox().width() + 105);
}

// ---- Growth and views ----

TEST(Table, SetEntryGrowsTheTableAndRefusesBadIndices)
{
    const MMathObject item("3x");
    struct Case
    {
        int row, column;
        bool accepted;
        // Expected row lengths afterwards, in the form shapeOf() gives; empty for a refused
        // insertion.
        const char* shape;
    };
    // Valid indices run from 0 up to, but not including, kMaxRows and kMaxColumns. An accepted one
    // grows a fresh table to row + 1 rows of column + 1 cells: (2, 3) gives three rows of four. A
    // refused one must leave the table without rows.
    const Case cases[] = {
        {-1, 0, false, ""},
        {0, -1, false, ""},
        {MTable::kMaxRows, 0, false, ""},
        {0, MTable::kMaxColumns, false, ""},
        {0, 0, true, "1"},
        {2, 3, true, "4 4 4"},
        {1, 1, true, "2 2"},
    };
    for (const Case& c : cases) {
        MTable table;
        MTableEntry* entry = table.setEntry(c.row, c.column, item);
        EXPECT_EQ(entry != nullptr, c.accepted) << c.row << "," << c.column;
        EXPECT_EQ(shapeOf(table), c.shape) << c.row << "," << c.column;
        // A refused insertion returns null, so there is no entry to look at.
        if (!entry)
            continue;
        EXPECT_EQ(entry, table.entryAt(c.row, c.column));
        ASSERT_EQ(entry->content().count(), 1);
        EXPECT_TRUE(*entry->content().itemAt(0) == item);
        EXPECT_EQ(entry->contentBox(), MMathList(item).measure());
        // Walking the full rectangle works because a single insertion into an empty table gives
        // rows of equal length; on a ragged table entryAt() could be asked for a cell that a short
        // row lacks.
        for (int i = 0; i < table.rowCount(); ++i)
            for (int j = 0; j < table.columnCount(); ++j)
                if (i != c.row || j != c.column) {
                    EXPECT_EQ(table.entryAt(i, j)->content().count(), 0) << i << "," << j;
                }
    }
    // The caller's item is a copy source only.
    EXPECT_EQ(str(item.text()), "3x");
}

TEST(Table, SettingAnEntryTwiceKeepsOnlyTheSecondContent)
{
    MTable table;
    // The box is copied out at once, because the next call changes the very entry it belongs to.
    const MBoxSize first = table.setEntry(0, 0, MMathObject("x"))->contentBox();
    MTableEntry* entry = table.setEntry(0, 0, MMathObject("a longer text"));
    ASSERT_EQ(entry->content().count(), 1);
    EXPECT_EQ(str(entry->content().itemAt(0)->textValue()), "a longer text");
    EXPECT_EQ(entry->contentBox(), MMathList(MMathObject("a longer text")).measure());
    EXPECT_GT(entry->contentBox().width(), first.width());
}

TEST(Table, ResizeAndColumnViewsOnlyEverGrowRows)
{
    MTable table;
    table.setEntry(0, 1, expr("a"));
    table.setEntry(2, 0, expr("b"));
    // Insertion lengthens rows just as far as its own column needs: (2, 0) adds rows 1 and 2 with
    // one cell each, and row 0 keeps its two.
    EXPECT_EQ(shapeOf(table), "2 1 1");
    // Asking for a smaller size is no error and removes nothing; resize() sets a minimum for the
    // row count and for each row's length.
    table.resize(1, 1);
    EXPECT_EQ(shapeOf(table), "2 1 1");
    table.resize(4, 3);
    EXPECT_EQ(shapeOf(table), "3 3 3 3");

    MTable ragged;
    ragged.setEntry(0, 1, expr("a"));
    ragged.setEntry(1, 1, expr("b"));
    // Asking for a column has a side effect: rows too short for it are lengthened, here from 2
    // cells to 6, so that the view has an entry for each row.
    const MTableColumn column = ragged.columnAt(5);
    EXPECT_EQ(shapeOf(ragged), "6 6");
    EXPECT_EQ(ragged.columnCount(), 6);
    ASSERT_EQ(column.count(), 2);
    // Within a column view the index is the row number, and the entry is the table's own object,
    // not a copy.
    EXPECT_EQ(column.entryAt(1), ragged.entryAt(1, 5));
    // A wild column is refused instead of growing every row.
    EXPECT_EQ(ragged.columnAt(MTable::kMaxColumns).count(), 0);
    EXPECT_EQ(ragged.columnAt(-1).count(), 0);
    EXPECT_EQ(shapeOf(ragged), "6 6");
}

TEST(Table, ViewsShareEntriesWithoutOwningThem)
{
    MTable table;
    table.resize(2, 2);
    {
        MTableRow view = table.rowAt(1);
        EXPECT_FALSE(view.ownsEntries());
        EXPECT_EQ(view.entryAt(0), table.entryAt(1, 0));
        // Reading past the end of a view gives null and does not grow the row.
        EXPECT_EQ(view.entryAt(2), nullptr);
        // Writes through the view land in the table's entries, which is checked once the view is
        // gone.
        view.setBackground(0x00FF00);
        // A view cannot grow: the new entries would belong to nobody.
        view.ensureEntryCount(5);
        EXPECT_EQ(view.count(), 2);
        // Copying a view copies pointers, so both rows refer to the same entries and neither may
        // delete them.
        MTableRow copy(view);
        EXPECT_EQ(copy.entryAt(1), table.entryAt(1, 1));
    }
    // The views are gone and the entries are still the table's.
    EXPECT_EQ(table.entryAt(1, 1)->background(), 0x00FF00);
    EXPECT_EQ(table.entryAt(0, 0)->background(), 0xFFFFFF);
    // A row index past the end gives an empty row. Unlike columnAt(), rowAt() adds nothing to the
    // table.
    EXPECT_EQ(table.rowAt(7).count(), 0);

    // Assigning onto an owning row deletes what it owned and makes it a view.
    MTableRow owner;
    owner.ensureEntryCount(3);
    owner = table.rowAt(0);
    EXPECT_FALSE(owner.ownsEntries());
    EXPECT_EQ(owner.entryAt(0), table.entryAt(0, 0));
    // Self-assignment must not clear the list before copying from it; the row still has its two
    // shared entries afterwards.
    owner = owner;
    EXPECT_EQ(owner.count(), 2);
}

TEST(Table, TableWideSettersReachEveryEntry)
{
    MTable table;
    table.setEntry(0, 2, expr("a"));
    table.setEntry(1, 0, expr("b"));
    table.setHorizontalAlignment(MTableEntry::AlignRight);
    table.setMargins(1, 2, 3, 4);
    for (int i = 0; i < table.rowCount(); ++i)
        for (int j = 0; j < table.rowAt(i).count(); ++j) {
            const MTableEntry* e = table.entryAt(i, j);
            EXPECT_EQ(e->horizontalAlignment(), MTableEntry::AlignRight);
            // Left 1 plus right 3. The table-wide setter takes its margins in the same left, top,
            // right, bottom order as a single entry.
            EXPECT_EQ(e->outerBox().width(), e->contentBox().width() + 4);
            EXPECT_EQ(e->topMargin(), 2);
            EXPECT_EQ(e->bottomMargin(), 4);
        }
}

TEST(Table, RemeasureFollowsContentRestyledInPlace)
{
    MTable table;
    table.setEntry(0, 0, MMathObject("n"));
    table.setEntry(0, 1, MMathObject("m"));
    const MBoxSize before = table.entryAt(0, 1)->contentBox();
    // content() gives access to the list itself, so the entry isn't told of the new size and its
    // stored box goes stale.
    table.entryAt(0, 1)->content().setFontSize(480);
    EXPECT_EQ(table.entryAt(0, 1)->contentBox(), before);
    // Whoever restyles content in place has to call this before using any box, or rows and columns
    // are still sized for the old content.
    table.rowAt(0).remeasure();
    EXPECT_EQ(table.entryAt(0, 1)->contentBox(), table.entryAt(0, 1)->content().measure());
    EXPECT_GT(table.entryAt(0, 1)->contentBox().height(), before.height());
}

// ---- Borders ----

TEST(Table, RowAndColumnBorderSetters)
{
    struct Case
    {
        const char* what;
        std::function<void(MTable&)> apply;
        const char* sides;
        const char* shape;
    };
    const MElementStyle s = line(12);
    const Case cases[] = {
        {"top line", [&](MTable& t) { t.setRowBorder(0, 0, 3, s); }, "..T. ..T. ..T./.... .... ....", "3 3"},
        {"the line between rows is the lower row's top", [&](MTable& t) { t.setRowBorder(1, 1, 1, s); },
            ".... .... ..../.... ..T. ....", "3 3"},
        {"the last line is the last row's bottom", [&](MTable& t) { t.setRowBorder(0, 2, 2, s); },
            ".... .... ..../...B ...B ....", "3 3"},
        {"count clipped to the columns", [&](MTable& t) { t.setRowBorder(1, 0, 99, s); },
            ".... ..T. ..T./.... .... ....", "3 3"},
        {"row line past the table", [&](MTable& t) { t.setRowBorder(0, 3, 3, s); },
            ".... .... ..../.... .... ....", "3 3"},
        {"negative index", [&](MTable& t) { t.setRowBorder(-1, 0, 3, s); }, ".... .... ..../.... .... ....",
            "3 3"},
        {"zero count", [&](MTable& t) { t.setRowBorder(0, 0, 0, s); }, ".... .... ..../.... .... ....",
            "3 3"},
        {"left line", [&](MTable& t) { t.setColumnBorder(0, 0, 2, s); }, "L... .... ..../L... .... ....",
            "3 3"},
        {"the line between columns is the right cell's left",
            [&](MTable& t) { t.setColumnBorder(2, 1, 5, s); }, ".... .... ..../.... .... L...", "3 3"},
        {"the last line is the last column's right", [&](MTable& t) { t.setColumnBorder(3, 0, 1, s); },
            ".... .... .R../.... .... ....", "3 3"},
        {"column line past the table", [&](MTable& t) { t.setColumnBorder(4, 0, 2, s); },
            ".... .... ..../.... .... ....", "3 3"},
        {"negative first row", [&](MTable& t) { t.setColumnBorder(0, -1, 2, s); },
            ".... .... ..../.... .... ....", "3 3"},
    };
    for (const Case& c : cases) {
        MTable table;
        table.resize(2, 3);
        c.apply(table);
        EXPECT_EQ(sides(table), c.sides) << c.what;
        // The shape is compared too, because a count of 99 or a line past the edge must not add
        // cells.
        EXPECT_EQ(shapeOf(table), c.shape) << c.what;
    }
}

TEST(Table, BorderSettersOnRaggedRows)
{
    const MElementStyle s = line(12);
    MTable table;
    // Gives a first row of three cells and a second row of one.
    table.setEntry(0, 2, expr("a"));
    table.setEntry(1, 0, expr("b"));
    // Missing entries of the short row are skipped.
    table.setRowBorder(0, 2, 3, s);
    EXPECT_EQ(sides(table), ".... .... ..../...B");
    // The right line is on the last column, which the short row does not reach.
    table.setColumnBorder(3, 0, 2, s);
    EXPECT_EQ(sides(table), ".... .... .R../...B");
    // An inner line goes through the column, lengthening the short row.
    table.setColumnBorder(2, 0, 2, s);
    EXPECT_EQ(sides(table), ".... .... LR../...B .... L...");

    MTable empty;
    // Setting a border never creates the first cell: a table without rows stays that way through
    // all three setters.
    empty.setRowBorder(0, 0, 1, s);
    empty.setColumnBorder(0, 0, 1, s);
    empty.setAllBorders(s);
    EXPECT_EQ(empty.rowCount(), 0);

    // All borders fill out short rows first, so the added cells get their lines too.
    MTable all;
    all.setEntry(0, 2, expr("a"));
    all.setEntry(1, 0, expr("b"));
    all.setAllBorders(s);
    // Each cell takes its left and top side; the right side is set in the last column alone and
    // the bottom side in the last row alone, so a shared line isn't stored twice.
    EXPECT_EQ(sides(all), "L.T. L.T. LRT./L.TB L.TB LRTB");
}

TEST(Table, TheWiderOfTwoFacingSidesIsDrawn)
{
    struct Case
    {
        const char* what;
        // Widths of the two sides that face each other across one line; 0 leaves that side
        // invisible.
        int leftCellRight, rightCellLeft;
        bool withLeftCell, withRightCell;
        int width, colour;
    };
    // The left cell's side is red (0x0000FF), the right cell's blue (0xFF0000).
    const Case cases[] = {
        {"right cell's side wider", 8, 12, true, true, 12, 0xFF0000},
        {"left cell's side wider", 20, 12, true, true, 20, 0x0000FF},
        {"a tie goes to the right cell", 12, 12, true, true, 12, 0xFF0000},
        {"only the left cell", 8, 0, true, false, 8, 0x0000FF},
        {"only the right cell", 0, 9, false, true, 9, 0xFF0000},
        {"neither cell", 0, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        MTable table;
        // Row 0 holds the pair at columns 0 and 1 (when wanted); the probe is column 1 of row 0, or a
        // row that does not exist.
        if (c.withLeftCell || c.withRightCell)
            table.resize(1, c.withRightCell ? 2 : 1);
        // In the case with just the right cell, resize(1, 2) has still created the left one; its
        // facing side merely keeps the default width 0 and so loses to the right cell's 9.
        if (c.withLeftCell)
            table.entryAt(0, 0)->border().right = line(c.leftCellRight, 0x0000FF);
        if (c.withRightCell)
            table.entryAt(0, 1)->border().left = line(c.rightCellLeft, 0xFF0000);
        // The arguments are row, then column: the line on the left of column 1 in row 0. With one
        // column that cell doesn't exist and the left neighbour's right side decides; with no
        // cells at all the answer is a style of width 0.
        const MElementStyle between = table.borderBetweenColumns(0, 1);
        EXPECT_EQ(between.width(), c.width) << c.what;
        // With no line to draw, the colour doesn't matter and is not compared.
        if (c.width > 0) {
            EXPECT_EQ(between.colorValue(), c.colour) << c.what;
        }

        // The same rules between rows, the lower cell in place of the right one.
        MTable rows;
        if (c.withLeftCell || c.withRightCell)
            rows.resize(c.withRightCell ? 2 : 1, 1);
        if (c.withLeftCell)
            rows.entryAt(0, 0)->border().bottom = line(c.leftCellRight, 0x0000FF);
        if (c.withRightCell)
            rows.entryAt(1, 0)->border().top = line(c.rightCellLeft, 0xFF0000);
        // Again row, then column: the line above row 1 in column 0, so the upper cell's bottom
        // side meets the lower cell's top side.
        const MElementStyle across = rows.borderBetweenRows(1, 0);
        EXPECT_EQ(across.width(), c.width) << c.what << " (rows)";
        if (c.width > 0) {
            EXPECT_EQ(across.colorValue(), c.colour) << c.what << " (rows)";
        }
    }
}

// ---- Layout ----

TEST(Table, TwoByThreeWithAllBordersLaysOutCellsAndClosedCorners)
{
    // Empty cells: every column is 72 wide and every row 72 high with its baseline 36 down.
    MTable table;
    table.resize(2, 3);
    table.setAllBorders(line(12));
    const std::unique_ptr<MShape> shape = table.toShape();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->baselineMode(), MShape::OwnZeroIsBaseline);
    const Segments parts = partsOf(*shape);
    // One segment for each cell edge, not one long line: three horizontal lines over three columns
    // make 9, four vertical lines over two rows make 8.
    EXPECT_EQ(parts.cells.size(), 6u);
    EXPECT_EQ(parts.horizontal.size(), 9u);
    EXPECT_EQ(parts.vertical.size(), 8u);
    // partsOf() ignores children of other kinds, so the total shows that there are none.
    EXPECT_EQ(shape->childCount(), 6 + 9 + 8);
    // Cells come first, then the horizontal lines, then the vertical ones.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(shape->childAtAs<MShape>(i)) << i;

    // The first row's baseline is on y = 0, so the top edge is at 36.
    std::vector<std::string> horizontal, vertical;
    for (const MSimpleLineSegment* s : parts.horizontal) {
        EXPECT_EQ(s->style.width(), 12);
        // Written as "x1..x2@y". With y growing upwards, the row edges are at 36, 36 - 72 = -36
        // and -36 - 72 = -108.
        horizontal.push_back(std::to_string(int(s->startPoint().x)) + ".."
            + std::to_string(int(s->endPoint().x)) + "@" + std::to_string(int(s->startPoint().y)));
    }
    for (const MSimpleLineSegment* s : parts.vertical)
        vertical.push_back(std::to_string(int(s->startPoint().x)) + "@"
            + std::to_string(int(s->startPoint().y)) + ".." + std::to_string(int(s->endPoint().y)));
    // The horizontal lines may come in any order. The sort is by text, so "144" stands before "72"
    // in the expected list. The vertical lines are left unsorted, which fixes their order as row
    // by row, left to right.
    std::sort(horizontal.begin(), horizontal.end());
    EXPECT_EQ(horizontal,
        std::vector<std::string>({"0..72@-108", "0..72@-36", "0..72@36", "144..216@-108", "144..216@-36",
            "144..216@36", "72..144@-108", "72..144@-36", "72..144@36"}));
    // The first row's lines reach 6 above the top, the last row's 6 below the bottom; where a line
    // goes on into the next row it stops at the row edge.
    EXPECT_EQ(vertical,
        std::vector<std::string>({"0@42..-36", "72@42..-36", "144@42..-36", "216@42..-36", "0@-36..-114",
            "72@-36..-114", "144@-36..-114", "216@-36..-114"}));
}

TEST(Table, VerticalLinesReachOverTheWiderHorizontalLineWhereTheyStart)
{
    // Horizontal lines of width 8 over column 0 and 20 over column 1; one vertical line between the
    // columns of row 1 only, so both its ends meet horizontal lines without a vertical going on.
    MTable table;
    table.resize(2, 2);
    table.setRowBorder(0, 1, 1, line(8));
    table.setRowBorder(1, 1, 1, line(20));
    table.setRowBorder(0, 2, 1, line(4));
    table.setColumnBorder(1, 1, 1, line(6));
    const std::unique_ptr<MShape> shape = table.toShape();
    const Segments parts = partsOf(*shape);
    ASSERT_EQ(parts.vertical.size(), 1u);
    const MSimpleLineSegment* v = parts.vertical[0];
    // Column 0 is 72 wide, and the line lies centred on the column edge, not shifted by its own
    // width of 6.
    EXPECT_DOUBLE_EQ(v->startPoint().x, 72);
    // Row 1 spans y = -36 .. -108: 10 more above (half of 20), 2 more below (half of 4).
    EXPECT_DOUBLE_EQ(v->startPoint().y, -26);
    EXPECT_DOUBLE_EQ(v->endPoint().y, -110);
    EXPECT_EQ(v->style.width(), 6);
    EXPECT_EQ(parts.horizontal.size(), 3u);
}

TEST(Table, VerticalAlignmentCodesMoveTheTable)
{
    // Rows of 72 (baseline 36 down) and 100 high: 172 in all.  The top line shows where the top went.
    const MBoxSize xBox = MMathList(expr("x")).measure();
    struct Case
    {
        int code;
        // Expected y of the table's top edge, with y growing upwards from the text line at 0.
        double top;
    };
    // Bottom on the line lifts the top by the full 172; the first baseline lies 36 down; centring
    // gives 172 / 2 = 86. The maths axis lies 11/30 of the ascent of an "x" above the line, and
    // half the table goes on top of that. Code 0 puts the top edge itself on the line.
    const Case cases[] = {
        {MTable::BottomOnLine, 172},
        {MTable::FirstBaselineOnLine, 36},
        {MTable::CentredOnLine, 86},
        {MTable::CentredOnMathsAxis, xBox.ascent() * 11.0 / 30.0 + 86},
        {0, 0},
    };
    for (const Case& c : cases) {
        MTable table;
        table.resize(2, 1);
        table.entryAt(1, 0)->setMargins(36, 50, 36, 50);
        table.setRowBorder(0, 0, 1, line(2));
        table.setVerticalAlignment(c.code);
        const std::unique_ptr<MShape> shape = table.toShape();
        const Segments parts = partsOf(*shape);
        ASSERT_EQ(parts.horizontal.size(), 1u) << c.code;
        EXPECT_DOUBLE_EQ(parts.horizontal[0]->startPoint().y, c.top) << c.code;
    }
}

TEST(Table, ContentIsPlacedByTheCellsAlignments)
{
    MTableEntry entry;
    entry.setContent(MMathList(MMathObject("x+1")));
    entry.setMargins(10, 20, 30, 40);
    const MBoxSize c = entry.contentBox();
    const MPoint topLeft(100, 500);
    // 400 wide and 300 high with 100 of it below the baseline, so the cell's baseline is 200 under
    // its top edge, at y = 300.
    const MBoxSize cell(400, 300, 100);
    struct Case
    {
        int horizontal, vertical;
        double x, y;
    };
    // Kept as doubles so that centring an odd leftover gives a half unit instead of truncating.
    const double w = c.width(), h = c.height(), a = c.ascent();
    // Left, centre and right are measured within the margins: 100 + 10 = 110, or 100 + 400 - 30 -
    // w. Top is 500 - 20 = 480; bottom sits 40 above the cell's lower edge at 200, plus the
    // content's height. Baseline alignment ignores the top margin.
    const Case cases[] = {
        {1, 3, 110, 480},
        {2, 3, 100 + (400 - 40 - w) / 2 + 10, 480},
        {3, 3, 100 + 400 - 30 - w, 480},
        {1, 2, 110, 500 - (20 + (300 - 60 - h) / 2)},
        {1, 4, 110, 500 + 40 + h - 300},
        // Baseline: the content's baseline lies on the cell's, 200 below the top.
        {1, 1, 110, 500 - 200 + a},
    };
    for (const Case& k : cases) {
        entry.setHorizontalAlignment(k.horizontal);
        entry.setVerticalAlignment(k.vertical);
        const MPoint at = entry.contentTopLeft(topLeft, cell);
        EXPECT_DOUBLE_EQ(at.x, k.x) << k.horizontal << "/" << k.vertical;
        EXPECT_DOUBLE_EQ(at.y, k.y) << k.horizontal << "/" << k.vertical;

        // The cell figure puts its content element there, after the background.
        const std::unique_ptr<MShape> figure = entry.toShape(topLeft, cell);
        // One child, because the default white background adds no fill polygon.
        ASSERT_EQ(figure->childCount(), 1);
        const MIntRect r = figure->childAt(0)->boundingRect();
        // The bounding rectangle has integer coordinates, so it can differ from the exact position
        // by up to a unit.
        EXPECT_NEAR(r.left, k.x, 1) << k.horizontal << "/" << k.vertical;
        EXPECT_NEAR(r.top, k.y, 1) << k.horizontal << "/" << k.vertical;
    }
}

TEST(Table, BackgroundAndNameOfACellFigure)
{
    MTableEntry entry;
    entry.setName("heading");
    entry.setContent(MMathList(MMathObject("n")));
    entry.setBackground(0x00C0FF);
    const std::unique_ptr<MShape> figure = entry.toShape(MPoint(10, 20), MBoxSize(300, 200, 50));
    EXPECT_EQ(str(figure->name()), "heading");
    ASSERT_EQ(figure->childCount(), 2);
    const auto* fill = figure->childAtAs<MSimplePolygon>(0);
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->isFilled());
    EXPECT_EQ(fill->style.colorValue(), 0x00C0FF);
    EXPECT_EQ(fill->style.alpha(), 255);
    EXPECT_EQ(fill->style.width(), 0);
    // Clockwise from the top left. The cell is 300 by 200 from (10, 20), and y grows upwards, so
    // the lower edge is at 20 - 200 = -180.
    const double corners[4][2] = {{10, 20}, {310, 20}, {310, -180}, {10, -180}};
    for (int i = 0; i < 4; ++i) {
        MVector p;
        ASSERT_TRUE(fill->pointAt(i, p));
        EXPECT_DOUBLE_EQ(p.x, corners[i][0]) << i;
        EXPECT_DOUBLE_EQ(p.y, corners[i][1]) << i;
    }
    // The content comes last, as a label anchored by its top-left corner.
    const auto* label = figure->childAtAs<MLabel>(1);
    ASSERT_TRUE(label);
    // The entry's name belongs to the cell's figure; the label inside stays unnamed.
    EXPECT_EQ(str(label->name()), "");
    EXPECT_EQ(label->alignment(), 9);
    const MPoint at = entry.contentTopLeft(MPoint(10, 20), MBoxSize(300, 200, 50));
    EXPECT_DOUBLE_EQ(label->anchor().x, at.x);
    EXPECT_DOUBLE_EQ(label->anchor().y, at.y);
    ASSERT_EQ(label->content().count(), 1);
    EXPECT_EQ(str(label->content().itemAt(0)->textValue()), "n");
}

TEST(Table, BaselineCellsOfARowShareOneBaseline)
{
    MTable table;
    table.setEntry(0, 0, MMathList(MMathObject("x")));
    MMathList big(MMathObject("y"));
    big.setFontSize(600);
    table.setEntry(0, 1, big);
    table.setEntry(0, 2, MMathList(MMathObject("1/2")));
    const std::unique_ptr<MShape> shape = table.toShape();
    // With the first row's baseline on y = 0, every content's baseline is at 0.
    for (int j = 0; j < 3; ++j) {
        const MTableEntry* e = table.entryAt(0, j);
        // Cells precede the border lines and come row by row, so the first three children are row
        // 0's cells in column order.
        const auto* cell = shape->childAtAs<MShape>(j);
        ASSERT_TRUE(cell);
        // The content is the last child whether or not a background polygon comes before it.
        const MIntRect r = cell->childAt(cell->childCount() - 1)->boundingRect();
        // The top edge less the content's ascent is its baseline, which must be 0 for each font
        // size in the row.
        EXPECT_NEAR(r.top - e->contentBox().ascent(), 0, 1) << j;
    }
}

TEST(Table, EmptyTableGivesNoShapeAndTheEmptyText)
{
    MTable table;
    EXPECT_EQ(table.toShape(), nullptr);
    MMathList out;
    // Leftover content that toMathList() has to throw away; it replaces the list instead of
    // appending to it.
    out.append(MMathObject("stale"));
    table.toMathList(out);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.itemAt(0)->kind(), MMathObject::Text);
    EXPECT_EQ(str(out.itemAt(0)->textValue()), "<Table Empty>");

    table.setEntry(0, 0, expr("x"));
    table.toMathList(out);
    ASSERT_EQ(out.count(), 1);
    ASSERT_TRUE(out.singleShape());
    EXPECT_EQ(out.singleShape()->baselineMode(), MShape::OwnZeroIsBaseline);
    EXPECT_EQ(partsOf(*out.singleShape()).cells.size(), 1u);
}

// ---- Painting ----

QImage paintTable(MTable& table)
{
    // An empty table gives no figure, so the table passed in needs at least one cell.
    const std::unique_ptr<MShape> shape = table.toShape();
    const MIntPoint size = shape->size();
    // Three times screen resolution: 1 twip is 0.2 pixels.
    const double scale = 3;
    const int margin = 100;
    // 1440 twips are an inch, so 96 * 3 pixels per inch make 0.2 pixels per twip and the margin of
    // 100 becomes 20 pixels on each side. The + 1 makes up for the cut-off fraction.
    QImage image(int((size.x + 2 * margin) * 96 * scale / 1440) + 1,
        int((size.y + 2 * margin) * 96 * scale / 1440) + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, scale);
    // Negative because y grows upwards in figure coordinates while the image grows downwards.
    const MIntPoint at(margin, -margin);
    shape->paintAt(&painter, &at, false);
    return image;
}

TEST(TableGolden, SmallFrequencyTable)
{
    MTable table;
    table.setEntry(0, 0, MMathObject("Score"));
    table.setEntry(0, 1, MMathObject("Count"));
    table.setEntry(1, 0, MMathObject("7"));
    table.setEntry(1, 1, MMathObject("12"));
    table.setEntry(2, 0, MMathObject("8"));
    table.setEntry(2, 1, MMathObject("3"));
    // The row is a temporary view, but the colour stays, since it is written to the table's own
    // entries.
    table.rowAt(0).setBackground(0xE0E0E0);
    table.setHorizontalAlignment(MTableEntry::AlignCentre);
    // Has to follow the table-wide setter, which would overwrite the alignment of this column
    // again.
    table.columnAt(1).setHorizontalAlignment(MTableEntry::AlignRight);
    table.setAllBorders(line(12));
    // The heavier line under the heading replaces the thin one that setAllBorders() put there; in
    // the opposite order it would be lost.
    table.setRowBorder(0, 1, 2, line(30, 0x800000));
    const QImage image = paintTable(table);
    const QString golden = testsupport::sourceDir() + "/tests/Common/notation/golden/table_small.png";
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(image, golden, &message)) << message.toStdString();
    // Leaves the test when goldens are being written, so the shifted image below is never handed
    // over with the golden's path in such a run.
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden image written";

    // The comparison does notice a line moved by a few pixels.
    EXPECT_FALSE(testsupport::matchesGolden(testsupport::shifted(image, 0, 4), golden, &message));
}

} // namespace

} // namespace test_mtable
