#pragma once
// A list of real numbers and the descriptive statistics a worksheet asks about, plus the random
// draws that make believable measurements.  Population variance and deviation (divided by n);
// quartiles by halves: the middle value of an odd count belongs to neither half.  Values are equal
// by approxEqual (factor 4); orderings are exact.  An undefined statistic is kUndefined (-99), but a
// count is never undefined: an empty set counts 0.
//
// One thread at a time; the random members draw from the calling thread's sequence, the weighted
// draw from the statistics engine.
#include <QList>

class MExactRatio;
class MExpression;

struct MValueFrequency
{
    double value = 0.0; // the first value of the run
    qint32 count = 0;
};

class MDataSet : public QList<double>
{
public:
    static constexpr double kUndefined = -99.0;

    MDataSet() = default;
    MDataSet(std::initializer_list<double> values)
        : QList<double>(values)
    {
    }

    bool contains(double x) const;
    // Values equal to x; 0 for an empty set.
    int countOf(double x) const;
    // Every value a whole number (isNearInteger, factor 400); true for an empty set.
    bool allIntegers() const;
    // No infinity and no NaN: the charts draw nothing else.
    bool allFinite() const;

    double sum() const;
    double mean() const;
    double minimum() const;
    double maximum() const;
    double range() const;
    double meanAbsoluteDeviation() const;
    // The two of the decimals the values print as, exactly: what a key rounds.  Invalid when empty,
    // when a value has no short decimal, or past 128 bits.
    MExactRatio exactMean() const;
    MExactRatio exactMeanAbsoluteDeviation() const;
    // Population variance and standard deviation.
    double variance() const;
    double standardDeviation() const;
    double median() const;
    // 1, 2 (the median) or 3; quartiles 1 and 3 need two values.
    double quartile(int which) const;
    // 0 when the quartiles are undefined.
    double interquartileRange() const;
    // Values strictly beyond 1.5 interquartile ranges of the quartiles given, in list order; none
    // when not enabled or with fewer than three values.
    MDataSet outliers(bool enabled, double q1, double q3) const;
    // The values of the longest runs of equal sorted values, ascending; [-99] for an empty set.
    MDataSet modes() const;
    QList<MValueFrequency> frequencies() const;
    // Neighbours in list order that differ, and that count over n - 1.
    int changeCount() const;
    double distinctFraction() const;
    // The smallest valueResolution of the values; -1 as soon as one value has none, and when empty.
    double resolution() const;

    // Codes that tell two data sets apart for duplicate questions: 100 x each statistic, rounded.
    void summaryCodes(int& count, int& minimum, int& maximum, int& median, int& mean, int& deviation) const;
    void duplicateKey(int& a, int& b, int& c, int& d, int& e) const;
    int summaryHash() const;

    // Ascending; a NaN sorts after every number, so a damaged value cannot break the ordering.
    void sort();
    MDataSet sorted() const;
    // Removes every value equal to one of other's; the number removed.
    int removeAll(const MDataSet& other);
    // Keeps the first of every group of equal values; the number removed.
    int removeDuplicates();

    // Random values (the step is the grid every value lies on).  The weighted draw samples the
    // density (an expression in one letter, or a constant) on the multiples of step inside
    // [minimum, maximum]; it appends nothing and returns false when the interval holds no grid
    // point, or the density is negative, not a number, or zero everywhere on the grid.
    bool appendWeightedValues(int count, MExpression density, double minimum, double maximum, double step);
    bool appendUniformValues(int count, double minimum, double maximum, double step);
    bool appendNormalDensityValues(int count, double mean, double deviation, double step);
    // Largest-extreme-value density (long right tail) of location and scale, over location +- 3 sd.
    bool appendRightSkewedValues(int count, double location, double scale, double step);
    bool appendRightSkewedValuesBySpread(int count, double location, double deviation, double step);
    bool appendLeftSkewedValues(int count, double location, double scale, double step);
    // randomNormal(spread, mean, step), one value at a time.
    void appendNormalValues(int count, double mean, double spread, double step);

    // f(x) for the values; values where f has no value are left out, and a function of two or more
    // letters gives an empty set.
    MDataSet mappedThrough(MExpression function) const;
    // Normal noise on about percent % of the values; a changed value stays at or above floor.  A
    // spread <= 0 is the standard deviation, a step <= 0 follows from the spread.
    void addNoise(double spread, double step, double floor, int percent);
    // Moves each value by whole thousandths, at most fraction x the value, then rounds to step > 0.
    void jitter(double fraction, double step);
    void addNormalNoise(double mean, double spread);
    void multiplyByNoise(double percent);
    // Each value's decimal rounded to the step's, halves away from zero (2.55 to 0.1 is 2.6).
    void roundToMultiple(double step);
    void roundToSignificantDigits(int digits);
    void scale(double factor);
};

// The quartiles of values already sorted ascending; the median needs one value, quartiles 1 and 3 two.
double quartileOfSorted(int which, const MDataSet& sortedValues);

// The coarsest unit of which |x| is a whole multiple: 10,000,000 for 0; for whole numbers the power
// of ten of the trailing zeros (times 2, 25 or 5 by the last remaining digits); 0.5, 0.25 or 0.1 for
// such fractions; -1 otherwise.
double valueResolution(double x);

// Index i drawn with probability weights[i] / sum from the statistics engine; 0 for a zero sum.
// The sum is taken in 32 bits, as the callers keep it below 2^31.
int statisticsWeightedIndex(const quint32* weights, int count);
