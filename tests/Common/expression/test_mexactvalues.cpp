// Exact trigonometric values at multiples of 15 and 22.5 degrees, their reverse lookup and the
// numeric inverse functions in degrees.

#include "coretrees.h"

#include "expression/mexpression.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/mworkbudget.h"
#include "values/msymbolcode.h"
#include "values/mtransformop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace test_mexactvalues {

using namespace coretrees;

namespace {

constexpr double kPi = 3.14159265358979323846;

double numericTrig(int code, double degrees)
{
    const double r = degrees * kPi / 180.0;
    switch (code) {
    case 0:
        return std::sin(r);
    case 1:
        return std::cos(r);
    case 2:
        return std::tan(r);
    case 3:
        return 1.0 / std::sin(r);
    case 4:
        return 1.0 / std::cos(r);
    default:
        return 1.0 / std::tan(r);
    }
}

bool isUndefinedValue(const MExpression& e)
{
    return e.kind() == MExpression::Quotient && e.child(1)->equalsInteger(0);
}

} // namespace

// Looked up first while the work budget is spent (a refusal, not a value), the table must still
// give the true value afterwards: a kept refusal would stay wrong for the life of the program.
// First in the file, so that, run alone, these angles are looked up here for the first time.
TEST(ExactTrig, LookupUnderASpentBudgetKeepsNoRefusal)
{
    const double angles[] = {337.5, 202.5, 105.0, -165.0};
    {
        const MWorkBudget::Limit small(1);
        const MWorkBudget outer;
        MWorkBudget::spend(10);
        for (int code = 0; code < 6; ++code)
            for (const double a : angles) {
                MExpression out;
                exactTrigValue(code, out, a, true);
            }
    }
    for (int code = 0; code < 6; ++code)
        for (const double a : angles) {
            MExpression out;
            ASSERT_TRUE(exactTrigValue(code, out, a, true)) << code << " at " << a;
            double value = 0.0;
            ASSERT_TRUE(out.evaluate(value)) << code << " at " << a << ": " << shape(out);
            EXPECT_NEAR(value, numericTrig(code, a), 1e-9) << code << " at " << a;
        }
}

// A value handed out is the caller's to change: the next lookup gives the table's value again.
TEST(ExactTrig, ChangingAValueLeavesTheTableAlone)
{
    MExpression first, again;
    ASSERT_TRUE(exactTrigValue(2, first, 75.0, true));
    const MExpression kept(first);
    first.child(0)->setTerm(MTerm(7));
    first.appendChild(new MExpression(5));
    ASSERT_TRUE(exactTrigValue(2, again, 75.0, true));
    EXPECT_TRUE(again.isIdenticalTo(kept)) << shape(again);
}

// Threads looking the whole table up at once, each filling what it finds empty, all get the values
// one thread gets alone.
TEST(ExactTrig, ConcurrentLookupsAgree)
{
    const auto lookUpAll = [](std::vector<MExpression>& values) {
        for (int code = 0; code < 6; ++code)
            for (int halves = 0; halves < 720; halves += 15) {
                MExpression out;
                exactTrigValue(code, out, halves / 2.0, true);
                values.push_back(out);
            }
    };
    std::vector<std::vector<MExpression>> found(4);
    std::vector<std::thread> workers;
    for (std::vector<MExpression>& values : found)
        workers.emplace_back([&lookUpAll, &values] { lookUpAll(values); });
    for (std::thread& w : workers)
        w.join();
    std::vector<MExpression> alone;
    lookUpAll(alone);
    for (const std::vector<MExpression>& values : found) {
        ASSERT_EQ(values.size(), alone.size());
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_TRUE(values[i].isIdenticalTo(alone[i])) << i << ": " << shape(values[i]);
    }
}

// Equality of constants built from roots and table values: forms of one value are equal, values
// apart are not, and neither a value that cancels to a small one nor a near miss is misjudged by
// the quick comparison of values.  A number is never a bar, root or power of a letter term, but is
// what such a node of a constant term or under the power 0 is.
TEST(ExactTrig, EqualityOfRootAndTableConstants)
{
    const auto trig = [](int kind, const MExpression& angle) {
        return MExpression(kind, new MExpression(angle), nullptr);
    };
    const struct
    {
        MExpression a, b;
        bool equal;
    } rows[] = {
        {sqrtOf(num(54)), prod({num(3), sqrtOf(num(6))}), true},
        {quot(num(1), sqrtOf(num(3))), quot(sqrtOf(num(3)), num(3)), true},
        {trig(MExpression::Tan, num(15)), sum({num(2), prod({num(-1), sqrtOf(num(3))})}), true},
        {trig(MExpression::Sin, num(30)), frac(1, 2), true},
        {sum({num(1000000000), sqrtOf(num(2)), num(-1000000000)}), sqrtOf(num(2)), true},
        {sqrtOf(num(6)), num(3), false},
        {trig(MExpression::Cos, num(15)), trig(MExpression::Sin, num(15)), false},
        {sqrtOf(num(2)), MExpression(MNumber(1.41421356)), false},
        {sqrtOf(sum({num(2), sqrtOf(num(2))})), sqrtOf(sum({num(2), prod({num(-1), sqrtOf(num(2))})})),
            false},
        {sqrtOf(sum({num(2), sqrtOf(num(2))})), sqrtOf(sum({num(2), sqrtOf(num(3))})), false},
        {sum({sqrtOf(num(2)), sqrtOf(num(3))}), sum({sqrtOf(num(3)), sqrtOf(num(2))}), true},
        {sum({sqrtOf(num(2)), num(1)}), sum({sqrtOf(num(2)), MExpression(MNumber(1.0000001))}), false},
        {trig(MExpression::Sin, num(30)), MExpression(MNumber(0.5)), true},
        {sqrtOf(num(16)), num(4), true},
        {node(MExpression::Root, {num(3), num(8)}), num(2), true},
        {sqrtOf(num(0)), num(0), true},
        {sqrtOf(num(10)), num(3), false},
        {node(MExpression::Root, {num(3), num(9)}), num(2), false},
        {node(MExpression::Absolute, {leaf("x")}), num(3), false},
        {node(MExpression::Absolute, {leaf("x")}), num(0), false},
        {sqrtOf(leaf("9xx")), num(3), false},
        {power(leaf("x"), frac(1, 2)), num(1), false},
        {power(leaf("x"), num(0)), num(1), true},
        {node(MExpression::Absolute, {MExpression(MTerm(MNumber(-5), MVariableEntry('x', 0)))}), num(5),
            true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << shape(row.a) << " and " << shape(row.b);
        EXPECT_EQ(row.b == row.a, row.equal) << shape(row.b) << " and " << shape(row.a);
        // Finished forms, products and fraction bars among them or not, are compared the same way.
        MExpression a(row.a), b(row.b);
        a.transform(MTransformOp::ExpandedForm);
        b.transform(MTransformOp::ExpandedForm);
        EXPECT_EQ(a == b, row.equal) << shape(a) << " and " << shape(b) << ", finished";
        EXPECT_EQ(b == a, row.equal) << shape(b) << " and " << shape(a) << ", finished";
    }
}

TEST(ExactTrig, EveryTableAngleMatchesTheNumericValue)
{
    int checked = 0;
    for (int code = 0; code < 6; ++code) {
        for (int step = -48; step <= 96; ++step) {
            for (double angle : {step * 15.0, step * 45.0 + 22.5}) {
                MExpression out;
                ASSERT_TRUE(exactTrigValue(code, out, angle, true)) << code << " at " << angle;
                const double expected = numericTrig(code, angle);
                if (std::fabs(expected) > 1e12) {
                    EXPECT_TRUE(isUndefinedValue(out)) << code << " at " << angle << ": " << shape(out);
                    continue;
                }
                double value = 0.0;
                ASSERT_TRUE(out.evaluate(value)) << code << " at " << angle << ": " << shape(out);
                EXPECT_NEAR(value, expected, 1e-9) << code << " at " << angle << ": " << shape(out);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1500);
}

TEST(ExactTrig, EdgeCases)
{
    MExpression out;
    EXPECT_FALSE(exactTrigValue(0, out, 10.0, true));
    EXPECT_FALSE(exactTrigValue(6, out, 30.0, true));
    EXPECT_FALSE(exactTrigValue(0, out, std::nan(""), true));
    ASSERT_TRUE(exactTrigValue(0, out, kPi / 6, false));
    EXPECT_TRUE(out == quot(num(1), num(2)));
    ASSERT_TRUE(exactTrigValue(4, out, 90.0, true));
    EXPECT_TRUE(isUndefinedValue(out));
    ASSERT_TRUE(exactTrigValue(2, out, 135.0, true));
    EXPECT_TRUE(out.equalsInteger(-1));
    ASSERT_TRUE(exactTrigValue(5, out, 15.0, true));
    EXPECT_TRUE(out == sum({num(2), sqrtOf(num(3))}));

    MExpression a, b;
    ASSERT_TRUE(exactTrigValue(0, a, -30.0, true));
    ASSERT_TRUE(exactTrigValue(0, b, 330.0, true));
    EXPECT_TRUE(a == b);
    ASSERT_TRUE(exactTrigValue(1, a, 720.0, true));
    EXPECT_TRUE(a.equalsInteger(1));

    EXPECT_FALSE(exactTrigPiOver8(0, 22.500001, out));
    EXPECT_TRUE(exactTrigPiOver8(0, 22.5, out));
    EXPECT_TRUE(exactTrigPiOver12(0, 15.0000000000001, out));
    EXPECT_FALSE(exactTrigPiOver12(0, 30.0, out));

    EXPECT_DOUBLE_EQ(referenceAngle(150), 30);
    EXPECT_DOUBLE_EQ(referenceAngle(200), 20);
    EXPECT_DOUBLE_EQ(referenceAngle(-30), 30);
    EXPECT_EQ(quadrantOf(90), 1);
    EXPECT_EQ(quadrantOf(91), 2);
    EXPECT_EQ(quadrantOf(-1), 4);
}

TEST(ExactTrig, ReverseLookupFindsThePrincipalAngle)
{
    struct Row
    {
        int code;
        double angle;
    };
    // The value at each angle, computed and simplified, is found again among the unsimplified candidates.
    const Row rows[] = {{0, -90}, {0, -60}, {0, -45}, {0, -30}, {0, 0}, {0, 30}, {0, 45}, {0, 60}, {0, 90},
        {1, 0}, {1, 30}, {1, 45}, {1, 60}, {1, 90}, {1, 120}, {1, 135}, {1, 150}, {1, 180}, {2, -60},
        {2, -45}, {2, -30}, {2, 0}, {2, 30}, {2, 45}, {2, 60}, {3, -90}, {3, -60}, {3, -45}, {3, -30},
        {3, 30}, {3, 45}, {3, 60}, {3, 90}, {4, 0}, {4, 30}, {4, 45}, {4, 60}, {4, 120}, {4, 135}, {4, 150},
        {4, 180}, {5, 30}, {5, 45}, {5, 60}, {5, 90}, {5, 120}, {5, 135}, {5, 150}};
    for (const Row& row : rows) {
        MExpression value;
        ASSERT_TRUE(exactTrigValue(row.code, value, row.angle, true));
        double angle = 1e9;
        bool bad = true;
        EXPECT_TRUE(exactInverseTrig(row.code, angle, value, &bad)) << row.code << " " << row.angle;
        EXPECT_FALSE(bad);
        EXPECT_EQ(angle, row.angle) << row.code << " " << shape(value);
    }
    double angle = 7;
    bool bad = false;
    EXPECT_TRUE(exactInverseTrig(1, angle, quot(num(-1), num(2)), &bad));
    EXPECT_EQ(angle, 120);
    angle = 7;
    EXPECT_FALSE(exactInverseTrig(2, angle, num(2), &bad));
    EXPECT_EQ(angle, 7);
    EXPECT_FALSE(bad);
    EXPECT_FALSE(exactInverseTrig(6, angle, num(0), &bad));
    EXPECT_TRUE(bad);
}

TEST(ExactTrig, NumericInversesAndPiMultiples)
{
    struct Row
    {
        int code;
        double x;
        bool ok;
        double degrees;
    };
    const Row rows[] = {{0, 1.5, false, 0}, {0, 0.5, true, 30}, {1, -1, true, 180}, {2, 1, true, 45},
        {3, 0.5, false, 0}, {3, 2, true, 30}, {4, 2, true, 60}, {5, 0, false, 0}, {5, -1, true, -45}};
    for (const Row& row : rows) {
        double out = 0;
        bool bad = true;
        EXPECT_EQ(inverseTrigDegrees(row.code, out, row.x, &bad), row.ok) << row.code << " " << row.x;
        EXPECT_FALSE(bad);
        if (row.ok)
            EXPECT_NEAR(out, row.degrees, 1e-9) << row.code << " " << row.x;
    }
    double out = 0;
    bool bad = false;
    EXPECT_FALSE(inverseTrigDegrees(9, out, 0.5, &bad));
    EXPECT_TRUE(bad);
    EXPECT_TRUE(inverseTrigDegreesOf(0, out, quot(num(1), num(2)), &bad));
    EXPECT_NEAR(out, 30, 1e-9);
    EXPECT_FALSE(inverseTrigDegreesOf(0, out, leaf("x"), &bad));
    EXPECT_TRUE(bad);

    const MExpression pi = leaf("pi");
    EXPECT_TRUE(degreesAsPiMultiple(30) == quot(pi, num(6)));
    EXPECT_TRUE(degreesAsPiMultiple(29.99999999999999) == quot(pi, num(6)));
    EXPECT_TRUE(degreesAsPiMultiple(135) == quot(prod({num(3), pi}), num(4)));
    double value = 0;
    ASSERT_TRUE(degreesAsPiMultiple(22.5).evaluate(value));
    EXPECT_NEAR(value, kPi / 8, 1e-12);
}

// A zero angle is zero in both units: the functions take their table values, and csc and cot,
// undefined there, leave the illegal node as csc 90 degrees and a division by zero do.
TEST(ExactTrig, ZeroAngleInEitherUnit)
{
    const struct
    {
        int kind;
        const char* value; // nullptr: undefined
    } rows[] = {{MExpression::Sin, "0"}, {MExpression::Cos, "1"}, {MExpression::Tan, "0"},
        {MExpression::Sec, "1"}, {MExpression::Csc, nullptr}, {MExpression::Cot, nullptr}};
    for (const auto& row : rows) {
        for (const int unit : {int(MExpression::Degrees), int(MExpression::Radians)}) {
            // 0 pi, the radian angle as the table's angles are written, reduces to the integer 0.
            const MExpression angle = unit == MExpression::Radians
                ? MExpression(MTerm(MNumber(0, 360, false, false), MVariableEntry(SymbolPi, 1)))
                : num(0);
            MExpression f(row.kind, new MExpression(angle), nullptr);
            f.setDisplayOption(unit);
            ASSERT_TRUE(f.transform(MTransformOp::ExpandedForm));
            if (row.value)
                EXPECT_EQ(shape(f), shape(leaf(row.value))) << row.kind << " unit " << unit;
            else
                EXPECT_FALSE(f.isValid()) << row.kind << " unit " << unit << ": " << shape(f);
        }
    }
    MExpression q = quot(num(1), num(0));
    ASSERT_TRUE(q.transform(MTransformOp::ExpandedForm));
    EXPECT_FALSE(q.isValid());
}

} // namespace test_mexactvalues

namespace test_mexactvalues {

// The sums' lookup of a typed angle reads bare numbers its own quick way: it must find the slot the
// general angle reader finds, for whole and half degrees, numbers off the grid, turns either way
// round, and radians, where only 0 has a table value.
TEST(ExactTrig, TypedAngleSlotIsTheGeneralReadersSlot)
{
    std::vector<std::string> angles;
    for (int halves = -1600; halves <= 1600; ++halves)
        angles.push_back(halves % 2 == 0 ? std::to_string(halves / 2) : std::to_string(halves / 2.0));
    for (const char* odd : {"22.25", "0.1", "-0.5", "0.0", "359.9", "1000000000000000", "123456789012.5"})
        angles.push_back(odd);
    const int kinds[] = {MExpression::Sin, MExpression::Cos, MExpression::Tan, MExpression::Csc,
        MExpression::Sec, MExpression::Cot};
    int read = 0;
    for (const int kind : kinds)
        for (const std::string& angle : angles)
            for (const int unit : {int(MExpression::Degrees), int(MExpression::Radians)}) {
                // As the reader leaves a typed number: its term not yet normalised.
                MTerm typed(angle.c_str());
                typed.setNormalized(false);
                MExpression f(kind, new MExpression(typed), nullptr);
                f.markRaw();
                f.child(0)->markRaw();
                f.setDisplayOption(unit);
                constexpr int kUnset = 123456;
                int slot = kUnset;
                keptValueOfTypedAngle(f, slot);
                if (slot == kUnset)
                    continue;
                ++read;
                ASSERT_EQ(slot, exactTrigSlot(f)) << kind << "(" << angle << ") unit " << unit;
            }
    // Every whole and half degree is a typed angle the lookup reads.
    EXPECT_GE(read, 6 * 2 * 3201);
}

} // namespace test_mexactvalues
