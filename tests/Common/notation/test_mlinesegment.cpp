// The line figure: its parts and their names, arrowheads, and the figure through the archive.
#include "figures/marrowhead.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/mexception.h"
#include "foundation/objects/mobjectcopy.h"
#include "notation/mlabel.h"

#include "../figures/figuretest.h"

#include <gtest/gtest.h>

namespace test_mlinesegment {

using namespace figuretest;

namespace {

void expectNear(const MPoint& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 0.01) << what;
    EXPECT_NEAR(got.y, y, 0.01) << what;
}

MPoint vertex(const MSimplePolygon& polygon, int i)
{
    MVector v;
    EXPECT_TRUE(polygon.pointAt(i, v));
    return MPoint(v);
}

} // namespace

TEST(LineFigure, PartsAreNamedFromTheFigure)
{
    const MLineSegment line(1, 2, 3, 4, "AB");
    EXPECT_EQ(line.name(), CString("AB Group"));
    ASSERT_EQ(line.childCount(), 1);
    ASSERT_EQ(line.segment(), line.childAt(0));
    EXPECT_EQ(line.segment()->name(), CString("AB"));
    EXPECT_EQ(line.startPoint(), MPoint(1, 2));
    EXPECT_EQ(line.endPoint(), MPoint(3, 4));

    // The figure a loader starts from has no line: arrows have nothing to stand on.
    MLineSegment empty;
    EXPECT_EQ(empty.segment(), nullptr);
    EXPECT_EQ(empty.addEndArrow(1, false), nullptr);
    EXPECT_EQ(empty.addStartArrow(1, true), nullptr);
    EXPECT_EQ(empty.childCount(), 0);
    EXPECT_EQ(empty.startPoint(), MPoint());
    EXPECT_EQ(empty.direction(), MVector());
}

TEST(LineFigure, ArrowheadShape)
{
    const auto p = arrowheadPoints(MPoint(0, 0), MVector(1, 0), 1);
    expectNear(p[0], 0, 0, "tip");
    expectNear(p[1], -52.87, -15.16, "right barb");
    expectNear(p[3], -64, 0, "notch");
    expectNear(p[5], -52.87, 15.16, "left barb");
    // The outer edges bend away from the axis at the barb points: the corners behind them stand
    // furthest out, mirrored about the axis.
    expectNear(p[2], -87.59, -30.62, "right corner");
    expectNear(p[4], -87.59, 30.62, "left corner");

    // Size scales and the direction only turns it; its length does not count.
    const auto q = arrowheadPoints(MPoint(10, 10), MVector(0, 5), 0.5);
    expectNear(q[3], 10, 10 - 32, "notch of a small upward head");
}

TEST(LineFigure, ArrowsSitBeyondOrInsideTheEnds)
{
    struct Row
    {
        bool atStart;
        bool shorten;
        double tipX;
        double start;
        double end;
        const char* name;
    };
    // Width 10: the tip stands 17.5 past the end; shortening pulls the end in by 35.5.
    const Row rows[] = {
        {false, false, 1017.5, 0, 1000, "L Group Point 2 Arrow"},
        {false, true, 982, 0, 964.5, "L Group Point 2 Arrow"},
        {true, false, -17.5, 0, 1000, "L Group Point 1 Arrow"},
        {true, true, 18, 35.5, 1000, "L Group Point 1 Arrow"},
    };
    for (const Row& row : rows) {
        MLineSegment line(0, 0, 1000, 0, "L");
        MSimplePolygon* head
            = row.atStart ? line.addStartArrow(1, row.shorten) : line.addEndArrow(1, row.shorten);
        ASSERT_NE(head, nullptr);
        ASSERT_EQ(line.childCount(), 2);
        EXPECT_EQ(line.childAt(1), head);
        EXPECT_EQ(head->name(), CString(row.name));
        EXPECT_TRUE(head->isFilled());
        EXPECT_EQ(head->style.styleBits(), 0x2100);
        EXPECT_EQ(head->style.width(), 10);
        ASSERT_EQ(head->pointCount(), 6);
        expectNear(vertex(*head, 0), row.tipX, 0, row.name);
        // The notch lies behind the tip, towards the line.
        expectNear(vertex(*head, 3), row.tipX + (row.atStart ? 64 : -64), 0, row.name);
        EXPECT_DOUBLE_EQ(line.startPoint().x, row.start) << row.name;
        EXPECT_DOUBLE_EQ(line.endPoint().x, row.end) << row.name;
    }

    // A wider line pushes the tip further out; a zero-length line keeps it on the point.
    MLineSegment wide(0, 0, 0, 500, "W");
    wide.segment()->style.setWidth(20);
    expectNear(vertex(*wide.addEndArrow(0.4, false), 0), 0, 535, "wide");
    MLineSegment dot(5, 5, 5, 5, "D");
    expectNear(vertex(*dot.addEndArrow(1, true), 0), 5, 5, "zero length");
}

TEST(LineFigure, StoredFigureKeepsItsLine)
{
    MLineSegment line(-9, 240, 90, 240, "");
    line.segment()->style.setLineStyle(256);
    line.addEndArrow(0.4, false);
    line.addStartArrow(0.4, false);
    line.addChild(std::make_unique<MLabel>("AB", MPoint(0, 0), 0x11));
    line.setBaselineMode(3);

    auto back = roundTrip(line);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->runtimeClass()->className(), QByteArray("MLineSegment"));
    EXPECT_EQ(back->name(), line.name());
    EXPECT_EQ(back->baselineMode(), 3);
    ASSERT_EQ(back->childCount(), 4);
    ASSERT_EQ(back->segment(), back->childAt(0));
    EXPECT_EQ(back->segment()->style.styleBits(), 256);
    EXPECT_EQ(back->startPoint(), MPoint(-9, 240));
    EXPECT_EQ(back->childAt(2)->name(), CString("Group Point 1 Arrow"));
    EXPECT_EQ(store(back.get()), store(&line));

    // A copy is its own figure: moving it leaves the original, and its reference is its own line.
    std::unique_ptr<MLineSegment> copy(cloneObjectOf(&line));
    ASSERT_NE(copy, nullptr);
    copy->translate(100, 0);
    EXPECT_EQ(copy->segment(), copy->childAt(0));
    EXPECT_EQ(copy->startPoint(), MPoint(91, 240));
    EXPECT_EQ(line.startPoint(), MPoint(-9, 240));
    EXPECT_NEAR(copy->boundingRect().left, line.boundingRect().left + 100, 1);

    // A record whose first child is no line is refused: nothing may take a label for the line.
    MLineSegment odd("x");
    odd.addChild(std::make_unique<MLabel>("q", MPoint(0, 0), 0x11));
    EXPECT_EQ(odd.segment(), nullptr);
    EXPECT_EQ(odd.addEndArrow(1, false), nullptr);
    EXPECT_THROW(load(store(&odd)), MArchiveUnexpectedClass);
    // A figure without children is the loader's empty figure and loads as one.
    auto empty = roundTrip(MLineSegment("y"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->segment(), nullptr);
}

TEST(LineFigure, DamagedAndFutureRecordsAreRefused)
{
    const MLineSegment line(0, 0, 10, 0, "s");
    QByteArray bytes = store(&line);
    // The figure's own version is the record's last field.
    QByteArray future = bytes;
    future.replace(future.size() - 4, 4, i32(2));
    EXPECT_THROW(load(future), MLoadingFutureVersionException);
    EXPECT_THROW(load(bytes.left(bytes.size() - 2)), MArchiveEndOfFile);
}

} // namespace test_mlinesegment
