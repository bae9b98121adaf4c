// Scientific-notation numbers: normal form, the rounded arithmetic (judged by exact rationals in
// Python), decimal text, hash, the wrong-answer and random makers, and the stored record.
#include "objects/mscinumber.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "notation/mmathobject.h"

#include "archivesupport.h"
#include "markupcheck.h"
#include "oraclesupport.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace test_mscinumber {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct NormalizeRow
{
    double mantissa;
    int exponent;
    double wantMantissa;
    int wantExponent;
};

} // namespace

TEST(SciNumberNormalize, BringsTheMantissaIntoOneToTen)
{
    const NormalizeRow rows[] = {
        {35, 2, 3.5, 3},
        {0.042, 0, 4.2, -2},
        {10, 5, 1, 6}, // ten is not a mantissa
        {1, 0, 1, 0},
        {100, 0, 1, 2},
        {1000, 0, 1, 3}, // powers of ten move the point all the way
        {0.001, 4, 1, 1},
        {9.999999999999998, 0, 1, 1}, // binary noise of ten
        {123456.0, -3, 1.23456, 2},
        {0.5, kIntMin, 0.5, kIntMin}, // the exponent cannot go lower: saturates, mantissa stops
        {-35, 2, -3.5, 3}, // by size, sign kept
        {-0.042, 0, -4.2, -2},
        {0, 7, 0, 7}, // zero has no normal form and keeps its exponent
        {std::numeric_limits<double>::max(), 0, 1.7976931348623157, 308},
    };
    for (const NormalizeRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mantissa << " e" << row.exponent);
        MSciNumber n(row.mantissa, row.exponent);
        n.normalize();
        if (row.exponent == kIntMin) {
            EXPECT_EQ(n.exponent(), kIntMin);
            continue;
        }
        EXPECT_NEAR(n.mantissa(), row.wantMantissa, 1e-12);
        EXPECT_EQ(n.exponent(), row.wantExponent);
        EXPECT_TRUE(n.isNormalized());
    }
}

TEST(SciNumberNormalize, EndsOnValuesOutsideTheDomain)
{
    const double denormal = std::numeric_limits<double>::denorm_min();
    MSciNumber tiny(denormal, 0);
    tiny.normalize();
    EXPECT_TRUE(tiny.isNormalized());
    EXPECT_EQ(tiny.exponent(), -324);

    for (double m : {kInf, -kInf, std::nan("")}) {
        MSciNumber n(m, 3);
        n.normalize();
        EXPECT_EQ(n.exponent(), 3);
        EXPECT_FALSE(n.isFinite());
    }
    // Arithmetic on them ends too and stays visibly non-finite.
    EXPECT_FALSE(MSciNumber(kInf, 0).multiply(MSciNumber(2, 0)).isFinite());
    EXPECT_FALSE(MSciNumber(std::nan(""), 0).power(3).isFinite());
}

TEST(SciNumberArithmetic, RoundsHalfUpInDecimalsToThreePlaces)
{
    struct Row
    {
        MSciNumber result;
        double mantissa;
        int exponent;
    };
    const Row rows[] = {
        // 9.99999 rounds up to 10.000, which is 1 x 10^4.
        {MSciNumber(3.3, 2).multiply(MSciNumber(3.0303, 1)), 1, 4}, {MSciNumber(2, 3).power(2), 4, 6},
        {MSciNumber(6, 4).divide(MSciNumber(1.5, -2)), 4, 6}, {MSciNumber(2, 3).power(0), 1, 0},
        {MSciNumber(4, 2).power(-1), 2.5, -3},
        {MSciNumber(1.2345, 0).multiply(MSciNumber(1, 0)), 1.235, 0}, // half up
        {MSciNumber(1.2344, 0).multiply(MSciNumber(1, 0)), 1.234, 0},
        {MSciNumber(9.9995, 0).multiply(MSciNumber(1, 0)), 1, 1},
        // Ties that are ties only in decimals: the doubles of 1.15 and 5.46 lie below them.
        {MSciNumber(5.46, 2).divide(MSciNumber(1.6, 3)), 3.413, -1},
        {MSciNumber(1.15, 0).multiply(MSciNumber(1.15, 0)), 1.323, 0},
        {MSciNumber(1.15, 0).power(2), 1.323, 0},
        {MSciNumber(4, 3).multiply(MSciNumber(2.5, -3)), 1, 1}, // exactly ten
        {MSciNumber(2, 0).multiply(MSciNumber(5, 0)), 1, 1},
        {MSciNumber(1.23, 3).multiply(MSciNumber(4.56, 2)), 5.609, 5}, {MSciNumber(2, 1).power(-2), 2.5, -3},
        {MSciNumber(5, 3).multiply(MSciNumber(4, -1)), 2, 3}, // 20 x 10^2
        {MSciNumber(1, 0).divide(MSciNumber(3, 0)), 3.333, -1},
        // 0.6 / 6 is 0.09999999999999999 in binary: still 1 x 10^22, not 10 x 10^21.
        {MSciNumber(0.6, -5).divide(MSciNumber(6, -28)), 1, 22},
        {MSciNumber(-2.0005, 0).multiply(MSciNumber(1, 0)), -2.001, 0}, // rounds by size
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mantissa << " e" << row.exponent);
        EXPECT_EQ(row.result.mantissa(), row.mantissa);
        EXPECT_EQ(row.result.exponent(), row.exponent);
        EXPECT_TRUE(row.result.isNormalized());
    }
}

TEST(SciNumberArithmetic, LeavesOperandsAndBoundsHugeExponents)
{
    const MSciNumber a(35, 2);
    const MSciNumber b(2, 1);
    a.multiply(b);
    a.divide(b);
    a.power(3);
    EXPECT_EQ(a, MSciNumber(35, 2));
    EXPECT_EQ(b, MSciNumber(2, 1));

    // Exponents saturate instead of overflowing.
    EXPECT_EQ(MSciNumber(2, kIntMax).power(3).exponent(), kIntMax);
    EXPECT_EQ(MSciNumber(2, kIntMax).multiply(MSciNumber(3, 5)).exponent(), kIntMax);
    EXPECT_EQ(MSciNumber(2, kIntMin).divide(MSciNumber(3, 5)).exponent(), kIntMin);

    // A zero divisor gives a number that says it is not finite rather than a plausible value.
    EXPECT_FALSE(MSciNumber(3, 1).divide(MSciNumber(0, 0)).isFinite());
    EXPECT_FALSE(MSciNumber(0, 1).divide(MSciNumber(0, 0)).isFinite());
}

// The shortest text that reads back as d, so the judge sees 3.413 and not 3.4129999999999998.
std::string shortestText(double d)
{
    char buf[64];
    const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

TEST(SciNumberArithmetic, AgreesWithExactDecimals)
{
    std::mt19937 rng(5105);
    std::uniform_int_distribution<int> digits(100, 9999);
    std::uniform_int_distribution<int> places(0, 3);
    std::uniform_int_distribution<int> exps(-30, 30);
    std::uniform_int_distribution<int> ops(0, 2);
    std::uniform_int_distribution<int> powers(-3, 5);
    std::uniform_int_distribution<int> hundredths(101, 999);
    std::uniform_int_distribution<int> tenths(11, 99);
    auto decimal = [&](int exponent) {
        // A mantissa with up to three decimals, often outside normal form; never 0 (no normal form).
        char text[32];
        std::snprintf(
            text, sizeof text, "%.*f", places(rng), digits(rng) / 1000.0 * std::pow(10.0, exponent));
        return std::stod(text) == 0 ? std::string("2.5") : std::string(text);
    };
    // The questions' own mantissas: one or two decimals, where products and quotients land on
    // halves of the third decimal often.
    auto questionMantissa = [&]() {
        return rng() % 2 ? std::to_string(hundredths(rng) / 100) + "."
                + std::to_string(hundredths(rng) % 100 / 10) + std::to_string(hundredths(rng) % 10)
                         : std::to_string(tenths(rng) / 10) + "." + std::to_string(tenths(rng) % 10);
    };
    const int count = testsupport::oracleCaseCount("KELBOR_SCINUMBER_ORACLE_COUNT", 400);
    testsupport::OracleRun oracle("sci.txt");
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    {
        std::ofstream& out = oracle.cases();
        auto write = [&](const char* op, const std::string& m1, int e1, const std::string& arg, int e2,
                         const MSciNumber& r) {
            ASSERT_TRUE(r.isNormalized()) << m1 << " " << op << " " << arg;
            out << op << '\t' << m1 << '\t' << e1 << '\t' << arg << '\t' << e2 << '\t'
                << shortestText(r.mantissa()) << '\t' << r.exponent() << '\n';
            ++lines;
        };
        for (int i = 0; i < count; ++i) {
            const std::string m1 = decimal(i % 3 - 1);
            const int e1 = exps(rng);
            const MSciNumber a(std::stod(m1), e1);
            const int op = ops(rng);
            if (op == 2) {
                const int n = powers(rng);
                write("pow", m1, e1, std::to_string(n), 0, a.power(n));
            } else {
                const std::string arg = decimal(0);
                const int e2 = exps(rng);
                const MSciNumber b(std::stod(arg), e2);
                write(op == 0 ? "mul" : "div", m1, e1, arg, e2, op == 0 ? a.multiply(b) : a.divide(b));
            }
        }
        for (int i = 0; i < count; ++i) {
            const std::string m1 = questionMantissa();
            const std::string m2 = i % 5 == 0 ? std::string("1.6") : questionMantissa();
            const int e1 = exps(rng) / 3;
            const int e2 = exps(rng) / 3;
            const MSciNumber a(std::stod(m1), e1);
            const MSciNumber b(std::stod(m2), e2);
            if (i % 3 == 2)
                write("pow", m1, e1, std::to_string(2 + i % 2), 0, a.power(2 + i % 2));
            else
                write(i % 3 ? "div" : "mul", m1, e1, m2, e2, i % 3 ? a.divide(b) : a.multiply(b));
        }
        // Decimal notation, up to values far beyond what a double holds digit for digit.
        for (int i = 0; i < count; ++i) {
            const std::string m1 = i % 2 ? questionMantissa() : decimal(i % 3 - 1);
            const int e1 = i % 4 == 0 ? exps(rng) : exps(rng) / 3;
            out << "txt\t" << m1 << '\t' << e1 << '\t'
                << MSciNumber(std::stod(m1), e1).toDecimalText().constData() << '\n';
            ++lines;
        }
    }
    const testsupport::OracleVerdict verdict = oracle.judge("check_scinumber.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
    // The second family exists for its ties; make sure it still has them.
    EXPECT_GT(verdict.count("ties"), count / 20) << verdict.last;
}

TEST(SciNumberText, DecimalNotationKeepsThreeDecimalsOfTheMantissa)
{
    struct Row
    {
        double mantissa;
        int exponent;
        const char* text;
    };
    const Row rows[] = {
        {2.5, -5, "0.000025"},
        {3.5, 4, "35000"},
        {1.25, -5, "0.0000125"},
        {7, 0, "7"},
        {1.5, 0, "1.5"},
        {10, 2, "1000"},
        {4.123, -1, "0.4123"},
        {0, -5, "0"},
        // The exponent of a damaged file must not ask for millions of zeros.
        {3, kIntMin, "0"},
        // Exact digits, not those of the nearest double.
        {8.2, 22, "82000000000000000000000"},
        {1.2345, 0, "1.235"}, // half up in decimals
        {0.0345, -3, "0.0000345"}, // the places follow the normal form
        {35, 2, "3500"},
        {-2.5, 3, "-2500"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const MSciNumber n(row.mantissa, row.exponent);
        EXPECT_EQ(n.toDecimalText(), row.text);
        const MMathObject item = n.toDecimalObject();
        EXPECT_EQ(item.kind(), MMathObject::Text);
        EXPECT_EQ(item.textValue(), row.text);
    }
}

TEST(SciNumberText, ExpressionIsAProductWithATimesSign)
{
    const MExpression e = MSciNumber(3.5, 4).toExpression();
    EXPECT_EQ(e.kind(), MExpression::Product);
    EXPECT_EQ(e.displayOption2(), MExpression::ProductCross);
    double value = 0;
    ASSERT_TRUE(e.evaluate(value));
    EXPECT_DOUBLE_EQ(value, 35000);

    // An integral mantissa is an integer leaf, not a real 3.0.
    const MExpression whole = MSciNumber(3, -2).toExpression();
    ASSERT_NE(whole.child(0), nullptr);
    EXPECT_TRUE(whole.child(0)->isPlainInteger());

    // A mantissa of 1 is written: 1 x 10^3 is scientific notation, a bare 10^3 is not.
    const MExpression one = MSciNumber(1, 3).toExpression();
    EXPECT_EQ(one.markup(MarkupFormat::AsciiMath), "1xx10^3");
    EXPECT_EQ(one.markup(MarkupFormat::Latex).find("1"), 0);

    const CString latex = e.markup(MarkupFormat::Latex);
    EXPECT_NE(latex.find("\\times"), -1) << latex.constData();
    QString error;
    EXPECT_TRUE(testsupport::checkMathJaxLatex(
        {latex.toQString(), MSciNumber(2.5, -5).toExpression().markup(MarkupFormat::Latex).toQString()},
        &error))
        << error.toStdString();
    EXPECT_TRUE(testsupport::checkAsciiMath(
        {e.markup(MarkupFormat::AsciiMath).toQString(),
            MSciNumber(2.5, -5).toExpression().markup(MarkupFormat::AsciiMath).toQString()},
        &error))
        << error.toStdString();
}

TEST(SciNumberHash, IsTheNormalFormsDigitsAndExponent)
{
    EXPECT_EQ(MSciNumber(3.5, 4).hash(), 4 + 10000 * 35000 + 1000);
    EXPECT_EQ(MSciNumber(35, 3).hash(), MSciNumber(3.5, 4).hash());
    EXPECT_NE(MSciNumber(3.5, 4).hash(), MSciNumber(3.5, 5).hash());
    EXPECT_NE(MSciNumber(3.5, 4).hash(), MSciNumber(3.6, 4).hash());
    // Of the decimal digits: 1.7 x 10^3 and 17 x 10^2 are 17000, not 16999.
    EXPECT_EQ(MSciNumber(1.7, 3).hash(), 3 + 10000 * 17000 + 1000);
    EXPECT_EQ(MSciNumber(0.17, 4).hash(), MSciNumber(1.7, 3).hash());
    EXPECT_EQ(MSciNumber(10, 2).hash(), MSciNumber(1, 3).hash());
    // Defined for values outside the domain too (no overflow under the sanitizers).
    MSciNumber(kInf, kIntMax).hash();
    MSciNumber(-3.5, kIntMin).hash();
}

TEST(SciNumberNearMiss, ChangesExponentOrScalesMantissaByTen)
{
    seedRandom(17);
    std::set<int> branches;
    for (int i = 0; i < 600; ++i) {
        const MSciNumber original(4.5, 3);
        MSciNumber n(original);
        n.makeNearMiss();
        if (n.mantissa() == 4.5) {
            const int e = n.exponent();
            ASSERT_TRUE(e == -3 || e == 4 || e == 2 || (e >= -3 && e <= 3)) << e;
            branches.insert(e == -3 ? 0 : e == 4 ? 1 : e == 2 ? 2 : 3);
        } else {
            ASSERT_EQ(n.exponent(), 3);
            ASSERT_TRUE(n.mantissa() == 45 || n.mantissa() == 0.45) << n.mantissa();
            branches.insert(n.mantissa() == 45 ? 4 : 5);
        }
    }
    EXPECT_EQ(branches.size(), 6u);

    // Moving the point is exact in decimals: 1.7 becomes 17 or 0.17, never 0.16999999999999998.
    for (int i = 0; i < 200; ++i) {
        MSciNumber n(1.7, 3);
        n.makeNearMiss();
        ASSERT_TRUE(n.mantissa() == 1.7 || n.mantissa() == 17 || n.mantissa() == 0.17) << n.mantissa();
    }

    // The extreme exponents neither overflow nor hang.
    for (int i = 0; i < 50; ++i) {
        MSciNumber low(2, kIntMin);
        low.makeNearMiss();
        MSciNumber high(2, kIntMax);
        high.makeNearMiss();
        MSciNumber zero(2, 0);
        zero.makeNearMiss();
        EXPECT_TRUE(zero.exponent() >= -1 && zero.exponent() <= 1);
    }
}

TEST(SciNumberRandom, DrawsTheThreeMantissaFamiliesAndReportsOutOfRange)
{
    seedRandom(99);
    std::set<int> decimals;
    for (int i = 0; i < 400; ++i) {
        MSciNumber n;
        ASSERT_FALSE(randomSciNumber(n, 0, 6));
        const double m = n.mantissa();
        ASSERT_TRUE(m >= 1.01 - 1e-12 && m <= 9.99 + 1e-12) << m;
        ASSERT_TRUE(n.exponent() >= -6 && n.exponent() <= 6);
        const double hundredths = m * 100;
        ASSERT_NEAR(hundredths, std::round(hundredths), 1e-9);
        decimals.insert(std::fmod(std::round(hundredths), 10) != 0 ? 2
                : std::fmod(std::round(hundredths), 100) != 0      ? 1
                                                                   : 0);
    }
    EXPECT_EQ(decimals.size(), 3u);

    for (int i = 0; i < 200; ++i) {
        MSciNumber n;
        ASSERT_TRUE(randomSciNumber(n, 100, -2)); // a negative bound counts by its size
        ASSERT_FALSE(n.mantissa() >= 1 && n.mantissa() <= 10) << n.mantissa();
        ASSERT_TRUE(n.exponent() >= -2 && n.exponent() <= 2);
        MSciNumber copy(n);
        copy.normalize();
        EXPECT_TRUE(copy.isNormalized());
        // The out-of-range mantissa is the decimal meant (0.017, not 0.016999999999999998).
        const double hundredths = copy.mantissa() * 100;
        EXPECT_EQ(copy.mantissa(), std::round(hundredths) / 100) << n.mantissa();
    }
}

TEST(SciNumberRecord, RoundTripsAsStoredAndRefusesNewerOrCutRecords)
{
    // Stored as is, not normalised.
    const MSciNumber original(35, -7);
    const QByteArray bytes = testsupport::storeBytes([&](CArchive& ar) { ar.writeObject(&original); });
    EXPECT_TRUE(bytes.contains("MSciNumber"));
    std::unique_ptr<MSciNumber> loaded;
    testsupport::loadBytes(bytes, [&](CArchive& ar) { loaded.reset(ar.readObjectOf<MSciNumber>()); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, original);

    MSciNumber half(2.5, 3);
    const QByteArray record = testsupport::storeBytes([&](CArchive& ar) { half.Serialize(ar); });
    EXPECT_EQ(testsupport::toHex(record),
        testsupport::toHex(testsupport::fromHex("01000000 0000000000000440 03000000")));

    MSciNumber target(9, 9);
    QByteArray newer = record;
    newer[0] = 2;
    EXPECT_THROW(testsupport::loadBytes(newer, [&](CArchive& ar) { target.Serialize(ar); }),
        MLoadingFutureVersionException);
    EXPECT_THROW(testsupport::loadBytes(record.left(9), [&](CArchive& ar) { target.Serialize(ar); }),
        MArchiveException);
    QByteArray zeroVersion = record;
    zeroVersion[0] = 0;
    EXPECT_THROW(
        testsupport::loadBytes(zeroVersion, [&](CArchive& ar) { target.Serialize(ar); }), MArchiveException);
    // A refused record leaves the number as it was.
    EXPECT_EQ(target, MSciNumber(9, 9));
}

} // namespace test_mscinumber
