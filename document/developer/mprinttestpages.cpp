/*
 * Builds the rows of test pages 4 to 24 as printable objects and gives pages 6 to 24 their test
 * names. printTestRows picks one builder from a table, and the builder appends the objects it
 * creates in the order they are to be printed; the returned list owns them. Many rows start as
 * linear text, which small helpers parse and tidy so that the rows of a page are prepared alike.
 * Figures are aligned by their top left corner as the last step, once a page is complete.
 */
#include "document/developer/mprinttestpages.h"

#include "expression/mexpression.h"
#include "figures/mgeometryelement.h"
#include "figures/mlabelplacement.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraph.h"
#include "graphs/mgraphfeature.h"
#include "graphs/mheldgraphs.h"
#include "graphs/minequalityplot.h"
#include "graphs/mlinegraph.h"
#include "notation/mfancytext.h"
#include "notation/mheldmaths.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mtable.h"
#include "notation/mverticallist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "objects/msolutionset.h"
#include "planefigures/marc.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mpolygon.h"
#include "planefigures/mspiral.h"
#include "planefigures/mtriangle.h"
#include "solids/mcone.h"
#include "solids/mprism.h"
#include "solids/mtriangularprismex.h"
#include "values/mnumber.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"

#include <cmath>

namespace docops {

namespace {

// Colours are 0x00BBGGRR.
constexpr int kBlack = 0x000000;
constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;
constexpr int kGreen = 0x008000;
constexpr int kBrown = 0x2A2AA5;
// Read by bytes this is blue 0x00, green 0xA5 and red 0xFF.
constexpr int kOrange = 0x00A5FF;
constexpr int kPurple = 0x800080;
constexpr int kTwipsPerInch = 1440;

// Starts at page 6 and is read at index - 6, so its 19 names must stay in page order; a name put
// in the middle would shift those after it.
const char* const kTestNames[] = {"Basic", "Functions1", "Functions2", "Functions3", "Subscripts", "Matrices",
    "Summations", "Integrals", "Evaluations", "Equations", "Inequalities", "FancyText", "SimpleMathObjects",
    "MGraph", "MLineGraph", "MShape", "MShape2", "MVerticalList", "GeoGraphs"};

// Takes any pointer whose type derives from MPrintable and moves the ownership into the list, so
// callers need no conversion of their own.
template <class T> void add(MPrintTestRows& rows, std::unique_ptr<T> object)
{
    rows.push_back(std::unique_ptr<MPrintable>(object.release()));
}

// Read from linear text, then flattened with its term leaves normalised; a display code of 0 keeps
// the reader's.
std::unique_ptr<MExpression> tidied(const char* text, int displayCode = 0)
{
    auto e = std::make_unique<MExpression>(text);
    // The display code follows the tidy step, so it is set on the expression as it will be
    // printed.
    e->transform(MTransformOp::TidyLeaves);
    if (displayCode)
        e->setDisplayOption(displayCode);
    return e;
}

// Each text becomes a row of its own, in list order and with the display form the reader chose.
void addTidied(MPrintTestRows& rows, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        add(rows, tidied(text));
}

// Page 5 uses this for terms to be shown in shortest form; the terms it builds directly are shown
// as they were read.
std::unique_ptr<MTerm> normalizedTerm(const char* text)
{
    auto term = std::make_unique<MTerm>(text);
    term->normalize(MTransformOp::ShortestForm);
    return term;
}

// Both coordinates go through tidied, so "1/(2/3)" is prepared in the same way as an expression
// row.
MOrderedPair pair(const char* x, const char* y)
{
    return MOrderedPair(*tidied(x), *tidied(y));
}

MOrderedNTuple triple(const char* a, const char* b, const char* c)
{
    return MOrderedNTuple(*tidied(a), *tidied(b), *tidied(c));
}

// The origin is only a starting place: each use passes the label to a call that attaches it to a
// radius, side, edge or line.
MLabel label(const char* text)
{
    return MLabel(text, MPoint(0, 0), AlignCenter);
}

// Covers the curves that need no special flags. Page 24 calls plotExpression directly where it
// wants other flags or has to set radians on the expression first.
MShape* plot(MGeometryGraph& graph, const char* f, int colour)
{
    return graph.plotExpression(MExpression(f), colour, kRed, true, false, false, false, 0.0, nullptr);
}

// The colour is passed in two places, so one argument here settles both.
void shade(MGeometryGraph& graph, const char* inequality, int colour)
{
    plotInequality(graph, MInequality(inequality), colour, kRed, colour, 60, false, false, false, 0.0);
}

MMathObject textLine(const char* text)
{
    return MMathObject(CString(text));
}

// The first two numbers are plain integers. The last three pass true as the second argument, and 1
// and 0 show how whole values come out in that form.
void page4(MPrintTestRows& rows)
{
    add(rows, std::make_unique<MNumber>(21));
    add(rows, std::make_unique<MNumber>(-170));
    add(rows, std::make_unique<MNumber>(3.1415926, true));
    add(rows, std::make_unique<MNumber>(1, true));
    add(rows, std::make_unique<MNumber>(0, true));
}

// Mixes terms as read, normalised terms and terms built from a symbol code with two numbers. The
// long letter runs give very wide boxes, where an error in adding up widths shows most.
void page5(MPrintTestRows& rows)
{
    for (const char* text : {"-5x", "f", "infinity"})
        add(rows, std::make_unique<MTerm>(text));
    for (const char* text : {"fxxy", "MMFWWWWWZl"})
        add(rows, normalizedTerm(text));
    add(rows, std::make_unique<MTerm>(SymbolTheta, 100, -20));
    add(rows, std::make_unique<MTerm>(SymbolPi, 1, 1));
    for (const char* text :
        {"ffjjppyyggxxMMNNddllFFHHIIJJKKSSTTUUVVWWXXYYZZZ", "-5i", "1x", "1234567890ixxWWQQZZZZZZZZZZZZ"})
        add(rows, normalizedTerm(text));
}

// Gives 16 expression rows, and their order fixes the row numbers in the test data. A row put in
// the middle renumbers those after it.
void page6(MPrintTestRows& rows)
{
    add(rows, std::make_unique<MExpression>(500));
    addTidied(rows, {"5xyyz", "2x+1", "8x-4", "2xy * -9xx"});
    // The same product stands in the list above with the reader's own display, so differences
    // between the three boxes come from the display form alone.
    add(rows, tidied("2xy * -9xx", MExpression::ProductCross));
    add(rows, tidied("2xy * -9xx", MExpression::ProductParenthesized));
    add(rows, tidied("(2x+1)/500"));
    // Shown on one line, in contrast to the quotient before it, which keeps the reader's form.
    add(rows, tidied("(x+1)/2", MExpression::QuotientInline));
    addTidied(rows,
        {"x^n + y^(n-1)", "(x+1)^2zz", "(x+1)(x-1)", "((x+1)(x-1))^2", "(((((x+1)^n)^n)^n)^n)^n",
            "((x+1)/2)^n", "((x+1)/(2/x))^n"});
}

// Roots, absolute values and logarithms each go from a simple argument to a nested one and to one
// standing in a sum. The nesting shows how the signs grow, the sums whether the parts share a
// baseline.
void page7(MPrintTestRows& rows)
{
    addTidied(rows,
        {"sqrt(10a)", "sqrt(x + 1) + sqrt(x)", "sqrt(sqrt(10a))", "root(3, 10a)", "root(n, x/2)",
            "root(a, root(b, 100 - zz))", "7 + root(6 - n/2, 10a)", "abs(10a)", "abs(x - abs(y))",
            "abs(x/2) + 1", "7 + abs(6 - n/2)", "log(10, 55ixy)", "log(2, x/2)", "log(e, 5000)",
            "log(b, log(a, x))", "7 + log(6 - n/2, 10a)"});
}

// The second six rows repeat the arguments of the first six with the inverse functions, so rows 1
// and 7, 2 and 8 and so on differ in the function name alone.
void page8(MPrintTestRows& rows)
{
    addTidied(rows,
        {"sin(x)", "cos(theta)", "tan(pi)", "sec(x/2)", "csc(180 - x)", "cot(y)", "asin(x)", "acos(theta)",
            "atan(pi)", "asec(x/2)", "acsc(180 - x)", "acot(y)"});
}

// The leibniz rows vary the order over one operand (1, 2 and n over 6xx - 9x), so a change in the
// box comes from the order. The limits appear with three and with four arguments.
void page9(MPrintTestRows& rows)
{
    addTidied(rows,
        {"int(4h-r)", "int(4h-r)", "int(int(4h-r))", "lim(x, 10, xx/(x-10))", "lim(r, 0, r - 8, -1)",
            "lim(theta, pi, (theta)^2, 1)", "compose(f, g)", "lagrange(1, f)", "lagrange(2, f)",
            "lagrange(n, f)", "leibniz(1, 6xx - 9x, x)", "leibniz(2, 6xx - 9x, x)", "leibniz(n, 6xx - 9x, x)",
            "leibniz(1, 2^(2m + 1), m)", "leibniz(3, 2^(2m + 1), m)"});
}

// The subscripts grow from a single digit through a quoted word to a fraction inside a fraction,
// and the last row puts them inside a base, an exponent and a logarithm.
void page10(MPrintTestRows& rows)
{
    // Subscripts are shown as typed: tidying would reorder them.
    for (const char* text : {"x1 + x2 + x3 + x4", "a_a - b_b - f_W/(Z2 - Z1)", "x_\"left\"/y_\"right\"",
             "(1 + x_[n/2] + y_[n/(n/2)])/(x^(n+1))", "log((pi_[(2x+1)/(x1-1)])^(x/2+50), omega_9)"})
        add(rows, std::make_unique<MExpression>(text));
}

// Three shapes, 2 by 2, one row and one column, come first alone and then after "c+", which shows
// how each matrix sits on the baseline of its neighbour. The later rows have cells of unequal
// height and matrices inside a product, a quotient and a determinant.
void page11(MPrintTestRows& rows)
{
    addTidied(rows,
        {"[[1, 2], [3, 4]]", "[[1, 2, 3]]", "[[1], [2], [3]]", "c+[[w, x], [y, z]]", "c+[[a, b, c]]",
            "c+[[a], [b], [c]]", "[[x+1, 2x, x/2], [0, xx, 1-x], [sqrt(x), 3, -x]]",
            "([[-7, 2], [0, 3]] * [[x, 9, 4g, p-1], [0, 1, 2/3, 1]])/2", "det([[80, -4], [1, 500]])"});
}

// The limits run from single digits to a power and a fraction, since they can be wider or taller
// than the sign they belong to. The later rows put a sum inside another sum, under a power, in a
// numerator and beside other terms.
void page12(MPrintTestRows& rows)
{
    addTidied(rows,
        {"[sum from [x = 1] to [100] of [xx]]", "[sum from [k = -5] to [-1] of [2k + 1]]",
            "[sum from [n = 1] to [2^10] of [1/n]]", "[sum from [i = 0] to [n - 1] of [i/2]]",
            "[sum from [k = 1] to [m/2] of [(k+1)/k]]",
            "[sum from [i = 1] to [n] of [[sum from [j = 1] to [i] of [ij]]]]",
            "([sum from [x = 1] to [10] of [x]])^2", "1 + [sum from [x = 0] to [n] of [x/(x + 1)]]",
            "[sum from [i = 1] to [n] of [i]]/(n(n+1))", "2 - [sum from [x = -10] to [10] of [-x]]"});
}

// The texts use each argument form: integrand alone, with a variable, with two limits, and with a
// variable and two limits. Tall integrands such as (x+1)/(x/2) show how the sign follows the
// height.
void page13(MPrintTestRows& rows)
{
    addTidied(rows,
        {"integral(2x+1)", "integral(2xy+1, y)", "integral((x+1)/(x/2))", "integral(1/(1 + 1/x), x)",
            "integral(sqrt(x)/(x+1), x)", "integral(ln(z), -5, 5)", "integral(log(3, e^x), x, -PI, PI)",
            "integral(2sin(theta)-theta/2, 0, 2*PI)", "integral(x/(1 - 1/(x+1)), x, 0, 1)",
            "integral(integral(1/xx))", "integral(2/root(3, x)) / 20"});
}

// Rows 1 and 2 differ only in the third argument, so they compare the two forms of eval. The
// others vary what is evaluated: a composition, a sum, a quotient or a written-out expression.
void page14(MPrintTestRows& rows)
{
    addTidied(rows,
        {"eval(f, a)", "eval(f, a, a)", "eval(compose(f, g), a)", "eval(f + g, a)", "eval(f/g, a)",
            "eval(2aa-25, a, a)", "eval(f, x/2)", "eval(compose(f, g), xx)", "eval(f/g, xx/2)",
            "eval(2x-xx, -50, 50)"});
}

void page15(MPrintTestRows& rows)
{
    for (const char* text :
        {"5x = -20", "1-5/x = (1/(2x-5))^n", "x = (-b + sqrt(bb-4abc))/2a", "e^(pi*i) = -1",
            "e = lim(n, INFINITY, (1+1/n)^n)", "leibniz(1, e^x, x) = e^x", "cc = aa + bb - 2ab*cos(C)",
            "sin(A)/a = sin(B)/b", "[sum from [i = 1] to [n] of [i]] = n(n+1)/2",
            "[sum from [i = 1] to [n] of [ii]] = n(n+1)(2n+1)/6",
            "e^x = 1 + x + xx/2 + x^3/6 + x^4/24 + raisedellipsis"}) {
        auto equation = std::make_unique<MEquation>(text);
        // The tidied helper builds only expressions, so an equation has its two sides tidied in
        // place before the row is added.
        equation->transformSides(MTransformOp::TidyLeaves);
        add(rows, std::move(equation));
    }
}

// Five different relation signs are covered. The last row sets a simple fraction against a nested
// one, so the sides differ in height around the sign.
void page16(MPrintTestRows& rows)
{
    for (const char* text : {"n > 0", "a >= 0", "m < 10", "b <= 10", "x <> x + 1", "x/2 < (1/2)/3"}) {
        auto inequality = std::make_unique<MInequality>(text);
        inequality->transformSides(MTransformOp::TidyLeaves);
        add(rows, std::move(inequality));
    }
}

// Each text down to the eighth states its own font, size, colour and style, so it must be changed
// together with the values beside it; otherwise the printed page describes something else.
void page17(MPrintTestRows& rows)
{
    const struct
    {
        const char* text;
        // Styles are bits joined with or. The value 15 sets the four lowest bits, for the bold,
        // italic, underline and overline its text names.
        int style;
        int size;
        const char* family;
        int colour;
    } runs[] = {
        {"Times New Roman, 14pt, red", 0, 14, "Times New Roman", kRed},
        {"Times New Roman, 6pt, black", 0, 6, "Times New Roman", kBlack},
        {"Arial, 10pt, blue, bold", MFancyText::Bold, 10, "Arial", kBlue},
        {"Arial, 16pt, green, italic-underline", MFancyText::Italic | MFancyText::Underline, 16, "Arial",
            kGreen},
        {"Times New Roman, 24pt, black, overline", MFancyText::Overline, 24, "Times New Roman", kBlack},
        {"Arial, 12pt, red, bold-italic-underline-overline", 15, 12, "Arial", kRed},
        {"Times New Roman, 8pt, blue, italic", MFancyText::Italic, 8, "Times New Roman", kBlue},
        // Symbol runs hold that font's own codes: alpha, beta, gamma, delta.
        {"abgd", 0, 18, "Symbol", kBlack},
        {"AB", 0, 24, "Times New Roman", kBlack},
        {"PQ", MFancyText::Italic, 24, "Arial", kBlack},
        {"Aj", 0, 24, "Times New Roman", kBlack},
    };
    // "AB" and "Aj" share font, size and style, so their rows compare a run without a descender to
    // one with it.
    for (const auto& run : runs)
        add(rows,
            std::make_unique<MFancyText>(
                CString(run.text), run.style, run.size, CString(run.family), run.colour));
}

// Holds one or two samples of each small object type. The first solution set takes integers
// directly, while the second takes tidied text with a fraction, a symbol and a root.
void page18(MPrintTestRows& rows)
{
    auto small = std::make_unique<MSolutionSet>();
    small->addSolution(MExpression(1));
    small->addSolution(MExpression(2));
    add(rows, std::move(small));
    auto mixed = std::make_unique<MSolutionSet>();
    for (const char* value : {"-3/4", "pi", "sqrt(2)/2"})
        mixed->addSolution(*tidied(value));
    add(rows, std::move(mixed));
    add(rows, std::make_unique<MApproximation>(*tidied("y"), *tidied("6.2")));
    add(rows, std::make_unique<MApproximation>(*tidied("(x+1)/2"), *tidied("x/2 + 1")));
    add(rows, std::make_unique<MOrderedPair>(pair("-10", "8")));
    // Coordinates of unequal height, a nested fraction beside a simple one, show how the brackets
    // and the comma fit them.
    add(rows, std::make_unique<MOrderedPair>(pair("1/(2/3)", "1/2")));
    add(rows, std::make_unique<MOrderedNTuple>(triple("4z", "3y", "2x")));
    add(rows, std::make_unique<MOrderedNTuple>(triple("4/(5/6)+1", "(1/2)/3", "1/2")));
    add(rows,
        std::make_unique<MFancyText>(
            CString("Times New Roman, 14pt, brown"), 0, 14, CString("Times New Roman"), kBrown));
    add(rows, std::make_unique<MMathObject>(CString("This is a CString")));
}

// Height comes before width, so graph(3.0, 5.0) is 3 inches high and 5 wide. Both axes run from
// -10 to 10 whatever the size.
std::unique_ptr<MGraph> graph(double heightInches, double widthInches)
{
    return std::make_unique<MGraph>(-10, 10, -10, 10, heightInches, widthInches);
}

// Weight, line style and the plain ending are the same for each curve, so curves on a page differ
// only in function and colour.
void addCurve(MGraph& g, const char* f, int colour)
{
    g.addFunction(
        MGraphFunction(MExpression(f), colour, 20, MGraphFeature::kSolidStyle, MGraphFeature::Plain));
}

void page19(MPrintTestRows& rows)
{
    auto first = graph(2.0, 2.0);
    addCurve(*first, "xx/2 - 3", kRed);
    addCurve(*first, "root(3, x^2-5x+5)", kBlue);
    first->addVerticalLine(MVerticalLine(-6, kGreen, 20, MGraphFeature::kSolidStyle, MGraphFeature::Plain));
    add(rows, std::move(first));
    auto second = graph(1.5, 1.5);
    // Both waves fit in the window: this one runs between 0 and 4, the next between 2 and 4. Their
    // high frequencies test the sampling of the curve.
    addCurve(*second, "2sin(65x) + 2", kBlack);
    addCurve(*second, "cos(160x) + 3", kRed);
    add(rows, std::move(second));
    auto third = graph(3.0, 5.0);
    addCurve(*third, "e^x - 7", kGreen);
    addCurve(*third, "x/2 - 6", kBlue);
    // The point lies where both curves meet: at x = 0, e^x - 7 gives 1 - 7 = -6 and x/2 - 6 gives
    // -6 as well.
    third->addPoint(MGraphPoint(pair("0", "-6"), kRed, 30, MGraphFeature::kSolidStyle));
    add(rows, std::move(third));
}

// The table covers an interval with two finite ends, one unbounded on each side, and the whole
// line. Infinite ends are entered as open; the first entry is closed at -3 and open at 5.
void page20(MPrintTestRows& rows)
{
    constexpr double inf = MInterval::kInfinity;
    const struct
    {
        double width;
        bool lowClosed;
        double low;
        double high;
        bool highClosed;
    } lines[] = {
        {3.0, true, -3, 5, false},
        {4.0, false, 2, inf, false},
        {4.0, false, -inf, 4, true},
        {5.0, false, -inf, inf, false},
    };
    for (const auto& line : lines) {
        auto numberLine = std::make_unique<MLineGraph>(-10, 10, line.width);
        numberLine->addInterval(MInterval(line.lowClosed, line.low, line.high, line.highClosed));
        add(rows, std::move(numberLine));
    }
    // A number line without an interval, to show the bare axis.
    add(rows, std::make_unique<MLineGraph>(-5, 5, 3.5));
    // The two ways of building a compound inequality: a chain of three expressions with two
    // relations here, and two whole inequalities joined by And or Or below.
    add(rows,
        std::make_unique<MCompoundInequality>(
            *tidied("sqrt(400)"), MInequality::Less, *tidied("x"), MInequality::LessOrEqual, *tidied("10")));
    add(rows,
        std::make_unique<MCompoundInequality>(
            MInequality("xx > x/4"), MCompoundInequality::And, MInequality("2x > x - 1")));
    add(rows,
        std::make_unique<MCompoundInequality>(
            MInequality("-y < 5"), MCompoundInequality::Or, MInequality("2y < 10")));
}

void page21(MPrintTestRows& rows)
{
    add(rows, MTriangle::fromSidesAndAngle(2000, 50, 1500, CString("Triangle")));
    add(rows, std::make_unique<MSpiral>(0, 720, 100, 1000, CString("Spiral")));
    auto geo = std::make_unique<MGeometryGraph>(
        -10, 10, -10, 10, 3 * kTwipsPerInch, 3 * kTwipsPerInch, true, true, false, true, CString("Geo"));
    // The curve peaks at y = 5 for x = 0, while the border of the shaded region goes from -4.5 at
    // the left edge to -3.5 at the right, so the two stay apart.
    plot(*geo, "5e^-(xx/6)", kBlue);
    shade(*geo, "y < x/20 - 4", kGreen);
    add(rows, std::move(geo));
    auto cone = std::make_unique<MCone>(2000, 800, 0, CString("Cone"));
    cone->addRadiusLabel(label("Radius"));
    // Without a right side the cone is still printed, only without its slant label. The side
    // belongs to the cone, so it is labelled before the cone moves into the list.
    if (MLineSegment* side = cone->rightSide())
        addLineLabel(*side, label("Slant Height"), false, 0.5, 80, LabelRadial, CString(), false);
    add(rows, std::move(cone));
}

// A regular polygon moved so that its centroid is the origin.
std::unique_ptr<MPolygon> centredPolygon(int sides, double length, const char* name)
{
    // Centring lets several polygons share one centre and lets a rotation about the origin turn a
    // polygon in place; page 22 relies on both.
    auto polygon = std::make_unique<MPolygon>(sides, length, CString(name));
    const MPoint c = polygon->centroid();
    polygon->translate(-c.x, -c.y);
    return polygon;
}

void page22(MPrintTestRows& rows)
{
    auto arc = std::make_unique<MArc>(MPoint(0, 0), 1200, 20, 140, false, CString("Arc"));
    arc->addStartSide();
    arc->addEndSide();
    arc->addChild(std::make_unique<MPointElement>(0, 0, CString("Centre")));
    arc->addChild(
        std::make_unique<MLabel>("O", MPoint(0, -80), AlignTop | AlignHCenter, CString("Centre Label")));
    // Scaling comes after the sides, the centre point and its label are in, so that it can take
    // them along.
    arc->scale(0.8);
    add(rows, std::move(arc));

    auto pentagon = std::make_unique<MPolygon>(5, 1000, CString("Pentagon"));
    // The line runs along an existing side, from vertex 1 to vertex 2, and is added as a child so
    // that its wider green stroke lies on top.
    auto over = std::make_unique<MLineSegment>(pentagon->vertex(1), pentagon->vertex(2), CString("Over"));
    over->style.setColor(kGreen);
    over->style.setWidth(40);
    pentagon->addChild(std::move(over));
    add(rows, std::move(pentagon));

    auto joined = std::make_unique<MShape>(CString("Joined"));
    // addChild hands back a plain pointer while the shape keeps the polygon, so the vertices can
    // still be read for the joining lines.
    MPolygon* inner = joined->addChild(centredPolygon(3, 800, "Inner"));
    MPolygon* outer = joined->addChild(centredPolygon(6, 900, "Outer"));
    // Vertices count from 1. Triangle vertices 1, 2 and 3 are joined to hexagon vertices 1, 3 and
    // 5.
    for (int i = 1; i <= 3; ++i)
        joined->addChild(
            std::make_unique<MLineSegment>(inner->vertex(i), outer->vertex(2 * i - 1), CString()));
    // Done last, so that the joining lines are widened along with the polygons.
    joined->scaleLineWidths(3.0);
    add(rows, std::move(joined));

    auto squares = std::make_unique<MShape>(CString("Squares"));
    for (int i = 0; i < 10; ++i) {
        std::unique_ptr<MPolygon> square = centredPolygon(4, 2000, "Square");
        // Each square starts fresh at side 2000 and is scaled by a power of 0.9: the second has
        // side 1800 and the tenth about 775, with the angle reaching -90. No rounding carries over
        // from one to the next.
        square->scale(std::pow(0.9, i));
        square->rotate(MPoint(0, 0), -10.0 * i);
        squares->addChild(std::move(square));
    }
    add(rows, std::move(squares));

    auto prism = std::make_unique<MTriangularPrismEx>(1000, 1200, 1500, 1600, CString("Prism"));
    prism->labelBaseSide(1, label("Side 1"), 80, MPrism::OnVisibleBaseSide);
    prism->labelBaseSide(2, label("Side 2"), 80, MPrism::OnVisibleBaseSide);
    prism->labelBaseSide(3, label("Side 3"), 80, MPrism::OnVisibleBaseSide);
    prism->labelLateralEdge(label("Height"), 0.5, 80, false);
    // Taken before the arrow is added, because the arrow lies 300 below the box and would enlarge
    // it.
    const MIntRect box = prism->boundingRect();
    const MPoint from(box.left, box.bottom - 300);
    const MPoint to(box.right, box.bottom - 300);
    auto arrow = std::make_unique<MLineSegment>(from, to, CString("Base Arrow"));
    // The direction vectors point outwards, to the right at the right end and to the left at the
    // left end, so the arrow spans the full width of the box.
    prism->addArrowhead(to, MVector(1, 0), 1.0, CString("Base Arrowhead"));
    prism->addArrowhead(from, MVector(-1, 0), 1.0, CString("Base Arrowhead"));
    // The label must be attached while arrow still holds the line; the move below leaves it null.
    addLineLabel(*arrow, label("Base"), false, 0.5, 80, LabelRadial, CString(), false);
    prism->addChild(std::move(arrow));
    add(rows, std::move(prism));

    // A sampled sine with every other segment thick and red.
    auto curve = std::make_unique<MShape>(CString("Sampled Curve"));
    constexpr int kSamples = 24;
    for (int i = 0; i < kSamples; ++i) {
        // A wave takes 12 steps of 150, so the 24 segments draw two full waves over a width of
        // 3600. For k = 3 the point is (450, 600). Each segment starts at the end point of the one
        // before it, which leaves no gaps.
        const auto at = [](int k) { return MPoint(150.0 * k, 600.0 * std::sin(k * M_PI / 6)); };
        auto piece = std::make_unique<MSimpleLineSegment>(at(i), at(i + 1));
        piece->style.setColor(i % 2 ? kRed : kBlack);
        piece->style.setWidth(i % 2 ? 40 : 10);
        curve->addChild(std::move(piece));
    }
    add(rows, std::move(curve));

    MTable table;
    const struct
    {
        const char* name;
        int count;
    } counts[] = {{"Apples", 12}, {"Pears", 7}, {"Plums", 23}};
    int total = 0;
    int row = 0;
    for (const auto& entry : counts) {
        table.setEntry(row, 0, textLine(entry.name));
        table.setEntry(
            row, 1, MMathObject(CString(QString::asprintf("%i", entry.count).toUtf8().constData())));
        total += entry.count;
        ++row;
    }
    // After the loop row is 3, the line under the three entries, and total is 12 + 7 + 23 = 42.
    // The same row number picks the line that gets the grey background.
    table.setEntry(row, 0, textLine("Total"));
    table.setEntry(row, 1, MMathObject(CString(QString::asprintf("%i", total).toUtf8().constData())));
    table.setAllBorders(MElementStyle(kBlack, 10, 0));
    table.setMargins(60, 40, 60, 40);
    table.rowAt(row).setBackground(0xDDDDDD);
    // When no shape comes back, the page simply has one row fewer.
    if (std::unique_ptr<MShape> shape = table.toShape())
        add(rows, std::move(shape));
}

// Only the middle line and the delimiter vary; the middle line names the style, so the printed
// sample says what it should look like.
std::unique_ptr<MVerticalList> threeLines(const char* middle, int delimiter)
{
    auto list = std::make_unique<MVerticalList>();
    list->addLine(textLine("Line 1"));
    list->addLine(textLine(middle));
    list->addLine(textLine("Line 3"));
    list->setDelimiter(delimiter);
    return list;
}

// Starts with a list that sets no delimiter, as a measure for the six delimited ones after it.
void page23(MPrintTestRows& rows)
{
    auto plain = std::make_unique<MVerticalList>();
    for (const char* line : {"Line 1", "Line 2", "Line 3"})
        plain->addLine(textLine(line));
    add(rows, std::move(plain));
    const struct
    {
        const char* text;
        int delimiter;
    } styles[] = {
        {"Surround style: PAREN_BOTH", MVerticalList::Parentheses},
        {"Surround style: PAREN_LEFT", MVerticalList::LeftParenthesis},
        {"Surround style: PAREN_RIGHT", MVerticalList::RightParenthesis},
        {"Surround style: BRACE_BOTH", MVerticalList::Braces},
        {"Surround style: BRACE_LEFT", MVerticalList::LeftBrace},
        {"Surround style: BRACE_RIGHT", MVerticalList::RightBrace},
    };
    for (const auto& style : styles)
        add(rows, threeLines(style.text, style.delimiter));

    auto mixed = std::make_unique<MVerticalList>();
    MEquation energy("E = mc^2");
    // Tidied before it is wrapped, because the wrapper takes the equation as it stands.
    energy.transformSides(MTransformOp::TidyLeaves);
    mixed->addLine(MMathObject(energy));
    mixed->addLine(MMathObject(
        MFancyText(CString("Times New Roman, 16pt, blue"), 0, 16, CString("Times New Roman"), kBlue)));
    auto small = graph(1.5, 1.5);
    addCurve(*small, "x^3/10", kRed);
    // holdMaths wraps the graph so that it can stand as a line of the list between text and maths.
    mixed->addLine(MMathObject(holdMaths(*small)));
    mixed->addLine(MMathObject(pair("1/x^3", "1/x^2")));
    add(rows, std::move(mixed));
}

// A square plane of 2 inches, or 2880 twips. Only the first label style can be chosen, which is
// how the wave graphs get multiples of pi; the second stays at plain numbers.
std::unique_ptr<MGeometryGraph> geometryGraph(int labelStyle, const char* name)
{
    return std::make_unique<MGeometryGraph>(-10, 10, -10, 10, 2 * kTwipsPerInch, 2 * kTwipsPerInch, true,
        true, false, true, CString(name), labelStyle, MGeometryGraph::PlainNumbers);
}

void page24(MPrintTestRows& rows)
{
    auto pairOfGraphs = std::make_unique<MShape>(CString("Joined Graphs"));
    std::unique_ptr<MGeometryGraph> rational = geometryGraph(MGeometryGraph::PlainNumbers, "Rational");
    // The denominator is zero at x = 2 and x = -3, so the curve comes in three branches. The three
    // flags that plot leaves off are on here.
    rational->plotExpression(
        MExpression("(x+1)/((x-2)(x+3))"), kBlue, kRed, true, true, true, true, 0.0, nullptr);
    std::unique_ptr<MGeometryGraph> wave = geometryGraph(MGeometryGraph::PiMultiples, "Wave");
    MExpression waveFunction("1.5sin(4x)/4x");
    // Set before plotting, because the angle unit affects the values the curve is drawn from.
    waveFunction.setDisplayOption(MExpression::Radians);
    wave->plotExpression(waveFunction, kRed, kRed, true, false, false, false, 0.0, nullptr);
    // Moves the second plane 4320 twips to the right. The planes are 2880 wide, so 1440 twips lie
    // between them.
    wave->translate(3 * kTwipsPerInch, 0);
    pairOfGraphs->addChild(std::move(rational));
    pairOfGraphs->addChild(std::move(wave));
    add(rows, std::move(pairOfGraphs));

    std::unique_ptr<MGeometryGraph> trig = geometryGraph(MGeometryGraph::PiMultiples, "Trig");
    const struct
    {
        const char* f;
        int colour;
    } curves[] = {{"sin(x)", kRed}, {"cos(x)", kBlue}, {"2sin(x/2)", kGreen}, {"tan(x)", kOrange},
        {"3cos(2x)", kPurple}};
    for (const auto& c : curves) {
        MExpression f(c.f);
        f.setDisplayOption(MExpression::Radians);
        MShape* drawn = trig->plotExpression(f, c.colour, kRed, true, false, false, false, 0.0, nullptr);
        // Orange is used for tan(x) alone, so the colour picks out that curve for thinner lines.
        // The null check covers a plot that gives no shape.
        if (drawn && c.colour == kOrange)
            drawn->scaleLineWidths(0.6);
    }
    add(rows, std::move(trig));

    std::unique_ptr<MGeometryGraph> regions = geometryGraph(MGeometryGraph::PlainNumbers, "Regions");
    // These curves exist on part of the window only: this half circle from x = -4 to 4, the next
    // from 3 to 7, ln(x) right of 0 and the last logarithm right of -5.
    plot(*regions, "-sqrt(16 - xx)", kBlue);
    plot(*regions, "-sqrt(4 - (x-5)^2)", kBlue);
    plot(*regions, "ln(x)", kGreen);
    plot(*regions, "log(2, x + 5)", kGreen);
    shade(*regions, "y < x - 5", kRed);
    // The border is a parabola with its top at (4, -2) that passes through y = -4 at x = 2 and x =
    // 6. With the strict relation above, the page shows one open and one closed region.
    shade(*regions, "y >= -(x-2)(x-6)/2 - 4", kOrange);
    add(rows, std::move(regions));
}

} // namespace

// Builder 0 makes page 4, hence index - 4; the 21 entries must stay in page order. Any index
// outside 4 to 24 gives an empty list. Alignment applies to the rows themselves, not to figures
// held inside them.
MPrintTestRows printTestRows(int index)
{
    using Builder = void (*)(MPrintTestRows&);
    static const Builder builders[] = {page4, page5, page6, page7, page8, page9, page10, page11, page12,
        page13, page14, page15, page16, page17, page18, page19, page20, page21, page22, page23, page24};
    MPrintTestRows rows;
    if (index >= 4 && index <= 24)
        builders[index - 4](rows);
    // A figure paints in its own coordinates; its row expects it to hang from the position.
    for (const std::unique_ptr<MPrintable>& row : rows)
        if (auto* figure = dynamic_cast<MGeometryElement*>(row.get()))
            figure->alignCorner(MGeometryElement::TopLeft);
    return rows;
}

// Page 6 reads the first name and page 24 the last, at 18. Pages outside that range get a null
// string, which is why printTestPage asks for a name only from page 6 on.
QString printTestName(int index)
{
    if (index < 6 || index > 24)
        return QString();
    return QString::fromLatin1(kTestNames[index - 6]);
}

} // namespace docops
