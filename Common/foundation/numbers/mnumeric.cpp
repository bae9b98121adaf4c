#include "foundation/numbers/mnumeric.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr double kPi = 3.141592653589793;

// Converts an already whole-valued double to int, saturating instead of invoking undefined behaviour.
int saturatedInt(double whole)
{
    if (std::isnan(whole))
        return 0;
    if (whole >= 2147483647.0)
        return INT_MAX;
    if (whole <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(whole);
}

bool fitsInt(std::int64_t v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

} // namespace

bool approxEqual(const double& a, const double& b, double n)
{
    const double diff = std::fabs(a - b);
    if (diff < DBL_MIN)
        return true;
    double tol = std::fabs(a + b) * DBL_EPSILON * n;
    if (tol < 1e-13)
        tol = 1e-13;
    return diff < tol; // NaN compares false on both tests
}

bool withinTolerance(const double& a, const double& b, double tol)
{
    const double d = a - b;
    return -tol < d && d < tol;
}

bool isNearInteger(double x, double n)
{
    return approxEqual(x, roundToInt(x), n);
}

int roundToInt(double x)
{
    // std::round rounds halves away from zero like x + 0.5 truncated, without that form's error for
    // 0.49999999999999994, where the sum itself rounds up to 1.
    return saturatedInt(std::round(x));
}

int floorToInt(double x)
{
    return saturatedInt(std::floor(x));
}

int ceilToInt(double x)
{
    return saturatedInt(std::ceil(x));
}

double roundToMultiple(double x, double step)
{
    return step * roundToInt(x / step);
}

double roundToScale(double x, int scale)
{
    if (scale <= 0 || !std::isfinite(x))
        return x;
    const double whole = std::trunc(x);
    const double f = x - whole;
    const double s = scale;
    if (x >= 0)
        return whole + std::floor(f * s + 0.500001) / s;
    return whole + std::ceil(f * s - 0.500001) / s;
}

double roundToSignificantDigits(double x, int digits)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    const int k = e - digits + 1;
    // 10^|k| by repeated squaring; the exponent of a finite double stays within a few hundred.
    double s = 1;
    double base = 10;
    for (unsigned m = static_cast<unsigned>(k < 0 ? -k : k); m != 0; m >>= 1) {
        if (m & 1u)
            s *= base;
        base *= base;
    }
    // Dividing by 10^|k| rather than multiplying by its inexact reciprocal keeps 0.012 exact; rounding
    // in doubles keeps many digits from being clipped to the int range.
    if (k < 0)
        return std::round(x * s) / s;
    return s * std::round(x / s);
}

bool isIntegralMultiple(double x, int k)
{
    if (k == 0 || !(x >= -2147483648.0 && x <= 2147483647.0))
        return false;
    const int i = static_cast<int>(x);
    if (static_cast<double>(i) != x)
        return false;
    return static_cast<std::int64_t>(i) % k == 0;
}

double radiansToDegrees(double x)
{
    return x * 180.0 / kPi;
}

double degreesToRadians(double x)
{
    return x * kPi / 180.0;
}

double normalizeDegrees(double a)
{
    // fmod is exact, so the result cannot land on 360 or below 0 through the rounding of a / 360;
    // only adding 360 to a tiny negative remainder can give 360, which is 0.
    double r = std::fmod(a, 360.0);
    if (r < 0)
        r += 360.0;
    if (r >= 360.0)
        r = 0;
    return r + 0.0; // no -0
}

int gcd(int a, int b)
{
    if (a == 0 || b == 0)
        return 1;
    std::uint32_t x = a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
    std::uint32_t y = b < 0 ? 0u - static_cast<std::uint32_t>(b) : static_cast<std::uint32_t>(b);
    while (y != 0) {
        const std::uint32_t t = x % y;
        x = y;
        y = t;
    }
    return x > static_cast<std::uint32_t>(INT_MAX) ? 1 : static_cast<int>(x);
}

int largestSquareFactor(int n)
{
    std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    if (m == 0)
        return 1;
    std::uint32_t root = 1; // product of p^(e/2)
    for (std::uint32_t p = 2; p <= m / p; p += (p == 2 ? 1 : 2)) {
        int e = 0;
        while (m % p == 0) {
            m /= p;
            ++e;
        }
        for (int i = 0; i < e / 2; ++i)
            root *= p;
    }
    // What is left is 1 or a prime to the first power.
    return static_cast<int>(root * root);
}

bool isPrime(int n)
{
    static const int kSmall[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
    for (int p : kSmall) {
        if (n == p)
            return true;
    }
    if (n % 2 == 0)
        return false;
    for (int i = 1; i < 9; ++i) {
        if (n % kSmall[i] == 0)
            return false;
    }
    if (n < 841)
        return true;
    for (int d = 29; d <= n / d; d += 2) {
        if (n % d == 0)
            return false;
    }
    return true;
}

int scaleRounded(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    if ((p >= 0) == (c > 0))
        p += half;
    else
        p -= half;
    const std::int64_t q = p / c;
    return fitsInt(q) ? static_cast<int>(q) : -1;
}

int binomial(int n, int k)
{
    if (n < 0 || k < 0 || k > n)
        return 0;
    const int m = k < n - k ? k : n - k;
    // After step i, r = C(n - m + i, i): every division is exact and r only grows, so once r leaves the
    // int range the result does too. Testing after the division (not the product) keeps C(30, 15).
    std::int64_t r = 1;
    for (int i = 1; i <= m; ++i) {
        r = r * (n - m + i) / i;
        if (r > INT_MAX)
            return 0;
    }
    return static_cast<int>(r);
}

int permutationCount(int n, int k)
{
    if (n < 0 || k < 0 || k > n)
        return 0;
    std::int64_t r = 1;
    for (int i = 0; i < k; ++i) {
        r *= n - i;
        if (r > INT_MAX)
            return 0;
    }
    return static_cast<int>(r);
}

int factorial(int n)
{
    if (n < 0)
        return 0;
    std::int64_t r = 1;
    for (int i = 2; i <= n; ++i) {
        r *= i;
        if (r > INT_MAX)
            return 0;
    }
    return static_cast<int>(r);
}

int compareDescending(const int* a, const int* b)
{
    return (*a < *b) - (*a > *b);
}

int compareDescendingVoid(const void* a, const void* b)
{
    return compareDescending(static_cast<const int*>(a), static_cast<const int*>(b));
}

bool toFraction(double x, int& numerator, int& denominator)
{
    if (approxEqual(x, 0.0, 4)) {
        numerator = 0;
        denominator = 1;
        return true;
    }
    if (!std::isfinite(x))
        return false;
    const bool negative = x < 0;
    const double ax = std::fabs(x);
    const int whole = roundToInt(ax);
    if (approxEqual(ax, whole, 400)) {
        numerator = negative ? -whole : whole;
        denominator = 1;
        return true;
    }
    if (ax < 4.656612875245797e-10 || ax > 2147483647.0)
        return false;

    double y = ax;
    double a = std::trunc(ax);
    std::int64_t previous = 0;
    std::int64_t current = 1;
    for (int step = 1; step <= 20; ++step) {
        const double rest = y - a;
        // A zero rest or a huge next term means the next convergent cannot be held in an int.
        if (rest <= 0)
            return false;
        y = 1.0 / rest;
        if (!(y <= 2147483647.0))
            return false;
        a = std::trunc(y);
        const std::int64_t next = current * static_cast<std::int64_t>(a) + previous;
        if (next > INT_MAX)
            return false;
        const double num = static_cast<double>(next) * ax + 0.5;
        if (!(num <= 2147483647.0))
            return false;
        previous = current;
        current = next;
        numerator = static_cast<int>(num);
        denominator = static_cast<int>(current);
        if (approxEqual(static_cast<double>(numerator) / denominator, ax, 4)) {
            if (negative)
                numerator = -numerator;
            return true;
        }
    }
    return false;
}

bool nextDivisorPair(int& p, int& q)
{
    const std::int64_t ap = std::llabs(static_cast<long long>(p));
    const std::int64_t aq = std::llabs(static_cast<long long>(q));
    if (!fitsInt(ap) || !fitsInt(aq))
        return false;
    p = static_cast<int>(ap);
    q = static_cast<int>(aq);
    if (ap == 0 || aq == 0)
        return false;
    const std::int64_t product = ap * aq;
    if (product > INT_MAX || ap == product)
        return false;

    if (ap < aq) {
        // The next divisor above p: one up to the square root, or else the partner of the largest
        // divisor at or below the root. Either way at most sqrt(product) trial divisions.
        std::int64_t d = ap + 1;
        for (; d * d <= product; ++d) {
            if (product % d == 0) {
                p = static_cast<int>(d);
                q = static_cast<int>(product / d);
                return true;
            }
        }
        std::int64_t e = d - 1;
        while (product % e != 0)
            --e;
        p = static_cast<int>(product / e);
        q = static_cast<int>(e);
        return true;
    }
    // q <= sqrt(product) here and q > 1, so the scan ends at 1 at the latest.
    std::int64_t d = aq - 1;
    while (product % d != 0)
        --d;
    q = static_cast<int>(d);
    p = static_cast<int>(product / d);
    return true;
}

bool nextFactorPair(int& a, bool& aImaginary, int& b, bool& bImaginary)
{
    std::int64_t pv = static_cast<std::int64_t>(a) * b;
    bool pImaginary = aImaginary != bImaginary;
    if (aImaginary && bImaginary)
        pv = -pv; // i * i = -1
    if (pv == 0 || pv > INT_MAX || pv < -static_cast<std::int64_t>(INT_MAX))
        return false;
    const std::int64_t magnitude = pv < 0 ? -pv : pv;
    if (aImaginary && a == -magnitude)
        return false;

    // 0 positive real, 1 negative real, 2 positive imaginary, 3 negative imaginary
    int state = (aImaginary ? 2 : 0) + (a < 0 ? 1 : 0);
    int av;
    if (std::llabs(static_cast<long long>(a)) == magnitude) {
        av = 1;
        ++state;
    } else {
        int p = a;
        int q = b;
        nextDivisorPair(p, q);
        av = p;
    }
    const bool newImaginary = state >= 2;
    const int signedA = (state == 1 || state == 3) ? -av : av;

    // b = P / a, with 1 / i = -i.
    std::int64_t bv = pv / signedA;
    if (!pImaginary && newImaginary)
        bv = -bv;
    a = signedA;
    aImaginary = newImaginary;
    b = static_cast<int>(bv);
    bImaginary = pImaginary != newImaginary;
    return true;
}
