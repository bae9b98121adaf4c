// Symbolic derivatives: the raw trees of the rules, their values, the failures, the Leibniz nodes
// of the expanded form and the error modes' wrong answers.

#include "sympytext.h"

#include "expression/calculus/mdifferentiate.h"
#include "expression/mexpression.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/cstring.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace test_mdifferentiate {

namespace {

std::string shape(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.term().text().constData();
    std::string s = MExpression::kindName(e.kind());
    s += '[';
    for (int i = 0; i < e.childCount(); ++i) {
        if (i)
            s += ',';
        s += shape(*e.child(i));
    }
    return s + ']';
}

// The normal-form states of the tree, node by node.
std::string states(const MExpression& e)
{
    std::string s = std::to_string(e.normalFormState());
    for (int i = 0; i < e.childCount(); ++i)
        s += ' ' + states(*e.child(i));
    return s;
}

MExpression derivative(const char* text, char letter = 'x', int mode = 0, int unit = MExpression::Degrees)
{
    MExpression e(text);
    EXPECT_TRUE(e.isValid()) << text;
    e.setDisplayOption(unit);
    e.differentiate(letter, mode);
    return e;
}

// The rules' own trees, without the factor an angle in degrees brings in.
MExpression radianDerivative(const char* text, int mode = 0)
{
    return derivative(text, 'x', mode, MExpression::Radians);
}

MExpression simplified(MExpression e)
{
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

} // namespace

TEST(Differentiate, RawTreesOfTheRules)
{
    struct Row
    {
        const char* input;
        const char* expected;
    };
    const Row rows[] = {
        // Sums lose one zero term, from the end; a single term replaces the sum.
        {"x+3", "1"},
        {"x+3+5", "Sum[1,0]"},
        // Products: f g' first, g f' second; zero products and unit factors taken out.
        {"3x*sin(x)", "Sum[Product[3x,Product[Cos[x],1]],Product[Sin[x],3]]"},
        {"2*5", "0"},
        {"x*y*x", "Sum[Product[x,y],Product[y,x]]"},
        // The chain factor stays even when it is 1.
        {"tan(x)", "Product[Power[Sec[x],2],1]"},
        {"cos(2x)", "Product[Product[-1,Sin[2x]],2]"},
        {"sec(x)", "Product[Product[Sec[x],Tan[x]],1]"},
        {"csc(x)", "Product[Product[Product[-1,Csc[x]],Cot[x]],1]"},
        {"cot(x)", "Product[Product[-1,Power[Csc[x],2]],1]"},
        {"asin(x)", "Product[Quotient[1,Root[2,Sum[1,Product[-1,Power[x,2]]]]],1]"},
        {"acos(x)", "Product[Quotient[Product[-1,1],Root[2,Sum[1,Product[-1,Power[x,2]]]]],1]"},
        {"atan(x)", "Product[Quotient[1,Sum[Power[x,2],1]],1]"},
        {"asec(x)", "Product[Quotient[1,Product[Absolute[x],Root[2,Sum[Power[x,2],Product[-1,1]]]]],1]"},
        {"acsc(x)",
            "Product[Quotient[Product[-1,1],Product[Absolute[x],Root[2,Sum[Power[x,2],Product[-1,1]]]]],1]"},
        {"acot(x)", "Product[Quotient[Product[-1,1],Sum[Power[x,2],1]],1]"},
        // Powers.
        {"x^3", "Product[3,Power[x,2]]"},
        {"5^2", "0"},
        {"e^x", "Power[e,x]"},
        {"2^x", "Product[Power[2,x],Log[e,2]]"},
        {"x^x", "Product[Power[x,x],Sum[Log[e,x],Quotient[x,x]]]"},
        // Quotients in shortcut form.
        {"1/(x+1)", "Quotient[Product[-1,1],Power[Sum[x,1],2]]"},
        {"x/(x+1)", "Quotient[Sum[Sum[x,1],Product[-1,x]],Power[Sum[x,1],2]]"},
        {"(2x)/3", "Quotient[2,3]"},
        {"1/x", "Product[-1,Power[x,-2]]"},
        // Roots go through powers, logarithms keep the unit chain factor.
        {"sqrt(x)", "Product[Quotient[1,2],Power[x,Quotient[-1,2]]]"},
        {"ln(x)", "Product[Quotient[1,x],1]"},
        {"log(10,x)", "Product[Quotient[1,Product[x,Log[e,10]]],1]"},
        {"log(x,3)", "Quotient[Product[Product[-1,1],Log[e,3]],Product[x,Power[Log[e,x],2]]]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shape(radianDerivative(row.input)), row.expected) << row.input;
    // In degrees every circular function takes pi/180 and every inverse one gives 180/pi.
    const Row degrees[] = {
        {"sin(x)", "Product[Product[Cos[x],1],Quotient[PI,180]]"},
        {"cot(3x)", "Product[Product[Product[-1,Power[Csc[3x],2]],3],Quotient[PI,180]]"},
        {"atan(x)", "Product[Product[Quotient[1,Sum[Power[x,2],1]],1],Quotient[180,PI]]"},
        {"x^3", "Product[3,Power[x,2]]"},
        // A number of degrees: 0 where the function is defined, the product kept at a pole.
        {"sec(202.5)", "0"},
        {"cot(-45)", "0"},
        {"tan(90)", "Product[Product[Power[Sec[90],2],0],Quotient[PI,180]]"},
        {"csc(180)", "Product[Product[Product[Product[-1,Csc[180]],Cot[180]],0],Quotient[PI,180]]"},
        {"cot(0)", "Product[Product[Product[-1,Power[Csc[0],2]],0],Quotient[PI,180]]"},
    };
    for (const Row& row : degrees)
        EXPECT_EQ(shape(derivative(row.input)), row.expected) << row.input;
}

// A function of degrees against a central difference taken in degrees: each circular and inverse
// function, through the chain and product rules, and twice.
TEST(Differentiate, DegreesGiveTheDerivativeInDegrees)
{
    struct Row
    {
        const char* input;
        std::vector<double> points;
    };
    const Row rows[] = {
        {"sin(x) + cos(2x)", {10.0, 47.0, 200.0}},
        {"tan(x) + sec(x) - csc(x) + cot(x/2)", {20.0, 65.0}},
        {"x*sin(3x+15)^2", {-40.0, 30.0}},
        {"asin(x/2) + acos(x^2/3) + atan(3x) + acot(x-1)", {-0.8, 0.5}},
        {"asec(x) + acsc(2x)", {-3.0, 1.5}},
    };
    for (const Row& row : rows) {
        MExpression f(row.input);
        ASSERT_TRUE(f.isValid()) << row.input;
        MExpression d(f);
        ASSERT_TRUE(d.differentiate('x', 0)) << row.input;
        ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
        for (double x0 : row.points) {
            double up = 0, down = 0, value = 0;
            const double h = 1e-4;
            ASSERT_TRUE(f.evaluate(up, 'x', x0 + h)) << row.input;
            ASSERT_TRUE(f.evaluate(down, 'x', x0 - h)) << row.input;
            ASSERT_TRUE(d.evaluate(value, 'x', x0)) << row.input << " at " << x0 << ": " << shape(d);
            const double expected = (up - down) / (2 * h);
            EXPECT_NEAR(value, expected, 1e-6 * std::max(1.0, std::fabs(expected)))
                << row.input << " at " << x0;
        }
    }
    // Leibniz nodes the same way: the second derivative of sin in degrees is -(pi/180)^2 sin.
    MExpression once("leibniz(1, sin(x), x)");
    ASSERT_TRUE(once.transform(MTransformOp::ExpandedForm));
    EXPECT_TRUE(once == MExpression("pi*cos(x)/180")) << shape(once);
    MExpression twice("leibniz(2, sin(x), x)");
    ASSERT_TRUE(twice.transform(MTransformOp::ExpandedForm));
    EXPECT_TRUE(twice == MExpression("-(pi/180)^2*sin(x)")) << shape(twice);
}

// Every derivative against a central difference of the function, in radians.
TEST(Differentiate, ValuesMatchDifferenceQuotients)
{
    struct Row
    {
        const char* input;
        std::vector<double> points;
    };
    const Row rows[] = {
        {"x^3 - 4x + 1/x", {-1.5, 0.7, 2.0}},
        {"(x^2+1)^(1/3) * sin(x)", {-1.2, 0.4, 1.9}},
        {"x/(x+1) + 3/x^2 - 5/(2*x^(1/2))", {0.6, 1.7}},
        {"tan(x^2) + sec(3x) - csc(x) + cot(2x+1)", {0.3, 0.55}},
        {"asin(x/2) + acos(x^2/3) + atan(3x) + acot(x-1)", {-0.8, 0.5}},
        {"asec(x) + acsc(2x)", {-3.0, 1.5, 2.5}},
        {"ln(x^2+1) + log(2, 3x) + log(x+2, x^2+5) + log(x, 7)", {0.4, 1.6}},
        {"e^(x^2) + 2^(3x) + x^x + (x+1)^(sin(x))", {0.5, 1.3}},
        {"root(3, x^2) + root(3, x) * sqrt(x^2+x+1)", {-2.0, 0.8}},
        // The square root of x^2 is |x|: the exponent must not split off.
        {"sqrt(x^2) + root(4, x^2) * x", {-2.0, -0.5, 1.5}},
        // Negative radicands are real for x < 0: no i may come out of them.
        {"sqrt(-2x^3) + sqrt(-x) + root(4, -x)", {-2.0, -0.7}},
        {"(-5x)^(-1/2) + (-x)^(-3/2) + root(6, -3x^5)", {-1.6, -0.4}},
    };
    for (const Row& row : rows) {
        MExpression f(row.input);
        ASSERT_TRUE(f.isValid()) << row.input;
        f.setDisplayOption(MExpression::Radians);
        MExpression d(f);
        ASSERT_TRUE(d.differentiate('x', 0)) << row.input;
        ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
        for (double x0 : row.points) {
            double up = 0, down = 0, value = 0;
            const double h = 1e-5;
            ASSERT_TRUE(f.evaluate(up, 'x', x0 + h)) << row.input;
            ASSERT_TRUE(f.evaluate(down, 'x', x0 - h)) << row.input;
            ASSERT_TRUE(d.evaluate(value, 'x', x0)) << row.input << " at " << x0 << ": " << shape(d);
            const double expected = (up - down) / (2 * h);
            EXPECT_NEAR(value, expected, 1e-5 * std::max(1.0, std::fabs(expected)))
                << row.input << " at " << x0;
        }
    }
}

TEST(Differentiate, LettersAndTermLeaves)
{
    struct Row
    {
        const char* input;
        char letter;
        const char* expected;
    };
    const Row rows[] = {
        {"x^2*y - 3y", 'y', "x^2 - 3"},
        {"x^2*y - 3y", 'x', "2x*y"},
        {"3x^2 + e + pi", 0, "6x"}, // e and pi are constants, x is the only letter
        {"e^(2t)", 0, "2e^(2t)"},
        {"5y", 'x', "0"},
        {"x^(-2)", 'x', "-2/x^3"},
    };
    for (const Row& row : rows) {
        const MExpression d = simplified(derivative(row.input, row.letter));
        EXPECT_TRUE(d == MExpression(row.expected)) << row.input << " gave " << shape(d);
    }
    // Term leaves as the reader does not make them: fraction coefficients, several letters.
    MExpression t(MTerm(MNumber(3, 4, false, false), MVariableEntry('x', 2)) * MTerm('y', 1));
    ASSERT_TRUE(t.differentiate('x', 0));
    EXPECT_EQ(shape(t), "3/2xy");
}

TEST(Differentiate, RefusalsAndUndifferentiableNodes)
{
    struct Row
    {
        const char* input;
        char letter;
    };
    // Nothing changes: the letters e and i, or no single letter to take.
    const Row unchanged[] = {{"x^2+e", 'e'}, {"3i*x", 'i'}, {"x+y", 0}, {"7", 0}};
    for (const Row& row : unchanged) {
        MExpression e(row.input);
        const MExpression before(e);
        EXPECT_FALSE(e.differentiate(row.letter, 0)) << row.input;
        EXPECT_TRUE(e.isIdenticalTo(before)) << row.input;
    }
    // Kinds without a rule become the illegal node; in a sum it stays as an illegal term.
    for (const char* input : {"abs(x)", "lim(x, 2, x^2)", "floor(x)", "factorial(x)", "integral(x)"}) {
        MExpression e(input);
        EXPECT_FALSE(e.differentiate('x', 0)) << input;
        EXPECT_FALSE(e.isLegal()) << input;
    }
    MExpression sum("x^2 + abs(x)");
    EXPECT_FALSE(sum.differentiate('x', 0));
    EXPECT_EQ(sum.kind(), MExpression::Sum);
    EXPECT_FALSE(sum.isValid());
}

// Within a simplification (a Leibniz node in the expanded form) a derivative spends the steps of
// its comparisons and expanded forms, however its result is found: the work budget cuts off at the
// same point. Outside one the shortcuts give the same tree.
TEST(Differentiate, SpendsItsStepsWithinASimplification)
{
    for (const char* text : {"sec(202.5)", "3sin(30) - x", "sqrt(9x^2) + x", "x^(2/3)", "root(3, x^-4)"}) {
        MExpression alone(text);
        alone.differentiate('x', 0);
        const MWorkBudget work;
        const long before = MWorkBudget::steps();
        MExpression within(text);
        within.differentiate('x', 0);
        EXPECT_GT(MWorkBudget::steps(), before) << text;
        EXPECT_EQ(shape(within), shape(alone)) << text;
        EXPECT_EQ(states(within), states(alone)) << text;
    }
}

// Outside a simplification the builders tell a constant part from 0 or 1 by its value, and a
// quotient of small whole numbers worth the constant at once; within one they compare, which spends
// the steps.  Both ways give the same tree: logarithms of numbers, with bases of 1 and e, parts worth
// 0 over a bottom of 0, number quotients that are whole or not and functions in degrees.  The
// logarithm of two whole numbers has the numerator 0 at once outside one, and the same tree.
TEST(Differentiate, ConstantPartsToldByValueAsTheComparisonTellsThem)
{
    for (const char* text :
        {"log(3,81)", "log(2,2)", "log(4,8)", "log(10,999)", "log(1,5)", "log(2,1)", "log(e,5)", "log(e,e)",
            "log(3,9)+x", "log(2,x)", "log(x,2)", "log(x,x)", "(4/2)x", "(0/3)x^2", "(6/4)x", "x/(2/2)",
            "x^(4/2)", "x^(3/3)", "x^(0/5)", "(1/0)x", "sin(x)", "3cos(2x)+tan(30)", "e^(log(e,2)x)",
            "sqrt(2)x", "(sqrt(2)-1)x", "x^(sqrt(4)-1)", "log(10,10)", "log(7,1)", "log(1,1)", "log(150,3)",
            "log(2,200)", "log(2,0)", "log(0,2)", "log(3,e)", "log(2,y)", "3log(4,16)", "log(5,5)x"}) {
        MExpression alone(text);
        alone.differentiate('x', 0);
        const MWorkBudget work;
        MExpression within(text);
        within.differentiate('x', 0);
        EXPECT_EQ(shape(within), shape(alone)) << text;
        EXPECT_EQ(states(within), states(alone)) << text;
    }
}

TEST(Differentiate, KeepsTheAngleUnitOfTheTree)
{
    MExpression e("sin(x)*x");
    e.setDisplayOption(MExpression::Radians);
    ASSERT_TRUE(e.differentiate('x', 0));
    double value = 0;
    ASSERT_TRUE(e.evaluate(value, 'x', 0.5));
    EXPECT_NEAR(value, std::sin(0.5) + 0.5 * std::cos(0.5), 1e-12);
    MExpression degrees("sin(x)");
    ASSERT_TRUE(degrees.differentiate('x', 0));
    EXPECT_TRUE(degrees.child(0)->isDegrees());
}

namespace {

// The product sign of every node, in the order shape lists them: '.' a dot, 'x' a cross.
std::string productSigns(const MExpression& e)
{
    std::string s(1, e.displayOption2() == MExpression::ProductCross ? 'x' : '.');
    for (int i = 0; i < e.childCount(); ++i)
        s += productSigns(*e.child(i));
    return s;
}

} // namespace

// A number times one factor, and a quotient whose parts' derivatives are only tested for 1, take
// quick paths that must leave the rules' trees: node for node, with the states, and with the looks
// of a tree that had crosses everywhere (kept on the nodes taken over, dots on the new ones). The
// near misses (a number second, three factors, a pole, a coefficient 2) take the long way.
TEST(Differentiate, QuickPathsLeaveTheRulesTrees)
{
    struct Row
    {
        const char* input;
        const char* shape;
        const char* states;
        const char* crossed;
    };
    const Row rows[] = {
        {"5x^1/x", "Product[5,Quotient[Sum[x,Product[-1,Power[x,1]]],Power[x,2]]]",
            "850 850 850 850 850 850 851 850 850 850 850 850 850", ".x..x..xxx.x."},
        {"x/x", "Quotient[Sum[x,Product[-1,x]],Power[x,2]]", "850 850 850 850 851 850 850 850 850",
            "..x..x.x."},
        {"(x+1)/x", "Quotient[Sum[x,Product[-1,Sum[x,1]]],Power[x,2]]",
            "850 850 850 850 851 850 850 850 850 850 850", "..x..xxx.x."},
        {"x/(x+1)", "Quotient[Sum[Sum[x,1],Product[-1,x]],Power[Sum[x,1],2]]",
            "850 850 850 850 850 850 851 850 850 850 850 850 850", "..xxx..x.xxx."},
        {"x/(x^1)", "Quotient[Sum[Power[x,1],Product[-1,x]],Power[Power[x,1],2]]",
            "850 850 850 850 850 850 851 850 850 850 850 850 850", "..xxx..x.xxx."},
        {"2x/x", "Quotient[Sum[Product[x,2],Product[-1,2x]],Power[x,2]]",
            "850 850 850 850 850 850 851 850 850 850 850", "...xx..x.x."},
        // Over a denominator without the letter the numerator's derivative is kept, its leaf too.
        {"x/y", "Quotient[1,y]", "850 850 850", ".xx"},
        {"1*sin(x)", "Product[Cos[x],1]", "850 850 850 850", "..xx"},
        {"2*x", "2", "850", "x"},
        {"0*x", "0", "850", "."},
        {"2*(y+3)", "0", "850", "."},
        {"3*(2*x)", "Product[3,2]", "850 850 850", ".xx"},
        {"x*5", "5", "850", "x"},
        {"5*x*y", "Product[5,y]", "850 850 850", ".xx"},
        // A power of the letter drops its chain factor 1; of another base it keeps it.
        {"x^1*x^5", "Sum[Product[Power[x,1],Product[5,Power[x,4]]],Power[x,5]]",
            "850 850 850 850 850 850 850 850 850 851 850 850 850", "..xxx.x.xxxxx"},
        {"(2x)^1*x", "Sum[Power[2x,1],Product[x,2]]", "850 850 850 850 850 850 850", ".xxx.xx"},
        {"x^3/y", "Quotient[Product[3,Power[x,2]],y]", "850 850 850 850 850 851 850", "..x.xxx"},
        {"(x^1)^3", "Product[3,Power[Power[x,1],2]]", "850 850 850 850 850 850 851", ".x.xxxx"},
        {"(2x)^3", "Product[Product[3,Power[2x,2]],2]", "850 850 850 850 850 851 850", "..x.xxx"},
        {"x^x", "Product[Power[x,x],Sum[Log[e,x],Quotient[x,x]]]",
            "850 850 850 850 850 850 850 850 850 850 850", ".xxx...x.xx"},
        {"(2x+1)/5", "Quotient[2,5]", "850 850 850", ".xx"},
        // A numerator without the letter: -g h' over h^2, h' kept where g is 1 or -1.
        {"2/(x+1)", "Quotient[Product[-1,2],Power[Sum[x,1],2]]", "850 850 851 850 850 850 850 850 850",
            "...x.xxx."},
        {"-1/(x+1)", "Quotient[1,Power[Sum[x,1],2]]", "850 850 850 850 850 850 850", ".x.xxx."},
        {"y/(x+y)", "Quotient[Product[-1,y],Power[Sum[x,y],2]]", "850 850 851 850 850 850 850 850 850",
            "...x.xxx."},
        // Two factors of any kind: f g' + g f', or f g' alone when f' is 0.
        {"x*sin(x)", "Sum[Product[x,Product[Cos[x],1]],Sin[x]]", "850 850 850 850 850 850 850 850 850",
            "..x..xxxx"},
        {"y*x", "y", "850", "x"},
        {"x*x", "Sum[x,x]", "850 850 850", ".xx"},
        {"(x+1)*(x-1)", "Sum[Sum[x,1],Sum[x,-1]]", "850 850 850 850 850 850 850", ".xxxxxx"},
        {"x^2*y^3", "Product[Power[y,3],Product[2,x]]", "850 850 850 850 850 850 850", ".xxx.xx"},
        // A root of the letter itself: the power rule's (1/n) x^(1/n - 1) at once, its index kept.
        {"sqrt(x)", "Product[Quotient[1,2],Power[x,Quotient[-1,2]]]", "850 850 850 851 850 850 851 850 850",
            "...x.x..x"},
        {"root(3,x)", "Product[Quotient[1,3],Power[x,Quotient[-2,3]]]", "850 850 850 850 850 850 851 850 850",
            "...x.x..x"},
        {"-6sqrt(x)+6sqrt(x)",
            "Sum[Product[-6,Product[Quotient[1,2],Power[x,Quotient[-1,2]]]],Product[6,Product[Quotient[1,2],"
            "Power[x,Quotient[-1,2]]]]]",
            "850 850 850 850 850 850 851 850 850 851 850 850 850 850 850 850 850 851 850 850 851 850 850",
            "x.x...x.x..x.x...x.x..x"},
        {"sqrt(x)*sin(x)",
            "Sum[Product[Root[2,x],Product[Cos[x],1]],Product[Sin[x],Product[Quotient[1,2],Power[x,Quotient[-"
            "1,2]]]]]",
            "850 850 850 851 850 850 850 850 850 850 850 850 850 850 850 851 850 850 851 850 850",
            "..xxx..xx.xx...x.x..x"},
        // Of 2x the chain factor stays.
        {"sqrt(2x)", "Product[Product[Quotient[1,2],Power[2x,Quotient[-1,2]]],2]",
            "850 850 850 850 851 850 850 851 850 850 850", "....x.x..xx"},
    };
    for (const Row& row : rows) {
        const MExpression d = radianDerivative(row.input);
        EXPECT_EQ(shape(d), row.shape) << row.input;
        EXPECT_EQ(states(d), row.states) << row.input;
        MExpression crossed(row.input);
        crossed.setDisplayOption(MExpression::Radians);
        crossed.setDisplayOption(MExpression::ProductCross);
        ASSERT_TRUE(crossed.differentiate('x', 0)) << row.input;
        EXPECT_EQ(shape(crossed), row.shape) << row.input;
        EXPECT_EQ(productSigns(crossed), row.crossed) << row.input;
    }
    // In degrees a function at a number where it is defined gives 0 at once; at a pole the rule
    // keeps its product.
    EXPECT_EQ(shape(derivative("1csc(30)-3sin(30)")), "0");
    EXPECT_EQ(
        shape(derivative("2tan(90)")), "Product[2,Product[Product[Power[Sec[90],2],0],Quotient[PI,180]]]");
}

TEST(Differentiate, MovesDenominatorPowersUp)
{
    // A term-leaf denominator: 3/x^2 becomes 3·x^-2 in place.
    MExpression leaf(MExpression::Quotient, new MExpression(3), new MExpression(MTerm('x', 2)));
    ASSERT_TRUE(leaf.moveDenominatorPowersUp('x'));
    EXPECT_EQ(shape(leaf), "Product[3,Power[x,-2]]");
    struct Row
    {
        const char* input;
        bool moved;
        const char* expected;
    };
    const Row rows[] = {
        {"3/x^2", true, "Product[3,Power[x,Product[-1,2]]]"},
        {"5/(2*x^(1/2))", true, "Quotient[Product[5,Power[x,Product[-1,Quotient[1,2]]]],2]"},
        {"1/(2*3)", false, "Quotient[1,Product[2,3]]"},
        {"x/x^2", false, "Quotient[x,Power[x,2]]"},
        {"1/(x+1)^2", false, "Quotient[1,Power[Sum[x,1],2]]"},
        {"1/x^(n+1)", false, "Quotient[1,Power[x,Sum[n,1]]]"},
        {"1/(x^2*x^3)", false, "Quotient[1,Product[Power[x,2],Power[x,3]]]"},
    };
    for (const Row& row : rows) {
        MExpression e(row.input);
        EXPECT_EQ(e.moveDenominatorPowersUp('x'), row.moved) << row.input;
        EXPECT_EQ(shape(e), row.expected) << row.input;
    }
}

TEST(Differentiate, SplitPower)
{
    struct Row
    {
        const char* input;
        bool split;
        const char* base;
        const char* exponent;
    };
    const Row rows[] = {
        {"(x+1)^(2/3)", true, "Sum[x,1]", "Quotient[2,3]"},
        {"3x", false, "3x", ""},
        {"x", false, "x", ""},
    };
    for (const Row& row : rows) {
        MExpression e(row.input), exponent;
        EXPECT_EQ(e.splitPower(exponent), row.split) << row.input;
        EXPECT_EQ(shape(e), row.base) << row.input;
        if (row.split) {
            EXPECT_EQ(shape(exponent), row.exponent) << row.input;
        }
    }
    MExpression leaf(MTerm('x', 5)), exponent;
    ASSERT_TRUE(leaf.splitPower(exponent));
    EXPECT_EQ(shape(leaf), "x");
    EXPECT_EQ(shape(exponent), "5");
}

TEST(DifferentiateLeibniz, EvaluatedInTheExpandedForm)
{
    struct Row
    {
        const char* input;
        const char* expected; // null: the node stays a Leibniz node
    };
    const Row rows[] = {
        {"leibniz(1, x^3, x)", "3x^2"},
        {"leibniz(2, x^3 + sin(x), x)", "6x - pi^2*sin(x)/32400"},
        {"leibniz(9, x^9, x)", "362880"},
        {"leibniz(1, leibniz(1, x^3, x), x)", "6x"},
        {"leibniz(1, x^2, y)", "0"},
        {"leibniz(1, x^2*y, y)", "x^2"},
        {"2 + leibniz(1, x^2, x)", "2 + 2x"},
        {"leibniz(10, x^10, x)", nullptr},
        {"leibniz(n, x^3, x)", nullptr},
        {"leibniz(1, x^3, 2x)", nullptr},
        // Kept as written rather than turned illegal.
        {"leibniz(1, abs(x), x)", nullptr},
    };
    for (const Row& row : rows) {
        MExpression e(row.input);
        ASSERT_TRUE(e.isValid()) << row.input;
        ASSERT_TRUE(e.transform(MTransformOp::ExpandedForm));
        if (row.expected)
            EXPECT_TRUE(e == MExpression(row.expected)) << row.input << " gave " << shape(e);
        else
            EXPECT_EQ(e.kind(), MExpression::LeibnizNotation) << row.input << " gave " << shape(e);
    }
    // An inner node that cannot be worked out merges with the outer one, the orders added.
    MExpression nested("leibniz(1, leibniz(n, x^12, x), x)");
    ASSERT_TRUE(nested.transform(MTransformOp::ExpandedForm));
    ASSERT_EQ(nested.kind(), MExpression::LeibnizNotation) << shape(nested);
    EXPECT_TRUE(*nested.child(0) == MExpression("n+1")) << shape(nested);
    EXPECT_TRUE(*nested.child(1) == MExpression("x^12"));
}

TEST(DifferentiateLeibniz, DerivativeOfALeibnizNode)
{
    // By its own variable the order goes up by one.
    MExpression same("leibniz(1, x^3, x)");
    ASSERT_TRUE(same.differentiate('x', 0));
    EXPECT_EQ(shape(same), "LeibnizNotation[Sum[1,1],Power[x,3],x]");
    EXPECT_TRUE(simplified(same) == MExpression("6x"));
    // By a letter it does not hold: 0; by one it holds otherwise: no rule.
    MExpression other("leibniz(1, x^3, x)");
    ASSERT_TRUE(other.differentiate('y', 0));
    EXPECT_EQ(shape(other), "0");
    MExpression mixed("leibniz(1, x^3*y, x)");
    EXPECT_FALSE(mixed.differentiate('y', 0));
    EXPECT_FALSE(mixed.isLegal());
}

TEST(DifferentiateModes, EachMistakeGivesItsWrongAnswer)
{
    struct Row
    {
        const char* input;
        int mode;
        const char* expected;
    };
    const Row rows[] = {
        // Quotient rule.
        {"x/(x+1)", 101, "1/x^2"},
        {"x/(x+1)", 102, "1"},
        {"x/(x+1)", 103, "1/(x+1)"},
        {"x^2/(x+1)", 104, "(2x-1)/(x+1)^2"},
        {"x^2/5", 101, "10x/x^4"},
        {"x^2/5", 103, "2x"},
        // Product rule.
        {"x*sin(x)", 201, "cos(x)"},
        {"x*sin(x)", 202, "x*cos(x) - sin(x)"},
        {"x*sin(x)", 203, "x*cos(x)"},
        {"x*sin(x)", 204, "sin(x)"},
        {"x*sin(x)", 205, "1 + cos(x)"},
        {"x*sin(x)", 206, "x + sin(x)*cos(x)"},
        // Chain rule through trigonometric functions.
        {"sin(2x)", 301, "cos(2x)"},
        {"sin(2x)", 302, "-2cos(2x)"},
        {"sin(2x)", 303, "cos(2)"},
        {"sin(2x)", 304, "2x*cos(2x)"},
        {"sin(2x)", 305, "2sin(2x)"},
        {"atan(x^2)", 301, "1/(x^4+1)"},
        // Power rule with a constant exponent.
        {"x^3", 301, "3x^3"},
        {"x^3", 302, "3x"},
        {"x^3", 303, "x^2"},
        {"x^3", 304, "2x^2"},
        {"(2x)^3", 305, "12x^2"},
        {"(2x)^3", 306, "2"},
        // ... and with a variable one.
        {"2^(3x)", 301, "2^(3x)*ln(2)"},
        {"2^(3x)", 302, "3"},
        {"e^(3x)", 301, "e^(3x)"},
        {"e^(3x)", 303, "3e^(3x-1)"},
        {"e^(3x)", 304, "3x*e^(3x-1)"},
        // Logarithms.
        {"ln(3x)", 301, "1/3"},
        {"ln(3x)", 302, "3x"},
        {"ln(3x)", 303, "1/(3x)"},
        {"ln(3x)", 304, "3"},
        {"log(2, x)", 301, "ln(2)"},
        {"log(2, x)", 303, "ln(2)/x"},
        // Modes passed on: 301 into the quotient's parts, 201 into a sum's terms.
        {"x^3/(x+1)", 301, "((x+1)*3x^3 - x^3)/(x+1)^2"},
        {"x*sin(x) + x^2", 201, "cos(x) + 2x"},
    };
    for (const Row& row : rows) {
        const MExpression wrong = simplified(radianDerivative(row.input, row.mode));
        EXPECT_TRUE(wrong == MExpression(row.expected))
            << row.input << " mode " << row.mode << " gave " << shape(wrong);
    }
    // In degrees a mistake keeps the factor of the unit: only the named step goes wrong.
    const Row degrees[] = {
        {"sin(2x)", 301, "pi*cos(2x)/180"},
        {"sin(2x)", 304, "pi*x*cos(2x)/90"},
        {"x*sin(x)", 203, "pi*x*cos(x)/180"},
    };
    for (const Row& row : degrees) {
        const MExpression wrong = simplified(derivative(row.input, 'x', row.mode));
        EXPECT_TRUE(wrong == MExpression(row.expected))
            << row.input << " mode " << row.mode << " gave " << shape(wrong);
    }
    // The numerator squared below the bar, before any simplification.
    const MExpression raw = derivative("x/(x+1)", 'x', 101);
    ASSERT_EQ(raw.kind(), MExpression::Quotient);
    EXPECT_EQ(shape(*raw.child(1)), "Power[x,2]");
}

TEST(DifferentiateModes, RandomStandInsStayInRangeAndWrong)
{
    struct Row
    {
        const char* input;
        int mode;
        int lo, hi;
    };
    const Row rows[] = {
        {"x/(x+1)", 150, -10, 10}, // any quotient
        {"3/7", 150, -10, 10},
        {"1/x", 150, -10, 10},
        {"(x^2+1)/3", 199, -10, 10},
        {"x*sin(x)", 250, -10, 10},
        {"sin(x^2)", 320, -10, 10},
        {"x^(x)", 350, -10, 10},
        {"sqrt(5)", 306, -10, 10},
        {"x/(x+2)", 650, -10, 10},
        {"log(x, 3)", 101, 1, 10},
        {"log(x, x+1)", 301, 1, 10},
        {"ln(x)", 305, 1, 10},
    };
    for (const Row& row : rows) {
        const MExpression right = simplified(derivative(row.input));
        for (unsigned seed = 1; seed <= 60; ++seed) {
            seedRandom(seed);
            const MExpression wrong = derivative(row.input, 'x', row.mode);
            int n = 0;
            ASSERT_TRUE(wrong.toInteger(n)) << row.input << " mode " << row.mode << ": " << shape(wrong);
            EXPECT_GE(n, row.lo) << row.input;
            EXPECT_LE(n, row.hi) << row.input;
            EXPECT_FALSE(wrong == right) << row.input << " mode " << row.mode << " seed " << seed;
        }
    }
}

// Random functions of the shapes the question generators differentiate, under every mode of a
// family: the wrong answer is defined and never the right one.
TEST(DifferentiateModes, WrongAnswersNeverEqualTheRightOne)
{
    const char* pool[] = {"x/(x+1)", "(x^2+1)/(x-3)", "3/(2x+1)", "(x^2-1)/(x-1)", "x/x^2", "5/x^3",
        "x*sin(x)", "x^2*e^x", "(x+1)*(x-1)", "sin(x)*cos(x)", "sin(3x)", "cos(x^2)", "tan(2x+1)", "sec(x)",
        "asin(x/2)", "atan(x^2)", "x^5", "(2x+1)^4", "sqrt(x^2+1)", "root(3, x)", "e^(2x)", "2^x", "x^x",
        "ln(x^2+1)", "log(10, x)", "log(x, 5)", "3x^2 - 4x + 7", "2x", "x^2 + 1/x", "sqrt(4)", "7", "x - x"};
    const int poolSize = int(sizeof pool / sizeof pool[0]);
    std::vector<MExpression> rights;
    for (const char* input : pool)
        rights.push_back(simplified(derivative(input)));
    int checked = 0;
    for (const int family : {100, 200, 300, 600}) {
        for (unsigned seed = 1; seed <= 2000; ++seed) {
            seedRandom(seed);
            const int pick = randomInt(0, poolSize - 1);
            const char* input = pool[pick];
            const int mode = family + randomInt(1, 99);
            const MExpression& right = rights[size_t(pick)];
            const MExpression wrong = simplified(derivative(input, 'x', mode));
            ASSERT_TRUE(wrong.isValid()) << input << " mode " << mode;
            ASSERT_FALSE(wrong == right)
                << input << " mode " << mode << " seed " << seed << ": " << shape(wrong);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 8000);
}

namespace {

// Seeded random differentiable functions of x written as linear text.
class FunctionMaker
{
public:
    explicit FunctionMaker(unsigned seed)
        : m_rng(seed)
    {
    }

    std::string make(int depth)
    {
        if (depth <= 0)
            return leaf();
        const std::string a = make(depth - 1);
        switch (pick(0, 13)) {
        case 0:
        case 1:
            return "(" + a + ")+(" + make(depth - 1) + ")";
        case 2:
        case 3:
            return "(" + a + ")*(" + make(depth - 1) + ")";
        case 4:
            return "(" + a + ")/(" + make(depth - 1) + ")";
        case 5:
            return "(" + a + ")^(" + std::to_string(pick(-3, 4)) + ")";
        case 6: {
            static const char* const exponents[] = {"1/2", "2/3", "-1/2", "3/2", "-4/3"};
            return "(" + positive() + ")^(" + exponents[pick(0, 4)] + ")";
        }
        case 7:
            return pick(0, 1) ? "sqrt(" + positive() + ")" : "root(3, " + a + ")";
        case 8:
            switch (pick(0, 2)) {
            case 0:
                return "ln(" + positive() + ")";
            case 1:
                return "log(" + std::to_string(pick(2, 10)) + ", " + positive() + ")";
            default:
                return "log(x+" + std::to_string(pick(2, 5)) + ", " + positive() + ")";
            }
        case 9:
        case 10: {
            static const char* const names[] = {"sin", "cos", "tan", "sec", "csc", "cot"};
            return std::string(names[pick(0, 5)]) + "(" + polynomial() + ")";
        }
        case 11: {
            const std::string k = std::to_string(pick(2, 6));
            switch (pick(0, 5)) {
            case 0:
                return "asin(x/" + k + ")";
            case 1:
                return "acos(x/" + k + ")";
            case 2:
                return "atan(" + polynomial() + ")";
            case 3:
                return "acot(" + polynomial() + ")";
            case 4:
                return "asec(x+" + k + ")";
            default:
                return "acsc(x+" + k + ")";
            }
        }
        case 12:
            switch (pick(0, 2)) {
            case 0:
                return "e^(" + polynomial() + ")";
            case 1:
                return std::to_string(pick(2, 5)) + "^(" + polynomial() + ")";
            default:
                return "(" + positive() + ")^(" + a + ")";
            }
        default:
            return "(" + a + ")*(" + leaf() + ")";
        }
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    int nonZero(int lo, int hi)
    {
        const int n = pick(lo, hi);
        return n == 0 ? 1 : n;
    }

    std::string leaf()
    {
        switch (pick(0, 4)) {
        case 0:
            return "x";
        case 1:
            return std::to_string(nonZero(-5, 7));
        case 2:
            return std::to_string(nonZero(-4, 5)) + "x^" + std::to_string(pick(2, 4));
        default:
            return polynomial();
        }
    }

    // a·x^2 + b·x + c with b never 0, so that x always occurs.
    std::string polynomial()
    {
        const int a = pick(-3, 3), c = pick(-5, 5);
        int b = pick(-4, 4);
        if (b == 0)
            b = 1;
        return "(" + std::to_string(a) + "x^2+" + std::to_string(b) + "x+" + std::to_string(c) + ")";
    }

    // Positive for the x where the checks look (0.15 to 1.85).
    std::string positive()
    {
        return "(x^2+" + std::to_string(pick(1, 4)) + "x+" + std::to_string(pick(1, 6)) + ")";
    }

    std::mt19937 m_rng;
};

} // namespace

// 60 cases keep CI at a few seconds under the sanitizers; KELBOR_ORACLE_CASES sets the count (a
// developer run uses 100000); KELBOR_ORACLE_DUMP keeps the cases in a file.
TEST(DifferentiateOracle, DerivativesAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 60);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int refused = 0;
    {
        std::ofstream& out = oracle.cases();
        FunctionMaker maker(2026);
        for (int i = 0; i < cases; ++i) {
            const std::string text = maker.make(1 + i % 3);
            MExpression f(text.c_str());
            ASSERT_TRUE(f.isValid()) << text;
            // The checks read trigonometric functions in radians.
            f.setDisplayOption(MExpression::Radians);
            MExpression d(f);
            d.differentiate('x', 0);
            ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
            // Cut short by the work budget: a refusal, not an answer to judge.
            if (!d.isValid() && MWorkBudget::steps() > MWorkBudget::kMaxSteps) {
                ++refused;
                continue;
            }
            out << "D\t" << sympyText(f) << '\t' << (d.isValid() ? sympyText(d) : "ILLEGAL") << '\t' << text
                << '\n';
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_derivative.py");
    const int undecided = verdict.count("undecided");
    std::printf("sympy derivative oracle: checked %d wrong %d undecided %d refused %d\n", verdict.checked(),
        verdict.wrong(), undecided, refused);
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases - refused));
    // The budget cuts off the slowest few, each a third of a second or more; many more would mean
    // the simplifiers have slowed down.
    EXPECT_LE(refused, cases / 100);
    // Nearly every function is defined somewhere on the sampled range; more undecided cases mean
    // the maker has drifted into functions that test nothing.
    ASSERT_GE(undecided, 0) << verdict.last;
    EXPECT_LE(undecided, cases / 10);
}

namespace {

// c x^k under an even root or an even-denominator power, c < 0: real for x < 0 whenever k is odd.
std::string negativeRadicand(std::mt19937& rng)
{
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int c = -pick(1, 9);
    const int k = 2 * pick(0, 2) + 1;
    const int q = 2 * pick(1, 3);
    const std::string radicand = std::to_string(c) + "x^" + std::to_string(k);
    if (pick(0, 1) == 0)
        return "root(" + std::to_string(q) + ", " + radicand + ")";
    int p = pick(-5, 4);
    if (p >= 0)
        ++p;
    return "(" + radicand + ")^(" + std::to_string(p) + "/" + std::to_string(q) + ")";
}

} // namespace

// The derivatives of negative radicands, judged at negative x as well, where they are real.
TEST(DifferentiateOracle, NegativeRadicandsAgreeOverTheReals)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    const int cases = testsupport::oracleCaseCount("KELBOR_ORACLE_CASES", 40);
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    {
        std::ofstream& out = oracle.cases();
        std::mt19937 rng(39);
        for (int i = 0; i < cases; ++i) {
            const std::string text = negativeRadicand(rng);
            MExpression f(text.c_str());
            ASSERT_TRUE(f.isValid()) << text;
            MExpression d(f);
            d.differentiate('x', 0);
            ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
            out << "R\t" << sympyText(f) << '\t' << (d.isValid() ? sympyText(d) : "ILLEGAL") << '\t' << text
                << '\n';
        }
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_derivative.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, cases)) << verdict.wrongLines;
    EXPECT_EQ(verdict.count("undecided"), 0) << verdict.last;
}

// Deep continued fractions fold into one quotient before the rules run: their derivatives are
// small, and the work budget must not refuse them.
TEST(Differentiate, DeepContinuedFractionsAreNotRefused)
{
    for (int levels : {10, 14, 20})
        for (const char* innermost : {"1+x", "x"}) {
            std::string text = innermost;
            for (int level = 0; level < levels; ++level)
                text = "1+1/(" + text + ")";
            text = "1/(" + text + ")";
            MExpression f(text.c_str());
            ASSERT_TRUE(f.isValid()) << text;
            MExpression d(f);
            ASSERT_TRUE(d.differentiate('x', 0)) << text;
            ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
            ASSERT_TRUE(d.isValid()) << text;
            for (double x0 : {0.5, 2.0}) {
                double up = 0, down = 0, value = 0;
                const double h = 1e-6;
                ASSERT_TRUE(f.evaluate(up, 'x', x0 + h));
                ASSERT_TRUE(f.evaluate(down, 'x', x0 - h));
                ASSERT_TRUE(d.evaluate(value, 'x', x0));
                EXPECT_NEAR(value, (up - down) / (2 * h), 1e-6) << text << " at " << x0;
            }
        }
}

} // namespace test_mdifferentiate
