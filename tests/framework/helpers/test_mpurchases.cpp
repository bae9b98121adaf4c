#include "framework/helpers/mpurchases.h"

#include "drawprobe.h"
#include "framework/helpers/mrandomchoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test_mpurchases {

namespace {

bool isCents(double x)
{
    return std::fabs(x * 100 - std::round(x * 100)) < 1e-6;
}

bool isMultipleOf(double x, double step)
{
    const double q = x / step;
    return std::fabs(q - std::round(q)) < 1e-6;
}

} // namespace

TEST(Purchases, ItemsAndCaps)
{
    EXPECT_EQ(std::string(purchaseItemRow(0).item), "a sweater");
    EXPECT_EQ(std::string(purchaseItemRow(38).item), "a sled");
    for (unsigned seed = 1; seed <= 100; ++seed) {
        seedRandom(seed);
        CString item;
        int lo = 0, hi = 0;
        ASSERT_TRUE(randomPurchaseItem(item, lo, hi, 3));
        EXPECT_EQ(item, "a pen");
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, 3);
    }
    // Seed 1: 41 % 39 = 2.
    DrawProbe probe(1);
    CString item;
    int lo = 0, hi = 0;
    ASSERT_TRUE(randomPurchaseItem(item, lo, hi, 0));
    EXPECT_EQ(item, "a purse");
    EXPECT_EQ(probe.draws(), 1);
    // No row's highest price is 2 or less: refused without a draw instead of drawing for ever.
    for (int cap : {1, 2}) {
        probe.restart(1);
        EXPECT_FALSE(randomPurchaseItem(item, lo, hi, cap));
        EXPECT_TRUE(item.isEmpty());
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 0);
        EXPECT_EQ(probe.draws(), 0);
    }
}

TEST(Purchases, PricesHaveTheirShapes)
{
    int lostCents = 0;
    int wholeBefore = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        seedRandom(seed);
        const double p = randomPrice(1, 4);
        ASSERT_GT(p, 0) << seed;
        ASSERT_LE(p, 4) << seed;
        ASSERT_TRUE(isCents(p)) << p;
        const double up1 = p + 0.01, up5 = p + 0.05, up50 = p + 0.50;
        const bool lost = std::fabs(up1 - std::round(up1)) < 1e-9 || std::fabs(up5 - std::round(up5)) < 1e-9
            || std::fabs(up50 - std::round(up50)) < 1e-9;
        EXPECT_TRUE(isMultipleOf(p, 0.05) || lost) << p;
        lostCents += lost && !isMultipleOf(p, 0.5);
        wholeBefore += std::fabs(p - std::round(p)) < 1e-9;
        seedRandom(seed);
        const double car = randomPrice(5000, 60000);
        EXPECT_TRUE(isMultipleOf(car, 100)) << car;
        EXPECT_GE(car, 5000);
        EXPECT_LE(car, 60000);
    }
    EXPECT_GT(lostCents, 100);
    EXPECT_GT(wholeBefore, 20);
}

TEST(Purchases, PriceTable)
{
    struct Case
    {
        int lo, hi;
        unsigned seed;
        double expected;
        int draws;
    };
    // Worked from the rules by a separate model of the sequence; the draws show which steps ran.
    const Case cases[] = {
        {1, 4, 1, 3.55, 3}, // twentieths, not whole
        {5, 15, 1, 11.5, 3}, // halves, not whole
        {5, 15, 2026, 13, 4}, // fives, whole, kept (80 or more)
        {2, 40, 7, 6.99, 5}, // whole, one cent off
        {1, 200, 1, 199.5, 8}, // two steps, whole, fifty cents off
        {800, 4000, 42, 2500, 9}, // three steps, at least 1000: no cents
        {5000, 60000, 1, 27000, 11}, // four steps
    };
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        EXPECT_NEAR(randomPrice(c.lo, c.hi), c.expected, 1e-9) << c.lo << " " << c.hi;
        EXPECT_EQ(probe.draws(), c.draws) << c.lo << " " << c.hi;
    }
}

TEST(Purchases, PurchaseTable)
{
    struct Case
    {
        unsigned seed;
        int kind;
        int cap;
        const char* item;
        double price;
        int draws;
    };
    // Worked from the rules by the same separate model as the price table.
    const Case cases[] = {
        {1, FractionKind, 0, "a purse", 189.5, 10},
        {7, FractionKind, 0, "a radio", 34.99, 5},
        // Whole prices are drawn again until one has cents.
        {42, DecimalKind, 0, "a bicycle", 149.99, 95},
        {2026, IntegerKind, 100, "a calendar", 10, 5},
        {99, IntegerKind, 100, "a sweater", 5, 8},
    };
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        CString item;
        double price = 0;
        ASSERT_TRUE(randomPurchase(item, price, c.kind, c.cap, false)) << c.seed;
        EXPECT_EQ(item, c.item) << c.seed;
        EXPECT_NEAR(price, c.price, 1e-9) << c.seed;
        EXPECT_EQ(probe.draws(), c.draws) << c.seed;
    }
}

TEST(Purchases, PurchaseKinds)
{
    for (unsigned seed = 1; seed <= 500; ++seed) {
        seedRandom(seed);
        CString item;
        double price = 0;
        // Round prices of a thousand and more never have cents: those items are refused, not drawn
        // for ever.
        if (randomPurchase(item, price, DecimalKind, 0, false)) {
            EXPECT_NE(price, std::floor(price)) << item.constData() << " " << price;
        } else {
            EXPECT_TRUE(item.isEmpty());
            EXPECT_EQ(price, 0);
        }
        ASSERT_TRUE(randomPurchase(item, price, DecimalKind, 100, false));
        EXPECT_NE(price, std::floor(price)) << item.constData() << " " << price;
        ASSERT_TRUE(randomPurchase(item, price, IntegerKind, 100, false));
        EXPECT_EQ(price, std::floor(price));
        EXPECT_GT(price, 0);
        EXPECT_LE(price, 100);
        // A cap of 0 with whole prices means no upper bound, not an endless redraw.
        ASSERT_TRUE(randomPurchase(item, price, IntegerKind, 0, false));
        EXPECT_GT(price, 0);
        ASSERT_TRUE(randomPurchase(item, price, FractionKind, 0, true));
        EXPECT_TRUE(isCents(price));
    }
    CString item = "x";
    double price = 1;
    EXPECT_FALSE(randomPurchase(item, price, IntegerKind, 2, false));
    EXPECT_TRUE(item.isEmpty());
    EXPECT_EQ(price, 0);
}

TEST(Purchases, CentsCoverTheWholeRange)
{
    double highest = 0;
    int above = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        seedRandom(seed);
        CString item;
        double price = 0;
        ASSERT_TRUE(randomPurchase(item, price, FractionKind, 0, true));
        int lo = 0, hi = 0;
        for (int i = 0; i < kPurchaseItemCount; ++i)
            if (item == purchaseItemRow(i).item)
                lo = purchaseItemRow(i).lowestPrice, hi = purchaseItemRow(i).highestPrice;
        ASSERT_GT(hi, 0) << item.constData();
        EXPECT_GE(price, lo);
        EXPECT_LE(price, hi);
        if (item == "a car") {
            highest = std::max(highest, price);
            // One 15-bit draw could reach only 5000.00 to 5327.67.
            above += price > 5327.67;
        }
    }
    EXPECT_GT(highest, 40000);
    EXPECT_GT(above, 5);

    // A range that fits one draw keeps the one-draw form: a comb at 1 to 4 dollars, item 25.
    unsigned seed = 1;
    for (; seed < 5000; ++seed) {
        seedRandom(seed);
        if (programRand() % 39 == 25)
            break;
    }
    DrawProbe probe(seed);
    CString item;
    double price = 0;
    ASSERT_TRUE(randomPurchase(item, price, FractionKind, 0, true));
    EXPECT_EQ(item, "a comb");
    EXPECT_EQ(probe.draws(), 2);
}

TEST(Purchases, AmountTendered)
{
    struct Case
    {
        double price;
        unsigned seed;
        int expected;
        int draws;
    };
    const Case cases[] = {
        {5, 1, 10, 2},
        {5, 2026, 10, 2},
        // 41 is not below 33; 18467 % 100 = 67 >= 50.
        {7.25, 1, 10, 2},
        // 6654 % 100 = 54; 26038 % 100 = 38 < 50 rounds up to 5s.
        {7.25, 2026, 10, 2},
        // Seed 19 draws 100 first: 0 < 33.
        {7.25, 19, 8, 1},
        {4.5, 2026, 5, 2},
        {200, 1, 200, 2},
        {200, 2026, 200, 2},
        // 41, 67, 34: no trial decides; 45.5 rounds up to 60.
        {45.5, 1, 60, 3},
        // 54, 38 and 5409 % 100 = 9 decide nothing: 60.
        {45.5, 2026, 60, 3},
        {40, 1, 100, 3},
        // 41 >= 33; 18467 % 100 = 67 >= 50; 350 rounds up to 400.
        {350, 1, 400, 2},
        // Seed 19: 0 < 33 and 350 is no multiple of 20: 360.
        {350, 19, 360, 1},
    };
    for (const Case& c : cases) {
        DrawProbe probe(c.seed);
        EXPECT_EQ(randomAmountTendered(c.price), c.expected) << c.price << " seed " << c.seed;
        EXPECT_EQ(probe.draws(), c.draws) << c.price << " seed " << c.seed;
    }
}

} // namespace test_mpurchases
