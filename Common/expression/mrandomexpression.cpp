/*
 * Draws random integers, decimals, fractions and quotients, and builds linear expressions that
 * take a chosen value at a chosen x. A kind code selects one of the drawing helpers, which work on
 * whole numbers and turn them into an expression only at the end. Redraw loops are bounded, and a
 * request that cannot be met comes back as the illegal node rather than as an error code. The
 * number and order of draws is part of the behaviour: adding, removing or moving one changes what
 * a seeded run produces afterwards.
 */
#include "expression/mrandomexpression.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every redraw loop gives up after this many draws; ranges that admit a value meet it far sooner.
constexpr int kMaxDraws = 1000;

int r100()
{
    return programRand() % 100;
}

// lo + rand() % (hi - lo + 1) in 64 bits, so wide bounds cannot overflow.
long long drawBetween(long long lo, long long hi)
{
    // hi must not be below lo, since hi = lo - 1 would make the divisor 0; the callers here
    // compare the bounds before they draw.
    return lo + programRand() % (hi - lo + 1);
}

MExpression illegalNode()
{
    MExpression e(-99);
    e.clear();
    return e;
}

MExpression quotientOfIntegers(int numerator, int denominator)
{
    MExpression q(MExpression::Quotient, new MExpression(numerator), new MExpression(denominator));
    q.markRaw();
    return q;
}

// What the expanded simplifier makes of g / c for integers: the reduced quotient, or the integer.
MExpression reducedQuotient(int g, int c)
{
    // gcd(0, c) is 1 here, which would leave 0/c standing.
    if (g == 0)
        return MExpression(0);
    // With the sign moved to the numerator, the c == 1 test below also catches a denominator that
    // came in as -1.
    if (c < 0) {
        g = -g;
        c = -c;
    }
    // Example: -6/4 has k = 2 and becomes -3/2, while 6/3 becomes 2/1 and leaves as the integer 2.
    const int k = gcd(std::abs(g), c);
    if (k > 1) {
        g /= k;
        c /= k;
    }
    if (c == 1)
        return MExpression(g);
    return quotientOfIntegers(g, c);
}

MExpression randomInteger(int lo, int hi, bool noZero, int excluded)
{
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        long long v = lo;
        // Bounds that are equal or reversed give lo itself and use up no draw.
        if (lo < hi) {
            v = drawBetween(lo, hi);
            for (int redraw = 0; v == 0 && noZero && redraw < kMaxDraws; ++redraw)
                v = drawBetween(lo, hi);
        }
        if (excluded != 0 && v == excluded)
            continue;
        return MExpression(int(v));
    }
    return illegalNode();
}

MExpression randomDecimal(int lo, int hi, int excluded, int places)
{
    long long scale = 10;
    // Without a requested number of places, 85 of 100 rolls keep one decimal; the rest take two or
    // three, two being the likelier.
    if (places >= 1) {
        scale = 1;
        // More places than a double's digits hold add nothing but overflow.
        for (int i = 0; i < std::min(places, 9); ++i)
            scale *= 10;
    } else if (r100() >= 85) {
        scale = percentChance(66) ? 100 : 1000;
    }
    // Drawing happens on scaled integers: bounds 1 and 3 at scale 10 give 10 to 30, and 25 stands
    // for 2.5. The largest scale, 10^9, times a 32-bit bound is about 2.1 * 10^18, which still
    // fits in 64 bits.
    const long long low = scale * lo;
    const long long high = scale * hi;
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        long long v = low;
        if (low < high) {
            v = drawBetween(low, high);
            // Zero is refused here whatever noZero says.
            for (int redraw = 0; v == 0 && redraw < kMaxDraws; ++redraw)
                v = drawBetween(low, high);
        }
        if (excluded != 0 && v == excluded * scale)
            continue;
        MNumber number(double(v) / double(scale));
        number.reduce();
        return MExpression(number);
    }
    return illegalNode();
}

// The result is never below 2. With nothing given, bounds -5 and 9 draw from 2 to 9, bounds 4 and
// 4 give 4, and an upper bound below 3 gives 2.
int randomDenominator(int lo, int hi, int given)
{
    if (given >= 2)
        return given;
    if (lo < 3)
        return hi < 3 ? 2 : int(drawBetween(2, hi));
    return lo >= hi ? lo : int(drawBetween(lo, hi));
}

// w from lo to limit, or lo itself when lo >= limit.
int drawUpTo(int lo, int limit)
{
    return lo >= limit ? lo : int(drawBetween(lo, limit));
}

// Builds a whole part w and a proper fraction g/c separately. The bounds steer w and the
// denominator, not the finished value, so w = hi with a fraction added lies above hi.
MExpression randomFraction(int lo, int hi, bool noZero, int excluded, int denominator)
{
    if (r100() < 5)
        return randomInteger(lo, hi, noZero, excluded);
    const int c = randomDenominator(lo, hi, denominator);
    int g = 1;
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        // Only a numerator coprime to c is kept, so c = 6 allows 1 or 5; the fallback 1 is coprime
        // to every denominator.
        g = c <= 2 ? 1 : int(drawBetween(1, c - 1));
        if (gcd(g, c) == 1)
            break;
        g = 1;
    }
    int w = 0;
    if (r100() < 95) {
        // The usual case keeps whole parts small: bounds -10 and 20 give w from -3 to 10, and an
        // upper bound of 5 or less gives at most 2 unless lo is larger.
        const int low = std::max(lo, -3);
        if (hi > 5)
            w = drawUpTo(low, std::min(hi / 2, 100));
        else
            w = low < 2 ? int(drawBetween(low, 2)) : low;
    } else {
        w = drawUpTo(lo, std::min(hi, 100));
    }
    if (w == 0)
        return reducedQuotient(g, c);
    // The fraction extends w away from zero: w = 2 with 1/3 is 7/3, and w = -2 with 1/3 is -7/3.
    // The 64-bit product lets the range test run before the cast to int.
    const long long whole = (long long)w * c;
    const long long numerator = w > 0 ? whole + g : whole - g;
    if (numerator > INT_MAX || numerator < INT_MIN)
        return illegalNode();
    MExpression e(MNumber(int(numerator), c, true, false));
    return e;
}

// Apart from the occasional integer, values lie between -2 and 2, because the numerator is at most
// 2c in size; lo only decides whether negative ones occur.
MExpression randomQuotient(int lo, int hi, bool noZero, int excluded, int denominator)
{
    if (r100() < 7)
        return randomInteger(lo, hi, noZero, excluded);
    const int c = randomDenominator(lo, hi, denominator);
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        long long g = 0;
        if (lo < 0) {
            g = drawBetween(-2LL * c, 2LL * c);
            for (int redraw = 0; g == 0 && noZero && redraw < kMaxDraws; ++redraw)
                g = drawBetween(-2LL * c, 2LL * c);
        } else {
            g = drawBetween(1, 2LL * c);
        }
        // A requested denominator has to survive reduction: with c = 6, a numerator of 4 would
        // turn into 2/3, so it is drawn again.
        if (denominator >= 2 && gcd(int(std::llabs(g)), std::abs(c)) != 1)
            continue;
        // Only a whole quotient can equal the excluded integer: for c = 5 and excluded = 2, g = 10
        // is rejected.
        if (excluded != 0 && g % c == 0 && g / c == excluded)
            continue;
        return reducedQuotient(int(g), c);
    }
    return illegalNode();
}

} // namespace

MExpression& randomNumberExpression(
    MExpression& result, int lo, int hi, int kind, bool noZero, int excluded, int denominator, int places)
{
    switch (kind) {
    case 3:
        result = randomInteger(lo, hi, noZero, excluded);
        break;
    case 1:
        result = randomDecimal(lo, hi, excluded, places);
        break;
    case 4:
        result = randomFraction(lo, hi, noZero, excluded, denominator);
        break;
    case 505:
        result = randomQuotient(lo, hi, noZero, excluded, denominator);
        break;
    case 2:
        result = r100() < 50 ? randomFraction(lo, hi, noZero, excluded, denominator)
                             : randomQuotient(lo, hi, noZero, excluded, denominator);
        break;
    default:
        result = illegalNode();
        break;
    }
    return result;
}

MExpression& makeRandomNumber(
    MExpression& result, int lo, int hi, int kind, bool noZero, int excluded, int denominator, int places)
{
    return randomNumberExpression(result, lo, hi, kind, noZero, excluded, denominator, places);
}

// Picks the coefficient h first and lets the constant absorb the difference, so the value is met
// whatever h is. Example: xValue 3, target 20, spread 16 give f = 6 and d = 2; if 5 is drawn from
// 4 to 8, then k = 20 - 15 = 5 and 5x + 5 is 20 at 3.
MExpression& makeLinearExpressionWithValue(MExpression& result, const MExpression& variable, int xValue,
    int target, int spread, int& coefficient, int& constant, bool positiveCoefficient)
{
    int f = xValue == 0 ? 0 : target / xValue;
    // Covers x = 0 and targets smaller in size than x, where integer division would centre the
    // draw on a zero coefficient.
    if (f == 0)
        f = 1;
    const int d = spread / 8;
    int g = f - d;
    // Raising only the lower end can leave an empty range, as with f = -5 and d = 2; h is then 1
    // and nothing is drawn.
    if (positiveCoefficient && g <= 0)
        g = 1;
    int h = g;
    if (g < f + d) {
        h = int(drawBetween(g, f + d));
        for (int redraw = 0; h == 0 && redraw < kMaxDraws; ++redraw)
            h = int(drawBetween(g, f + d));
    }
    const int k = target - xValue * h;
    coefficient = h;
    constant = k;
    const int r = r100();
    const bool constantFirst = (h <= 0 && r > 94) || (h > 0 && r >= 90);

    // The expanded simplifier's result, built directly: a unit coefficient and a zero constant vanish.
    MExpression linear;
    // A variable that is a single term absorbs h into its coefficient and stays one leaf; other
    // expressions need a product node.
    if (variable.kind() == MExpression::TermLeaf) {
        MTerm t {MNumber(h)};
        t *= variable.term();
        linear = MExpression(t);
    } else if (h == 1) {
        linear = variable;
    } else {
        linear = MExpression(h) * variable;
    }
    if (h == 0)
        linear = MExpression(0);
    if (k == 0 || h == 0) {
        result = h == 0 ? MExpression(k) : linear;
    } else if (constantFirst) {
        result = MExpression(k) + linear;
    } else {
        result = linear + MExpression(k);
    }
    result.markRaw();
    return result;
}

MExpression& makeLinearExpression(MExpression& result, const MExpression& variable, int xValue, int target,
    int spread, bool positiveCoefficient)
{
    int coefficient = 0;
    int constant = 0;
    return makeLinearExpressionWithValue(
        result, variable, xValue, target, spread, coefficient, constant, positiveCoefficient);
}
