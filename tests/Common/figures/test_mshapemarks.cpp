// The marks shapes build: triangle marks, bars, right-angle brackets and angle arcs, and the
// recolouring and line-width scaling of whole trees.
#include "figures/manglepoints.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_mshapemarks {

namespace {

// The tolerance matches expected values that are written with two decimals.
void expectNear(const MPoint& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 0.01) << what;
    EXPECT_NEAR(got.y, y, 0.01) << what;
}

MPoint pointOf(const MSimplePolygon& p, int i)
{
    // The index check is an EXPECT because ASSERT needs a function returning void. After a failure
    // the helper still returns a point, so the caller's comparison runs too.
    MVector v;
    EXPECT_TRUE(p.pointAt(i, v));
    return MPoint(v);
}

} // namespace

TEST(ShapeMarks, ArrowheadTriangleAndBar)
{
    MShape shape("s");
    // The direction vector has length 2 but scale 1 decides the size, so only its direction
    // counts. The barbs lie 55 from the tip at 16 degrees to the axis: 55 * cos 16 = 52.87 and 55
    // * sin 16 = 15.16.
    const MSimplePolygon* barbed = shape.addArrowhead(MPoint(0, 0), MVector(2, 0), 1, "a");
    expectNear(pointOf(*barbed, 3), -64, 0, "notch");
    expectNear(pointOf(*barbed, 1), -52.87, -15.16, "right barb");
    expectNear(pointOf(*barbed, 5), -52.87, 15.16, "left barb");

    // At scale 2 the sides are 140 long, 70 per unit of scale, and leave the tip at 35 degrees on
    // either side of the reversed direction. The length 3 of the vector plays no part.
    const MSimplePolygon* triangle = shape.addTriangleArrowhead(MPoint(10, 0), MVector(3, 0), 2, "t");
    ASSERT_EQ(triangle->pointCount(), 3);
    EXPECT_TRUE(triangle->isFilled());
    EXPECT_EQ(triangle->style.styleBits(), 0x2100);
    expectNear(pointOf(*triangle, 0), 10, 0, "tip");
    expectNear(
        pointOf(*triangle, 1), 10 - 140 * std::cos(35 * M_PI / 180), -140 * std::sin(35 * M_PI / 180), "1");
    expectNear(
        pointOf(*triangle, 2), 10 - 140 * std::cos(35 * M_PI / 180), 140 * std::sin(35 * M_PI / 180), "2");

    // The bar stands across the direction and is centred on the given point. At scale 0.5 it
    // reaches 32.5 to each side, so x runs from 5 + 32.5 to 5 - 32.5 while y stays 5.
    const MSimpleLineSegment* bar = shape.addBarEnd(MPoint(5, 5), MVector(0, -7), 0.5, "b");
    expectNear(bar->startPoint(), 37.5, 5, "bar start");
    expectNear(bar->endPoint(), -27.5, 5, "bar end");
    // Each builder adds its mark to the shape and returns a pointer to that child, so three calls
    // make three children.
    EXPECT_EQ(shape.childCount(), 3);
}

// The vertex is the middle one of the three points. The arms are 500 and 300 long, yet both parts
// start 140 from the vertex, so the size follows the scale and not the arms.
TEST(ShapeMarks, RightAngleBracketIsASquareCorner)
{
    MShape shape("s");
    MShape* bracket
        = shape.addRightAngleBracket(MPoint(0, 500), MPoint(0, 0), MPoint(300, 0), 1.0, 0xFF, "B");
    EXPECT_EQ(bracket->name(), CString("B"));
    ASSERT_EQ(bracket->childCount(), 2);
    const auto* part1 = bracket->childAtAs<MSimpleLineSegment>(0);
    const auto* part2 = bracket->childAtAs<MSimpleLineSegment>(1);
    EXPECT_EQ(part1->name(), CString("B Part 1"));
    EXPECT_EQ(part2->name(), CString("B Part 2"));
    expectNear(part1->startPoint(), 0, 140, "part 1 from the first arm");
    expectNear(part1->endPoint(), 140, 140, "corner");
    expectNear(part2->startPoint(), 140, 0, "part 2 from the second arm");
    EXPECT_EQ(part1->style.colorValue(), 0xFF);
    EXPECT_EQ(part2->style.alpha(), 255);
}

// A given radius is that of the outermost arc, and the others step inward evenly: 100 apart for
// 400, 90 apart for 1000. A radius of 0 asks for a size chosen from the angle. Children are stored
// from the inside out.
TEST(ShapeMarks, AngleArcRadiiAndNames)
{
    struct Row
    {
        int count;
        double radius;
        MPoint second; // the first ray is along +x from the origin
        // For the capped row only the size of this list matters; its zeros are never compared.
        std::vector<double> radii;
        std::vector<const char*> names;
    };
    const Row rows[] = {
        {0, 300, MPoint(0, 10), {}, {}},
        {1, 300, MPoint(0, 10), {300}, {"m"}},
        {3, 400, MPoint(0, 10), {200, 300, 400}, {"m 1", "m 2", "m 3"}},
        {3, 1000, MPoint(0, 10), {820, 910, 1000}, {"m 1", "m 2", "m 3"}},
        // Automatic sizes: a right angle is clamped to 170, a 10-degree angle to 600.
        {1, 0, MPoint(0, 10), {170}, {"m"}},
        {1, 0, MPoint(std::cos(10 * M_PI / 180), std::sin(10 * M_PI / 180)), {600}, {"m"}},
        // A count from a teacher's numbers is capped.
        {1000, 2000, MPoint(0, 10), std::vector<double>(size_t(MShape::kMaxAngleArcs)), {}},
    };
    for (const Row& row : rows) {
        MShape shape("s");
        const double outer = shape.addAngleArcs(
            row.count, MPoint(10, 0), MPoint(0, 0), row.second, row.radius, false, 1, "m", 0xAA);
        // Stops the test on a wrong count, since the loop below fetches children by index.
        ASSERT_EQ(shape.childCount(), int(row.radii.size())) << row.count;
        // The call returns the outermost radius, given or automatic, and 0 when no arc is drawn.
        EXPECT_DOUBLE_EQ(outer, row.count == 0 ? 0 : row.radius > 0 ? row.radius : row.radii.back());
        // Runs over the names, not the radii, so the capped row with its empty name list is
        // checked for count and returned radius only.
        for (int i = 0; i < int(row.names.size()); ++i) {
            const auto* arc = shape.childAtAs<MSimpleArc>(i);
            ASSERT_NE(arc, nullptr);
            EXPECT_NEAR(arc->radius(), row.radii[size_t(i)], 1e-9) << row.count << " arc " << i;
            // A single arc takes the bare name; several get a number, starting with 1 at the
            // innermost.
            EXPECT_EQ(arc->name(), CString(row.names[size_t(i)]));
            EXPECT_EQ(arc->style.colorValue(), 0xAA);
        }
    }
}

// Angles are in degrees, counterclockwise from +x with y upwards, and the end is kept above the
// start. The reflex row therefore ends at 360 and not at 0: it covers the 270 degrees left over by
// the right angle. In the last row the rays stand at 270 and 180, and the arc runs from 180 to
// 270.
TEST(ShapeMarks, AngleArcsCoverTheAngleAskedFor)
{
    struct Row
    {
        MPoint first, second;
        bool reflex;
        double start, end;
    };
    const Row rows[] = {
        {MPoint(1, 0), MPoint(0, 1), false, 0, 90},
        // The rays given the other way round still mark the smaller angle.
        {MPoint(0, 1), MPoint(1, 0), false, 0, 90},
        {MPoint(1, 0), MPoint(0, 1), true, 90, 360},
        {MPoint(0, -1), MPoint(-1, 0), false, 180, 270},
    };
    for (const Row& row : rows) {
        MShape shape("s");
        shape.addAngleArcs(1, MAnglePoints(row.first, MPoint(0, 0), row.second, row.reflex), 100, 1, "a", 0);
        const auto* arc = shape.childAtAs<MSimpleArc>(0);
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->startAngle(), row.start);
        EXPECT_DOUBLE_EQ(arc->endAngle(), row.end);
    }
    EXPECT_DOUBLE_EQ(MAnglePoints(MPoint(1, 0), MPoint(0, 0), MPoint(0, 1), false).measure(), 90);
    EXPECT_DOUBLE_EQ(MAnglePoints(MPoint(1, 0), MPoint(0, 0), MPoint(0, 1), true).measure(), 270);
}

TEST(ShapeStyling, RecolouringAndLineWidths)
{
    MShape shape("s");
    // The starting alphas all differ, so a kept alpha can be told from one that was reset or
    // copied from a neighbour.
    shape.style.setColor(0x111111, 17);
    auto* kept = shape.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 1, 1));
    kept->style.setColor(0xFFFEFE, 40);
    auto* other = shape.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 2, 2));
    other->style.setColor(0x00FF00, 50);
    other->style.setWidth(15);
    auto* inner = shape.addChild(std::make_unique<MShape>("inner"));
    inner->style.setColor(0xFFFEFE, 10);
    auto* deep = inner->addChild(std::make_unique<MPointElement>(1, 1));
    deep->style.setColor(0x00FF00, 60);

    const int keep = 0xFFFEFE;
    // The second argument names a colour that leaves must not lose, the third lets recoloured
    // leaves keep their alpha. The shape itself gets full alpha all the same.
    shape.setColor(0x0000F0, &keep, true);
    EXPECT_EQ(shape.style.colorValue(), 0x0000F0);
    EXPECT_EQ(shape.style.alpha(), 255);
    EXPECT_EQ(kept->style.colorValue(), 0xFFFEFE);
    EXPECT_EQ(kept->style.alpha(), 40);
    EXPECT_EQ(other->style.colorValue(), 0x0000F0);
    EXPECT_EQ(other->style.alpha(), 50);
    // A sub-shape takes the colour with full alpha whatever keepColor says; its leaves follow the rule.
    EXPECT_EQ(inner->style.colorValue(), 0x0000F0);
    EXPECT_EQ(inner->style.alpha(), 255);
    EXPECT_EQ(deep->style.colorValue(), 0x0000F0);
    EXPECT_EQ(deep->style.alpha(), 60);

    // Without the optional arguments no colour is spared and the alpha goes back to 255.
    shape.setColor(0x123456);
    EXPECT_EQ(kept->style.colorValue(), 0x123456);
    EXPECT_EQ(kept->style.alpha(), 255);

    // A factor that differs from 1 only by rounding noise must leave the widths alone.
    shape.scaleLineWidths(1.0 + 1e-12);
    EXPECT_EQ(other->style.width(), 15);
    shape.scaleLineWidths(1.5);
    // 15 * 1.5 = 22.5 is rounded up to 23. The point had width 72, which gives 108. The shapes'
    // own widths stay at 10, as scaling touches leaves only.
    EXPECT_EQ(other->style.width(), 23);
    EXPECT_EQ(deep->style.width(), 108);
    EXPECT_EQ(shape.style.width(), 10);
    EXPECT_EQ(inner->style.width(), 10);

    MElementStyle all(0x0000FF, 33, 1);
    shape.setStyleOfAll(all);
    EXPECT_EQ(deep->style.width(), 33);
    // Unlike the width scaling, setStyleOfAll reaches the sub-shapes as well as the leaves.
    EXPECT_TRUE(inner->style.equals(all));
}

} // namespace test_mshapemarks
