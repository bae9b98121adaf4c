/*
 * Computes descriptive statistics over a list of doubles and fills such a list with random
 * samples. The order statistics work on a sorted copy, so the caller's order survives, and values
 * count as equal when they agree within a small floating-point tolerance. Sampling from a density
 * turns it into cumulative whole-number weights on a grid of multiples of a step, then finds a
 * uniform integer draw among them. Tables for the named densities sit in one mutex-guarded cache
 * shared by all lists; a caller-supplied density gets a new table on each call, and uniform draws
 * need none.
 */
#include "Common/statistics/mdataset.h"

#include "Common/statistics/mexactratio.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// Every duplicate, run and membership test below goes through this tolerance, so values that
// differ only by rounding error in their last bits count as one.
bool same(double a, double b)
{
    return approxEqual(a, b, 4.0);
}

// The median of sortedValues[first .. first + count - 1].
double medianOfRange(const MDataSet& sortedValues, int first, int count)
{
    if (count <= 0)
        return MDataSet::kUndefined;
    if (count % 2 == 1)
        return sortedValues.at(first + count / 2);
    // With an even count the two middle values are averaged: first 0 and count 4 takes indexes 1
    // and 2.
    return (sortedValues.at(first + count / 2 - 1) + sortedValues.at(first + count / 2)) / 2.0;
}

MExpression power(const MExpression& base, const MExpression& exponent)
{
    return MExpression(MExpression::Power, new MExpression(base), new MExpression(exponent));
}

MExpression letterX()
{
    return MExpression("x");
}

MExpression constantE()
{
    return MExpression("e");
}

// (1/beta) e^(-(z + e^(-z))) for z given as an expression in x.
MExpression extremeValueDensity(const MExpression& z, double beta)
{
    const MExpression inner = z + power(constantE(), -z);
    return MExpression(1.0 / beta) * power(constantE(), -inner);
}

} // namespace

// Finds how round a number is, as a step of 1, 2, 5 or 25 times a power of ten, or 0.5, 0.25 or
// 0.1; -1 means no such step was found. 1200 strips to 12 with v = 100 and gives 200; 250 strips
// to 25 with v = 10 and gives 250; 75 gives 5; 3.75 gives 0.25.
double valueResolution(double x)
{
    const double a = std::fabs(x);
    // Zero fits any step, so it reports a very large one and does not pull down the minimum that
    // resolution() takes.
    if (approxEqual(a, 0.0, 4.0))
        return 10000000.0;
    if (!std::isfinite(a))
        return -1.0;
    if (approxEqual(a, std::round(a), 400.0)) {
        // Whole numbers beyond 2^53 have no digits of their own left to look at.
        if (a >= 9.0e15)
            return -1.0;
        long long g = std::llround(a);
        double v = 1.0;
        while (g % 10 == 0) {
            g /= 10;
            v *= 10.0;
        }
        if (g % 10 == 2)
            return 2.0 * v;
        // This must come before the test for a final 5, which would also match 25 and report the
        // coarser fact that it is a multiple of 5.
        if (g % 100 == 25)
            return 25.0 * v;
        if (g % 10 == 5)
            return 5.0 * v;
        return v;
    }
    const double f = a - std::floor(a);
    // The coarsest fraction is tried first, since a half is also a multiple of a quarter and of a
    // tenth.
    if (isNearInteger(2.0 * f, 400.0))
        return 0.5;
    if (isNearInteger(4.0 * f, 400.0))
        return 0.25;
    if (isNearInteger(10.0 * f, 400.0))
        return 0.1;
    return -1.0;
}

// Picks an index with probability proportional to its weight. With weights 1 and 3 the total is 4:
// draw 0 gives index 0, draws 1 to 3 give index 1. The total is kept in 32 bits, so the weights
// must add up to less than 2^32. Null, empty or all-zero weights give 0 without a draw.
int statisticsWeightedIndex(const quint32* weights, int count)
{
    if (!weights || count <= 0)
        return 0;
    quint32 total = 0;
    for (int i = 0; i < count; ++i)
        total += weights[i];
    if (total == 0)
        return 0;
    const quint32 r = statisticsDrawBelow(total);
    quint32 running = 0;
    for (int i = 0; i < count; ++i) {
        // The strict comparison after this sum means an entry of weight 0 is passed over, because
        // it leaves the running total unchanged.
        running += weights[i];
        if (running > r)
            return i;
    }
    return count - 1;
}

// The input must already be sorted. For an odd size the middle value belongs to neither half: 1,
// 2, 3, 4, 5 has h = 2, so the first quartile is the median of 1 and 2, or 1.5, and the third is
// 4.5. Fewer than two values have no first or third quartile.
double quartileOfSorted(int which, const MDataSet& sortedValues)
{
    const int n = sortedValues.size();
    const int h = n / 2;
    switch (which) {
    case 1:
        return n < 2 ? MDataSet::kUndefined : medianOfRange(sortedValues, 0, h);
    case 2:
        return medianOfRange(sortedValues, 0, n);
    case 3:
        return n < 2 ? MDataSet::kUndefined : medianOfRange(sortedValues, n - h, h);
    default:
        return MDataSet::kUndefined;
    }
}

bool MDataSet::contains(double x) const
{
    for (double v : *this) {
        if (same(v, x))
            return true;
    }
    return false;
}

int MDataSet::countOf(double x) const
{
    int count = 0;
    for (double v : *this)
        count += same(v, x) ? 1 : 0;
    return count;
}

// An empty set passes, as it does in allFinite(), so callers that need data must check for it
// separately.
bool MDataSet::allIntegers() const
{
    for (double v : *this) {
        if (!isNearInteger(v, 400.0))
            return false;
    }
    return true;
}

bool MDataSet::allFinite() const
{
    return std::all_of(begin(), end(), [](double v) { return std::isfinite(v); });
}

double MDataSet::sum() const
{
    if (isEmpty())
        return kUndefined;
    double total = 0.0;
    for (double v : *this)
        total += v;
    return total;
}

double MDataSet::mean() const
{
    return isEmpty() ? kUndefined : sum() / size();
}

double MDataSet::minimum() const
{
    return isEmpty() ? kUndefined : *std::min_element(begin(), end());
}

double MDataSet::maximum() const
{
    return isEmpty() ? kUndefined : *std::max_element(begin(), end());
}

double MDataSet::range() const
{
    return isEmpty() ? kUndefined : maximum() - minimum();
}

double MDataSet::meanAbsoluteDeviation() const
{
    if (isEmpty())
        return kUndefined;
    const double m = mean();
    double total = 0.0;
    for (double v : *this)
        total += std::fabs(m - v);
    return total / size();
}

// Adds the values as exact ratios rather than doubles, so the mean carries no accumulated rounding
// error. An empty set gives a default-constructed ratio.
MExactRatio MDataSet::exactMean() const
{
    if (isEmpty())
        return MExactRatio();
    MExactRatio total(qint64(0));
    for (double v : *this)
        total = total + MExactRatio::ofDecimal(v);
    return total / MExactRatio(qint64(size()));
}

MExactRatio MDataSet::exactMeanAbsoluteDeviation() const
{
    const MExactRatio m = exactMean();
    // An invalid mean is handed straight back, so the deviation is invalid whenever the mean is.
    if (!m.isValid())
        return m;
    MExactRatio total(qint64(0));
    for (double v : *this)
        total = total + (MExactRatio::ofDecimal(v) - m).absolute();
    return total / MExactRatio(qint64(size()));
}

// Divides by the number of values, not by one less: 2 and 4 have mean 3 and variance 1. A single
// value therefore has variance 0.
double MDataSet::variance() const
{
    if (isEmpty())
        return kUndefined;
    const double m = mean();
    double total = 0.0;
    for (double v : *this)
        total += (m - v) * (m - v);
    return total / size();
}

double MDataSet::standardDeviation() const
{
    return isEmpty() ? kUndefined : std::sqrt(variance());
}

double MDataSet::median() const
{
    return quartileOfSorted(2, sorted());
}

double MDataSet::quartile(int which) const
{
    return quartileOfSorted(which, sorted());
}

// Unlike the quartiles themselves, the spread of fewer than two values is 0 rather than undefined.
double MDataSet::interquartileRange() const
{
    if (size() < 2)
        return 0.0;
    const MDataSet s = sorted();
    return quartileOfSorted(3, s) - quartileOfSorted(1, s);
}

// The caller supplies the quartiles. With q1 = 2 and q3 = 6 the spread is 4 and the limits are -4
// and 12; a value exactly on a limit is kept out of the result. Outliers come back in the order of
// this list, repeats included.
MDataSet MDataSet::outliers(bool enabled, double q1, double q3) const
{
    MDataSet found;
    if (!enabled || size() < 3)
        return found;
    const double spread = q3 - q1;
    const double low = q1 - 1.5 * spread;
    const double high = q3 + 1.5 * spread;
    for (double v : *this) {
        if (v < low || v > high)
            found.append(v);
    }
    return found;
}

// Equal values are neighbours after sorting, so the first pass finds the longest run and the
// second collects every run of that length. 1, 1, 2, 3, 3 gives 1 and 3; when all values differ,
// each one is a mode.
MDataSet MDataSet::modes() const
{
    if (isEmpty())
        return MDataSet {kUndefined};
    const MDataSet s = sorted();
    int longest = 1;
    int run = 1;
    for (int i = 1; i < s.size(); ++i) {
        run = same(s.at(i), s.at(i - 1)) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    MDataSet result;
    run = 1;
    // The index goes one past the end so that the last run is closed and compared like the others.
    for (int i = 1; i <= s.size(); ++i) {
        if (i < s.size() && same(s.at(i), s.at(i - 1))) {
            ++run;
            continue;
        }
        if (run == longest)
            result.append(s.at(i - 1));
        run = 1;
    }
    return result;
}

QList<MValueFrequency> MDataSet::frequencies() const
{
    QList<MValueFrequency> runs;
    const MDataSet s = sorted();
    for (int i = 0; i < s.size(); ++i) {
        if (i > 0 && same(s.at(i), s.at(i - 1)))
            ++runs.last().count;
        else
            runs.append(MValueFrequency {s.at(i), 1});
    }
    return runs;
}

// Counts the places where a value differs from its predecessor in the present order, not the
// distinct values: 1, 1, 2, 1 has two changes. Sort first if the number of distinct values is
// wanted.
int MDataSet::changeCount() const
{
    int changes = 0;
    for (int i = 1; i < size(); ++i)
        changes += same(at(i), at(i - 1)) ? 0 : 1;
    return changes;
}

// Two changes over the three neighbouring pairs of 1, 1, 2, 1 give 2/3; 1 means no two neighbours
// are equal.
double MDataSet::distinctFraction() const
{
    return size() < 2 ? 0.0 : double(changeCount()) / (size() - 1);
}

// The finest step among the values: 0, 200 and 50 report 10000000, 200 and 50, so the result is
// 50. One value without a recognised step makes the whole result -1 and ends the loop.
double MDataSet::resolution() const
{
    if (isEmpty())
        return -1.0;
    double result = valueResolution(at(0));
    for (int i = 1; i < size() && result >= 0.0; ++i)
        result = std::min(result, valueResolution(at(i)));
    return result;
}

// Each statistic is coded in whole hundredths, so 2.5 becomes 250 and differences below that
// precision disappear from the keys built on these codes.
void MDataSet::summaryCodes(
    int& count, int& minimumCode, int& maximumCode, int& medianCode, int& meanCode, int& deviationCode) const
{
    count = size();
    minimumCode = roundToInt(100.0 * minimum());
    maximumCode = roundToInt(100.0 * maximum());
    medianCode = roundToInt(100.0 * median());
    meanCode = roundToInt(100.0 * mean());
    deviationCode = roundToInt(100.0 * standardDeviation());
}

// The outputs after the first are the maximum, median, mean and deviation codes. The first packs
// count and minimum together: 5 values with minimum 1.25 give 5 x 10000 + 125 = 50125. The
// arithmetic is unsigned so that large or negative codes wrap instead of overflowing a signed int.
void MDataSet::duplicateKey(int& a, int& b, int& c, int& d, int& e) const
{
    int count, minimumCode;
    summaryCodes(count, minimumCode, b, c, d, e);
    a = int(quint32(count) * 10000u + quint32(minimumCode));
}

// Different data can share a hash, since it sees only the six rounded codes and wraps at 32 bits.
int MDataSet::summaryHash() const
{
    int codes[6];
    summaryCodes(codes[0], codes[1], codes[2], codes[3], codes[4], codes[5]);
    quint32 hash = quint32(codes[0]);
    for (int i = 1; i < 6; ++i)
        hash = hash * 10u + quint32(codes[i]);
    return int(hash);
}

void MDataSet::sort()
{
    // NaN is ordered after every number. A plain less-than would make NaN equivalent to
    // everything, which breaks the ordering std::sort requires.
    std::sort(begin(), end(), [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
}

MDataSet MDataSet::sorted() const
{
    MDataSet copy(*this);
    copy.sort();
    return copy;
}

int MDataSet::removeAll(const MDataSet& other)
{
    const int before = size();
    for (double o : other)
        erase(std::remove_if(begin(), end(), [o](double v) { return same(v, o); }), end());
    return before - size();
}

// The first of each group of equal values stays, and the survivors keep their order. Only the part
// after position i is searched, and size() is read afresh because the list shrinks during the
// loop.
int MDataSet::removeDuplicates()
{
    const int before = size();
    for (int i = 0; i < size(); ++i) {
        const double kept = at(i);
        erase(std::remove_if(begin() + i + 1, end(), [kept](double v) { return same(v, kept); }), end());
    }
    return before - size();
}

namespace {

// The cumulative whole-number weights of a density on its grid, drawn from once per value.
struct GridTable
{
    int first = 0; // grid point i is (first + i) x step
    double step = 1.0;
    std::vector<quint32> cumulative;
};

// The grid of multiples of step within [minimum, maximum]: its first point as a multiple, and how
// many points it has.
bool gridBounds(double minimum, double maximum, double step, int& first, int& points)
{
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!(step > 0.0) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return false;
    // Rounding goes to the nearest multiple and may land outside the interval, so each end is
    // moved inward if needed. For 0.6 to 2.4 with step 0.5, the ends round to 0.5 and 2.5 and move
    // to 1.0 and 2.0, giving first = 2 and three points.
    double lo = ::roundToMultiple(minimum, step);
    if (lo < minimum)
        lo += step;
    double hi = ::roundToMultiple(maximum, step);
    if (hi > maximum)
        hi -= step;
    first = roundToInt(lo / step);
    const long long count = (long long)roundToInt(hi / step) - first + 1;
    // A grid beyond this is a caller's mistake, not a distribution anyone draws from.
    if (count <= 0 || count > 10000000)
        return false;
    points = int(count);
    return true;
}

// Returns null if the grid is refused, the density is negative or NaN at some point, or the total
// is zero or infinite. A point where evaluation fails just gets weight 0.
std::shared_ptr<const GridTable> makeGridTable(
    const MExpression& density, double minimum, double maximum, double step)
{
    int first = 0;
    int k = 0;
    if (!gridBounds(minimum, maximum, step, first, k))
        return nullptr;
    const char letter = density.soleVariable(0);
    // A density without a letter has one value everywhere: evaluated once, not once per point.
    const bool constant = density.variableCount(true, true) == 0;
    double constantValue = 0.0;
    if (constant && !density.evaluate(constantValue))
        constantValue = 0.0;
    std::vector<double> d(static_cast<size_t>(k), 0.0);
    double total = 0.0;
    for (int i = 0; i < k; ++i) {
        double value = constantValue;
        if (!constant && !density.evaluate(value, letter, (first + i) * step))
            value = 0.0;
        if (std::isnan(value) || value < 0.0)
            return nullptr;
        d[size_t(i)] = value;
        total += value;
    }
    if (!(total > 0.0) || !std::isfinite(total))
        return nullptr;
    auto table = std::make_shared<GridTable>();
    table->first = first;
    table->step = step;
    table->cumulative.resize(static_cast<size_t>(k));
    quint32 running = 0;
    // Scales the weights to fill nearly 31 bits. Rounding adds at most half a unit per point, and
    // taking k off beforehand leaves room for that, so the running total stays below 2^31. Points
    // with a tiny density may round to weight 0 and are then not drawn.
    const double factor = (2147483632.0 - k) / total;
    for (int i = 0; i < k; ++i) {
        running += quint32(roundToInt(d[size_t(i)] * factor));
        table->cumulative[size_t(i)] = running;
    }
    if (running == 0)
        return nullptr;
    return table;
}

// The named densities depend only on their parameters, and a sample is drawn again for every wrong
// answer: their tables are kept (the big grids cost thousands of evaluations each), refusals too.
// The draws from a kept table are the same as from a new one.
std::shared_ptr<const GridTable> cachedGridTable(const QString& key,
    const std::function<MExpression()>& density, double minimum, double maximum, double step)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const GridTable>> tables;
    constexpr int kMaxTables = 1024;
    {
        // The lock covers only the lookup, and the table is built without it so that other threads
        // are not held up. Two threads may build the same table; the later insert replaces an
        // equal one.
        QMutexLocker lock(&mutex);
        const auto found = tables.constFind(key);
        if (found != tables.constEnd())
            return found.value();
    }
    std::shared_ptr<const GridTable> table = makeGridTable(density(), minimum, maximum, step);
    QMutexLocker lock(&mutex);
    // The whole cache is dropped when full. Tables in use survive because callers hold their own
    // shared pointers.
    if (tables.size() >= kMaxTables)
        tables.clear();
    tables.insert(key, table);
    return table;
}

// Seventeen significant digits tell any two different doubles apart. The grid limits are not part
// of the key, so they must follow from the kind, centre, spread and step; a new density needs a
// kind of its own.
QString tableKey(const char* kind, double a, double b, double step)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(kind))
        .arg(a, 0, 'g', 17)
        .arg(b, 0, 'g', 17)
        .arg(step, 0, 'g', 17);
}

bool appendFromTable(MDataSet& values, int count, const GridTable* table, int shift = 0)
{
    if (!table)
        return false;
    const int k = int(table->cumulative.size());
    const quint32 running = table->cumulative.back();
    for (int c = 0; c < count; ++c) {
        const quint32 r = statisticsDrawBelow(running);
        // Finds the first cumulative weight greater than the draw. With cumulative weights 2, 2,
        // 5, draws 0 and 1 give index 0 and draws 2 to 4 give index 2; the middle point has weight
        // 0 and is skipped.
        const auto at = std::upper_bound(table->cumulative.begin(), table->cumulative.end(), r);
        const int index = int(at - table->cumulative.begin());
        values.append((double(table->first) + shift + std::min(index, k - 1)) * table->step);
    }
    return true;
}

// A density that only moves with its centre, drawn on a grid of step over centre + [low, high].  A
// centre on the grid shares one table, kept for centre 0 and moved by whole steps: the home prices
// alone have 481 centres.
bool appendCentredDensity(MDataSet& values, int count, const char* kind, double centre, double spread,
    double step, double low, double high, const std::function<MExpression(double)>& density)
{
    if (!(step > 0.0) || !std::isfinite(centre))
        return false;
    const double steps = centre / step;
    // Only an exact whole number of steps can share the table for centre 0, and the bound keeps
    // the shift within an int. For centre 150 and step 5 the shift is 30, so grid point -2 becomes
    // (-2 + 30) x 5 = 140.
    if (std::fabs(steps) < 1e8 && steps == std::round(steps)) {
        const auto table = cachedGridTable(
            tableKey(kind, 0.0, spread, step), [&] { return density(0.0); }, low, high, step);
        return appendFromTable(values, count, table.get(), int(steps));
    }
    const auto table = cachedGridTable(
        tableKey(kind, centre, spread, step), [&] { return density(centre); }, centre + low, centre + high,
        step);
    return appendFromTable(values, count, table.get());
}

} // namespace

bool MDataSet::appendWeightedValues(
    int count, MExpression density, double minimum, double maximum, double step)
{
    return appendFromTable(*this, count, makeGridTable(density, minimum, maximum, step).get());
}

bool MDataSet::appendUniformValues(int count, double minimum, double maximum, double step)
{
    // The table of a constant density is k equal weights w, so a draw below k w lands at index
    // r / w: the same values as drawing from the table, without building one per call (scatter
    // plots draw x values on fine grids many times per question).
    int first = 0;
    int k = 0;
    if (!gridBounds(minimum, maximum, step, first, k))
        return false;
    const double factor = (2147483632.0 - k) / double(k);
    // Ten points give a weight of 214748362 and a total of 2147483620, so r / weight runs from 0
    // to 9.
    const quint32 weight = quint32(roundToInt(factor));
    const quint32 running = weight * quint32(k);
    if (running == 0)
        return false;
    for (int c = 0; c < count; ++c) {
        const quint32 r = statisticsDrawBelow(running);
        append((double(first) + std::min(int(r / weight), k - 1)) * step);
    }
    return true;
}

// The exponent is k times the squared distance from the centre: a deviation of 2 gives k = -0.125,
// hence -0.5 at one deviation. The grid ends ten deviations out on either side, where the density
// is negligible.
bool MDataSet::appendNormalDensityValues(int count, double mean, double deviation, double step)
{
    if (!(deviation > 0.0))
        return false;
    const double c = 1.0 / (std::sqrt(2.0 * kPi) * deviation);
    const double k = -1.0 / (2.0 * deviation * deviation);
    const auto density = [=](double centre) {
        const MExpression shifted = letterX() - MExpression(centre);
        return MExpression(c) * power(constantE(), MExpression(k) * power(shifted, MExpression(2)));
    };
    return appendCentredDensity(
        *this, count, "normal", mean, deviation, step, -10.0 * deviation, 10.0 * deviation, density);
}

// Draws from the extreme value density that peaks at location and has its long tail to the right;
// location is therefore the mode, not the mean. The standard deviation w is pi x scale / sqrt(6),
// about 12.83 for a scale of 10, and values beyond 3w from location are cut off.
bool MDataSet::appendRightSkewedValues(int count, double location, double scale, double step)
{
    if (!(scale > 0.0))
        return false;
    const auto density = [=](double centre) {
        return extremeValueDensity((letterX() - MExpression(centre)) / MExpression(scale), scale);
    };
    const double w = kPi * scale / std::sqrt(6.0);
    return appendCentredDensity(*this, count, "right", location, scale, step, -3.0 * w, 3.0 * w, density);
}

// Inverts the relation between scale and standard deviation, so a deviation of about 12.83 becomes
// a scale of 10.
bool MDataSet::appendRightSkewedValuesBySpread(int count, double location, double deviation, double step)
{
    return appendRightSkewedValues(count, location, deviation * std::sqrt(6.0) / kPi, step);
}

bool MDataSet::appendLeftSkewedValues(int count, double location, double scale, double step)
{
    if (!(scale > 0.0))
        return false;
    const auto density = [=](double centre) {
        // Here z is (centre - x) / scale, the mirror image of the right-skewed case, which puts
        // the long tail on the left.
        return extremeValueDensity(((-letterX()) - MExpression(-centre)) / MExpression(scale), scale);
    };
    const double w = kPi * scale / std::sqrt(6.0);
    return appendCentredDensity(*this, count, "left", location, scale, step, -3.0 * w, 3.0 * w, density);
}

// Draws each value directly, without a grid table. Note that randomNormal takes the spread before
// the mean.
void MDataSet::appendNormalValues(int count, double mean, double spread, double step)
{
    for (int i = 0; i < count; ++i)
        append(randomNormal(spread, mean, step));
}

// A function of two or more letters gives an empty result. Values where evaluation fails are left
// out, so the result can be shorter than this list and its positions need not match.
MDataSet MDataSet::mappedThrough(MExpression function) const
{
    MDataSet result;
    const int letters = function.variableCount(true, true);
    if (letters >= 2)
        return result;
    const char letter = letters == 1 ? function.soleVariable(0) : 0;
    for (double v : *this) {
        double out = 0.0;
        if (function.evaluate(out, letter, v))
            result.append(out);
    }
    return result;
}

void MDataSet::addNoise(double spread, double step, double floor, int percent)
{
    // Without a given spread, the data's own standard deviation is used, taken before any value
    // changes.
    if (spread <= 0.0)
        spread = standardDeviation();
    if (step <= 0.0) {
        struct Rung
        {
            double above, step;
        };
        static const Rung ladder[] = {{1000000, 10000}, {100000, 1000}, {10000, 100}, {1000, 10}, {100, 1},
            {10, 1}, {1, 0.01}, {0.1, 0.001}, {0.01, 0.0001}};
        // The rungs run from large to small and the first one exceeded wins: a spread of 50 passes
        // 10 and gets step 1, while 5 passes only 1 and gets 0.01. This value remains for spreads
        // of 0.01 or less.
        step = 0.00001;
        for (const Rung& rung : ladder) {
            if (spread > rung.above) {
                step = rung.step;
                break;
            }
        }
    }
    std::vector<double> noise;
    noise.reserve(size_t(size()));
    // One noise value is drawn per entry before any chance is rolled, even for entries that end up
    // unchanged. Merging the loops would interleave the two kinds of draw.
    for (int i = 0; i < size(); ++i)
        noise.push_back(randomNormal(spread, 0.0, step));
    for (int i = 0; i < size(); ++i) {
        if (!percentChance(percent))
            continue;
        double& v = (*this)[i];
        v += noise[size_t(i)];
        // The floor applies only to entries that received noise; one already below it and passed
        // over stays as it was.
        if (v < floor)
            v = floor;
    }
}

void MDataSet::jitter(double fraction, double step)
{
    for (double& x : *this) {
        // The largest shift is a fraction of the value itself, counted in thousandths: x = 8 with
        // fraction 0.25 gives e = 2000, a shift between -2 and 2. Zero stays put.
        const int e = floorToInt(x * fraction * 1000.0);
        x += randomInt(-e, e, false) / 1000.0;
        if (step > 0.0)
            x = roundDecimalToMultiple(x, step);
    }
}

void MDataSet::addNormalNoise(double mean, double spread)
{
    for (double& x : *this)
        x += randomNormal(spread, mean, 0.1);
}

void MDataSet::multiplyByNoise(double percent)
{
    // A percent of 5 multiplies each value by a normal factor around 1 with spread 0.05, so larger
    // values move further.
    for (double& x : *this)
        x *= randomNormal(percent / 100.0, 1.0, 0.00001);
}

void MDataSet::roundToMultiple(double step)
{
    for (double& x : *this)
        x = roundDecimalToMultiple(x, step);
}

void MDataSet::roundToSignificantDigits(int digits)
{
    // The leading colons are needed: inside the class the plain name finds this method and hides
    // the free function.
    for (double& x : *this)
        x = ::roundToSignificantDigits(x, digits);
}

void MDataSet::scale(double factor)
{
    for (double& x : *this)
        x *= factor;
}
