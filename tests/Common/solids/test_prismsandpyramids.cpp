// Prisms and pyramids: the view each chooses, which edges it dashes, and the queries and labels the
// solids topics use right after building.
#include "solids/mprism.h"
#include "solids/mpyramid.h"
#include "solids/mrectangularsolids.h"

#include "foundation/numbers/mnumericutil.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "values/mgeometryutil.h"

#include "solidtest.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace test_prismsandpyramids {

using namespace solidtest;

namespace {

std::set<int> hiddenSides(const MPolygon& base)
{
    std::set<int> out;
    for (int j = 1; j <= base.vertexCount(); ++j)
        if (drawnHidden(base.side(j)))
            out.insert(j);
        else
            EXPECT_TRUE(drawnSolid(base.side(j))) << "side " << j;
    return out;
}

template <class Solid> std::set<int> hiddenEdges(const Solid& solid, int n)
{
    std::set<int> out;
    for (int i = 1; i <= n; ++i)
        if (drawnHidden(solid.lateralEdge(i)))
            out.insert(i);
        else
            EXPECT_TRUE(drawnSolid(solid.lateralEdge(i))) << "edge " << i;
    return out;
}

} // namespace

TEST(Prism, HiddenEdgesOfTheCentredRectangle)
{
    struct Row
    {
        double tilt, turn;
        std::set<int> sides, edges;
    };
    const Row rows[] = {
        // Tilted: the near vertices are drawn farther out, so vertex 1 is leftmost and 4 rightmost.
        {40, 0, {1, 2, 3}, {2, 3}},
        // Turned: the right-hand vertices come nearer, vertex 4 lowest and 3 highest.
        {0, -35, {4, 1, 2}, {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tilt);
        const MPrism prism(*centredRectangle(), 1000, row.tilt, row.turn, "P");
        EXPECT_EQ(prism.tilt(), row.tilt);
        EXPECT_EQ(prism.turn(), row.turn);
        ASSERT_EQ(prism.childCount(), 6);
        EXPECT_EQ(prism.drawnBase()->name(), CString("P Base"));
        EXPECT_EQ(prism.drawnTop()->name(), CString("P Top"));
        EXPECT_EQ(prism.lateralEdge(3)->segment()->name(), CString("P Edge 3"));
        EXPECT_EQ(hiddenSides(*prism.drawnBase()), row.sides);
        EXPECT_EQ(hiddenSides(*prism.drawnTop()), std::set<int>());
        EXPECT_EQ(hiddenEdges(prism, 4), row.edges);
        // Every edge runs from its base vertex to its top vertex.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(prism.lateralEdge(i)->startPoint(), prism.drawnBase()->vertex(i));
            EXPECT_EQ(prism.lateralEdge(i)->endPoint(), prism.drawnTop()->vertex(i));
        }
    }
    // The tilted view's queries see what the build dashed.
    const MPrism tilted(*centredRectangle(), 1000, 40, 0, "P");
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(tilted.isBaseSideHidden(j), j != 4) << j;
        EXPECT_EQ(tilted.isLateralEdgeHidden(j), j == 2 || j == 3) << j;
    }
}

TEST(Prism, TheTopIsTheDrawnBaseShiftedByTheProjectedHeight)
{
    const MPrism tilted(*centredRectangle(), 1000, 40, 0, "P");
    const MPoint lift = projectRotatedXYZ(0, 0, 1000, 0, 40, 0);
    EXPECT_NEAR(lift.x, 0, 1e-9);
    EXPECT_NEAR(
        lift.y, 1000 * std::sin(40 * M_PI / 180) * 9000 / (9000 - 1000 * std::cos(40 * M_PI / 180)), 1e-6);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(tilted.drawnTop()->vertex(i), tilted.drawnBase()->vertex(i) + MVector(lift));
    // The vertex (x, y, 0) itself: y cos 40 seen from depth -y sin 40.
    const double c = std::cos(40 * M_PI / 180), s = std::sin(40 * M_PI / 180);
    EXPECT_NEAR(tilted.drawnBase()->vertex(1).x, -1000 * 9000 / (9000 - 500 * s), 1e-6);
    EXPECT_NEAR(tilted.drawnBase()->vertex(1).y, -500 * c * 9000 / (9000 - 500 * s), 1e-6);

    // The turned view lays the horizontal edges 8 degrees up about the origin.
    const MPrism turned(*centredRectangle(), 1000, 0, -35, "P");
    EXPECT_NEAR(signedDegrees(turned.lateralEdge(1)->direction().angle()), -172, 1e-9);
    const MPoint v = projectRotatedXYZ(-1000, -500, 0, 0, 0, -35);
    EXPECT_EQ(turned.drawnBase()->vertex(1), rotatePoint(v, MPoint(0, 0), 8));
}

TEST(Prism, ViewChoice)
{
    seedRandom(11);
    const auto triangle = polygonOf({MPoint(0, 0), MPoint(300, 600), MPoint(700, 0)});
    bool sawTilted = false, sawTurned = false;
    for (int k = 0; k < 300; ++k) {
        const MPrism p(*triangle, 500, 0, 0, "P");
        if (p.turn() == 0) {
            sawTilted = true;
            EXPECT_GE(p.tilt(), 20);
            EXPECT_LE(p.tilt(), 65);
            EXPECT_EQ(p.tilt(), std::round(p.tilt()));
        } else {
            sawTurned = true;
            EXPECT_EQ(p.tilt(), 0);
            EXPECT_GE(p.turn(), -50);
            EXPECT_LE(p.turn(), -20);
            EXPECT_EQ(p.turn(), std::round(p.turn()));
        }
    }
    EXPECT_TRUE(sawTilted && sawTurned);
    // A turn wins over a tilt; a turn alone is taken as asked.
    const MPrism both(*triangle, 500, 30, -40, "P");
    EXPECT_EQ(both.tilt(), 0);
    EXPECT_EQ(both.turn(), -40);
    const MPrism turnOnly(*triangle, 500, 0, -25, "P");
    EXPECT_EQ(turnOnly.turn(), -25);
    // The base model is the polygon as given.
    EXPECT_EQ(both.baseModel().vertexCount(), 3);
    EXPECT_EQ(both.baseModel().vertex(2), MPoint(300, 600));
    EXPECT_EQ(both.height(), 500);
}

TEST(Prism, TiesAmongExtremeVerticesGoToTheFirst)
{
    // Turned, points on y = 0 stay on it whatever their depth: vertices 1 and 3 are equally low.
    const auto base = polygonOf({MPoint(-500, 0), MPoint(0, 600), MPoint(500, 0)});
    const MPrism p(*base, 300, 0, -30, "P");
    // s = 1, e = 2: side 1 alone is hidden, no edge.  Vertex 3 as s would hide sides 1 and 3 and edge 1.
    EXPECT_TRUE(drawnHidden(p.drawnBase()->side(1)));
    EXPECT_TRUE(drawnSolid(p.drawnBase()->side(2)));
    EXPECT_TRUE(drawnSolid(p.drawnBase()->side(3)));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(drawnSolid(p.lateralEdge(i))) << i;
}

TEST(Prism, LabelsAndEdgeQueries)
{
    MPrism prism(*centredRectangle(), 1000, 40, 0, "P");
    const MLabel label = makeItalicTextLabel("x", 12, 0);
    // Side 1 of the base is hidden, so the visible choice moves to the top; side 4 stays on the base.
    MLabel* onTop = prism.labelBaseSide(1, label, 0, MPrism::OnVisibleBaseSide);
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(prism.drawnTop()->side(1)->holdsElement(onTop));
    MLabel* onBase = prism.labelBaseSide(4, label, 0, MPrism::OnVisibleBaseSide);
    EXPECT_TRUE(prism.drawnBase()->side(4)->holdsElement(onBase));
    EXPECT_TRUE(prism.drawnBase()->side(1)->holdsElement(prism.labelBaseSide(1, label, 0, MPrism::OnBase)));
    EXPECT_TRUE(prism.drawnTop()->side(2)->holdsElement(prism.labelBaseSide(2, label, 0, 0)));
    EXPECT_EQ(prism.labelBaseSide(9, label, 0, MPrism::OnBase), nullptr);
    // The height goes on the edge at the leftmost vertex, or the rightmost.
    EXPECT_TRUE(prism.lateralEdge(1)->holdsElement(prism.labelLateralEdge(label, 0.5, 0, false)));
    EXPECT_TRUE(prism.lateralEdge(4)->holdsElement(prism.labelLateralEdge(label, 0.5, 0, true)));

    // The near sides of the tilted rectangle lean only a few degrees off the vertical edges.
    EXPECT_TRUE(prism.hasSideAlongEdges(8.0));
    EXPECT_FALSE(prism.hasSideAlongEdges(0.5));
    auto diamond = centredRectangle();
    diamond->rotate(MPoint(0, 0), 45);
    EXPECT_FALSE(MPrism(*diamond, 1000, 40, 0, "D").hasSideAlongEdges(8.0));
}

TEST(Prism, AnUnbuiltPrismAnswersWithoutParts)
{
    MPrism empty;
    const MLabel label = makeItalicTextLabel("x", 12, 0);
    EXPECT_FALSE(empty.isBaseSideHidden(1));
    EXPECT_FALSE(empty.isLateralEdgeHidden(1));
    EXPECT_EQ(empty.labelBaseSide(1, label, 0, MPrism::OnBase), nullptr);
    EXPECT_EQ(empty.labelLateralEdge(label, 0.5, 0, false), nullptr);
    EXPECT_FALSE(empty.hasSideAlongEdges(90));
    EXPECT_EQ(empty.lateralEdge(1), nullptr);
    // Numbers that are not finite draw nothing at all.
    const MPrism nan(*centredRectangle(), std::nan(""), 40, 0, "P");
    EXPECT_EQ(nan.childCount(), 0);
    // A second build replaces the drawing.
    MPrism twice(*centredRectangle(), 500, 40, 0, "P");
    twice.build(*centredRectangle(), 800, 30, 0, "P");
    EXPECT_EQ(twice.childCount(), 6);
    EXPECT_EQ(twice.tilt(), 30);
    MPyramid again(*centredRectangle(), 500, 40, "Q");
    again.build(*centredRectangle(), 800, 30, "Q");
    EXPECT_EQ(again.childCount(), 5);
}

TEST(Pyramid, HiddenSidesFollowTheApex)
{
    struct Row
    {
        const char* what;
        std::vector<MPoint> base;
        double height;
        std::set<int> sides, edges;
    };
    const Row rows[] = {
        {"apex over the base",
            {MPoint(-1000, -500), MPoint(-1000, 500), MPoint(1000, 500), MPoint(1000, -500)}, 300, {}, {}},
        {"apex beyond the back side",
            {MPoint(-1000, -500), MPoint(-1000, 500), MPoint(1000, 500), MPoint(1000, -500)}, 2000, {2}, {}},
        // Beyond both sides at vertex 2, so the edge there is hidden too.
        {"apex beyond two sides", {MPoint(-1000, -500), MPoint(0, 300), MPoint(1000, -500)}, 2000, {1, 2},
            {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto base = std::make_unique<MPolygon>("B");
        for (const MPoint& v : row.base)
            base->addVertex(v);
        const MPyramid pyramid(*base, row.height, 40, "Q");
        const int n = int(row.base.size());
        ASSERT_EQ(pyramid.childCount(), n + 1);
        EXPECT_EQ(pyramid.drawnBase()->name(), CString("Q Base"));
        EXPECT_EQ(hiddenSides(*pyramid.drawnBase()), row.sides);
        EXPECT_EQ(hiddenEdges(pyramid, n), row.edges);
        // Every edge ends at the apex: the centroid lifted and projected.
        const MPoint c = base->centroid();
        const MPoint apex = projectRotatedXYZ(c.x, c.y, row.height, 0, 40, 0);
        EXPECT_EQ(pyramid.apex(), apex);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(pyramid.lateralEdge(i)->endPoint(), apex);
            EXPECT_EQ(pyramid.lateralEdge(i)->startPoint(), pyramid.drawnBase()->vertex(i));
        }
        EXPECT_EQ(pyramid.isApexOverBase(), row.sides.empty());
    }
}

TEST(Pyramid, QueriesAndViewChoice)
{
    const MPyramid flat(*centredRectangle(), 300, 40, "Q");
    EXPECT_TRUE(flat.isApexOverBase());
    EXPECT_TRUE(flat.isApexInBaseBounds());
    EXPECT_EQ(flat.partAt(1), flat.lateralEdge(1));
    // A flat pyramid's edges run close along its base.
    EXPECT_TRUE(flat.hasNarrowEdgeAngle(30));
    EXPECT_FALSE(flat.hasNarrowEdgeAngle(1));
    const MPyramid tall(*centredRectangle(), 4000, 40, "Q");
    EXPECT_FALSE(tall.isApexOverBase());
    EXPECT_FALSE(tall.isApexInBaseBounds());

    seedRandom(3);
    for (int k = 0; k < 200; ++k) {
        const MPyramid p(*centredRectangle(), 300, 0, "Q");
        EXPECT_GE(p.tilt(), 20);
        EXPECT_LE(p.tilt(), 65);
    }
    const MPyramid empty;
    EXPECT_EQ(empty.apex(), MPoint(0, 0));
    EXPECT_FALSE(empty.isApexInBaseBounds());
    EXPECT_FALSE(empty.isApexOverBase());
    EXPECT_FALSE(empty.hasNarrowEdgeAngle(90));
}

TEST(RectangularSolids, BuildsFromTheTurnedRectangle)
{
    const MRectangularPrism box(1000, 2000, 800, 90, 40, 0, "R", false);
    EXPECT_EQ(box.tilt(), 40);
    EXPECT_EQ(box.turn(), 0);
    // Only the angles are taken over.
    EXPECT_EQ(box.height(), 0);
    EXPECT_EQ(box.baseModel().vertexCount(), 0);
    ASSERT_EQ(box.childCount(), 6);
    EXPECT_EQ(box.drawnBase()->name(), CString("R Base"));
    EXPECT_NE(box.findChildByName("R Intial Base Side 1"), nullptr);
    EXPECT_EQ(box.lateralEdge(2)->segment()->name(), CString("R Edge 2"));
    // Turned a quarter, the 2000 side stands up: narrower than tall before the tilt shortens it.
    const MIntRect r = box.drawnBase()->boundingRect();
    EXPECT_NEAR(r.right - r.left, 1000, 120);
    EXPECT_NEAR(r.top - r.bottom, 2000 * std::cos(40 * M_PI / 180), 120);

    seedRandom(8);
    for (int k = 0; k < 100; ++k) {
        const MRectangularPrism random(1000, 800, 600, 0, 10, -30, "R", true);
        EXPECT_EQ(random.turn(), 0);
        EXPECT_GE(random.tilt(), 30);
        EXPECT_LE(random.tilt(), 80);
    }
    const MRectangularPyramid roof(1000, 2000, 1500, 0, 0, "Y");
    EXPECT_GE(roof.tilt(), 20);
    EXPECT_LE(roof.tilt(), 65);
    EXPECT_EQ(roof.height(), 0);
    EXPECT_EQ(roof.childCount(), 5);
    EXPECT_NE(roof.findChildByName("Y Intial Base Side 4"), nullptr);
}

TEST(RectangularSolids, BracketsAndTicksFollowTheDrawnBase)
{
    MRectangularPrism box(1000, 2000, 800, 20, 50, 0, "R", false);
    box.addBaseRightAngleBrackets(0.75, 255);
    for (int i = 1; i <= 4; ++i) {
        CString name;
        name.format("R Base Angle %i Right Angle Bracket", i);
        EXPECT_NE(box.findChildByName(name), nullptr) << i;
    }
    box.addBaseTicks(1, 2, 1.0, 255);
    const MPolygon* base = box.drawnBase();
    for (int i = 1; i <= 4; ++i) {
        const MLineSegment* side = base->side(i);
        // The ticks run parallel to the neighbouring side, so they follow the perspective.
        const MVector along = base->side(i % 2 == 1 ? 2 : 1)->direction();
        int ticks = 0;
        for (int c = 1; c < side->childCount(); ++c) {
            const auto* tick = side->childAtAs<MSimpleLineSegment>(c);
            if (!tick)
                continue;
            ++ticks;
            const MVector d = MVector(tick->startPoint(), tick->endPoint()).unit();
            EXPECT_NEAR(d.x * along.y - d.y * along.x, 0, 1e-9) << i;
        }
        EXPECT_EQ(ticks, i % 2 == 1 ? 1 : 2) << i;
    }
    MRectangularPyramid empty;
    empty.addBaseTicks(1, 1, 1, 0);
    empty.addBaseRightAngleBrackets(1, 0);
    EXPECT_EQ(empty.childCount(), 0);
}

} // namespace test_prismsandpyramids
