// Bracket text of expressions: the per-kind forms, the finishing rules, reading it back, and the
// walk it shares with the linear writer.
#include "expression/mexpression.h"
#include "notation/mbrackettext.h"
#include "notation/mlineartext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

namespace test_mbrackettext {

namespace {

TEST(BracketTextWriter, Forms)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"x^2", "(x) ^ 2"},
        {"x-3", "x - 3"},
        {"2(x+1)", "2 (x + 1)"},
        {"x", "x"},
        {"abs(x)^2", "abs(x) ^ 2"},
        {"2^x", "2 ^ x"},
        {"(-2)^x", "(-2) ^ x"},
        {"x^sin(x)", "(x) ^ (sin(x))"},
        {"sqrt(x)", "root(2, x)"},
        {"ln(x)", "log(e, x)"},
        {"arccot(x)", "acot(x)"},
        {"compose(f, g)", "compose(f, g)"},
        {"int(x)+factorial(3)", "int(x) + factorial(3)"},
        {"lim(x, 0, 1/x, -1)", "lim(as [ x ] approaches [ 0 ] from the left of [ 1 / x ])"},
        {"lim(x, 2, x^2)", "lim(as [ x ] approaches [ 2 ] of [ (x) ^ 2 ])"},
        {"x|y", "# Illegal expression-Error 86 # "},
    };
    for (const auto& c : cases) {
        MExpression e(c.in);
        CString out;
        EXPECT_STREQ(toBracketText(e, out).constData(), c.out) << c.in;
    }
    MExpression e("x");
    CString out;
    EXPECT_STREQ(toBracketText(e, out, true, 0).constData(), "[ x ]");
}

TEST(BracketTextWriter, FinishingRules)
{
    EXPECT_STREQ(finishBracketText(CString("(x + -3)")).constData(), "x - 3");
    EXPECT_STREQ(finishBracketText(CString("(a * (b))")).constData(), "a (b)");
    EXPECT_STREQ(finishBracketText(CString("[ a ] * (b)")).constData(), "[ a ] * (b)");
    EXPECT_STREQ(finishBracketText(CString("* (b) + c")).constData(), "(b) + c");
    EXPECT_STREQ(finishBracketText(CString("a* (b)")).constData(), "a* (b)");
    EXPECT_STREQ(finishBracketText(CString("(a)(b)")).constData(), "(a)(b)");
}

TEST(BracketTextWriter, SplitsFractionLeavesAndKeepsThem)
{
    MExpression half(MTerm(MNumber(1, 2, false, false)));
    MExpression e(MExpression::Product, new MExpression(half), new MExpression("x"));
    CString out;
    toBracketText(e, out);
    EXPECT_STREQ(out.constData(), "(1 / 2) * x");
    EXPECT_EQ(e.child(0)->kind(), MExpression::Quotient);
    EXPECT_TRUE(e.fractionLeavesToQuotients() == false);
}

TEST(BracketTextWriter, ReadsBackWithTheSameValue)
{
    for (const char* t : {"2x^2 - 3x + 1", "(x+1)/(x-1)", "abs(x - 5)", "root(3, x) * log(2, x)", "-x^2",
             "2^3^2", "sin(x)^2 + cos(x)^2", "perm(5, 2) + comb(6, 3) + factorial(x)"}) {
        MExpression e(t);
        CString out;
        toBracketText(e, out);
        const MExpression back(out.constData());
        ASSERT_TRUE(back.isValid()) << t << " -> " << out.constData();
        double a = 0.0;
        double b = 0.0;
        ASSERT_TRUE(e.evaluate(a, 'x', 3.0)) << t;
        ASSERT_TRUE(back.evaluate(b, 'x', 3.0)) << out.constData();
        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a))) << t << " -> " << out.constData();
    }
    // The limit phrase reads back, side included.
    MExpression limit("lim(x, 0, 1/x, 1)");
    CString out;
    toBracketText(limit, out);
    const MExpression back(out.constData());
    EXPECT_TRUE(back.isLimitFromRight()) << out.constData();
}

std::string rawText(const MExpression& e, MExpressionTextForm form)
{
    std::string out;
    writeExpressionText(e, form, out, 0);
    return out;
}

// A node of the kind over the children, as built: trees that no reader makes.
void build(MExpression& out, int kind, std::initializer_list<MExpression*> children)
{
    out = MExpression();
    out.setKind(kind);
    for (MExpression* c : children)
        out.appendChild(c);
}

MExpression* leaf(const char* text)
{
    return new MExpression(text);
}

MExpression* half()
{
    return new MExpression(MTerm(MNumber(1, 2, false, false)));
}

// The two writers walk one switch over the node kinds: the raw texts (before the finishing rules)
// agree for every kind except where the bracket form must differ.  Every kind is the root of a row.
TEST(ExpressionTextForms, AgreeExceptWhereTheBracketFormDiffers)
{
    struct Row
    {
        // Read as linear text, unless make builds the tree (then only a label).
        const char* text;
        void (*make)(MExpression&);
        const char* linear;
        // Null: the same as linear.
        const char* bracket;
    };
    const Row rows[] = {
        // Where the two agree.
        {"x", nullptr, "x", nullptr},
        {"x+1", nullptr, "(x + 1)", nullptr},
        {"a-b", nullptr, "(a + -b)", nullptr},
        {"2(x+1)", nullptr, "(2 * (x + 1))", nullptr},
        {"x/2", nullptr, "(x / 2)", nullptr},
        {"x^2", nullptr, "((x) ^ 2)", nullptr},
        {"2^x", nullptr, "(2 ^ x)", nullptr},
        {"(x+1)^(x+2)", nullptr, "((x + 1) ^ (x + 2))", nullptr},
        {"x^sin(x)", nullptr, "((x) ^ (sin(x)))", nullptr},
        {"sqrt(x)", nullptr, "root(2, x)", nullptr},
        {"ln(x)", nullptr, "log(e, x)", nullptr},
        {"perm(5, 2)", nullptr, "perm(5, 2)", nullptr},
        {"comb(6, 3)", nullptr, "comb(6, 3)", nullptr},
        {"sin(x)", nullptr, "sin(x)", nullptr},
        {"cos(x)", nullptr, "cos(x)", nullptr},
        {"tan(x)", nullptr, "tan(x)", nullptr},
        {"sec(x)", nullptr, "sec(x)", nullptr},
        {"csc(x)", nullptr, "csc(x)", nullptr},
        {"cot(x)", nullptr, "cot(x)", nullptr},
        {"arcsin(x)", nullptr, "asin(x)", nullptr},
        {"acos(x)", nullptr, "acos(x)", nullptr},
        {"atan(x)", nullptr, "atan(x)", nullptr},
        {"asec(x)", nullptr, "asec(x)", nullptr},
        {"acsc(x)", nullptr, "acsc(x)", nullptr},
        {"acot(x)", nullptr, "acot(x)", nullptr},
        {"compose(f, g, h)", nullptr, "compose(f, g, h)", nullptr},
        {"lagrange(f, x)", nullptr, "lagrange(f, x)", nullptr},
        {"leibniz(f, x, 2)", nullptr, "leibniz(f, x, 2)", nullptr},
        {"floor(x)", nullptr, "int(x)", nullptr},
        {"factorial(n)", nullptr, "factorial(n)", nullptr},
        {"norm(x)", nullptr, "norm(x)", nullptr},
        {"[[1,2],[3,4]]", nullptr, "[[1, 2], [3, 4]]", nullptr},
        // Fraction leaves are the entry's business (toBracketText), not the walk's.
        {"(1/2) x",
            [](MExpression& e) {
                build(e, MExpression::Product, {half(), leaf("x")});
            },
            "(1/2 * x)", nullptr},

        // Where the bracket form must differ: bars do not read back.
        {"abs(x)", nullptr, "|x|", "abs(x)"},
        {"abs(x)^2", nullptr, "((|x|) ^ 2)", "(abs(x) ^ 2)"},
        {"2^abs(x)", nullptr, "(2 ^ (|x|))", "(2 ^ (abs(x)))"},
        // Calls that bracket text leaves bare around "^".
        {"norm(x)^2", nullptr, "((norm(x)) ^ 2)", "(norm(x) ^ 2)"},
        {"factorial(3)^2", nullptr, "((factorial(3)) ^ 2)", "(factorial(3) ^ 2)"},
        {"2^factorial(3)", nullptr, "(2 ^ (factorial(3)))", "(2 ^ factorial(3))"},
        // As an exponent only factorial, perm and comb stand bare.
        {"2^norm(x)", nullptr, "(2 ^ (norm(x)))", nullptr},
        // A limit's parts are whole bracket parts, fraction leaves written as quotients.
        {"lim(x, 0, 1/x, -1)", nullptr, "lim(x --> 0 from the left of (1 / x))",
            "lim(as [ x ] approaches [ 0 ] from the left of [ 1 / x ])"},
        {"lim(x, 1/2, (1/2) x)",
            [](MExpression& e) {
                build(e, MExpression::Limit,
                    {leaf("x"), half(), new MExpression(MExpression::Product, half(), leaf("x"))});
            },
            "lim(x --> 1/2 of (1/2 * x))", "lim(as [ x ] approaches [ 1 / 2 ] of [ (1 / 2) * x ])"},
        // Attached objects write their own two forms, the linear one in brackets that the reader takes
        // for an object.
        {"[sum from [x = 1] to [100] of [xx]]", nullptr, "[sum from [x = 1] to [ 100 ] of [ xx ]]",
            "[sum from [x = 1] to [ 100 ] of [ xx ]]"},
        {"eval(x^2, 1, 2)", nullptr, "[eval [ (x) ^ 2 ] from [[ 1 ]] to [[ 2 ]]]", "eval((x) ^ 2, 1, 2)"},
        {"integral(x^2, x, 0, 1)", nullptr, "[Integral of [ (x) ^ 2 ] from [[ 0 ]] to [[ 1 ]]]",
            "integral((x) ^ 2, 0, 1)"},
        {"vector(v)", nullptr, "v", "vector(v)"},
        {"vector(1, 2)", nullptr, "<1, 2>", "vector(1, 2)"},
        {"vector(x/2, 1, 3)", nullptr, "<x / 2, 1, 3>", "vector(x / 2, 1, 3)"},
        // The error texts.
        {"x|y", nullptr, "Illegal expression 62.7", "# Illegal expression-Error 86 # "},
        {"matrix without its object", [](MExpression& e) { build(e, MExpression::Matrix, {}); },
            "Illegal expression 62.7", "# Illegal expression-Error 86 # "},
        {"kind 12345", [](MExpression& e) { build(e, 12345, {leaf("x")}); }, "UNKNOWN TYPE OF NODE.  E6656.",
            "# UNKNOWN NODE-ERROR 87 #"},
        // Children that do not fit the kind: the linear form refuses, the bracket form writes them.
        {"sin(x, y)",
            [](MExpression& e) {
                build(e, MExpression::Sin, {leaf("x"), leaf("y")});
            },
            "Illegal expression 62.7", "sin(x, y)"},
        {"asin(x, y)",
            [](MExpression& e) {
                build(e, MExpression::ArcSin, {leaf("x"), leaf("y")});
            },
            "Illegal expression 62.7", "asin(x, y)"},
        {"2^", [](MExpression& e) { build(e, MExpression::Power, {leaf("2")}); }, "Illegal expression 62.7",
            "(2 ^ )"},
        {"abs()", [](MExpression& e) { build(e, MExpression::Absolute, {}); }, "Illegal expression 62.7",
            "abs()"},
        {"root(x)", [](MExpression& e) { build(e, MExpression::Root, {leaf("x")}); },
            "Illegal expression 62.7", "root(x)"},
        {"factorial(3, 4)",
            [](MExpression& e) {
                build(e, MExpression::Factorial, {leaf("3"), leaf("4")});
            },
            "Illegal expression 62.7", "factorial(3, 4)"},
        {"compose()", [](MExpression& e) { build(e, MExpression::Composition, {}); },
            "Illegal expression 62.7", "compose()"},
        {"lim(x, 0)",
            [](MExpression& e) {
                build(e, MExpression::Limit, {leaf("x"), leaf("0")});
            },
            "Illegal expression 62.7", "lim(as [ x ] approaches [ 0 ] of )"},
        // A missing child: the linear form keeps its separator.
        {"a + (none) + c",
            [](MExpression& e) {
                build(e, MExpression::Sum, {leaf("a"), leaf("b"), leaf("c")});
                e.replaceChild(1, nullptr);
            },
            "(a +  + c)", "(a + c)"},
        // A power missing its base writes what it has in both forms.
        {"(none) ^ 2",
            [](MExpression& e) {
                build(e, MExpression::Power, {leaf("x"), leaf("2")});
                e.replaceChild(0, nullptr);
            },
            "(2)", nullptr},
    };
    std::set<int> roots;
    for (const Row& row : rows) {
        MExpression e;
        if (row.make)
            row.make(e);
        else
            e = MExpression(row.text);
        roots.insert(e.kind());
        EXPECT_EQ(rawText(e, MExpressionTextForm::Linear), row.linear) << row.text;
        EXPECT_EQ(rawText(e, MExpressionTextForm::Bracket), row.bracket ? row.bracket : row.linear)
            << row.text;
        CString linear;
        writeLinearText(e, linear);
        EXPECT_STREQ(linear.constData(), row.linear) << row.text;
    }
#define KELBOR_EXPECT_KIND_HAS_A_ROW(name, value, arity)                                                     \
    EXPECT_TRUE(roots.count(MExpression::name)) << #name " is the root of no row";
    KELBOR_EXPRESSION_KINDS(KELBOR_EXPECT_KIND_HAS_A_ROW)
#undef KELBOR_EXPECT_KIND_HAS_A_ROW
}

// Past the depth guard both forms write their illegal text in place of the rest of the tree.
TEST(ExpressionTextForms, DepthGuard)
{
    const int depth = MExpression::maxReadDepth + 1;
    MExpression* inner = leaf("x");
    for (int i = 0; i < depth - 1; ++i) {
        auto* sine = new MExpression;
        sine->setKind(MExpression::Sin);
        sine->appendChild(inner);
        inner = sine;
    }
    MExpression root;
    build(root, MExpression::Sin, {inner});
    std::string opening;
    std::string closing(size_t(depth), ')');
    for (int i = 0; i < depth; ++i)
        opening += "sin(";
    EXPECT_EQ(rawText(root, MExpressionTextForm::Linear), opening + "Illegal expression 62.7" + closing);
    EXPECT_EQ(
        rawText(root, MExpressionTextForm::Bracket), opening + "# Illegal expression-Error 86 # " + closing);
}

} // namespace

} // namespace test_mbrackettext
