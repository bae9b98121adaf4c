// The newer solid family: the triangular prism's drawing and its net, and how the family's solids
// scale and mirror.
#include "solids/msolidfamily.h"
#include "solids/mtriangularprismex.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mtriangle.h"

#include "solidtest.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace test_solidfamily {

using namespace solidtest;

namespace {

MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

std::vector<MPoint> verticesOf(const MGeometryElement* e)
{
    std::vector<MPoint> out;
    const auto* p = dynamic_cast<const MPolygon*>(e);
    if (p)
        for (int i = 1; i <= p->vertexCount(); ++i)
            out.push_back(p->vertex(i));
    return out;
}

void expectVertices(const MGeometryElement* e, const std::vector<MPoint>& want, const char* what)
{
    const std::vector<MPoint> got = verticesOf(e);
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " vertex " << i + 1;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " vertex " << i + 1;
    }
}

// The net as it was before its final quarter turn.
std::unique_ptr<MShape> unturned(std::unique_ptr<MShape> net)
{
    net->rotate(MPoint(0, 0), -90);
    return net;
}

int labelCount(const MShape& shape)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* c = shape.childAt(i);
        if (dynamic_cast<const MLabel*>(c))
            ++n;
        else if (const auto* s = dynamic_cast<const MShape*>(c))
            n += labelCount(*s);
    }
    return n;
}

} // namespace

TEST(TriangularPrism, NetCoordinates)
{
    const MTriangularPrismEx prism(3, 4, 5, 10, "T");
    const MLabel none;
    struct Row
    {
        int k, j;
        std::vector<MPoint> t1, t2;
    };
    const Row rows[] = {
        // The longest side, side 3, joins both triangles to the bottom rectangle.
        {3, 3, {MPoint(0, 0), MPoint(-2.4, 1.8), MPoint(0, 5)},
            {MPoint(12.4, 1.8), MPoint(10, 5), MPoint(10, 0)}},
        // Swung onto the middle rectangle at side 2, then the top one at side 1.
        {2, 2, {MPoint(-3, 9), MPoint(0, 9), MPoint(0, 5)}, {MPoint(10, 9), MPoint(10, 5), MPoint(13, 9)}},
        {1, 3, {MPoint(0, 12), MPoint(0, 9), MPoint(-4, 9)},
            {MPoint(12.4, 1.8), MPoint(10, 5), MPoint(10, 0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.k * 10 + row.j);
        const auto net
            = unturned(prism.buildNetJoinedAt(none, none, none, none, none, row.k, row.j, nullptr));
        ASSERT_EQ(net->childCount(), 5);
        EXPECT_EQ(net->name(), CString(""));
        expectVertices(net->childAt(0), {MPoint(0, 12), MPoint(10, 12), MPoint(10, 9), MPoint(0, 9)}, "R3");
        expectVertices(net->childAt(1), {MPoint(0, 9), MPoint(10, 9), MPoint(10, 5), MPoint(0, 5)}, "R2");
        expectVertices(net->childAt(2), {MPoint(0, 5), MPoint(10, 5), MPoint(10, 0), MPoint(0, 0)}, "R1");
        expectVertices(net->childAt(3), row.t1, "T1");
        expectVertices(net->childAt(4), row.t2, "T2");
    }
    // Mode 0 is the longest side; the final turn lays the strip level.
    const auto net
        = prism.buildNet(none, none, none, none, none, MTriangularPrismEx::NetOnLongestSide, nullptr);
    expectVertices(net->childAt(3), {MPoint(0, 0), MPoint(-1.8, -2.4), MPoint(-5, 0)}, "T1 turned");
    EXPECT_EQ(prism.buildNet(none, none, none, none, none, 2, nullptr), nullptr);
}

TEST(TriangularPrism, NetLabelsAltitudeAndUnlabelledCopy)
{
    const MTriangularPrismEx prism(300, 400, 500, 1000, "T");
    std::unique_ptr<MShape> plain;
    const auto net = prism.buildNet(letter("a"), letter("b"), letter("c"), letter("h"), letter("d"),
        MTriangularPrismEx::NetOnLongestSide, &plain);
    ASSERT_NE(net, nullptr);
    ASSERT_NE(plain, nullptr);
    // Strip: three side lengths and the height; each triangle: the two sides it does not join at;
    // the altitude: one more.
    EXPECT_EQ(labelCount(*net), 4 + 2 + 2 + 1);
    EXPECT_EQ(labelCount(*plain), 0);
    ASSERT_EQ(plain->childCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(verticesOf(plain->childAt(i)).size(), verticesOf(net->childAt(i)).size()) << i;
    // The altitude from vertex 2 of the first triangle, red dashed, with its bracket.
    const auto* t1 = net->childAtAs<MTriangle>(3);
    ASSERT_NE(t1, nullptr);
    const MLineSegment* altitude = nullptr;
    for (int i = t1->vertexCount(); i < t1->childCount(); ++i)
        if (const auto* s = t1->childAtAs<MLineSegment>(i))
            altitude = s;
    ASSERT_NE(altitude, nullptr);
    EXPECT_TRUE(isRedDashed(altitude->segment()->style));
    EXPECT_EQ(altitude->startPoint(), t1->vertex2());
    // Its foot is the foot of the perpendicular onto side 3.
    const MVector base(t1->vertex3(), t1->vertex1());
    const MVector up(altitude->startPoint(), altitude->endPoint());
    EXPECT_NEAR(base.x * up.x + base.y * up.y, 0, 1e-6);
    bool bracket = false;
    for (int i = 1; i < altitude->childCount(); ++i)
        if (const auto* b = altitude->childAtAs<MShape>(i))
            bracket = bracket || (b->childCount() == 2 && !dynamic_cast<const MLineSegment*>(b));
    EXPECT_TRUE(bracket);

    // Empty labels leave the net unmarked; without label5 there is no altitude.
    const MLabel none;
    const auto bare = prism.buildNet(none, none, none, none, none, 0, nullptr);
    EXPECT_EQ(labelCount(*bare), 0);
    EXPECT_EQ(bare->leafCount(), plain->leafCount());

    seedRandom(4);
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(prism.buildNet(none, none, none, none, none, 1, nullptr)->childCount(), 5);
}

TEST(TriangularPrism, BuildsTiltedFromItsSides)
{
    seedRandom(9);
    for (int n = 0; n < 60; ++n) {
        const MTriangularPrismEx p(300, 400, 500, 1000, "T");
        EXPECT_EQ(p.name(), CString("T"));
        EXPECT_EQ(p.turn(), 0);
        EXPECT_GE(p.tilt(), 45);
        EXPECT_LE(p.tilt(), 75);
        ASSERT_EQ(p.childCount(), 5);
        // The base and top carry the empty building name, the edges the prism's own.
        EXPECT_EQ(p.drawnBase()->name(), CString("Base"));
        EXPECT_EQ(p.drawnTop()->name(), CString("Top"));
        EXPECT_EQ(p.lateralEdge(1)->segment()->name(), CString("T Edge 1"));
        // The base was turned so the bisector at vertex 1 points up give or take a third of the angle.
        const MPolygon& m = p.baseModel();
        ASSERT_EQ(m.vertexCount(), 3);
        const MVector toApex(m.vertex(1), m.vertex(2));
        const MVector toEnd(m.vertex(1), m.vertex(3));
        const double bisector = (toApex.unit() + toEnd.unit()).angle();
        const double a
            = std::acos((toApex.x * toEnd.x + toApex.y * toEnd.y) / (toApex.length() * toEnd.length())) * 180
            / M_PI;
        EXPECT_LE(std::fabs(bisector - 90), std::round(a / 3) + 1) << bisector;
        EXPECT_NEAR(toApex.length(), 300, 1e-6);
        EXPECT_NEAR(toEnd.length(), 500, 1e-6);
    }
}

TEST(SolidFamily, NamesScaleAndReflect)
{
    EXPECT_EQ(MTriangularPrismEx("X").name(), CString("X Ex"));
    EXPECT_EQ(MPolygonPyramidEx("").name(), CString("Ex"));
    EXPECT_EQ(MRectangularPrismEx("R").name(), CString("R Ex"));

    MTriangularPyramidEx t("t");
    t.length1 = 1;
    t.length2 = 2;
    t.length3 = 3;
    t.length4 = 4;
    t.scale(2);
    EXPECT_EQ(t.length1, 2);
    EXPECT_EQ(t.length4, 8);
    MPolygonPrismEx p("p");
    p.realValue1 = 5;
    p.scale(3);
    EXPECT_EQ(p.realValue1, 5);

    // Reflecting a built prism of the family reverses its lateral edges: each then runs top to base.
    seedRandom(2);
    MTriangularPrismEx prism(300, 400, 500, 1000, "T");
    std::vector<MPoint> tops;
    for (int i = 1; i <= 3; ++i)
        tops.push_back(prism.lateralEdge(i)->endPoint());
    prism.reflect(MSimpleLineSegment(0, 0, 0, 1000));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(prism.lateralEdge(i)->startPoint(), MPoint(-tops[size_t(i - 1)].x, tops[size_t(i - 1)].y))
            << i;
}

} // namespace test_solidfamily
