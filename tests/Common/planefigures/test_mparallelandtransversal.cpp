// Parallel lines cut by a transversal: the built lines, the twelve numbered angles, the marks, and
// what a stored figure keeps.
#include "planefigures/mparallelandtransversal.h"

#include "figures/mlinesegment.h"

#include "../figures/figuretest.h"

#include <gtest/gtest.h>

namespace test_mparallelandtransversal {

using namespace figuretest;

namespace {

void expectNear(const MPoint& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 1e-6) << what;
    EXPECT_NEAR(got.y, y, 1e-6) << what;
}

} // namespace

TEST(ParallelAndTransversal, BuiltLinesAndNames)
{
    const MParallelAndTransversal figure(2, 300, 0, 2000, 90, "n");
    EXPECT_EQ(figure.name(), CString("n Group"));
    EXPECT_EQ(figure.lineCount(), 2);
    // The transversal is child 0 and the parallel lines follow it, so child indexes and line
    // numbers agree.
    ASSERT_EQ(figure.childCount(), 3);
    const MLineSegment* t = figure.transversal();
    EXPECT_EQ(t, figure.childAt(0));
    EXPECT_EQ(t->name(), CString("n Transversal Group"));
    // The transversal crosses at the middle, x = 1000, and runs on for 500 past the outer lines:
    // -300 - 500 = -800 below and 0 + 500 above.
    expectNear(t->startPoint(), 1000, -800, "transversal start");
    expectNear(t->endPoint(), 1000, 500, "transversal end");
    EXPECT_EQ(figure.parallelLine(1)->name(), CString("n Parallel Line 1 Group"));
    expectNear(figure.parallelLine(2)->startPoint(), 0, -300, "line 2");
    expectNear(figure.parallelLine(2)->endPoint(), 2000, -300, "line 2");
    // Every line carries both arrowheads.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(figure.childAtAs<MShape>(i)->childCount(), 3) << i;
    // Lines are numbered from 1, so 0 and 3 are both outside a figure of two and give null.
    EXPECT_EQ(figure.parallelLine(0), nullptr);
    EXPECT_EQ(figure.parallelLine(3), nullptr);
    expectNear(figure.intersection(1), 1000, 0, "crossing 1");
    // A crossing that does not exist comes back as a default point, which a caller can't tell from
    // a real crossing at that place.
    EXPECT_EQ(figure.intersection(4), MPoint());

    // Out-of-range arguments: two lines, 70 degrees.
    const MParallelAndTransversal fixed(5, 300, 300, 2000, 0, "f");
    EXPECT_EQ(fixed.lineCount(), 2);
    EXPECT_NEAR(fixed.transversal()->direction().angle(), 70, 1e-9);
}

TEST(ParallelAndTransversal, AngleNumbering)
{
    const MParallelAndTransversal figure(3, 300, 400, 2000, 70, "n");
    const MLineSegment* t = figure.transversal();
    for (int k = 1; k <= 12; ++k) {
        // Four angles to a line: 7 gives (7 - 1) / 4 + 1 = 2, and (7 - 1) % 4 = 2 makes it the
        // lower right one there.
        const int line = (k - 1) / 4 + 1;
        const MAnglePoints a = figure.angle(k);
        const MLineSegment* l = figure.parallelLine(line);
        expectNear(a.vertex, figure.intersection(line).x, figure.intersection(line).y, "vertex");
        EXPECT_FALSE(a.reflex);
        // Upper left, upper right, lower right, lower left: 110, 70, 110, 70.
        EXPECT_NEAR(a.measure(), (k % 2) ? 110 : 70, 1e-9) << k;
        // The first ray goes round the crossing with the number: up the transversal, right along
        // the line, down the transversal, left along the line.
        const MPoint first = (k - 1) % 4 == 0 ? t->endPoint()
            : (k - 1) % 4 == 1                ? l->endPoint()
            : (k - 1) % 4 == 2                ? t->startPoint()
                                              : l->startPoint();
        expectNear(a.first, first.x, first.y, "first ray point");
    }
    EXPECT_EQ(figure.angle(13).vertex, MPoint());
    EXPECT_EQ(figure.angle(0).vertex, MPoint());
    // The range depends on the line count: with a single line only angles 1 to 4 exist.
    EXPECT_EQ(MParallelAndTransversal(1, 0, 0, 1000, 45, "one").angle(5).vertex, MPoint());
}

TEST(ParallelAndTransversal, MarksAndTheStoredFigure)
{
    MParallelAndTransversal steep(2, 300, 0, 2000, 70, "s");
    // The position -1 leaves the place along the lines to the figure, which chooses it by the
    // transversal's angle.
    steep.addParallelMarks(1, -1, 1.0, 0);
    const auto* mark = dynamic_cast<MShape*>(steep.parallelLine(1));
    // The segment, two arrowheads and the new mark.
    ASSERT_EQ(mark->childCount(), 4);
    // At 70 degrees the marks go to 0.15 of each line; at 150 to the middle.
    const MGeometryElement* m1 = steep.findChildByName("s Parallel Line 1 Group Mark 1");
    ASSERT_NE(m1, nullptr);
    // The mark reaches 115 * 0.25 = 28.75 past its position, so its right edge is near 300 + 28.75
    // = 328.75. The tolerance of 1 covers a rectangle in whole units.
    EXPECT_NEAR(m1->boundingRect().right, 2000 * 0.15 + 115 * 0.25, 1);
    MParallelAndTransversal flat(2, 300, 0, 2000, 150, "f");
    flat.addParallelMarks(1, -1, 1.0, 0);
    EXPECT_NEAR(
        flat.findChildByName("f Parallel Line 2 Group Mark 1")->boundingRect().right, 1000 + 115 * 0.25, 1);

    // The line count is not stored: a loaded figure draws the same but answers no lines.
    auto back = roundTrip(steep);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isSameFigure(steep));
    EXPECT_EQ(back->parallelLine(1), nullptr);
    EXPECT_EQ(back->intersection(1), MPoint());
    back->addParallelMarks(1, 0.5, 1, 0);
    // With no line count the call finds no lines to mark, even with a valid position, so the
    // number of leaves stays as stored.
    EXPECT_EQ(back->leafCount(), steep.leafCount());
    // A copy keeps it.
    const MParallelAndTransversal copy(steep);
    // Copying carries the count along in memory, unlike storing and loading.
    EXPECT_EQ(copy.lineCount(), 2);
    EXPECT_NE(copy.parallelLine(2), nullptr);
}

} // namespace test_mparallelandtransversal
