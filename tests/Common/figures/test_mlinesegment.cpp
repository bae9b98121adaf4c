// The line figure's geometry and decorations: arrows, parallel marks, ticks and perpendiculars, with
// the names other code finds them by.
#include "figures/mlinesegment.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/mexception.h"

#include "figuretest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace test_mlinesegment {

using namespace figuretest;
using testsupport::toHex;

namespace {

void expectNear(const MPoint& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 0.01) << what;
    EXPECT_NEAR(got.y, y, 0.01) << what;
}

// The arrow's tip is taken to be vertex 0 of its polygon. A null or non-polygon element is
// reported as a failure without stopping the test, and a point made from the default vector is
// returned.
MPoint tipOf(const MGeometryElement* e)
{
    const auto* p = dynamic_cast<const MSimplePolygon*>(e);
    MVector v;
    EXPECT_TRUE(p && p->pointAt(0, v));
    return MPoint(v);
}

} // namespace

TEST(LineFigureGeometry, AnswersWithAndWithoutALine)
{
    MLineSegment line(0, 0, 300, 400, "AB");
    EXPECT_DOUBLE_EQ(line.length(), 500);
    expectNear(line.midpoint(), 150, 200, "midpoint");
    expectNear(line.pointAt(2), 600, 800, "t is not clamped");
    expectNear(MPoint(line.direction()), 0.6, 0.8, "direction");
    // The line is a 3-4-5 triangle's long side: the cross product of (300, 400) and (400, 0) is
    // 160000 in size, and divided by the length 500 it gives 320.
    EXPECT_NEAR(line.distanceToLine(MPoint(400, 0)), 320, 1e-9);
    // Left means a positive cross product of the line's direction with the vector to the point:
    // 300 * 100 - 400 * 0 here, against 300 * 0 - 400 * 100 for the next point.
    EXPECT_TRUE(line.hasOnLeft(MPoint(0, 100)));
    EXPECT_FALSE(line.hasOnLeft(MPoint(100, 0)));
    // Extending by 500 along (0.6, 0.8) adds (300, 400) to the end; extendStart subtracts the same
    // from the start.
    line.extendEnd(500);
    expectNear(line.endPoint(), 600, 800, "extended end");
    line.extendStart(500);
    expectNear(line.startPoint(), -300, -400, "extended start");
    line.reverse();
    expectNear(line.startPoint(), 600, 800, "reversed");
    MPoint crossing;
    EXPECT_TRUE(line.intersects(MLineSegment(0, 100, 100, 0, "x"), crossing));
    expectNear(crossing, 300.0 * 100 / 700, 400.0 * 100 / 700, "crossing");

    // A default figure has no line child. Queries must then answer with null, zero, false or
    // default values, and the setters and add methods must do nothing, which the final child count
    // confirms.
    MLineSegment blank;
    EXPECT_EQ(blank.segment(), nullptr);
    EXPECT_EQ(blank.length(), 0);
    EXPECT_EQ(blank.startPoint(), MPoint());
    EXPECT_EQ(blank.direction(), MVector());
    EXPECT_FALSE(blank.hasOnLeft(MPoint(1, 1)));
    EXPECT_FALSE(blank.intersects(line, crossing));
    EXPECT_FALSE(line.intersects(blank, crossing));
    blank.setEndPoint(MPoint(1, 1));
    blank.extendStart(4);
    EXPECT_EQ(blank.addStartArrow(1, false), nullptr);
    EXPECT_EQ(blank.addPerpendicularFrom(MPoint(1, 1), "p", true, 1), nullptr);
    EXPECT_EQ(blank.addPerpendicularAt(100, 100, 0.5, true, "p"), nullptr);
    blank.addTicks(3, 0.5, 1, 0, MVector());
    blank.addParallelMarks(3, 0.5, 1, MVector(), 0);
    EXPECT_EQ(blank.childCount(), 0);
}

TEST(LineFigureMarks, ArrowsTicksAndParallelMarks)
{
    MLineSegment line(0, 0, 1000, 0, "n");
    const MSimplePolygon* end = line.addEndArrow(1.0, false);
    EXPECT_EQ(end->name(), CString("n Group Point 2 Arrow"));
    // The unshortened arrow sticks out 17.5 past the end of the line.
    expectNear(tipOf(end), 1017.5, 0, "end tip");

    MLineSegment shortened(0, 0, 1000, 0, "n");
    const MSimplePolygon* start = shortened.addStartArrow(1.0, true);
    EXPECT_EQ(start->name(), CString("n Group Point 1 Arrow"));
    // With shortening, the line's start moves in by 35.5 and the tip sits 17.5 ahead of it, at 18,
    // so the arrow stays inside the original end point.
    expectNear(shortened.startPoint(), 35.5, 0, "pulled-in start");
    expectNear(tipOf(start), 18, 0, "start tip");
    const MSimplePolygon* both = shortened.addArrows(1.0, false);
    EXPECT_EQ(both, shortened.childAt(shortened.childCount() - 1));
    // The line itself is child 0, followed by the first start arrow and the two from addArrows,
    // which returns the last one added.
    EXPECT_EQ(shortened.childCount(), 4);

    MLineSegment ticked(0, 0, 1000, 0, "n");
    ticked.addTicks(2, 0.5, 1.0, 0xFF, MVector());
    ASSERT_EQ(ticked.childCount(), 3);
    const auto* tick1 = ticked.childAtAs<MSimpleLineSegment>(1);
    const auto* tick2 = ticked.childAtAs<MSimpleLineSegment>(2);
    EXPECT_EQ(tick1->name(), CString("n Group Tick 1"));
    EXPECT_EQ(tick2->name(), CString("n Group Tick 2"));
    // Two ticks are centred on the position 0.5, that is x = 500, and stand 70 apart: 500 - 35 and
    // 500 + 35. The zero vector asks for the default direction, square to the line.
    expectNear(tick1->midpoint(), 465, 0, "tick 1");
    expectNear(tick2->midpoint(), 535, 0, "tick 2");
    EXPECT_NEAR(tick1->startPoint().x, tick1->endPoint().x, 1e-9);
    EXPECT_EQ(tick1->style.colorValue(), 0xFF);
    ticked.addTicks(100000, 0.5, 1.0, 0, MVector());
    // The count is capped for each call, so the two earlier ticks do not reduce what this call may
    // add.
    EXPECT_EQ(ticked.childCount(), 3 + MLineSegment::kMaxMarkCount);

    // Default marks point into [0, 180) whatever the line's direction.
    MLineSegment backwards(1000, 0, 0, 0, "p");
    backwards.addParallelMarks(1, 0.5, 1.0, MVector(), 0xAA);
    ASSERT_EQ(backwards.childCount(), 2);
    EXPECT_EQ(backwards.childAt(1)->name(), CString("p Group Mark 1"));
    // The line runs towards 180 degrees, so the mark is turned round to 0 and its tip lies 28.75
    // above the middle, not below it.
    expectNear(tipOf(backwards.childAt(1)), 528.75, 0, "mark tip");
    EXPECT_EQ(backwards.childAt(1)->style.colorValue(), 0xAA);
    // A given direction is used as it is: its length scales the step.
    MLineSegment given(0, 0, 1000, 0, "g");
    given.addParallelMarks(2, 0.5, 1.0, MVector(-2, 0), 0);
    // The tips average 442.5, which is 57.5 from the middle: twice the 28.75 of the default mark
    // above, because the direction has length 2. The sign makes them point towards the start.
    expectNear(tipOf(given.childAt(1)), 557.5, 0, "first of two");
    expectNear(tipOf(given.childAt(2)), 327.5, 0, "second of two");
    MLineSegment none(0, 0, 1000, 0, "z");
    none.addParallelMarks(0, 0.5, 1, MVector(), 0);
    none.addTicks(-1, 0.5, 1, 0, MVector());
    EXPECT_EQ(none.childCount(), 1);
}

TEST(LineFigureMarks, PerpendicularsFromBothSidesMeetTheLineAtRightAngles)
{
    struct Row
    {
        const char* what;
        MPoint from;
        MPoint foot;
        // True where the foot falls outside the segment, so that a base extension must be drawn to
        // reach it.
        bool extension;
    };
    const Row rows[] = {
        {"right of the line, foot on it", MPoint(300, -200), MPoint(300, 0), false},
        {"left of the line, foot on it", MPoint(300, 200), MPoint(300, 0), false},
        {"foot 100 beyond the end", MPoint(1100, -300), MPoint(1100, 0), true},
        {"foot beyond the start, on the left", MPoint(-400, 250), MPoint(-400, 0), true},
    };
    for (const Row& row : rows) {
        MLineSegment line(0, 0, 1000, 0, "b");
        MLineSegment* p = line.addPerpendicularFrom(row.from, "h", true, 1.0);
        ASSERT_NE(p, nullptr) << row.what;
        EXPECT_EQ(p->name(), CString("h Group"));
        // The perpendicular runs from the given point to the foot, whichever side of the line the
        // point is on.
        expectNear(p->startPoint(), row.from.x, row.from.y, row.what);
        expectNear(p->endPoint(), row.foot.x, row.foot.y, row.what);
        EXPECT_EQ(p->segment()->style.colorValue(), 0x0000FF);
        EXPECT_EQ(p->segment()->style.styleBits(), 0x1101);
        // The helpers are looked up by names built from the name passed in, so changing a suffix
        // breaks callers that search for them.
        auto* bracket = dynamic_cast<MShape*>(line.findChildByName("h Right Angle Bracket"));
        ASSERT_NE(bracket, nullptr) << row.what;
        auto* extension = dynamic_cast<MLineSegment*>(line.findChildByName("h Base Extension Group"));
        EXPECT_EQ(extension != nullptr, row.extension) << row.what;
    }

    // The foot 100 past the end: the extension runs from the end to 310 beyond it, and the bracket's
    // second arm points away from the line (100 is not more than 154).
    MLineSegment line(0, 0, 1000, 0, "b");
    line.addPerpendicularFrom(MPoint(1100, -300), "h", true, 1.0);
    auto* extension = dynamic_cast<MLineSegment*>(line.findChildByName("h Base Extension Group"));
    ASSERT_NE(extension, nullptr);
    expectNear(extension->startPoint(), 1000, 0, "extension start");
    expectNear(extension->endPoint(), 1310, 0, "extension end");
    const auto* bracket = dynamic_cast<MShape*>(line.findChildByName("h Right Angle Bracket"));
    const auto* part2 = bracket->childAtAs<MSimpleLineSegment>(1);
    // Child 1 of the bracket is its second arm, and its start point is the free end on the base
    // line: foot 1100 plus 140.
    expectNear(part2->startPoint(), 1240, 0, "second arm away from the line");
    // Children: line, perpendicular, bracket, then the extension.
    ASSERT_EQ(line.childCount(), 4);
    EXPECT_EQ(line.childAt(3), extension);
    EXPECT_EQ(extension->segment()->style.styleBits(), 0x1101);

    // 300 past the end: the arm points back at the line's end.
    MLineSegment far(0, 0, 1000, 0, "b");
    far.addPerpendicularFrom(MPoint(1300, -300), "h", true, 1.0);
    const auto* farBracket = dynamic_cast<MShape*>(far.findChildByName("h Right Angle Bracket"));
    // The foot is 300 past the end, more than 154, so there is room for the arm on the near side:
    // 1300 - 140 = 1160.
    expectNear(farBracket->childAtAs<MSimpleLineSegment>(1)->startPoint(), 1160, 0, "arm towards the end");
}

TEST(LineFigureMarks, CrossingSegments)
{
    MLineSegment line(0, 0, 1000, 0, "b");
    // The first length goes to the left and the second to the right of the point at 0.25, x = 250,
    // so the ends are at y = 300 and y = -100.
    MLineSegment* c = line.addPerpendicularAt(300, 100, 0.25, true, "c");
    expectNear(c->startPoint(), 250, -100, "right end");
    expectNear(c->endPoint(), 250, 300, "left end");
    const auto* bracket = dynamic_cast<MShape*>(line.findChildByName("c Right Angle Bracket"));
    ASSERT_NE(bracket, nullptr);
    // First arm towards the farther end of the line, second along the longer (left) arm.
    expectNear(bracket->childAtAs<MSimpleLineSegment>(0)->startPoint(), 390, 0, "first arm");
    expectNear(bracket->childAtAs<MSimpleLineSegment>(1)->startPoint(), 250, 140, "second arm");

    MLineSegment shortArms(0, 0, 1000, 0, "b");
    shortArms.addPerpendicularAt(200, 100, 0.75, true, "c");
    // The farther end is again 750 away, but the longer arm is now 200 instead of 300, too short
    // for a bracket.
    EXPECT_EQ(shortArms.findChildByName("c Right Angle Bracket"), nullptr);
}

TEST(LineFigureRecord, LoadedFiguresCheckTheirLine)
{
    const MLineSegment line(0, 0, 10, 0, "s");
    // The group's own part comes first, then the line as a nested object with its class header,
    // its name without the " Group" suffix, and its two end points.
    const QByteArray bytes = newClass("MLineSegment") + elementPart("s Group") + i32(2) + i16(1)
        + newClass("MSimpleLineSegment") + elementPart("s") + i32(1) + pointPart(0, 0) + pointPart(10, 0)
        + i32(1) + i32(1);
    EXPECT_EQ(toHex(store(&line)), toHex(bytes));
    auto back = roundTrip(line);
    ASSERT_NE(back, nullptr);
    // After loading, segment() must refer to the child read from the archive, not to a separate
    // copy.
    EXPECT_EQ(back->segment(), back->childAt(0));
    EXPECT_EQ(store(back.get()), bytes);

    // A circle where the line belongs is refused, not taken for a line.
    const QByteArray circleFirst = newClass("MLineSegment") + elementPart("s Group") + i32(2) + i16(1)
        + newClass("MSimpleCircle") + elementPart("c") + i32(1) + f64(5) + pointPart(0, 0) + i32(1) + i32(1);
    EXPECT_THROW(load(circleFirst), MArchiveUnexpectedClass);
}

} // namespace test_mlinesegment
