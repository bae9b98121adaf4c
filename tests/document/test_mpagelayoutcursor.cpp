// The layout cursor: column widths, row and page breaks, and the used fraction of the pages.
#include "document/mpagelayoutcursor.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_mpagelayoutcursor {

namespace {

// Letter, 720 margins: PW 10800, PH 14400, lowest y -15120.
MPageLayoutCursor letterCursor()
{
    MPageLayoutCursor cursor;
    cursor.setArea(MIntPoint(12240, 15840), MIntRect(720, 720, 720, 720));
    return cursor;
}

struct Placement
{
    int askWidth;
    int height;
    int mode;
    int wantWidth;
    int wantX;
    int wantY;
    int wantNewPage;
    int wantPage;
};

} // namespace

TEST(MPageLayoutCursorTest, DefaultCursorIsALetterPageWithInchMargins)
{
    MPageLayoutCursor cursor;
    EXPECT_EQ(cursor.pageSize(), MIntPoint(11520, 15120));
    EXPECT_EQ(cursor.margins(), MIntRect(720, 720, 720, 720));
    EXPECT_EQ(cursor.currentPage(), 1);
    EXPECT_EQ(cursor.rowTop(), -720);
    EXPECT_EQ(cursor.rowBottom(), -720);
    EXPECT_EQ(cursor.x(), 720);
}

TEST(MPageLayoutCursorTest, SetAreaRefusesNegativeSizesAndKeepsItsState)
{
    MPageLayoutCursor cursor = letterCursor();
    MIntPoint size(0, 1000), position;
    cursor.place(size, position, MPageLayoutCursor::AutomaticColumns);
    EXPECT_FALSE(cursor.setArea(MIntPoint(-1, 15840), MIntRect(0, 0, 0, 0)));
    EXPECT_FALSE(cursor.setArea(MIntPoint(12240, -1), MIntRect(0, 0, 0, 0)));
    EXPECT_EQ(cursor.pageSize(), MIntPoint(12240, 15840));
    EXPECT_EQ(cursor.rowBottom(), -1720);
    EXPECT_TRUE(cursor.setArea(MIntPoint(12240, 15840), MIntRect(1000, 500, 720, 720)));
    EXPECT_EQ(cursor.x(), 1000);
    EXPECT_EQ(cursor.rowTop(), -500);
}

// One sequence of placements on one cursor: each row depends on the ones before it.
TEST(MPageLayoutCursorTest, PlacementsFlowInRowsAndPages)
{
    MPageLayoutCursor cursor = letterCursor();
    const Placement rows[] = {
        // Full width, then automatic columns of 4320 asked: two columns of 5400.
        {999, 1000, MPageLayoutCursor::FullWidth, 10800, 720, -720, 0, 1},
        {4320, 500, 0, 5400, 720, -1720, 0, 1},
        {4320, 800, 0, 5400, 6120, -1720, 0, 1}, // beside it; the row is as tall as its tallest item
        {4320, 100, 0, 5400, 720, -2520, 0, 1}, // a new row below the lowest item
        {0, 100, 0, 5400, 6120, -2520, 0, 1}, // asking for no width means 4320
        {20000, 100, 0, 10800, 720, -2620, 0, 1}, // wider than the page: one column
        {3000, 100, 0, 3600, 720, -2720, 0, 1}, // three columns of 3600
        {3000, 100, 0, 3600, 4320, -2720, 0, 1},
        {3000, 100, 0, 3600, 7920, -2720, 0, 1}, // ends exactly on the right margin
        // The rest of the page is 15120 - 2820 = 12300 high: an item that tall still fits.
        {10800, 12300, 0, 10800, 720, -2820, 0, 1},
        {10800, 1, 0, 10800, 720, -720, 1, 2}, // one twip more starts a new page
    };
    for (const Placement& row : rows) {
        SCOPED_TRACE(
            testing::Message() << "ask " << row.askWidth << " x " << row.height << " at y " << row.wantY);
        MIntPoint size(row.askWidth, row.height), position;
        EXPECT_EQ(cursor.place(size, position, row.mode), row.wantNewPage);
        EXPECT_EQ(size.x, row.wantWidth);
        EXPECT_EQ(position, MIntPoint(row.wantX, row.wantY));
        EXPECT_EQ(cursor.currentPage(), row.wantPage);
    }
}

TEST(MPageLayoutCursorTest, AnItemTallerThanAPageStaysOnAFreshPage)
{
    MPageLayoutCursor cursor = letterCursor();
    MIntPoint size(4320, 20000), position;
    EXPECT_EQ(cursor.place(size, position, 0), 1);
    EXPECT_EQ(position, MIntPoint(720, -720));
    EXPECT_EQ(cursor.currentPage(), 2);
    // Beside it in the same row: still page 2.
    MIntPoint beside(4320, 100);
    EXPECT_EQ(cursor.place(beside, position, 0), 0);
    EXPECT_EQ(position, MIntPoint(6120, -720));
    // A new row would start below the bottom margin: a new page.
    MIntPoint below(4320, 100);
    EXPECT_EQ(cursor.place(below, position, 0), 1);
    EXPECT_EQ(cursor.currentPage(), 3);
}

TEST(MPageLayoutCursorTest, PagesUsedCountsFullPagesAndTheUsedFraction)
{
    MPageLayoutCursor cursor = letterCursor();
    EXPECT_DOUBLE_EQ(cursor.pagesUsed(), 0.0);
    MIntPoint size(0, 7200), position;
    cursor.place(size, position, MPageLayoutCursor::FullWidth);
    EXPECT_DOUBLE_EQ(cursor.pagesUsed(), 0.5);
    cursor.newPage();
    EXPECT_DOUBLE_EQ(cursor.pagesUsed(), 1.0);
    EXPECT_EQ(cursor.x(), 720);
    EXPECT_EQ(cursor.rowTop(), -720);
}

TEST(MPageLayoutCursorTest, ARowTallerThanThePageCountsAsThatOnePage)
{
    // Taller than the printable height: a fresh page of its own, which counts once however far
    // the row runs past its bottom.
    const struct
    {
        int height;
        double pages;
        double withNext;
    } rows[] = {{7200, 0.5, (7200.0 + 100.0) / 14400.0}, {14400, 1.0, 1.0 + 100.0 / 14400.0},
        {14401, 2.0, 2.0 + 100.0 / 14400.0}, {30000, 2.0, 2.0 + 100.0 / 14400.0},
        {2147483647, 2.0, 2.0 + 100.0 / 14400.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        MPageLayoutCursor cursor = letterCursor();
        MIntPoint size(0, row.height), position;
        cursor.place(size, position, MPageLayoutCursor::FullWidth);
        EXPECT_DOUBLE_EQ(cursor.pagesUsed(), row.pages);
        MIntPoint next(0, 100);
        cursor.place(next, position, MPageLayoutCursor::FullWidth);
        EXPECT_DOUBLE_EQ(cursor.pagesUsed(), row.withNext);
    }
}

TEST(MPageLayoutCursorTest, PagesUsedStaysFiniteWithoutPrintableHeight)
{
    MPageLayoutCursor cursor;
    cursor.setArea(MIntPoint(1440, 1440), MIntRect(720, 720, 720, 720));
    EXPECT_TRUE(std::isfinite(cursor.pagesUsed()));
}

TEST(MPageLayoutCursorTest, FitsOnPageLeavesTheCursorButSetsTheWidth)
{
    MPageLayoutCursor cursor = letterCursor();
    MIntPoint first(0, 14000), position;
    cursor.place(first, position, 0);
    // Beside the first item the row top is -720, so a narrow item fits there.
    MIntPoint small(3000, 5000);
    EXPECT_TRUE(cursor.fitsOnPage(small, 0));
    EXPECT_EQ(small.x, 3600);
    // Full width needs a new row below -14720: 400 ends exactly on the bottom margin, 401 does not.
    MIntPoint exact(0, 400);
    EXPECT_TRUE(cursor.fitsOnPage(exact, MPageLayoutCursor::FullWidth));
    MIntPoint full(0, 401);
    EXPECT_FALSE(cursor.fitsOnPage(full, MPageLayoutCursor::FullWidth));
    EXPECT_EQ(full.x, 10800);
    EXPECT_EQ(cursor.currentPage(), 1);
    EXPECT_EQ(cursor.rowTop(), -720);
    EXPECT_EQ(cursor.rowBottom(), -14720);
    EXPECT_EQ(cursor.x(), 6120);
}

TEST(MPageLayoutCursorTest, StaysInRowOnAnEmptyTopRowEvenWhenThePageChanges)
{
    MPageLayoutCursor cursor = letterCursor();
    MIntPoint huge(0, 30000);
    EXPECT_TRUE(cursor.staysInRow(&huge));
    EXPECT_FALSE(cursor.startsNewRow());
    MIntPoint wide(0, 100), position;
    cursor.place(wide, position, MPageLayoutCursor::FullWidth);
    EXPECT_TRUE(cursor.startsNewRow());
    MPageLayoutCursor columns = letterCursor();
    MIntPoint half(4320, 100);
    columns.place(half, position, 0);
    EXPECT_FALSE(columns.startsNewRow());
    MIntPoint full(20000, 100);
    EXPECT_FALSE(columns.staysInRow(&full));
}

TEST(MPageLayoutCursorTest, HugeItemsDoNotOverflow)
{
    MPageLayoutCursor cursor = letterCursor();
    MIntPoint size(0, 2147483647), position;
    EXPECT_EQ(cursor.place(size, position, 0), 1);
    EXPECT_EQ(cursor.rowBottom(), -2147483647 - 1);
    MIntPoint next(0, 100);
    EXPECT_EQ(cursor.place(next, position, 0), 0); // beside it, on the same page
    MIntPoint again(0, 2147483647);
    EXPECT_EQ(cursor.place(again, position, 0), 1);
    MIntPoint below(20000, 10);
    EXPECT_EQ(cursor.place(below, position, 0), 1);
    EXPECT_TRUE(std::isfinite(cursor.pagesUsed()));
}

} // namespace test_mpagelayoutcursor
