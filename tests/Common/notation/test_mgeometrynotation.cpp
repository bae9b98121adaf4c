/*
 * Tests the geometry notations from the ground up: the coordinate and mark helpers against fixed
 * numbers, then the figures built on them, then bracket text read back, and last a painted line
 * against a golden image. Where text size matters, the figure tests measure the finished label or
 * its ink and put that size through the same helpers, so those checks do not depend on font
 * metrics. The mark links the layers: a builder stores it in the figure's name, and the figure
 * writes it out again as bracket text.
 */
#include "notation/mgeometrynotation.h"

#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "foundation/painting/mfonts.h"
#include "foundation/text/msymbolmode.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include "goldenimage.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace test_mgeometrynotation {

TEST(GeometryNotationBar, ShortNamesGetAWidenedBar)
{
    struct Row
    {
        int width;
        bool startArrow;
        int x0;
        int x1;
    };
    // With a start arrow the bar begins at 21, without one at 6, and it ends 20 past the name.
    // Below a width of 100 both ends move out by half the shortfall: for 41 that is 59 / 2 = 29,
    // giving 6 - 29 = -23 and 41 + 20 + 29 = 90. A width of 99 falls short by 1, which halves to
    // 0.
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
    // The span is the width plus 20, and the ends lie 32 above the ascent: 180 + 20 = 200 and 150
    // + 32 = 182. A control is two fifths of its end plus three fifths of the apex, so y = 0.4 *
    // 182 + 0.6 * 237 = 215.
    const MNotationArc arc = notationArcCap(180, 150);
    EXPECT_EQ(arc.start, MPoint(0, 182));
    EXPECT_EQ(arc.end, MPoint(200, 182));
    // Apex (100, 237): controls three fifths of the way from each end.
    EXPECT_EQ(arc.control1, MPoint(60, 215));
    EXPECT_EQ(arc.control2, MPoint(140, 215));

    // An odd span keeps the half in the apex.
    const MNotationArc odd = notationArcCap(1, 0);
    // A width of 1 gives a span of 21 and an apex at 10.5, so the controls are at 6.3 and 14.7.
    // Halving in integers would put the apex at 10 and give 6 and 14.4.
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
    // An empty name still gives a mark, with the space before the bracket kept. Congruence and
    // None give an empty string, meaning no mark.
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
    // A single m or l in either case picks measure or length. The other prefixes here, a doubled
    // mm included, fall back to the plain arc, so the mark does not record them.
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
    // Character and font belong together: @ needs Symbol to look like the congruence sign, while
    // U+2245 is real text in Times New Roman. Changing one without the other would show the wrong
    // glyph.
    const MFancyText symbol = congruenceSignRun();
    EXPECT_TRUE(symbol == MFancyText("@", 0, 12, "Symbol", 0));
    {
        MUnicodeSymbolScope unicode;
        EXPECT_TRUE(congruenceSignRun() == MFancyText("\xE2\x89\x85", 0, 12, "Times New Roman", 0));
    }
    EXPECT_TRUE(congruenceSignRun() == symbol);
}

TEST(GeometryNotationFigures, SegmentMeasureIsTheItalicNameMarked)
{
    // The empty name must go the same way as AB: one label with one italic item of empty text, and
    // a mark that ends in a space before the bracket.
    for (const char* name : {"AB", ""}) {
        const MMathObject item = makeSegmentMeasureNotation(name);
        ASSERT_EQ(item.kind(), 1208);
        const MShape* figure = item.shape();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->baselineMode(), 3);
        const CString mark = CString("[measure of segment ") + name + "]";
        EXPECT_EQ(figure->name(), "ManualEdit=" + mark);
        // The figure writes itself back as the notation that made it.
        EXPECT_EQ(item.toBracketText(), mark);
        ASSERT_EQ(figure->childCount(), 1);
        const MLabel* label = figure->childAtAs<MLabel>(0);
        ASSERT_NE(label, nullptr);
        // 0x11 is 17, which labelTextOrigin leaves on the anchor, so the text starts at x = 0 with
        // its baseline at y = 0.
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
    // Gives null as soon as the structure differs, so the caller's ASSERT_NE stops the test before
    // the run is read. The result is used only while the item it came from is still alive.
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
    EXPECT_TRUE(sign.shape()->name().isEmpty());
    EXPECT_EQ(sign.shape()->baselineMode(), 3);
    const MFancyText* run = signRun(sign);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(*run == MFancyText("@", 0, 12, "Symbol", 0));
    MUnicodeSymbolScope unicode;
    const MMathObject exported = makeCongruenceSign();
    const MFancyText* unicodeRun = signRun(exported);
    ASSERT_NE(unicodeRun, nullptr);
    EXPECT_EQ(unicodeRun->fontFamily(), CString("Times New Roman"));
    EXPECT_EQ(unicodeRun->text(), CString("\xE2\x89\x85"));
}

namespace {

std::string className(const MGeometryElement* element)
{
    return element ? std::string(element->runtimeClass()->className().constData()) : "null";
}

// The children's classes, and the labels' alignment bits, in child order.
std::string childKinds(const MShape& figure)
{
    std::string out;
    for (int i = 0; i < figure.childCount(); ++i) {
        out += (i ? " " : "") + className(figure.childAt(i));
        if (const auto* label = dynamic_cast<const MLabel*>(figure.childAt(i))) {
            // Room for the colon, six hex digits and the terminator; snprintf would cut a longer
            // value short and not run past the end.
            char bits[8];
            std::snprintf(bits, sizeof bits, ":%X", unsigned(label->alignment()));
            out += bits;
        }
    }
    return out;
}

// Finds the name label, since it is the last child of the figures below. The angle measure is the
// exception: its last child is the m label, and the name is child 1.
const MLabel* lastLabel(const MShape& figure)
{
    return figure.childAtAs<MLabel>(figure.childCount() - 1);
}

// A wrong class or too few points gives a point far off the page, which fails the comparison that
// follows without reading past the list. The index must be zero or more.
MPoint vertexOf(const MGeometryElement* element, int i)
{
    const auto* list = dynamic_cast<const MPointListElement*>(element);
    return list && i < list->pointCount() ? list->points()[size_t(i)] : MPoint(-1e9, -1e9);
}

} // namespace

TEST(GeometryNotationFigures, EachBuilderDrawsItsMarksBesideTheName)
{
    // Each row is built once and goes through the common checks in the loop at the end; check adds
    // what is special to that figure. kinds also fixes the child order, on which the indices used
    // in the checks depend.
    struct Row
    {
        const char* what;
        std::function<MMathList()> build;
        // Empty: the figure keeps its line's name.
        const char* mark;
        const char* kinds;
        std::function<void(const MShape&)> check;
    };
    // The bar ends where notationBar puts them for the label's size.
    auto barFits = [](bool startArrow) {
        // The flag is captured by value because the returned lambda runs after barFits has
        // returned. A failing ASSERT in it leaves just the lambda, not the test.
        return [startArrow](const MShape& figure) {
            const auto* line = dynamic_cast<const MLineSegment*>(&figure);
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->segment(), figure.childAt(0));
            const MIntPoint size = lastLabel(figure)->size();
            const MNotationBar bar = notationBar(size.x, size.y, startArrow);
            EXPECT_EQ(line->startPoint(), MPoint(bar.x0, bar.y));
            EXPECT_EQ(line->endPoint(), MPoint(bar.x1, bar.y));
            EXPECT_EQ(line->segment()->style.styleBits(), 256);
            EXPECT_GT(size.x, 0);
            // The arrowheads are small: the end arrow's tip 17.5 past the end, its notch 25.6 behind it.
            if (figure.childCount() > 2) {
                // More than two children means at least one arrowhead besides the segment and the
                // label. Child 1 is the end arrow even when there is a start arrow too. For a bar
                // ending at 90 its tip is at 107.5 and its notch at 81.9.
                EXPECT_EQ(figure.childAt(1)->name(), CString("Group Point 2 Arrow"));
                EXPECT_NEAR(vertexOf(figure.childAt(1), 0).x, bar.x1 + 17.5, 1e-9);
                EXPECT_NEAR(vertexOf(figure.childAt(1), 3).x, bar.x1 + 17.5 - 25.6, 1e-9);
            }
        };
    };
    auto signAt = [](int style, int width) {
        return [style, width](const MShape& figure) {
            // Vertex 1 tells the two signs apart: for the triangle it is a corner at (70, 157),
            // for the angle it is (0, 7). Both leave the space up to x = 155 free of the name.
            const MGeometryElement* sign = figure.childAt(0);
            EXPECT_EQ(sign->style.styleBits(), style);
            EXPECT_EQ(sign->style.width(), width);
            // Lifted 7 off the baseline.
            EXPECT_EQ(
                vertexOf(sign, 1), className(sign) == "MSimplePolygon" ? MPoint(70, 157) : MPoint(0, 7));
            EXPECT_EQ(figure.childAtAs<MLabel>(1)->anchor(), MPoint(155, 0));
        };
    };
    auto capOver = [](const char* name) {
        return [name](const MShape& figure) {
            const auto* arc = dynamic_cast<const MBezierFigure*>(&figure);
            ASSERT_NE(arc, nullptr);
            ASSERT_EQ(arc->pieceCount(), 1);
            const MBoxSize ink = italicNameLine(name).measureInk();
            const MNotationArc cap = notationArcCap(ink.width(), ink.ascent());
            EXPECT_EQ(arc->curve()->pointAt(0), cap.start);
            EXPECT_EQ(arc->curve()->pointAt(2), cap.control2);
            EXPECT_EQ(arc->curve()->pointAt(3), cap.end);
            // The ends lie at the ink's ascent plus 32, so a value above 32 also proves that a
            // real ascent was measured.
            EXPECT_GT(cap.start.y, 32) << "the cap clears the ink";
        };
    };
    auto prefixLabel = [](const char* text) {
        return [text](const MShape& figure) {
            const MLabel* prefix = figure.childAtAs<MLabel>(1);
            ASSERT_NE(prefix, nullptr);
            // The prefix has alignment 0x12, which shifts text left by its full width, so it ends
            // at -10, ten short of the arc's start at 0.
            EXPECT_EQ(prefix->anchor(), MPoint(-10, 0));
            EXPECT_EQ(prefix->content().itemAt(0)->text(), CString(text));
            EXPECT_TRUE(prefix->content().itemAt(0)->italic());
        };
    };
    // Barred content has no mark, so its bracket text is empty and its name is Group. The prefix x
    // is drawn but missing from its mark, so bracket text does not carry it. The empty line's own
    // check does nothing; barFits would ask for a label wider than 0.
    const Row rows[] = {
        {"line", [] { return makeLineNotation("AB"); }, "[line AB]",
            "MSimpleLineSegment MSimplePolygon MSimplePolygon MLabel:11", barFits(true)},
        {"ray", [] { return makeRayNotation("AB"); }, "[ray AB]",
            "MSimpleLineSegment MSimplePolygon MLabel:11", barFits(false)},
        {"segment", [] { return makeSegmentNotation("AB"); }, "[segment AB]", "MSimpleLineSegment MLabel:11",
            barFits(false)},
        {"wide segment", [] { return makeSegmentNotation("ABCDEFGH"); }, "[segment ABCDEFGH]",
            "MSimpleLineSegment MLabel:11", barFits(false)},
        {"empty line", [] { return makeLineNotation(""); }, "[line ]",
            "MSimpleLineSegment MSimplePolygon MSimplePolygon MLabel:11", [](const MShape&) {}},
        {"barred content", [] { return makeBarredNotation(italicNameLine("x"), true, false); }, "",
            "MSimpleLineSegment MSimplePolygon MLabel:11", barFits(false)},
        {"arc", [] { return makeArcNotation("AB", ""); }, "[arc AB]", "MSimpleBezierFigure MLabel:11",
            capOver("AB")},
        {"arc measure", [] { return makeArcNotation("AB", "M"); }, "[measure of arc AB]",
            "MSimpleBezierFigure MLabel:12 MLabel:11", prefixLabel("M")},
        {"arc length", [] { return makeArcNotation("CD", "l"); }, "[length of arc CD]",
            "MSimpleBezierFigure MLabel:12 MLabel:11", capOver("CD")},
        {"arc other prefix", [] { return makeArcNotation("AB", "x"); }, "[arc AB]",
            "MSimpleBezierFigure MLabel:12 MLabel:11", prefixLabel("x")},
        {"triangle", [] { return makeTriangleNotation("ABC"); }, "[triangle ABC]", "MSimplePolygon MLabel:11",
            signAt(0x2200, 8)},
        {"angle", [] { return makeAngleNotation("ABC", false); }, "[angle ABC]", "MSimplePolyLine MLabel:11",
            signAt(0x2200, 8)},
        {"angle measure", [] { return makeAngleNotation("ABC", true); }, "[measure of angle ABC]",
            "MSimplePolyLine MLabel:11 MLabel:12",
            [](const MShape& figure) {
                // Here the prefix comes after the name, unlike the arcs, where it is child 1. It
                // still stands to the left, because the anchor and alignment place it, not the
                // child order.
                EXPECT_EQ(figure.childAtAs<MLabel>(2)->anchor(), MPoint(-10, 0));
                EXPECT_EQ(figure.childAtAs<MLabel>(2)->content().itemAt(0)->text(), CString("m"));
            }},
        {"circle", [] { return makeCircleNotation("O"); }, "[circle O]",
            "MSimpleCircle MPointElement MLabel:11",
            [](const MShape& figure) {
                const auto* circle = dynamic_cast<const MCircle*>(&figure);
                ASSERT_NE(circle, nullptr);
                // -79 - 75 = -154 and -79 + 75 = -4, so the bounding box checked below is the bare
                // circle and leaves out the line width of 8.
                EXPECT_EQ(circle->center(), MPoint(-79, 83));
                EXPECT_DOUBLE_EQ(circle->circle()->radius(), 75);
                EXPECT_EQ(circle->circle()->style.width(), 8);
                ASSERT_EQ(circle->centerElement(), figure.childAt(1));
                EXPECT_EQ(circle->centerElement()->style.width(), 12);
                // Left of the name, from x = -154 to -4.
                const MIntRect box = circle->circle()->boundingRect();
                EXPECT_EQ(box.left, -154);
                EXPECT_EQ(box.right, -4);
            }},
    };
    for (const Row& row : rows) {
        // A failure inside a check reports the lambda's line, which several rows can share; the
        // trace adds which row was running.
        SCOPED_TRACE(row.what);
        const MMathList list = row.build();
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.itemAt(0)->kind(), 1208);
        const MShape* figure = list.singleShape();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->baselineMode(), 3);
        if (*row.mark)
            EXPECT_EQ(figure->name(), "ManualEdit=" + CString(row.mark));
        else
            EXPECT_EQ(figure->name(), CString("Group"));
        EXPECT_EQ(list.toBracketText(), CString(row.mark));
        EXPECT_EQ(childKinds(*figure), row.kinds);
        // Every name label shows the name alone, in italics, with no placement direction.
        const MLabel* name = lastLabel(*figure);
        // The angle measure is skipped because lastLabel finds its m label, not the name.
        if (row.what != std::string("angle measure")) {
            ASSERT_NE(name, nullptr);
            ASSERT_EQ(name->content().count(), 1);
            EXPECT_EQ(name->content().itemAt(0)->kind(), 508);
            EXPECT_TRUE(name->content().itemAt(0)->italic());
            EXPECT_EQ(name->placement(), MVector());
        }
        row.check(*figure);
        // The figure comes back whole from the archive.
        MMathList copy(list);
        EXPECT_EQ(childKinds(*copy.singleShape()), row.kinds);
        EXPECT_TRUE(copy == list);
    }
}

TEST(GeometryNotationFigures, ReaderBuildsTheFigures)
{
    MMathList list;
    // The reader takes the short prefixes l and m and ignores the extra spaces. Writing back gives
    // the long form, so the text is normalised and not repeated: [l arc CD] becomes [length of arc
    // CD].
    list.parseBracketText("[l arc CD][ m angle  ABC ]");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(childKinds(*list.itemAt(0)->shape()), "MSimpleBezierFigure MLabel:12 MLabel:11");
    EXPECT_EQ(list.itemAt(0)->shape()->childAtAs<MLabel>(1)->content().itemAt(0)->text(), CString("l"));
    EXPECT_EQ(childKinds(*list.itemAt(1)->shape()), "MSimplePolyLine MLabel:11 MLabel:12");
    EXPECT_EQ(list.toBracketText(), CString("[length of arc CD][measure of angle ABC]"));
}

namespace {

QImage renderNotationLine()
{
    MMathList line;
    line.parseBracketText("See [ray AB] on [circle O].");
    QImage image(300, 70, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.5);
    MIntPoint origin(200, -450);
    line.draw(&painter, origin, 0);
    return image;
}

} // namespace

TEST(GeometryNotationPictures, GoldenRayAndCircle)
{
    const QImage image = renderNotationLine();
    const QString golden = testsupport::sourceDir() + "/tests/Common/notation/golden/ray_and_circle.png";
    QString message;
    EXPECT_TRUE(testsupport::matchesGolden(image, golden, &message)) << message.toStdString();
    // The skip returns here, so while goldens are being written the shifted image is not handed to
    // matchesGolden.
    if (testsupport::regeneratingGoldens())
        GTEST_SKIP() << "golden image written";

    // The comparison notices marks moved by a few pixels.
    EXPECT_FALSE(testsupport::matchesGolden(testsupport::shifted(image, 0, 3), golden, &message));
}

} // namespace test_mgeometrynotation
