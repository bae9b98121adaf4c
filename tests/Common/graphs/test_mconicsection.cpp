// What every conic class shares: the stored record (golden bytes, round trips, the older schema,
// refusals), the numeric key, the automatic window and the drawing style.
#include "graphs/mconiccircle.h"
#include "graphs/mellipse.h"
#include "graphs/mhyperbola.h"
#include "graphs/mparabola.h"

#include "figures/melementstyle.h"
#include "foundation/objects/mexception.h"

#include "conictest.h"
#include "testsupport.h"

#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_mconicsection {

using namespace conictest;

namespace {
std::string toHex(const QByteArray& bytes)
{
    return testsupport::toHex(bytes).toStdString();
}
} // namespace

namespace {

struct ConicClass
{
    const char* name;
    std::function<std::unique_ptr<MConicSection>()> make;
};

const ConicClass kClasses[] = {
    {"MParabola", [] { return std::make_unique<MParabola>(); }},
    {"MHyperbola", [] { return std::make_unique<MHyperbola>(); }},
    {"MEllipse", [] { return std::make_unique<MEllipse>(); }},
    {"MConicCircle", [] { return std::make_unique<MConicCircle>(); }},
};

// The expression record of the integer 0 as the expression layer writes it.
const char* const kZeroExpression = "32 00 00 00 03 00 00 00 65 00 00 00 C9 00 00 00 2E 01 00 00 92 01 00 00 "
                                    "5A 00 00 00 0E 00 00 00 53 03 00 00 EB 03 00 00 02 00 00 00 00 00 00 00 "
                                    "00 00 00 00 9C FF FF FF 02 00 00 00 00 00 00 00 28 00 00 00";

QByteArray hex(const char* text)
{
    return testsupport::fromHex(text);
}

// A typical valid conic of each class, loaded.
std::unique_ptr<MConicSection> typical(const char* name)
{
    if (CString(name) == "MParabola")
        return loaded<MParabola>("1", "-2", "0", "-1", "3");
    if (CString(name) == "MHyperbola")
        return loaded<MHyperbola>("9", "0", "-4", "0", "-36");
    if (CString(name) == "MEllipse")
        return loaded<MEllipse>("4", "0", "9", "0", "-36");
    return loaded<MConicCircle>("1", "-4", "1", "6", "-12");
}

} // namespace

TEST(ConicRecords, NewConicStoresSchemaSixZerosAndItsVersion)
{
    QByteArray zeros;
    for (int i = 0; i < 6; ++i)
        zeros += hex(kZeroExpression);
    const QByteArray want = hex("02 00 00 00") + zeros + hex("01 00 00 00");
    for (const ConicClass& c : kClasses) {
        auto conic = c.make();
        EXPECT_EQ(toHex(testsupport::storeRecord(*conic)), toHex(want)) << c.name;
        EXPECT_FALSE(conic->isValid()) << c.name;
        // The class record names the class; the archive makes it again from that name.
        const QByteArray object = testsupport::storeObject(conic.get());
        EXPECT_TRUE(object.contains(c.name)) << c.name;
        std::unique_ptr<CObject> back = testsupport::loadObject(object);
        ASSERT_TRUE(back) << c.name;
        EXPECT_STREQ(back->runtimeClass()->name(), c.name);
        EXPECT_STREQ(back->runtimeClass()->baseName(), "MConicSection");
        EXPECT_EQ(back->runtimeClass()->schema(), 1);
    }
}

TEST(ConicRecords, RoundTripKeepsEveryCoefficientAndTheCrossTerm)
{
    for (const ConicClass& c : kClasses) {
        std::unique_ptr<MConicSection> conic = c.make();
        testsupport::loadRecord(*conic, conicRecord({"1/2", "-3", "2.5", "x", "-7", "4"}));
        const QByteArray bytes = testsupport::storeRecord(*conic);
        std::unique_ptr<MConicSection> back = c.make();
        EXPECT_EQ(testsupport::loadRecord(*back, bytes), 0) << c.name;
        EXPECT_EQ(toHex(testsupport::storeRecord(*back)), toHex(bytes)) << c.name;
        EXPECT_EQ(text(back->coefX2()), text(MExpression("1/2"))) << c.name;
        EXPECT_EQ(text(back->coefXY()), "4") << c.name;
        // A coefficient that holds a variable makes the conic invalid, never a numeric fault.
        EXPECT_FALSE(back->isValid()) << c.name;
    }
}

TEST(ConicRecords, SchemaOneHasNoCrossTermAndLeavesTheClassVersionToTheSubclass)
{
    for (const ConicClass& c : kClasses) {
        std::unique_ptr<MConicSection> conic = c.make();
        // Schema 1: five expressions; the sixth entry of the table is not written.
        const QByteArray record = conicRecord({"9", "0", "-4", "0", "-36", "5"}, 1);
        EXPECT_EQ(testsupport::loadRecord(*conic, record), 0) << c.name;
        EXPECT_EQ(text(conic->coefConst()), "-36") << c.name;
        EXPECT_TRUE(conic->coefXY() == MExpression(0)) << c.name;
    }
}

TEST(ConicRecords, RefusedRecordsLeaveTheConicAsItWas)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool futureVersion;
    };
    const QByteArray good = conicRecord({"1", "-4", "1", "6", "-12", "0"});
    const Case cases[] = {
        {"base schema 3", conicRecord({"1", "0", "1", "0", "-1", "0"}, 3), true},
        {"subclass version 2", conicRecord({"1", "0", "1", "0", "-1", "0"}, 2, 2), true},
        {"base schema 0", conicRecord({"1", "0", "1", "0", "-1", "0"}, 0), false},
        {"negative schema", conicRecord({"1", "0", "1", "0", "-1", "0"}, -5), false},
        {"cut inside the schema", good.left(3), false},
        {"cut inside the coefficients", good.left(good.size() / 2), false},
        {"cut before the class version", good.left(good.size() - 4), false},
        {"empty", QByteArray(), false},
    };
    for (const ConicClass& c : kClasses) {
        for (const Case& k : cases) {
            std::unique_ptr<MConicSection> conic = typical(c.name);
            const QByteArray before = testsupport::storeRecord(*conic);
            bool future = false, damaged = false;
            try {
                testsupport::loadRecord(*conic, k.bytes);
            } catch (const MLoadingFutureVersionException&) {
                future = true;
            } catch (const MArchiveException&) {
                damaged = true;
            }
            EXPECT_EQ(future, k.futureVersion) << c.name << ": " << k.what;
            EXPECT_EQ(damaged, !k.futureVersion) << c.name << ": " << k.what;
            // The subclass version comes after the coefficients, so only that refusal may have
            // replaced them; every other refusal leaves them untouched.
            if (CString(k.what) != "subclass version 2" && CString(k.what) != "cut before the class version")
                EXPECT_EQ(toHex(testsupport::storeRecord(*conic)), toHex(before)) << c.name << ": " << k.what;
        }
    }
}

TEST(ConicRecords, LoadingClearsTheCachedQuantities)
{
    auto h = loaded<MHyperbola>("9", "0", "-4", "0", "-36");
    EXPECT_EQ(text(h->xDenominator()), "4");
    testsupport::loadRecord(*h, conicRecord({"1", "0", "-1", "0", "-25", "0"}));
    EXPECT_EQ(text(h->xDenominator()), "25");
    auto e = loaded<MEllipse>("4", "0", "9", "0", "-36");
    EXPECT_EQ(text(e->xDenominator()), "9");
    testsupport::loadRecord(*e, conicRecord({"1", "0", "4", "0", "-16", "0"}));
    EXPECT_EQ(text(e->xDenominator()), "16");
    auto c = loaded<MConicCircle>("1", "0", "1", "0", "-4");
    EXPECT_EQ(text(c->radius()), "2");
    testsupport::loadRecord(*c, conicRecord({"1", "0", "1", "0", "-9", "0"}));
    EXPECT_EQ(text(c->radius()), "3");
}

TEST(ConicKey, FingerprintOfTheCoefficients)
{
    struct Case
    {
        std::array<const char*, 6> coefficients;
        int k1, k2, k3;
    };
    const Case cases[] = {
        // The cross term takes no part.
        {{"2", "-3", "0.5", "1", "-7", "11"}, 199700, 50100, -7000},
        {{"2", "-3", "0.5", "1", "-7", "0"}, 199700, 50100, -7000},
        // Halves go away from zero.
        {{"0", "0.005", "0", "-0.005", "0.0005", "0"}, 1, -1, 1},
        {{"0", "0", "0", "0", "0", "0"}, 0, 0, 0},
        // A coefficient without a value counts as 0.
        {{"x", "1", "0", "0", "2", "0"}, 100, 0, 2000},
    };
    for (const Case& k : cases) {
        MEllipse conic; // the base key: the ellipse does not replace it
        testsupport::loadRecord(conic, conicRecord(k.coefficients));
        int k1 = 0, k2 = 0, k3 = 0;
        conic.numericKey(k1, k2, k3);
        EXPECT_EQ(k1, k.k1) << k.coefficients[0];
        EXPECT_EQ(k2, k.k2) << k.coefficients[0];
        EXPECT_EQ(k3, k.k3) << k.coefficients[0];
    }
}

TEST(ConicWindow, AutomaticWindowsOfTheWorkedConics)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<MConicSection>()> make;
        MConicWindow want;
    };
    const Case cases[] = {
        // -2..2 by -1..5, widened in x to -3..3.
        {"y = x^2", [] { return loaded<MParabola>("1", "0", "0", "-1", "0"); }, {-3, 3, -1, 5}},
        // y from floor(yAt(-2)) - 1 = -5 to ceil(0 + 1) = 1, then x widened.
        {"y = -x^2", [] { return loaded<MParabola>("-1", "0", "0", "-1", "0"); }, {-3, 3, -5, 1}},
        {"x = y^2", [] { return loaded<MParabola>("0", "-1", "1", "0", "0"); }, {-1, 5, -3, 3}},
        // -5..5 by -6..6, widened in x.
        {"9x^2 - 4y^2 = 36", [] { return loaded<MHyperbola>("9", "0", "-4", "0", "-36"); }, {-6, 6, -6, 6}},
        // -4..4 by -3..3, y widened once.
        {"4x^2 + 9y^2 = 36", [] { return loaded<MEllipse>("4", "0", "9", "0", "-36"); }, {-4, 4, -4, 4}},
        // Already balanced.
        {"(x - 2)^2 + (y + 3)^2 = 25", [] { return loaded<MConicCircle>("1", "-4", "1", "6", "-12"); },
            {-4, 8, -9, 3}},
        // Centre (1, 6), radius 1/2: -0.5..2.5 by 4.5..7.5 becomes -1..3 by 4..8, then -1..3 by
        // -1..8 with the origin forced in, then x grows twice at each end.
        {"small circle far up", [] { return loaded<MConicCircle>("4", "-8", "4", "-48", "147"); },
            {-3, 5, -1, 8}},
    };
    for (const Case& k : cases) {
        MConicWindow w;
        ASSERT_TRUE(k.make()->automaticWindow(w)) << k.what;
        EXPECT_EQ(w.xmin, k.want.xmin) << k.what;
        EXPECT_EQ(w.xmax, k.want.xmax) << k.what;
        EXPECT_EQ(w.ymin, k.want.ymin) << k.what;
        EXPECT_EQ(w.ymax, k.want.ymax) << k.what;
    }
    for (const ConicClass& c : kClasses) {
        MConicWindow w {7, 7, 7, 7};
        EXPECT_FALSE(c.make()->automaticWindow(w)) << c.name;
        EXPECT_TRUE(w == (MConicWindow {7, 7, 7, 7})) << c.name;
    }
}

TEST(ConicWindow, FloorCeilingThenBalance)
{
    struct Case
    {
        double xlo, xhi, ylo, yhi;
        MConicWindow want;
    };
    const Case cases[] = {
        // 0..2 by 2..10, then -1..2 by -1..10, then x grows four times to span 11.
        {0.5, 1.5, 2.2, 9.7, {-5, 6, -1, 10}},
        // Spans 8 and 6 differ by 2: y grows once.
        {-4, 4, -3, 3, {-4, 4, -4, 4}},
        // Spans 6 and 7 differ by 1: left as they are.
        {-3, 3, -2, 4.5, {-3, 3, -2, 5}},
        // Far from the origin on both axes, and bounds beyond the int range saturate.
        {100.5, 101, -50, -49.5, {-1, 101, -75, 26}},
        {-1e300, 1e300, 0, 1, {INT_MIN, INT_MAX, -INT_MAX, INT_MAX}},
    };
    for (const Case& k : cases) {
        MConicWindow w;
        ASSERT_TRUE(MConicSection::windowAround(k.xlo, k.xhi, k.ylo, k.yhi, w)) << k.xlo;
        EXPECT_EQ(w.xmin, k.want.xmin) << k.xlo;
        EXPECT_EQ(w.xmax, k.want.xmax) << k.xlo;
        EXPECT_EQ(w.ymin, k.want.ymin) << k.xlo;
        EXPECT_EQ(w.ymax, k.want.ymax) << k.xlo;
    }
    MConicWindow w {1, 2, 3, 4};
    EXPECT_FALSE(MConicSection::windowAround(0, std::nan(""), 0, 1, w));
    EXPECT_FALSE(MConicSection::windowAround(0, 1, -INFINITY, 1, w));
    EXPECT_TRUE(w == (MConicWindow {1, 2, 3, 4}));
}

TEST(ConicStyle, BlueAndTwentyTwipsWide)
{
    MElementStyle style;
    MConicSection::applyCurveStyle(style);
    EXPECT_EQ(style.colorValue(), 0xFF0000);
    EXPECT_EQ(style.alpha(), 255);
    EXPECT_EQ(style.width(), 20);
}

} // namespace test_mconicsection
