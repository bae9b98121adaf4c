/*
 * Picks a random wrong answer close to a correct value. Both routines build a window around the
 * value, widen it until it is large enough and then draw candidates until one passes the final
 * test. The first draws whole step indices across the window; the second draws an index of widely
 * spaced candidates whose offsets are repeatable. Loops are capped, and NaN is returned when the
 * input is unusable or no candidate passes.
 */
#include "framework/helpers/mnearbyvalues.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Draws of a candidate, and widening passes, before giving up. A window that admits a passing
// candidate finds one with a chance far above 1/10000 per draw for the ranges the topics use.
constexpr int kMaxCandidateDraws = 10000;
constexpr int kMaxWidenings = 100000;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Halves away from zero.
double roundToGrid(double x, double step)
{
    return std::round(x / step) * step;
}

struct Window
{
    double low;
    double high;
};

// The limits are exclusive, so an end that reaches one is set one step inside it. With v = 50,
// step 1 and fraction 0.2 the window is 40 to 60; a lowerLimit of 45 raises the low end to 46.
Window makeWindow(double v, double step, double fraction, double lowerLimit, double upperLimit)
{
    Window w {roundToGrid((1 - fraction) * v, step), roundToGrid((1 + fraction) * v, step)};
    if (w.low <= lowerLimit)
        w.low = lowerLimit + step;
    if (w.high >= upperLimit)
        w.high = upperLimit - step;
    return w;
}

// Moves each end outward unless that would reach its limit. When both ends are blocked, one moves
// past its limit anyway so the window can still grow: the low end while it stays above floorLimit,
// otherwise the high end. With limits 0 and 10, a window of 1 to 9 and by = 1, a floorLimit of -5
// gives 0 to 9, and a floorLimit of 0 gives 1 to 10.
void widen(Window& w, double by, double lowerLimit, double upperLimit, double floorLimit)
{
    const double t = w.low - by;
    const double u = w.high + by;
    if (t <= lowerLimit && u >= upperLimit) {
        if (t > floorLimit)
            w.low = t;
        else
            w.high = u;
        return;
    }
    if (t > lowerLimit)
        w.low = t;
    if (u < upperLimit)
        w.high = u;
}

bool usable(double x)
{
    return std::isfinite(x);
}

// Truncation toward zero of a window's half-count of spacings, kept in the int range.
int halfSpacings(double distance, double spacing)
{
    const double n = std::trunc(std::trunc(distance / spacing) / 2);
    // Written as a negation so that NaN gives 0 as well as negative counts. The cap below keeps
    // the sum of two such counts within int.
    if (!(n > 0))
        return 0;
    return n > 1e9 ? 1000000000 : int(n);
}

// Candidate i lies 2 * spacing * i from v, pulled back toward v by j spacings. With v = 100,
// spacing 5, i = 2 and j = 0.25 it is 120 - 1.25 = 118.75, or 119 on a grid of 1. A step of 0 or
// less leaves it unrounded.
double jitteredCandidate(double v, int i, double spacing, double step)
{
    const double j = seededFraction(v * i);
    const double c = i > 0 ? v + 2 * spacing * i - j * spacing : v + 2 * spacing * i + j * spacing;
    return step > 0 ? roundToGrid(c, step) : c;
}

// Tested after rounding, since the grid can push a candidate out of the window or too close to v.
// One exactly spacing away passes.
bool jitteredPasses(double c, double v, double spacing, const Window& w)
{
    return c >= w.low && c <= w.high && !approxEqual(c, v) && !(c > v - spacing && c < v + spacing);
}

} // namespace

double randomNearbyValue(double v, double step, double fraction, double lowerLimit, double upperLimit,
    bool roundToFivesOrTens, double floorLimit, int minimumSteps)
{
    if (!usable(v) || !usable(step) || step <= 0 || !usable(fraction))
        return kNaN;
    Window w = makeWindow(v, step, fraction, lowerLimit, upperLimit);
    for (int i = 0; i < kMaxWidenings && (w.high - w.low) / step < minimumSteps; ++i)
        widen(w, step, lowerLimit, upperLimit, floorLimit);
    // The ends become step indices, so each draw lands on the grid: with step 0.5, a window of 2
    // to 4 gives indices 4 to 8, five candidates. The negated test also refuses NaN ends.
    const double a = std::round(w.low / step);
    const double b = std::round(w.high / step);
    if (!(a <= b) || b - a > 2e9)
        return kNaN;
    const std::int64_t count = std::int64_t(b - a) + 1;
    const bool fivesOrTens = roundToFivesOrTens && step == 1;
    for (int attempt = 0; attempt < kMaxCandidateDraws; ++attempt) {
        const double k = a < b ? a + double(programRand() % count) : a;
        double c = k * step;
        if (fivesOrTens) {
            const bool wide = w.high - w.low >= 20;
            // The draw comes before the width test, so a narrow window uses up random numbers too.
            // In a wide window about 60 % of candidates go to fives, 24 % (60 % of the rest) to
            // tens and 16 % stay as drawn. Rounding may leave the window, hence the check
            // afterwards.
            if (programRand() % 100 < 60 && wide)
                c = roundToGrid(c, 5);
            else if (programRand() % 100 < 60 && wide)
                c = roundToGrid(c, 10);
            else
                c = std::round(c);
        }
        if (c >= w.low && c <= w.high && !approxEqual(c, v))
            return c;
        // A window of one candidate that fails can never pass.
        if (a >= b && !fivesOrTens)
            return kNaN;
    }
    return kNaN;
}

double randomJitteredNearbyValue(double v, double spacing, double step, double fraction, double lowerLimit,
    double upperLimit, double floorLimit, int minimumCandidates)
{
    if (!usable(v) || !usable(spacing) || spacing <= 0 || !usable(step) || !usable(fraction))
        return kNaN;
    Window w = makeWindow(v, step > 0 ? step : spacing, fraction, lowerLimit, upperLimit);
    // u counts the candidate indices below v and e those above, so indices run from -u to e, with
    // 0 standing for v itself.
    int u = halfSpacings(v - w.low, spacing);
    int e = halfSpacings(w.high - v, spacing);
    auto countPassing = [&]() {
        int n = 0;
        // Counting stops at the minimum: only whether it is reached matters.
        for (int i = -u; i <= e && n < minimumCandidates; ++i)
            if (i != 0 && jitteredPasses(jitteredCandidate(v, i, spacing, step), v, spacing, w))
                ++n;
        return n;
    };
    int widenings = 0;
    while (countPassing() < minimumCandidates && widenings < kMaxWidenings) {
        // At least one pass each time round, so a count that stays short still grows the window.
        do {
            widen(w, spacing, lowerLimit, upperLimit, floorLimit);
            u = halfSpacings(v - w.low, spacing);
            e = halfSpacings(w.high - v, spacing);
            ++widenings;
        } while (u + e < minimumCandidates && widenings < kMaxWidenings);
    }
    for (int attempt = 0; attempt < kMaxCandidateDraws; ++attempt) {
        int i = -u;
        if (-u < e) {
            // The span includes index 0, which is then redrawn: u = 2 and e = 3 give six values
            // from -2 to 3, five of them usable.
            const std::int64_t n = std::int64_t(u) + e + 1;
            i = int(programRand() % n) - u;
            for (int redraw = 0; redraw < kMaxCandidateDraws && i == 0; ++redraw)
                i = int(programRand() % n) - u;
        }
        if (i == 0)
            return kNaN;
        const double c = jitteredCandidate(v, i, spacing, step);
        if (jitteredPasses(c, v, spacing, w))
            return c;
        if (-u >= e)
            return kNaN;
    }
    return kNaN;
}
