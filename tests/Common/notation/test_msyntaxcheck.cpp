// Call syntax checks, the argument splitter, numeric calls and the argument-list messages.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "notation/msyntaxcheck.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_msyntaxcheck {

namespace {

// On success the name is filled and the error empty; on failure it is the reverse. Spaces around
// the call are dropped. In "f(1)+(2)" the final bracket is present but belongs to "(2)", so the
// call itself ends too early.
TEST(SyntaxCheckCallName, OneMessagePerText)
{
    const struct
    {
        const char* text;
        const char* name;
        const char* error;
    } cases[] = {
        {"  line(1,2,3,4)  ", "line", ""},
        {"(1,2)", "", "No function name"},
        {"line 1,2", "", "No open paren"},
        {"line(1,2", "", "Function call must end with ')'"},
        {"f(1)+(2)", "", "Last character does not close function call"},
        {"2f(x)", "", "First character in function name must be a letter"},
        {"my-f(x)", "", "Function name 'my-f' cannot contain the character '-'"},
        {"f_2(x)", "f_2", ""},
        // The name goes into the message as an argument, never as the format.
        {"a%s%n(x)", "", "Function name 'a%s%n' cannot contain the character '%'"},
    };
    for (const auto& c : cases) {
        CString error;
        const CString name = parseFunctionCallName(CString(c.text), error);
        EXPECT_STREQ(name.constData(), c.name) << c.text;
        EXPECT_STREQ(error.constData(), c.error) << c.text;
    }
}

// Pieces are returned as written, so the space in " b" stays. Empty brackets count as one empty
// piece, and the error is set for it.
TEST(SyntaxCheckSplit, PiecesAndEmptyPieces)
{
    CStringArray parts;
    CString error;
    splitArgumentList(CString("f(a, b)"), parts, error);
    ASSERT_EQ(parts.count(), 2);
    EXPECT_STREQ(parts[0].constData(), "a");
    EXPECT_STREQ(parts[1].constData(), " b");
    EXPECT_TRUE(error.isEmpty());

    splitArgumentList(CString("f()"), parts, error);
    EXPECT_STREQ(error.constData(), "Two commas with nothing between them");
    ASSERT_EQ(parts.count(), 1);
    EXPECT_TRUE(parts[0].isEmpty());

    splitArgumentList(CString("f(,x)"), parts, error);
    ASSERT_EQ(parts.count(), 2);
    EXPECT_TRUE(parts[0].isEmpty());
    EXPECT_STREQ(parts[1].constData(), "x");

    // Commas inside round brackets, square brackets or quotes do not split, so the five commas
    // here give three pieces.
    splitArgumentList(CString("f(root(2,x),[1,2],\"a,b\")"), parts, error);
    ASSERT_EQ(parts.count(), 3);
    EXPECT_STREQ(parts[0].constData(), "root(2,x)");
    EXPECT_STREQ(parts[2].constData(), "\"a,b\"");

    // The array still holds three pieces from the call before, so a count of zero also shows that
    // it is cleared.
    splitArgumentList(CString("no brackets"), parts, error);
    EXPECT_EQ(parts.count(), 0);
}

TEST(SyntaxCheckText, StartsWithAndCharacterCheck)
{
    EXPECT_TRUE(startsWithText(CString("Circle(0,0,1)"), CString("circle"), false));
    EXPECT_FALSE(startsWithText(CString("Circle(0,0,1)"), CString("circle"), true));
    EXPECT_FALSE(startsWithText(CString("ci"), CString("circle"), false));

    // A bracket must not close before it opens, which is why "a)(b" fails, and each kind has to
    // balance. Nesting between kinds is not compared, since "([)]" is among the good inputs below.
    for (const char* bad : {"a)(b", "[1,2", "x!", "{x}", "x|y", "a\\b", "caf\xc3\xa9", "(]"})
        EXPECT_FALSE(isWellFormedInput(bad)) << bad;
    for (const char* good : {"", "([)]", "x_\"a\" = 2 < 3 > 1", "f(1, [2])"})
        EXPECT_TRUE(isWellFormedInput(good)) << good;
    EXPECT_TRUE(isAllowedInputText("a)("));
}

TEST(SyntaxCheckEvaluate, ValueOrMessage)
{
    // 7.0 marks the output: a failed call has to leave it as it was.
    double v = 7.0;
    CString error;
    EXPECT_TRUE(evaluateExpressionText(CString("2^10 - 24"), v, error, 90));
    EXPECT_DOUBLE_EQ(v, 1000.0);

    v = 7.0;
    EXPECT_FALSE(evaluateExpressionText(CString("2/0"), v, error, 90));
    // The message for a value that cannot be computed prints the parsed expression, with spaces
    // around the slash, while the one for unparsable text quotes the input as typed.
    EXPECT_STREQ(error.constData(), "Could not approximate '2 / 0'");
    EXPECT_EQ(v, 7.0);
    EXPECT_FALSE(evaluateExpressionText(CString("2+"), v, error, 90));
    EXPECT_STREQ(error.constData(), "Invalid expression '2+'");
    EXPECT_EQ(v, 7.0);
    // The angle unit comes from the display code.
    EXPECT_TRUE(evaluateExpressionText(CString("sin(90)"), v, error, 90));
    EXPECT_NEAR(v, 1.0, 1e-12);
    EXPECT_TRUE(evaluateExpressionText(CString("cos(pi)"), v, error, 91));
    EXPECT_NEAR(v, -1.0, 1e-12);
}

// The list is all or nothing: in "f(1, x)" the 1 can be evaluated, yet no values are returned. An
// expected count of zero therefore also stands for a failed call.
TEST(SyntaxCheckArguments, ListsAndTheirMessages)
{
    const struct
    {
        const char* text;
        int count;
        const char* error;
    } cases[] = {
        {"f(1, pi/2)", 2, ""},
        {"f(1,,2)", 0, "Function parameter required"},
        {"f()", 0, "Function parameter required"},
        {"f", 0, "Function parameter required"},
        {"f(1, x)", 0, "Could not approximate x"},
        {"f(1,root(2))", 0, "Invalid expression 'root(2)'"},
        {"f(1, 2+)", 0, "Invalid expression ' 2+'"},
        {"f(%s%s%n)", 0, "Invalid expression '%s%s%n'"},
    };
    for (const auto& c : cases) {
        std::vector<double> values;
        CString error;
        const bool ok = parseAndApproximateList(CString(c.text), values, error, 90);
        EXPECT_EQ(ok, c.count > 0) << c.text;
        EXPECT_EQ(int(values.size()), c.count) << c.text;
        EXPECT_STREQ(error.constData(), c.error) << c.text;
    }
    std::vector<double> values;
    CString error;
    ASSERT_TRUE(parseAndApproximateList(CString("f(1, pi/2)"), values, error, 90));
    EXPECT_DOUBLE_EQ(values[0], 1.0);
    EXPECT_NEAR(values[1], 1.5708, 1e-4);

    CString name;
    // Name and values come from one call: the spaces around the text are dropped and 2^2 arrives
    // as 4.
    ASSERT_TRUE(parseNumericFunctionCall(CString(" circle(0, 0, 2^2) "), name, values, error, 90));
    EXPECT_STREQ(name.constData(), "circle");
    EXPECT_EQ(values, (std::vector<double> {0.0, 0.0, 4.0}));
    EXPECT_FALSE(parseNumericFunctionCall(CString("circle 0"), name, values, error, 90));
    EXPECT_STREQ(error.constData(), "No open paren");
    EXPECT_TRUE(values.empty());

    // With nothing to evaluate the result is false and the message is left alone, so a caller
    // cannot count on an error text in this case.
    std::vector<double> none;
    CString untouched("keep");
    EXPECT_FALSE(approximateExpressions({}, none, untouched));
    EXPECT_STREQ(untouched.constData(), "keep");
}

} // namespace

} // namespace test_msyntaxcheck
