// Fitting shapes into the room of a question, random mirroring and turning, and the content queries.
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace test_mshapefitting {

namespace {

// A 2001 x 1001 figure (bounds are inclusive).
std::unique_ptr<MShape> box2000x1000()
{
    // The one child is a diagonal, so it alone gives the shape both its full width and its full
    // height.
    auto shape = std::make_unique<MShape>("box");
    shape->addChild(new MSimpleLineSegment(0, 0, 2000, 1000));
    return shape;
}

} // namespace

// Each row starts from a fresh 2001 x 1001 box and names its limits in the order shrinkToFit takes
// them: area, height, width. A limit of zero or below counts as none, and a limit larger than the
// figure changes nothing. Scaling keeps the proportions, so a width limit of 500 also brings the
// height down to about 250.
TEST(ShapeFitting, ShrinkNeverEnlarges)
{
    struct Row
    {
        const char* what;
        double area, height, width;
        int wantWidth, wantHeight;
    };
    // In the last row the area step scales by about the square root of 500000 / 2003001, which is
    // 0.5. That leaves a height near 501, already below 900, so a further height step would have
    // nothing to do.
    const Row rows[] = {
        {"no limits", 0, -5, 0, 2001, 1001},
        {"already smaller", 1e9, 5000, 5000, 2001, 1001},
        {"width only", 0, 0, 500, 501, 251},
        {"height only", 0, 250, 0, 500, 250},
        // The area step already satisfies the height limit, which is then skipped.
        {"area then height", 500000, 900, 0, 1001, 501},
    };
    for (const Row& row : rows) {
        auto shape = box2000x1000();
        shape->shrinkToFit(row.area, row.height, row.width);
        // The tolerance of 2 takes up the inclusive bounds and the rounding to whole units, which
        // can move an edge by one.
        EXPECT_NEAR(shape->size().x, row.wantWidth, 2) << row.what;
        EXPECT_NEAR(shape->size().y, row.wantHeight, 2) << row.what;
    }
    // Scaling a figure without extent, or to a size that is no number, leaves it alone.
    MShape empty("e");
    empty.scaleToWidth(100);
    empty.scaleToArea(1000);
    empty.shrinkToFit(10, 10, 10);
    EXPECT_EQ(empty.size(), MIntPoint(0, 0));
    auto shape = box2000x1000();
    // Both calls must be ignored, as the width is read only after the second one.
    shape->scaleToWidth(std::nan(""));
    shape->scaleToHeight(-3);
    EXPECT_EQ(shape->size().x, 2001);
}

TEST(ShapeFitting, RandomReflectAndRotateStayInRange)
{
    // The fixed seed makes the 400 draws repeatable, so the counts below do not vary from run to
    // run.
    seedRandom(23);
    std::set<int> turns;
    int reflected = 0;
    for (int i = 0; i < 400; ++i) {
        MShape shape("s");
        auto* s = shape.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 1000, 0));
        // With 0 for reflecting and 100 for turning, each pass turns the segment by some multiple
        // of 90 degrees.
        shape.randomlyReflectAndRotate(0, 100, 90);
        const MPoint end = s->endPoint();
        // Adding 360 before rounding keeps the remainder from going negative: an atan2 of -90
        // gives 270, and a full turn gives 360, which becomes 0. Rounding removes the small error
        // left by the rotation.
        const int angle = int(std::lround(std::atan2(end.y, end.x) * 180 / M_PI + 360)) % 360;
        turns.insert(angle);

        MShape mirrored("m");
        auto* m = mirrored.addChild(std::make_unique<MSimpleLineSegment>(100, 200, 300, 200));
        mirrored.randomlyReflectAndRotate(100, 0, 90);
        // Mirroring negates one coordinate and leaves the other, so the start point alone tells
        // which axis was used.
        const bool acrossY = m->startPoint() == MPoint(-100, 200);
        const bool acrossX = m->startPoint() == MPoint(100, -200);
        EXPECT_TRUE(acrossY || acrossX);
        reflected += acrossY ? 1 : 0;
    }
    // 90, 180, 270 and 360 degrees, all of them.
    EXPECT_EQ(turns, (std::set<int> {0, 90, 180, 270}));
    // An even choice gives about 200 of 400 with a standard deviation of 10, so these bounds catch
    // a lopsided choice without depending on the exact sequence.
    EXPECT_GT(reflected, 100);
    EXPECT_LT(reflected, 300);

    // Never with 0 and 0; a step that is no turn turns nothing.
    for (int step : {0, -90, 361}) {
        MShape shape("s");
        auto* s = shape.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 1000, 0));
        shape.randomlyReflectAndRotate(0, 100, step);
        // This step is valid, but both chances are 0. The end point is compared after the two
        // calls, so a turn in either of them would show.
        shape.randomlyReflectAndRotate(0, 0, 90);
        EXPECT_EQ(s->endPoint(), MPoint(1000, 0)) << step;
    }
}

TEST(ShapeFitting, AlignedBelowALineOfText)
{
    MShape shape("s");
    shape.addChild(new MSimpleLineSegment(300, 300, 800, -200));
    shape.alignBelowTextLine(240);
    // The font has to have the same pixel size that alignBelowTextLine was given, or the expected
    // top edge would belong to another line height.
    QFont font = baseFont();
    font.setPixelSize(240);
    MIntPoint at(0, 0);
    // The painter is null, so the call serves only to get the box of the text.
    const MBoxSize text = drawTextBox(nullptr, font, "Text", at, true);
    EXPECT_EQ(shape.baselineMode(), MShape::OwnZeroIsBaseline);
    const MIntRect r = shape.boundingRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, text.height() - text.depth());
    // The segment is 500 wide and now starts at 0, which puts its centre at 250.
    EXPECT_EQ(shape.boundsCenter(), MPoint(250, (r.top + r.bottom) / 2.0));
}

TEST(ShapeQueries, ContentOfTheTree)
{
    struct Row
    {
        const char* what;
        // A factory rather than a finished element, so that the element is created only when its
        // row runs and goes straight into that row's shape.
        std::function<MGeometryElement*()> leaf;
        std::function<bool(const MShape&)> query;
    };
    const Row rows[] = {
        {"arc", [] { return MSimpleArc::create(MPoint(), 5, 0, 90, MSimpleArc::Span::AsGiven).release(); },
            &MShape::containsArc},
        {"bezier", [] { return new MSimpleBezierFigure; }, &MShape::containsBezierFigure},
        {"circle", [] { return new MSimpleCircle(0, 0, 1); }, &MShape::containsCircle},
        {"ellipse", [] { return MSimpleEllipse::create(MPoint(), 2, 1).release(); },
            &MShape::containsEllipse},
        {"segment", [] { return new MSimpleLineSegment(0, 0, 1, 1); }, &MShape::containsLineSegment},
        {"polyline", [] { return new MSimplePolyLine; }, &MShape::containsPolyLine},
        {"polygon", [] { return new MSimplePolygon; }, &MShape::containsPolygon},
    };
    for (const Row& row : rows) {
        MShape shape("s");
        // A point is the control: it must satisfy neither the row's query nor containsLineArt, so
        // the later true results can only come from the leaf.
        shape.addChild(new MPointElement(0, 0));
        EXPECT_FALSE(row.query(shape)) << row.what;
        EXPECT_FALSE(shape.containsLineArt()) << row.what;
        // Found inside a sub-shape, where it stands.
        MShape* inner = shape.addChild(std::make_unique<MShape>("inner"));
        inner->addChild(row.leaf());
        EXPECT_TRUE(row.query(shape)) << row.what;
        EXPECT_TRUE(shape.containsLineArt()) << row.what;
    }
    MShape shape("s");
    auto* first = shape.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 1, 1));
    MShape* inner = shape.addChild(std::make_unique<MShape>("inner"));
    auto* second = inner->addChild(std::make_unique<MSimpleLineSegment>(2, 2, 3, 3));
    shape.addChild(new MSimpleCircle(0, 0, 1));
    std::vector<MSimpleLineSegment*> lines;
    shape.appendSegmentsTo(lines);
    // The vector holds pointers, so the comparison demands the very elements of the tree, in tree
    // order and across the sub-shape, with the circle left out.
    EXPECT_EQ(lines, (std::vector<MSimpleLineSegment*> {first, second}));
}

} // namespace test_mshapefitting
