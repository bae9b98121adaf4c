// The exact linear-system helper: one, none or infinitely many solutions, decimals read as the
// fractions they name, refusals for what is not a linear system, then seeded systems judged by SymPy.
#include "objects/mlinearsystem.h"

#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "objects/mbinaryrelation.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "testsupport.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace test_mlinearsystem {

namespace {

std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

std::string joined(const std::vector<MExpression>& values)
{
    std::string out;
    for (const MExpression& v : values)
        out += (out.empty() ? "" : "; ") + text(toLinearText(v));
    return out;
}

} // namespace

TEST(LinearSystem, OutcomesAndExactValues)
{
    struct Row
    {
        std::vector<const char*> equations;
        const char* letters;
        MLinearSystem::Outcome outcome;
        const char* values; // the values' linear texts, "; " between them
        const char* free = "";
    };
    const Row rows[] = {
        {{"x + y = 3", "x - y = 1"}, "xy", MLinearSystem::OneSolution, "2; 1"},
        {{"0.3x + y = 1", "x - y = 0"}, "xy", MLinearSystem::OneSolution, "10 / 13; 10 / 13"},
        {{"x/2 + y/3 = 1", "x = y"}, "xy", MLinearSystem::OneSolution, "6 / 5; 6 / 5"},
        {{"2x + 4y = 6", "x + 2y = 3"}, "xy", MLinearSystem::InfinitelyMany, "3 - 2y; y", "y"},
        {{"x + y = 1", "2x + 2y = 5"}, "xy", MLinearSystem::NoSolution, ""},
        {{"x + y + z = 6", "x - y = 0", "2z = 4x - 2"}, "xyz", MLinearSystem::OneSolution,
            "7 / 4; 7 / 4; 5 / 2"},
        {{"x + y + z = 1", "x - z = 0"}, "xyz", MLinearSystem::InfinitelyMany, "z; 1 - 2z; z", "z"},
        // More equations than letters, consistent and not.
        {{"x = 1", "2x = 2", "3x = 3"}, "x", MLinearSystem::OneSolution, "1"},
        {{"x = 1", "x = 2"}, "x", MLinearSystem::NoSolution, ""},
        {{"0 = 0"}, "xy", MLinearSystem::InfinitelyMany, "x; y", "xy"},
        {{"0x = 4"}, "x", MLinearSystem::NoSolution, ""},
        // What is not a linear system in the letters is refused.
        {{"x^2 + y = 1", "x - y = 0"}, "xy", MLinearSystem::Refused, ""},
        {{"x y = 1", "x - y = 0"}, "xy", MLinearSystem::Refused, ""},
        {{"x + z = 1", "x - y = 0"}, "xy", MLinearSystem::Refused, ""},
        {{"sqrt(2)x + y = 1", "x - y = 0"}, "xy", MLinearSystem::Refused, ""},
        {{"1/x + y = 1", "x - y = 0"}, "xy", MLinearSystem::Refused, ""},
        {{"pi x + y = 1", "x - y = 0"}, "xy", MLinearSystem::Refused, ""},
        // A value that no 32-bit fraction holds.
        {{"x = 3000000000"}, "x", MLinearSystem::Refused, ""},
        // Integer terms on both sides, read without the expanded form: constants change sides,
        // like terms collect, and what cancels only in the expanded form still counts.
        {{"3 + 2x - y = x + 4 - 2y", "5 = x - 3 + y + x"}, "xy", MLinearSystem::OneSolution, "7; -6"},
        {{"x^2 + y = x^2 + 1", "x - y = 0"}, "xy", MLinearSystem::OneSolution, "1; 1"},
        {{"x + 0z = 1", "y = 2"}, "xy", MLinearSystem::OneSolution, "1; 2"},
        {{"2147483647x + 2147483647x = 2", "y = 1"}, "xy", MLinearSystem::OneSolution, "1 / 2147483647; 1"},
        {{"-2147483647x - 2147483647y = 0", "x = 1"}, "xy", MLinearSystem::OneSolution, "1; -1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equations.front());
        MLinearSystem system(row.letters);
        for (const char* e : row.equations)
            system.addEquation(MEquation(e));
        std::vector<MExpression> values(1, MExpression(99));
        EXPECT_EQ(system.solve(values), row.outcome);
        EXPECT_EQ(joined(values), row.values);
        EXPECT_EQ(system.freeLetters().toStdString(), row.free);
    }
}

// Eliminating exactly never rounds: a system whose fractions grow large is solved or refused,
// never answered with a rounded value.
TEST(LinearSystem, LargeFractionsStayExact)
{
    MLinearSystem system("xy");
    ASSERT_TRUE(system.addEquation(MEquation("x/97 + y/89 = 1")));
    ASSERT_TRUE(system.addEquation(MEquation("x/83 - y/79 = 2")));
    std::vector<MExpression> values;
    ASSERT_EQ(system.solve(values), MLinearSystem::OneSolution);
    // Each value put back makes both equations hold exactly.
    for (const char* e : {"x/97 + y/89 - 1", "x/83 - y/79 - 2"}) {
        MExpression check(e);
        check.substitute('x', values[0], true);
        check.substitute('y', values[1], true);
        check.transform(MTransformOp::ExpandedForm);
        EXPECT_EQ(text(toLinearText(check)), "0") << e;
    }
    // A refused equation refuses the whole system.
    MLinearSystem refused("xy");
    EXPECT_FALSE(refused.addEquation(MEquation("x^2 = 1")));
    EXPECT_FALSE(refused.addEquation(MEquation("x = 1")));
    EXPECT_EQ(refused.solve(values), MLinearSystem::Refused);
    EXPECT_TRUE(values.empty());
}

// Seeded systems of two and three equations, integer and one-decimal coefficients, with every
// outcome: SymPy solves each with exact rationals, and our answer must be the same set.
TEST(LinearSystem, SeededSystemsAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    std::mt19937 rng(3911);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto coefficient = [&](bool decimal) {
        std::ostringstream out;
        const int n = pick(-9, 9);
        if (decimal && pick(0, 1))
            out << (n < 0 ? "-" : "") << std::abs(n) / 10 << '.' << std::abs(n) % 10 << pick(0, 9);
        else
            out << n;
        return out.str();
    };
    const int count = testsupport::oracleCaseCount("KELBOR_EXACTSYSTEM_CASES", 240);
    const char* names = "xyz";
    for (int i = 0; i < count; ++i) {
        const int n = 2 + i % 2;
        const bool decimal = i % 3 != 0;
        std::vector<std::string> equations;
        for (int k = 0; k < n; ++k) {
            std::string left;
            for (int j = 0; j < n; ++j)
                left += (j ? " + (" : "(") + coefficient(decimal) + ")*" + names[j];
            equations.push_back(left + " = " + coefficient(decimal));
        }
        // Every fourth system repeats a multiple of its first equation: dependent or contradictory.
        if (i % 4 == 1)
            equations.back() = "2*(" + equations.front().substr(0, equations.front().find(" = "))
                + ") = " + coefficient(false);
        MLinearSystem system(QByteArray(names, n));
        for (const std::string& e : equations) {
            const size_t eq = e.find(" = ");
            system.addEquation(MExpression(e.substr(0, eq).c_str()), MExpression(e.substr(eq + 3).c_str()));
        }
        std::vector<MExpression> values;
        const MLinearSystem::Outcome outcome = system.solve(values);
        std::ostringstream line;
        line << n << '\t' << int(outcome);
        for (const std::string& e : equations) {
            const size_t eq = e.find(" = ");
            line << '\t' << e.substr(0, eq) << " - (" << e.substr(eq + 3) << ")";
        }
        for (const MExpression& v : values)
            line << '\t' << sympyText(v);
        oracle.cases() << line.str() << '\n';
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judge("check_exactsystems.py"), count));
}

} // namespace test_mlinearsystem
