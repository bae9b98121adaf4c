// Outside check of the linear-text reader and writer: random texts are read and evaluated here and by
// SymPy (tests/oracle/linear_text_oracle.py), and the values must agree.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace test_mlineartext_oracle {

namespace {

// Builds random linear texts by recursive descent. The draws come from std::mt19937, whose output
// sequence the C++ standard fixes, and are cut to a range with a plain modulo, so they do not
// depend on a library's distribution classes.
class TextGenerator
{
public:
    explicit TextGenerator(unsigned seed)
        : m_engine(seed)
    {
    }

    // Operands are mostly not parenthesised, so both readers must agree on precedence too.
    std::string expression(int depth)
    {
        // The depth limit ends the recursion; above it, three draws in ten stop early, which mixes
        // short and long texts.
        if (depth <= 0 || pick(10) < 3)
            return leaf();
        // Cases 0 to 8 take one draw in twelve each; the default takes the other three, so a
        // quarter of the compound texts are function calls.
        switch (pick(12)) {
        case 0:
            return expression(depth - 1) + " + " + expression(depth - 1);
        case 1:
            return expression(depth - 1) + "-" + expression(depth - 1);
        case 2:
            return expression(depth - 1) + "*" + expression(depth - 1);
        case 3:
            return expression(depth - 1) + "/" + expression(depth - 1);
        case 4:
            // The leaf stays bare on purpose: "3x" with "2^2" gives "3x^2^2", where both readers
            // must agree on what the power covers and how a tower groups.
            return leaf() + "^" + exponent();
        case 5:
            return "(" + expression(depth - 1) + ")^" + exponent();
        case 6:
            return "-" + expression(depth - 1);
        case 7:
            return std::to_string(1 + pick(9)) + "(" + expression(depth - 1) + ")";
        case 8:
            return "(" + expression(depth - 1) + ")(" + expression(depth - 1) + ")";
        default: {
            static const char* const kCalls[] = {"sin(%)", "cos(%)", "tan(%)", "atan(%)", "sqrt(%)", "ln(%)",
                "log(2, %)", "root(3, %)", "abs(%)", "SIN(%)", "2sin(%)", "sec(%)"};
            std::string call = kCalls[pick(12)];
            // Each entry of kCalls needs a "%": without one, find returns npos and replace throws.
            call.replace(call.find('%'), 1, expression(depth - 1));
            return call;
        }
        }
    }

private:
    int pick(int n) { return int(m_engine() % unsigned(n)); }

    std::string leaf()
    {
        static const char* const kLeaves[]
            = {"x", "2", "3", "7", "2.5", "0.3", "3x", "x", "pi", "2pi", "(e)", "12"};
        return kLeaves[pick(12)];
    }

    std::string exponent()
    {
        static const char* const kExponents[] = {"2", "3", "-1", "-2", "(1/2)", "2^2", "0"};
        return kExponents[pick(7)];
    }

    std::mt19937 m_engine;
};

TEST(LinearTextOracle, ValuesAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not installed (scripts/install-deps.sh installs it)";

    const double x = 0.7;
    struct Case
    {
        std::string text;
        double value;
    };
    std::vector<Case> cases;
    TextGenerator generator(20261215);
    for (int i = 0; i < 400; ++i) {
        const std::string text = generator.expression(3);
        MExpression e(text.c_str());
        ASSERT_TRUE(e.isValid()) << text;
        e.setDisplayOption(MExpression::Radians, false);
        double v = 0.0;
        // A text without a value at this x has nothing to compare and is dropped.
        if (!e.evaluate(v, 'x', x))
            continue;
        // The written text is stored with the value of the original expression, so a writer that
        // changes the meaning shows up as a disagreement.
        cases.push_back({text, v});
        // The writer's text says the same; SymPy reads no bars, so texts with absolute values are
        // left to the round trips of test_mlineartext.cpp and test_randomtrees.cpp.
        const CString written = toLinearText(e);
        if (!written.contains("|"))
            cases.push_back({written.constData(), v});
    }
    ASSERT_GT(cases.size(), 300u);

    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    for (const Case& c : cases) {
        // 17 significant digits bring a double back exactly. Two numbers of at most 24 characters,
        // two tabs, the newline and the terminator need 52 bytes.
        char line[64];
        std::snprintf(line, sizeof line, "\t%.17g\t%.17g\n", c.value, x);
        oracle.cases() << c.text << line;
    }
    // One verdict a case: "ok", "skip" or what SymPy made of it.
    const testsupport::OracleVerdict verdict = oracle.judge("linear_text_oracle.py");
    ASSERT_EQ(verdict.exitCode, 0) << "the SymPy script failed";
    const std::vector<std::string>& lines = verdict.lines;
    // Verdict i belongs to case i, so the count is checked before the loop indexes the lines.
    ASSERT_GE(lines.size(), cases.size());
    int compared = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "ok")
            ++compared;
        else if (line != "skip")
            ADD_FAILURE() << cases[i].text << " = " << cases[i].value << " here, SymPy: " << line;
    }
    // More than half of the cases must really have been compared; otherwise a script that skips
    // everything would pass.
    EXPECT_GT(compared, int(cases.size()) / 2);
}

} // namespace

} // namespace test_mlineartext_oracle
