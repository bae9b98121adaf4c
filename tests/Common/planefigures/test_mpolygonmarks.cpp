// The marks and labels of a polygon's corners and sides, and the printed list of its vertices.
#include "planefigures/mpolygon.h"

#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplearc.h"
#include "figures/msimplelinesegment.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "planefigures/mlabelmarks.h"
#include "values/mgeometryutil.h"

#include <gtest/gtest.h>

namespace test_mpolygonmarks {

namespace {

// Builds small polygons from point lists, adds marks and labels to them, and checks which child
// figures appear, under what names and where. The polygons share the name "P", so the marks are
// found by names that start with it, such as "P Point 2". Corners and sides are numbered from 1. A
// closed polygon already holds one child per side, so marks come after these in child order, and a
// child count tells how many marks a call added. The last test adds no figures and reads the
// printed vertex list item by item.
std::unique_ptr<MPolygon> polygonOf(std::initializer_list<MPoint> points)
{
    auto p = std::make_unique<MPolygon>("P");
    for (const MPoint& v : points)
        p->addVertex(v);
    return p;
}

void expectNear(const MPoint& got, double x, double y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 1e-6) << what;
    EXPECT_NEAR(got.y, y, 1e-6) << what;
}

} // namespace

TEST(PolygonMarks, CornerBracketsDotsAndArcs)
{
    // The vertices run clockwise from the origin with y up, so side 2, from vertex 2 to vertex 3,
    // is the top side and vertex 4 lies on the x axis.
    auto square = polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    MShape* bracket = square->addRightAngleBracket(1, 1.0, 0);
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(bracket->name(), CString("P Angle 1 Right Angle Bracket"));
    // Children 0 to 3 are the four sides, so the first mark lands at index 4.
    EXPECT_EQ(square->childAt(4), bracket);
    const auto* part1 = bracket->childAtAs<MSimpleLineSegment>(0);
    const auto* part2 = bracket->childAtAs<MSimpleLineSegment>(1);
    // Arms along the sides to vertex 4 (+x) and vertex 2 (+y), in the corner at the origin.
    expectNear(part1->startPoint(), 140, 0, "first arm");
    // At scale 1.0 the arms are 140 long although the sides measure 100, so the side length does
    // not limit the bracket.
    expectNear(part2->startPoint(), 0, 140, "second arm");
    expectNear(part1->endPoint(), 140, 140, "corner");
    // A square has no corner 5, and two points make no corner at all; both calls return null.
    EXPECT_EQ(square->addRightAngleBracket(5, 1.0, 0), nullptr);
    EXPECT_EQ(polygonOf({{0, 0}, {5, 5}})->addRightAngleBracket(1, 1, 0), nullptr);

    auto dotted = polygonOf({{0, 0}, {0, 100}, {100, 0}});
    dotted->addVertexPoints(0);
    const auto* dot = dynamic_cast<MPointElement*>(dotted->findChildByName("P Point 2"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->position(), MPoint(0, 100));
    // A width of 0 asks for the default, 72; the second call passes 40 and gets exactly that.
    EXPECT_EQ(dot->style.width(), 72);
    dotted->addVertexPoints(40);
    EXPECT_EQ(dotted->childAt(dotted->childCount() - 1)->style.width(), 40);

    auto arcs = polygonOf({{0, 0}, {0, 100}, {100, 0}});
    arcs->addAngleArcs(1, 2, 1.0, 0xFF);
    EXPECT_NE(arcs->findChildByName("P Angle 1 Arc 1"), nullptr);
    EXPECT_NE(arcs->findChildByName("P Angle 1 Arc 2"), nullptr);
    const auto* arc = dynamic_cast<MSimpleArc*>(arcs->findChildByName("P Angle 1 Arc 2"));
    // Corner 1 lies between the two axes, so the arc must sweep 90 degrees.
    EXPECT_DOUBLE_EQ(arc->endAngle() - arc->startAngle(), 90);
    arcs->addAngleArcs(0, 1, 1.0, 0);
    arcs->addAngleArcs(1, 0, 1.0, 0);
    // Corner 0 does not exist and zero arcs draw nothing, so the count stays at 3 sides + 2 arcs =
    // 5.
    EXPECT_EQ(arcs->childCount(), 5);
}

TEST(PolygonMarks, CornerLabelsKeepClearOfReflexCorners)
{
    const MLabel template_ = makeItalicTextLabel("x", 12, 0);
    // Vertex 3 bends inwards; vertex 2 does not.
    auto notch = polygonOf({{0, 0}, {0, 100}, {30, 30}, {100, 0}});
    MLabel* convex = notch->addVertexLabel(2, template_, 20, LabelRadial, false);
    MLabel* reflex = notch->addVertexLabel(3, template_, 20, LabelRadial, true);
    ASSERT_NE(convex, nullptr);
    ASSERT_NE(reflex, nullptr);
    EXPECT_EQ(reflex->name(), CString("P Point 3 Label"));
    // An offset of 20 puts the label 30 from a convex corner but 90 from the reflex one, where the
    // sides leave less free room outside.
    EXPECT_NEAR(distanceBetween(convex->anchor(), notch->vertex(2)), 30, 1e-6);
    EXPECT_NEAR(distanceBetween(reflex->anchor(), notch->vertex(3)), 90, 1e-6);
    // Outside the reflex corner is inside its 360-minus part: away from the polygon's body.
    EXPECT_GT(reflex->anchor().x + reflex->anchor().y, 60);
    EXPECT_TRUE(reflex->isAttached());
    // The last argument of addVertexLabel attaches the label; the attach point is the vertex
    // itself, not the label's anchor.
    EXPECT_EQ(reflex->attachPoint(), MPoint(30, 30));
    EXPECT_FALSE(convex->isAttached());

    MLabel* inside = notch->addAngleLabel(1, template_, false, 5, LabelRadial, false);
    EXPECT_EQ(inside->name(), CString("P Angle 1 Label"));
    // Vertex 1 is the origin, so the anchor read as a vector gives the direction from the corner.
    // The bisector of this right angle has equal x and y, both positive inside the polygon.
    const MVector in = MVector(inside->anchor()).unit();
    EXPECT_NEAR(in.x, in.y, 1e-6);
    EXPECT_GT(in.x, 0);
    // Vertex 9 is past the end and corner 0 is before the start; neither gets a label.
    EXPECT_EQ(notch->addVertexLabel(9, template_, 20, LabelRadial, false), nullptr);
    EXPECT_EQ(notch->addAngleLabel(0, template_, false, 5, LabelRadial, false), nullptr);
}

TEST(PolygonMarks, VertexLettersSideLabelsAndLengths)
{
    auto triangle = polygonOf({{0, 0}, {0, 400}, {300, 0}});
    // Letters go to the vertices in order, with the second argument appended to each, giving A',
    // B' and C'.
    triangle->labelVertices("ABC", "'", 12, 40);
    const char* letters[] = {"A'", "B'", "C'"};
    for (int i = 1; i <= 3; ++i) {
        CString name;
        name.format("P Point %i Label", i);
        const auto* label = dynamic_cast<MLabel*>(triangle->findChildByName(name));
        ASSERT_NE(label, nullptr) << i;
        const MFancyText* run = label->content().itemAt(0)->fancyText();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->text(), CString(letters[i - 1]));
        EXPECT_EQ(label->alignment(), AlignRadial);
        // Here an offset of 40 gives a distance of 50, the same extra 10 as 20 giving 30 in the
        // test above.
        EXPECT_NEAR(distanceBetween(label->anchor(), triangle->vertex(i)), 50, 1e-6);
    }
    // A shorter string of letters stops; a lone point's letter stands away from the origin.
    auto quad = polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    quad->labelVertices("AB", "", 12, 40);
    // 4 sides + 2 labels = 6; vertices 3 and 4 have no letter left.
    EXPECT_EQ(quad->childCount(), 6);
    auto point = polygonOf({{100, 0}});
    point->labelVertices("Q", "", 12, 40);
    const auto* lone = dynamic_cast<MLabel*>(point->findChildByName("P Single Point Label"));
    ASSERT_NE(lone, nullptr);
    // The point lies at (100, 0), so away from the origin means along +x, and 50 further gives
    // (150, 0). The placement keeps just that offset.
    EXPECT_EQ(lone->anchor(), MPoint(150, 0));
    EXPECT_EQ(lone->placement(), MVector(50, 0));
    auto pair = polygonOf({{0, 0}, {5, 5}});
    pair->labelVertices("AB", "", 12, 40);
    EXPECT_EQ(pair->childCount(), 2);

    auto square = polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(square->labelSide(5, makeItalicTextLabel("s", 12, 0), 0, LabelRadial, false), nullptr);
    MLabel* side = square->labelSide(2, makeItalicTextLabel("s", 12, 0), 0, LabelRadial, true);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->name(), CString("P Side 2 Group Label"));
    // Outside the clockwise square: above its top side.
    EXPECT_EQ(side->anchor(), MPoint(50, 150));
    // The attach point is the middle of the top side, 50 below the anchor.
    EXPECT_EQ(side->attachPoint(), MPoint(50, 100));
    // The label becomes a child of the side's own group, not a direct child of the polygon.
    EXPECT_TRUE(square->side(2)->holdsElement(side));
    square->labelSideLengths(1, 10);
    for (int i = 1; i <= 4; ++i) {
        CString name;
        name.format("P Side %i Group Label", i);
        EXPECT_NE(square->side(i)->findChildByName(name), nullptr) << i;
    }
    // Side 1 had no label before labelSideLengths, so its label is child 1, after the child the
    // side starts with.
    const auto* length = dynamic_cast<MLabel*>(square->side(1)->childAt(1));
    // A side 100 long in units of 10 reads 10.
    EXPECT_TRUE(length->content() == makeNumberLabel(10, CString(), 9, 0).content());
}

TEST(PolygonMarks, CoordinateList)
{
    auto p = polygonOf({{0.4, 1.6}, {3, -2.5}});
    // Whole numbers round to the nearest, with halves going away from zero: 0.4 becomes 0, 1.6
    // becomes 2 and -2.5 becomes -3.
    const MMathList whole = p->coordinateList("AB", "", true);
    // Two vertices give letter, coordinates, separator, letter, coordinates.
    ASSERT_EQ(whole.count(), 5);
    EXPECT_EQ(whole.itemAt(0)->fancyText()->text(), CString("A"));
    EXPECT_EQ(whole.itemAt(0)->fancyText()->size(), 12);
    EXPECT_EQ(whole.itemAt(1)->toBracketText(), CString("[(0, 2)]"));
    EXPECT_EQ(whole.itemAt(2)->toBracketText(), CString(", "));
    EXPECT_EQ(whole.itemAt(3)->fancyText()->text(), CString("B"));
    EXPECT_EQ(whole.itemAt(4)->toBracketText(), CString("[(3, -3)]"));
    const MMathList real = p->coordinateList("AB", "'", false);
    EXPECT_EQ(real.itemAt(0)->fancyText()->text(), CString("A'"));
    EXPECT_EQ(real.itemAt(1)->toBracketText(), CString("[(0.4, 1.6)]"));
    // The list stops when the letters run out and leaves no trailing separator, so one letter
    // gives 2 items. Null letters give an empty list.
    EXPECT_EQ(p->coordinateList("A", "", true).count(), 2);
    EXPECT_EQ(p->coordinateList(nullptr, "", true).count(), 0);
}

} // namespace test_mpolygonmarks
