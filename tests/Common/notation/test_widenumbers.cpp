// Whole numbers beyond 32 bits that fit 64: expanded powers keep their exact coefficients, their
// linear text has every digit and reads back to the same tree, and past 64 bits the coefficients
// are approximate without ever wrapping.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "values/mterm.h"
#include "values/mtransformop.h"

#include <cmath>
#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace test_widenumbers {

namespace {

std::string linear(const MExpression& e)
{
    return toLinearText(e).constData();
}

MExpression expanded(const std::string& text)
{
    MExpression e(text.c_str());
    EXPECT_TRUE(e.transform(MTransformOp::ExpandedForm)) << text;
    return e;
}

// Every coefficient of the expanded tree, as a whole number the term holds exactly.
bool allCoefficientsExact(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        qint64 whole = 0;
        return e.term().coefficientRef().wholeValue(whole);
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (!allCoefficientsExact(*e.child(i)))
            return false;
    return true;
}

} // namespace

TEST(WideNumbers, ExpandedPowersAreExactAndTheirLinearTextReadsBack)
{
    const std::string powers[] = {"(x+1)^31", "(x+1)^33", "(x+1)^47", "(x+1)^62", "(x+1)^64", "(2x-3)^14",
        "(2x-3)^21", "(2x-3)^25", "(2x-3)^28", "(x-1)^62"};
    for (const std::string& power : powers) {
        SCOPED_TRACE(power);
        const MExpression e = expanded(power);
        ASSERT_TRUE(e.isValid());
        EXPECT_TRUE(allCoefficientsExact(e));
        const std::string text = linear(e);
        EXPECT_EQ(text.find_first_of(".e"), std::string::npos) << text;
        const MExpression back(text.c_str());
        ASSERT_TRUE(back.isValid()) << text;
        EXPECT_EQ(linear(expanded(text)), text);
        EXPECT_EQ(sympyText(expanded(text)), sympyText(e));
    }
    // The middle binomial of the 62nd power, digit for digit.
    EXPECT_NE(linear(expanded("(x+1)^62")).find("465428353255261088x^31"), std::string::npos);
}

// SymPy's own expansion, coefficient by coefficient and with no tolerance.
TEST(WideNumbers, ExpandedPowersAgreeWithSympyExactly)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    for (int n = 30; n <= 64; n += 2) {
        oracle.cases() << "(x+1)**" << n << '\t' << sympyText(expanded("(x+1)^" + std::to_string(n))) << '\n';
        ++lines;
    }
    for (int n = 13; n <= 28; ++n) {
        oracle.cases() << "(2*x-3)**" << n << '\t' << sympyText(expanded("(2x-3)^" + std::to_string(n)))
                       << '\n';
        ++lines;
    }
    // Read back from the linear text, too.
    const std::pair<const char*, const char*> readBack[]
        = {{"(x+1)^62", "(x+1)**62"}, {"(2x-3)^27", "(2*x-3)**27"}};
    for (const auto& [ours, theirs] : readBack) {
        const MExpression back(linear(expanded(ours)).c_str());
        oracle.cases() << theirs << '\t' << sympyText(back) << '\n';
        ++lines;
    }
    const std::string script = oracle.path("check_exact_expansion.py");
    {
        std::ofstream py(script);
        py << "import sys\n"
              "from sympy import Symbol, expand, sympify, Rational, I\n"
              "x = Symbol('x')\n"
              "checked = wrong = 0\n"
              "for line in open(sys.argv[1]):\n"
              "    theirs, ours = line.rstrip('\\n').split('\\t')\n"
              "    checked += 1\n"
              "    names = {'x': x, 'Rational': Rational, 'I': I}\n"
              "    if expand(sympify(theirs, locals=names) - sympify(ours, locals=names)) != 0:\n"
              "        wrong += 1\n"
              "        print('WRONG', theirs, ours[:200])\n"
              "print('checked %d wrong %d' % (checked, wrong))\n";
    }
    const testsupport::OracleVerdict verdict = oracle.judgeWith(script);
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
}

// Past 64 bits a coefficient is the approximate real it always was: right to the double's
// precision, never a wrapped integer.
TEST(WideNumbers, CoefficientsPast64BitsAreApproximateNotWrapped)
{
    const MExpression e = expanded("(2x+3)^40");
    ASSERT_TRUE(e.isValid());
    EXPECT_FALSE(allCoefficientsExact(e));
    double value = 0.0;
    ASSERT_TRUE(e.evaluate(value, 'x', 1.0));
    EXPECT_NEAR(value / std::pow(5.0, 40), 1.0, 1e-9);
    const MExpression back(linear(e).c_str());
    ASSERT_TRUE(back.evaluate(value, 'x', 1.0)) << linear(e);
    EXPECT_NEAR(value / std::pow(5.0, 40), 1.0, 1e-9);
}

// A typed whole number is read exactly up to 64 bits; one digit more is an approximate real.
TEST(WideNumbers, TypedWholeNumbersAreReadExactly)
{
    struct Row
    {
        const char* text;
        const char* linear; // what it is written back as
        bool exact;
    };
    const Row rows[] = {
        {"2147483647x", "2147483647x", true},
        {"2147483648x", "2147483648x", true},
        {"-9223372036854775807", "-9223372036854775807", true},
        {"9007199254740993x", "9007199254740993x", true},
        {"123456789012345678901", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MExpression e(row.text);
        ASSERT_TRUE(e.isValid());
        ASSERT_EQ(e.kind(), MExpression::TermLeaf);
        qint64 whole = 0;
        EXPECT_EQ(e.term().coefficientRef().wholeValue(whole), row.exact);
        if (row.linear) {
            EXPECT_EQ(linear(e), row.linear);
        }
    }
    // 2^53 + 1 and 2^53 are one double apart from nothing: exact numbers tell them apart.
    EXPECT_FALSE(MExpression("9007199254740993") == MExpression("9007199254740992"));
    EXPECT_TRUE(MExpression("9007199254740993") == MExpression("9007199254740993"));
}

// A sum of fractions whose cross products leave 32 bits while the sum fits is the quotient of two
// integers, as every other number fraction, and not a fraction coefficient or a decimal.
TEST(WideNumbers, FractionsThroughWideWholeNumbersAreQuotientsOfIntegers)
{
    struct Row
    {
        const char* text;
        int numerator;
        int denominator;
    };
    const Row rows[] = {
        {"-109043189/7907270 - 263/34", -1446770109, 67211795},
        {"3000000000/7000000000", 3, 7},
        {"-9000000000/4000000000", -9, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MExpression e = expanded(row.text);
        ASSERT_EQ(e.kind(), MExpression::Quotient) << linear(e);
        ASSERT_EQ(e.childCount(), 2);
        int top = 0, bottom = 0;
        ASSERT_TRUE(e.child(0)->toInteger(top)) << linear(e);
        ASSERT_TRUE(e.child(1)->toInteger(bottom)) << linear(e);
        EXPECT_EQ(top, row.numerator);
        EXPECT_EQ(bottom, row.denominator);
    }
    EXPECT_EQ(linear(expanded("6000000000/3000000000")), "2");
    // Reduced parts past 32 bits: still the quotient of two whole numbers, never a decimal.
    const std::pair<const char*, const char*> wide[] = {
        {"7/3000000000", "7 / 3000000000"},
        {"-6/4000000004", "-3 / 2000000002"},
        {"4000000004/(-6)", "-2000000002 / 3"},
        {"11/2147483658 + 0", "11 / 2147483658"},
    };
    for (const auto& [text, written] : wide) {
        const MExpression e = expanded(text);
        EXPECT_EQ(e.kind(), MExpression::Quotient) << text << ": " << linear(e);
        EXPECT_EQ(linear(e), written) << text;
    }
}

} // namespace test_widenumbers
