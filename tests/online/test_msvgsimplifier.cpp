/*
 * Tests the SVG simplifier at three levels: reading and writing, single passes, and the regrouping
 * that picks the cheapest place for attributes. A test typically wraps a fragment in a bare root,
 * runs one or more passes on the parsed tree and compares the compact output text exactly. The
 * passes edit one shared tree in place, so their order matters, and where a test calls prepare it
 * does so first. The last test runs prepare and simplify together on a complete document.
 */
#include "online/svg/msvgsimplifier.h"

#include <gtest/gtest.h>

namespace test_msvgsimplifier {

namespace {

// Must equal the root tag as the writer gives it, because inner strips this text from the front of
// the output.
const char kOpen[] = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
const char kHeader[] = "<?xml version='1.0' encoding='UTF-8'?>";

// The body is not checked, so a malformed fragment reaches the reader as it stands.
QByteArray wrapped(const char* body)
{
    return QByteArray(kOpen) + body + "</svg>";
}

// What the compact writer gives between the root's tags.
std::string inner(const MSvgSimplifier& svg)
{
    QByteArray bytes = svg.toByteArray(-1);
    const QByteArray start = QByteArray(kHeader) + kOpen;
    // A root with additional attributes does not match the start. The whole output then comes back
    // with a prefix, so the comparison fails and shows what was written.
    if (!bytes.startsWith(start) || !bytes.endsWith("</svg>"))
        return "unexpected: " + bytes.toStdString();
    // The 6 is the length of the closing root tag.
    return bytes.mid(start.size(), bytes.size() - start.size() - 6).toStdString();
}

// The element is a handle to the node in the simplifier's own tree, not a copy. It is null when
// the tag does not occur.
QDomElement firstNamed(const MSvgSimplifier& svg, const char* tag)
{
    return svg.document().elementsByTagName(QString::fromLatin1(tag)).at(0).toElement();
}

// The name has to be one that findSvgAttribute knows, since the result is dereferenced at once.
const SvgAttributeInfo& record(const char* name)
{
    return *findSvgAttribute(QString::fromLatin1(name));
}

TEST(SvgReader, RefusesHostileOrDamagedInput)
{
    const QByteArray deep
        = QByteArray(kOpen) + QByteArray("<g>").repeated(200) + QByteArray("</g>").repeated(200) + "</svg>";
    QByteArray many = kOpen;
    // The loop includes the limit itself, so it adds one path more than the maximum.
    for (int i = 0; i <= MSvgSimplifier::kMaximumElements; ++i)
        many += "<path/>";
    many += "</svg>";
    // One character over the permitted attribute length.
    const QByteArray huge = QByteArray(kOpen) + "<path d=\""
        + QByteArray(MSvgSimplifier::kMaximumAttributeLength + 1, '1') + "\"/></svg>";
    // The entity b stands for ten times a, or 100 characters. The input is refused for its
    // document type, whatever the expanded size.
    const QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                              "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&b;</text></svg>";
    const struct
    {
        QByteArray bytes;
        const char* reason;
    } cases[] = {{"not xml at all", "well-formed"}, {"", "well-formed"}, {wrapped("<g>"), "well-formed"},
        {deep, "deeper"}, {many, "more than"}, {huge, "longer than"}, {laughs, "document type"},
        {wrapped("<text>&undefined;</text>"), "well-formed"}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(c.bytes);
        EXPECT_FALSE(svg.isValid()) << c.reason;
        EXPECT_TRUE(svg.errorString().contains(QString::fromLatin1(c.reason)))
            << svg.errorString().toStdString();
        // Calls on a refused document must do nothing: the tree stays without a root and the
        // output stays empty, so a caller gets no half-read picture.
        svg.prepare();
        svg.simplify();
        svg.setSize(MIntPoint(10, 10));
        EXPECT_TRUE(svg.document().documentElement().isNull());
        EXPECT_TRUE(svg.toByteArray(-1).isEmpty());
    }
}

TEST(SvgReader, InheritanceAndTreeHelpers)
{
    MSvgSimplifier svg(wrapped("<g fill=\"blue\"><path fill=\"red\" d=\"M0,0\"/></g><rect/>"
                               "<g><text>a</text></g><g>x<circle/>y</g>"));
    ASSERT_TRUE(svg.isValid());
    const QDomElement path = firstNamed(svg, "path");
    const QDomElement rect = firstNamed(svg, "rect");
    // The element's own value is ignored: the path says red, but it would inherit blue from its
    // group. Where no ancestor sets the attribute, as for the rect below, the initial value is the
    // answer.
    EXPECT_EQ(MSvgSimplifier::inheritedValue(path, record("fill")), QStringLiteral("blue"));
    EXPECT_EQ(MSvgSimplifier::inheritedValue(rect, record("fill")), QStringLiteral("#000"));
    EXPECT_TRUE(MSvgSimplifier::strokeIsNone(rect));
    EXPECT_FALSE(MSvgSimplifier::fillIsNone(rect));
    const QDomNodeList groups = svg.document().elementsByTagName(QStringLiteral("g"));
    EXPECT_FALSE(MSvgSimplifier::containsTextElement(groups.at(0)));
    EXPECT_TRUE(MSvgSimplifier::containsTextElement(svg.document().documentElement()));
    // The search covers descendants and not the element itself, so a text element with plain
    // characters contains none.
    EXPECT_FALSE(MSvgSimplifier::containsTextElement(firstNamed(svg, "text")));
    // Text nodes beside the only element child do not count.
    EXPECT_EQ(MSvgSimplifier::elementSiblingCount(firstNamed(svg, "circle")), 0);
    // The root has four element children, and the rect does not count itself.
    EXPECT_EQ(MSvgSimplifier::elementSiblingCount(rect), 3);
}

TEST(SvgReader, SameAttributesExceptIsAsymmetric)
{
    MSvgSimplifier svg(
        wrapped("<path fill=\"red\" d=\"M0,0 L1,1\"/><path fill=\"red\" d=\"M5,5 L6,6\"/>"
                "<path fill=\"red\" stroke=\"none\"/><path fill=\"red\" stroke-width=\"2\"/>"));
    const QDomNodeList p = svg.document().elementsByTagName(QStringLiteral("path"));
    // Indices refer to the four paths in document order. The named attribute is left out of the
    // comparison, and an empty name leaves out nothing.
    const auto same = [&p](int a, int b, const char* name) {
        return MSvgSimplifier::sameAttributesExcept(
            p.at(a).toElement(), p.at(b).toElement(), QString::fromLatin1(name));
    };
    EXPECT_TRUE(same(0, 1, "d"));
    EXPECT_FALSE(same(0, 1, ""));
    // Path 2 has fill and stroke, path 3 has fill and stroke-width. With stroke excepted, the
    // first one's remaining attribute matches, and the other's additional stroke-width goes
    // unnoticed.
    EXPECT_TRUE(same(2, 3, "stroke"));
    EXPECT_FALSE(same(2, 3, ""));
}

TEST(SvgReader, SizeAndViewBox)
{
    MSvgSimplifier svg(wrapped(""));
    svg.setSize(MIntPoint(100, 50));
    // The rectangle's right and bottom edges are inclusive, so 0 to 99 gives 100. setSize, in
    // contrast, takes width and height as they are.
    svg.setViewBox(MIntRect(0, 0, 99, 49));
    const QDomElement root = svg.document().documentElement();
    EXPECT_EQ(root.attribute(QStringLiteral("width")), QStringLiteral("100"));
    EXPECT_EQ(root.attribute(QStringLiteral("height")), QStringLiteral("50"));
    EXPECT_EQ(root.attribute(QStringLiteral("viewBox")), QStringLiteral("0 0 100 50"));
    // Replaces the earlier value: 10 - (-5) + 1 = 16 and 3 - (-7) + 1 = 11. The root handle taken
    // before still shows the change.
    svg.setViewBox(MIntRect(-5, -7, 10, 3));
    EXPECT_EQ(root.attribute(QStringLiteral("viewBox")), QStringLiteral("-5 -7 16 11"));
}

TEST(SvgWriter, CompactAndIndentedForms)
{
    MSvgSimplifier svg(wrapped("<g stroke=\"#000\" stroke-width=\"2\" fill=\"none\"><path d=\"M0,0h5\"/></g>"
                               "<text x=\"1\">a &lt; b &amp; c</text>"));
    // The argument -1 writes everything on one line, 0 adds line breaks without indentation, and 2
    // also indents by two spaces a level. Text content gets no additional white space in any form,
    // as that could be drawn.
    EXPECT_EQ(inner(svg),
        "<g fill=\"none\" stroke=\"#000\" stroke-width=\"2\"><path d=\"M0,0h5\"/></g>"
        "<text x=\"1\">a &lt; b &amp; c</text>");
    EXPECT_EQ(svg.toByteArray(0).toStdString(),
        std::string(kHeader) + "\n" + kOpen
            + "\n<g fill=\"none\" stroke=\"#000\" stroke-width=\"2\">\n"
              "<path d=\"M0,0h5\"/>\n</g>\n<text x=\"1\">a &lt; b &amp; c</text>\n</svg>");
    EXPECT_EQ(svg.toByteArray(2).toStdString(),
        std::string(kHeader) + "\n" + kOpen
            + "\n  <g fill=\"none\" stroke=\"#000\" stroke-width=\"2\">\n"
              "    <path d=\"M0,0h5\"/>\n  </g>\n  <text x=\"1\">a &lt; b &amp; c</text>\n</svg>");
}

// Attributes come out sorted by character code, so Z precedes the lower-case names. Ampersands
// have to be escaped before the other characters, or the ampersand of a fresh &lt; would be
// escaped again. A group that held just a comment is written with a start and an end tag, unlike
// one without child nodes. In text, the > of ]]> must be escaped because XML does not allow that
// sequence in character data.
TEST(SvgWriter, EscapingOrderAndDroppedNodes)
{
    const struct
    {
        const char* body;
        const char* expected;
    } cases[] = {{"<path fill-rule=\"a\" font-family=\"b\" fill=\"c\" Z=\"d\"/>",
                     "<path Z=\"d\" fill=\"c\" fill-rule=\"a\" font-family=\"b\"/>"},
        {"<path d=\"x&quot;y&amp;z&gt;\"/>", "<path d=\"x&quot;y&amp;z>\"/>"},
        {"<text>&amp;amp;</text>", "<text>&amp;amp;</text>"}, {"<g><!-- note --></g>", "<g></g>"},
        {"<text>a ]]&gt; b</text>", "<text>a ]]&gt; b</text>"},
        {"<text><![CDATA[1 < 2]]></text>", "<text>1 &lt; 2</text>"}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(wrapped(c.body));
        EXPECT_EQ(inner(svg), c.expected) << c.body;
    }
}

// A processing instruction inside the tree makes the writer give up its own format. The output
// then lacks the usual header but keeps the instruction.
TEST(SvgWriter, UnknownNodeFallsBackToTheTreesOwnText)
{
    MSvgSimplifier svg(wrapped("<g><?marker data?><path/></g>"));
    const QByteArray bytes = svg.toByteArray(-1);
    EXPECT_FALSE(bytes.startsWith(kHeader));
    EXPECT_TRUE(bytes.contains("<?marker data?>"));
    EXPECT_FALSE(bytes.contains("standalone"));
}

TEST(SvgPasses, TextSpacesAndMiterLimit)
{
    MSvgSimplifier svg(wrapped("<g stroke-miterlimit=\"2\"><text> a  b</text><text>   </text><text/>"
                               "<path stroke-miterlimit=\"10\"/></g><path stroke-miterlimit=\"10\"/>"));
    svg.prepare();
    EXPECT_EQ(inner(svg),
        "<g stroke-miterlimit=\"5\"><text>\u00A0a \u00A0b</text><path/></g>"
        "<path stroke-miterlimit=\"10\"/>");
    MSvgSimplifier three(wrapped("<text>x   y</text><g/>"));
    three.prepare();
    // Of three spaces the middle one is replaced, which leaves no two plain spaces side by side. A
    // top-level group without a limit receives one.
    EXPECT_EQ(inner(three), "<text>x \u00A0 y</text><g stroke-miterlimit=\"5\"/>");
}

TEST(SvgPasses, RemoveEmptyGroupsWalksOnce)
{
    MSvgSimplifier svg(wrapped("<g id=\"outer\"><g/></g><g/><g><path/></g><g/>"));
    svg.removeEmptyGroups();
    // The outer group becomes empty when its child is removed, but it has been passed by then and
    // stays.
    EXPECT_EQ(inner(svg), "<g id=\"outer\"/><g><path/></g>");
}

TEST(SvgPasses, MetadataColoursPathsPolylinesTransforms)
{
    MSvgSimplifier svg(
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"x\"><title>t</title>"
                   "<desc>d</desc><defs/><title>kept</title>"
                   "<g fill=\"#ffffff\" stroke=\"black\" transform=\"matrix(2,0,0,2,0,0)\">"
                   "<polyline points=\"10,10 20,10 20,20 \" fill=\"none\"/><path/>"
                   "<path d=\"M0,0 L10,0 L0,0\"/></g></svg>"));
    svg.removeMetadata();
    svg.normalizeColors();
    svg.simplifyPaths();
    svg.convertPolylines();
    svg.simplifyTransforms();
    // The title after the defs stays, so titles are not removed wholesale. The polyline's equal
    // coordinates become H and V, although simplifyPaths ran before the conversion. A path without
    // data gets an empty d, and a last line back to the start becomes z. The xlink declaration
    // must be gone as well, or inner would report an unexpected root.
    EXPECT_EQ(inner(svg),
        "<title>kept</title><g fill=\"#FFF\" stroke=\"#000\" transform=\"scale(2)\">"
        "<path d=\"M10,10H20V20\" fill=\"none\"/><path d=\"\"/><path d=\"M0,0H10z\"/></g>");
}

TEST(SvgPasses, SpacePreserveOnlyWhereNeeded)
{
    MSvgSimplifier svg(
        wrapped("<text xml:space=\"preserve\">x  y</text><text xml:space=\"preserve\">x y</text>"
                "<text xml:space=\"preserve\"> x</text>"));
    svg.prepare();
    svg.removeNeedlessSpacePreserve();
    // Preserved text keeps its own spaces (a no-break space would draw narrower or wider).
    EXPECT_EQ(inner(svg),
        "<text xml:space=\"preserve\">x  y</text><text>x y</text>"
        "<text xml:space=\"preserve\"> x</text>");
    // Two tabs in a row need the attribute, two carriage returns do not.
    EXPECT_TRUE(MSvgSimplifier::needsSpacePreserve(QStringLiteral("a\t\tb")));
    EXPECT_FALSE(MSvgSimplifier::needsSpacePreserve(QStringLiteral("a\r\rb")));
    EXPECT_FALSE(MSvgSimplifier::needsSpacePreserve(QString()));
}

TEST(SvgPasses, RemoveInheritedAttributesComparesWithCleanedAncestors)
{
    MSvgSimplifier svg(
        wrapped("<path fill=\"#000\"/><g fill=\"#000\" stroke-width=\"2\" transform=\"scale(1)\">"
                "<path fill=\"#000\" stroke-width=\"1\"/><g stroke-width=\"2\" vector-effect=\"none\">"
                "<path stroke-width=\"2\" data=\"kept\"/></g></g>"));
    svg.removeInheritedAttributes();
    // The path under the root keeps its fill, though it is the initial value. The nested width 1
    // also stays, as the element would otherwise inherit 2. The inner group loses its width 2, and
    // its path can still drop its own because the outer group supplies the same value. An
    // attribute outside the known set, such as data, is kept.
    EXPECT_EQ(inner(svg),
        "<path fill=\"#000\"/><g stroke-width=\"2\" transform=\"scale(1)\">"
        "<path stroke-width=\"1\"/><g><path data=\"kept\"/></g></g>");
}

TEST(SvgPasses, FontAttributesOnlyWhereTextIs)
{
    MSvgSimplifier svg(wrapped("<g font-size=\"3\" font-family=\"a\" fill=\"red\"><path/></g>"
                               "<g font-size=\"3\"><g><text>t</text></g></g>"));
    svg.removeUnusedFontAttributes();
    // Text at any depth below a group keeps the group's font attributes, because the text may
    // inherit them. The fill is no font attribute and stays in both cases.
    EXPECT_EQ(inner(svg), "<g fill=\"red\"><path/></g><g font-size=\"3\"><g><text>t</text></g></g>");
}

TEST(SvgPasses, MergeEqualSiblingGroups)
{
    MSvgSimplifier svg(wrapped("<g a=\"1\"><path d=\"1\"/><path d=\"2\"/><path d=\"3\"/></g>"
                               "<g a=\"1\"><path d=\"4\"/><path d=\"5\"/><path d=\"6\"/></g><g a=\"2\"/>"));
    // The children of the second group are appended after those of the first, so the painting
    // order does not change. The third group has a different attribute value and stays separate.
    svg.mergeEqualSiblingGroups(svg.document().documentElement().firstChildElement());
    EXPECT_EQ(inner(svg),
        "<g a=\"1\"><path d=\"1\"/><path d=\"2\"/><path d=\"3\"/><path d=\"4\"/>"
        "<path d=\"5\"/><path d=\"6\"/></g><g a=\"2\"/>");
}

TEST(SvgPasses, MergeAdjacentPaths)
{
    const struct
    {
        const char* body;
        const char* expected;
    } cases[] = {{"<path fill=\"none\" stroke=\"red\" d=\"M0,0L1,1\"/><path fill=\"none\" stroke=\"red\" "
                  "d=\"M5,5L6,6\"/>"
                  "<path fill=\"none\" stroke=\"red\" d=\"m1,1l2,2\"/>",
                     "<path d=\"M0,0L1,1M5,5L6,6m1,1l2,2\" fill=\"none\" stroke=\"red\"/>"},
        // Never across another element, a close or data not starting with a move.
        {"<path fill=\"none\" d=\"M0,0L1,1\"/><rect/><path fill=\"none\" d=\"M5,5L6,6\"/>",
            "<path d=\"M0,0L1,1\" fill=\"none\"/><rect/><path d=\"M5,5L6,6\" fill=\"none\"/>"},
        {"<path fill=\"none\" d=\"M0,0L1,1z\"/><path fill=\"none\" d=\"M5,5L6,6\"/>",
            "<path d=\"M0,0L1,1z\" fill=\"none\"/><path d=\"M5,5L6,6\" fill=\"none\"/>"},
        {"<path fill=\"none\" d=\"M0,0L1,1\"/><path fill=\"none\" d=\"L5,5\"/>",
            "<path d=\"M0,0L1,1\" fill=\"none\"/><path d=\"L5,5\" fill=\"none\"/>"},
        // Filled or translucent pieces would overlap differently as one shape.
        {"<path d=\"M0,0L9,9\"/><path d=\"M0,9L9,0\"/>", "<path d=\"M0,0L9,9\"/><path d=\"M0,9L9,0\"/>"},
        {"<g stroke-opacity=\"0.5\"><path fill=\"none\" d=\"M0,0L9,9\"/><path fill=\"none\" "
         "d=\"M0,9L9,0\"/></g>",
            "<g stroke-opacity=\"0.5\"><path d=\"M0,0L9,9\" fill=\"none\"/><path d=\"M0,9L9,0\" "
            "fill=\"none\"/></g>"},
        {"<rect/><g><path fill=\"none\" d=\"M0,0\"/><path fill=\"none\" d=\"M1,1\"/></g>",
            "<rect/><g><path d=\"M0,0M1,1\" fill=\"none\"/></g>"}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(wrapped(c.body));
        // The walk starts at this element, goes on through its siblings and descends into groups,
        // as the last case shows. The translucent case has its opacity on the group, so inherited
        // values must count when deciding about a merge.
        svg.mergeAdjacentPaths(svg.document().documentElement().firstChildElement());
        EXPECT_EQ(inner(svg), c.expected) << c.body;
    }
}

TEST(SvgPasses, HoistCommonAttributes)
{
    const struct
    {
        const char* body;
        const char* expected;
    } cases[]
        = {{"<g><path fill=\"red\" stroke=\"none\" d=\"1\"/><path fill=\"red\" stroke=\"none\" d=\"2\"/>"
            "<path fill=\"red\" stroke=\"none\" d=\"3\"/></g>",
               "<g fill=\"red\" stroke=\"none\"><path d=\"1\"/><path d=\"2\"/><path d=\"3\"/></g>"},
            {"<g><path fill=\"red\" stroke=\"none\"/><path fill=\"blue\" stroke=\"none\"/><path fill=\"red\" "
             "stroke=\"none\"/></g>",
                "<g stroke=\"none\"><path fill=\"red\"/><path fill=\"blue\"/><path fill=\"red\"/></g>"},
            // Character data among the children empties the candidates; innermost groups go first.
            {"<g><path fill=\"red\"/>x<path fill=\"red\"/></g>",
                "<g><path fill=\"red\"/>x<path fill=\"red\"/></g>"},
            {"<g><g><path fill=\"red\"/><path fill=\"red\"/></g><path fill=\"red\"/></g>",
                "<g fill=\"red\"><g><path/><path/></g><path/></g>"}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(wrapped(c.body));
        // An attribute moves up when all children share it, so one blue path keeps fill down while
        // stroke still moves. In the nested case the inner group first receives the red fill,
        // which then makes it equal to the path beside it and lets the outer group take the fill
        // over.
        svg.hoistCommonAttributes(svg.document().documentElement().firstChildElement(QStringLiteral("g")));
        EXPECT_EQ(inner(svg), c.expected) << c.body;
    }
}

TEST(SvgPasses, UngroupComposesTransforms)
{
    const struct
    {
        const char* body;
        const char* expected;
    } cases[] = {{"<g fill=\"red\" stroke=\"blue\"><path fill=\"green\"/></g>",
                     "<path fill=\"green\" stroke=\"blue\"/>"},
        // The group's transform used to be lost under a child with its own.
        {"<g transform=\"scale(2)\"><path transform=\"translate(1,0)\"/></g>",
            "<path transform=\"scale(2) translate(1,0)\"/>"},
        {"<g transform=\"scale(2)\"><path/></g>", "<path transform=\"scale(2)\"/>"},
        {"<g transform=\"scale(2)\"><g transform=\"scale(3)\"><path transform=\"translate(1,0)\"/></g></g>",
            "<path transform=\"scale(2) scale(3) translate(1,0)\"/>"},
        {"<g fill=\"red\"><path/><path/></g>", "<g fill=\"red\"><path/><path/></g>"}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(wrapped(c.body));
        // A child's own attribute wins over the group's, except for transform, where both apply
        // with the outer one written first. With scale(2) translate(1,0) the point 0 lands on 2,
        // while the reverse order would give 1. A group with two children is left alone, since its
        // attributes would have to be written twice.
        svg.unwrapSingleChildGroups();
        EXPECT_EQ(inner(svg), c.expected) << c.body;
    }
}

TEST(SvgRegrouping, PipelineChoice)
{
    const struct
    {
        const char* body;
        bool regroups;
    } cases[] = {{"<g fill=\"red\" transform=\"scale(2)\"><path/></g>", true},
        {"<g id=\"x\"><path/></g>", false},
        {"<g transform=\"scale(2)\"><path transform=\"scale(3)\"/></g>", false},
        {"<g transform=\"none\"><path transform=\"scale(3)\"/></g>", true}, {"<g>text<path/></g>", false}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(wrapped(c.body));
        const QDomElement root = svg.document().documentElement();
        // All three conditions must hold for regrouping. An id belongs to its group and cannot be
        // moved to other elements, nested transforms rule it out, and so does loose text in a
        // group. The value none does not count as a transform, so the fourth case passes.
        const bool regroups = svg.groupsHaveOnlyGroupableAttributes() && svg.hasNoNestedTransforms(root, true)
            && svg.groupsHaveOnlyElementChildren();
        EXPECT_EQ(regroups, c.regroups) << c.body;
    }
}

TEST(SvgRegrouping, SavingsOfWorkedRuns)
{
    const struct
    {
        const char* body;
        int saving;
        const char* grouped;
    } cases[] = {{"<path fill=\"none\" stroke=\"#000\" stroke-width=\"2\" d=\"1\"/>"
                  "<path fill=\"none\" stroke=\"#000\" stroke-width=\"2\" d=\"2\"/>"
                  "<path fill=\"none\" stroke=\"#000\" stroke-width=\"2\" d=\"3\"/>",
                     79,
                     "<g fill=\"none\" stroke=\"#000\" stroke-width=\"2\"><path d=\"1\"/><path "
                     "d=\"2\"/><path d=\"3\"/></g>"},
        // (4 + 3 + 4) x 1 - (4 + 4 + 4) x 1 = -1: fill is not chosen, and nothing else saves.
        {"<path fill=\"red\" d=\"1\"/><path fill=\"red\" d=\"2\"/><path d=\"3\"/>", 0,
            "<path d=\"1\" fill=\"red\"/><path d=\"2\" fill=\"red\"/><path d=\"3\"/>"},
        {"<path transform=\"scale(2)\"/><path transform=\"scale(2)\"/><path transform=\"scale(2)\"/>", 35,
            "<g transform=\"scale(2)\"><path/><path/><path/></g>"},
        {"<path transform=\"scale(2)\"/><path transform=\"scale(2)\"/><path/>", 0, nullptr},
        {"<path fill=\"none\" stroke=\"#000\"/>", 0, nullptr}};
    for (const auto& c : cases) {
        MSvgSimplifier svg(wrapped(c.body));
        const QDomElement first = svg.document().documentElement().firstChildElement();
        // With true the tree stays as it is, so the second call below can still carry out the
        // grouping. An attribute costs its name, its value and 4 more characters for the space,
        // the equals sign and two quotes. In the first case, 12, 14 and 17 characters are each
        // saved twice, which makes 86, and the 7 characters of the group's tags leave 79. The
        // transform case gives 21 x 2 - 7 = 35.
        EXPECT_EQ(svg.groupRun(first, 0, true), c.saving) << c.body;
        // Cases without an expected text check the saving alone.
        if (c.grouped) {
            svg.groupRun(first, 0, false);
            EXPECT_EQ(inner(svg), c.grouped) << c.body;
        }
    }
}

TEST(SvgRegrouping, HistogramCountsInheritedAndLeavesOut)
{
    MSvgSimplifier svg(wrapped(
        "<g stroke=\"#000\" font-size=\"3\"><path stroke=\"none\" stroke-width=\"2\" font-size=\"4\"/>"
        "<path stroke=\"#000\"/><text font-size=\"5\" fill=\"none\" fill-rule=\"x\"/></g>"));
    const QDomElement first = firstNamed(svg, "path");
    const MSvgSimplifier::AttributeHistogram h = svg.attributeHistogram(first, 0);
    EXPECT_EQ(h.size(), 17);
    EXPECT_EQ(h.value(QStringLiteral("stroke")).value(QStringLiteral("none")), 1);
    // The second path repeats the group's stroke and the text has none of its own, so both count
    // as inheriting.
    EXPECT_EQ(h.value(QStringLiteral("stroke")).value(QStringLiteral("zt-Inherited")), 2);
    // The first path paints no stroke and is no text: its stroke width and font size are not counted.
    EXPECT_EQ(h.value(QStringLiteral("stroke-width")).value(QStringLiteral("zt-Inherited")), 2);
    // Neither path draws text, so the first one's size 4 is left out and the text's 5 is the sole
    // entry.
    EXPECT_EQ(h.value(QStringLiteral("font-size")), (QMap<QString, int> {{QStringLiteral("5"), 1}}));
    // The text paints no fill, so its fill rule is not counted.
    EXPECT_EQ(h.value(QStringLiteral("fill-rule")).value(QStringLiteral("x")), 0);
    EXPECT_EQ(h.value(QStringLiteral("transform")).value(QStringLiteral("none")), 3);
    // The second argument limits how many elements are counted, and 0 takes the whole run.
    EXPECT_EQ(
        svg.attributeHistogram(first, 1).value(QStringLiteral("transform")).value(QStringLiteral("none")), 1);
}

TEST(SvgRegrouping, LackingMembersKeepTheirInheritedValue)
{
    // Four red paths outweigh one that inherits black, which must keep black inside the new group.
    MSvgSimplifier svg(
        wrapped("<path fill=\"red\" d=\"1\"/><path fill=\"red\" d=\"2\"/><path fill=\"red\" d=\"3\"/>"
                "<path fill=\"red\" d=\"4\"/><path d=\"5\"/>"));
    const QDomElement first = svg.document().documentElement().firstChildElement();
    // Moving red up removes 11 characters from four paths and adds them once to the group, a gain
    // of 33. The fifth path then needs its own black for 12 characters, and the group's tags take
    // 7, which leaves 14.
    EXPECT_EQ(svg.groupRun(first, 0, false), (4 + 3 + 4) * 3 - (4 + 4 + 4) - 7);
    EXPECT_EQ(inner(svg),
        "<g fill=\"red\"><path d=\"1\"/><path d=\"2\"/><path d=\"3\"/><path d=\"4\"/>"
        "<path d=\"5\" fill=\"#000\"/></g>");
}

TEST(SvgRegrouping, WholePipelineOnAGeneratorLikeTree)
{
    MSvgSimplifier svg(
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "version=\"1.2\">\n"
                   "<title>t</title><desc>d</desc><defs>\n</defs>\n"
                   "<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\">\n"
                   "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"20\" "
                   "transform=\"matrix(0.5,0,0,0.5,0,0)\" font-size=\"16\">\n"
                   "<polyline fill=\"none\" points=\"100,100 1000,800 \" />\n"
                   "<polyline fill=\"none\" points=\"100,200 1000,900 \" />\n"
                   "</g>\n</g>\n</svg>"));
    // prepare supplies the miter limit of 5 on the outer group, which simplify then carries down
    // to the remaining path.
    svg.prepare();
    svg.simplify();
    const std::string written = svg.toByteArray(-1).toStdString();
    // The two polylines become one path, from 100,100 by the relative step 900,700 and likewise
    // from 100,200. With a single child left, both groups dissolve, and the inner stroke width 20
    // wins over the outer 1. The font size goes because there is no text. The root keeps its
    // version, so inner would not match and the whole output is compared.
    EXPECT_EQ(written,
        std::string(kHeader)
            + "<svg version=\"1.2\" xmlns=\"http://www.w3.org/2000/svg\">"
              "<path d=\"M100,100l900,700M100,200l900,700\" fill=\"none\" "
              "stroke=\"#000\" stroke-miterlimit=\"5\" "
              "stroke-width=\"20\" transform=\"scale(.5)\"/></svg>");
}

} // namespace

} // namespace test_msvgsimplifier
