/*
 * Turns random draws into outcomes and supplies small deterministic number helpers. The percent
 * and weighted functions pack their arguments into local arrays and hand them to one shared
 * cumulative walk each, so the boundary rules live in two places. The divisor and prime pickers
 * first collect or bound their candidates and then draw an index, so candidate order is part of
 * what a seed reproduces. No state is kept here between calls; only the random engines carry over,
 * which makes the number and order of draws matter to callers.
 */
#include "framework/helpers/mrandomchoice.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/clists.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Walks the running sum until it reaches r. With p = {30, 50}, r of 1 to 30 gives 0, 31 to 80
// gives 1, and 81 to 100 falls through to 2, the unlisted last outcome. A percentage of 0 adds
// nothing to the sum, so its index is never returned.
int percentChoice(const int* p, int count)
{
    const int r = programRand() % 100 + 1;
    long long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += p[i];
        if (r <= sum)
            return i;
    }
    return count;
}

// Weights are relative and need not add up to 100. For weights 2, 0, 3 the total is 5: r of 1 or 2
// takes the first value, 3 to 5 the third. Because r starts at 1, a slot of weight 0 can never be
// the first to reach it.
int weightedChoiceOf(const int* w, const int* c, int count)
{
    long long total = 0;
    for (int i = 0; i < count; ++i) {
        if (w[i] < 0)
            return kNoChoice;
        total += w[i];
    }
    if (total <= 0)
        return kNoChoice;
    // Weights summing past the int range would make programRand() % total meaningless.
    if (total > std::numeric_limits<int>::max())
        return kNoChoice;
    // A total of 1 leaves one possible slot, so the draw is skipped; adding one here would shift
    // every later result under a fixed seed.
    const long long r = total == 1 ? 1 : programRand() % total + 1;
    long long running = 0;
    for (int i = 0; i < count; ++i) {
        running += w[i];
        if (running >= r)
            return c[i];
    }
    // The running total ends at total, which is at least r, so the loop has already returned; this
    // line only completes the function.
    return c[count - 1];
}

// Redraws of randomEnabledIndex before the first enabled index is taken: at least one flag is set, so
// each draw succeeds with a chance of at least 1/7 and the bound is never met in practice.
constexpr int kMaxEnabledDraws = 10000;

// Must stay ascending, because randomPrime stops scanning at the first entry above its limit.
const int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83,
    89, 97, 101, 103, 107, 109};
constexpr int kPrimeCount = int(sizeof(kPrimes) / sizeof(kPrimes[0]));

int roundHalfAway(double x)
{
    return roundToInt(x);
}

} // namespace

// With a single percentage the walk yields 0 when r <= p and 1 otherwise, so p = 30 gives true for
// r from 31 to 100.
bool percentChanceFails(int p)
{
    return percentChoice(&p, 1) == 1;
}

int threeWayPercentChoice(int p0, int p1)
{
    const int p[] = {p0, p1};
    return percentChoice(p, 2);
}

int fourWayPercentChoice(int p0, int p1, int p2)
{
    const int p[] = {p0, p1, p2};
    return percentChoice(p, 3);
}

int fiveWayPercentChoice(int p0, int p1, int p2, int p3)
{
    const int p[] = {p0, p1, p2, p3};
    return percentChoice(p, 4);
}

int sixWayPercentChoice(int p0, int p1, int p2, int p3, int p4)
{
    const int p[] = {p0, p1, p2, p3, p4};
    return percentChoice(p, 5);
}

int sevenWayPercentChoice(int p0, int p1, int p2, int p3, int p4, int p5)
{
    const int p[] = {p0, p1, p2, p3, p4, p5};
    return percentChoice(p, 6);
}

int weightedChoice(int w1, int w2, int c1, int c2)
{
    const int w[] = {w1, w2};
    const int c[] = {c1, c2};
    return weightedChoiceOf(w, c, 2);
}

int weightedChoice(int w1, int w2, int w3, int c1, int c2, int c3)
{
    const int w[] = {w1, w2, w3};
    const int c[] = {c1, c2, c3};
    return weightedChoiceOf(w, c, 3);
}

// Pads to eight slots with weight 0. The padding leaves the total and the draw unchanged, and
// kEmptyChoiceSlot cannot come back as a result.
int weightedChoice(int w1, int w2, int w3, int w4, int c1, int c2, int c3, int c4)
{
    return weightedChoice(w1, w2, w3, w4, 0, 0, 0, 0, c1, c2, c3, c4, kEmptyChoiceSlot, kEmptyChoiceSlot,
        kEmptyChoiceSlot, kEmptyChoiceSlot);
}

int weightedChoice(int w1, int w2, int w3, int w4, int w5, int w6, int w7, int w8, int c1, int c2, int c3,
    int c4, int c5, int c6, int c7, int c8)
{
    const int w[] = {w1, w2, w3, w4, w5, w6, w7, w8};
    const int c[] = {c1, c2, c3, c4, c5, c6, c7, c8};
    return weightedChoiceOf(w, c, 8);
}

// Rejecting disabled indices keeps the enabled ones equally likely, where stepping on to the next
// enabled index would favour those after a gap. With only 2 and 5 set, draws of 0, 6, 5 return 5.
// A lone enabled flag still consumes draws.
int randomEnabledIndex(bool e0, bool e1, bool e2, bool e3, bool e4, bool e5, bool e6)
{
    const bool e[] = {e0, e1, e2, e3, e4, e5, e6};
    int first = -1;
    for (int i = 0; i < 7 && first < 0; ++i)
        if (e[i])
            first = i;
    if (first < 0)
        return 0;
    for (int attempt = 0; attempt < kMaxEnabledDraws; ++attempt) {
        const int i = programRand() % 7;
        if (e[i])
            return i;
    }
    return first;
}

int weightedRandomIndex(const unsigned* weights, int count)
{
    if (!weights || count <= 0)
        return 0;
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += weights[i];
    if (sum == 0)
        return 0;
    const unsigned r = statisticsDrawBelow(sum);
    unsigned running = 0;
    for (int i = 0; i < count; ++i) {
        // The comparison is strict because r counts from 0: weights 3 and 1 map r of 0 to 2 to
        // index 0 and r = 3 to index 1.
        running += weights[i];
        if (running > r)
            return i;
    }
    return count - 1;
}

void shuffleList(CPtrList& list)
{
    const int n = list.count();
    if (n < 2)
        return;
    // The pointers are saved first because removeAll drops the list's nodes; they are then
    // appended again in the order of the shuffled indices.
    std::vector<void*> elements;
    elements.reserve(size_t(n));
    for (ListPosition pos = list.headPosition(); pos;)
        elements.push_back(list.nextRef(pos));
    std::vector<int> perm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        perm[size_t(i)] = i;
    shuffleInts(perm.data(), n);
    list.removeAll();
    for (int i = 0; i < n; ++i)
        list.append(elements[size_t(perm[size_t(i)])]);
}

int randomDivisor(int n, bool includeOne)
{
    if (n <= 1)
        return 1;
    std::vector<int> candidates;
    // Comparing d with n / d finds the square root bound without computing d * d, which could
    // overflow for large n.
    for (int d = 2; d <= n / d; ++d)
        if (n % d == 0)
            candidates.push_back(d);
    // The divisors above the square root, from the small ones, so n itself comes last.
    for (int i = int(candidates.size()) - 1; i >= 0; --i) {
        const int d = candidates[size_t(i)];
        // Skips the root of a square, which would otherwise be listed twice and drawn twice as
        // often. For 36 the small divisors 2, 3, 4, 6 are followed by 9, 12, 18, then 36.
        if (n / d != d)
            candidates.push_back(n / d);
    }
    candidates.push_back(n);
    if (includeOne)
        candidates.push_back(1);
    if (candidates.size() == 1)
        return candidates[0];
    return candidates[size_t(programRand() % int(candidates.size()))];
}

int randomPrime(int max)
{
    if (max <= 3)
        return 2;
    // Starts at 2 because max is above 3 here, so 2 and 3 already qualify. For max = 10 the scan
    // stops at 11 with i = 4, leaving 2, 3, 5 and 7.
    int i = 2;
    while (i < kPrimeCount && kPrimes[i] <= max)
        ++i;
    return kPrimes[programRand() % i];
}

int threeWayNumberKind(int choice)
{
    switch (choice) {
    case 0:
        return IntegerKind;
    case 1:
        return FractionOrMixedKind;
    default:
        return DecimalKind;
    }
}

// Choices 1 and 2 mean the reverse of what they mean in threeWayNumberKind, so an index from one
// dialog layout must not be passed to the other function.
int fourWayNumberKind(int choice)
{
    switch (choice) {
    case 0:
        return IntegerKind;
    case 1:
        return DecimalKind;
    case 2:
        return FractionOrMixedKind;
    case 3:
        return MixedNumberKind;
    default:
        return FractionKind;
    }
}

// Apply once per stored value: a second pass would turn an original 2, by then 1, into 4. The else
// keeps the two mappings from chaining.
void convertLegacyNumberType(int& type)
{
    if (type == 1)
        type = 4;
    else if (type == 2)
        type = 1;
}

void orderPair(int& a, int& b)
{
    if (b < a)
        std::swap(a, b);
}

void orderPair(double& a, double& b)
{
    if (b < a)
        std::swap(a, b);
}

// After two exchanges the largest value is in c, and the third settles a and b: 3, 2, 1 becomes 2,
// 3, 1, then 2, 1, 3, then 1, 2, 3.
void orderTriple(int& a, int& b, int& c)
{
    orderPair(a, b);
    orderPair(b, c);
    orderPair(a, b);
}

void orderTriple(double& a, double& b, double& c)
{
    orderPair(a, b);
    orderPair(b, c);
    orderPair(a, b);
}

// Sorts the first three, then sinks d to its place by exchanges from the right.
void orderQuadruple(int& a, int& b, int& c, int& d)
{
    orderTriple(a, b, c);
    orderPair(c, d);
    orderPair(b, c);
    orderPair(a, b);
}

int reduceByGcd(int& num, int& den)
{
    const int g = gcd(num, den);
    num /= g;
    den /= g;
    return g;
}

bool isPerfectSquare(int n)
{
    if (n < 0)
        return false;
    // The candidates are long long because k * k can exceed int: for the largest int, 46341 is
    // tried and its square is 2147488281.
    const long long a = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    // The root of a large n can come out one off either way in double.
    for (long long k = std::max(0LL, a - 1); k <= a + 1; ++k)
        if (k * k == n)
            return true;
    return false;
}

int roundUpToMultiple(double x, int m)
{
    if (!std::isfinite(x))
        return 0;
    const double t = std::trunc(x);
    // Clamped before the cast, since converting a double outside the int range is undefined. The
    // clamped value is returned whatever m is.
    if (t >= double(std::numeric_limits<int>::max()) || t <= double(std::numeric_limits<int>::min()))
        return t > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    const int n = int(t);
    if (m <= 0)
        return n;
    if (x == t && n % m == 0)
        return n;
    return m * (n / m + 1);
}

int inchesToTwips(double inches)
{
    return roundHalfAway(inches * 1440.0);
}

// One inch is 25.4 mm and 1440 twips, so 25.4 mm gives 1440.
int millimetresToTwips(double mm)
{
    return roundHalfAway(mm * 1440.0 / 25.4);
}
