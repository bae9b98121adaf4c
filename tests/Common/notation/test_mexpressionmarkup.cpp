/*
 * Checks the LaTeX and AsciiMath text that expression trees write through markup(). A table of
 * small trees, each built on demand by a lambda, is compared with exact strings where a row gives
 * them. The same table is then written under six combinations of the notation preferences, and the
 * collected texts go to pdflatex and MathJax, so a row without expected strings is still tested.
 * The remaining tests cover what the table cannot: changes of preference, sign style, limits,
 * writers called on the wrong kind and very deep trees. The preferences are shared state, so they
 * must be set before markup() is called and put back after each test.
 */
#include "notation/mexpressionmarkup.h"
#include "notation/mnotationpreferences.h"
#include "values/mmarkup.h"

#include "markupcheck.h"
#include "nodetrees.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mexpressionmarkup {

namespace {

using K = MExpression;
constexpr MarkupFormat kLatex = MarkupFormat::Latex;
constexpr MarkupFormat kAscii = MarkupFormat::AsciiMath;

// Copies by explicit length, so the result does not depend on a terminating zero. As a std::string
// it compares by content with the expected literals and is printed readably when a check fails.
std::string str(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

using namespace testsupport::nodetrees;

// Hands back the pointer it was given, so an option can be set in the middle of a nested build
// expression. Ownership does not change: whoever receives the result still has to delete the tree.
MExpression* styled(MExpression* e, int code)
{
    e->setDisplayOption(code, true);
    return e;
}

// One row of the table. The tree is held as a recipe and not as an object, because the tests run
// the table several times and delete each tree after writing it. A row with both strings null
// still counts: its texts go to the external readers.
struct Case
{
    // Streamed into the failure message, since the checks run in a loop and would not otherwise
    // say which row failed.
    const char* name;
    // Gives a new tree on each call, and the caller owns it; the tests put it straight into a
    // unique_ptr.
    std::function<MExpression*()> build;
    const char* latex; // nullptr: only checked by MathJax
    // As with the LaTeX text, nullptr leaves out the exact comparison only; the AsciiMath text is
    // still passed to the MathJax test.
    const char* ascii;
};

// Notation preferences are process-wide: each test that changes them puts the defaults back.
class ExpressionMarkupTest : public ::testing::Test
{
protected:
    // Runs once, ahead of the first test of the suite, so the symbols are set up before any markup
    // is written here.
    static void SetUpTestSuite() { initAsciiMathSymbols(); }
    // Runs after a failed or skipped test too. The preference loops end with greatest-integer
    // style 3, so without this reset a later run of the table would get \lfloor x\rfloor where it
    // expects [x].
    void TearDown() override
    {
        // Style 1 is the plain bracket form, [x], that the table expects.
        setGreatIntStyle(1);
        // Style 1 is the function form, such as P(n,3); style 0 writes subscripts around the
        // letter instead.
        setCombinatoricsStyle(1);
    }
};

// Covers every node kind the writer has, the sign, product-sign and parenthesis rules.
std::vector<Case> corpus()
{
    // The expected strings are exact, down to spaces and braces. Two digits need a product sign,
    // as 2 times 3 would otherwise read 23, while 2(x+1) needs none. TeX takes one token after
    // "^", so the exponent 12 is braced as x^{12}; AsciiMath reads a whole number, so x^12 is
    // enough. Single-token arguments drop their braces, as in \frac x2, where the space ends the
    // command name. A new row is picked up by the table test and by both reader tests.
    return {
        {"leaf", [] { return t("3x"); }, "3x", "3x"},
        {"sum with negative", [] { return node(K::Sum, t("x"), n(-3)); }, "x-3", "x-3"},
        {"sum three", [] { return node(K::Sum, t("2x"), t("-y"), n(5)); }, "2x-y+5", "2x-y+5"},
        {"sign301 first summand",
            [] {
                // The option is set on the sum, not on the quotient that holds the negative
                // constant. No text is fixed here; the sign style test below checks that the first
                // summand opens with a parenthesis.
                return styled(
                    node(K::Sum, node(K::Quotient, n(-1), n(2)), t("x")), K::NegativeConstantsParenthesized);
            },
            nullptr, nullptr},
        {"product dot", [] { return node(K::Product, n(2), node(K::Sum, t("x"), n(1))); }, "2(x+1)",
            "2(x+1)"},
        {"product of sums",
            [] { return node(K::Product, node(K::Sum, t("x"), n(1)), node(K::Sum, t("x"), n(-1))); }, nullptr,
            "(x+1)(x-1)"},
        {"product numbers", [] { return node(K::Product, n(2), n(3)); }, "2\\cdot3", "2*3"},
        {"product cross", [] { return styled(node(K::Product, n(2), n(3)), K::ProductCross); }, "2\\times3",
            "2xx3"},
        {"product 203 unit", [] { return styled(node(K::Product, n(1), t("x")), K::ProductParenthesized); },
            "x", "x"},
        {"product 203 minus one",
            [] { return styled(node(K::Product, n(-1), t("x")), K::ProductParenthesized); }, "(-1)(x)",
            "(-1)(x)"},
        {"product unit minus", [] { return node(K::Product, n(-1), node(K::Sin, t("x"))); }, nullptr,
            nullptr},
        {"product factorials",
            [] { return node(K::Product, node(K::Factorial, t("n")), node(K::Factorial, t("k"))); }, "n!k!",
            "n!k!"},
        {"product factorial and leaf", [] { return node(K::Product, t("x"), node(K::Factorial, t("n"))); },
            "x\\cdot n!", "x*n!"},
        {"quotient stacked", [] { return node(K::Quotient, t("x"), n(2)); }, "\\frac x2", "x/2"},
        {"quotient pulled sign", [] { return node(K::Quotient, t("-x"), n(2)); }, "-\\frac x2", "-x/2"},
        {"quotient of sums",
            [] { return node(K::Quotient, node(K::Sum, t("x"), n(1)), node(K::Sum, t("x"), n(-1))); },
            "\\frac{x+1}{x-1}", "(x+1)/(x-1)"},
        {"quotient division sign", [] { return styled(node(K::Quotient, t("x"), n(2)), K::QuotientInline); },
            "x\\div2", "x-:2"},
        {"quotient division of sum",
            [] { return styled(node(K::Quotient, node(K::Sum, t("x"), n(1)), n(2)), K::QuotientInline); },
            "(x+1)\\div2", nullptr},
        {"power", [] { return node(K::Power, t("x"), n(2)); }, "x^2", "x^2"},
        {"power long", [] { return node(K::Power, t("x"), n(12)); }, "x^{12}", "x^12"},
        {"power of sum", [] { return node(K::Power, node(K::Sum, t("x"), n(1)), t("n")); }, "(x+1)^n",
            "(x+1)^n"},
        {"power sum exponent", [] { return node(K::Power, n(2), node(K::Sum, t("x"), n(1))); }, "2^{x+1}",
            "2^(x+1)"},
        {"trig power", [] { return node(K::Power, node(K::Sin, t("x")), n(2)); }, "\\sin^2x", "sin^2x"},
        {"trig", [] { return node(K::Cos, t("x")); }, "\\cos x", "cosx"},
        {"trig of sum", [] { return node(K::Tan, node(K::Sum, t("x"), n(1))); }, nullptr, "tan(x+1)"},
        {"trig of quotient", [] { return node(K::Sin, node(K::Quotient, t("x"), n(2))); }, nullptr,
            "sinfrac(x)(2)"},
        {"inverse trig", [] { return node(K::ArcSin, t("x")); }, "\\sin^{-1}x", "sin^-1x"},
        // A function's argument is bracketed where a reader would take the function for less of
        // the expression: before a power or factorial of a bracket, before further factors, and
        // in AsciiMath before a script.
        {"trig of power of bracket",
            [] { return node(K::Tan, node(K::Power, node(K::Quotient, t("x"), t("5x")), n(2))); },
            "\\tan\\left(\\left(\\frac x{5x}\\right)^2\\right)", "tan((x/(5x))^2)"},
        {"trig of power of sum",
            [] { return node(K::Sin, node(K::Power, node(K::Sum, t("x"), n(1)), n(2))); },
            "\\sin\\left((x+1)^2\\right)", "sin((x+1)^2)"},
        {"trig of power of abs", [] { return node(K::Cos, node(K::Power, node(K::Absolute, t("x")), n(3))); },
            "\\cos\\left(|x|^3\\right)", "cos(|x|^3)"},
        {"trig of factorial of sum",
            [] { return node(K::Sin, node(K::Factorial, node(K::Sum, t("n"), n(1)))); }, "\\sin((n+1)!)",
            "sin((n+1)!)"},
        {"log of power of bracket",
            [] { return node(K::Log, n(2), node(K::Power, node(K::Sum, t("x"), n(1)), n(2))); },
            "\\log_2\\left((x+1)^2\\right)", "log_2((x+1)^2)"},
        {"trig of plain power", [] { return node(K::Sin, node(K::Power, t("x"), n(2))); }, "\\sin x^2",
            "sin(x^2)"},
        {"trig of subscripted leaf", [] { return node(K::Sin, t("x_1")); }, "\\sin x_1", "sin(x_1)"},
        {"trig then factor", [] { return node(K::Product, node(K::Tan, n(9)), t("x")); }, "\\tan(9)\\cdot x",
            "tan(9)*x"},
        {"trig then trig", [] { return node(K::Product, node(K::Sin, t("x")), node(K::Cos, t("x"))); },
            "\\sin(x)\\cos x", "sin(x)cosx"},
        {"trig power then factor",
            [] { return node(K::Product, node(K::Power, node(K::Sin, t("x")), n(2)), t("y")); },
            "\\sin^2(x)\\cdot y", "sin^2(x)*y"},
        {"log then factor", [] { return node(K::Product, node(K::Log, n(2), t("x")), t("y")); },
            "\\log_2(x)\\cdot y", "log_2(x)*y"},
        {"inverse trig then factor", [] { return node(K::Product, node(K::ArcTan, t("x")), t("y")); },
            "\\tan^{-1}(x)\\cdot y", "tan^-1(x)*y"},
        {"factor then trig", [] { return node(K::Product, t("x"), node(K::Sin, t("x"))); }, "x\\sin x",
            "xsinx"},
        {"bracketed argument then factor",
            [] { return node(K::Product, node(K::Sin, node(K::Sum, t("x"), n(1))), t("y")); },
            "\\sin(x+1)\\cdot y", "sin(x+1)*y"},
        {"inverse sec", [] { return node(K::ArcSec, t("x")); }, nullptr, nullptr},
        {"abs", [] { return node(K::Absolute, t("x")); }, "|x|", "|x|"},
        {"abs of abs", [] { return node(K::Absolute, node(K::Sum, node(K::Absolute, t("x")), n(1))); },
            nullptr, "abs(|x|+1)"},
        {"abs stretched", [] { return node(K::Absolute, node(K::Quotient, t("x"), n(2))); },
            "\\left|\\frac x2\\right|", nullptr},
        {"norm", [] { return node(K::Norm, t("v")); }, "|v|", "|v|"},
        {"square root", [] { return node(K::Root, n(2), node(K::Sum, t("x"), n(1))); }, "\\sqrt{x+1}",
            "sqrt(x+1)"},
        {"cube root", [] { return node(K::Root, n(3), t("x")); }, "\\sqrt[3]x", "root(3)(x)"},
        {"root of root", [] { return node(K::Root, n(2), node(K::Root, n(2), t("x"))); }, "\\sqrt{\\sqrt x}",
            nullptr},
        // After a root index, "^" and "_" TeX takes one token: commands with arguments are braced.
        {"cube root of fraction", [] { return node(K::Root, n(3), node(K::Quotient, n(3), t("x"))); },
            "\\sqrt[3]{\\frac3x}", "root(3)(3/x)"},
        {"square root of fraction", [] { return node(K::Root, n(2), node(K::Quotient, n(3), t("x"))); },
            "\\sqrt{\\frac3x}", "sqrt(3/x)"},
        {"root exponent", [] { return node(K::Power, t("e"), node(K::Root, n(2), t("x"))); }, "e^{\\sqrt x}",
            "e^sqrt(x)"},
        {"fraction exponent", [] { return node(K::Power, t("x"), node(K::Quotient, n(1), n(2))); },
            "x^{\\frac12}", "x^(1/2)"},
        {"root log base", [] { return node(K::Log, node(K::Root, n(3), t("x")), t("y")); },
            "\\log_{\\sqrt[3]x}y", nullptr},
        {"log ten", [] { return node(K::Log, n(10), t("x")); }, "\\log x", "logx"},
        {"log e", [] { return node(K::Log, t("e"), t("x")); }, "\\ln x", "lnx"},
        {"log base", [] { return node(K::Log, n(2), t("x")); }, "\\log_2x", "log_2x"},
        {"log base long", [] { return node(K::Log, n(16), node(K::Sum, t("x"), n(1))); }, nullptr, nullptr},
        {"limit", [] { return node(K::Limit, t("x"), n(0), node(K::Sin, t("x"))); }, nullptr, nullptr},
        {"limit left", [] { return node(K::Limit, t("x"), n(0), node(K::Quotient, n(1), t("x")), n(-1)); },
            nullptr, nullptr},
        {"limit right at power",
            [] { return node(K::Limit, t("x"), node(K::Power, n(2), n(3)), t("x"), n(1)); }, nullptr,
            nullptr},
        {"limit invalid", [] { return node(K::Limit, t("x"), n(0)); }, nullptr, nullptr},
        {"composition", [] { return node(K::Composition, t("f"), t("g")); }, "f\\circ g", "f@g"},
        {"composition of sum", [] { return node(K::Composition, t("f"), node(K::Sum, t("x"), n(1))); },
            nullptr, nullptr},
        {"lagrange 2", [] { return node(K::PrimeNotation, n(2), t("f")); }, "f''", "f^\u2033"},
        {"lagrange 3", [] { return node(K::PrimeNotation, n(3), t("y")); }, nullptr, nullptr},
        {"lagrange 4", [] { return node(K::PrimeNotation, n(4), t("f")); }, "f^{(4)}", "f^((4))"},
        {"lagrange of sum", [] { return node(K::PrimeNotation, n(1), node(K::Sum, t("x"), n(1))); }, nullptr,
            nullptr},
        {"leibniz", [] { return node(K::LeibnizNotation, n(1), t("y"), t("x")); }, "\\frac{dy}{dx}",
            "(d y)/(d x)"},
        {"leibniz 2", [] { return node(K::LeibnizNotation, n(2), t("y"), t("x")); }, nullptr, nullptr},
        {"leibniz of sum",
            [] {
                // The children are the order, the expression differentiated and the variable, as
                // the plain row shows: 1, y, x gives dy/dx. Here a sum stands in the place of y.
                return node(
                    K::LeibnizNotation, n(1), node(K::Sum, node(K::Power, t("x"), n(2)), n(1)), t("x"));
            },
            nullptr, nullptr},
        {"greatest integer", [] { return node(K::GreatestInteger, t("x")); }, "[x]", "[x]"},
        {"greatest integer stretched",
            [] { return node(K::GreatestInteger, node(K::Quotient, t("x"), n(2))); }, nullptr, nullptr},
        {"factorial", [] { return node(K::Factorial, t("n")); }, "n!", "n!"},
        {"factorial of sum", [] { return node(K::Factorial, node(K::Sum, t("n"), n(1))); }, nullptr,
            "(n+1)!"},
        {"permutations", [] { return node(K::Permutations, t("n"), n(3)); }, "P(n,3)", "P(n,3)"},
        {"combinations", [] { return node(K::Combinations, n(10), node(K::Sum, t("k"), n(1))); }, nullptr,
            nullptr},
        {"illegal", [] { return new MExpression(K::Illegal, nullptr, nullptr); },
            "\\text{Illegal Expression}", "text(Illegal Expression)"},
        {"attached without object", [] { return new MExpression(K::Matrix, nullptr, nullptr); }, nullptr,
            nullptr},
        {"nested quotient in power",
            [] { return node(K::Power, node(K::Quotient, t("x"), n(2)), node(K::Quotient, n(1), n(3))); },
            nullptr, nullptr},
        {"product quotient and sum",
            [] { return node(K::Product, node(K::Quotient, n(1), n(2)), node(K::Sum, t("x"), n(1))); },
            nullptr, nullptr},
    };
}

// Runs under the default preferences, which the greatest-integer and permutation rows rely on.
TEST_F(ExpressionMarkupTest, WritesEachKindAsExpected)
{
    for (const Case& c : corpus()) {
        // Frees the tree at the end of each pass. The checks are EXPECT and not ASSERT, so one
        // wrong row does not hide the rows after it.
        std::unique_ptr<MExpression> e(c.build());
        // The test for null is required: comparing a std::string with a null char pointer is
        // undefined.
        if (c.latex) {
            EXPECT_EQ(str(e->markup(kLatex)), c.latex) << c.name;
        }
        if (c.ascii) {
            EXPECT_EQ(str(e->markup(kAscii)), c.ascii) << c.name;
        }
    }
}

// Every LaTeX text of the corpus, under every notation preference, compiles.
TEST_F(ExpressionMarkupTest, PdflatexCompilesEveryString)
{
    // GTEST_SKIP returns from the test, so nothing below runs and the result is reported as
    // skipped, not failed.
    if (!testsupport::pdflatexAvailable())
        GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps.sh installs it)";
    QStringList latex;
    // Three greatest-integer styles times two combinatorics styles give six passes over the table.
    for (int great = 1; great <= 3; ++great) {
        for (int comb = 0; comb <= 1; ++comb) {
            // Must come before markup() below, because the preference is read when the text is
            // written.
            setGreatIntStyle(great);
            setCombinatoricsStyle(comb);
            for (const Case& c : corpus()) {
                std::unique_ptr<MExpression> e(c.build());
                latex << QString::fromUtf8(e->markup(kLatex).toByteArray());
            }
        }
    }
    // Rows that do not depend on a preference give the same text in all six passes; "3x" is
    // collected six times and kept once. This keeps the compile small.
    latex.removeDuplicates();
    EXPECT_TRUE(testsupport::latexCompiles(latex));
}

// Every text the writer gives, under every notation preference, is read by MathJax.
TEST_F(ExpressionMarkupTest, MathJaxReadsEveryString)
{
    // The two notations are kept apart because each has its own parser.
    QStringList latex;
    QStringList ascii;
    for (int great = 1; great <= 3; ++great) {
        for (int comb = 0; comb <= 1; ++comb) {
            setGreatIntStyle(great);
            setCombinatoricsStyle(comb);
            for (const Case& c : corpus()) {
                std::unique_ptr<MExpression> e(c.build());
                latex << QString::fromUtf8(e->markup(kLatex).toByteArray());
                // The bytes must be decoded as UTF-8: AsciiMath text is not always ASCII, as the
                // second derivative uses the double prime character U+2033.
                ascii << QString::fromUtf8(e->markup(kAscii).toByteArray());
            }
        }
    }
    latex.removeDuplicates();
    ascii.removeDuplicates();
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

TEST_F(ExpressionMarkupTest, GreatestIntegerAndCombinatoricsFollowThePreferences)
{
    // Both trees are built once and written again after each change, which shows that the style is
    // looked up at writing time and not stored in the node.
    std::unique_ptr<MExpression> g(node(K::GreatestInteger, t("x")));
    std::unique_ptr<MExpression> p(node(K::Combinations, t("n"), t("r")));
    setGreatIntStyle(2);
    // The \! is a negative thin space that draws the two brackets together so that they look like
    // one double bracket.
    EXPECT_EQ(str(g->markup(kLatex)), "[\\![x]\\!]");
    setGreatIntStyle(3);
    // The space after \lfloor is needed, as TeX would otherwise read the unknown command \lfloorx.
    EXPECT_EQ(str(g->markup(kLatex)), "\\lfloor x\\rfloor");
    EXPECT_EQ(str(g->markup(kAscii)), "|__x__|");
    setGreatIntStyle(7); // read from settings as brackets
    // An unknown style falls back to 1 and not to the nearest valid value, which would be 3.
    EXPECT_EQ(greatIntStyle(), 1);
    setCombinatoricsStyle(0);
    // The outer braces give the leading subscript an empty base of its own, so it cannot attach to
    // whatever is written before it.
    EXPECT_EQ(str(p->markup(kLatex)), "{_nC_r}");
    // AsciiMath gets the same effect from {::}, an invisible group that serves as the base for the
    // first subscript.
    EXPECT_EQ(str(p->markup(kAscii)), "{::}_nC_r");
}

TEST_F(ExpressionMarkupTest, SignStyle301ParenthesisesNegativeConstants)
{
    std::unique_ptr<MExpression> sum(node(K::Sum, node(K::Quotient, n(-1), n(2)), t("x")));
    sum->setDisplayOption(K::NegativeConstantsParenthesized);
    const std::string latex = str(sum->markup(kLatex));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // even the first summand, -1/2, is parenthesised.
    EXPECT_EQ(latex.rfind("\\left(", 0), 0u) << latex;
    std::unique_ptr<MExpression> product(node(K::Product, t("x"), node(K::Quotient, n(-1), n(2))));
    product->setDisplayOption(K::NegativeConstantsParenthesized);
    // Here the constant is the second factor. The sign has to be inside the parentheses together
    // with the fraction, wherever they stand in the text.
    EXPECT_NE(str(product->markup(kAscii)).find("(-1/2)"), std::string::npos) << str(product->markup(kAscii));
}

TEST_F(ExpressionMarkupTest, LimitsShowSideAndInvalidNotice)
{
    // The fourth child gives the side: -1 approaches from below and writes ^-, 1 approaches from
    // above and writes ^+. The rows without it have no side.
    std::unique_ptr<MExpression> left(node(K::Limit, t("x"), n(0), t("x"), n(-1)));
    EXPECT_EQ(str(left->markup(kLatex)), "\\lim_{x\\to0^-}x");
    EXPECT_EQ(str(left->markup(kAscii)), "lim_(x->0^-)x");
    // A point that already carries a superscript cannot take the side sign directly, since TeX
    // rejects a^2^+ as a double superscript. The sign therefore follows an empty base, made by \!
    // in LaTeX and by {::} in AsciiMath.
    std::unique_ptr<MExpression> atPower(
        node(K::Limit, t("x"), new MExpression(MTerm('a', 2)), t("x"), n(1)));
    EXPECT_NE(str(atPower->markup(kLatex)).find("\\!^+"), std::string::npos) << str(atPower->markup(kLatex));
    EXPECT_NE(str(atPower->markup(kAscii)).find("{::}^+"), std::string::npos);
    // Only the variable and the point are given. With no expression to take the limit of, a notice
    // is written in place of the limit.
    std::unique_ptr<MExpression> invalid(node(K::Limit, t("x"), n(0)));
    EXPECT_NE(str(invalid->markup(kLatex)).find("Invalid Limit"), std::string::npos);
    EXPECT_NE(str(invalid->markup(kLatex)).find("red"), std::string::npos);
    // The notice is the red bold-italic run writing itself, the same in both formats.
    const char* notice = "<span style=\"font-weight:bold;font-style:italic;color:red\">Invalid Limit</span>";
    // The "limit invalid" row sends this same span to pdflatex and MathJax, so its wording must
    // stay acceptable to both. A colour written with #, for instance, is an error in TeX.
    EXPECT_EQ(str(invalid->markup(kLatex)), notice);
    EXPECT_EQ(str(invalid->markup(kAscii)), notice);
}

// Calls the writers for single kinds directly, without going through markup(). Given a leaf, which
// is none of their kinds, they must return an empty string.
TEST_F(ExpressionMarkupTest, PerKindWritersRefuseOtherKinds)
{
    std::unique_ptr<MExpression> leaf(t("x"));
    // Starts non-empty so that a writer which merely handed this buffer back untouched would fail
    // the check.
    CString out = "stale";
    EXPECT_TRUE(MExpressionMarkup::sumMarkup(*leaf, out, kLatex).isEmpty());
    EXPECT_TRUE(MExpressionMarkup::quotientMarkup(*leaf, out, kAscii).isEmpty());
    EXPECT_TRUE(MExpressionMarkup::trigMarkup(*leaf, out, kLatex).isEmpty());
    EXPECT_TRUE(MExpressionMarkup::permutationMarkup(*leaf, out, kLatex).isEmpty());
}

} // namespace

namespace {

// As deep as a stored record may be: the writer recurses once per level and must get through.
TEST_F(ExpressionMarkupTest, WritesTheDeepestStoredTree)
{
    std::unique_ptr<MExpression> e(t("x"));
    // Wraps the leaf maxReadDepth times, alternating sine and absolute value: sin x, then its
    // absolute value, then the sine of that. release() empties the pointer before reset() stores
    // the new parent, so the subtree now inside that parent is not deleted.
    for (int i = 0; i < MExpression::maxReadDepth; ++i)
        e.reset(node(i % 2 ? K::Absolute : K::Sin, e.release()));
    for (MarkupFormat format : {kLatex, kAscii}) {
        const CString text = e->markup(format);
        // Every level adds at least one character, so a shorter text means that levels were lost.
        EXPECT_GE(text.length(), MExpression::maxReadDepth) << int(format);
        // The only x is the innermost leaf, as neither "sin" nor "abs" contains that letter.
        // Finding it shows that the recursion reached the bottom.
        EXPECT_GE(text.find('x'), 0) << int(format);
    }
}

} // namespace

} // namespace test_mexpressionmarkup
