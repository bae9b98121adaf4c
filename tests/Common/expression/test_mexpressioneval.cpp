/*
 * Checks how expression trees are valued, hashed and handled at great depth. Small helpers build
 * trees straight from node kinds, mostly without simplifying them, and tables of rows pass through
 * checkRows, which compares both the success flag and the value that evaluate reports. Other tests
 * compare tabled angles, roots and constants with separately computed doubles bit for bit or by
 * exact equality, and pin the hash formula to literal primes. The last part builds trees of 100000
 * levels and runs the tree operations on them, once on the main thread and once on a thread with a
 * small stack.
 */
#include "expression/mexpression.h"
#include "expression/simplify/mequalityshortcuts.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <pthread.h>
#include <vector>

namespace test_mexpressioneval {

namespace {

MExpression leaf(const char* text)
{
    return MExpression(MTerm(text));
}

MExpression num(double v)
{
    return MExpression(v);
}

// Builds a one-child node by hand and marks it raw, since its child was appended without any
// normalising. The kind is not checked against the child count, which lets a later row build a
// quotient with a single child.
MExpression unary(int kind, const MExpression& a)
{
    MExpression e;
    e.setKind(kind);
    e.appendCopy(a);
    e.markRaw();
    return e;
}

// Passes two heap copies to the new node and does not delete them, so ownership goes to the node.
// Order matters to callers: roots put the index first and logarithms the base first, so root(3,
// -27) is binary(16, num(3), num(-27)).
MExpression binary(int kind, const MExpression& a, const MExpression& b)
{
    return MExpression(kind, new MExpression(a), new MExpression(b));
}

// Takes the tree by value, so the caller's expression keeps its default unit, degrees.
MExpression radians(MExpression e)
{
    e.setDisplayOption(MExpression::Radians);
    return e;
}

// Sums wider and nests deeper than the small-tree walk takes: the general walk must take over.
MExpression wideSum(int count, const MExpression& last)
{
    // The sum starts without children and gets 1 to count - 1, then the given last term. With
    // count 40 the numbers add up to 39 * 40 / 2 = 780, and with count 20 to 190.
    MExpression s(MExpression::Sum, nullptr, nullptr);
    for (int i = 1; i < count; ++i)
        s.appendCopy(num(i));
    s.appendCopy(last);
    s.markRaw();
    return s;
}

MExpression nested(int depth, MExpression e)
{
    // Each round moves the tree built so far into the new node, so wrapping costs the same at each
    // level however large the tree already is.
    for (int i = 0; i < depth; ++i)
        e = MExpression(MExpression::Absolute, new MExpression(std::move(e)), nullptr);
    return e;
}

// One table row: a label for failure messages, the tree, whether a value must be found, and that
// value. The value is compared only when ok is true, so rows expecting failure carry a dummy 0.
struct EvalRow
{
    const char* what;
    MExpression e;
    bool ok;
    double value;
};

// Evaluates each row with at most one bound letter, because evaluate takes a single letter and its
// value. The default letter 0 is for rows whose trees hold no letter.
void checkRows(const std::vector<EvalRow>& rows, char letter = 0, double at = 0.0)
{
    for (const EvalRow& r : rows) {
        // A starting number no row expects, so a success reported without writing a result shows
        // up as 12345 in the failure message.
        double out = 12345.0;
        const bool ok = r.e.evaluate(out, letter, at);
        EXPECT_EQ(ok, r.ok) << r.what << " gave " << out;
        // The allowance is absolute up to a magnitude of 1 and relative above it: 1e-9 for an
        // expected 0.5, but about 0.48 for 479001600.
        if (ok && r.ok)
            EXPECT_NEAR(out, r.value, 1e-9 * std::max(1.0, std::fabs(r.value))) << r.what;
    }
}

TEST(ExprEval, Arithmetic)
{
    const MExpression x = leaf("x");
    // All rows share x = 1e-14. That is not zero, yet 1/x must be refused, while x + 2x*3 must
    // still give 7x. The wide and nested rows check that an unbound letter is reported as failure
    // through any number of levels, not only at the root.
    checkRows(
        {
            {"1/x at 1e-14", MExpression(1) / x, false, 0},
            {"x + 2x*3", x + leaf("2x") * num(3), true, 7e-14},
            {"empty sum", MExpression(MExpression::Sum, nullptr, nullptr), true, 0},
            {"empty product", MExpression(MExpression::Product, nullptr, nullptr), true, 1},
            {"illegal", MExpression(MExpression::Illegal, nullptr, nullptr), false, 0},
            {"a sum holding an illegal node", x + MExpression(MExpression::Illegal, nullptr, nullptr), false,
                0},
            {"an unbound letter", leaf("y"), false, 0},
            {"pi and e are bound", MExpression(MTerm(SymbolPi, 1, 1)) * leaf("e"), true, M_PI * M_E},
            {"imaginary", leaf("2i"), false, 0},
            {"a sum of 40 terms", wideSum(40, x), true, 780},
            {"a sum of 40 terms, the last unbound", wideSum(40, leaf("y")), false, 0},
            {"30 absolutes around a wide sum", nested(30, wideSum(20, x)), true, 190},
            {"30 absolutes around a wide sum with an unbound letter", nested(30, wideSum(20, leaf("y"))),
                false, 0},
            {"30 absolutes around an unbound letter", nested(30, leaf("y")), false, 0},
        },
        'x', 1e-14);
    // The same quotient with a small but usable divisor, which needs its own call because the
    // letter's value is set per call. It shows that the refusal of tiny divisors stops somewhere
    // below 1e-3.
    checkRows({{"1/x at 1e-3", MExpression(1) / leaf("x"), true, 1000}}, 'x', 1e-3);
}

TEST(ExprEval, PowersRootsLogs)
{
    // A negative base is accepted when the exponent is a fraction with an odd denominator:
    // (-8)^(2/3) is (-2)^2 = 4 and (-8)^(-1/3) is 1 / -2 = -0.5. 0^0, zero to a negative power and
    // results beyond the range of double must all report no value.
    checkRows({
        {"(-8)^(1/3)", num(-8) ^ (num(1) / num(3)), true, -2},
        {"(-8)^(2/3)", num(-8) ^ (num(2) / num(3)), true, 4},
        // The standard power gives NaN here: no value, not a success.
        {"(-8)^0.5", num(-8) ^ num(0.5), false, 0},
        {"0^0", num(0) ^ num(0), false, 0},
        {"0^-1", num(0) ^ num(-1), false, 0},
        {"2^-2", num(2) ^ num(-2), true, 0.25},
        {"(-2)^1", num(-2) ^ num(1), true, -2},
        {"(-2)^3", num(-2) ^ num(3), true, -8},
        {"(-8)^(-1/3)", num(-8) ^ (num(-1) / num(3)), true, -0.5},
        {"10^400 overflows", num(10) ^ num(400), false, 0},
        {"root(3, -27)", binary(16, num(3), num(-27)), true, -3},
        // An index next to a whole number counts as that number: odd, so the root is real.
        {"root(3 + 1e-13, -27)", binary(16, num(3.0000000000001), num(-27)), true, -3},
        {"root(2, -4)", binary(16, num(2), num(-4)), false, 0},
        {"root(0, 5)", binary(16, num(0), num(5)), false, 0},
        {"root(-2, 5)", binary(16, num(-2), num(5)), false, 0},
        {"root(2.5, 9)", binary(16, num(2.5), num(9)), true, std::pow(9.0, 1 / 2.5)},
        {"root(2, 9)", binary(16, num(2), num(9)), true, 3},
        {"log_1 5", binary(17, num(1), num(5)), false, 0},
        {"log_2 8", binary(17, num(2), num(8)), true, 3},
        {"log_2 0", binary(17, num(2), num(0)), false, 0},
        {"log_-2 8", binary(17, num(-2), num(8)), false, 0},
        {"|-3.5|", unary(15, num(-3.5)), true, 3.5},
    });
}

TEST(ExprEval, TrigonometryInBothUnits)
{
    // Angles are in degrees unless the node is marked for radians, for arguments and for inverse
    // results alike. The inverse reciprocals go through the reciprocal: asec 2 is acos(1/2) = 60,
    // and asec 0.5 would need acos 2, so it has no value. acot runs from 0 to 180, which makes
    // acot -1 equal 135 and not -45.
    checkRows({
        {"sin 30", unary(20, num(30)), true, 0.5},
        {"sin 30 rad", radians(unary(20, num(30))), true, std::sin(30.0)},
        {"cos 60", unary(21, num(60)), true, 0.5},
        {"tan 45", unary(22, num(45)), true, 1},
        {"tan 90", unary(22, num(90)), false, 0},
        {"sec 90", unary(23, num(90)), false, 0},
        {"sec 60", unary(23, num(60)), true, 2},
        {"csc 180", unary(24, num(180)), false, 0},
        {"csc 30", unary(24, num(30)), true, 2},
        {"cot 0", unary(25, num(0)), false, 0},
        {"cot 45", unary(25, num(45)), true, 1},
        {"asin 0.5", unary(26, num(0.5)), true, 30},
        {"asin 1.5", unary(26, num(1.5)), false, 0},
        {"acos -1", unary(27, num(-1)), true, 180},
        {"acos -1 rad", radians(unary(27, num(-1))), true, M_PI},
        {"atan 1", unary(28, num(1)), true, 45},
        {"asec 0.5", unary(34, num(0.5)), false, 0},
        {"asec 1", unary(34, num(1)), true, 0},
        {"asec 2", unary(34, num(2)), true, 60},
        {"acsc 2", unary(35, num(2)), true, 30},
        {"acot 1", unary(36, num(1)), true, 45},
        {"acot -1", unary(36, num(-1)), true, 135},
        {"acot 1 rad", radians(unary(36, num(1))), true, M_PI / 4},
    });
}

// The degree angles of the exact values and the small whole radicands are valued from tables made
// once: every value, and every pole, as the library calls give them, to the bit; angles and roots
// just beside the tables' are valued by the calls themselves.
TEST(ExprEval, TabledAnglesAndRootsAsTheLibraryCallsGiveThem)
{
    // The reference: converts degrees to radians and calls the library directly, returning false
    // at a pole. The operations must match the evaluator's rounding, for example 1.0 / c for the
    // secant and c / s for the cotangent, since results are compared to the last bit.
    auto direct = [](int kind, double x, double& out) {
        // volatile forces the product to be stored as a double and keeps the compiler from folding
        // the library calls into constants with other rounding.
        volatile double a = x * (M_PI / 180.0);
        const double s = std::sin(a), c = std::cos(a), t = std::tan(a);
        // A pole is a near zero, because 90 degrees has no exact double in radians and its cosine
        // comes out near 6e-17 instead of 0.
        const bool sinePole = std::fabs(s) < 1e-13, cosinePole = std::fabs(c) < 1e-13;
        switch (kind) {
        case MExpression::Sin:
            out = s;
            return true;
        case MExpression::Cos:
            out = c;
            return true;
        case MExpression::Tan:
            out = t;
            return !cosinePole;
        case MExpression::Sec:
            out = 1.0 / c;
            return !cosinePole;
        case MExpression::Csc:
            out = 1.0 / s;
            return !sinePole;
        default:
            out = c / s;
            return !sinePole;
        }
    };
    std::vector<double> angles;
    // Multiples of 7.5 from -30 to 750 degrees, so negative angles and more than two full turns
    // are covered. Each has a neighbour 1e-9 degrees away, about 1.7e-11 radians. That is above
    // the 1e-13 pole limit, so beside 90 degrees the tangent must be a large finite number.
    for (int k = -4; k <= 100; ++k) {
        angles.push_back(7.5 * k);
        angles.push_back(7.5 * k + 1e-9);
    }
    for (double x : angles) {
        // Relies on the six kinds from Sin to Cot having consecutive numbers, as the literals 20
        // to 25 in the degree rows do.
        for (int kind = MExpression::Sin; kind <= MExpression::Cot; ++kind) {
            double expected = 0.0, value = 54321.0;
            const bool found = direct(kind, x, expected);
            ASSERT_EQ(unary(kind, num(x)).evaluate(value), found) << kind << " " << x;
            if (found)
                EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << kind << " " << x;
        }
    }
    // An even, an odd and a fractional index, each with whole radicands and the halves between
    // them, from -30 to 110.5.
    for (double index : {2.0, 3.0, 2.5}) {
        for (int r = -30; r <= 110; ++r) {
            for (double radicand : {double(r), r + 0.5}) {
                volatile double inverse = 1.0 / index;
                const bool odd = index == 3.0;
                // A negative radicand has a real root only for the odd index here. The other cases
                // are skipped because the assertion below demands a value.
                if (radicand < 0 && !odd)
                    continue;
                // An odd root of a negative number is taken from its magnitude with the sign put
                // back, since pow gives NaN for a negative base and a fractional exponent. For -27
                // this is -pow(27, 1/3).
                const double expected
                    = radicand < 0 ? -std::pow(-radicand, inverse) : std::pow(radicand, inverse);
                double value = 54321.0;
                ASSERT_TRUE(binary(MExpression::Root, num(index), num(radicand)).evaluate(value))
                    << index << " " << radicand;
                EXPECT_EQ(value, expected) << index << " " << radicand;
            }
        }
    }
}

// The equality's one walk over a constant: a value only where the leaf test and evaluate both give
// one, and then evaluate's to the bit; a leaf with a letter, pi or i is told at once, and what the
// walk cannot value (a pole, a sum too wide for it) is left to the separate tests.
TEST(ExprEval, RealConstantValuesAsTheLeafTestAndEvaluateGiveThem)
{
    // Builds a term whose letters are appended as given, so repeated letters and zero powers stay
    // in the list. Both the letter list and the term are marked as not normalised, so that code
    // reading them has to combine the powers itself: x and x^-1 add up to power 0.
    auto rawTerm = [](int c, std::initializer_list<std::pair<char, int>> letters) {
        MTerm t((MNumber(c)));
        for (const auto& l : letters)
            t.variablesRef().append(MVariableEntry(l.first, l.second));
        t.variablesRef().setNormalized(false);
        t.markRaw();
        return MExpression(t);
    };
    auto raw = [](double v) { return MExpression(MNumber(v)); };
    struct Row
    {
        const char* what;
        MExpression e;
        // The expected answer of realConstantValue: 1 for a value found, 0 for a tree that is not
        // a real constant, -1 for one the walk leaves undecided.
        int found;
        double exact; // checked when the value is exact, else NaN
    };
    // NaN marks rows where the value is only compared with evaluate's result, as no exact decimal
    // can be written for them.
    const double inexact = std::nan("");
    // The exact rows pin how numbers next to whole ones are read. 1e-14 + 1 must equal 1.0
    // exactly, which holds only if 1e-14 is taken as 0 first, because the plain double sum would
    // be slightly above 1. 2.9999999999999996 keeps its value, whereas 3.0000000000000004 becomes
    // 3.
    const Row rows[] = {
        {"4cot(255)-2tan(255)", num(4) * unary(25, num(255)) - num(2) * unary(22, num(255)), 1, inexact},
        {"4cos(112.5)-sin(112.5) typed", raw(4) * unary(21, raw(112.5)) - unary(20, raw(112.5)), 1, inexact},
        {"csc(15)^2+4", binary(MExpression::Power, unary(24, num(15)), num(2)) + num(4), 1, inexact},
        {"sqrt(2)+1", binary(MExpression::Root, num(2), num(2)) + num(1), 1, inexact},
        {"3.0000000000000004 reads as 3", MExpression(MNumber(3.0000000000000004)), 1, 3.0},
        {"-4.0000000000000009 reads as -4", raw(-4.0000000000000009), 1, -4.0},
        {"2.9999999999999996 is truncated, not rounded", raw(2.9999999999999996), 1, 2.9999999999999996},
        {"1e-14 reads as 0", raw(1e-14) + num(1), 1, 1.0},
        {"3e9 is beyond an int", raw(3e9), 1, 3e9},
        {"cos(247.5) typed", unary(21, raw(247.5)), 1, inexact},
        {"a raw 6/4 times 3", MExpression(MNumber(6, 4, false, false)) * num(3), 1, 4.5},
        {"2 x x^-1 is 2 once normalised", rawTerm(2, {{'x', 1}, {'x', -1}}), 1, 2.0},
        {"0x holds no letter", rawTerm(0, {{'x', 1}}), 1, 0.0},
        {"3x^0 holds no letter", rawTerm(3, {{'x', 0}}), 1, 3.0},
        {"2i^1 is imaginary", rawTerm(2, {{'i', 1}}), 0, 0},
        {"a normalised 2x", leaf("2x"), 0, 0},
        {"4x^-1 + 1", rawTerm(4, {{'x', -1}}) + num(1), 0, 0},
        {"3x + 1", rawTerm(3, {{'x', 1}}) + num(1), 0, 0},
        {"1 + 3x", num(1) + rawTerm(3, {{'x', 1}}), 0, 0},
        {"x y", rawTerm(1, {{'x', 1}, {'y', 1}}), 0, 0},
        {"pi is a letter here", MExpression(MTerm(SymbolPi, 1, 1)) + num(1), 0, 0},
        {"3i", leaf("3i"), 0, 0},
        {"tan(90)+1", unary(22, num(90)) + num(1), -1, 0},
        {"a sum of 40 numbers", wideSum(40, num(40)), -1, 0},
    };
    for (const Row& r : rows) {
        // The two start values differ, so v and w cannot agree by both being left unwritten.
        double v = 12345.0, w = 54321.0;
        const int found = realConstantValue(r.e, v);
        EXPECT_EQ(found, r.found) << r.what;
        // Answers 1 and 0 must each agree with holdsOnlyRealNumbers. For -1 nothing more is asked,
        // since both tan(90) + 1, which has no value, and a plain sum of 40 numbers give it.
        if (found == 1) {
            EXPECT_TRUE(holdsOnlyRealNumbers(r.e)) << r.what;
            ASSERT_TRUE(r.e.evaluate(w)) << r.what;
            EXPECT_EQ(v, w) << r.what;
            if (!std::isnan(r.exact))
                EXPECT_EQ(v, r.exact) << r.what;
        } else if (found == 0) {
            EXPECT_FALSE(holdsOnlyRealNumbers(r.e)) << r.what;
        }
    }
}

// A raw leaf without letters is valued as its normalised copy is, to the bit.
TEST(ExprEval, RawNumbersAsTheirNormalForms)
{
    // Whole, fractional and very small numbers, reducible fractions such as 6/4 and 8/4, zero
    // numerators and a zero denominator. For each, the raw and normalised forms must agree on
    // whether there is a value at all.
    const MNumber numbers[] = {MNumber(112.5), MNumber(-67.5), MNumber(1e-300), MNumber(6, 4, false, false),
        MNumber(-7, 3, true, false), MNumber(8, 4, true, false), MNumber(0, 5, false, false),
        MNumber(3, 2, false, true), MNumber(0, 1, false, true), MNumber(1, 0, false, false),
        MNumber(2.5, true)};
    for (const MNumber& n : numbers) {
        const MTerm raw(n);
        // Normalising happens on a second copy, so raw keeps the number as constructed.
        MTerm normal(n);
        normal.normalize();
        double x = 12345.0, y = 54321.0;
        const bool found = MExpression(raw).evaluate(x);
        ASSERT_EQ(found, normal.evaluate(y, 0, 0.0)) << n.value();
        if (found)
            EXPECT_EQ(x, y) << n.value();
        // Values the bare term as well as the expression around it. This reuses x, so it has to
        // follow the comparison of x with y.
        EXPECT_EQ(raw.evaluate(x, 0, 0.0), found) << n.value();
    }
}

TEST(ExprEval, IntegerFunctionsAndOtherKinds)
{
    // A limit and a matrix have no plain number as value, so evaluate must refuse them even though
    // the limit's children include ordinary numbers.
    MExpression limit;
    limit.setKind(MExpression::Limit);
    limit.appendCopy(leaf("x"));
    limit.appendCopy(num(0));
    limit.appendCopy(num(1));
    MExpression matrix;
    matrix.setKind(MExpression::Matrix);
    // 12! = 479001600 fits a 32-bit int, 13! = 6227020800 does not and is refused. The floor of
    // 2.99999999999999 must stay next to 3 and not drop to 2, since an argument that close to a
    // whole number counts as that number. perm(5, 2) is 5 * 4 = 20, and comb(5, 2) halves it to
    // 10.
    checkRows({
        {"floor -2.5", unary(38, num(-2.5)), true, -3},
        {"floor near 3", unary(38, num(2.99999999999999)), true, 2.99999999999999},
        {"13!", unary(39, num(13)), false, 0},
        {"12!", unary(39, num(12)), true, 479001600},
        {"0!", unary(39, num(0)), true, 1},
        {"2.5!", unary(39, num(2.5)), false, 0},
        {"-1!", unary(39, num(-1)), false, 0},
        {"perm(5, 2)", binary(40, num(5), num(2)), true, 20},
        {"perm(5, 6)", binary(40, num(5), num(6)), false, 0},
        {"comb(5, 2)", binary(41, num(5), num(2)), true, 10},
        {"comb(5, 7)", binary(41, num(5), num(7)), false, 0},
        {"comb(0, 0)", binary(41, num(0), num(0)), false, 0},
        {"limit", limit, false, 0},
        {"matrix", matrix, false, 0},
        {"norm of a number", unary(45, num(3)), false, 0},
        {"a quotient with one child", unary(12, num(3)), false, 0},
    });
}

TEST(ExprEval, LargestNumber)
{
    // A negative start value no magnitude could produce, so an untouched result can be told from a
    // found one.
    double out = -7;
    EXPECT_TRUE(MExpression(MExpression::Sum, nullptr, nullptr).largestNumber(out));
    EXPECT_EQ(out, -7); // nothing shown: out unchanged
    // The result is the largest magnitude among the numbers as written: 3, 12 and 5 give 12. The
    // sign of -12 is dropped and the product is not multiplied out to 60.
    EXPECT_TRUE((leaf("3x") + leaf("-12y") * num(5)).largestNumber(out));
    EXPECT_EQ(out, 12);
    MExpression matrix;
    // A matrix makes the whole search fail, even beside an ordinary number.
    matrix.setKind(MExpression::Matrix);
    EXPECT_FALSE((num(2) + matrix).largestNumber(out));
}

// ---------------------------------------------------------------------------------------------
// Hash

TEST(ExprHash, OrderFreeOverSumsAndProducts)
{
    // Three different operands, one of them a function node, so that an equal hash after
    // reordering does not come from equal children.
    const MExpression a = leaf("a");
    const MExpression b = leaf("2b");
    const MExpression c = unary(20, leaf("c"));
    EXPECT_EQ((a + b).hash(), (b + a).hash());
    EXPECT_EQ(((a + b) + c).hash(), (a + (b + c)).hash());
    // A flat sum of three children in another order must hash like the nested pairs, so grouping
    // may not influence the result. Trees that differ only in grouping can then be looked up by
    // the same hash.
    MExpression flat;
    flat.setKind(MExpression::Sum);
    for (const MExpression* e : {&c, &a, &b})
        flat.appendCopy(*e);
    EXPECT_EQ(((a + b) + c).hash(), flat.hash());
    EXPECT_EQ((a * b * c).hash(), (c * (b * a)).hash());
    EXPECT_NE((a + b).hash(), (a * b).hash());
    EXPECT_NE((a / b).hash(), (b / a).hash());
    EXPECT_NE((a ^ b).hash(), (b ^ a).hash());
    EXPECT_NE((a + b * c).hash(), ((a + b) * c).hash());
}

TEST(ExprHash, PrimesAndSpecialCases)
{
    // The bare term hash, from which the expected values below are built. The arithmetic is
    // unsigned 32-bit and wraps modulo 2^32, so the order of the multiplications does not matter.
    const quint32 t = MTerm("x").hash();
    EXPECT_EQ(leaf("x").hash(), 31u * 31u * 31u * t);
    MExpression single;
    single.setKind(MExpression::Sum);
    single.appendCopy(leaf("x"));
    // A leaf directly inside a sum adds its bare term hash t, without the 31 cubed it has when
    // standing alone. Under the other kinds tested below the child's full hash is used.
    EXPECT_EQ(single.hash(), 17u * 17u * 17u * t);

    MExpression illegal(MExpression::Illegal, nullptr, nullptr);
    // An illegal node has a fixed hash that no prime multiplies and no display option changes.
    EXPECT_EQ(illegal.hash(), 0xF0F0F0F0u);
    illegal.setDisplayOption(MExpression::QuotientStackedLeaves);
    illegal.setDisplayOption(MExpression::Radians);
    EXPECT_EQ(illegal.hash(), 0xF0F0F0F0u);

    // Positional rule of the other kinds: h = (1 * h0), rotated, then XOR 2 * h1.
    const MExpression q = leaf("x") / leaf("y");
    const quint32 hx = leaf("x").hash();
    const quint32 hy = leaf("y").hash();
    // The rotation is what makes the order of children count. With hx = hy = 1 it gives 0x80000000
    // XOR 2 = 0x80000002. It takes place only when a second child follows, so the one-child kinds
    // below are just their prime cubed times hx.
    const quint32 h = ((hx >> 1) | (hx << 31)) ^ (2u * hy);
    EXPECT_EQ(q.hash(), 23u * 23u * 23u * h);
    const MExpression abs = unary(15, leaf("x"));
    EXPECT_EQ(abs.hash(), 37u * 37u * 37u * hx);
    EXPECT_EQ(unary(26, leaf("x")).hash(), 83u * 83u * 83u * hx);
    EXPECT_EQ(unary(27, leaf("x")).hash(), 97u * 97u * 97u * hx);
    EXPECT_EQ(unary(45, leaf("x")).hash(), 191u * 191u * 191u * hx);

    // Display options never change the hash.
    MExpression styled = q;
    styled.setDisplayOption(MExpression::QuotientInline);
    styled.setDisplayOption(MExpression::Radians);
    EXPECT_EQ(styled.hash(), q.hash());
}

// ---------------------------------------------------------------------------------------------
// Deep trees built in code: no operation may recurse once per level.

MExpression deepChain(int depth)
{
    // Absolutes and additions of 1 alternate, so no sum sits directly inside another and the depth
    // cannot be merged away. Moving the tree into each new node avoids copying it at each level,
    // which would make the build quadratic.
    MExpression e = leaf("x");
    for (int i = 0; i < depth; ++i) {
        if (i % 2)
            e += MExpression(1);
        else
            e = MExpression(MExpression::Absolute, new MExpression(std::move(e)), nullptr);
    }
    return e;
}

// Runs copying, comparison, valuing, hashing, searching, flattening, assignment and storing on one
// deep tree. Destruction is tested too, when the local trees go out of scope.
void exerciseDeepTree()
{
    const int depth = 100000;
    MExpression deep = deepChain(depth);
    MExpression copy(deep);
    EXPECT_TRUE(copy.isIdenticalTo(deep));
    double v = 0;
    EXPECT_TRUE(copy.evaluate(v, 'x', -1.0));
    // Starting from |-1| = 1, each of the 50000 additions raises the value by 1 and the absolutes
    // leave it alone, so the result is 50001.
    EXPECT_DOUBLE_EQ(v, 1.0 + depth / 2); // |x| at -1, then alternately +1 and | |
    EXPECT_EQ(copy.hash(), deep.hash());
    EXPECT_TRUE(copy.hasVariables(false));
    EXPECT_FALSE(copy.hasNodeOfKind(MExpression::Power));
    EXPECT_GT(copy.complexity(), 0);
    copy.setDisplayOption(MExpression::Radians);
    copy.invalidateLayout();
    double largest = 0;
    EXPECT_TRUE(copy.largestNumber(largest));
    MExpression assigned;
    assigned = copy;
    assigned.flatten();
    // The target already holds a deep tree, so this move also has to release 100000 levels. copy
    // is not used afterwards.
    assigned = std::move(copy);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        writeExpression(ar, deep);
    }
    EXPECT_GT(buffer.data().size(), 0);
}

TEST(ExprDeep, HundredThousandLevelsOnTheMainThread)
{
    exerciseDeepTree();
}

TEST(ExprDeep, HundredThousandLevelsStoredOnASmallStack)
{
    // A worker with a 256 KiB stack reads a hostile record and works on a deep tree.
    struct Job
    {
        // Has the signature pthread_create requires. Because it returns a pointer, the fatal
        // ASSERT macros, which need a void function, cannot be used here.
        static void* run(void*)
        {
            const int depth = 100000;
            QByteArray bytes;
            // Nine 32-bit values, 36 bytes, repeated once per level, which is where the reserved
            // size comes from. The input is one long run of this opening pattern.
            const qint32 open[] = {50, 3, 101, 201, 302, 402, 90, 15, 850};
            bytes.reserve(depth * 36 + 64);
            for (int i = 0; i < depth; ++i)
                bytes.append(reinterpret_cast<const char*>(open), sizeof(open));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            CArchive ar(&buffer, CArchive::Loading);
            MExpression e;
            bool tooDeep = false;
            // The reader must stop with this exception and not exhaust the stack. Any other
            // exception would leave the thread function and end the process.
            try {
                readExpression(ar, e);
            } catch (const MArchiveTooDeep&) {
                tooDeep = true;
            }
            EXPECT_TRUE(tooDeep);
            // Follows the refused read on the same thread, so the deep tree operations face the
            // same small stack.
            exerciseDeepTree();
            return nullptr;
        }
    };
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 262144 bytes for 100000 levels is under 3 bytes per level, so a function calling itself once
    // per level would overflow. The size has to be set before the thread is created.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, &Job::run, nullptr), 0);
    // Waits for the worker, so its expectations are recorded before the test ends.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace

} // namespace test_mexpressioneval
