// Symbolic derivatives: the raw trees of the rules, their values, the failures, the Leibniz nodes
// of the expanded form and the error modes' wrong answers.

#include "expression/mdifferentiate.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/cstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

MExpression derivative(const char* text, char letter = 'x', int mode = 0)
{
    MExpression e(text);
    EXPECT_TRUE(e.isValid()) << text;
    e.differentiate(letter, mode);
    return e;
}

MExpression simplified(MExpression e)
{
    e.transform(600);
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
        EXPECT_EQ(shape(derivative(row.input)), row.expected) << row.input;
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
    };
    for (const Row& row : rows) {
        MExpression f(row.input);
        ASSERT_TRUE(f.isValid()) << row.input;
        f.setDisplayOption(MExpression::Radians);
        MExpression d(f);
        ASSERT_TRUE(d.differentiate('x', 0)) << row.input;
        ASSERT_TRUE(d.transform(600));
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
        if (row.split)
            EXPECT_EQ(shape(exponent), row.exponent) << row.input;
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
        {"leibniz(2, x^3 + sin(x), x)", "6x - sin(x)"},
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
        ASSERT_TRUE(e.transform(600));
        if (row.expected)
            EXPECT_TRUE(e == MExpression(row.expected)) << row.input << " gave " << shape(e);
        else
            EXPECT_EQ(e.kind(), MExpression::LeibnizNotation) << row.input << " gave " << shape(e);
    }
    // An inner node that cannot be worked out merges with the outer one, the orders added.
    MExpression nested("leibniz(1, leibniz(n, x^12, x), x)");
    ASSERT_TRUE(nested.transform(600));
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
