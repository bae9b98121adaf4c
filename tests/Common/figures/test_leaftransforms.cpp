// Every leaf under every transform, checked against the transforms worked out here from their formulas,
// and the bounds of each leaf.
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace test_leaftransforms {

namespace {

const double kPi = 3.14159265358979323846;
double rad(double degrees)
{
    return degrees * kPi / 180;
}

// Holds one transform twice: applied to an element by the code under test, and applied to a point
// by the formulas here. Both must use the same numbers, or leaves fail that are in fact correct.
struct Transform
{
    const char* name;
    std::function<void(MGeometryElement&)> onElement;
    std::function<MPoint(const MPoint&)> onPoint;
    double lengthFactor; // what a circle's radius becomes
};

// Turns counter-clockwise with y pointing up: (100, 0) about the origin by 90 degrees gives (0,
// 100).
MPoint rotated(const MPoint& p, const MPoint& c, double degrees)
{
    const double s = std::sin(rad(degrees)), co = std::cos(rad(degrees));
    const double dx = p.x - c.x, dy = p.y - c.y;
    return MPoint(c.x + co * dx - s * dy, c.y + s * dx + co * dy);
}

// Doubles the part of the point along the mirror and subtracts the point: (50, 0) in the line
// through (0, 0) and (100, 50) gives (80 - 50, 40 - 0) = (30, 40). The points a and b must differ,
// because the direction is divided by their distance.
MPoint mirrored(const MPoint& p, const MPoint& a, const MPoint& b)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double px = p.x - a.x, py = p.y - a.y;
    const double along = px * ux + py * uy;
    return MPoint(a.x + 2 * along * ux - px, a.y + 2 * along * uy - py);
}

// Turns about the x axis first and the y axis second, and this order matters; then it scales by
// 9000 / (9000 - z2), so nearer points move outwards. Without any turn, z = 300 gives the factor
// 9000 / 8700, which takes (87, 0) to (90, 0). The depth z2 must stay below 9000.
MPoint projected(const MPoint& p, double z, double ax, double ay)
{
    const double y1 = p.y * std::cos(rad(ax)) + z * std::sin(rad(ax));
    const double z1 = z * std::cos(rad(ax)) - p.y * std::sin(rad(ax));
    const double x2 = p.x * std::cos(rad(ay)) + z1 * std::sin(rad(ay));
    const double z2 = z1 * std::cos(rad(ay)) - p.x * std::sin(rad(ay));
    return MPoint(x2 * 9000 / (9000 - z2), y1 * 9000 / (9000 - z2));
}

// Shared by both halves of the reflect entry. The line is neither horizontal nor vertical, so an
// exchange of x and y or a lost sign shows up.
const MPoint kMirrorA(0, 0), kMirrorB(100, 50);

// The basis maps (x, y) to x * (1, 0.5) + y * (-0.3, 1). Its determinant is 1 + 0.15 = 1.15, above
// zero, so the orientation is kept; the arc test relies on this when it treats reflect as the one
// entry that exchanges the ends. A new entry that mirrors has to be named there as well.
std::vector<Transform> transforms()
{
    return {
        {"translate", [](MGeometryElement& e) { e.translate(MVector(15, -7)); },
            [](const MPoint& p) { return MPoint(p.x + 15, p.y - 7); }, 1},
        {"scale", [](MGeometryElement& e) { e.scale(1.5); },
            [](const MPoint& p) { return MPoint(p.x * 1.5, p.y * 1.5); }, 1.5},
        {"rotate", [](MGeometryElement& e) { e.rotate(MPoint(10, 20), 35); },
            [](const MPoint& p) { return rotated(p, MPoint(10, 20), 35); }, 1},
        {"reflect", [](MGeometryElement& e) { e.reflect(MSimpleLineSegment(kMirrorA, kMirrorB)); },
            [](const MPoint& p) { return mirrored(p, kMirrorA, kMirrorB); }, 1},
        {"rotate3D", [](MGeometryElement& e) { e.rotate3D(300, 25, -40); },
            [](const MPoint& p) { return projected(p, 300, 25, -40); }, 1},
        {"mapToBasis", [](MGeometryElement& e) { e.mapToBasis(MVector(1, 0.5), MVector(-0.3, 1)); },
            [](const MPoint& p) { return MPoint(p.x * 1 + p.y * -0.3, p.x * 0.5 + p.y * 1); }, 1},
    };
}

// A leaf with the points that define it; a circle is defined by its centre (its radius is checked apart).
struct Leaf
{
    const char* name;
    std::function<std::unique_ptr<MGeometryElement>()> make;
    std::function<std::vector<MPoint>(const MGeometryElement&)> points;
};

// The cast is to a reference, so an element of the wrong class throws std::bad_cast instead of
// giving a null pointer.
template <class T> const T& as(const MGeometryElement& e)
{
    return dynamic_cast<const T&>(e);
}

// Arcs are absent because their ends are derived from angles and a radius and don't simply follow
// the point formulas; they have a test of their own below.
std::vector<Leaf> leaves()
{
    return {
        {"segment", [] { return std::make_unique<MSimpleLineSegment>(30, -20, 250, 140); },
            [](const MGeometryElement& e) {
                return std::vector<MPoint> {
                    as<MSimpleLineSegment>(e).startPoint(), as<MSimpleLineSegment>(e).endPoint()};
            }},
        {"circle", [] { return std::make_unique<MSimpleCircle>(120, 80, 60); },
            [](const MGeometryElement& e) { return std::vector<MPoint> {as<MSimpleCircle>(e).centre()}; }},
        {"ellipse", [] { return MSimpleEllipse::create(MPoint(50, -30), 300, 120); },
            [](const MGeometryElement& e) {
                std::vector<MPoint> all;
                // Control points are included, since the ellipse keeps its outline as points and
                // each of them has to be moved.
                for (int i = 0; i < MSimpleEllipse::kPointCount; ++i)
                    all.push_back(as<MSimpleEllipse>(e).pointAt(i));
                return all;
            }},
        {"polygon", [] { return MSimplePolygon::regular(5, 80, true); },
            [](const MGeometryElement& e) { return as<MSimplePolygon>(e).points(); }},
        {"polyline",
            [] {
                auto line = std::make_unique<MSimplePolyLine>();
                for (const MPoint& p : {MPoint(0, 0), MPoint(40, 90), MPoint(-70, 20), MPoint(200, -10)})
                    line->appendPoint(p);
                return line;
            },
            [](const MGeometryElement& e) { return as<MSimplePolyLine>(e).points(); }},
        {"bezier",
            [] {
                auto curve = std::make_unique<MSimpleBezierFigure>();
                curve->addCurve(MPoint(0, 0), MPoint(50, 100), MPoint(150, 100), MPoint(200, 0));
                curve->continueCurve(MPoint(250, -100), MPoint(300, -50), MPoint(320, 10));
                return curve;
            },
            [](const MGeometryElement& e) { return as<MSimpleBezierFigure>(e).points(); }},
        {"point", [] { return std::make_unique<MPointElement>(-45.5, 77.25); },
            [](const MGeometryElement& e) { return std::vector<MPoint> {as<MPointElement>(e).position()}; }},
    };
}

// The text names leaf, transform and point, without which a failure inside the nested loops
// couldn't be placed.
void expectNear(const MPoint& got, const MPoint& want, const std::string& where)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << where;
    EXPECT_NEAR(got.y, want.y, 1e-9) << where;
}

} // namespace

TEST(LeafTransforms, EveryLeafMovesItsDefiningPoints)
{
    for (const Leaf& leaf : leaves()) {
        for (const Transform& t : transforms()) {
            // A new element for each pair, so that transforms don't pile up on one another.
            std::unique_ptr<MGeometryElement> e = leaf.make();
            // The points are taken as values before the transform runs; read afterwards, they
            // would be compared with themselves.
            const std::vector<MPoint> before = leaf.points(*e);
            const MIntPoint sizeBefore = e->size();
            t.onElement(*e);
            const std::vector<MPoint> after = leaf.points(*e);
            // Ends the test on a different count, because the loop below indexes both lists with
            // the same number.
            ASSERT_EQ(after.size(), before.size()) << leaf.name << " " << t.name;
            for (size_t i = 0; i < before.size(); ++i)
                expectNear(after[i], t.onPoint(before[i]),
                    std::string(leaf.name) + " " + t.name + " point " + std::to_string(i));

            // The bounds still hold the transformed defining on-curve points.
            const MIntRect r = e->boundingRect();
            // These two lists contain control points, which may lie well outside the drawn curve
            // and so outside its bounds. For the others a margin of 1 covers the cut to whole
            // units. Here y points up, so bottom is the smaller value.
            if (std::string(leaf.name) != "bezier" && std::string(leaf.name) != "ellipse") {
                for (const MPoint& p : after) {
                    EXPECT_LE(r.left, p.x + 1) << leaf.name << " " << t.name;
                    EXPECT_GE(r.right, p.x - 1) << leaf.name << " " << t.name;
                    EXPECT_LE(r.bottom, p.y + 1) << leaf.name << " " << t.name;
                    EXPECT_GE(r.top, p.y - 1) << leaf.name << " " << t.name;
                }
            }
            // Only scale changes the radius, from 60 to 90.
            if (std::string(leaf.name) == "circle") {
                EXPECT_DOUBLE_EQ(as<MSimpleCircle>(*e).radius(), 60 * t.lengthFactor) << t.name;
            }
            if (std::string(leaf.name) == "point") {
                EXPECT_EQ(e->size(), sizeBefore) << t.name; // the dot's diameter never changes
            }
        }
    }
}

// Leaves are placed alternately in the shape and in a shape inside it, so a transform has to be
// passed down two levels and must reach each leaf once.
TEST(LeafTransforms, ShapesForwardToTheirLeaves)
{
    for (const Transform& t : transforms()) {
        MShape shape;
        std::vector<const MGeometryElement*> kids;
        std::vector<std::vector<MPoint>> before;
        const std::vector<Leaf> all = leaves();
        // The outer shape takes over the new one; sub is only a borrowed pointer to it. The
        // static_cast is valid because the child just added is an MShape.
        MShape* sub = static_cast<MShape*>(shape.addChild(new MShape));
        for (size_t i = 0; i < all.size(); ++i) {
            MShape& holder = i % 2 ? *sub : shape;
            // The pointers kept here are borrowed as well and stay usable as long as the shape
            // lives, which is until the end of this pass.
            kids.push_back(holder.addChild(all[i].make()));
            before.push_back(all[i].points(*kids.back()));
        }
        t.onElement(shape);
        for (size_t i = 0; i < all.size(); ++i) {
            const std::vector<MPoint> after = all[i].points(*kids[i]);
            for (size_t k = 0; k < after.size(); ++k)
                expectNear(
                    after[k], t.onPoint(before[i][k]), std::string("shape ") + t.name + " " + all[i].name);
        }
    }
}

TEST(LeafTransforms, ArcEndsFollowTheTransforms)
{
    const MPoint centre(40, -10);
    for (const Transform& t : transforms()) {
        // Spans 110 degrees, which leaves room for the distortion by the view and the map before
        // the half turn checked at the end is reached.
        auto arc = MSimpleArc::create(centre, 100, 20, 130, MSimpleArc::Span::AsGiven);
        MPoint a0, b0;
        arc->endPoints(a0, b0);
        t.onElement(*arc);
        const MPoint c = t.onPoint(centre);
        expectNear(arc->centre(), c, std::string("arc centre ") + t.name);
        MPoint a1, b1;
        arc->endPoints(a1, b1);
        // A mirror swaps the roles of the two ends; the 3-D view and the map keep the directions of the
        // mapped ends (the radius becomes their mean distance).
        const bool swapped = std::string(t.name) == "reflect";
        const MPoint wantStart = t.onPoint(swapped ? b0 : a0);
        const MPoint wantEnd = t.onPoint(swapped ? a0 : b0);
        // The expected angle is the direction from the mapped centre to the mapped end, which
        // holds even where the radius changes.
        EXPECT_NEAR(arc->startAngle(), MVector(c, wantStart).angle(), 1e-9) << t.name;
        // An end angle may exceed 180 because it follows the start, while the angle of a vector is
        // given up to 180. An end of 190 is therefore compared as -170.
        EXPECT_NEAR(arc->endAngle() - (arc->endAngle() > 180 ? 360 : 0), MVector(c, wantEnd).angle(), 1e-9)
            << t.name;
        // Positions are compared only for translate, rotate and reflect. Under the view and the
        // map the two ends can come to lie at different distances from the centre, and one radius
        // can't meet both.
        if (t.lengthFactor == 1 && std::string(t.name) != "rotate3D" && std::string(t.name) != "mapToBasis") {
            expectNear(a1, wantStart, std::string("arc start ") + t.name);
            expectNear(b1, wantEnd, std::string("arc end ") + t.name);
        }
        EXPECT_LT(arc->endAngle() - arc->startAngle(), 180) << t.name; // still the short mark
    }

    // A mirrored basis reverses the orientation, so the ends exchange as under a reflection.
    auto arc = MSimpleArc::create(MPoint(0, 0), 100, 0, 90, MSimpleArc::Span::AsGiven);
    // This basis negates x, so 0 degrees becomes 180 and 90 stays. With the ends exchanged, the
    // arc runs from 90 to 180; both mapped ends are still 100 from the centre, and so is their
    // mean.
    arc->mapToBasis(MVector(-1, 0), MVector(0, 1));
    EXPECT_NEAR(arc->startAngle(), 90, 1e-9);
    EXPECT_NEAR(arc->endAngle(), 180, 1e-9);
    EXPECT_NEAR(arc->radius(), 100, 1e-9);
    // Seen from behind (a turn past 90 degrees about one axis), likewise.
    auto back = MSimpleArc::create(MPoint(0, 0), 100, 0, 90, MSimpleArc::Span::AsGiven);
    // Half a turn about the vertical axis also negates x. The sine of 180 degrees isn't exactly
    // zero in floating point, and the wider tolerance allows for that.
    back->rotate3D(0, 0, 180);
    EXPECT_NEAR(back->startAngle(), 90, 1e-6);
    EXPECT_NEAR(back->endAngle(), 180, 1e-6);
    // No turn: unchanged.
    auto flat = MSimpleArc::create(MPoint(5, 5), 100, 10, 80, MSimpleArc::Span::AsGiven);
    // The depth is 0 too, which matters: even without a turn, another depth would scale the
    // picture by 9000 / (9000 - z).
    flat->rotate3D(0, 0, 0);
    EXPECT_NEAR(flat->startAngle(), 10, 1e-9);
    EXPECT_NEAR(flat->endAngle(), 80, 1e-9);
    EXPECT_NEAR(flat->radius(), 100, 1e-9);
    expectNear(flat->centre(), MPoint(5, 5), "flat");
}

TEST(LeafTransforms, CircleKeepsItsRadiusUnderViewsAndMaps)
{
    MSimpleCircle c(100, 0, 30);
    c.rotate(MPoint(0, 0), 90);
    expectNear(c.centre(), MPoint(0, 100), "rotated circle");
    // Exact comparison, because the radius should be left alone and not computed anew.
    EXPECT_EQ(c.radius(), 30);
    c.rotate3D(0, 40, 20);
    EXPECT_EQ(c.radius(), 30);
    // The basis doubles both directions and still the radius stays at 30; scale is the operation
    // that changes it.
    c.mapToBasis(MVector(2, 0), MVector(0, 2));
    EXPECT_EQ(c.radius(), 30);
}

TEST(LeafBounds, Table)
{
    // Here plain is the rectangle without the line width and ink the one with it. The size counts
    // both edges, so it is right - left + 1 by top - bottom + 1.
    struct Row
    {
        const char* what;
        std::function<std::unique_ptr<MGeometryElement>()> make;
        MIntRect plain; // left, top, right, bottom
        MIntRect ink;
        MIntPoint size;
    };
    // Coordinates are cut towards zero: 0.9..10.9 becomes 0..10, with a size of 11. For the arc
    // from 170 to 190 the right edge is 902: the offset 100 * cos(170) = -98.48 is cut to -98 and
    // added to 1000, whereas cutting the sum 901.52 would give 901. A dot of width 72 reaches 72 /
    // 2 - 1 = 35 to each side, so the one at (100.9, 50.2) spans 65..135.
    const Row rows[] = {
        {"segment 0.9..10.9", [] { return std::make_unique<MSimpleLineSegment>(0.9, 0, 10.9, 0); },
            MIntRect(0, 0, 10, 0), MIntRect(0, 0, 10, 0), MIntPoint(11, 1)},
        {"thick reversed segment",
            [] {
                auto s = std::make_unique<MSimpleLineSegment>(200, -50.5, -100.7, 30);
                // A width this large would show at once if it entered the bounds; for a segment,
                // plain and ink stay the same.
                s->style.setWidth(300);
                return s;
            },
            MIntRect(-100, 30, 200, -50), MIntRect(-100, 30, 200, -50), MIntPoint(301, 81)},
        {"circle",
            [] {
                auto c = std::make_unique<MSimpleCircle>(100, 200, 50);
                // Half of 15 is taken as 7 in whole numbers, so ink reaches from 50 - 7 = 43 to
                // 150 + 7 = 157.
                c->style.setWidth(15);
                return c;
            },
            MIntRect(50, 250, 150, 150), MIntRect(43, 257, 157, 143), MIntPoint(101, 101)},
        {"ellipse 400 x 200", [] { return MSimpleEllipse::create(MPoint(0, 0), 400, 200); },
            MIntRect(-200, 100, 200, -100), MIntRect(-205, 105, 205, -105), MIntPoint(401, 201)},
        {"arc 0..90", [] { return MSimpleArc::create(MPoint(0, 0), 100, 0, 90, MSimpleArc::Span::AsGiven); },
            MIntRect(0, 100, 100, 0), MIntRect(0, 100, 100, 0), MIntPoint(101, 101)},
        // The end at 90.5 degrees (x = -0.87) is not a sample.
        {"arc 0..90.5",
            [] { return MSimpleArc::create(MPoint(0, 0), 100, 0, 90.5, MSimpleArc::Span::AsGiven); },
            MIntRect(0, 100, 100, 0), MIntRect(0, 100, 100, 0), MIntPoint(101, 101)},
        {"arc 170..190",
            [] { return MSimpleArc::create(MPoint(1000, 0), 100, 170, 190, MSimpleArc::Span::AsGiven); },
            MIntRect(900, 17, 902, -17), MIntRect(900, 17, 902, -17), MIntPoint(3, 35)},
        {"regular triangle", [] { return MSimplePolygon::regular(3, 100); }, MIntRect(0, 86, 100, 0),
            MIntRect(0, 86, 100, 0), MIntPoint(101, 87)},
        {"dot (100.9, 50.2)", [] { return std::make_unique<MPointElement>(100.9, 50.2); },
            MIntRect(65, 85, 135, 15), MIntRect(65, 85, 135, 15), MIntPoint(71, 71)},
        {"dot of width 10",
            [] {
                auto d = std::make_unique<MPointElement>(0, 0);
                // Reaches 10 / 2 - 1 = 4 to each side, so the box is 4 + 4 + 1 = 9 wide.
                d->style.setWidth(10);
                return d;
            },
            MIntRect(-4, 4, 4, -4), MIntRect(-4, 4, 4, -4), MIntPoint(9, 9)},
        {"bezier of 5 points uses 4",
            [] {
                auto b = std::make_unique<MSimpleBezierFigure>();
                b->addCurve(MPoint(0, 0), MPoint(0, 100), MPoint(100, 100), MPoint(100, 0));
                // Makes 7 points for now; the loop below cuts them back to the 5 this row is
                // about.
                b->continueCurve(MPoint(5000, 5000), MPoint(0, 0), MPoint(0, 0));
                return b;
            },
            // 0.75 of the control height at t = 1/2.
            MIntRect(0, 75, 100, 0), MIntRect(0, 75, 100, 0), MIntPoint(101, 76)},
    };
    for (const Row& row : rows) {
        std::unique_ptr<MGeometryElement> e = row.make();
        // Matched by the text of the row, so the label has to be changed in both places.
        if (std::string(row.what) == "bezier of 5 points uses 4") {
            // Drop back to 5 points: 2 over a multiple of 3.
            auto* b = static_cast<MSimpleBezierFigure*>(e.get());
            // A copy, needed because the figure's own list is cleared on the next line.
            std::vector<MPoint> pts = b->points();
            b->clearPoints();
            b->addCurve(pts[0], pts[1], pts[2], pts[3]);
            MSimplePolyLine extra;
            extra.appendPoint(MPoint(5000, 5000));
            // A single point can only be added this way, as the curve calls take three or more. It
            // lies far away at (5000, 5000), so counting it would blow up the bounds.
            extra.moveAllPointsTo(*b, false);
            ASSERT_EQ(b->pointCount(), 5);
        }
        EXPECT_EQ(e->boundingRect(), row.plain) << row.what;
        int l, r, b, t;
        // The edges are passed out in the order left, right, bottom, top, while MIntRect takes
        // left, top, right, bottom; the next line rearranges them. They aren't initialised, so the
        // test must stop if the call fails.
        ASSERT_TRUE(e->bounds(0, 0, &l, &r, &b, &t, true)) << row.what;
        EXPECT_EQ(MIntRect(l, t, r, b), row.ink) << row.what;
        EXPECT_EQ(e->size(), row.size) << row.what;
        // An origin shifts the bounds (truncation happens after the shift, so fractions may move by one).
        const MIntRect shifted = e->boundingRect(1000, -2000);
        EXPECT_NEAR(shifted.left, row.plain.left + 1000, 1) << row.what;
        EXPECT_NEAR(shifted.right, row.plain.right + 1000, 1) << row.what;
        EXPECT_NEAR(shifted.top, row.plain.top - 2000, 1) << row.what;
        EXPECT_NEAR(shifted.bottom, row.plain.bottom - 2000, 1) << row.what;
    }
}

TEST(LeafBounds, EmptyListsAndHugeValues)
{
    // Starting at 1 makes visible whether a failed call writes its outputs; the left edge stands
    // for the four.
    int l = 1, r = 1, b = 1, t = 1;
    EXPECT_FALSE(MSimplePolygon().bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_FALSE(MSimplePolyLine().bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_FALSE(MSimpleBezierFigure().bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_EQ(l, 1);

    // Out-of-range coordinates saturate instead of overflowing the int conversion.
    MSimpleLineSegment far(-1e300, 0, 1e300, 5);
    EXPECT_EQ(far.boundingRect(), MIntRect(INT_MIN, 5, INT_MAX, 0));
    // The true width, INT_MAX - INT_MIN + 1, doesn't fit in an int, so it stops at INT_MAX.
    EXPECT_EQ(far.size().x, INT_MAX);
    MPointElement dot(1e12, -1e12);
    // The centre is limited to the int range first and the 35 units are applied afterwards:
    // inwards they count in full, outwards the edge stays at the limit.
    EXPECT_EQ(dot.boundingRect(), MIntRect(INT_MAX - 35, INT_MIN + 35, INT_MAX, INT_MIN));
    MSimpleCircle c(0, 0, qInf());
    // Both the radius and the origin are already at their extremes, so adding them must saturate
    // instead of wrapping to a negative edge.
    EXPECT_EQ(c.boundingRect(INT_MAX, 0).right, INT_MAX);
    (void)dot.orderingKey();
    (void)far.orderingKey();
    MSimplePolygon poly;
    // In the bounds NaN turns into 0, while 1e300 is limited to INT_MAX. The key of such a point
    // is computed but not compared with a value.
    poly.addPoint(1e300, qQNaN());
    (void)poly.orderingKey();
    EXPECT_EQ(poly.boundingRect(), MIntRect(INT_MAX, 0, INT_MAX, 0));
}

} // namespace test_leaftransforms
