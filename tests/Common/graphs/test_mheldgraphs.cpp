// Graphs and number lines held by maths objects (kinds 608 and 708): texts, equality, drawing boxes
// and the container's stored record.
#include "expression/mexpression.h"
#include "graphs/mgraph.h"
#include "graphs/mheldgraphs.h"
#include "graphs/mlinegraph.h"
#include "notation/mheldmaths.h"
#include "notation/mmathobject.h"
#include "objects/morderedpair.h"

#include "archivesupport.h"

#include <gtest/gtest.h>

namespace test_mheldgraphs {

namespace {

// Points go in as listed, with order and duplicates kept, because the equality test depends on
// both. Colour and size are the same for each, so only coordinates can differ.
MGraph graphWithPoints(std::initializer_list<std::pair<int, int>> points)
{
    MGraph g;
    for (const auto& p : points)
        g.addPoint(MGraphPoint(MOrderedPair(MExpression(p.first), MExpression(p.second)), 0, 18, 10));
    return g;
}

} // namespace

TEST(HeldGraphs, TextsHashesAndKinds)
{
    const MMathObject graph(holdMaths(MGraph()));
    EXPECT_EQ(graph.kind(), 608);
    EXPECT_EQ(graph.text(), CString("(GRAPH)"));
    // A graph has no bracket form: the call yields an error text as its result instead of
    // throwing, so callers must ask canWriteBracketText first.
    EXPECT_EQ(graph.toBracketText(), CString("Internal error 76."));
    EXPECT_FALSE(graph.canWriteBracketText());
    EXPECT_EQ(graph.hash(), 608);
    EXPECT_FALSE(graph.isMathKind());
    ASSERT_NE(heldGraph(graph), nullptr);
    // Each accessor gives null when the object holds another kind, so its result needs a check
    // before use.
    EXPECT_EQ(heldLineGraph(graph), nullptr);

    const MMathObject line(holdMaths(MLineGraph()));
    EXPECT_EQ(line.kind(), 708);
    EXPECT_EQ(line.text(), CString("(LINE GRAPH)"));
    EXPECT_EQ(line.hash(), 708);
    ASSERT_NE(heldLineGraph(line), nullptr);
    EXPECT_EQ(heldGraph(MMathObject(MExpression(2))), nullptr);
}

TEST(HeldGraphs, EqualityAskedBothWays)
{
    const MMathObject a(holdMaths(graphWithPoints({{1, 1}, {1, 1}})));
    const MMathObject b(holdMaths(graphWithPoints({{1, 1}, {2, 2}})));
    const MMathObject c(holdMaths(graphWithPoints({{2, 2}, {1, 1}})));
    // Every point of a, (1,1) twice, is found in b, but b's (2,2) is not in a. A one-way check
    // would call a == b true and b == a false; asking both ways makes both false.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    // Same points in another order: position in the list does not count.
    EXPECT_TRUE(b == c);

    MLineGraph l1, l2;
    l1.addInterval(MInterval(true, 1, 2, false));
    l2.addInterval(MInterval(true, 1, 2, false));
    EXPECT_TRUE(MMathObject(holdMaths(l1)) == MMathObject(holdMaths(l2)));
    // l1's only interval is still in l2, so just the check from l2 to l1 can tell them apart.
    l2.addInterval(MInterval(true, 1, 3, false));
    EXPECT_FALSE(MMathObject(holdMaths(l1)) == MMathObject(holdMaths(l2)));
}

TEST(HeldGraphs, DrawingBoxes)
{
    const MMathObject graph(holdMaths(MGraph()));
    MIntPoint at(0, 0);
    const MBoxSize g = graph.draw(nullptr, at, 1);
    // With a null painter the call only measures: 3 inches at 1440 units is 4320, plus a margin of
    // 250 on each side.
    EXPECT_EQ(g.width(), 4820);
    EXPECT_EQ(g.height(), 4820);
    EXPECT_EQ(g.depth(), 4820);

    const MMathObject line(holdMaths(MLineGraph()));
    const MBoxSize l = line.draw(nullptr, at, 1);
    EXPECT_EQ(l.width(), 3380);
    EXPECT_GT(l.height(), 104);
}

TEST(HeldGraphs, StoredInTheContainer)
{
    // Height 2 and width 2.5 differ so that swapping them in the record would show.
    MGraph g(-2, 8, -1, 9, 2, 2.5);
    g.addFunction(MGraphFunction(MExpression("x^2"), 0, 18, 10, 60));
    const MMathObject held(holdMaths(g));
    MMathObject back;
    testsupport::loadRecord(back, testsupport::storeRecord(held));
    ASSERT_EQ(back.kind(), 608);
    const MGraph* loaded = heldGraph(back);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->xmax(), 8);
    EXPECT_EQ(loaded->widthInches(), 2.5);
    EXPECT_TRUE(back == held);

    MLineGraph line(0, 12, 4);
    // An unbounded end has to survive storage too, which the equality below covers.
    line.addInterval(MInterval(false, 2, MInterval::kInfinity, false));
    const MMathObject heldLine(holdMaths(line));
    MMathObject lineBack;
    testsupport::loadRecord(lineBack, testsupport::storeRecord(heldLine));
    ASSERT_NE(heldLineGraph(lineBack), nullptr);
    EXPECT_EQ(heldLineGraph(lineBack)->max(), 12);
    EXPECT_TRUE(lineBack == heldLine);

    // The copy holds its own graph.
    const MMathObject copy(held);
    // Addresses are compared, since equal values would not reveal a shared graph, where marking
    // one object as an answer could recolour the other.
    EXPECT_NE(heldGraph(copy), heldGraph(held));
    EXPECT_TRUE(copy == held);
}

TEST(HeldGraphs, MarkedAsAnswers)
{
    MGraph g;
    g.addPoint(MGraphPoint(MOrderedPair(MExpression(1), MExpression(1)), 0, 18, 10));
    MMathObject graph(holdMaths(g));
    graph.markAsAnswer();
    EXPECT_TRUE(heldGraph(graph)->answerColouring());
    // The point was added with colour 0; marking replaces it. Red is the low byte, so 0x0000FF
    // paints red.
    EXPECT_EQ(heldGraph(graph)->points()[0]->colour(), 0x0000FF);
    MMathObject line(holdMaths(MLineGraph()));
    line.markAsAnswer();
    EXPECT_EQ(heldLineGraph(line)->colourMode(), MLineGraph::AnswerColours);
}

} // namespace test_mheldgraphs
