// The function, root and log rules: the listed edge cases through the rules themselves (and the
// trigonometric ones through the factored simplifier), root extraction checked by value, the
// tree-wide absolute-value operations, and exact trigonometric values judged by SymPy.

#include "../expression/coretrees.h"
#include "sympytext.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "oraclesupport.h"
#include "values/mtransformoptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test_mfunctionrules {

using coretrees::shape;

namespace {

// The angle unit has to be set before a rule runs, since it decides whether sin(30) is an exact
// value, and markRaw keeps a rule from taking the parsed tree as already being in a normal form.
MExpression read(const char* text, int angleUnit = MExpression::Degrees)
{
    MExpression e(text);
    e.setDisplayOption(angleUnit, false);
    e.markRaw();
    return e;
}

std::string applied(
    const char* text, const std::function<void(MExpression&)>& rule, int angleUnit = MExpression::Degrees)
{
    MExpression e = read(text, angleUnit);
    rule(e);
    return shape(e);
}

// Picks the A rule by the kind of the root node, so one table column can serve six kinds of
// expression. It returns void because FAIL() leaves the function with a plain return.
void ruleA(MExpression& e)
{
    switch (e.kind()) {
    case MExpression::Absolute:
        e.simplifyAbsA(nullptr);
        break;
    case MExpression::GreatestInteger:
        e.simplifyGreatestIntegerA(nullptr);
        break;
    case MExpression::Factorial:
        e.simplifyFactorialA(nullptr);
        break;
    case MExpression::Permutations:
        e.simplifyPermutationsA(nullptr);
        break;
    case MExpression::Combinations:
        e.simplifyCombinationsA(nullptr);
        break;
    case MExpression::Norm:
        e.simplifyNormA(nullptr);
        break;
    default:
        FAIL() << "no A rule for kind " << e.kind();
    }
}

void ruleB(MExpression& e)
{
    e.simplifyFactored(nullptr);
}

struct Row
{
    const char* text;
    std::function<void(MExpression&)> rule;
    int angleUnit;
    // A leading = asks for comparison with the expression parsed from the rest of the text;
    // otherwise the string must equal the shape.
    const char* expected;
};

} // namespace

TEST(FunctionRules, EdgeCases)
{
    // The wrappers give members with different parameters one signature and drop their results;
    // the values returned by the log and root rules are checked in the next test.
    const auto collapse = [](MExpression& e) { e.collapseNestedAbs(); };
    const auto logIdentities = [](MExpression& e) { e.applyLogIdentities(); };
    const auto rootIdentities = [](MExpression& e) { e.applyRootIdentities(nullptr); };
    const auto nestedRoots = [](MExpression& e) { e.mergeNestedRoots(nullptr); };
    const auto doubleNegation = [](MExpression& e) { e.removeDoubleNegation(); };
    const auto trigB = [](MExpression& e) { e.simplifyTrigB(); };
    const auto inverseTrigB = [](MExpression& e) { e.simplifyInverseTrigB(); };
    const int deg = MExpression::Degrees;
    const int rad = MExpression::Radians;
    // The first argument of log is the base and of root the index. Undefined input gives ILLEGAL,
    // such as log(1,5) with base 1, while input that is merely undecided keeps its node. 12! =
    // 479001600 still fits an int but 13! = 6227020800 does not, so Factorial(13) stays. For
    // factorial(2+3) the A rule computes only the argument and stops at Factorial(5). Nested
    // indices multiply: 3 * 2 = 6 and 2 * 2 * 2 = 8.
    const Row rows[] = {
        {"abs(-3)", ruleA, deg, "3"},
        {"abs(-3)", ruleB, deg, "3"},
        {"abs(2-5)", ruleA, deg, "3"},
        {"abs(x^2)", ruleA, deg, "xx"},
        {"abs(x^2)", ruleB, deg, "xx"},
        {"abs(x-1)", ruleA, deg, "Absolute(Sum(x, -1))"},
        {"abs(x-1)", ruleB, deg, "Absolute(Sum(x, -1))"},
        {"abs(abs(x))", collapse, deg, "Absolute(x)"},
        {"abs(abs(abs(x)))", ruleA, deg, "Absolute(x)"},
        {"floor(2.7)", ruleA, deg, "2"},
        {"floor(2.7)", ruleB, deg, "2"},
        {"floor(-2.5)", ruleA, deg, "-3"},
        {"floor(int(y)+1)", ruleA, deg, "=floor(y)+1"},
        {"floor(int(y)+1)", ruleB, deg, "Sum(GreatestInteger(y), 1)"},
        {"floor(x)", ruleA, deg, "GreatestInteger(x)"},
        // Beyond the int range the bracket stays rather than saturating to 2147483647.
        {"floor(2147483648.5)", ruleA, deg, "GreatestInteger(2147483648.5)"},
        {"factorial(5)", ruleA, deg, "120"},
        {"factorial(5)", ruleB, deg, "120"},
        {"factorial(13)", ruleA, deg, "Factorial(13)"},
        {"factorial(2+3)", ruleA, deg, "Factorial(5)"},
        {"perm(5,2)", ruleA, deg, "20"},
        {"perm(5,2)", ruleB, deg, "20"},
        {"comb(5,2)", ruleA, deg, "10"},
        {"comb(5,2)", ruleB, deg, "10"},
        {"comb(2,5)", ruleA, deg, "Combinations(2, 5)"},
        {"norm(x)", ruleA, deg, "Norm(x)"},
        {"norm(x)", ruleB, deg, "Norm(x)"},
        {"sin(30)", ruleB, deg, "Quotient(1, 2)"},
        {"sin(30)", trigB, deg, "Quotient(1, 2)"},
        {"sin(pi/6)", ruleB, rad, "Quotient(1, 2)"},
        {"sin(x)", ruleB, deg, "Sin(x)"},
        {"sin(x)", trigB, deg, "Sin(x)"},
        // pi is a variable under degrees.
        {"sin(pi)", trigB, deg, "Sin(PI)"},
        {"tan(90)", ruleB, deg, "ILLEGAL"},
        {"sin(17)", ruleB, deg, "Sin(17)"},
        {"arcsin(1/2)", ruleB, deg, "30"},
        {"arcsin(1/2)", inverseTrigB, deg, "30"},
        {"arcsin(1/2)", ruleB, rad, "Quotient(PI, 6)"},
        {"arcsin(1/2)", inverseTrigB, rad, "Quotient(PI, 6)"},
        {"arcsin(x)", ruleB, rad, "ArcSin(x)"},
        {"arccos(pi)", inverseTrigB, deg, "ArcCos(PI)"},
        {"log(1,5)", logIdentities, deg, "ILLEGAL"},
        {"log(2,0)", logIdentities, deg, "ILLEGAL"},
        {"log(-2,8)", logIdentities, deg, "ILLEGAL"},
        {"log(7,1)", logIdentities, deg, "0"},
        {"log(2,x)", logIdentities, deg, "Log(2, x)"},
        {"root(0,x)", rootIdentities, deg, "ILLEGAL"},
        {"root(1,x)", rootIdentities, deg, "x"},
        {"root(2,0)", rootIdentities, deg, "0"},
        {"root(3,1)", rootIdentities, deg, "1"},
        {"root(-2,0)", rootIdentities, deg, "ILLEGAL"},
        {"root(2,x)", rootIdentities, deg, "Root(2, x)"},
        {"root(3,root(2,x))", nestedRoots, deg, "Root(6, x)"},
        {"root(2,root(2,root(2,x)))", nestedRoots, deg, "Root(8, x)"},
        {"(-1)*(-2)*x", doubleNegation, deg, "Product(2, x)"},
        {"(-1)*x", doubleNegation, deg, "Product(-1, x)"},
    };
    for (const Row& row : rows) {
        if (row.expected[0] == '=') {
            MExpression e = read(row.text, row.angleUnit);
            row.rule(e);
            EXPECT_TRUE(e == read(row.expected + 1)) << row.text << " -> " << shape(e);
        } else {
            EXPECT_EQ(applied(row.text, row.rule, row.angleUnit), row.expected) << row.text;
        }
    }

    // Built by hand: the tree holds order, function, variable.
    const MExpression f = coretrees::leaf("f"), x = coretrees::leaf("x"), y = coretrees::leaf("y");
    MExpression inner, outer;
    makeDerivative(inner, f, x, 2);
    makeDerivative(outer, inner, x, 1);
    // Orders add up when both derivatives are taken in the same variable: 2 + 1 = 3.
    EXPECT_TRUE(outer.mergeNestedLeibniz());
    EXPECT_EQ(shape(outer), "LeibnizNotation(3, f, x)");
    makeDerivative(inner, f, y, 2);
    makeDerivative(outer, inner, x, 1);
    // With y inside and x outside there is no single order to write, so the rule declines and must
    // leave both levels as they were.
    EXPECT_FALSE(outer.mergeNestedLeibniz());
    EXPECT_EQ(shape(outer), "LeibnizNotation(1, LeibnizNotation(2, f, y), x)");
}

// The return value says whether the tree was changed, and turning log(1,5) into ILLEGAL counts as
// a change. A rule called on a node of another kind, here a sum, must decline rather than fail.
TEST(FunctionRules, LogAndRootIdentitiesReportWhatTheyDid)
{
    for (const char* changed : {"log(1,5)", "log(7,1)"}) {
        MExpression e = read(changed);
        EXPECT_TRUE(e.applyLogIdentities()) << changed;
    }
    MExpression log = read("log(2,x)");
    EXPECT_FALSE(log.applyLogIdentities());
    MExpression root = read("Root(2,x)");
    EXPECT_FALSE(root.applyRootIdentities(nullptr));
    MExpression notRoot = read("x+1");
    EXPECT_FALSE(notRoot.applyRootIdentities(nullptr));
    EXPECT_FALSE(notRoot.applyLogIdentities());
}

TEST(FunctionRules, SplitRootOfQuotient)
{
    struct Case
    {
        const char* text;
        char letter;
        int mode;
        bool split;
    };
    const Case cases[] = {
        {"root(2, x/4)", 'x', MExpression::ExpandedMode, true},
        {"root(2, x/4)", 'x', MExpression::FactoredMode, true},
        {"root(3, 8/y)", 'y', MExpression::ExpandedMode, true},
        {"root(2, 3/4)", 'x', MExpression::ExpandedMode, true},
        {"root(2, x)", 'x', MExpression::ExpandedMode, false},
        {"root(2, x+1)", 'x', MExpression::FactoredMode, false},
    };
    for (const Case& c : cases) {
        MExpression e = read(c.text);
        const std::string before = shape(e);
        double x0 = 0.0;
        // The value is taken before the rule overwrites e. For root(2, x/4) at 2.5 it is
        // sqrt(0.625), about 0.7906, the same as sqrt(2.5) / 2 after the split.
        ASSERT_TRUE(e.evaluate(x0, c.letter, 2.5)) << c.text;
        EXPECT_EQ(e.splitRootOfQuotient(c.mode, nullptr), c.split) << c.text;
        // A declined split must leave no half-finished change behind, which comparing values alone
        // would not reveal.
        if (!c.split) {
            EXPECT_EQ(shape(e), before) << c.text;
            continue;
        }
        EXPECT_EQ(e.kind(), MExpression::Quotient) << c.text << " -> " << shape(e);
        double x1 = 0.0;
        ASSERT_TRUE(e.evaluate(x1, c.letter, 2.5)) << shape(e);
        EXPECT_NEAR(x0, x1, 1e-12) << c.text;
    }
}

// The exponent is divided by n: the quotient goes outside and the remainder stays inside, so for n
// = 2 the power 7 = 2 * 3 + 1 gives a cube outside and the base inside. Bars are added for an even
// root when the option is on and the outside power is odd; x^5 leaves the square of x outside and
// needs none.
TEST(FunctionRules, ExtractRootKeepsTheValue)
{
    struct Case
    {
        const char* text;
        int n;
        bool absOption;
        const char* outside;
        const char* inside;
    };
    const Case cases[] = {
        {"x^5", 2, true, "Power(x, 2)", "x"},
        {"(x+1)^3", 2, true, "Absolute(Sum(x, 1))", "Sum(x, 1)"},
        {"(x+1)^3", 2, false, "Sum(x, 1)", "Sum(x, 1)"},
        {"(x+1)^7", 2, true, "Absolute(Power(Sum(x, 1), 3))", "Sum(x, 1)"},
        {"(x+1)^7", 3, true, "Power(Sum(x, 1), 2)", "Sum(x, 1)"},
        {"(x+1)^6", 3, true, "Power(Sum(x, 1), 2)", "1"},
        {"(x+1)^1", 2, true, "1", "Sum(x, 1)"},
        {"(x+1)^0", 2, true, "1", "1"},
        // Negative powers stay whole: 1 outside and 1 inside would lose the value.
        {"(x+1)^(-3)", 2, true, "1", "Power(Sum(x, 1), -3)"},
        {"sin(x)", 2, true, "1", "Sin(x)"},
        {"(x+1)^x", 2, true, "1", "Power(Sum(x, 1), x)"},
    };
    for (const Case& c : cases) {
        const MExpression e = read(c.text);
        MTransformOptions options;
        options.absForEvenRoots = c.absOption ? 1 : 0;
        MExpression outside, inside;
        e.extractRoot(c.n, outside, inside, &options);
        EXPECT_EQ(shape(outside), c.outside) << c.text << " n=" << c.n;
        EXPECT_EQ(shape(inside), c.inside) << c.text << " n=" << c.n;
        // outside^n * inside is the node again, at points where the bars matter.
        for (double x : {-2.7, 0.6, 3.1}) {
            double whole = 0.0, out = 0.0, in = 0.0;
            // A point without a real value is passed over. For (x+1)^x at -2.7 the base is -1.7
            // under a fractional exponent.
            if (!e.evaluate(whole, 'x', x))
                continue;
            ASSERT_TRUE(outside.evaluate(out, 'x', x) && inside.evaluate(in, 'x', x)) << c.text;
            // For (x+1)^3 at -2.7 with bars this is 1.7^2 * (-1.7) = -4.913, which equals
            // (-1.7)^3.
            const double rebuilt = std::pow(out, c.n) * in;
            if (c.absOption || c.n % 2 != 0) {
                EXPECT_NEAR(rebuilt, whole, 1e-9 * std::max(1.0, std::fabs(whole))) << c.text << " at " << x;
            }
        }
    }
    MExpression outside, inside;
    // A term with a number in front is split as well: 8x^3 is (2x)^3, so nothing but 1 stays under
    // the cube root. Null stands for no options.
    MExpression(MTerm(MNumber(8), MVariableEntry('x', 3))).extractRoot(3, outside, inside, nullptr);
    EXPECT_EQ(shape(outside), "Product(2, x)");
    EXPECT_EQ(shape(inside), "1");
}

// An absolute value whose content has a sign at the point is replaced by the content or its
// negative. Content in another letter has no sign there and keeps its bars, so abs(y)+abs(x) is
// changed and still holds an absolute value.
TEST(FunctionRules, ResolveAbsAtAPoint)
{
    struct Case
    {
        const char* text;
        double x;
        bool changed;
        bool absLeft;
    };
    // Nested bars have to be resolved too: at x = 1, abs(x) is x, and x - 3 = -2 is negative, so
    // the third case keeps its value 4.
    const Case cases[] = {
        {"abs(x-1)+abs(x+2)", 0.0, true, false},
        {"abs(x-1)", 3.0, true, false},
        {"abs(abs(x)-3)*2", 1.0, true, false},
        {"abs(y)+x", 0.5, false, true},
        {"abs(y)+abs(x)", -0.5, true, true},
        {"x+1", 0.5, false, false},
    };
    for (const Case& c : cases) {
        MExpression e = read(c.text);
        double before = 0.0;
        // An expression that contains y has no value from x alone; such cases are judged only by
        // the two flags.
        const bool hasValue = e.evaluate(before, 'x', c.x);
        EXPECT_EQ(e.resolveAbsAt('x', c.x), c.changed) << c.text;
        EXPECT_EQ(e.hasNodeOfKind(MExpression::Absolute), c.absLeft) << c.text << " -> " << shape(e);
        double after = 0.0;
        if (hasValue) {
            ASSERT_TRUE(e.evaluate(after, 'x', c.x)) << shape(e);
            EXPECT_NEAR(before, after, 1e-12) << c.text;
        }
    }
    MExpression negative = read("abs(x-1)");
    negative.resolveAbsAt('x', 0.0);
    // x - 1 is -1 at 0, so the content is multiplied by -1; the product is left as it is and not
    // multiplied out to 1 - x.
    EXPECT_EQ(shape(negative), "Product(Sum(x, -1), -1)");
}

// Bars are dropped here without asking for a sign, so unlike resolveAbsAt the operation can change
// the value: abs(x)+abs(abs(y)-1)*2 becomes x + 2(y-1) = x+2y-2.
TEST(FunctionRules, RemoveAbsoluteValuesAndNegate)
{
    MExpression e = read("abs(x)+abs(abs(y)-1)*2");
    e.simplifyExpanded(nullptr);
    e.removeAbsoluteValues();
    EXPECT_FALSE(e.hasNodeOfKind(MExpression::Absolute)) << shape(e);
    // Dropping bars can leave terms that would combine further, so the tree must not go on
    // claiming the normal form that simplifyExpanded gave it.
    EXPECT_EQ(e.normalFormState(), MExpression::NormalRaw);
    EXPECT_TRUE(e == read("x+2y-2")) << shape(e);

    MExpression n = read("x-1");
    n.negateAndTransform(MTransformOp::ExpandedForm, nullptr);
    EXPECT_TRUE(n == read("1-x")) << shape(n);
}

// Exact values of the factored simplifier at every table angle, in both units, and the principal
// angles of the inverse functions, checked by SymPy.
TEST(FunctionRules, ExactTrigValuesAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    static const char* const names[] = {"sin", "cos", "tan", "sec", "csc", "cot"};
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    const std::string scriptPath = oracle.path("check.py");
    int lines = 0;
    {
        std::ofstream& out = oracle.cases();
        for (const char* name : names) {
            for (int d = -90; d <= 360; d += 15) {
                for (int unit : {MExpression::Degrees, MExpression::Radians}) {
                    char text[64];
                    if (unit == MExpression::Degrees)
                        std::snprintf(text, sizeof text, "%s(%d)", name, d);
                    else
                        std::snprintf(text, sizeof text, "%s(%d*pi/180)", name, d);
                    MExpression e = read(text, unit);
                    e.simplifyFactored(nullptr);
                    // At a pole such as tan(90) the tree becomes invalid, and the word ILLEGAL is
                    // what the script expects when SymPy finds no finite value.
                    const std::string got = e.isValid() ? sympyText(e) : "ILLEGAL";
                    // The radian text is read by SymPy as it stands; degrees are converted.
                    out << "T\t" << text << '\t' << name << '\t' << d << '\t' << got << '\n';
                    ++lines;
                }
            }
        }
        static const char* const values[]
            = {"0", "1", "-1", "1/2", "-1/2", "sqrt(2)/2", "-sqrt(2)/2", "sqrt(3)/2", "-sqrt(3)/2", "sqrt(3)",
                "-sqrt(3)", "sqrt(3)/3", "2", "-2", "sqrt(2)", "2*sqrt(3)/3"};
        static const char* const inverses[] = {"asin", "acos", "atan", "asec", "acsc", "acot"};
        for (int f = 0; f < 6; ++f) {
            for (const char* v : values) {
                const std::string text = std::string(inverses[f]) + "(" + v + ")";
                // SymPy's inverse functions answer in radians, so these trees are read in radians
                // too.
                MExpression e = read(text.c_str(), MExpression::Radians);
                e.simplifyFactored(nullptr);
                // Only results headed by a quotient, term or product are sent on as angles. An
                // inverse function that stays unresolved adds no line, and so lines is raised
                // inside the condition.
                if (e.kind() == MExpression::Quotient || e.kind() == MExpression::TermLeaf
                    || e.kind() == MExpression::Product) {
                    out << "I\t" << inverses[f] << '\t' << v << '\t' << sympyText(e) << '\n';
                    ++lines;
                }
            }
        }
    }
    // The direct functions alone give 6 names * 31 angles * 2 units = 372 lines, so a count below
    // the limit means that the loops did not run in full.
    ASSERT_GT(lines, 300);
    {
        // The inner block closes the stream, so the script is complete on disk before Python opens
        // it.
        std::ofstream py(scriptPath);
        py << "import sys\n"
              "from sympy import *\n"
              "x = Symbol('x')\n"
              "bad = 0\n"
              "for line in open(sys.argv[1]):\n"
              "    p = line.rstrip('\\n').split('\\t')\n"
              "    if p[0] == 'T':\n"
              "        name, d, got = p[2], int(p[3]), p[4]\n"
              "        want = simplify(sympify(name + '(' + str(d) + '*pi/180)'))\n"
              "        if want.has(zoo) or want.has(nan):\n"
              "            ok = got == 'ILLEGAL'\n"
              "        elif got == 'ILLEGAL':\n"
              "            ok = False\n"
              "        else:\n"
              "            ok = simplify(sympify(got) - want) == 0\n"
              "    else:\n"
              "        f, v, got = p[1], p[2], p[3]\n"
              "        g = sympify(got)\n"
              "        if f == 'acot':\n"
              "            # The principal angle of the cotangent lies in (0, pi) here.\n"
              "            ok = simplify(cot(g) - sympify(v)) == 0 and 0 < g < pi\n"
              "        else:\n"
              "            ok = simplify(g - sympify(f + '(' + v + ')')) == 0\n"
              "    if not ok:\n"
              "        bad += 1\n"
              "        print('WRONG', line.strip())\n"
              "print('checked', len(open(sys.argv[1]).readlines()), 'wrong', bad)\n";
    }
    EXPECT_TRUE(testsupport::judgedRight(oracle.judgeWith(scriptPath), lines));
}

} // namespace test_mfunctionrules
