// Piecewise functions: reading the bracket text, writing it back, LaTeX cases and AsciiMath, the
// braced layout that stands in question text, and evaluation with continuity at the joins.
#include "notation/mbrackettext.h"
#include "notation/mlineartext.h"
#include "objects/mcasewisefunction.h"

#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "objects/minequality.h"
#include "values/mpoint.h"

#include "markupcheck.h"

#include <string>

#include <gtest/gtest.h>

namespace test_mcasewisefunction {

namespace {

// The form the expression writer gives a piece read from text (after the reader's tidying).
CString pieceBracketText(const char* linearText)
{
    MExpression e(linearText);
    e.transform(MTransformOp::TidyLeaves);
    CString out;
    toBracketText(e, out, true);
    return out;
}

CString conditionBracketText(const char* part)
{
    MMathList list;
    list.setBracketText(part, 8640, nullptr);
    return list.toBracketText();
}

const char* const kTwoPieces = "[piecewise function [x+1] if [x < 0], [xx] if [x >= 0]]";

} // namespace

TEST(PiecewiseParse, ReadsPiecesAndConditionsInEitherOrder)
{
    struct Row
    {
        const char* text;
        int pieces;
        const char* firstPiece; // linear text, compared as maths
        const char* firstCondition; // bracket part
    };
    const Row rows[] = {
        {kTwoPieces, 2, "x+1", "[x < 0]"},
        {"piecewise [x] if [x < 1]", 1, "x", "[x < 1]"},
        {"PIECEWISE FUNCTION [2x] if [x<1]", 1, "2x", "[x<1]"},
        // Only the first nine characters are compared.
        {"[piecewisely [x] if [x < 1]]", 1, "x", "[x < 1]"},
        {"  [piecewise   function  [x]  if [x < 1]]  ", 1, "x", "[x < 1]"},
        // The condition may come first.
        {"[piecewise function if [x < 0] [x+1], if [x >= 0] [1]]", 2, "x+1", "[x < 0]"},
        // No separator between the pieces.
        {"[piecewise function [x] if [x<0][5] if [x>=0]]", 2, "x", "[x<0]"},
        // A later part without "if" only ends the reading.
        {"[piecewise function [x] if [x<0], [y]]", 1, "x", "[x<0]"},
        {"piecewise function [x] if [x<0], [x+2] if [x > 5", 1, "x", "[x<0]"},
        // Brackets inside a piece nest: the condition is still found after it.
        {"[piecewise function [[x]+1] if [x<0]]", 1, nullptr, "[x<0]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        MPiecewiseFunction f;
        ASSERT_TRUE(f.parse(row.text));
        ASSERT_EQ(f.count(), row.pieces);
        if (row.firstPiece) {
            MExpression want(row.firstPiece);
            want.transform(MTransformOp::TidyLeaves);
            EXPECT_TRUE(f.pieceAt(0)->isIdenticalTo(want)) << toLinearText(*f.pieceAt(0)).constData();
        }
        EXPECT_EQ(f.conditionAt(0)->toBracketText(), conditionBracketText(row.firstCondition));
    }
}

TEST(PiecewiseParse, RefusesTextsThatAreNotPiecewiseAndClearsFirst)
{
    const char* const refused[] = {
        "[function [x] if [x<0]]",
        "[piecewis [x] if [x<0]]",
        "[piecewise function [x+1]]", // no condition
        "[piecewise function if [x<0]]", // no expression
        "[piecewise function [x if [x<0]", // the expression never closes
        "[piecewise function]",
        "",
        "[]",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        MPiecewiseFunction f;
        ASSERT_TRUE(f.parse(kTwoPieces));
        EXPECT_FALSE(f.parse(text));
        EXPECT_EQ(f.count(), 0);
    }
}

TEST(PiecewiseParse, StopsAfterTheLargestPieceCount)
{
    CString text("[piecewise function");
    for (int i = 0; i < MPiecewiseFunction::kMaxPieces + 10; ++i)
        text += " [1] if [x < 1],";
    text += "]";
    MPiecewiseFunction f;
    ASSERT_TRUE(f.parse(text));
    EXPECT_EQ(f.count(), MPiecewiseFunction::kMaxPieces);
}

TEST(PiecewiseText, WritesEachPartInItsOwnWriterAndReadsBack)
{
    MPiecewiseFunction f;
    ASSERT_TRUE(f.parse(kTwoPieces));
    const CString want = "[piecewise function " + pieceBracketText("x+1") + " if "
        + conditionBracketText("[x < 0]") + ", " + pieceBracketText("xx") + " if "
        + conditionBracketText("[x >= 0]") + "]";
    EXPECT_EQ(f.toBracketText(), want);

    MPiecewiseFunction again;
    ASSERT_TRUE(again.parse(f.toBracketText()));
    EXPECT_EQ(again.toBracketText(), want);

    MPiecewiseFunction empty;
    EXPECT_TRUE(empty.canWriteBracketText());
    EXPECT_EQ(empty.toBracketText(), "[piecewise function ]");
}

TEST(PiecewiseMarkup, CasesAndAsciiMathShapesThatMathJaxReads)
{
    MPiecewiseFunction f;
    ASSERT_TRUE(f.parse(kTwoPieces));
    ASSERT_TRUE(f.hasMarkup(MarkupFormat::Latex));
    ASSERT_TRUE(f.hasMarkup(MarkupFormat::AsciiMath));
    auto part = [&](bool piece, int i, MarkupFormat format) {
        return piece ? f.pieceAt(i)->markup(format) : f.conditionAt(i)->markup(format);
    };
    const MarkupFormat tex = MarkupFormat::Latex;
    const CString latex = f.markup(tex);
    EXPECT_EQ(latex,
        "\\begin{cases}" + part(true, 0, tex) + ",&" + part(false, 0, tex) + "\\\\" + part(true, 1, tex)
            + ",&" + part(false, 1, tex) + "\\end{cases}");
    const MarkupFormat am = MarkupFormat::AsciiMath;
    const CString ascii = f.markup(am);
    EXPECT_EQ(ascii,
        "{(" + part(true, 0, am) + "text(,)," + part(false, 0, am) + "),(" + part(true, 1, am) + "text(,),"
            + part(false, 1, am) + "):}");

    MPiecewiseFunction one;
    ASSERT_TRUE(one.parse("piecewise [1/x] if [x <> 0]"));
    QString error;
    EXPECT_TRUE(testsupport::checkMathJaxLatex({latex.toQString(), one.markup(tex).toQString()}, &error))
        << error.toStdString();
    // The closing ":}" is AsciiMath's invisible fence, which the checker does not count as closing the
    // brace; the rows are judged with a visible one in its place.
    auto visible = [](CString s) {
        s.replace(":}", "}");
        return s.toQString();
    };
    EXPECT_TRUE(ascii.endsWith(":}"));
    EXPECT_TRUE(testsupport::checkAsciiMath({visible(ascii), visible(one.markup(am))}, &error))
        << error.toStdString();
    EXPECT_TRUE(testsupport::checkLatex({latex.toQString()}, &error)) << error.toStdString();
}

TEST(PiecewiseLayout, OneFigureThatKeepsTheBracketText)
{
    MPiecewiseFunction f;
    ASSERT_TRUE(f.parse(kTwoPieces));
    MMathList line;
    line.append(MMathObject(CString("f(x) = ")));
    f.toMathList(line);
    ASSERT_EQ(line.count(), 2);
    MShape* figure = line.itemAt(1)->shape();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->name(), "ManualEdit=" + f.toBracketText());
    EXPECT_EQ(figure->baselineMode(), MShape::OwnZeroIsBaseline);
    ASSERT_EQ(figure->childCount(), 1);
    auto* label = figure->childAtAs<MLabel>(0);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->content().count(), 1);
    const MVerticalList* braced = label->content().itemAt(0)->verticalList();
    ASSERT_NE(braced, nullptr);
    EXPECT_EQ(braced->delimiter(), MVerticalList::LeftBrace);
    ASSERT_EQ(braced->lineCount(), 1);
    EXPECT_NE(braced->lineAt(0)->singleShape(), nullptr); // the table's figure

    // The question's line writes the function back as it was typed in.
    EXPECT_EQ(line.toBracketText(), "f(x) = " + f.toBracketText());
    const MBoxSize box = line.itemAt(1)->measure(nullptr);
    EXPECT_GT(box.width(), 0);
    EXPECT_GT(box.height(), 0);
}

TEST(PiecewiseLayout, BracketReaderHookAppendsOnlyPiecewiseParts)
{
    MMathList out;
    EXPECT_FALSE(appendPiecewiseFunction(out, "[x+1]"));
    EXPECT_FALSE(appendPiecewiseFunction(out, "[line AB]"));
    EXPECT_EQ(out.count(), 0);
    ASSERT_TRUE(appendPiecewiseFunction(out, kTwoPieces));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NE(out.itemAt(0)->shape(), nullptr);
}

namespace {

MPiecewiseFunction function(const char* text)
{
    MPiecewiseFunction f;
    EXPECT_TRUE(f.parse(text)) << text;
    return f;
}

const MExpression kX("x");

} // namespace

TEST(PiecewiseValue, TheFirstConditionThatHoldsPicksThePiece)
{
    const MPiecewiseFunction f = function("[piecewise function [x^2] if [x < 0], [7] if [x = 0], [x+1] if [0 "
                                          "< x <= 2], [2x] if [x > 2 or x < -10]]");
    struct Row
    {
        const char* at;
        bool found;
        double value;
    };
    const Row rows[] = {
        {"-3", true, 9}, // inequality
        {"0", true, 7}, // equation x = c
        {"1/2", true, 1.5}, // compound "and" (chained)
        {"2", true, 3}, // inclusive end
        {"5", true, 10}, // compound "or"
        {"-20", true, 400}, // the first holding condition wins over the later "or"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        MExpression out;
        ASSERT_EQ(f.valueAt(MExpression(row.at), kX, out), row.found);
        double v = 0;
        ASSERT_TRUE(out.evaluate(v)) << toLinearText(out).constData();
        EXPECT_DOUBLE_EQ(v, row.value);
        EXPECT_FALSE(out.hasVariables(false));
    }

    // A gap between the conditions, and a condition that is not a relation, hold nowhere.
    const MPiecewiseFunction gap
        = function("[piecewise function [1] if [x < 0], [2] if [x > 1], [3] if [hello]]");
    MExpression out(42);
    EXPECT_FALSE(gap.valueAt(MExpression("1/2"), kX, out));
    EXPECT_TRUE(out.equalsInteger(42));
    // A value the piece cannot take is no value.
    EXPECT_FALSE(function("piecewise [1/x] if [x < 1]").valueAt(MExpression(0), kX, out));
}

TEST(PiecewiseValue, ContinuityComparesTheNeighbouringPiecesAtTheJoin)
{
    struct Row
    {
        const char* text;
        const char* at;
        bool continuous;
    };
    const Row rows[] = {
        {"[piecewise function [x+1] if [x < 0], [1] if [x >= 0]]", "0", true},
        {"[piecewise function [x] if [x < 0], [5] if [x >= 0]]", "0", false},
        // A jump far smaller than any fixed tolerance is still a jump.
        {"[piecewise function [x] if [x < 1], [x + 1/100] if [x >= 1]]", "1", false},
        // Steep pieces that meet are continuous.
        {"[piecewise function [1000x] if [x < 1], [1000] if [x >= 1]]", "1", true},
        // A removable point on one side counts by the value the piece approaches.
        {"[piecewise function [(x^2-1)/(x-1)] if [x < 1], [2x] if [x >= 1]]", "1", true},
        // Inside one piece.
        {"[piecewise function [x^2] if [x < 5], [0] if [x >= 5]]", "2", true},
        // Undefined on one side.
        {"[piecewise function [x] if [x >= 0]]", "0", false},
        {"[piecewise function [1/x] if [x < 0], [1] if [x >= 0]]", "0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(function(row.text).isContinuousAt(MExpression(row.at), kX), row.continuous);
    }
}

TEST(PiecewiseEndpoint, OrdinaryPointsHolesAndUndefinedPoints)
{
    struct Row
    {
        const char* piece;
        const char* at;
        int result;
        double y;
    };
    const Row rows[] = {
        {"5", "0", 2, 5}, // a constant piece has no discontinuities
        {"x+1", "0", 2, 1},
        {"(x-1)/((x-1)(x+2))", "1", 1, 1.0 / 3}, // removable: the hole at the limit
        {"(x-1)/((x-1)(x+2))", "-2", 0, 0}, // a pole
        {"1/x", "0", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.piece);
        MPoint p(-7, -7);
        ASSERT_EQ(classifyEndpoint(MExpression(row.piece), MExpression(row.at), p), row.result);
        if (row.result == 0)
            continue;
        double c = 0;
        ASSERT_TRUE(MExpression(row.at).evaluate(c));
        EXPECT_DOUBLE_EQ(p.x, c);
        EXPECT_NEAR(p.y, row.y, 1e-12);
    }
}

TEST(PiecewiseEndpoint, SwapInequalitiesExchangesBoth)
{
    MInequality low("x > 1");
    MInequality high("x <= 4");
    const MInequality lowCopy(low);
    const MInequality highCopy(high);
    swapInequalities(low, high);
    EXPECT_EQ(low, highCopy);
    EXPECT_EQ(high, lowCopy);
}

} // namespace test_mcasewisefunction
