#include "notation/mgeometrynotation.h"

#include "foundation/text/msymbolmode.h"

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
        EXPECT_EQ(bar.y, 240);
    }
}

TEST(GeometryNotationArc, CapSpansTheNameAboveItsInk)
{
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
    const MFancyText symbol = congruenceSignRun();
    EXPECT_TRUE(symbol == MFancyText("@", 0, 12, "Symbol", 0));
    {
        MUnicodeSymbolScope unicode;
        EXPECT_TRUE(congruenceSignRun() == MFancyText("\xE2\x89\x85", 0, 12, "Times New Roman", 0));
    }
    EXPECT_TRUE(congruenceSignRun() == symbol);
}
