/*
 * Checks the signs of geometry notation from their measurements up to the finished figures. The
 * first tests fix the coordinates of the bar and the arc drawn over a name. The next ones cover
 * the bracket text that names a notation and its way back through the matcher, which must return
 * the same kind and name. The last ones build whole items and look inside their shape for the
 * label and its run of text. The congruence sign also depends on a switch that holds for a scope,
 * so the point at which a sign is made matters.
 */
#include "notation/mgeometrynotation.h"

#include "expression/mmathobject.h"
#include "figures/mlabel.h"
#include "figures/mshape.h"
#include "foundation/text/msymbolmode.h"
#include "notation/mmathlist.h"

#include <gtest/gtest.h>

TEST(GeometryNotationBar, ShortNamesGetAWidenedBar)
{
    struct Row
    {
        int width;
        bool startArrow;
        int x0;
        int x1;
    };
    // The bar runs from 6, or from 21 with a start arrow, to the width plus 20. A name narrower
    // than 100 widens it at both ends by half the shortfall: for 40 with an arrow, 60 / 2 = 30
    // gives 21 - 30 = -9 and 60 + 30 = 90. For 41 the half of 59 is cut to 29, so the left end is
    // 6 - 29 = -23; at 99 the shortfall of 1 adds nothing.
    const Row rows[] = {
        // 40 wide: widened by 30 at each end.
        {40, true, -9, 90},
        {40, false, -24, 90},
        // An odd shortfall widens by its integer half.
        {41, false, -23, 90},
        {99, true, 21, 119},
        // From 100 on the bar just runs past the name.
        {100, true, 21, 120},
        {100, false, 6, 120},
        {350, false, 6, 370},
        {0, true, -29, 70},
    };
    for (const Row& row : rows) {
        const MNotationBar bar = notationBar(row.width, 300, row.startArrow);
        EXPECT_EQ(bar.x0, row.x0) << row.width << " " << row.startArrow;
        EXPECT_EQ(bar.x1, row.x1) << row.width << " " << row.startArrow;
        // The height does not depend on the width of the name or on the arrow: it is the same for
        // every row.
        EXPECT_EQ(bar.y, 240);
    }
}

TEST(GeometryNotationArc, CapSpansTheNameAboveItsInk)
{
    // The arc is 20 wider than the name and its ends sit 32 above the given height, 150 + 32 =
    // 182. The apex is 55 higher, so the controls are at 182 + 33 = 215, and at 60 and 200 - 60 =
    // 140 across.
    const MNotationArc arc = notationArcCap(180, 150);
    EXPECT_EQ(arc.start, MPoint(0, 182));
    EXPECT_EQ(arc.end, MPoint(200, 182));
    // Apex (100, 237): controls three fifths of the way from each end.
    EXPECT_EQ(arc.control1, MPoint(60, 215));
    EXPECT_EQ(arc.control2, MPoint(140, 215));

    // An odd span keeps the half in the apex.
    const MNotationArc odd = notationArcCap(1, 0);
    EXPECT_DOUBLE_EQ(odd.control1.x, 12 * 10.5 / 20);
    EXPECT_DOUBLE_EQ(odd.control2.x, (12 * 10.5 + 8 * 21) / 20);
}

TEST(GeometryNotationMark, MarkTextsNameTheNotation)
{
    struct Row
    {
        MGeometryNotation notation;
        const char* name;
        const char* mark;
    };
    // An empty name keeps the space after the word, as in the row for a nameless line. Congruence
    // and None have no mark at all, whatever the name.
    const Row rows[] = {
        {MGeometryNotation::Line, "AB", "[line AB]"},
        {MGeometryNotation::Ray, "AB", "[ray AB]"},
        {MGeometryNotation::Segment, "AB", "[segment AB]"},
        {MGeometryNotation::SegmentMeasure, "AB", "[measure of segment AB]"},
        {MGeometryNotation::Triangle, "ABC", "[triangle ABC]"},
        {MGeometryNotation::Angle, "ABC", "[angle ABC]"},
        {MGeometryNotation::AngleMeasure, "ABC", "[measure of angle ABC]"},
        {MGeometryNotation::Circle, "O", "[circle O]"},
        {MGeometryNotation::Line, "", "[line ]"},
        {MGeometryNotation::Congruence, "AB", ""},
        {MGeometryNotation::None, "AB", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(notationMarkText(row.notation, row.name), CString(row.mark)) << row.mark;

    struct ArcRow
    {
        const char* prefix;
        const char* mark;
    };
    // Only a single m or l, in either case, changes the meaning. Any other prefix, even a doubled
    // m, falls back to the plain arc.
    const ArcRow arcs[]
        = {{"m", "[measure of arc AB]"}, {"M", "[measure of arc AB]"}, {"l", "[length of arc AB]"},
            {"L", "[length of arc AB]"}, {"", "[arc AB]"}, {"x", "[arc AB]"}, {"mm", "[arc AB]"}};
    for (const ArcRow& row : arcs)
        EXPECT_EQ(arcNotationMarkText("AB", row.prefix), CString(row.mark)) << row.prefix;
}

TEST(GeometryNotationMark, MarksReadBackAsTheirNotation)
{
    // The mark a figure keeps is bracket text that the reader takes for the same notation.
    const MGeometryNotation kinds[] = {MGeometryNotation::Line, MGeometryNotation::Ray,
        MGeometryNotation::Segment, MGeometryNotation::SegmentMeasure, MGeometryNotation::Arc,
        MGeometryNotation::ArcMeasure, MGeometryNotation::ArcLength, MGeometryNotation::Triangle,
        MGeometryNotation::Angle, MGeometryNotation::AngleMeasure, MGeometryNotation::Circle};
    // Congruence and None are left out of the kinds because their mark is empty and could not be
    // read back. A notation added to the writer needs its counterpart in the matcher to pass here.
    for (MGeometryNotation kind : kinds) {
        const CString mark = notationMarkText(kind, "PQ");
        const MGeometryNotationMatch match = matchGeometryNotation(mark);
        EXPECT_EQ(match.notation, kind) << mark.constData();
        EXPECT_EQ(match.name, CString("PQ")) << mark.constData();
        EXPECT_EQ(match.bracketText, mark);
    }
}

TEST(GeometryNotationCongruence, SignFollowsTheUnicodeSwitch)
{
    // In the Symbol font the character @ is drawn as the congruence sign. Under the switch the run
    // holds the real character instead, U+2245 as three UTF-8 bytes, in an ordinary text font.
    const MFancyText symbol = congruenceSignRun();
    EXPECT_TRUE(symbol == MFancyText("@", 0, 12, "Symbol", 0));
    {
        MUnicodeSymbolScope unicode;
        EXPECT_TRUE(congruenceSignRun() == MFancyText("\xE2\x89\x85", 0, 12, "Times New Roman", 0));
    }
    // Leaving the block ends the scope, and the Symbol run must come back; a switch left on would
    // change every later sign.
    EXPECT_TRUE(congruenceSignRun() == symbol);
}

TEST(GeometryNotationFigures, SegmentMeasureIsTheItalicNameMarked)
{
    // The empty name is tested too: it must still give a figure with one label and one item, not a
    // null shape.
    for (const char* name : {"AB", ""}) {
        const MMathObject item = makeSegmentMeasureNotation(name);
        ASSERT_EQ(item.kind(), 1208);
        const MShape* figure = item.shape();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->baselineMode(), 3);
        const CString mark = CString("[measure of segment ") + name + "]";
        // The figure's name carries the mark behind a prefix, and toBracketText gives the mark
        // without it.
        EXPECT_EQ(figure->name(), "ManualEdit=" + mark);
        // The figure writes itself back as the notation that made it.
        EXPECT_EQ(item.toBracketText(), mark);
        ASSERT_EQ(figure->childCount(), 1);
        const MLabel* label = figure->childAtAs<MLabel>(0);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->alignment(), 0x11);
        EXPECT_EQ(label->placement(), MVector());
        EXPECT_EQ(label->anchor(), MPoint(0, 0));
        ASSERT_EQ(label->content().count(), 1);
        EXPECT_EQ(label->content().itemAt(0)->kind(), 508);
        EXPECT_EQ(label->content().itemAt(0)->text(), CString(name));
        EXPECT_TRUE(label->content().itemAt(0)->italic());
    }
}

TEST(GeometryNotationFigures, CongruenceSignHoldsTheRunUnmarked)
{
    // Returns the single run inside a sign's figure, or null as soon as the structure is not one
    // centred label with one item. The pointer leads into the item's own figure, so the item must
    // outlive it.
    auto signRun = [](const MMathObject& item) -> const MFancyText* {
        const MShape* figure = item.shape();
        if (!figure || figure->childCount() != 1)
            return nullptr;
        const MLabel* label = figure->childAtAs<MLabel>(0);
        if (!label || label->alignment() != 0x11 || label->content().count() != 1)
            return nullptr;
        return label->content().itemAt(0)->fancyText();
    };
    const MMathObject sign = makeCongruenceSign();
    ASSERT_EQ(sign.kind(), 1208);
    // Unlike a segment measure, the sign has no mark in its name, in line with the empty mark text
    // for Congruence.
    EXPECT_TRUE(sign.shape()->name().isEmpty());
    EXPECT_EQ(sign.shape()->baselineMode(), 3);
    const MFancyText* run = signRun(sign);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(*run == MFancyText("@", 0, 12, "Symbol", 0));
    // From here to the end of the test the switch is on. It has to be opened before the second
    // sign is made, since that sign is expected to hold the Unicode run.
    MUnicodeSymbolScope unicode;
    const MMathObject exported = makeCongruenceSign();
    const MFancyText* unicodeRun = signRun(exported);
    ASSERT_NE(unicodeRun, nullptr);
    EXPECT_EQ(unicodeRun->fontFamily(), CString("Times New Roman"));
    EXPECT_EQ(unicodeRun->text(), CString("\xE2\x89\x85"));
}
