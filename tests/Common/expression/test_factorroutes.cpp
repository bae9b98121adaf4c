// Quadratics and cubics with coefficients that are not all integers, searched over factor pairs. A
// factorisation found must multiply back to the polynomial it came from.

#include "coretrees.h"

#include "expression/mexpression.h"
#include "expression/polynomial/mfactor.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_factorroutes {

using namespace coretrees;

namespace {

// The denominator defaults to 2, so half(3) is 3/2, but a second argument replaces it: half(5, 3)
// is 5/3.
MNumber half(int numerator, int denominator = 2)
{
    return MNumber(numerator, denominator, false, false);
}

// c·x^power as a leaf.
MExpression monomial(const MNumber& c, int power)
{
    MTerm t(c);
    // Power 0 skips the loop and leaves the bare constant.
    for (int i = 0; i < power; ++i)
        t *= MTerm("x");
    return MExpression(t);
}

// Coefficients run from the highest power down to the constant, so the list length fixes the
// degree: {1/2, 3/2, 1} becomes 1/2·x^2 + 3/2·x + 1. A zero coefficient still gets its own term.
MExpression polynomial(const std::vector<MNumber>& descending)
{
    MExpression s(MExpression::Sum, nullptr, nullptr);
    const int degree = int(descending.size()) - 1;
    for (int i = 0; i <= degree; ++i)
        s.appendCopy(monomial(descending[i], degree - i));
    s.markRaw();
    return s;
}

} // namespace

TEST(FactorRoutes, QuadraticsBySearch)
{
    struct Row
    {
        const char* name;
        MNumber a, b, c;
        bool found;
    };
    // Worked rows: 1/2·x^2 + 1/2·x - 1 is (1/2·x + 1)(x - 1), while 1/2·x^2 + x + 1 has
    // discriminant 1 - 2 = -1 and so no real factors. A zero at either end must be refused, even
    // where x could be taken out.
    const Row rows[] = {
        {"fraction coefficients", half(1), half(3), MNumber(1), true},
        {"negative constant", half(1), half(1), MNumber(-1), true},
        {"the pairs of an integer leading coefficient", MNumber(2), half(5), half(1), true},
        {"the pair (-1, -1) of the leading coefficient", MNumber(1), half(-1), half(-1), true},
        {"decimals", MNumber(0.5), MNumber(1.5), MNumber(1), true},
        {"no pair fits", half(1), MNumber(1), MNumber(1), false},
        {"imaginary factors are refused", MNumber(1, true), MNumber(2, true), MNumber(1, true), false},
        {"leading coefficient 0", MNumber(0), half(1), MNumber(1), false},
        {"constant 0", half(1), MNumber(1), MNumber(0), false},
    };
    for (const Row& row : rows) {
        MNumber p, q, r, s;
        const bool found = factorQuadratic(row.a, row.b, row.c, &p, &q, &r, &s);
        ASSERT_EQ(found, row.found) << row.name;
        if (!found)
            continue;
        EXPECT_TRUE(p.isReal() && q.isReal() && r.isReal() && s.isReal()) << row.name;
        // The four results are read as (p·x + q)(r·x + s). Comparing the product, not the numbers,
        // accepts whichever valid split the search returns.
        const MExpression product = prod({polynomial({p, q}), polynomial({r, s})});
        EXPECT_TRUE(product == polynomial({row.a, row.b, row.c})) << row.name;
    }
}

TEST(FactorRoutes, QuadraticSearchOrder)
{
    // The first pairs tried are p = a, r = 1 and q = 1, s = c.
    MNumber p, q, r, s;
    ASSERT_TRUE(factorQuadratic(half(1), half(3), MNumber(1), &p, &q, &r, &s));
    EXPECT_TRUE(p == half(1) && q.isInteger(1) && r.isInteger(1) && s.isInteger(1));
    // Here the first pairs fail: p = 2, r = 1, q = 1, s = 1/2 give a middle coefficient p·s + q·r
    // = 1 + 1 = 2, not 5/2. Swapping to p = 1, r = 2 gives 1/2 + 2 = 5/2.
    ASSERT_TRUE(factorQuadratic(MNumber(2), half(5), half(1), &p, &q, &r, &s));
    EXPECT_TRUE(p.isInteger(1) && q.isInteger(1) && r.isInteger(2) && s == half(1));
}

TEST(FactorRoutes, CubicsBySearch)
{
    struct Row
    {
        const char* name;
        MNumber a, b, c, d;
        bool found;
    };
    // The first row is (x + 2)(1/2·x^2 - x + 2), the second (2x + 1)(x^2 + 1/3·x + 3). The third
    // needs x^3 = -2, which no rational number solves.
    const Row rows[] = {
        {"sum of cubes with a fraction lead", half(1), MNumber(0), MNumber(0), MNumber(4), true},
        {"fraction middle coefficients", MNumber(2), half(5, 3), half(19, 3), MNumber(3), true},
        {"no rational root", half(1), MNumber(0), MNumber(0), MNumber(1), false},
        {"leading coefficient 0", MNumber(0), half(1), MNumber(1), MNumber(1), false},
        {"constant 0", half(1), MNumber(1), MNumber(1), MNumber(0), false},
    };
    for (const Row& row : rows) {
        MNumber p, q, r, s, t;
        const bool found = factorCubic(row.a, row.b, row.c, row.d, &p, &q, &r, &s, &t);
        ASSERT_EQ(found, row.found) << row.name;
        if (!found)
            continue;
        // A cubic splits into the linear factor p·x + q and the quadratic r·x^2 + s·x + t.
        const MExpression product = prod({polynomial({p, q}), polynomial({r, s, t})});
        EXPECT_TRUE(product == polynomial({row.a, row.b, row.c, row.d})) << row.name;
    }
}

} // namespace test_factorroutes
