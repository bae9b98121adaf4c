/*
 * Stateless numeric helpers: signs and roots, window ranges, angles, step sizes, modular powers,
 * primes, searching, and a tangent search on a Bezier curve. Zero and whole-number tests mostly go
 * through approxEqual and isNearInteger, so rounding noise does not change the case chosen. The
 * angle functions build on each other, from normalizeDegrees through signedDegrees to
 * normalizeAngleRange.
 */
#include "foundation/numbers/mnumericutil.h"

#include "foundation/numbers/mnumeric.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr double kPi = 3.141592653589793;

int saturate(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

bool haveSameSign(double a, double b)
{
    if (a < 0 && b < 0)
        return true;
    if (a > 0 && b > 0)
        return true;
    // Two values near zero agree whatever their signs, such as 1e-14 and -1e-14; 0 and 5 do not.
    return approxEqual(a, 0.0, 4) && approxEqual(b, 0.0, 4);
}

int solveQuadratic(double& root1, double& root2, double a, double b, double c)
{
    if (approxEqual(a, 0.0, 4))
        return 0;
    const double d = b * b - 4 * a * c;
    if (d < 0)
        return 0;
    const double s = std::sqrt(d);
    root1 = (s - b) / (2 * a);
    root2 = (-s - b) / (2 * a);
    // Both roots are written even when 1 is returned, and neither is touched when 0 is. For
    // positive a, root1 is the larger: a = 1, b = -3, c = 2 gives 2 and 1.
    return approxEqual(d, 0.0, 4) ? 1 : 2;
}

void balanceWindowRanges(int& xmin, int& xmax, int& ymin, int& ymax)
{
    if (xmin >= 0)
        xmin = -1;
    if (xmax <= 0)
        xmax = 1;
    if (ymin >= 0)
        ymin = -1;
    if (ymax <= 0)
        ymax = 1;
    // Widening one range by 1 at each end narrows the gap by 2, so the whole loop is one step of
    // gap / 2; 64 bits because the widths of extreme ranges overflow an int.
    const std::int64_t wx = static_cast<std::int64_t>(xmax) - xmin;
    const std::int64_t wy = static_cast<std::int64_t>(ymax) - ymin;
    if (wx < wy) {
        // For x -1..1 and y -10..10, k is (20 - 2) / 2 = 9 and x becomes -10..10. An odd gap
        // leaves the widths one apart.
        const std::int64_t k = (wy - wx) / 2;
        xmin = saturate(xmin - k);
        xmax = saturate(xmax + k);
    } else {
        const std::int64_t k = (wx - wy) / 2;
        ymin = saturate(ymin - k);
        ymax = saturate(ymax + k);
    }
}

double signedDegrees(double degrees)
{
    const double a = normalizeDegrees(degrees);
    return a > 180 ? a - 360 : a;
}

void normalizeAngleRange(double& start, double& end)
{
    start = signedDegrees(start);
    end = signedDegrees(end);
    // 170 and 190 first become 170 and -170, then end returns to 190. Equal directions stay equal,
    // so 0 to 360 comes out as 0 to 0.
    if (end < start)
        end += 360;
}

double angleArcRadius(double degrees)
{
    // The radius at which an arc of this angle is 200 long, held within 170 to 600: 30 degrees
    // gives about 382, and 90 degrees gives about 127, raised to 170.
    const double r = 36000.0 / (kPi * degrees);
    if (!(r < 600)) // also infinity for 0 degrees and NaN
        return 600;
    return r < 170 ? 170 : r;
}

double valueGranularity(double value)
{
    const double v = std::fabs(value);
    if (approxEqual(v, 0.0, 4))
        return 1e7;
    const double nearest = std::round(v);
    if (approxEqual(v, nearest, 400)) {
        // In doubles, so that values beyond the int range still get their step.
        double g = nearest;
        double p = 1;
        // Splits off trailing zeros, then judges the last digits: 1200 is 12 * 100 and gives 200;
        // 1250 is 125 * 10 and gives 250. The test for 25 must come before the one for 5, which
        // would also match.
        while (g >= 10 && std::fmod(g, 10) == 0) {
            g /= 10;
            p *= 10;
        }
        const double last = std::fmod(g, 10);
        if (last == 2)
            return 2 * p;
        if (std::fmod(g, 100) == 25)
            return 25 * p;
        if (last == 5)
            return 5 * p;
        return p;
    }
    const double f = v - std::floor(v);
    // The coarsest step is tried first, since halves are also whole counts of quarters and tenths.
    // 0.75 fails here and gives 0.25; -1 means no step fits.
    if (isNearInteger(2 * f, 400))
        return 0.5;
    if (isNearInteger(4 * f, 400))
        return 0.25;
    if (isNearInteger(10 * f, 400))
        return 0.1;
    return -1;
}

bool isFiniteDouble(double x)
{
    return std::isfinite(x);
}

quint32 rotateRight32(quint32 value, int count)
{
    // The mask makes a negative count rotate left: -8 becomes 24. A count of 0 returns early
    // because shifting by 32 is undefined.
    const unsigned n = static_cast<unsigned>(count) & 31u;
    if (n == 0)
        return value;
    return (value >> n) | (value << (32u - n));
}

quint32 powMod(quint32 base, int exponent, quint32 modulus)
{
    if (modulus == 0)
        return 0;
    std::uint64_t b = base % modulus;
    if (b <= 1)
        return static_cast<quint32>(b);
    std::uint64_t result = 1;
    // Square and multiply, with both factors kept below modulus so their product fits 64 bits. For
    // 3^5 mod 7, result goes 1, 3, 5 while b goes 3, 2, 4.
    for (quint32 e = static_cast<quint32>(exponent); e != 0; e >>= 1) {
        if (e & 1u)
            result = result * b % modulus;
        b = b * b % modulus;
    }
    return static_cast<quint32>(result % modulus);
}

int nextPrime(int n)
{
    if (n < 2)
        return 2;
    if (n == 2)
        return 3;
    if (n == 3)
        return 5;
    if (n == 5)
        return 7;
    // Candidates stay odd; isPrime is exact for odd values of 3 and more.
    for (std::int64_t c = n % 2 == 0 ? std::int64_t(n) + 1 : std::int64_t(n) + 2; c <= INT_MAX; c += 2) {
        if (isPrime(static_cast<int>(c)))
            return static_cast<int>(c);
    }
    // Reached when no larger prime fits an int, as for INT_MAX, itself prime. The 64-bit c can
    // step past that limit without overflow.
    return 0;
}

// The values must be in ascending order, the reverse of what sortDescending leaves. Among
// duplicates, whichever match is probed first is returned.
int binarySearch(const int* values, int count, int key)
{
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (values[mid] == key)
            return mid;
        if (values[mid] < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

void sortDescending(int* values, int count)
{
    if (count > 1)
        std::sort(values, values + count, std::greater<int>());
}

bool bezierTangentPointFrom(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
    const QPointF& target, QPointF& found, double& best)
{
    best = 100000;
    // Integer steps: adding 0.002 five hundred times drifts past 1 and would skip the end point.
    for (int step = 0; step <= 500; ++step) {
        const double t = step / 500.0;
        const double u = 1 - t;
        const double dx
            = 3 * u * u * (p1.x() - p0.x()) + 6 * u * t * (p2.x() - p1.x()) + 3 * t * t * (p3.x() - p2.x());
        const double dy
            = 3 * u * u * (p1.y() - p0.y()) + 6 * u * t * (p2.y() - p1.y()) + 3 * t * t * (p3.y() - p2.y());
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        const QPointF point(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x(),
            a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y());
        const double ex = target.x() - point.x();
        bool hit = false;
        // A nearly vertical line to target has no usable slope, so it matches only when dx is
        // nearly zero too.
        if (std::fabs(ex) < 0.01) {
            hit = std::fabs(dx) < 0.01;
        } else if (std::fabs(dx) >= 0.01) {
            const double m = std::fabs(dy / dx - (target.y() - point.y()) / ex);
            if (m < 0.01)
                hit = true;
            else if (m < best) {
                best = m;
                found = point;
            }
        }
        if (hit) {
            best = 0;
            found = point;
            return true;
        }
    }
    return false;
}
