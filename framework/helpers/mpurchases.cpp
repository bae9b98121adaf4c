/*
 * Draws an item from a fixed price table, then a price within that item's range and, as a separate
 * step, the whole dollars handed over for a price. randomPurchase joins the first two: it settles
 * the item once through randomPurchaseItem and then redraws just the price until it suits the
 * requested kind. The table is constant, so the state shared between calls is the programRand()
 * sequence; adding, dropping or reordering a draw changes what later calls on the thread return.
 */
#include "framework/helpers/mpurchases.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"

#include <cmath>
#include <cstdint>

namespace {

// A draw selects a row by index, so moving rows changes which item a given draw yields. A row
// missing from the count would be filled with a null item and prices of 0.
const MPurchaseItem kItems[kPurchaseItemCount] = {
    {"a sweater", 5, 50},
    {"a hat", 2, 40},
    {"a purse", 10, 200},
    {"shoes", 20, 150},
    {"a book", 2, 100},
    {"pants", 5, 80},
    {"a shirt", 1, 90},
    {"a car", 5000, 60000},
    {"a computer", 800, 4000},
    {"a cell phone", 50, 250},
    {"a camera", 90, 1000},
    {"a comic book", 1, 4},
    {"concert tickets", 80, 200},
    {"an MP3 player", 30, 260},
    {"shorts", 4, 60},
    {"socks", 3, 30},
    {"a tie", 3, 40},
    {"a truck", 4000, 60000},
    {"an SUV", 3000, 60000},
    {"a bicycle", 50, 2000},
    {"a motorcycle", 2000, 15000},
    {"a CD", 12, 24},
    {"a radio", 10, 80},
    {"a jacket", 30, 600},
    {"a calendar", 2, 15},
    {"a comb", 1, 4},
    {"an oil change", 15, 40},
    {"a computer game", 8, 50},
    {"a telescope", 20, 700},
    {"a microscope", 6, 300},
    {"a microphone", 4, 180},
    {"a puppy", 30, 400},
    {"a kitten", 30, 250},
    {"a parrot", 60, 600},
    {"a goldfish", 1, 8},
    {"a lizard", 6, 50},
    {"a pen", 1, 3},
    {"a wagon", 9, 300},
    {"a sled", 15, 170},
};

// Redraw bounds: a draw succeeds with a fair chance whenever the bound can be met at all, so the
// bounds only stop callers whose arguments admit nothing.
constexpr int kMaxItemDraws = 10000;
constexpr int kMaxPickDraws = 1000;
constexpr int kMaxPriceDraws = 1000;

// A whole number in [a, b], drawn again while it is 0; a itself, without a draw, when a >= b.
int pick(int a, int b)
{
    // Also settles pick(0, 0), where no nonzero value exists to wait for.
    if (a >= b)
        return a;
    const std::int64_t n = std::int64_t(b) - a + 1;
    int r = 0;
    for (int i = 0; i < kMaxPickDraws && r == 0; ++i)
        r = int(programRand() % n + a);
    return r;
}

// r < 33: first; otherwise r' < 50: second, else third. r' is drawn only when r does not decide.
int threeWayPick(int r, int first, int second, int third)
{
    if (r < 33)
        return first;
    // The second draw halves the remaining 67 percent, so the odds are about 33, 33.5 and 33.5.
    return programRand() % 100 < 50 ? second : third;
}

double roundToCents(double x)
{
    return std::round(x * 100.0) / 100.0;
}

bool isWhole(double x)
{
    return x == std::floor(x);
}

// A value 0 ... n - 1 uniform over ranges wider than one draw reaches: two 15-bit draws make 30 bits,
// redrawn above the largest whole multiple of n.
std::int64_t wideDraw(std::int64_t n)
{
    const std::int64_t span = std::int64_t(1) << 30;
    // For n = 5500001 (a car, 500000 to 6000000 cents) the limit is 195 * 5500001 = 1072500195; a
    // draw from there up to 2^30 would favour the low remainders and is repeated. n must lie in 1
    // ... 2^30, or no draw falls below the limit.
    const std::int64_t limit = span - span % n;
    std::int64_t r = 0;
    for (int i = 0; i < kMaxPickDraws; ++i) {
        r = std::int64_t(programRand()) * 32768 + programRand();
        if (r < limit)
            break;
    }
    return r % n;
}

} // namespace

// i must be 0 ... kPurchaseItemCount - 1. The reference points into the constant table and stays
// valid for the whole run.
const MPurchaseItem& purchaseItemRow(int i)
{
    return kItems[i];
}

bool randomPurchaseItem(CString& item, int& lowestPrice, int& highestPrice, int cap)
{
    bool anyFits = cap <= 0;
    // Scanning first spares an impossible cap the full run of draws. The pen, at most 3, is the
    // cheapest row, so a cap of 3 leaves one row in 39, which the draw bound covers amply.
    for (int i = 0; i < kPurchaseItemCount && !anyFits; ++i)
        anyFits = kItems[i].highestPrice <= cap;
    const MPurchaseItem* row = nullptr;
    if (anyFits) {
        for (int attempt = 0; attempt < kMaxItemDraws; ++attempt) {
            const MPurchaseItem& drawn = kItems[programRand() % kPurchaseItemCount];
            // The highest price is compared, so the item's whole range lies within the cap.
            if (cap <= 0 || drawn.highestPrice <= cap) {
                row = &drawn;
                break;
            }
        }
    }
    if (!row) {
        item = CString();
        lowestPrice = highestPrice = 0;
        return false;
    }
    item = row->item;
    lowestPrice = row->lowestPrice;
    highestPrice = row->highestPrice;
    return true;
}

// Takes a first value in steps suited to the width d, replaces it by a coarser one when d exceeds
// 100, and finally may shave a whole price to just below itself.
double randomPrice(int lo, int hi)
{
    const int d = hi - lo;
    double value;
    int r = programRand() % 100;
    // Narrow ranges give whole dollars, halves or twentieths: for 1 to 4 the last case is pick(20,
    // 80) / 20.0, that is 1.00 to 4.00 in steps of 0.05. Wider ones give multiples of 5, whole
    // dollars or halves.
    if (d < 10) {
        if (r < 33)
            value = pick(lo, hi);
        else if (programRand() % 100 < 50)
            value = pick(2 * lo, 2 * hi) / 2.0;
        else
            value = pick(20 * lo, 20 * hi) / 20.0;
    } else {
        if (r < 33)
            value = 5.0 * pick(lo / 5, hi / 5);
        else if (programRand() % 100 < 50)
            value = pick(lo, hi);
        else
            value = pick(2 * lo, 2 * hi) / 2.0;
    }
    struct Step
    {
        int above;
        int first, second, third;
    };
    static const Step kSteps[] = {{100, 50, 10, 5}, {1000, 500, 100, 50}, {10000, 1000, 500, 100}};
    // Each tier whose bound d exceeds overwrites the value, so the last one wins: d = 55000 passes
    // all three and ends on a multiple of 1000, 500 or 100. The draws of the overwritten tiers are
    // still used up.
    for (const Step& s : kSteps) {
        if (d <= s.above)
            break;
        r = programRand() % 100;
        const int m = threeWayPick(r, s.first, s.second, s.third);
        value = double(m) * pick(lo / m, hi / m);
    }
    // 20 becomes 19.99, 19.95 or 19.50. The 80 percent draw comes before the test against 1000, so
    // a whole price above that uses it too.
    if (isWhole(value) && programRand() % 100 < 80 && value < 1000) {
        if (programRand() % 100 < 33)
            value -= 0.01;
        else
            value -= programRand() % 100 < 50 ? 0.05 : 0.50;
    }
    return roundToCents(value);
}

bool randomPurchase(CString& item, double& price, int kind, int cap, bool anyCents)
{
    int lowest = 0;
    int highest = 0;
    price = 0;
    if (!randomPurchaseItem(item, lowest, highest, cap))
        return false;
    for (int attempt = 0; attempt < kMaxPriceDraws; ++attempt) {
        double p;
        if (anyCents) {
            const std::int64_t lowCents = std::int64_t(lowest) * 100;
            // Both ends count: 5 to 50 dollars gives 5000 - 500 + 1 = 4501 possible amounts.
            const std::int64_t n = std::int64_t(highest) * 100 - lowCents + 1;
            std::int64_t cents = lowCents;
            if (n > kProgramRandMax + 1)
                cents += wideDraw(n);
            else if (n > 1)
                cents += programRand() % n;
            p = double(cents) / 100.0;
        } else {
            p = randomPrice(lowest, highest);
        }
        if (kind == IntegerKind) {
            p = roundToScale(p, 1);
            // A price that rounds to 0 is no price, and a positive cap is tested again on the
            // rounded amount.
            if (p <= 0 || (cap > 0 && p > cap))
                continue;
        } else if (kind == DecimalKind) {
            if (isWhole(p))
                continue;
        }
        price = p;
        return true;
    }
    // The price is still the 0 set at the start, since it is assigned just before success.
    item = CString();
    return false;
}

// Tries the small roundings first and falls through to larger notes; 42.30 can give 45, 50, 60 or
// 100. In the conditions the draw precedes the test on the price, so it is used up even when the
// price rules that choice out.
int randomAmountTendered(double price)
{
    const bool whole = isWhole(roundToCents(price));
    if (price < 10) {
        if (programRand() % 100 < 33 && !whole)
            return roundUpToMultiple(price, 1);
        if (programRand() % 100 >= 50)
            return 10;
        // A whole 5 is already a multiple of 5, so a 10 is handed over instead.
        if (whole && isIntegralMultiple(price, 5))
            return 10;
        return roundUpToMultiple(price, 5);
    }
    if (price < 100) {
        if (programRand() % 100 < 25 && !isIntegralMultiple(price, 5))
            return roundUpToMultiple(price, 5);
        if (programRand() % 100 < 33 && !isIntegralMultiple(price, 10))
            return roundUpToMultiple(price, 10);
        if (programRand() % 100 >= 50 || isIntegralMultiple(price, 20))
            return 100;
        return roundUpToMultiple(price, 20);
    }
    if (programRand() % 100 < 33 && !isIntegralMultiple(price, 20))
        return roundUpToMultiple(price, 20);
    if (programRand() % 100 < 50 && !isIntegralMultiple(price, 50))
        return roundUpToMultiple(price, 50);
    return roundUpToMultiple(price, 100);
}
