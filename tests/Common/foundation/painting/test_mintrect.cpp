/*
 * Pins down the integer rectangle and point arithmetic with tables of inputs and expected results.
 * Each test builds its own values, so none depends on another. Edges may come in either order and
 * the far ones lie outside, which makes an extent the plain difference of two edges.
 */
#include "foundation/painting/mintrect.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <gtest/gtest.h>

#include <climits>

namespace test_mintrect {

TEST(MIntRectCenter, RoundsHalvesAwayFromZero)
{
    struct Row
    {
        qint32 a, b, center;
    };
    // -3 and 0 have the midpoint -1.5, which goes to -2, while 1 and 2 have 1.5, which goes to 2;
    // truncating fails the first row and flooring the second.
    const Row rows[] = {
        {-3, 0, -2},
        {1, 2, 2},
        {0, 0, 0},
        {-1, 0, -1},
        {0, 1, 1},
        {-4, 0, -2},
        {3, 8, 6},
        {-8, -3, -6},
        // The sum leaves int32 but the midpoint does not.
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN},
        {INT_MIN, INT_MAX, -1},
    };
    for (const Row& row : rows) {
        const MIntRect horizontal(row.a, 0, row.b, 0);
        const MIntRect vertical(0, row.a, 0, row.b);
        EXPECT_EQ(horizontal.centerX(), row.center) << row.a << " " << row.b;
        EXPECT_EQ(vertical.centerY(), row.center) << row.a << " " << row.b;
    }
}

TEST(MIntRectContains, OrdersEdgesAndExcludesTheFarOnes)
{
    struct Row
    {
        MIntRect rect;
        MIntPoint point;
        bool inside;
    };
    // Once ordered, {10, 10, 0, 0} spans 0 to 10 both ways, so (9, 9) is in and (10, 5) is out.
    // Equal edges enclose nothing, not even their own corner.
    const Row rows[] = {
        {{10, 10, 0, 0}, {0, 0}, true},
        {{10, 10, 0, 0}, {10, 5}, false},
        {{10, 10, 0, 0}, {9, 9}, true},
        {{0, 0, 10, 10}, {5, 10}, false},
        {{0, 0, 10, 10}, {-1, 5}, false},
        {{0, 10, 10, 0}, {5, 0}, true},
        {{5, 5, 5, 5}, {5, 5}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.rect.contains(row.point), row.inside) << row.point.x << "," << row.point.y;
}

TEST(MIntRect, QtRectangleHasTheSameExtent)
{
    const QRect r = MIntRect(0, 0, 100, 50).toQRect();
    EXPECT_EQ(r.width(), 100);
    EXPECT_EQ(r.height(), 50);
    EXPECT_EQ(r.topLeft(), QPoint(0, 0));
    // QRect's bottom right is its last included point: 0 + 100 - 1 = 99.
    EXPECT_EQ(r.bottomRight(), QPoint(99, 49));
}

TEST(MIntRect, ClearSetAndDiffers)
{
    MIntRect r;
    EXPECT_FALSE(r.differs(MIntRect(0, 0, 0, 0)));
    r.set(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    for (int edge = 0; edge < 4; ++edge) {
        MIntRect other = r;
        // One edge changes per pass, so a comparison that skipped an edge would fail here.
        qint32* edges[] = {&other.left, &other.top, &other.right, &other.bottom};
        *edges[edge] += 1;
        EXPECT_TRUE(r.differs(other)) << edge;
    }
    r.clear();
    EXPECT_FALSE(r.differs(MIntRect()));
}

TEST(MIntPoint, ConversionsAndOffset)
{
    MIntPoint p;
    p.fromQPoint(QPoint(-3, 7));
    EXPECT_EQ(p, MIntPoint(-3, 7));
    p.offsetBy(MIntPoint(4, -10));
    EXPECT_EQ(p, MIntPoint(1, -3));
    EXPECT_EQ(p.toQPointF(), QPointF(1.0, -3.0));
    MIntPoint copy;
    EXPECT_EQ(&p.copyTo(copy), &copy);
    EXPECT_EQ(copy, p);
}

} // namespace test_mintrect
