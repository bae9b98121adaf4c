// The largest power of a term contained in another: counts, cofactors and the cases that refuse.

#include "values/mterm.h"

#include <gtest/gtest.h>

namespace test_mtermpower {

namespace {

// The coefficient comes in as a ready MNumber, so the table can pass whole, decimal, fractional or
// imaginary ones.
MTerm mono(const MNumber& coefficient, char letter, int exponent)
{
    return MTerm(coefficient, MVariableEntry(letter, exponent));
}

// The second MNumber argument makes n a multiple of i, so imaginary(12) is the constant 12i with
// no variable.
MTerm imaginary(int n)
{
    return MTerm(MNumber(n, true));
}

} // namespace

// extractPower finds the largest n for which base^n divides the term, returns n and leaves the
// cofactor in the term. For 12x^5 and 2x^2 the variable allows 5 / 2 = 2 and the coefficient 12 =
// 2^2 * 3 also allows 2, so 3x remains.
TEST(TermPower, CountsAndCofactors)
{
    struct Row
    {
        const char* what;
        MTerm term;
        MTerm base;
        int count;
        MTerm rest;
    };
    const MTerm x5 = mono(MNumber(12), 'x', 5);
    // With an imaginary base the powers of i must cancel as well. (ix)^4 is x^4, so x^5 gives 4
    // and keeps x, while ix^5 equals (ix)^5 and gives 5. The decimal row that refuses has 2.5 =
    // 0.4^-1, a negative count. In the last row 0.5^2000000000 is too small for a double, so no
    // cofactor can be formed.
    const Row rows[] = {
        {"12x^5 / (2x^2)^2", x5, mono(MNumber(2), 'x', 2), 2, mono(MNumber(3), 'x', 1)},
        {"5x does not divide 12x^5", x5, mono(MNumber(5), 'x', 1), 0, x5},
        {"only the variable bound", x5, MTerm('x', 1), 5, MTerm(12)},
        {"only the coefficient bound", MTerm(48), MTerm(2), 4, MTerm(3)},
        {"the smaller bound wins", mono(MNumber(16), 'x', 2), mono(MNumber(2), 'x', 1), 2, MTerm(4)},
        {"coefficient counted up to the variable bound", mono(MNumber(64), 'x', 1), mono(MNumber(2), 'x', 1),
            1, MTerm(32)},
        {"negative base coefficient", mono(MNumber(-8), 'x', 3), mono(MNumber(-2), 'x', 1), 3, MTerm(1)},
        {"even power of a negative base", x5, mono(MNumber(-2), 'x', 2), 2, mono(MNumber(3), 'x', 1)},
        {"negative exponents", MTerm('x', -3), MTerm('x', -1), 3, MTerm(1)},
        {"x^3 holds no power of x^-1", MTerm('x', 3), MTerm('x', -1), 0, MTerm('x', 3)},
        {"base 1 has no bound", MTerm(5), MTerm(1), 0, MTerm(5)},
        {"base -1 has no bound", mono(MNumber(1), 'x', 3), MTerm(-1), 0, MTerm('x', 3)},
        {"constant term, base with variables", MTerm(8), MTerm('x', 1), 0, MTerm(8)},
        {"base 0", MTerm(5), MTerm(0), 0, MTerm(5)},
        {"term 0", MTerm(0), MTerm(2), 0, MTerm(0)},
        {"other variable", MTerm('y', 2), MTerm('x', 1), 0, MTerm('y', 2)},
        {"subscripts count", MTerm("x1x1"), MTerm("x2"), 0, MTerm("x1x1")},
        {"same subscript", MTerm("x1x1"), MTerm("x1"), 2, MTerm(1)},
        {"fraction base, exact cofactor", mono(MNumber(12), 'x', 2),
            mono(MNumber(3, 2, false, false), 'x', 1), 2, MTerm(MNumber(16, 3, false, false))},
        {"decimals by logarithm", mono(MNumber(6.25), 'x', 2), mono(MNumber(2.5), 'x', 1), 2, MTerm(1)},
        {"decimal cube", MTerm(MNumber(15.625)), MTerm(MNumber(2.5)), 3, MTerm(1)},
        {"a negative decimal count refuses", MTerm(MNumber(2.5)), MTerm(MNumber(0.4)), 0,
            MTerm(MNumber(2.5))},
        {"imaginary base: multiples of 4", mono(MNumber(1), 'x', 5),
            MTerm(MNumber(1, true), MVariableEntry('x', 1)), 4, MTerm('x', 1)},
        {"imaginary base and term: 1 mod 4", mono(MNumber(1, true), 'x', 5),
            MTerm(MNumber(1, true), MVariableEntry('x', 1)), 5, MTerm(1)},
        {"imaginary base, too few powers", MTerm('x', 3), MTerm(MNumber(1, true), MVariableEntry('x', 1)), 0,
            MTerm('x', 3)},
        {"only the term imaginary", imaginary(12), MTerm(2), 2, imaginary(3)},
        {"a power beyond the doubles refuses", MTerm('x', 2000000000), mono(MNumber(0.5), 'x', 1), 0,
            MTerm('x', 2000000000)},
    };
    for (const Row& row : rows) {
        // extractPower changes its argument, so it works on a copy and row.term stays available
        // for the multiplication below.
        MTerm term(row.term);
        EXPECT_EQ(extractPower(term, row.base), row.count) << row.what;
        EXPECT_TRUE(term == row.rest) << row.what << ": " << term.text().constData();
        // With count 0 the expected rest is the term itself, so there is nothing to multiply back.
        if (row.count > 0) {
            // term * base^count is the term it started as.
            MTerm back(term);
            // The cap of 8 bounds the work for a large count. The comparison below has the same
            // limit, because a product stopped early would not equal the original term.
            for (int i = 0; i < row.count && i < 8; ++i)
                back *= row.base;
            if (row.count <= 8)
                EXPECT_TRUE(back == row.term) << row.what << ": " << back.text().constData();
        }
    }
}

} // namespace test_mtermpower
