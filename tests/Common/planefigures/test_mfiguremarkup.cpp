// LaTeX and AsciiMath of the figures that stand for a geometry notation or a piecewise function, with
// the outside judges reading what comes out.
#include "planefigures/mfiguremarkup.h"

#include "figures/mshape.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mcasewisefunction.h"

#include "markupcheck.h"

#include <gtest/gtest.h>

namespace test_mfiguremarkup {

namespace {

MShape marked(const char* text)
{
    MShape s("figure");
    s.markManualEdit(text);
    return s;
}

} // namespace

TEST(FigureMarkup, NotationTable)
{
    struct Row
    {
        const char* text;
        const char* latex;
        const char* asciiMath;
    };
    const Row rows[] = {
        {"[segment AB]", "\\overline{AB}", "bar(AB)"},
        {"[segment A]", "\\overline A", "barA"},
        {"[line AB]", "\\overleftrightarrow{AB}", "oversetharr(AB)"},
        {"[ray PQ]", "\\overrightarrow{PQ}", "vec(PQ)"},
        {"[arc AB]", "\\overarc{AB}", ""},
        {"[triangle ABC]", "\\triangle ABC", ""},
        {"[Angle ABC]", "\\angle ABC", "/_ABC"},
        {"[circle O]", "\\circledot O", ""},
        {"[measure of segment AB]", "AB", "AB"},
        {"[measure of arc CD]", "m\\overarc{CD}", ""},
        {"[length of arc CD]", "l\\overarc{CD}", ""},
        {"[measure of angle XYZ]", "m\\angle XYZ", "m/_XYZ"},
        // A name that is not all letters: only LaTeX, in italics.
        {"[segment A1]", "\\overline{\\textit{A1}}", ""},
        // Not one bracket group, a notation word the table lacks, or no mark at all: nothing.
        {"[segment AB] and more", "", ""},
        {"[[segment AB]]", "", ""},
        {"[square ABCD]", "", ""},
        {"[segment ]", "", ""},
        {"segment AB", "", ""},
    };
    for (const Row& row : rows) {
        const MShape s = marked(row.text);
        EXPECT_EQ(s.markup(MarkupFormat::Latex), CString(row.latex)) << row.text;
        EXPECT_EQ(s.markup(MarkupFormat::AsciiMath), CString(row.asciiMath)) << row.text;
        EXPECT_EQ(s.hasMarkup(MarkupFormat::Latex), *row.latex != 0) << row.text;
        EXPECT_EQ(s.hasMarkup(MarkupFormat::AsciiMath), *row.asciiMath != 0) << row.text;
        EXPECT_EQ(figureNotationMarkup(CString(row.text), MarkupFormat::Latex), CString(row.latex))
            << row.text;
    }
    EXPECT_FALSE(MShape("plain").hasMarkup(MarkupFormat::Latex));
}

TEST(FigureMarkup, PiecewiseFunctions)
{
    const char* text = "[piecewise function [x+1] if [x < 0], [2x] if [x >= 0]]";
    MPiecewiseFunction f;
    ASSERT_TRUE(f.parse(text));
    const MShape s = marked(text);
    for (MarkupFormat format : {MarkupFormat::Latex, MarkupFormat::AsciiMath}) {
        ASSERT_FALSE(f.markup(format).isEmpty());
        EXPECT_EQ(s.markup(format), f.markup(format));
    }
    EXPECT_FALSE(marked("[piecewise nonsense]").hasMarkup(MarkupFormat::Latex));
}

TEST(FigureMarkup, OutsideReadersAcceptWhatIsWritten)
{
    // The arc and circle notations write commands that standard LaTeX lacks (\\overarc, \\circledot):
    // the export's reader has to define them.
    QStringList latex, asciiMath;
    for (const char* text : {"[segment AB]", "[segment A]", "[line AB]", "[ray PQ]", "[triangle ABC]",
             "[angle ABC]", "[measure of angle XYZ]", "[segment A1]"})
        latex << QString::fromUtf8(figureNotationMarkup(text, MarkupFormat::Latex).constData());
    for (const char* text : {"[segment AB]", "[segment A]", "[line AB]", "[ray PQ]", "[angle ABC]",
             "[measure of angle XYZ]", "[measure of segment AB]"})
        asciiMath << QString::fromUtf8(figureNotationMarkup(text, MarkupFormat::AsciiMath).constData());
    EXPECT_TRUE(testsupport::latexCompiles(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(asciiMath));
}

TEST(FigureMarkup, NotationsReadFromBracketTextWriteTheirMarkup)
{
    MMathList list;
    list.parseBracketText("[segment AB]");
    ASSERT_EQ(list.count(), 1);
    ASSERT_NE(list.itemAt(0)->shape(), nullptr);
    EXPECT_EQ(list.itemAt(0)->markup(MarkupFormat::Latex), CString("\\overline{AB}"));
    EXPECT_EQ(list.itemAt(0)->markup(MarkupFormat::AsciiMath), CString("bar(AB)"));
    EXPECT_EQ(list.markup(MarkupFormat::Latex), CString("\\overline{AB}"));

    // An arc has no AsciiMath form: the item says so rather than writing an empty text.
    MMathList arc;
    arc.parseBracketText("[arc CD]");
    ASSERT_EQ(arc.count(), 1);
    EXPECT_TRUE(arc.itemAt(0)->hasMarkup(MarkupFormat::Latex));
    EXPECT_FALSE(arc.itemAt(0)->hasMarkup(MarkupFormat::AsciiMath));
    EXPECT_FALSE(arc.hasMarkup(MarkupFormat::AsciiMath));
}

} // namespace test_mfiguremarkup
