#pragma once
// Tables: a grid of cells, each a line of maths with margins, alignments, per-side borders and an
// optional background.  A table is never painted itself: it is laid out once into a figure (one
// sub-figure per cell, then the border segments) and that figure goes into a line of maths.
//
// Lengths are layout units (twips), y up; colours 0x00BBGGRR.  None of these classes is stored.
#include "figures/melementstyle.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"
#include "notation/mmathlist.h"

#include <memory>
#include <vector>

class MMathObject;
class MPoint;
class MShape;

// The four border styles of a cell.  A new border is invisible: black, opaque, width 0.
class MTableEntryBorder : public CObject
{
public:
    MTableEntryBorder();
    ~MTableEntryBorder() override;

    MElementStyle left;
    MElementStyle right;
    MElementStyle top;
    MElementStyle bottom;
};

class MTableEntry : public CObject
{
public:
    enum VerticalAlignment { AlignBaseline = 1, AlignMiddle = 2, AlignTop = 3, AlignBottom = 4 };
    enum HorizontalAlignment { AlignLeft = 1, AlignCentre = 2, AlignRight = 3 };
    static constexpr int kDefaultMargin = 36;
    // The background colour that means none.
    static constexpr int kNoBackground = 0xFFFFFF;

    MTableEntry();
    ~MTableEntry() override;

    const MMathList& content() const { return m_content; }
    // For restyling in place; remeasure afterwards, the stored box does not follow by itself.
    MMathList& content() { return m_content; }
    // Copies the content and measures it without a painter.
    void setContent(const MMathList& content);
    const MBoxSize& contentBox() const { return m_contentBox; }
    // The content's box measured again (after the content was restyled from outside).
    void remeasure();

    const CString& name() const { return m_name; }
    void setName(const CString& name) { m_name = name; }

    int leftMargin() const { return m_left; }
    int topMargin() const { return m_top; }
    int rightMargin() const { return m_right; }
    int bottomMargin() const { return m_bottom; }
    void setMargins(int left, int top, int right, int bottom);
    void setLeftMargin(int margin) { m_left = margin; }
    void setTopMargin(int margin) { m_top = margin; }
    void setRightMargin(int margin) { m_right = margin; }
    void setBottomMargin(int margin) { m_bottom = margin; }

    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int alignment) { m_verticalAlignment = alignment; }
    int horizontalAlignment() const { return m_horizontalAlignment; }
    void setHorizontalAlignment(int alignment) { m_horizontalAlignment = alignment; }

    MTableEntryBorder& border() { return m_border; }
    const MTableEntryBorder& border() const { return m_border; }

    int background() const { return m_background; }
    void setBackground(int colour) { m_background = colour; }

    // The content box with the margins around it; the bottom margin lies below the baseline.
    MBoxSize outerBox() const;
    // The cell's figure for a cell whose top-left corner is topLeft and whose box is cell: the
    // background polygon when there is one, then the content placed by the alignments.
    std::unique_ptr<MShape> toShape(const MPoint& topLeft, const MBoxSize& cell) const;
    // Where toShape puts the content's top-left corner.
    MPoint contentTopLeft(const MPoint& topLeft, const MBoxSize& cell) const;

private:
    MMathList m_content;
    MBoxSize m_contentBox;
    CString m_name;
    qint32 m_left = kDefaultMargin;
    qint32 m_top = kDefaultMargin;
    qint32 m_right = kDefaultMargin;
    qint32 m_bottom = kDefaultMargin;
    qint32 m_verticalAlignment = AlignBaseline;
    qint32 m_horizontalAlignment = AlignLeft;
    MTableEntryBorder m_border;
    qint32 m_background = kNoBackground;
};

// A run of entries that either owns them (a row of a table) or only looks at them (a view).
// Copying always makes a view of the same entries.
class MTableEntryList : public CObject
{
public:
    explicit MTableEntryList(bool ownsEntries = false);
    MTableEntryList(const MTableEntryList& other);
    MTableEntryList& operator=(const MTableEntryList& other);
    ~MTableEntryList() override;

    bool ownsEntries() const { return m_ownsEntries; }
    // An owning list deletes its entries; a view just forgets them.
    void clear();
    int count() const { return int(m_entries.size()); }
    // Null when absent.
    MTableEntry* entryAt(int index) const;
    // An owning list takes the entry over.
    void append(MTableEntry* entry);

    void setHorizontalAlignment(int alignment);
    void setVerticalAlignment(int alignment);
    void setMargins(int left, int top, int right, int bottom);
    void setLeftMargin(int margin);
    void setTopMargin(int margin);
    void setRightMargin(int margin);
    void setBottomMargin(int margin);
    void setBackground(int colour);
    void remeasure();

protected:
    std::vector<MTableEntry*> m_entries;
    bool m_ownsEntries = false;
};

class MTableRow : public MTableEntryList
{
public:
    // A new row owns its entries.
    explicit MTableRow(bool ownsEntries = true);
    MTableRow(const MTableRow& other) = default;
    MTableRow& operator=(const MTableRow& other) = default;
    ~MTableRow() override;

    // Appends default entries until there are n; a view is left as it is.
    void ensureEntryCount(int n);
    // The row's height and depth (width 0): baseline-aligned cells share one baseline, and a taller
    // cell aligned otherwise adds its extra height, half of it below the baseline.
    MBoxSize box() const;
};

// A view of one entry from every row.
class MTableColumn : public MTableEntryList
{
public:
    MTableColumn();
    MTableColumn(const MTableColumn& other) = default;
    MTableColumn& operator=(const MTableColumn& other) = default;
    ~MTableColumn() override;

    // The widest outer box among the entries.
    int width() const;
};

class MTable : public CObject
{
public:
    // How the laid-out figure sits on the line of maths.
    enum VerticalAlignment {
        CentredOnLine = -20,
        BottomOnLine = -30,
        FirstBaselineOnLine = -40,
        CentredOnMathsAxis = -50,
    };
    // Indices at or beyond these are refused like negative ones: one wild index must not build a
    // table of millions of cells.
    static constexpr int kMaxRows = 4096;
    static constexpr int kMaxColumns = 256;

    MTable();
    MTable(const MTable&) = delete;
    MTable& operator=(const MTable&) = delete;
    ~MTable() override;

    // Grows to at least rows rows of at least columns entries each; never shrinks.
    void resize(int rows, int columns);
    int rowCount() const { return int(m_rows.size()); }
    // The length of the longest row.
    int columnCount() const;
    // A view of the row's entries; empty when the row is absent.
    MTableRow rowAt(int row) const;
    // A view of entry column of every row; every row is first grown to column + 1 entries.
    MTableColumn columnAt(int column);
    // Null when absent.
    MTableEntry* entryAt(int row, int column) const;
    // Null for an index out of range (the table is then unchanged); otherwise the table grows as far
    // as needed and the entry gets a copy of the content.
    MTableEntry* setEntry(int row, int column, const MMathList& content);
    MTableEntry* setEntry(int row, int column, const MMathObject& item);

    // Row lines run from 0 (above row 0) to rowCount (below the last row).
    void setRowBorder(int firstColumn, int rowLine, int count, const MElementStyle& style);
    // Column lines run from 0 (left of column 0) to columnCount (right of the last column).
    void setColumnBorder(int columnLine, int firstRow, int count, const MElementStyle& style);
    void setAllBorders(const MElementStyle& style);
    void setHorizontalAlignment(int alignment);
    void setMargins(int left, int top, int right, int bottom);

    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int code) { m_verticalAlignment = code; }

    // The style drawn between cells (row, column - 1) and (row, column): the wider of the two facing
    // sides, the right-hand cell's on a tie; width 0 when neither cell exists.
    MElementStyle borderBetweenColumns(int row, int column) const;
    // Likewise between cells (row - 1, column) and (row, column), the lower cell's on a tie.
    MElementStyle borderBetweenRows(int row, int column) const;

    // The laid-out figure, y = 0 on the line of maths; null for a table without rows.  Rows are
    // first made as long as the longest.
    std::unique_ptr<MShape> toShape();
    // out becomes one figure item of the table, or the text "<Table Empty>".
    void toMathList(MMathList& out);

private:
    static bool validRow(int row) { return row >= 0 && row < kMaxRows; }
    static bool validColumn(int column) { return column >= 0 && column < kMaxColumns; }

    std::vector<std::unique_ptr<MTableRow>> m_rows;
    qint32 m_verticalAlignment = FirstBaselineOnLine;
};
