/*
 * Checks integrals built from an integrand, a variable and up to two limits: reading verbal
 * phrases and argument lists, writing text and markup, comparing, copying, drawing and storing.
 * The tests build objects from text or expressions, then look at the parts or compare what is
 * written, in places by reading the output back in. Markup is gathered in lists and given to the
 * LaTeX and AsciiMath parsers after the loops. The samples at the end feed the typed contract
 * suite, so their specialization has to stand before the suite is instantiated.
 */
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"
#include "objects/mintegral.h"

#include "expression/mexpression.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mmathlist.h"

#include "attachedcontract.h"
#include "calculustest.h"
#include "markupcheck.h"

#include <QFont>

#include <gtest/gtest.h>

namespace test_mintegral {

using calculustest::bracketOf;
using calculustest::e;
using calculustest::int32Bytes;

// ---- The verbal reader ----

TEST(IntegralReader, VerbalForms)
{
    struct Case
    {
        const char* text;
        bool complete;
        const char* variable; // null: not complete
        bool lower;
        bool upper;
    };
    // The limits may stand before the integrand or after the variable, and letter case does not
    // matter. Without the word "of", or with another opening word, the phrase is refused.
    const Case cases[] = {
        {"[integral of [x^2] with respect to [x] from [[0]] to [[1]]]", true, "x", true, true},
        {"[Integrate from [[0]] to [[1]] of [x^2] with respect to [x]]", true, "x", true, true},
        {"[INTEGRAL OF [t^2] WITH RESPECT TO [t]]", true, "t", false, false},
        // Double spaces collapse, so the phrase is found however it is spaced.
        {"[integral  of [t^2]   with respect     to [t]  to [[5]]]", true, "t", false, true},
        // The "to" inside "respect to" is not the upper limit.
        {"[integral of [u] with respect to [u]]", true, "u", false, false},
        {"[integral of [u] with respect to [u] from [[2]]]", true, "u", true, false},
        // A space after the bracket is trimmed again.
        {"[ integral of [y] ]", true, "y", false, false},
        {"integral of [y]", true, "y", false, false},
        {"[integral [y] with respect to [y]]", false, nullptr, false, false},
        {"[antiderivative of [y]]", false, nullptr, false, false},
        {"", false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MIntegral i(c.text);
        // Asserted because the checks after the continue dereference variable(), which can be null
        // on an integral that is not complete.
        ASSERT_EQ(i.isComplete(), c.complete);
        // The registry must accept and refuse the same texts as the constructor; it reports a
        // refusal with a null pointer.
        EXPECT_EQ(MAttachedObject::readText(MIntegral::kKind, c.text) != nullptr, c.complete);
        if (!c.complete)
            continue;
        EXPECT_TRUE(i.isValid());
        EXPECT_TRUE(i.variable()->isIdenticalTo(e(c.variable))) << toLinearText(*i.variable()).constData();
        // A missing limit is a null pointer and not an empty list, so testing the pointer is
        // enough to tell whether it was read.
        EXPECT_EQ(i.lowerLimit() != nullptr, c.lower);
        EXPECT_EQ(i.upperLimit() != nullptr, c.upper);
    }
}

TEST(IntegralReader, TheVariableIsDeduced)
{
    struct Case
    {
        const char* text;
        const char* variable;
    };
    // With no candidate in the integrand the variable falls back to x: 5 has no letter at all, and
    // e^2 holds only a constant.
    const Case cases[] = {
        {"[integral of [3t^2 + 1]]", "t"},
        {"[integral of [5]]", "x"},
        // Euler's number and pi are constants, not variables of integration.
        {"[integral of [pi*y + e]]", "y"},
        {"[integral of [e^2]]", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MIntegral i(c.text);
        ASSERT_TRUE(i.isComplete());
        EXPECT_TRUE(i.variable()->isIdenticalTo(e(c.variable))) << toLinearText(*i.variable()).constData();
    }
    // Without an integrand there is nothing to deduce from, and the fallback to x does not apply
    // either.
    MIntegral none;
    none.deduceVariable();
    EXPECT_EQ(none.variable(), nullptr);
}

TEST(IntegralReader, FunctionFormsThroughTheRegistry)
{
    struct Case
    {
        std::vector<MExpression> arguments;
        const char* variable; // null: refused
        bool limits;
    };
    // The number of arguments decides their meaning. One is the integrand, two add the variable,
    // three are the integrand and both limits, and four give everything. So s^2, 0, 1 takes 0 as
    // the lower limit, not as the variable, and deduces s. None or five are refused.
    const Case cases[] = {
        {{e("x^2")}, "x", false},
        {{e("x^2"), e("t")}, "t", false},
        {{e("s^2"), e("0"), e("1")}, "s", true},
        {{e("x^2"), e("t"), e("0"), e("1")}, "t", true},
        {{}, nullptr, false},
        {{e("x"), e("x"), e("0"), e("1"), e("2")}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        const std::unique_ptr<MAttachedObject> o
            = MAttachedObject::readArguments(MIntegral::kKind, c.arguments);
        ASSERT_EQ(o != nullptr, c.variable != nullptr);
        if (!o)
            continue;
        // The cast relies on the registry building an MIntegral for kKind, and is reached only
        // with an object that is not null.
        const auto& i = static_cast<const MIntegral&>(*o);
        EXPECT_TRUE(i.variable()->isIdenticalTo(e(c.variable)));
        EXPECT_EQ(i.lowerLimit() != nullptr, c.limits);
        EXPECT_EQ(i.upperLimit() != nullptr, c.limits);
    }
}

// ---- Text ----

TEST(IntegralText, BracketTextPicksTheFunctionForm)
{
    // Built ahead of the table because its expected bracket text is its own linear text in
    // brackets.
    const MIntegral lowerOnly("[integral of [x] from [[0]]]");
    struct Case
    {
        MIntegral integral;
        CString expected;
    };
    // The variable is written only where reading would not deduce it: x^2 implies x and leaves it
    // out, but with t it must be named. That makes three arguments for x with limits and four for
    // t, the same counts by which the registry tells the forms apart.
    const Case cases[] = {
        {MIntegral(e("x^2")), "integral(" + bracketOf("x^2") + ")"},
        {MIntegral("[integral of [x^2] with respect to [t]]"), "integral(" + bracketOf("x^2") + ", t)"},
        {MIntegral(e("x^2"), e("0"), e("1")), "integral(" + bracketOf("x^2") + ", 0, 1)"},
        {MIntegral(e("x^2"), e("t"), e("0"), e("b")), "integral(" + bracketOf("x^2") + ", t, 0, b)"},
        // Two variables: the variable is never implied.
        {MIntegral("[integral of [xy] with respect to [y]]"), "integral(" + bracketOf("xy") + ", y)"},
        // One limit alone has no function form.
        {lowerOnly, "[" + lowerOnly.toLinearText() + "]"},
        {MIntegral(), "[Invalid integral (AM77)]"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.integral.toBracketText().constData(), c.expected.constData());
    }
}

TEST(IntegralText, LinearTextReadsBack)
{
    // The double brackets in [[0]] mark a limit that is an expression, while [zero] is a limit in
    // plain words. Both kinds have to survive the trip through linear text.
    for (const char* text : {"[integral of [x^2 + 1] with respect to [x] from [[0]] to [[3]]]",
             "[integral of [x t] with respect to [t] from [[a]] to [[2b]]]", "[integral of [sin(u)]]",
             "[integral of [x] from [[-1]]]", "[integral of [x] from [zero] to [one]]"}) {
        SCOPED_TRACE(text);
        const MIntegral i(text);
        ASSERT_TRUE(i.isValid());
        const CString linear = i.toLinearText();
        EXPECT_TRUE(linear.startsWith("Integral of ")) << linear.constData();
        // The linear text begins with a capital letter and has no opening bracket, so reading it
        // back relies on the reader ignoring case and doing without the bracket.
        const MIntegral again(linear.constData());
        EXPECT_TRUE(again == i) << linear.constData();
        // The bracket text is read back here only in its verbal form; a function form is let
        // through by its prefix.
        EXPECT_TRUE(
            MIntegral(i.toBracketText().constData()) == i || i.toBracketText().startsWith("integral("));
    }
    // An implied variable is left out, any other written.
    EXPECT_EQ(MIntegral("[integral of [x^2]]").toLinearText().find("respect"), -1);
    // find returns a position, so 0 or more means that the phrase is there. The spaces inside [ t
    // ] belong to the way linear text is written.
    EXPECT_GE(
        MIntegral("[integral of [x^2] with respect to [t]]").toLinearText().find("with respect to [ t ]"), 0);
}

// ---- Equality and hash ----

TEST(IntegralEquality, IdenticalAgainstEqual)
{
    struct Case
    {
        const char* a;
        const char* b;
        // Mathematical equality of the parts, so x + 1 and 1 + x match.
        bool equal;
        // Sameness of structure, which is stricter: x + 1 and 1 + x do not match.
        bool identical;
    };
    // A limit must match one in the same place: an upper 1 alone differs from a lower 1 alone, and
    // a missing limit differs from a present one.
    const Case cases[] = {
        {"[integral of [x + 1] from [[0]] to [[1]]]", "[integral of [x + 1] from [[0]] to [[1]]]", true,
            true},
        {"[integral of [x + 1]]", "[integral of [1 + x]]", true, false},
        // Limits that are text, not one expression: equal lists, never identical.
        {"[integral of [x] from [zero] to [one]]", "[integral of [x] from [zero] to [one]]", true, false},
        {"[integral of [x] from [[0]]]", "[integral of [x] from [[0]] to [[1]]]", false, false},
        {"[integral of [x] to [[1]]]", "[integral of [x] from [[1]]]", false, false},
        {"[integral of [x] from [[0]] to [[1]]]", "[integral of [x] from [[0]] to [[2]]]", false, false},
        {"[integral of [x t] with respect to [t]]", "[integral of [x t] with respect to [x]]", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const MIntegral a(c.a);
        const MIntegral b(c.b);
        ASSERT_TRUE(a.isValid() && b.isValid());
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a.isIdenticalTo(b), c.identical);
        EXPECT_EQ(a.equals(b), c.equal);
        // Equal hashes are asked for only when the pair is identical; for a pair that is merely
        // equal, such as x + 1 and 1 + x, nothing is promised here.
        if (c.identical)
            EXPECT_EQ(a.hash(), b.hash());
    }
    // An empty integral equals nothing, not even another empty one, so a comparison cannot be used
    // to detect it.
    EXPECT_FALSE(MIntegral() == MIntegral());
    EXPECT_FALSE(MIntegral().isIdenticalTo(MIntegral()));
    EXPECT_EQ(MIntegral().hash(), 0);
}

TEST(IntegralEquality, CopiesAreDeep)
{
    MIntegral a(e("x^2"), e("0"), e("1"));
    const MIntegral copy(a);
    // If the copy shared its expressions with the source, clearing the source would show in the
    // copy. Assigning the copy back then tests assignment to an object already cleared.
    a.clear();
    ASSERT_TRUE(copy.isValid());
    EXPECT_TRUE(copy.integrand()->isIdenticalTo(e("x^2")));
    EXPECT_TRUE(copy.lowerLimit()->singleExpression()->isIdenticalTo(e("0")));
    a = copy;
    EXPECT_TRUE(a.isIdenticalTo(copy));
}

// ---- Queries ----

TEST(IntegralQueries, LargestNumberKindsAndNegations)
{
    // The integrand holds 3 and the limits -7 and 12, so the answer 12 shows that the limits are
    // searched as well.
    const MIntegral i(e("3x + cos(x)"), e("x"), e("-7"), e("12"));
    double largest = 0;
    ASSERT_TRUE(i.largestNumber(largest));
    EXPECT_EQ(largest, 12);
    EXPECT_TRUE(i.containsKind(MExpression::Cos));
    EXPECT_FALSE(i.containsKind(MExpression::Sin));
    EXPECT_FALSE(MIntegral().largestNumber(largest));
    EXPECT_FALSE(MIntegral().cancelDoubleNegations());
    // Integrand, variable and both limits make four. An empty integral yields an empty list rather
    // than four null entries.
    EXPECT_EQ(i.children().size(), 4);
    EXPECT_EQ(MIntegral().children().size(), 0);
}

// ---- Markup ----

TEST(IntegralMarkup, Forms)
{
    struct Case
    {
        const char* text;
        const char* latex;
        const char* ascii;
    };
    // Grouping is added only where the notation needs it. LaTeX leaves 0 and 1 bare but puts -1
    // and a+b in braces, while AsciiMath leaves -1 bare too and groups only a+b. An integrand that
    // is a sum gets parentheses, so that dx belongs to all of it.
    const Case cases[] = {
        {"[integral of [x^2] from [[0]] to [[1]]]", "\\int_0^1x^2\\,dx", "int_0^1x^2\\ dx"},
        {"[integral of [x + 1]]", "\\int(x+1)\\,dx", "int(x+1)\\ dx"},
        {"[integral of [t] from [[-1]] to [[a + b]]]", "\\int_{-1}^{a+b}t\\,dt", "int_-1^(a+b)t\\ dt"},
    };
    QStringList latex;
    QStringList ascii;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MIntegral i(c.text);
        ASSERT_TRUE(i.hasMarkup(MarkupFormat::Latex));
        EXPECT_STREQ(i.markup(MarkupFormat::Latex).constData(), c.latex);
        EXPECT_STREQ(i.markup(MarkupFormat::AsciiMath).constData(), c.ascii);
    }
    // Adds forms whose exact markup is not fixed above, such as 2x as the variable or a constant
    // integrand; for these it is enough that both parsers accept the result.
    for (const char* text : {"[integral of [x^2] from [[0]] to [[1]]]", "[integral of [x + 1]]",
             "[integral of [t] from [[-1]] to [[a + b]]]", "[integral of [sin(t)] from [[0]] to [[pi]]]",
             "[integral of [1/x] from [[1]] to [[e]]]", "[integral of [x^2] with respect to [2x]]",
             "[integral of [5]]"}) {
        const MIntegral i(text);
        ASSERT_TRUE(i.hasMarkup(MarkupFormat::Latex)) << text;
        ASSERT_TRUE(i.hasMarkup(MarkupFormat::AsciiMath)) << text;
        latex << i.markup(MarkupFormat::Latex).toQString();
        ascii << i.markup(MarkupFormat::AsciiMath).toQString();
    }
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

TEST(IntegralMarkup, NoneForTextLimitsOrMissingParts)
{
    // Limits in words are not expressions that could be written as markup, so no markup is offered
    // at all, rather than an integral that silently lost its limits.
    EXPECT_FALSE(MIntegral("[integral of [x] from [zero] to [one]]").hasMarkup(MarkupFormat::Latex));
    EXPECT_FALSE(MIntegral().hasMarkup(MarkupFormat::Latex));
    EXPECT_FALSE(MIntegral().hasMarkup(MarkupFormat::AsciiMath));
}

// ---- Layout (one box for measuring and painting, ink inside: the attached-object contract) ----

TEST(IntegralLayout, TheSignGrowsWithTheIntegrandButNeverBelowOneOverX)
{
    // Measures only: the last argument asks for the box without painting, which is why a null
    // painter will do.
    auto height = [](const char* integrand) {
        MIntPoint origin(0, 0);
        return MIntegral(e(integrand)).drawWithFont(nullptr, origin, baseFont(), true).height();
    };
    MIntPoint at(0, 0);
    const int fraction = MExpressionLayout::drawExpression(
        e("1/x"), nullptr, at, baseFont(), false, false, false, true, false)
                             .height();
    EXPECT_GE(height("x"), fraction);
    // x and 2 are both lower than the minimum set by 1/x, so they end up equally high. The nested
    // fraction is taller than 1/x and must push the height up.
    EXPECT_EQ(height("x"), height("2"));
    EXPECT_GT(height("(1/(1 + 1/x))/(1 + 1/(x + 1/x))"), height("1/x"));
}

// ---- Stored record (round trips, newer and cut records: the attached-object contract below) ----

TEST(IntegralRecord, PresenceIntsAndRoundTrip)
{
    const MIntegral plain(e("x^2"));
    const QByteArray bytes = calculustest::storeRecord(plain);
    // Schema, then the integrand's and the variable's presence with their records, then no limits.
    EXPECT_EQ(bytes.left(8), int32Bytes({1, 1}));
    EXPECT_EQ(bytes.right(8), int32Bytes({0, 0}));
    EXPECT_TRUE(calculustest::load<MIntegral>(bytes).isIdenticalTo(plain));
    // An absent part takes up only its zero, so an empty integral is the schema number 1 followed
    // by four zeros.
    EXPECT_EQ(calculustest::storeRecord(MIntegral()), int32Bytes({1, 0, 0, 0, 0}));
    EXPECT_FALSE(calculustest::load<MIntegral>(int32Bytes({1, 0, 0, 0, 0})).isComplete());
}

TEST(IntegralRecord, BadRecords)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Both rows are variations of the empty record. The first has -1 as its third presence value,
    // and the second stops before the fourth.
    const Case cases[] = {
        {"presence neither 0 nor 1", int32Bytes({1, 0, 0, -1, 0})},
        {"presence missing", int32Bytes({1, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIntegral i(e("x^3"));
        EXPECT_THROW(testsupport::loadRecord(i, c.bytes), MArchiveException);
    }
}

} // namespace test_mintegral

// Supplies the contract suite with its samples and its tolerance for ink above the box; whatever
// is not given here comes from AttachedSampleDefaults.
template <> struct testsupport::AttachedSamples<MIntegral> : testsupport::AttachedSampleDefaults
{
    static std::vector<MIntegral> make()
    {
        using namespace test_mintegral;
        // The samples cover no limits, either limit alone, both limits, limits in words, and
        // variables both deduced and named, so each contract test meets every combination of
        // present and absent limits.
        return {MIntegral(e("x^2")), MIntegral("[integral of [x^2 + 1] from [[0]] to [[3]]]"),
            MIntegral("[integral of [x] to [[1]]]"), MIntegral("[integral of [x] from [zero] to [one]]"),
            MIntegral("[integral of [x t] with respect to [t] from [[a]] to [[2b]]]"),
            MIntegral("[integral of [x + 1] from [[0]] to [[1]]]"),
            MIntegral("[integral of [1/(x^2 + 1)] from [[-1]]]"),
            MIntegral("[integral of [t] with respect to [t] to [[b]]]")};
    }
    // The sign is slanted about its top left corner, so its hook may rise a little above the box.
    static int inkTopSlack(const MBoxSize& box) { return box.height() / 10; }
};
namespace testsupport {
// Stands inside namespace testsupport because GoogleTest looks up the suite's generated names in
// the namespace where the macro is used.
INSTANTIATE_TYPED_TEST_SUITE_P(Integral, AttachedContract, MIntegral);
} // namespace testsupport
