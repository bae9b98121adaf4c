// Equations and expanded forms whose numbers pass 64 bits on the way, judged exactly by SymPy:
// x/p + x/q = c with p and q from 2^31 to 2^53, (p/q)x + r/s = t with parts of nine and ten
// digits, x/10^k + b = c, tiny typed decimals, and sums of such quotients in expanded form.  An
// answer must be exact or refused: a rounded value, or one taken for 0 or a whole number, is wrong.
#include "expression/mexpression.h"
#include "objects/mbinaryrelation.h"
#include "objects/msolutionset.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

namespace test_widenumbers_oracle {

namespace {

using Draw = std::mt19937_64;

// Both ends are included and low must not exceed high. The standard fixes the engine's sequence
// but not how the distribution maps it, so a seed repeats its cases only with the same standard
// library.
long long between(Draw& rng, long long low, long long high)
{
    return std::uniform_int_distribution<long long>(low, high)(rng);
}

// A drawn 0 becomes high, so high itself must not be 0 and comes up twice as often as its
// neighbours.
long long nonZero(Draw& rng, long long low, long long high)
{
    const long long v = between(rng, low, high);
    return v == 0 ? high : v;
}

std::string tenPower(int k)
{
    return "1" + std::string(size_t(k), '0');
}

// A typed decimal 0.00...0d of that many places.
std::string tinyDecimal(int places, int digit)
{
    // places counts the digits after the point and must be at least 1, since places - 1 becomes a
    // length: places 3 and digit 7 give 0.007.
    return "0." + std::string(size_t(places - 1), '0') + std::to_string(digit);
}

// ours is the text our parser reads, with products written by juxtaposition; lhs and rhs are the
// same equation with an explicit * for SymPy. family is more than a label: the test decides from
// it whether a refusal is allowed.
struct Equation
{
    std::string family, ours, lhs, rhs;
};

struct Expression
{
    std::string family, ours, sympy;
};

// The fixed cases first, then count drawn ones of each family.
std::vector<Equation> equations(Draw& rng, int count)
{
    // In the last two cases only the typed numbers are wide: the roots are 3/4 and 2, so a refusal
    // there counts as a failure.
    std::vector<Equation> out {
        {"x/p + x/q = 1 at 2^31", "x/2147483647 + x/2147483646 = 1", "x/2147483647 + x/2147483646", "1"},
        {"x/10^k + b = c", "x/100000000000000 + 4 = 5", "x/100000000000000 + 4", "5"},
        {"tiny decimal", "0.00000000003x + 4 = 5", "0.00000000003*x + 4", "5"},
        {"tiny decimal", "0.00000000000002x + 9 = 18", "0.00000000000002*x + 9", "18"},
        {"tiny decimal", "1.00000000000001x = 3", "1.00000000000001*x", "3"},
        {"wide parts, narrow root", "x/3000000000 = 1/4000000000", "x/3000000000", "1/4000000000"},
        {"wide parts, narrow root", "3000000000.5x = 6000000001", "3000000000.5*x", "6000000001"},
    };
    for (int i = 0; i < count; ++i) {
        {
            // Near 2^31 most roots fit 64-bit parts; towards 2^53 the elimination runs out of bits.
            const long long top = i % 2 ? (1LL << 53) : (1LL << 32);
            const long long p = between(rng, 1LL << 31, top), q = between(rng, 1LL << 31, top);
            // The root is c*p*q/(p+q), so c = 0 would give 0 for every p and q and test nothing
            // wide.
            const long long c = nonZero(rng, -20, 20);
            std::ostringstream s, l;
            s << "x/" << p << " + x/" << q << " = " << c;
            l << "x/" << p << " + x/" << q;
            // Both names start with the 13 characters the test compares when it permits a refusal.
            // The fixed case has a 1 where these have c, so it must be solved.
            out.push_back(
                {i % 2 ? "x/p + x/q = c" : "x/p + x/q = c near 2^31", s.str(), l.str(), std::to_string(c)});
        }
        {
            const long long p = between(rng, 100000000, 9999999999), q = between(rng, 100000000, 9999999999);
            const long long r = between(rng, 100000000, 9999999999), t = between(rng, 100000000, 9999999999);
            const long long u = nonZero(rng, -9, 9);
            std::ostringstream s, l;
            s << "(" << p << "/" << q << ")x + " << r << "/" << t << " = " << u;
            l << "(" << p << "/" << q << ")*x + " << r << "/" << t;
            out.push_back({"(p/q)x + r/s = t", s.str(), l.str(), std::to_string(u)});
        }
        {
            // The root is (c - b)*10^k. With k at most 17 and c - b at most 18 it stays within
            // 1.8*10^18, which fits a signed 64-bit integer; k = 18 could pass it.
            const int k = int(between(rng, 10, 17));
            const long long b = between(rng, -9, 9), c = between(rng, -9, 9);
            std::ostringstream s, l;
            s << "x/" << tenPower(k) << " + " << b << " = " << c;
            l << "x/" << tenPower(k) << " + " << b;
            out.push_back({"x/10^k + b = c", s.str(), l.str(), std::to_string(c)});
        }
        {
            const std::string d = tinyDecimal(int(between(rng, 9, 17)), int(between(rng, 1, 9)));
            // Adding b to a nonzero draw keeps c - b nonzero and within 9, so the root (c -
            // b)*10^places/digit is never 0 and its parts fit 64 bits.
            const long long b = between(rng, -9, 9), c = nonZero(rng, -9, 9) + b;
            std::ostringstream s, l;
            s << d << "x + " << b << " = " << c;
            l << d << "*x + " << b;
            out.push_back({"tiny decimal", s.str(), l.str(), std::to_string(c)});
        }
    }
    return out;
}

std::vector<Expression> expressions(Draw& rng, int count)
{
    std::vector<Expression> out {
        {"x/10^k - c", "x/100000000000000-2", "x/100000000000000-2"},
        {"x/p + x/q", "x/2147483616+x/2147483682", "x/2147483616+x/2147483682"},
        {"x/p + x/q + c", "x/2147483616+x/2147483682+1", "x/2147483616+x/2147483682+1"},
        {"x/p + x/q + c", "x/2147483616+x/2147483682+2", "x/2147483616+x/2147483682+2"},
        // Four bars of 20 bits each pass 64 bits together.
        {"x/p + x/q + c", "x/1000003+x/1000033+x/1000037+x/1000039",
            "x/1000003+x/1000033+x/1000037+x/1000039"},
    };
    // Half the draws keep the combined quotient's parts within 64 bits, half take them past it.
    for (int i = 0; i < count; ++i) {
        // For odd i the product p*q stays just below 2^63, as 3037000499 squared does; for even i
        // it can reach 2^68.
        const long long top = i % 2 ? 3037000499 : 1LL << 34;
        const long long p = between(rng, 1LL << 31, top), q = between(rng, 1LL << 31, top);
        const long long c = nonZero(rng, -9, 9);
        const int k = int(between(rng, 10, 18));
        // Two nine-digit parts multiply to less than 10^18, while two ten-digit ones can approach
        // 10^20 and leave 64 bits.
        const long long high = i % 2 ? 999999999 : 9999999999;
        std::ostringstream a, b, e, f;
        a << "x/" << p << (i % 2 ? "-" : "+") << "x/" << q;
        // The value is x/10^k + c for either sign: c = -3 prints -3, and c = 3 prints --3, which
        // both readers must take as plus 3.
        b << "x/" << tenPower(k) << "-" << -c;
        e << "(" << between(rng, 100000000, high) << "/" << between(rng, 100000000, high) << ")*x+"
          << between(rng, 100000000, high) << "/" << between(rng, 100000000, high);
        f << "x/" << p << "+x/" << q << "+" << c;
        out.push_back({"x/p + x/q + c", f.str(), f.str()});
        out.push_back({"x/p + x/q", a.str(), a.str()});
        out.push_back({"x/10^k - c", b.str(), b.str()});
        // The text holds a single *, the one before x, so erasing it turns (p/q)*x into the typed
        // (p/q)x.
        std::string typed = e.str();
        typed.erase(typed.find('*'), 1);
        out.push_back({"(p/q)x + r/s", typed, e.str()});
    }
    return out;
}

// Setting the variable replays or varies the drawn cases; text that is not a number gives seed 0.
unsigned seed()
{
    const char* env = std::getenv("KELBOR_WIDE_SEED");
    return env ? unsigned(std::strtoul(env, nullptr, 10)) : 94u;
}

} // namespace

TEST(WideNumbersOracle, EquationsAreExactOrRefused)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    Draw rng(seed());
    const std::vector<Equation> cases = equations(rng, testsupport::oracleCaseCount("KELBOR_WIDE_CASES", 15));
    for (const Equation& c : cases) {
        const MEquation e(c.ours.c_str());
        ASSERT_FALSE(e.isIllegal()) << c.ours;
        MSolutionSet s;
        const bool solved = e.solve(s);
        const std::string& f = c.family;
        // Only the drawn cases of the two wide families may be refused; elsewhere the root is
        // known to fit.
        const bool mayRefuse = f.compare(0, 13, "x/p + x/q = c") == 0 || f == "(p/q)x + r/s = t";
        // The state stays REFUSED unless the solve succeeds with one of the two states below.
        std::string state = "REFUSED", values;
        // No case here holds for all x, but a coefficient rounded to 0 would make x/10^k + 4 = 4
        // look so; passing ALL on lets the judge see it.
        if (solved && s.state() == MSolutionSet::AllReals) {
            state = "ALL";
        } else if (solved && s.state() == MSolutionSet::List) {
            state = "LIST";
            for (int k = 0; k < s.count(); ++k)
                values += (k ? ";" : "") + sympyText(*s.solution(k));
        }
        EXPECT_TRUE(mayRefuse || state != "REFUSED") << c.ours;
        // The checker gets the equation from the SymPy text, not from our parsed tree, so a
        // misread number shows up as a wrong root.
        oracle.cases() << "S\t" << c.family << '\t' << c.lhs << '\t' << c.rhs << '\t' << state << '\t'
                       << values << '\n';
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_widenumbers.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, int(cases.size())));
    // The fixed case near 2^31 and every root of the other families fit 64-bit parts; most roots
    // of the two wide families do not, and those alone are refused.
    EXPECT_LE(verdict.count("refused"), int(cases.size()) / 2) << verdict.last;
}

TEST(WideNumbersOracle, ExpandedFormsKeepTheirValueExactly)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    // The offset gives this test draws of its own while one variable still steers both.
    Draw rng(seed() + 1);
    const std::vector<Expression> cases
        = expressions(rng, testsupport::oracleCaseCount("KELBOR_WIDE_CASES", 15));
    for (const Expression& c : cases) {
        const MExpression input(c.ours.c_str());
        ASSERT_TRUE(input.isValid()) << c.ours;
        MExpression output(input);
        // The transform must report success even when it refuses; the refusal shows in the invalid
        // result, written as ILLEGAL below.
        ASSERT_TRUE(output.transform(MTransformOp::ExpandedForm));
        oracle.cases() << "E\t" << c.family << '\t' << c.sympy << '\t'
                       << (output.isValid() ? sympyText(output) : "ILLEGAL") << '\n';
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judge("check_widenumbers.py"), int(cases.size())));
}

} // namespace test_widenumbers_oracle
