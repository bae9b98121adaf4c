// Number lines: tick steps, setters and fitting, intervals from inequalities, the painted line, the
// line and its intervals as figures, and stored records.
#include "figures/mlinesegment.h"
#include "figures/mlineweight.h"
#include "figures/mshape.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "graphs/mlinegraph.h"
#include "notation/mlabel.h"
#include "objects/minequality.h"

#include "archivesupport.h"
#include "recordingdevice.h"
#include "testsupport.h"

#include <QPainter>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace test_mlinegraph {

using testsupport::fromHex;
using testsupport::toHex;

namespace {

// Infinity is taken from the interval class itself, so the bounds written here are the same value
// the class tests for an unbounded end.
const double kInf = MInterval::kInfinity;

// Copies of the recorded lists, so the results can still be read after the device that collected
// them has gone out of scope.
struct Recorded
{
    QVector<QRectF> ellipses;
    QVector<QBrush> brushes;
    QVector<QPainterPath> paths;
    QVector<QPen> pens;
    QStringList calls;
    std::vector<testsupport::RecordedText> texts;
    int lineCount = 0;
};

// Paints the line for real, with a painter and a last argument of 0, and hands back what reached
// the paint engine. The position is passed by reference because draw moves it; a test that paints
// twice needs a fresh point for each painting.
Recorded paintRecorded(const MLineGraph& line, MIntPoint& at)
{
    // The device is declared outside the inner block so that the painter is destroyed, and
    // painting ended, before the engine's lists are read, while the device is still alive.
    testsupport::RecordingDevice device(6000);
    {
        QPainter painter(&device);
        line.draw(&painter, at, 0);
    }
    const testsupport::RecordingEngine& e = device.engine;
    return Recorded {e.ellipses, e.brushes, e.paths, e.pens, e.calls, e.texts, e.lineCount};
}

} // namespace

TEST(NumberLine, TickStepsAndSetters)
{
    // With 1440 units to the inch, the steps give tick gaps of 288, 288, 216, 1152 and 288. For
    // the third row, 200 units of range over 3 inches with a step of 10 is 20 gaps in 4320, so 216
    // each.
    const struct
    {
        int min, max;
        double width;
        int step;
    } rows[] = {
        {-10, 10, 2.0, 2},
        {3, 23, 2.0, 2},
        {-100, 100, 3.0, 10},
        {0, 5, 4.0, 1},
        {0, 1000000, 1.0, 200000},
    };
    for (const auto& r : rows)
        EXPECT_EQ(MLineGraph(r.min, r.max, r.width).tickStep(), r.step) << r.min << " " << r.max;

    // A setter that returns false must leave the line as it was. After six refusals in a row the
    // default range and the width of 2 inches are still there, and only the valid call changes
    // them.
    MLineGraph line;
    EXPECT_FALSE(line.setWidth(0));
    EXPECT_FALSE(line.setWidth(-1));
    EXPECT_FALSE(line.setWidth(std::nan("")));
    EXPECT_FALSE(line.setWidth(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(line.setRange(5, 5));
    // Range and width are set together or not at all: the width of 2 is valid here, yet the
    // reversed range makes the whole call fail.
    EXPECT_FALSE(line.setRangeAndWidth(6, 5, 2));
    EXPECT_EQ(line.min(), -10);
    EXPECT_EQ(line.widthInches(), 2.0);
    EXPECT_TRUE(line.setRangeAndWidth(0, 4, 3));
    EXPECT_EQ(line.max(), 4);
}

// Lines that cannot be drawn measure nothing and never loop.
TEST(NumberLine, LinesThatCannotPaint)
{
    // The constructor stores values that the setters refuse, so every method that divides by the
    // range or the width has to cope with them. The last width is finite and positive but far too
    // large to paint, so a check for infinity alone would let it through.
    const MLineGraph bad[] = {MLineGraph(5, 5, 2), MLineGraph(10, -10, 2), MLineGraph(-10, 10, 0),
        MLineGraph(-10, 10, -3), MLineGraph(-10, 10, std::nan("")), MLineGraph(-10, 10, 1e300)};
    for (const MLineGraph& line : bad) {
        // A step of 1 rather than 0 means that code dividing by the step or advancing by it still
        // works.
        EXPECT_EQ(line.tickStep(), 1);
        MIntPoint at(0, 0);
        EXPECT_EQ(line.draw(nullptr, at, 1).width(), 0);
        EXPECT_TRUE(paintRecorded(line, at).calls.isEmpty());
        EXPECT_EQ(at.x, 0);
        // The two figure builders differ on a bad line: toShape gives null, which a caller must
        // test for, while intervalsShape still gives a shape.
        EXPECT_EQ(line.toShape(0, 255, 7.0, 0), nullptr);
        EXPECT_NE(line.intervalsShape(0, 255), nullptr);
        EXPECT_EQ(line.unitsToLength(3), 0);
    }
}

TEST(NumberLine, IntervalsFromInequalities)
{
    // The open or closed flag follows the sign, and an infinite end is open. The last row has to
    // be solved first: 2x+1>7 gives 2x>6, so x>3, the same interval as the first row.
    const struct
    {
        const char* text;
        bool lowClosed;
        double low, high;
        bool highClosed;
    } rows[] = {
        {"x>3", false, 3, kInf, false},
        {"x>=3", true, 3, kInf, false},
        {"x<=-2", false, -kInf, -2, true},
        {"x<-2", false, -kInf, -2, false},
        {"2x+1>7", false, 3, kInf, false},
    };
    for (const auto& r : rows) {
        const MInterval i {MInequality(r.text)};
        EXPECT_EQ(i, MInterval(r.lowClosed, r.low, r.high, r.highClosed)) << r.text;
    }
    // A low end of 5 above a high end of 1 is not kept: the result equals a default interval,
    // whose low end is 20. An inequality in two letters, which has no interval on one line, ends
    // up as the same value, so callers can recognise both cases by comparing with MInterval().
    const MInterval invalid(true, 5.0, 1.0, false);
    EXPECT_EQ(invalid, MInterval());
    EXPECT_EQ(invalid.low(), 20.0);
    EXPECT_EQ(MInterval(MInequality("x+y>3")), MInterval());
    EXPECT_TRUE(MInterval(false, -kInf, 2, true).isLowUnbounded());
    EXPECT_FALSE(MInterval(false, -kInf, 2, true).isHighUnbounded());
}

// The finite ends of the intervals, with the margin passed to fitRange, must fit in the range. The
// range grows where it is too small and does not shrink.
TEST(NumberLine, FittingAndWidening)
{
    MLineGraph a;
    // 3 plus a margin of 2 is 5, already inside -10 to 10, so neither end moves.
    a.addInterval(MInterval(false, 3, kInf, false));
    a.fitRange(2);
    EXPECT_EQ(a.min(), -10);
    EXPECT_EQ(a.max(), 10);
    MLineGraph b(0, 4, 2);
    // Here 3 + 2 = 5 passes the maximum of 4, so the maximum becomes 5. The low end is closer than
    // 3 - 2 = 1 requires and stays at 0.
    b.addInterval(MInterval(false, 3, kInf, false));
    b.fitRange(2);
    EXPECT_EQ(b.min(), 0);
    EXPECT_EQ(b.max(), 5);
    MLineGraph c;
    // The range has whole ends, so 12.5 + 2 = 14.5 is rounded up to 15; rounding down would cut
    // into the margin.
    c.addInterval(MInterval(false, 12.5, kInf, false));
    c.fitRange(2);
    EXPECT_EQ(c.max(), 15);
    MLineGraph d;
    // With both ends infinite there is no finite end to fit, and the range must not be stretched
    // towards infinity.
    d.addInterval(MInterval(false, -kInf, kInf, false));
    d.fitRange(3);
    EXPECT_EQ(d.min(), -10);

    // The seed makes the run repeatable. The span goes from 10 to 20, so 10 extra units are shared
    // between the two sides: the minimum lands between -13 and -3 and the maximum between 7 and
    // 17, and the old range stays covered.
    seedRandom(4);
    for (int i = 0; i < 50; ++i) {
        MLineGraph w(-3, 7, 2);
        w.widenRandomly(20);
        EXPECT_EQ(w.max() - w.min(), 20);
        EXPECT_LE(w.min(), -3);
        EXPECT_GE(w.max(), 7);
    }
    // A requested span of 5 is smaller than the present 10, so the low end must not move.
    MLineGraph wide(-3, 7, 2);
    wide.widenRandomly(5);
    EXPECT_EQ(wide.min(), -3);
}

TEST(NumberLine, PaintedLine)
{
    MLineGraph line;
    MIntPoint at(0, 0);
    // Measuring, with a last argument of 1 and no painter, returns the width and leaves the
    // position alone; painting moves the position on by that same width. The 3380 is 2 inches of
    // 1440 plus a margin of 250 at each side.
    const MBoxSize box = line.draw(nullptr, at, 1);
    EXPECT_EQ(box.width(), 3380);
    EXPECT_EQ(at.x, 0);
    const Recorded e = paintRecorded(line, at);
    EXPECT_EQ(at.x, 3380);
    QStringList texts;
    for (const auto& t : e.texts)
        texts << t.text;
    // Ticks every 2 are 288 apart, too close for the numbers: every second tick is numbered.
    EXPECT_EQ(texts, QStringList({"-8", "-4", "0", "4", "8"}));

    // (-inf, -20) lies wholly left of the range and is not painted; (-inf, 0] has an arrowhead and a
    // closed dot at 0.
    MLineGraph withIntervals;
    withIntervals.addInterval(MInterval(false, -kInf, -20, false));
    MIntPoint at2(0, 0);
    EXPECT_TRUE(paintRecorded(withIntervals, at2).ellipses.isEmpty());
    withIntervals.addInterval(MInterval(false, -kInf, 0, true));
    withIntervals.addInterval(MInterval(false, 3, 5, false));
    MIntPoint at3(0, 0);
    const Recorded r = paintRecorded(withIntervals, at3);
    // One dot comes from (-inf, 0] and two from (3, 5); the infinite end has none. The first is
    // centred on 0, which is 10 units of 144 from the left end: 1440, plus the margin of 250.
    ASSERT_EQ(r.ellipses.size(), 3);
    EXPECT_EQ(r.ellipses[0].center(), QPointF(1440 + 250, -72));
    EXPECT_EQ(r.ellipses[0].width(), 144);
    // Closed dots are filled with the interval colour, open ones white.
    ASSERT_GE(r.brushes.size(), 4);
    // Counting back from the last brush keeps the check independent of brushes set earlier in the
    // painting. The size is asserted first because these indexes would otherwise run below zero.
    EXPECT_EQ(r.brushes[r.brushes.size() - 4].color(), QColor(10, 10, 240));
    EXPECT_EQ(r.brushes[r.brushes.size() - 2].color(), QColor(255, 255, 255));
    EXPECT_EQ(r.brushes[r.brushes.size() - 1].color(), QColor(255, 255, 255));

    // 3 ... 23: the painted ticks start at 2, left of the range.
    MLineGraph shifted(3, 23, 2);
    MIntPoint at4(0, 0);
    bool sawTwo = false;
    for (const auto& t : paintRecorded(shifted, at4).texts)
        sawTwo = sawTwo || t.text == "2";
    EXPECT_TRUE(sawTwo);
}

TEST(NumberLine, Pens)
{
    MLineGraph line;
    EXPECT_EQ(line.axisPen().width(), 24);
    EXPECT_EQ(line.axisPen().color(), QColor(0, 0, 0));
    EXPECT_EQ(line.tickPen().width(), 16);
    EXPECT_EQ(line.intervalPen().color(), QColor(10, 10, 240));
    // AnswerColours changes the axis and the intervals, whereas AnswerIntervals below recolours
    // the intervals and their circles and leaves the axis black.
    line.setColourMode(MLineGraph::AnswerColours);
    EXPECT_EQ(line.axisPen().color(), QColor(210, 4, 4));
    EXPECT_EQ(line.intervalPen().color(), QColor(250, 10, 10));
    line.setColourMode(MLineGraph::AnswerIntervals);
    EXPECT_EQ(line.axisPen().color(), QColor(0, 0, 0));
    EXPECT_EQ(line.circlePen().color(), QColor(250, 10, 10));
    EXPECT_EQ(line.circlePen().width(), 8);
}

TEST(NumberLineFigure, PositionsAndLengths)
{
    const MLineGraph line; // -10 ... 10, 2 inches
    // Inside the range x = 250 + (v + 10) * 144, so 3 gives 250 + 1872 = 2122. A value just past
    // the end, 10.001, still follows the formula, but values far outside are held at 0 and 3381 so
    // that a bar to infinity stops near the box.
    const struct
    {
        double v, x;
    } rows[] = {
        {-10, 250}, {10, 3130}, {0, 1690}, {3, 2122}, {-9999999.9, 0}, {9999999.9, 3381}, {10.001, 3130.144}};
    for (const auto& r : rows)
        EXPECT_NEAR(line.positionOf(r.v), r.x, 1e-6) << r.v;
    // NaN compares false with everything, so it would slip through plain range checks; it must
    // come out as 0.
    EXPECT_EQ(line.positionOf(std::nan("")), 0);
    // A length has no margin in it: 3 units of 144 are 432, and a range of 3 over one inch gives
    // 1440 / 3 = 480 a unit.
    EXPECT_EQ(line.unitsToLength(3), 432);
    EXPECT_EQ(MLineGraph(0, 3, 1).unitsToLength(1), 480);
}

TEST(NumberLineFigure, LineShape)
{
    auto shape = MLineGraph().toShape(0, 255, 7.0, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->name(), CString("Line Graph"));
    auto* axis = dynamic_cast<MLineSegment*>(shape->findChildByName(CString("Axis Group")));
    ASSERT_NE(axis, nullptr);
    // Eleven ticks are looked up by name, from -10 at x = 250 to 10 at x = 3130. The cast gives
    // null both for a missing tick and for one of another class, so the assertion catches either.
    for (int v = -10, x = 250; v <= 10; v += 2, x += 288) {
        auto* tick = dynamic_cast<MSimpleLineSegment*>(
            shape->findChildByName(CString(QString("x = %1 Tick").arg(v).toUtf8().constData())));
        ASSERT_NE(tick, nullptr) << v;
        EXPECT_EQ(tick->startPoint().x, x) << v;
        EXPECT_EQ(tick->style.width(), 16);
    }
    EXPECT_EQ(shape->findChildByName(CString("x = 1 Tick")), nullptr);
    // 7-point numbers need more than one tick step: every second tick is numbered.
    EXPECT_NE(shape->findChildByName(CString("x = -8 Label")), nullptr);
    EXPECT_NE(shape->findChildByName(CString("x = 0 Label")), nullptr);
    EXPECT_EQ(shape->findChildByName(CString("x = -10 Label")), nullptr);
    EXPECT_EQ(axis->segment()->endPoint().x - axis->segment()->startPoint().x < 3380, true);
    EXPECT_EQ(shape->baselineMode(), 3);

    // Unlike the painted line, the figure keeps its ticks inside the range: for 3 to 23 they run
    // from 4 to 22, without the 2 and the 24 just outside.
    auto moved = MLineGraph(3, 23, 2).toShape(0, 255, 7.0, 0);
    EXPECT_EQ(moved->findChildByName(CString("x = 2 Tick")), nullptr);
    EXPECT_NE(moved->findChildByName(CString("x = 4 Tick")), nullptr);
    EXPECT_NE(moved->findChildByName(CString("x = 22 Tick")), nullptr);
    EXPECT_EQ(moved->findChildByName(CString("x = 24 Tick")), nullptr);
}

TEST(NumberLineFigure, IntervalShapes)
{
    MLineGraph line;
    line.addInterval(MInterval(false, 3, kInf, false));
    line.addInterval(MInterval(true, 3, 5, true));
    // Held to the end of the test and opened before the shapes are built, so that the line widths
    // checked below are those for a weight of 1.0.
    MLineWeightScope unit(1.0);
    auto shape = line.intervalsShape(0xFF0000, 255);
    ASSERT_EQ(shape->childCount(), 2);
    // Group names count from 1 in the order in which the intervals were added.
    auto* open = dynamic_cast<MLineSegment*>(shape->findChildByName(CString("Interval 1 Group")));
    ASSERT_NE(open, nullptr);
    auto* circle = dynamic_cast<MSimpleCircle*>(open->findChildByName(CString("Open Circle")));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre().x, 2122);
    // The bar of an open end starts 60 to the right of the circle's centre, 2122 + 60, so that it
    // does not show inside the empty circle. A closed end, checked below, starts at the centre
    // itself.
    EXPECT_EQ(open->segment()->startPoint().x, 2182);
    // The bar runs to 3381 + 31, shortened by its arrowhead, which ends there.
    EXPECT_GT(open->segment()->endPoint().x, 3250);
    EXPECT_LT(open->segment()->endPoint().x, 3412);
    EXPECT_EQ(open->childCount(), 3);
    auto* closed = dynamic_cast<MLineSegment*>(shape->findChildByName(CString("Interval 2 Group")));
    ASSERT_NE(closed, nullptr);
    EXPECT_NE(closed->findChildByName(CString("Closed Circle")), nullptr);
    EXPECT_EQ(closed->segment()->startPoint().x, 2122);
    EXPECT_EQ(closed->segment()->style.width(), 50);
}

TEST(NumberLineRecords, GoldenBytesAndRoundTrips)
{
    MLineGraph line;
    // The record is little-endian: version 1, then -10, 10 and the width 2.0 as a double. Both
    // sides go through toHex, so the spaces in the literal do not matter. A changed byte here
    // means that stored lines no longer load.
    EXPECT_EQ(toHex(testsupport::storeRecord(line)),
        toHex(fromHex("01000000 F6FFFFFF 0A000000 0000000000000040 00000000 0000")));
    // After the two doubles, -2 and 3.5, come the closed flags as four bytes each, low end first.
    // The constructor's order, flag, low, high, flag, is not the order of the record.
    const MInterval i(true, -2, 3.5, false);
    // Low before high in the record.
    EXPECT_EQ(toHex(testsupport::storeRecord(i)),
        toHex(fromHex("01000000 00000000000000C0 0000000000000C40 01000000 00000000")));

    line.setColourMode(2);
    line.addInterval(i);
    line.addInterval(MInterval(false, -kInf, 0, true));
    // The target starts with a different range and width, so a field that the loader forgot would
    // show up. Storing it again compares the fields that are not checked one by one, such as the
    // maximum and the width.
    MLineGraph back(1, 2, 3);
    EXPECT_EQ(testsupport::loadRecord(back, testsupport::storeRecord(line)), 0);
    EXPECT_EQ(back.min(), -10);
    EXPECT_EQ(back.colourMode(), 2);
    EXPECT_TRUE(back.sameIntervals(line));
    EXPECT_EQ(toHex(testsupport::storeRecord(back)), toHex(testsupport::storeRecord(line)));

    // A damaged width loads, then paints nothing.
    MLineGraph damaged;
    // The stored width is -1.0, which setWidth would refuse. Loading does not refuse it, so draw
    // has to check the width itself.
    testsupport::loadRecord(damaged, fromHex("01000000 F6FFFFFF 0A000000 000000000000F0BF 00000000 0000"));
    MIntPoint at(0, 0);
    EXPECT_EQ(damaged.draw(nullptr, at, 1).width(), 0);

    // Four bytes are the whole record: the version must be judged before anything else is read, or
    // the error would be about missing data instead.
    EXPECT_THROW(testsupport::loadRecord(back, fromHex("02000000")), MLoadingFutureVersionException);
    MInterval j;
    EXPECT_THROW(testsupport::loadRecord(j, fromHex("02000000")), MLoadingFutureVersionException);

    MLineGraph copy(line);
    // Assigning a line to itself must not empty its intervals, and appending its own intervals
    // must stop at the two present at the start, giving 4, although the list grows while it is
    // being copied.
    copy = copy;
    EXPECT_EQ(copy.intervals().size(), 2u);
    copy.appendIntervalsFrom(copy);
    EXPECT_EQ(copy.intervals().size(), 4u);
    MLineGraph other;
    other.addInterval(i);
    EXPECT_FALSE(other.sameIntervals(line));
}

} // namespace test_mlinegraph
