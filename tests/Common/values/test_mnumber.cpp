/*
 * Checks a number type's normal form, arithmetic, ordering, roots, ratios, hash and stored records
 * against tables of expected results. Most tests turn a number into text with show() or
 * exactShow() and compare strings, so that the kind, the parts and the imaginary flag are judged
 * together. The arithmetic tables run through wrappers with one signature, which report whether
 * the operation was accepted. Record tests send numbers through store() and load(), and start the
 * target with an unrelated value so that a field left over from before is noticed. The later tests
 * use exactShow() because show() prints an exact number wider than 32 bits just like an
 * approximate real.
 */
#include "values/mnumber.h"

#include "archivesupport.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "testsupport.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace test_mnumber {

namespace {

// "int 3", "frac -3/2", "mixed 7/2", "real 0.75", "undef"; a trailing " i" when imaginary.
std::string show(const MNumber& n)
{
    char buffer[96];
    // Parts are printed as stored, with their signs and without reducing, so "frac 6/4" and "frac
    // 3/2" stay different results. A mixed number prints its improper fraction: three and a half
    // is "mixed 7/2".
    switch (n.kind()) {
    case MNumber::Integer:
        std::snprintf(buffer, sizeof buffer, "int %d", n.integer());
        break;
    case MNumber::Fraction:
        std::snprintf(buffer, sizeof buffer, "frac %d/%d", n.numerator(), n.denominator());
        break;
    case MNumber::Mixed:
        std::snprintf(buffer, sizeof buffer, "mixed %d/%d", n.numerator(), n.denominator());
        break;
    // Seventeen digits tell neighbouring doubles apart, such as 2.9999999999999996 and 3.
    case MNumber::Real:
        std::snprintf(buffer, sizeof buffer, "real %.17g", n.real());
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "undef");
        break;
    }
    // The flag is added for every kind, undefined included. A case that expects plain "undef"
    // therefore also proves that the flag is clear.
    return std::string(buffer) + (n.isImaginary() ? " i" : "");
}

// The parts go in as given: nothing is reduced, and the mixed flag is off.
MNumber frac(int n, int d, bool imaginary = false)
{
    return MNumber(n, d, false, imaginary);
}
// Taken by value because reduce() changes the number in place.
MNumber reduced(MNumber n)
{
    n.reduce();
    return n;
}
// A zero denominator is what makes a number undefined; the constructor accepts it without raising.
MNumber undefinedNumber()
{
    return frac(1, 0);
}
MNumber imag(int n)
{
    return MNumber(n, true);
}

TEST(MNumberTest, ConstructionAndNormalForm)
{
    struct Case
    {
        const char* name;
        MNumber number;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The integer constructor keeps its parts, and reduce() brings them to normal form: 6/-4 loses
    // the common 2 and moves its sign to the numerator, giving -3/2, while 4/2 becomes the integer
    // 2. Parts that would need 2147483648, one more than INT_MAX, turn into a real. The real
    // constructor turns 3.0000000000000004 into the integer 3 but leaves 2.9999999999999996 alone.
    // Undefined numbers and a real 0 drop the imaginary flag at once.
    const Case cases[] = {
        {"default is the integer 1", MNumber(), "int 1"},
        {"6/-4 reduced", reduced(frac(6, -4)), "frac -3/2"},
        {"4/2 reduced", reduced(frac(4, 2)), "int 2"},
        {"1/0", frac(1, 0), "undef"},
        {"1/0 reduced", reduced(frac(1, 0)), "undef"},
        {"1/0 imaginary is not imaginary", frac(1, 0, true), "undef"},
        {"mixed 3/0 imaginary is not imaginary", MNumber(3, 0, true, true), "undef"},
        {"6/4 not reduced by the constructor", frac(6, 4), "frac 6/4"},
        {"mixed 7/2", MNumber(7, 2, true, false), "mixed 7/2"},
        {"mixed 7/2 reduced", reduced(MNumber(7, 2, true, false)), "mixed 7/2"},
        {"mixed 14/4 reduced", reduced(MNumber(14, 4, true, false)), "mixed 7/2"},
        {"mixed flag needs a larger numerator", MNumber(1, 2, true, false), "frac 1/2"},
        {"mixed -7/-2 reduced", reduced(MNumber(-7, -2, true, false)), "mixed 7/2"},
        {"0/5 imaginary reduced", reduced(frac(0, 5, true)), "int 0"},
        {"5/-1 reduced", reduced(frac(5, -1)), "int -5"},
        {"INT_MAX/-1 reduced", reduced(frac(INT_MAX, -1)), "int -2147483647"},
        {"INT_MIN/INT_MIN reduced", reduced(frac(INT_MIN, INT_MIN)), "int 1"},
        // INT_MIN / -1 has no int: the real kind instead of a trap.
        {"INT_MIN/-1 reduced", reduced(frac(INT_MIN, -1)), "real 2147483648"},
        {"3/INT_MIN reduced", reduced(frac(3, INT_MIN)), "real -1.3969838619232178e-09"},
        {"real 3.0000000000000004", MNumber(3.0000000000000004), "int 3"},
        {"real -2.0000000000000004", MNumber(-2.0000000000000004), "int -2"},
        {"real just below 3 stays real", MNumber(2.9999999999999996), "real 2.9999999999999996"},
        {"real 0 imaginary", MNumber(0.0, true), "int 0"},
        {"real 2.5 imaginary", MNumber(2.5, true), "real 2.5 i"},
        {"real beyond the int range", MNumber(1e300), "real 1.0000000000000001e+300"},
        {"real -2^31 stays real", MNumber(-2147483648.0), "real -2147483648"},
        // A value beyond the double range is no number at all.
        {"real NaN is undefined", MNumber(nan), "undef"},
        {"real infinity is undefined", MNumber(std::numeric_limits<double>::infinity()), "undef"},
        {"integer 0 imaginary is kept until normalised", MNumber(0, true), "int 0 i"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(c.number), c.expected) << c.name;

    // The integer constructor leaves the flag on a zero, and it takes normalize() to clear it.
    MNumber zero(0, true);
    zero.normalize();
    EXPECT_EQ(show(zero), "int 0");

    // This form answers whether the fraction is a real integer and hands that integer out. 8/4
    // gives 2; the imaginary 8/4 and the fraction 1/3 both answer false.
    int out = 0;
    EXPECT_TRUE(frac(8, 4).reduce(out));
    EXPECT_EQ(out, 2);
    EXPECT_FALSE(frac(8, 4, true).reduce(out));
    EXPECT_FALSE(frac(1, 3).reduce(out));
}

TEST(MNumberTest, ValueAndParts)
{
    EXPECT_DOUBLE_EQ(frac(-3, 4).value(), -0.75);
    // An undefined number still yields 1.0 as its value, so code that reads value() has to test
    // the kind first to tell it from a true 1.
    EXPECT_EQ(undefinedNumber().value(), 1.0);
    // The integer part is cut toward zero, so -3.5 gives -3 and not -4. A value above the int
    // range is held at INT_MAX instead of being converted, which would be undefined behaviour in
    // C++.
    EXPECT_EQ(frac(-7, 2).integerPart(), -3);
    EXPECT_EQ(MNumber(-2.7).integerPart(), -2);
    EXPECT_EQ(MNumber(1e300).integerPart(), INT_MAX);
    EXPECT_EQ(undefinedNumber().integerPart(), 1);
    // The numerator comes back without the imaginary flag, and a plain integer reports 0 as its
    // numerator, not its own value.
    EXPECT_EQ(show(frac(3, 4, true).numeratorNumber()), "int 3");
    EXPECT_EQ(show(frac(3, 4).denominatorNumber()), "int 4");
    EXPECT_EQ(show(MNumber(5).numeratorNumber()), "int 0");

    MNumber n = frac(2, 3, true);
    // Setting an integer replaces everything: the fraction parts and the imaginary flag both go.
    n.setInteger(9);
    EXPECT_EQ(show(n), "int 9");
}

TEST(MNumberTest, Tests)
{
    struct Case
    {
        const char* name;
        MNumber number;
        bool zero, negative;
    };
    // A real as small as 1e-14 counts as zero, so the test uses a tolerance. The sign comes from
    // the whole value, which makes 1/-3 negative, and an imaginary number is not negative whatever
    // its sign. Undefined is neither zero nor negative.
    const Case cases[] = {
        {"real tiny", MNumber(1e-14), true, false},
        {"real -0.5", MNumber(-0.5), false, true},
        {"fraction 0/3", frac(0, 3), true, false},
        {"fraction -1/3", frac(-1, 3), false, true},
        {"fraction 1/-3", frac(1, -3), false, true},
        {"integer 0", MNumber(0), true, false},
        {"integer -4", MNumber(-4), false, true},
        {"imaginary -4", imag(-4), false, false},
        {"undefined", undefinedNumber(), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.number.isZero(), c.zero) << c.name;
        EXPECT_EQ(c.number.isNegative(), c.negative) << c.name;
    }
    // The comparison with an int also requires a clear imaginary flag, so 5i is not the integer 5.
    EXPECT_TRUE(MNumber(5).isInteger(5));
    EXPECT_FALSE(imag(5).isInteger(5));
    EXPECT_FALSE(MNumber(5.5).isInteger(5));
    EXPECT_TRUE(imag(1).isImaginaryUnit());
    EXPECT_FALSE(MNumber(1).isImaginaryUnit());
    EXPECT_TRUE(imag(-1).isMinusImaginaryUnit());
    EXPECT_FALSE(imag(1).isMinusImaginaryUnit());
    // The flags alone are compared here: 2i and 3i agree although their values differ.
    EXPECT_TRUE(sameImaginary(imag(2), imag(3)));
    EXPECT_FALSE(sameImaginary(imag(2), MNumber(3)));
}

TEST(MNumberTest, Comparisons)
{
    // Undefined equals only undefined: an answer of 5/0 must not pass for 1.
    EXPECT_FALSE(undefinedNumber() == MNumber(1));
    // Asked in both orders, because either side may be the undefined one and its value of 1.0
    // would match.
    EXPECT_FALSE(MNumber(1) == undefinedNumber());
    EXPECT_TRUE(undefinedNumber() != MNumber(1));
    EXPECT_TRUE(undefinedNumber() == (MNumber(5) / MNumber(0)));

    // Equality goes by value across the kinds, so 1/2 equals 0.5 and the unreduced 2/4. The
    // tolerance is narrow: 0.333333333333 misses 1/3 by about 3e-13 and is unequal.
    EXPECT_TRUE(frac(1, 2) == MNumber(0.5));
    EXPECT_TRUE(frac(2, 4) == frac(1, 2));
    EXPECT_FALSE(MNumber(2) == imag(2));
    EXPECT_TRUE(imag(2) == imag(2));
    EXPECT_FALSE(frac(1, 3) == MNumber(0.333333333333));
    EXPECT_TRUE(frac(1, 3) == MNumber(1.0 / 3.0));

    // >= looks through the tolerance, > and < do not.
    const MNumber a(0.1), b(0.1000000000000001);
    // The two differ by about 1e-16. Both a >= b and a < b hold here, so neither may be rewritten
    // as the negation of the other.
    EXPECT_TRUE(a >= b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(frac(1, 3) < frac(1, 2));
    EXPECT_TRUE(MNumber(-1) < frac(-1, 2));
    EXPECT_TRUE(frac(3, 2) > MNumber(1));
    EXPECT_FALSE(frac(1, 2) >= MNumber(0.6));
    // Ordering ignores the imaginary flag.
    EXPECT_TRUE(imag(2) > MNumber(1));
}

using BinaryOp = std::function<bool(const MNumber&, const MNumber&, MNumber&)>;

// Addition and subtraction can refuse, since a real and an imaginary part do not fit in one
// number. These wrappers pass that answer on.
bool add(const MNumber& a, const MNumber& b, MNumber& out)
{
    return addNumbers(a, b, out);
}
bool sub(const MNumber& a, const MNumber& b, MNumber& out)
{
    return subtractNumbers(a, b, out);
}
// The product and quotient operators have no way to refuse: trouble shows up as an undefined
// result, so the wrappers report true.
bool mul(const MNumber& a, const MNumber& b, MNumber& out)
{
    out = a * b;
    return true;
}
bool divide(const MNumber& a, const MNumber& b, MNumber& out)
{
    out = a / b;
    return true;
}

TEST(MNumberTest, Arithmetic)
{
    struct Case
    {
        const char* name;
        BinaryOp op;
        MNumber a, b;
        const char* expected; // nullptr: refused, out untouched
    };
    // Exact operands give reduced results, and a fraction that becomes whole turns into an
    // integer. If a result leaves 32 bits, show() prints it as a real: 1/65536 + 1/65537 would
    // need the denominator 4295032832. In the 64-bit edge case the cross products add up to 2 *
    // 2^31 * (2^31 - 1) = 2^63 - 2^32, which still fits a signed 64-bit integer. Zero may be added
    // to an imaginary number, and an undefined operand gives undefined before any refusal.
    // Division by i turns the sign, as 1/i = -i, and a divisor within the zero tolerance counts as
    // 0.
    const Case cases[] = {
        {"1/2 + 1/3", add, frac(1, 2), frac(1, 3), "frac 5/6"},
        {"1/2 + 0.25", add, frac(1, 2), MNumber(0.25), "real 0.75"},
        {"1/2 + 1/2", add, frac(1, 2), frac(1, 2), "int 1"},
        {"0.5 + 0.5", add, MNumber(0.5), MNumber(0.5), "int 1"},
        {"mixed 7/2 + 1 is a plain fraction", add, MNumber(7, 2, true, false), MNumber(1), "frac 9/2"},
        {"2 + 3i refused", add, MNumber(2), imag(3), nullptr},
        {"2.5 + 3i refused", add, MNumber(2.5), imag(3), nullptr},
        {"0 + 3i", add, MNumber(0), imag(3), "int 3 i"},
        {"3i + 0/4", add, imag(3), frac(0, 4), "int 3 i"},
        {"2i + 3i", add, imag(2), imag(3), "int 5 i"},
        {"2i + -2i", add, imag(2), imag(-2), "int 0"},
        {"undefined + 2", add, undefinedNumber(), MNumber(2), "undef"},
        {"2 + undefined", add, MNumber(2), undefinedNumber(), "undef"},
        {"undefined made imaginary + 2", add, frac(1, 0, true), MNumber(2), "undef"},
        {"3i + undefined", add, imag(3), undefinedNumber(), "undef"},
        {"undefined - 2.5i", sub, undefinedNumber(), MNumber(2.5, true), "undef"},
        {"INT_MAX + 1", add, MNumber(INT_MAX), MNumber(1), "real 2147483648"},
        {"INT_MIN + -1", add, MNumber(INT_MIN), MNumber(-1), "real -2147483649"},
        {"1/65536 + 1/65537", add, frac(1, 65536), frac(1, 65537), "real 3.0517345297909006e-05"},
        {"edge of 64 bits", add, frac(INT_MIN, INT_MIN + 1), frac(INT_MIN, INT_MIN + 1),
            "real 2.0000000009313226"},
        {"1/2 - 1/3", sub, frac(1, 2), frac(1, 3), "frac 1/6"},
        {"3i - 3i", sub, imag(3), imag(3), "int 0"},
        {"0 - 3i", sub, MNumber(0), imag(3), "int -3 i"},

        {"i * i", mul, imag(1), imag(1), "int -1"},
        {"2i * 3", mul, imag(2), MNumber(3), "int 6 i"},
        {"1/2 * 2i", mul, frac(1, 2), imag(2), "int 1 i"},
        {"2/3 * 3/4", mul, frac(2, 3), frac(3, 4), "frac 1/2"},
        {"3 * 1/3", mul, MNumber(3), frac(1, 3), "int 1"},
        {"0.5 * 4", mul, MNumber(0.5), MNumber(4), "int 2"},
        {"1/4 * 0.5", mul, frac(1, 4), MNumber(0.5), "real 0.125"},
        {"65536/3 * 3/65536 stays exact", mul, frac(65536, 3), frac(3, 65536), "int 1"},
        {"65536 * 65536", mul, MNumber(65536), MNumber(65536), "real 4294967296"},
        {"1/65536 * 1/65536", mul, frac(1, 65536), frac(1, 65536), "real 2.3283064365386963e-10"},
        {"INT_MIN * -1", mul, MNumber(INT_MIN), MNumber(-1), "real 2147483648"},
        {"undefined * 0", mul, undefinedNumber(), MNumber(0), "undef"},
        {"undefined * i", mul, undefinedNumber(), imag(1), "undef"},
        // Past the double range a real would be infinity, and 1/infinity a wrong 0.
        {"1e200 * 1e200", mul, MNumber(1e200), MNumber(1e200), "undef"},
        {"1e308 + 1e308", add, MNumber(1e308), MNumber(1e308), "undef"},
        {"mixed 7/2 * 2", mul, MNumber(7, 2, true, false), MNumber(2), "int 7"},

        {"1 / i", divide, MNumber(1), imag(1), "int -1 i"},
        {"3i / i", divide, imag(3), imag(1), "int 3"},
        {"3i / 2", divide, imag(3), MNumber(2), "frac 3/2 i"},
        {"1 / 3i", divide, MNumber(1), imag(3), "frac -1/3 i"},
        {"5 / 0", divide, MNumber(5), MNumber(0), "undef"},
        {"5 / 0.0", divide, MNumber(5), MNumber(0.0), "undef"},
        {"5 / 1e-14", divide, MNumber(5), MNumber(1e-14), "undef"},
        {"5 / 0/3", divide, MNumber(5), frac(0, 3), "undef"},
        {"5i / 0", divide, imag(5), MNumber(0), "undef"},
        {"undefined / 2", divide, undefinedNumber(), MNumber(2), "undef"},
        {"3 / 6", divide, MNumber(3), MNumber(6), "frac 1/2"},
        {"2 / -4", divide, MNumber(2), MNumber(-4), "frac -1/2"},
        {"1/2 / 1/4", divide, frac(1, 2), frac(1, 4), "int 2"},
        {"2/3 / 4", divide, frac(2, 3), MNumber(4), "frac 1/6"},
        {"0.5 / 2", divide, MNumber(0.5), MNumber(2), "real 0.25"},
        {"3 / 0.5", divide, MNumber(3), MNumber(0.5), "int 6"},
        {"1/3 / 0.5", divide, frac(1, 3), MNumber(0.5), "real 0.66666666666666663"},
        {"INT_MIN / -1", divide, MNumber(INT_MIN), MNumber(-1), "real 2147483648"},
        {"1 / INT_MIN", divide, MNumber(1), MNumber(INT_MIN), "real -4.6566128730773926e-10"},
        {"1/INT_MAX / 2", divide, frac(1, INT_MAX), MNumber(2), "real 2.3283064376228985e-10"},
        // Below the absolute tolerance, yet exact and no zero: a wide fraction.
        {"1/INT_MAX / INT_MAX", divide, frac(1, INT_MAX), MNumber(INT_MAX), "real 2.1684043469904928e-19"},
    };
    for (const Case& c : cases) {
        // No case expects 11/13, so finding it afterwards proves that a refused operation did not
        // write to its output.
        MNumber out(frac(11, 13));
        const bool ok = c.op(c.a, c.b, out);
        if (!c.expected) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(show(out), "frac 11/13") << c.name;
        } else {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_EQ(show(out), c.expected) << c.name;
        }
    }

    // The in-place sum obeys the same rule: after the refused i, the number still holds 5/6. The
    // product 5/6 * 6/5 then has to collapse to the integer 1.
    MNumber a = frac(1, 2);
    EXPECT_TRUE(addToNumber(a, frac(1, 3)));
    EXPECT_EQ(show(a), "frac 5/6");
    EXPECT_FALSE(addToNumber(a, imag(1)));
    EXPECT_EQ(show(a), "frac 5/6");
    a *= frac(6, 5);
    EXPECT_EQ(show(a), "int 1");

    // Setting the flag afterwards has no effect on an undefined number, just as passing it to the
    // constructor has none.
    MNumber undefined = undefinedNumber();
    undefined.setImaginary();
    EXPECT_EQ(show(undefined), "undef");
}

TEST(MNumberTest, Negation)
{
    struct Case
    {
        const char* name;
        MNumber number;
        const char* negated;
    };
    // Negating can need a larger range than the number had: -INT_MIN is 2147483648, and INT_MIN/3
    // becomes 2147483648/3, about 715827882.67, both reals. An unreduced fraction is brought to
    // normal form as well, so 6/-4 gives 3/2. Mixed and imaginary numbers keep their nature.
    const Case cases[] = {
        {"integer", MNumber(4), "int -4"},
        {"INT_MIN has no int negation", MNumber(INT_MIN), "real 2147483648"},
        {"fraction", frac(-3, 4), "frac 3/4"},
        {"unreduced fraction is reduced again", frac(6, -4), "frac 3/2"},
        {"fraction with INT_MIN numerator", frac(INT_MIN, 3), "real 715827882.66666663"},
        {"real", MNumber(2.5), "real -2.5"},
        {"imaginary", imag(1), "int -1 i"},
        {"mixed", MNumber(7, 2, true, false), "mixed -7/2"},
        {"undefined", undefinedNumber(), "undef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(-c.number), c.negated) << c.name;

    // The in-place form reports false for an undefined number, which has no sign to turn.
    MNumber u = undefinedNumber();
    EXPECT_FALSE(u.negate());
    MNumber n(3);
    EXPECT_TRUE(n.negate());
    EXPECT_EQ(show(n), "int -3");
}

TEST(MNumberTest, IntPower)
{
    struct Case
    {
        int base;
        unsigned exponent;
        int expected;
    };
    // The limits lie side by side: 46340^2 = 2147395600 fits an int and 46341^2 = 2147488281 does
    // not; (-2)^31 is INT_MIN while 2^31 is out of range. A result of 0 is ambiguous, since 0^5
    // gives it too, so a caller that needs to detect overflow must also look at the base. The
    // exponents of four billion make multiplying step by step impractical.
    const Case cases[] = {
        {2, 10, 1024},
        {3, 0, 1},
        {0, 0, 1},
        {0, 5, 0},
        {-2, 3, -8},
        {-1, 4000000001u, -1},
        {1, 4000000000u, 1},
        {2, 30, 1 << 30},
        {-2, 31, INT_MIN},
        {46340, 2, 2147395600},
        // Past the int range the result is 0, never a wrapped value.
        {2, 31, 0},
        {46341, 2, 0},
        {3, 32, 0},
        {10, 4000000000u, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(intPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

TEST(MNumberTest, ExtractRoot)
{
    struct Case
    {
        const char* name;
        MNumber number;
        int index;
        const char* outside;
        const char* inside;
    };
    // The number equals outside^index * inside. For 72 and index 2 that is 6^2 * 2. Fractions are
    // split part by part: 8/9 has 2^2 * 2 above and 3^2 below, which gives 2/3 outside and 2
    // inside. A negative number stays inside for index 3, even the perfect cube -8, and an
    // imaginary one is treated as if the flag were off. Large primes and large indexes are in the
    // table because a search over all k would take too long or overflow in k^index.
    const Case cases[] = {
        {"72, 2", MNumber(72), 2, "int 6", "int 2"},
        {"8, 2", MNumber(8), 2, "int 2", "int 2"},
        {"16, 4", MNumber(16), 4, "int 2", "int 1"},
        {"-8, 3 stays inside", MNumber(-8), 3, "int 1", "int -8"},
        {"8/9, 2", frac(8, 9), 2, "frac 2/3", "int 2"},
        {"12/5, 2", frac(12, 5), 2, "int 2", "frac 3/5"},
        {"12i drops the flag", imag(12), 2, "int 2", "int 3"},
        {"real 2.25", MNumber(2.25), 2, "real 1.5", "int 1"},
        {"2^30, 2", MNumber(1 << 30), 2, "int 32768", "int 1"},
        {"prime INT_MAX, 2", MNumber(INT_MAX), 2, "int 1", "int 2147483647"},
        {"k^40 leaves the int range at once", MNumber(1 << 30), 40, "int 1", "int 1073741824"},
        {"index 1 takes everything out", MNumber(12), 1, "int 12", "int 1"},
        // Index 1 used to divide by every k up to n: half a minute for a large prime.
        {"index 1 of a large prime", MNumber(INT_MAX), 1, "int 2147483647", "int 1"},
        {"index 1 of a negative number", MNumber(-7), 1, "int -7", "int 1"},
        {"index 1 of a fraction", frac(INT_MAX, 2147483629), 1, "frac 2147483647/2147483629", "int 1"},
        {"prime INT_MAX, 3", MNumber(INT_MAX), 3, "int 1", "int 2147483647"},
        {"index 0 returns at once", MNumber(72), 0, "int 1", "int 72"},
        {"undefined", undefinedNumber(), 2, "undef", "undef"},
    };
    for (const Case& c : cases) {
        // Both outputs start as the integer 1, the default number, and are read back even for the
        // index 0 and for the undefined number.
        MNumber outside, inside;
        c.number.extractRoot(c.index, outside, inside);
        EXPECT_EQ(show(outside), c.outside) << c.name;
        EXPECT_EQ(show(inside), c.inside) << c.name;
    }
}

TEST(MNumberTest, HasRootFactor)
{
    struct Case
    {
        MNumber number;
        int index;
        bool expected;
    };
    // For a positive integer the answer is whether some k above 1 has k^index as a divisor: 12
    // contains 2^2, 15 contains no square, and 2147483646 = 2 * 3^2 * 7 * 11 * 31 * 151 * 331
    // contains no cube. For 2^30 and index 31 even 2^31 is too large. Fractions, reals and
    // undefined numbers answer true although no such divisor is involved, so true does not by
    // itself mean that extractRoot() will take something out. Zero and one answer false even for
    // index 1.
    const Case cases[] = {
        {MNumber(12), 2, true},
        {MNumber(15), 2, false},
        {MNumber(-5), 2, true},
        {MNumber(-16), 4, false},
        {frac(2, 3), 2, true},
        {MNumber(16), 4, true},
        {MNumber(8), 3, true},
        {MNumber(7), 3, false},
        {MNumber(-7), 3, true},
        {MNumber(0), 2, false},
        {MNumber(INT_MAX), 2, false},
        {MNumber(1 << 30), 31, false},
        {MNumber(2.5), 2, true},
        {undefinedNumber(), 2, true},
        {imag(-5), 2, false},
        // Index 1: the search would run to n for a prime.
        {MNumber(INT_MAX), 1, true},
        {MNumber(2), 1, true},
        {MNumber(1), 1, false},
        {MNumber(0), 1, false},
        {MNumber(-3), 1, true},
        {MNumber(INT_MAX), 3, false},
        {MNumber(2147483646), 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number.hasRootFactor(c.index), c.expected) << show(c.number) << " index " << c.index;
}

TEST(MNumberTest, ToIntegerRatio)
{
    struct Case
    {
        const char* name;
        MNumber a, b;
        const char* ra;
        const char* rb;
    };
    // Fractions are cleared by dividing one side by the other and reading off the parts: 2/3 : 4
    // is 1/6, so 1 : 6, and 4 : -6 is -2/3, so the sign lands on the first number. Two imaginary
    // numbers lose their flags, while in 2i : 4 the flag stays with the first. Decimals are
    // resolved when one is a whole multiple of the other, except for 1.5 : 3. INT_MAX/2 : 1/3
    // would need 3 * INT_MAX and is left as it was.
    const Case cases[] = {
        {"1/2 : 1/3", frac(1, 2), frac(1, 3), "int 3", "int 2"},
        {"2/3 : 4", frac(2, 3), MNumber(4), "int 1", "int 6"},
        {"4 : -6", MNumber(4), MNumber(-6), "int -2", "int 3"},
        {"0 : 5 (gcd of 0 is 1)", MNumber(0), MNumber(5), "int 0", "int 5"},
        {"0.5 : 0.25", MNumber(0.5), MNumber(0.25), "int 2", "int 1"},
        {"0.25 : 0.5", MNumber(0.25), MNumber(0.5), "int 1", "int 2"},
        {"3 : 1.5", MNumber(3), MNumber(1.5), "int 2", "int 1"},
        {"1.5 : 3 has no mirror rule", MNumber(1.5), MNumber(3), "real 1.5", "int 3"},
        {"0.3 : 0.7 stays", MNumber(0.3), MNumber(0.7), "real 0.29999999999999999",
            "real 0.69999999999999996"},
        {"2i : 4i", imag(2), imag(4), "int 1", "int 2"},
        {"2i : 4", imag(2), MNumber(4), "int 1 i", "int 2"},
        {"undefined : 2", undefinedNumber(), MNumber(2), "undef", "int 2"},
        {"too large for 32 bits stays", frac(INT_MAX, 2), frac(1, 3), "frac 2147483647/2", "frac 1/3"},
        {"large but fitting", frac(1, INT_MAX), frac(1, INT_MAX - 1), "int 2147483646", "int 2147483647"},
    };
    for (const Case& c : cases) {
        // The function rewrites both arguments, so it works on copies and the table entries stay
        // constant.
        MNumber a = c.a, b = c.b;
        toIntegerRatio(a, b);
        EXPECT_EQ(show(a), c.ra) << c.name;
        EXPECT_EQ(show(b), c.rb) << c.name;
    }
}

TEST(MNumberTest, Hash)
{
    // Oracle values computed once from the definition (IEEE bits, then 472891731^e mod 2^32 - 5).
    EXPECT_EQ(MNumber(3).hash(), 3682196960u);
    // Numbers that compare equal must share a hash: 1/2, 0.5 and the unreduced 2/4 are three forms
    // of one value. Stored or compared hashes would stop matching if this were computed from the
    // parts.
    EXPECT_EQ(frac(1, 2).hash(), 1898158838u);
    EXPECT_EQ(MNumber(0.5).hash(), 1898158838u);
    EXPECT_EQ(imag(1).hash(), 2055313762u);
    EXPECT_EQ(MNumber(1).hash(), 890554240u);
    // An undefined number has the hash of 1, in line with its value of 1.0, though the two are not
    // equal. Equal hashes therefore do not prove equal numbers.
    EXPECT_EQ(undefinedNumber().hash(), 890554240u);
    EXPECT_EQ(frac(-5, 2).hash(), 1759455661u);
    EXPECT_EQ(MNumber(0).hash(), 1030304675u);
    EXPECT_EQ(frac(2, 4).hash(), frac(1, 2).hash());
}

// ---- Stored records ----

QByteArray store(const MNumber& n)
{
    // The archive exists just for the call, and the finished bytes are returned.
    return testsupport::storeBytes([&](CArchive& ar) { writeNumber(ar, n); });
}

void load(const QByteArray& bytes, MNumber& n)
{
    // An exception from readNumber() comes out of here, which the tests for damaged and newer
    // records rely on.
    testsupport::loadBytes(bytes, [&](CArchive& ar) { readNumber(ar, n); });
}

TEST(MNumberTest, RecordBytesAndRoundTrip)
{
    struct Case
    {
        const char* name;
        MNumber number;
        const char* hex;
    };
    // A record holds 32-bit little-endian fields: a tag, the version 2, the imaginary flag and
    // then the value. The tag is 1000 plus the kind, so an integer, kind 3, has 1003 = 0x3EB.
    // Undefined has kind -99, hence 901 = 0x385, and no value after the flag. Fractions and mixed
    // numbers store both parts as they are, so 6/-4 is not reduced on the way out. A real stores
    // its eight bytes.
    const Case cases[] = {
        {"integer 3", MNumber(3), "EB030000 02000000 00000000 03000000"},
        {"fraction -3/4 i", frac(-3, 4, true), "EA030000 02000000 01000000 FDFFFFFF 04000000"},
        {"mixed 7/2", MNumber(7, 2, true, false), "EC030000 02000000 00000000 07000000 02000000"},
        {"real 0.5", MNumber(0.5), "E9030000 02000000 00000000 000000000000E03F"},
        {"undefined", undefinedNumber(), "85030000 02000000 00000000"},
        {"unreduced 6/-4 is stored as it is", frac(6, -4), "EA030000 02000000 00000000 06000000 FCFFFFFF"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = store(c.number);
        // The expected text goes through fromHex() and toHex() as well, so its spaces and grouping
        // do not matter.
        EXPECT_EQ(testsupport::toHex(bytes), testsupport::toHex(testsupport::fromHex(c.hex))) << c.name;
        // 77i is a case in neither kind nor flag that the table expects, so a reader that forgets
        // to set one of them is caught.
        MNumber back(imag(77));
        load(bytes, back);
        EXPECT_EQ(show(back), show(c.number)) << c.name;
    }
}

// The oldest form begins with the bare kind, such as 3 for an integer or -99 for undefined, and
// has neither version nor flag. Version 1 added the tag and the version but no flag, and version 2
// has all three. The reader tells them apart by the first field, so the range of the tags must
// stay clear of the bare kinds.
TEST(MNumberTest, ReadsOlderRecords)
{
    struct Case
    {
        const char* name;
        const char* hex;
        const char* expected;
    };
    // The target starts as 5i: the old form clears the flag, version 1 keeps it.
    const Case cases[] = {
        {"old integer", "03000000 05000000", "int 5"},
        {"old fraction", "02000000 01000000 02000000", "frac 1/2"},
        {"old mixed", "04000000 07000000 02000000", "mixed 7/2"},
        {"old real", "01000000 000000000000F83F", "real 1.5"},
        {"old undefined", "9DFFFFFF", "undef"},
        {"undefined with the imaginary flag", "85030000 02000000 01000000", "undef"},
        {"version 1 undefined does not keep the flag", "85030000 01000000", "undef"},
        {"version 1 keeps the flag", "EB030000 01000000 07000000", "int 7 i"},
        {"version 2 not imaginary", "EB030000 02000000 00000000 07000000", "int 7"},
    };
    for (const Case& c : cases) {
        MNumber n = imag(5);
        load(testsupport::fromHex(c.hex), n);
        EXPECT_EQ(show(n), c.expected) << c.name;
    }
}

TEST(MNumberTest, FutureVersionRaises)
{
    MNumber n = frac(1, 3);
    // For an integer version 3 is too new, although a real may have it, as the later tests show.
    // The version has to be judged before the kind: tag 1005 would otherwise be reported as damage
    // instead of as a newer record.
    EXPECT_THROW(
        load(testsupport::fromHex("EB030000 03000000 00000000 07000000"), n), MLoadingFutureVersionException);
    // Also for a kind this version does not know.
    EXPECT_THROW(load(testsupport::fromHex("ED030000 03000000"), n), MLoadingFutureVersionException);
    // Neither refused read may have touched the number.
    EXPECT_EQ(show(n), "frac 1/3");
}

TEST(MNumberTest, DamagedRecordsRaiseAndLeaveTheNumber)
{
    // The records break off or go wrong one field later each time, so each read and each check in
    // the reader is reached. A zero denominator is damage here and is not read as the undefined
    // number, which has its own tag.
    const char* const damaged[] = {
        "", // nothing at all
        "EB03", // tag cut short
        "EB030000", // no version
        "EB030000 02000000", // no flag
        "EB030000 02000000 00000000", // no value
        "EB030000 02000000 00000000 0700", // value cut short
        "EA030000 02000000 00000000 01000000", // no denominator
        "E9030000 02000000 00000000 00000000", // half a double
        "EA030000 02000000 00000000 01000000 00000000", // zero denominator
        "02000000 01000000 00000000", // old form, zero denominator
        "EF030000 02000000 00000000 01000000", // kind 7
        "39000000 01000000", // old form, kind 57
        "C8000000 02000000 00000000", // tag 200: kind -800
        "EB030000 00000000 00000000 07000000", // version 0
        "EB030000 FFFFFFFF 00000000 07000000", // version -1
    };
    for (const char* hex : damaged) {
        MNumber n = frac(1, 3);
        EXPECT_THROW(load(testsupport::fromHex(hex), n), MArchiveException) << hex;
        // The old value must survive, so a reader may assign to the number no earlier than the
        // last field has been read and checked.
        EXPECT_EQ(show(n), "frac 1/3") << hex;
    }
}

TEST(MNumber, FactorPairOfNumbers)
{
    MNumber a(1);
    MNumber b(-6, true); // product -6i
    int steps = 0;
    // The limit of 100 ends the test if the walk should fail to stop.
    while (nextFactorPair(a, b) && steps < 100) {
        ++steps;
        ASSERT_EQ(a.kind(), MNumber::Integer);
        ASSERT_EQ(b.kind(), MNumber::Integer);
        // i * i = -1, so two imaginary factors flip the sign and leave a real product.
        const long long value
            = 1LL * a.integer() * b.integer() * (a.isImaginary() && b.isImaginary() ? -1 : 1);
        // One factor carries the i at each step, as the last check demands, so the integers alone
        // multiply to -6.
        EXPECT_EQ(value, -6);
        EXPECT_NE(a.isImaginary(), b.isImaginary());
    }
    // The first factor can be 1, 2, 3 or 6 with either sign, and the i can sit on either side: 4 *
    // 2 * 2 = 16 pairs. The start, 1 and -6i, is one of them, which leaves 15 steps, and the walk
    // ends with -6i in front.
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(a.integer(), -6);
    EXPECT_TRUE(a.isImaginary());

    MNumber half(1, 2, false, false);
    MNumber two(2);
    EXPECT_FALSE(nextFactorPair(half, two)); // fractions have no factor pairs
    MNumber real(2.5);
    EXPECT_FALSE(nextFactorPair(two, real));
}

} // namespace

namespace {

// show(), with a whole number the real kind holds exactly as "whole N".
std::string exactShow(const MNumber& n)
{
    // Exact wide numbers belong to the real kind, so they have to be asked about before falling
    // back to show(). "whole" and "ratio" stand for exact values, while "real" from here means an
    // approximate one.
    qint64 whole = 0, den = 1;
    if (n.isWideWhole() && n.wholeValue(whole))
        return "whole " + std::to_string(whole) + (n.isImaginary() ? " i" : "");
    if (n.wideFraction(whole, den))
        return "ratio " + std::to_string(whole) + "/" + std::to_string(den) + (n.isImaginary() ? " i" : "");
    return show(n);
}

// The size decides the kind: -7 comes back as an ordinary integer, and 3000000000 as an exact wide
// whole number.
MNumber whole(qint64 n, bool imaginary = false)
{
    return MNumber::wholeNumber(n, imaginary);
}

// The largest power of two in 64 signed bits. Adding it to itself less 1 lands on the maximum,
// 2^63 - 1, and doubling it goes one past that.
constexpr qint64 kTwo62 = qint64(1) << 62;
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

} // namespace

// Whole numbers beyond 32 bits stay exact through sums, products and quotients while they fit 64
// bits; beyond, and wherever a fraction's parts leave 32 bits, the result is the approximate real.
TEST(MNumberTest, WholeNumbersUpTo64BitsStayExact)
{
    struct Case
    {
        const char* name;
        BinaryOp op;
        MNumber a, b;
        const char* expected;
    };
    // The first three rows repeat sums and products that show() prints as reals, and prove them
    // exact. Results return to the narrowest form: a wide difference of 5 is an integer again, and
    // 3000000000 / 2^33 loses the common 512 to become 5859375/16777216. Multiplying 2^62 by -2
    // gives -2^63, which a qint64 could hold, yet the result is approximate. Mixing in a plain
    // real such as 0.25 also ends exactness, and the rules for i, zero divisors and refusal stay
    // as for small numbers.
    const Case cases[] = {
        {"INT_MAX + 1", add, MNumber(INT_MAX), MNumber(1), "whole 2147483648"},
        {"INT_MIN - 1", sub, MNumber(INT_MIN), MNumber(1), "whole -2147483649"},
        {"65536 * 65536", mul, MNumber(65536), MNumber(65536), "whole 4294967296"},
        {"2^62 + 2^62 - 1 is INT64_MAX", add, whole(kTwo62), whole(kTwo62 - 1), "whole 9223372036854775807"},
        {"2^53 + 1 keeps its last digit", add, whole(qint64(1) << 53), MNumber(1), "whole 9007199254740993"},
        {"a wide difference back in 32 bits", sub, whole(kTwo62 + 5), whole(kTwo62), "int 5"},
        {"2^31 * 2^31", mul, whole(qint64(1) << 31), whole(qint64(1) << 31), "whole 4611686018427387904"},
        {"wide * -3i", mul, whole(3000000000), imag(-3), "whole -9000000000 i"},
        {"wide i * i", mul, whole(3000000000, true), imag(1), "whole -3000000000"},
        {"wide / 2", divide, whole(9000000000), MNumber(2), "whole 4500000000"},
        {"wide / wide", divide, whole(9000000000), whole(3000000000), "int 3"},
        {"wide / 2^33 is a fraction", divide, whole(3000000000), whole(qint64(1) << 33),
            "frac 5859375/16777216"},
        {"wide * 1/3", mul, whole(9000000000), frac(1, 3), "whole 3000000000"},
        {"wide / i", divide, whole(3000000000), imag(1), "whole -3000000000 i"},
        // Parts a fraction cannot hold make a wide fraction, exact while it lives.
        {"wide / 7", divide, whole(3000000000), MNumber(7), "ratio 3000000000/7"},
        {"wide + 1/2", add, whole(3000000000), frac(1, 2), "ratio 6000000001/2"},
        // Past 64 bits, or beside an approximate real, the value is approximate.
        {"INT64_MAX + 1", add, whole(kInt64Max), MNumber(1), "real 9.2233720368547758e+18"},
        {"2^62 * 2", mul, whole(kTwo62), MNumber(2), "real 9.2233720368547758e+18"},
        {"2^62 * -2", mul, whole(kTwo62), MNumber(-2), "real -9.2233720368547758e+18"},
        {"wide + 0.25", add, whole(3000000000), MNumber(0.25), "real 3000000000.25"},
        {"wide * 0.5", mul, whole(3000000001), MNumber(0.5), "real 1500000000.5"},
        {"wide + 3i refused", add, whole(3000000000), imag(3), nullptr},
        {"wide / 0", divide, whole(3000000000), MNumber(0), "undef"},
    };
    for (const Case& c : cases) {
        MNumber out(frac(11, 13));
        const bool ok = c.op(c.a, c.b, out);
        if (!c.expected) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(exactShow(out), "frac 11/13") << c.name;
        } else {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_EQ(exactShow(out), c.expected) << c.name;
        }
    }

    // The exact range is symmetric, from -(2^63 - 1) to 2^63 - 1, so an exact whole number can be
    // negated without leaving it. The lowest qint64 has no positive counterpart and becomes
    // approximate when built.
    EXPECT_EQ(exactShow(-MNumber(INT_MIN)), "whole 2147483648");
    EXPECT_EQ(exactShow(-whole(-kInt64Max)), "whole 9223372036854775807");
    EXPECT_EQ(exactShow(whole(std::numeric_limits<qint64>::min())), "real -9.2233720368547758e+18");
    EXPECT_EQ(exactShow(reduced(whole(3000000000))), "whole 3000000000");
    EXPECT_EQ(exactShow(whole(-7)), "int -7");

    // Two whole numbers one double stands for are told apart, in order too.
    const MNumber big = whole((qint64(1) << 53) + 1);
    const MNumber below = whole(qint64(1) << 53);
    // 2^53 + 1 rounds to the double 2^53, so comparing the doubles would call these two equal. The
    // comparisons must use the exact integers when both sides have them.
    EXPECT_NE(big, below);
    EXPECT_EQ(big, whole((qint64(1) << 53) + 1));
    EXPECT_TRUE(below < big);
    EXPECT_TRUE(big > below);
    EXPECT_FALSE(below >= big);
    // The exact and the approximate form of one value share a hash, as equal numbers must.
    EXPECT_EQ(whole(3000000000).hash(), MNumber(3000000000.0).hash());
}

TEST(MNumberTest, WholeNumbersAreWrittenInFullAndStoredExactly)
{
    const MNumber n = whole(-465428353255261088);
    EXPECT_STREQ(n.text().constData(), "-465428353255261088");
    EXPECT_STREQ(n.markup(MarkupFormat::Latex).constData(), "-465428353255261088");
    // With these arguments the digits come without the minus sign.
    EXPECT_STREQ(n.writeMarkup(MarkupFormat::AsciiMath, true, false).constData(), "465428353255261088");
    EXPECT_STREQ(whole(3000000000, true).text().constData(), "3000000000i");
    EXPECT_EQ(n.digitCount(), 18);
    EXPECT_EQ(n.decimalPlaces(), 0);
    // Below the int range the integer part is held at INT_MIN, matching INT_MAX at the upper end.
    EXPECT_EQ(n.integerPart(), INT_MIN);

    // Below 10^12 the record is the one a real always had, and reading it gives the whole number
    // back.  From 10^12 on, version 3 adds the exact value.
    const QByteArray bytes = store(whole(4294967296));
    EXPECT_EQ(testsupport::toHex(bytes),
        testsupport::toHex(testsupport::fromHex("E9030000 02000000 00000000 000000000000F041")));
    // An approximate real of the same value writes identical bytes, so which of the two it was is
    // lost on disk. Reading settles it in favour of the exact whole number, whose text is the same
    // below 10^12.
    EXPECT_EQ(bytes, store(MNumber(4294967296.0)));
    MNumber back(imag(77));
    load(bytes, back);
    EXPECT_EQ(exactShow(back), "whole 4294967296");
    const QByteArray beyond = store(whole((qint64(1) << 60) + 1));
    // Version 3 follows the double with the exact value as a 64-bit little-endian integer. The
    // double here is 2^60, and the last eight bytes are 2^60 + 1, the digit that the double could
    // not keep.
    EXPECT_EQ(testsupport::toHex(beyond),
        testsupport::toHex(
            testsupport::fromHex("E9030000 03000000 00000000 000000000000B043 0100000000000010")));
    load(beyond, back);
    EXPECT_EQ(exactShow(back), "whole 1152921504606846977");
    EXPECT_EQ(exactShow(testsupport::roundTrip(n, writeNumber, readNumber)), "whole -465428353255261088");

    struct Read
    {
        const char* hex;
        const char* expected;
    };
    // In a record without the exact value, a whole double below 10^12 in size and outside 32 bits
    // is read as an exact number. 999999999999 is the last to qualify; 10^12, 2^53 and 2^54 stay
    // approximate, as does a value with a half. The oldest form follows the same rule.
    const Read reads[] = {
        {"E9030000 02000000 00000000 000000000000F0C1", "whole -4294967296"},
        {"01000000 000000000000F041", "whole 4294967296"}, // the oldest record too
        {"E9030000 02000000 00000000 0000000000005043", "real 18014398509481984"}, // 2^54: approximate
        {"E9030000 02000000 00000000 000000000000E041", "whole 2147483648"}, // 2^31
        {"E9030000 02000000 00000000 00E0FFA1941A6D42", "whole 999999999999"},
        {"E9030000 02000000 00000000 000000A2941A6D42", "real 1000000000000"}, // prints as 1e+12
        {"E9030000 02000000 00000000 0000000000004043", "real 9007199254740992"}, // 2^53
        {"E9030000 02000000 00000000 000008000000F041", "real 4294967296.5"}, // not whole
    };
    for (const Read& r : reads) {
        MNumber m = frac(1, 3);
        load(testsupport::fromHex(r.hex), m);
        EXPECT_EQ(exactShow(m), r.expected) << r.hex;
    }

    // The extra integer of version 3 must be present, must need more than 32 bits and must round
    // to the stored double. In the second record 3 agrees with the double but is too small; in the
    // last the integer is 2^32 beside the double 3.
    const char* const damaged[] = {
        "E9030000 03000000 00000000 000000000000F041", // no exact value
        "E9030000 03000000 00000000 0000000000000840 0300000000000000", // fits 32 bits
        "E9030000 03000000 00000000 0000000000000000 0000000000000000", // zero, an approximate real's mark
        "E9030000 03000000 00000000 0000000000000840 0000000001000000", // not the double's value
    };
    for (const char* hex : damaged) {
        MNumber m = frac(1, 3);
        EXPECT_THROW(load(testsupport::fromHex(hex), m), MArchiveException) << hex;
        EXPECT_EQ(show(m), "frac 1/3") << hex;
    }
}

// Whole numbers at the edge of what a double holds: the record keeps the exact value (2^53 + 1
// rounds to the whole double 2^53, so the double alone would lose it).
TEST(MNumberTest, WholeNumbersNearTwoTo53KeepValueAndTextThroughTheRecord)
{
    const qint64 two53 = qint64(1) << 53;
    // Of these, 2^53 - 1 and 2^53 are exact as doubles. 2^53 + 1 rounds down to 2^53, 2^53 + 3
    // rounds up to 2^53 + 4, and 2^60 + 1 rounds to 2^60, so these three survive only through the
    // integer in the record.
    const qint64 values[] = {two53 - 1, two53, two53 + 1, -(two53 + 1), two53 + 3, (qint64(1) << 60) + 1};
    for (const qint64 v : values) {
        MNumber back = frac(1, 3);
        load(store(whole(v)), back);
        EXPECT_EQ(exactShow(back), exactShow(whole(v))) << v;
        EXPECT_STREQ(back.text().constData(), whole(v).text().constData()) << v;
    }
}

// A number shows after a store and reload as it showed before: an approximate real of 13 digits
// or more keeps its power of ten, and a whole number keeps every digit and stays exact.
TEST(MNumberTest, LargeWholeValuesPrintTheSameAfterAReload)
{
    const qint64 two53 = qint64(1) << 53;
    // Some values appear in both forms, such as 1e12 as an approximate real and as a whole number.
    // Their doubles are identical but their texts are not, so the record has to preserve which
    // form it was. Both sides of the 10^12 limit are included.
    const MNumber numbers[] = {
        MNumber(1e12),
        MNumber(-1e12),
        MNumber(123456789012345.0),
        MNumber(double(two53)),
        MNumber(999999999999.0),
        MNumber(3e9),
        whole(1000000000000),
        whole(-1000000000000),
        whole(123456789012345),
        whole(two53),
        whole(999999999999),
        whole(3000000000),
        whole(2000000000000, true),
    };
    for (const MNumber& n : numbers) {
        MNumber back = frac(1, 3);
        load(store(n), back);
        const std::string name = show(n);
        EXPECT_STREQ(back.text().constData(), n.text().constData()) << name;
        EXPECT_STREQ(back.markup(MarkupFormat::Latex).constData(), n.markup(MarkupFormat::Latex).constData())
            << name;
        EXPECT_EQ(back.digitCount(), n.digitCount()) << name;
        qint64 want = 0, got = 0;
        // The check goes one way. A number that was exact must come back exact, but an approximate
        // 3e9 may return as a whole number because its text does not change.
        if (n.wholeValue(want)) {
            ASSERT_TRUE(back.wholeValue(got)) << name;
            EXPECT_EQ(got, want) << name;
        }
    }
    // The approximate real stays approximate where it would otherwise print differently.
    MNumber back = frac(1, 3);
    load(store(MNumber(-1e12)), back);
    EXPECT_FALSE(back.isWideWhole());
    EXPECT_STREQ(back.markup(MarkupFormat::Latex).constData(), "-1\\times10^{12}");
}

} // namespace test_mnumber

namespace test_mnumber {

// Fractions whose reduced parts leave 32 bits but fit 64 keep those parts: sums, products and
// quotients of them stay exact, and such a number is never a whole number or 0, however near one
// its double lies.
TEST(MNumberTest, WideFractionsStayExactAndAreNeverWholeOrZero)
{
    // 10^14 exceeds 32 bits, and one part in 10^14 is so small that a plain real of 1e-14 counts
    // as zero. An exact fraction of that size must not.
    const qint64 kTen14 = 100000000000000;
    const MNumber tiny = MNumber(1) / whole(kTen14);
    const qint64 kTwo60 = qint64(1) << 60;
    struct Case
    {
        const char* name;
        BinaryOp op;
        MNumber a, b;
        const char* expected;
    };
    // Numerators and denominators may grow to 64 bits. 1/INT_MAX + 1/(INT_MAX - 1) has the
    // numerator 2 * INT_MAX - 1 = 4294967293 over the product of both. 2^60 + 1 leaves a remainder
    // of 2 when divided by 3, so the quotient is a true fraction, and multiplying by 3 must
    // restore each digit. Equal tiny fractions must cancel to the integers 0 and 1.
    const Case cases[] = {
        {"1/INT_MAX + 1/(INT_MAX - 1)", add, frac(1, INT_MAX), frac(1, INT_MAX - 1),
            "ratio 4294967293/4611686011984936962"},
        {"1 / 10^14", divide, MNumber(1), whole(kTen14), "ratio 1/100000000000000"},
        {"1/10^14 * 10^14 is 1 again", mul, tiny, whole(kTen14), "int 1"},
        {"1/10^14 - 1/10^14", sub, tiny, tiny, "int 0"},
        {"1/10^14 + 2", add, tiny, MNumber(2), "ratio 200000000000001/100000000000000"},
        {"1/10^14 / 1/10^14 divides by no zero", divide, tiny, tiny, "int 1"},
        {"(2^60 + 1)/3 * 3", mul, whole(kTwo60 + 1) / MNumber(3), MNumber(3), "whole 1152921504606846977"},
        // Past 64 bits the parts are gone: an approximate real, though still not 0.
        {"a fraction over INT_MAX^3", divide, frac(2, INT_MAX), whole(qint64(INT_MAX) * INT_MAX), nullptr},
        {"-1/10^14 * i", mul, -tiny, imag(1), "ratio -1/100000000000000 i"},
    };
    for (const Case& c : cases) {
        MNumber out(frac(11, 13));
        EXPECT_TRUE(c.op(c.a, c.b, out)) << c.name;
        // No expected text means something else in this table than in the earlier ones: the
        // operation is accepted but its result is approximate. 2/INT_MAX^3 is about 2e-28, far
        // below the zero tolerance, and still must not pass for zero in either isZero() or the
        // comparison.
        if (!c.expected) {
            EXPECT_EQ(out.kind(), MNumber::Real) << c.name;
            EXPECT_FALSE(out.isWideExact()) << c.name;
            EXPECT_GT(out.real(), 0.0) << c.name;
            EXPECT_FALSE(out.isZero()) << c.name;
            EXPECT_NE(out, MNumber(0)) << c.name;
            continue;
        }
        EXPECT_EQ(exactShow(out), c.expected) << c.name;
    }

    // A real of 1e-14 is zero to isZero(), so the answer here has to come from the exact parts and
    // not from the double.
    EXPECT_FALSE(tiny.isZero());
    EXPECT_NE(tiny, MNumber(0));
    EXPECT_TRUE(MNumber(0) < tiny);
    EXPECT_FALSE(MNumber(0) >= tiny);
    MNumber nearOne = (whole(kTen14 * 10 + 1)) / whole(kTen14 * 10);
    // (10^15 + 1)/10^15 is just 1e-15 above 1. Reducing must not round it to the integer, and both
    // comparisons have to see the difference.
    nearOne.reduce();
    EXPECT_EQ(nearOne.kind(), MNumber::Real);
    EXPECT_NE(nearOne, MNumber(1));
    EXPECT_TRUE(nearOne > MNumber(1));

    // One double stands for both, the parts tell them apart.
    const MNumber a = whole(kTwo60 + 1) / MNumber(3);
    const MNumber b = whole(kTwo60 + 4) / MNumber(3);
    // The two numbers differ by exactly 1, but doubles of this size, about 3.8e17, are 64 apart.
    // Equality and order therefore have to be decided by the parts.
    EXPECT_EQ(a.value(), b.value());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a >= b);

    // Written with its parts, never as twelve digits of its double; a decimal of twelve digits or
    // fewer is written exactly by them.
    const MNumber third = MNumber(1) / whole(3 * kTen14);
    // 1/(3 * 10^14) has no finite decimal, so it is written as a fraction in every format, with
    // the sign in front.
    EXPECT_FALSE(third.isWideDecimal());
    EXPECT_STREQ(third.text().constData(), "1/300000000000000");
    EXPECT_STREQ((-third).text().constData(), "-1/300000000000000");
    EXPECT_STREQ(third.markup(MarkupFormat::Latex).constData(), "\\frac1{300000000000000}");
    EXPECT_STREQ((-third).markup(MarkupFormat::AsciiMath).constData(), "-1/300000000000000");
    // 1/10^14 is a decimal with a single digit, so a power of ten writes it exactly and no
    // fraction is needed.
    EXPECT_TRUE(tiny.isWideDecimal());
    EXPECT_STREQ(tiny.text().constData(), "1e-14");
    EXPECT_STREQ((-tiny).markup(MarkupFormat::Latex).constData(), "-1\\times10^{-14}");
    const MNumber longDecimal = whole(1234567890123) / whole(kTen14);
    // This decimal is finite, but its 13 digits are one more than the limit of twelve.
    EXPECT_FALSE(longDecimal.isWideDecimal());
    EXPECT_STREQ(longDecimal.text().constData(), "1234567890123/100000000000000");

    // The ratio of two wide numbers cancels exactly: 1 to 10^14 is no 0 to 1.
    MNumber one(1), big = whole(kTen14);
    // The narrow test above left a ratio alone once it passed 32 bits; between exact wide numbers
    // the limit is 64 bits. 1 : 10^14 is already in lowest terms, and 2 : 2 * 10^14 loses its
    // common 2.
    toIntegerRatio(one, big);
    EXPECT_EQ(exactShow(one), "int 1");
    EXPECT_EQ(exactShow(big), "whole 100000000000000");
    MNumber two(2), twice = whole(2 * kTen14);
    toIntegerRatio(two, twice);
    EXPECT_EQ(exactShow(two), "int 1");
    EXPECT_EQ(exactShow(twice), "whole 100000000000000");
    // A ratio past 64 bits has no exact form: both stay.
    MNumber x = whole(kTen14 * 3), y = tiny;
    // Dividing by 1/10^14 would give 3 * 10^28, well beyond 64 bits.
    toIntegerRatio(x, y);
    EXPECT_EQ(exactShow(x), "whole 300000000000000");
    EXPECT_EQ(exactShow(y), "ratio 1/100000000000000");

    // The record keeps the layout of a real: the double, read back as the real it is, not as 0.
    MNumber back(imag(77));
    load(store(tiny), back);
    // The version stays at 2 and the exact parts are not written, unlike those of a large whole
    // number. After a reload the number is the approximate real nearest to 1/10^14.
    EXPECT_EQ(testsupport::toHex(store(tiny)),
        testsupport::toHex(testsupport::fromHex("E9030000 02000000 00000000 9B2BA1869B84063D")));
    EXPECT_EQ(back.kind(), MNumber::Real);
    EXPECT_EQ(back.real(), 1e-14);
}

} // namespace test_mnumber
