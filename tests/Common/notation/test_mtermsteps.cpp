// Term algebra steps that build trees: roots, rationalising factors, powers, logarithms, derivatives,
// substitution and the prime-factor form.

#include "../expression/coretrees.h"

#include "expression/mexpression.h"
#include "expression/mtermsteps.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <gtest/gtest.h>

namespace test_mtermsteps {

using namespace coretrees;

namespace {

// Here the letter comes first and the coefficient second, so power('x', -12, 3) is -12x^3.
MTerm power(char letter, int coefficient, int exponent)
{
    return MTerm(MNumber(coefficient), MVariableEntry(letter, exponent));
}

} // namespace

// For each row outside^index * inside gives the term back. With -12x^2 and index 2, (2i|x|)^2 * 3
// = -12x^2; with -16 and index 3, (-2)^3 * 2 = -16. An odd index can take the sign outside, but
// index 4 leaves the -1 under the root.
TEST(TermAlgebra, ExtractRoot)
{
    struct Row
    {
        MTerm term;
        int index;
        bool abs;
        const char* outside;
        const char* inside;
    };
    const Row rows[] = {
        // -12x^3 is positive for x < 0: its sign stays under the root, no i comes out.
        {power('x', -12, 3), 2, true, "Product(2, Absolute(x))", "Product(3, -1, x)"},
        {power('x', -12, 3), 2, false, "Product(2, x)", "Product(3, -1, x)"},
        {power('x', -12, 2), 2, true, "Product(2, i, Absolute(x))", "3"},
        {MTerm(-16), 3, true, "Product(2, -1)", "2"}, {MTerm(-16), 4, true, "2", "Product(1, -1)"},
        {power('x', 8, 6), 3, true, "Product(2, xx)", "1"},
        {MTerm("x1x1"), 2, true, "Product(1, Absolute(x1))", "1"}, // a subscripted variable is kept
    };
    for (const Row& row : rows) {
        MTransformOptions options;
        // The option matters only where an even root yields an odd power of a variable. The cube
        // root of 8x^6 is 2x^2 without Absolute, although its row has the option on.
        options.absForEvenRoots = row.abs ? 1 : 0;
        MExpression outside, inside;
        extractTermRoot(row.term, row.index, outside, inside, &options);
        // shape writes the tree as text, so the comparison is structural: a leftover factor 1, as
        // in Product(1, Absolute(x1)), is part of the expected result.
        EXPECT_EQ(shape(outside), row.outside) << row.term.text().constData() << " index " << row.index;
        EXPECT_EQ(shape(inside), row.inside) << row.term.text().constData() << " index " << row.index;
    }
    // 12 contains the square 4 and x^3 contains x^2, while 6 = 2 * 3 has no squared prime.
    EXPECT_TRUE(MTerm(12).hasRootFactor(2));
    EXPECT_FALSE(MTerm(6).hasRootFactor(2));
    EXPECT_TRUE(power('x', 1, 3).hasRootFactor(2));
}

TEST(TermAlgebra, RationalizingFactorAndSigns)
{
    // The factor makes the radicand a perfect power: 4x * 2x^2 = 8x^3 = (2x)^3. A decimal
    // coefficient such as 1.5 is not split into primes, so the factor stays a root of the term to
    // the power index - 1.
    EXPECT_EQ(shape(termRationalizingFactor(power('x', 4, 1), 3)), "2xx");
    EXPECT_EQ(shape(termRationalizingFactor(MTerm(8), 3)), "8"); // a cube already: 2^3 more, still rational
    EXPECT_EQ(shape(termRationalizingFactor(MTerm("1.5x"), 2)), "Root(2, Power(1.5x, 1))");

    // The answer must hold for every real x: 3x^2 qualifies, but 3x^3 is negative for x < 0.
    EXPECT_TRUE(power('x', 3, 2).isNonNegative());
    EXPECT_FALSE(power('x', 3, 3).isNonNegative());
    EXPECT_FALSE(MTerm("-2").isNonNegative());
    EXPECT_FALSE(MTerm("2i").isNonNegative());

    MTerm root;
    // Only the variables are looked at: 5 is no cube, yet x^6 gives x^2 and the 5 does not appear
    // in the root. The exponent 5 is not divisible by 3, so that call refuses.
    EXPECT_TRUE(power('x', 5, 6).rootOfVariables(3, root));
    EXPECT_EQ(root.text(), CString("xx"));
    EXPECT_FALSE(power('x', 5, 5).rootOfVariables(3, root));
}

// Coefficient and variables must agree on one exponent: 8x^6 = (2x^2)^3 gives 3. The exponent may
// be a fraction, as x^3 = (x^2)^(3/2) shows.
TEST(TermAlgebra, LogarithmToATermBase)
{
    struct Row
    {
        MTerm term, base;
        const char* result; // nullptr: no exact logarithm
    };
    const Row rows[] = {
        {power('x', 8, 6), power('x', 2, 2), "3"},
        {power('x', 1, 3), power('x', 1, 2), "Quotient(3, 2)"},
        {MTerm(2), MTerm(2), "1"},
        {MTerm(8), MTerm(2), "3"},
        {MTerm(6), MTerm(2), nullptr},
        {power('x', 3, 2), power('x', 1, 1), nullptr}, // coefficient 3 against 1
        {power('x', 1, 2), power('y', 1, 1), nullptr},
        {MTerm("2i"), MTerm(2), nullptr},
    };
    for (const Row& row : rows) {
        // No row expects 99, so a call that reports success without writing the result fails the
        // shape check.
        MExpression out = num(99);
        const bool ok = termLogToBase(row.term, row.base, out);
        EXPECT_EQ(ok, row.result != nullptr) << row.term.text().constData();
        // After a refusal the content of out is left unchecked, and the null result is never used
        // as a string.
        if (ok && row.result)
            EXPECT_EQ(shape(out), row.result) << row.term.text().constData();
    }
}

TEST(TermAlgebra, DifferentiateAndTakeExponent)
{
    struct Row
    {
        MTerm term;
        const char* derivative;
    };
    const Row rows[] = {
        {MTerm(5), "0"}, {power('x', 3, 4), "12xxx"}, {MTerm('x', 1), "1"}, {MTerm("3y"), "0"},
        {MTerm("2x1"), "0"}, // x with a subscript is another variable
    };
    for (const Row& row : rows) {
        // differentiate and normalize both work in place, so the row's own term is kept for the
        // failure message. 3x^4 becomes 3 * 4 x^3, whose text is 12xxx.
        MTerm t(row.term);
        t.differentiate('x');
        t.normalize();
        EXPECT_EQ(t.text(), CString(row.derivative)) << row.term.text().constData();
    }
    // On success the exponent moves out of the term: x^5 leaves x and hands back 5. In 2x^5 the
    // exponent does not cover the coefficient, so the call refuses and must leave the term as it
    // was.
    MTerm single = power('x', 1, 5);
    MExpression exponent;
    ASSERT_TRUE(takeTermExponent(single, exponent));
    EXPECT_EQ(shape(exponent), "5");
    EXPECT_EQ(single.text(), CString("x"));
    MTerm twice = power('x', 2, 5);
    EXPECT_FALSE(takeTermExponent(twice, exponent));
    EXPECT_EQ(twice, power('x', 2, 5));
}

TEST(TermAlgebra, SubstituteAndPowers)
{
    // A sum as the value shows that it is put in as one grouped operand, under a power or beside a
    // coefficient. The last argument decides whether a coefficient 1 is dropped (true) or kept as
    // a factor (false).
    const MExpression value = sum({leaf("a"), num(1)});
    EXPECT_EQ(shape(substituteInTerm(power('x', 1, 2), 'x', value, true)), "Power(Sum(a, 1), 2)");
    EXPECT_EQ(shape(substituteInTerm(power('x', 3, 1), 'x', value, true)), "Product(3, Sum(a, 1))");
    EXPECT_EQ(shape(substituteInTerm(power('x', 1, 1), 'x', value, false)), "Product(1, Sum(a, 1))");
    EXPECT_EQ(shape(substituteInTerm(MTerm(5), 'x', value, true)), "5");
    EXPECT_EQ(shape(substituteInTerm(MTerm("2iy"), 'i', value, true)), "Product(2y, Sum(a, 1))");

    // Each factor is raised separately and its exponent is multiplied by the new one: x^2 to the n
    // becomes x^(2n). A coefficient 1 stays a plain 1 and is not raised.
    EXPECT_EQ(shape(raiseTerm(MTerm("3xxy"), leaf("n"))),
        "Product(Power(3, n), Power(x, Product(2, n)), Power(y, Product(1, n)))");
    EXPECT_EQ(shape(raiseTerm(MTerm("x"), leaf("n"))), "Product(1, Power(x, Product(1, n)))");
    // 2i squared: the unit is counted once, as i^2 beside 2^2.
    MExpression imaginary = raiseTerm(MTerm("2i"), num(2));
    EXPECT_EQ(shape(imaginary), "Product(Power(2, 2), Power(i, 2))");
}

// The products nest to the left in a fixed order: sign, primes ascending, then variables. The flag
// chooses between Power(2, 2) and the written-out Product(2, 2). A decimal coefficient leaves the
// term whole.
TEST(TermAlgebra, FactorForm)
{
    struct Row
    {
        MTerm term;
        bool powers;
        const char* form;
    };
    // The last two rows sit at the top of the 32-bit int range. 46341 squared no longer fits that
    // type, so a divisor search that squares its candidate in int has to end by 46340.
    const Row rows[] = {
        {power('x', -12, 2), true, "Product(Product(Product(-1, Power(2, 2)), 3), Power(x, 2))"},
        {power('x', -12, 2), false, "Product(Product(Product(-1, Product(2, 2)), 3), Product(x, x))"},
        {MTerm(1), true, "1"},
        {MTerm(-1), true, "-1"},
        {MTerm(7), true, "7"},
        {MTerm("1.5x"), true, "1.5x"},
        {MTerm("6x1"), true, "Product(Product(2, 3), x1)"}, // the subscripted variable stays
        {MTerm(2147483647), true, "2147483647"}, // a large prime ends the search at its square root
        {MTerm(2147483646), true,
            "Product(Product(Product(Product(Product(Product(2, Power(3, 2)), 7), 11), 31), 151), 331)"},
    };
    for (const Row& row : rows) {
        MExpression out;
        termFactorForm(row.term, out, row.powers);
        EXPECT_EQ(shape(out), row.form) << row.term.text().constData();
    }
}

} // namespace test_mtermsteps
