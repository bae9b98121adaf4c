// The questions asked of a figure's labels: collecting them, colliding boxes, their maths.
#include "planefigures/mshapelabels.h"

#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include <gtest/gtest.h>

namespace test_mshapelabels {

namespace {

// Puts text and number labels into small figures, some inside a nested figure, and checks the
// functions that walk the tree to collect labels, compare their boxes, read their numbers or
// recolour their text. addText hands a copy of the label to the figure, which owns it from then
// on; the returned pointer refers to that child and lets a test move it or compare it later.
MLabel* addText(MShape& shape, const char* text, double x, double y)
{
    MLabel l = makeFancyTextLabel(text, 12, "Arial");
    l.setAnchor(MPoint(x, y));
    return shape.addChild(std::make_unique<MLabel>(l));
}

} // namespace

TEST(ShapeLabels, CollectedDepthFirst)
{
    MShape shape("s");
    MLabel* a = addText(shape, "a", 0, 0);
    MShape* inner = shape.addChild(std::make_unique<MShape>("inner"));
    MLabel* b = addText(*inner, "b", 0, 0);
    shape.addChild(std::make_unique<MSimpleLineSegment>(0, 0, 1, 1));
    MLabel* c = addText(shape, "c", 0, 0);
    // The label of the nested figure comes between a and c, at the place where its parent was
    // added, and the line segment is skipped. Comparing pointers proves that the result holds the
    // figure's own labels, not copies.
    EXPECT_EQ(collectLabels(shape), (std::vector<MLabel*> {a, b, c}));
}

TEST(ShapeLabels, OverlapsWithAMargin)
{
    MShape shape("s");
    EXPECT_FALSE(hasOverlappingLabels(shape, 0, false));
    MLabel* a = addText(shape, "WW", 0, 0);
    // A single label has nothing to collide with, however large the margin.
    EXPECT_FALSE(hasOverlappingLabels(shape, 100, false));
    // Taking the width from the label itself keeps the test independent of the font's metrics.
    const int width = a->size().x;
    MLabel* b = addText(shape, "WW", width + 40, 0);
    EXPECT_FALSE(hasOverlappingLabels(shape, 0, false));
    // The boxes stand 40 apart. A margin of 25 closes that gap because it counts for both boxes:
    // 25 + 25 = 50.
    EXPECT_TRUE(hasOverlappingLabels(shape, 25, false));
    b->setAnchor(MPoint(width / 2.0, 0));
    EXPECT_TRUE(hasOverlappingLabels(shape, 0, true));
    // An empty label has no box and collides with nothing.
    MShape apart("t");
    apart.addChild(std::make_unique<MLabel>());
    addText(apart, "x", 0, 0);
    EXPECT_FALSE(hasOverlappingLabels(apart, 0, false));
}

TEST(ShapeLabels, NumbersColoursAndContent)
{
    MShape shape("s");
    double largest = -1;
    EXPECT_FALSE(largestNumber(shape, largest));
    shape.addChild(std::make_unique<MLabel>(makeNumberLabel(12.5, "", 9, 0)));
    MShape* inner = shape.addChild(std::make_unique<MShape>("inner"));
    inner->addChild(std::make_unique<MLabel>(makeNumberLabel(40, "", 9, 0)));
    ASSERT_TRUE(largestNumber(shape, largest));
    // The 40 sits inside the nested figure and beats the outer 12.5, so the search must go down
    // the tree.
    EXPECT_DOUBLE_EQ(largest, 40);
    EXPECT_FALSE(hasInvalidContent(shape));

    // Recolouring the figure colours the text of every label, whatever colour it keeps for lines.
    MLabel* text = addText(shape, "t", 0, 0);
    text->style.setColor(0xFFFEFE, 255);
    // The colour to keep equals the label's own style colour, so setColor leaves the style alone
    // while the text run still changes.
    const int keep = 0xFFFEFE;
    shape.setColor(0x0000F0, &keep, true);
    EXPECT_EQ(text->style.colorValue(), 0xFFFEFE);
    EXPECT_EQ(text->content().itemAt(0)->fancyText()->colour(), 0x0000F0);
    // A label without a number spoils the largest number.
    EXPECT_FALSE(largestNumber(shape, largest));
    invalidateTextLayout(shape);
    EXPECT_FALSE(containsNodeType(shape, 38));
}

} // namespace test_mshapelabels
