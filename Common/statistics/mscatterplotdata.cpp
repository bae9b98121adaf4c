/*
 * Draws random scatter-plot points that show a wanted trend, or none, by trial and rejection.
 * generate() runs one of four generators per attempt; each works in raw units up to about 100,000,
 * adds noise where a curve is wanted, and scales and rounds at the end. A generator reports
 * through two shared fields: rejected for an unusable draw, and trendWanted for the check to make
 * on it. generate() then applies its range and duplicate limits and runs that check, which
 * compares the r-squared values of competing regressions on the finished points. The result stays
 * in xValues and yValues, where equal indices belong together.
 */
#include "Common/statistics/mscatterplotdata.h"

#include "Common/statistics/mregression.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/numbers/mrandomdraws.h"
#include "graphs/mparabola.h"
#include "objects/mbinaryrelation.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A scale of 0.1, 1, 10, 100 or 1000 with the chances 14, 18, 27, 23 and 18 %.
double drawScale()
{
    // r runs from 1 to 100 and is compared with the running totals 14, 32, 59 and 82. For example
    // r = 40 gives k = 2 and the scale 10^1 = 10.
    const int r = programRand() % 100 + 1;
    const int k = r <= 14 ? 0 : r <= 32 ? 1 : r <= 59 ? 2 : r <= 82 ? 3 : 4;
    return std::pow(10.0, k - 1);
}

MExpression power(const MExpression& base, const MExpression& exponent)
{
    return MExpression(MExpression::Power, new MExpression(base), new MExpression(exponent));
}

// The letter x, read once per thread (workers generate side by side): every attempt builds its
// curve on it.
const MExpression& letterX()
{
    static thread_local const MExpression x("x");
    return x;
}

// Weights of at most 2,000,000,000 in sum, halved together.
int weightedPick(std::vector<quint32>& d)
{
    // Summed in 64 bits, since two weights at the cap of gap() already overflow 32.
    auto sum = [&d] {
        quint64 s = 0;
        for (quint32 v : d)
            s += v;
        return s;
    };
    // Halving keeps the proportions apart from the fractions dropped, so a weight of 1 becomes 0.
    // The weights 4294967295 and 100 end as 1073741823 and 25 after two rounds.
    while (sum() > 2000000000ull) {
        for (quint32& v : d)
            v /= 2;
    }
    return statisticsWeightedIndex(d.data(), int(d.size()));
}

// The distance between two curve values as a whole-number weight: 12.9 gives 12. Infinite, NaN and
// oversized distances get the largest weight, because converting them to quint32 directly is
// undefined.
quint32 gap(double a, double b)
{
    const double d = std::fabs(a - b);
    return d >= 4294967295.0 || !std::isfinite(d) ? 4294967295u : quint32(d);
}

} // namespace

MScatterPlotData::MScatterPlotData()
{
    initialize();
}

MScatterPlotData::~MScatterPlotData() = default;

void MScatterPlotData::initialize()
{
    xValues.clear();
    yValues.clear();
    // These draws take random numbers in a fixed order; exchanging them changes the data that a
    // given random sequence produces.
    xScale = drawScale();
    yScale = drawScale();
    xPrecision = randomInt(1, 2);
    yPrecision = randomInt(1, 2);
    pointCount = 10;
    // 1 asks for a rising trend, -1 for a falling one, 2 for either, and 0 for no trend at all.
    direction = 1;
    // 1 selects the quadratic generator, 2 the exponential one, and other values the linear one;
    // it is ignored when direction is 0.
    modelKind = 0;
    skipLogarithmic = true;
}

// Redraws until all x are in range and the smallest is at most 0.3 of the largest: 20000 with
// 90000 passes, 40000 with 90000 does not. The kind of distribution is drawn once, before the
// loop, so retries do not favour the kind that passes more easily. If no attempt passes, the last
// draw stays.
void MScatterPlotData::drawRawXValues()
{
    const bool uniform = percentChance(63);
    // Almost every draw passes at once; the bound only keeps a broken generator from hanging.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        xValues.clear();
        if (uniform)
            xValues.appendUniformValues(pointCount, 0, 100000, 1);
        else
            xValues.appendNormalValues(pointCount, 50000, 24000, 1);
        // A normal draw can pass the axis's ten units, which the scales do not reach.
        if (xValues.minimum() > 0 && xValues.maximum() <= 100000
            && xValues.minimum() / xValues.maximum() <= 0.3)
            return;
    }
}

// 10000 raw units become one xScale, so the raw range spans ten. With xScale 10 and precision 2,
// raw 43210 becomes 43.21 and is rounded to a multiple of 1; with precision 1 the multiple is 10.
// Small values can round to 0, which generate() checks for afterwards.
void MScatterPlotData::scaleXValues()
{
    xValues.scale(xScale / 10000);
    xValues.roundToMultiple(xScale / std::pow(10.0, xPrecision - 1));
}

void MScatterPlotData::scaleYValues()
{
    yValues.scale(yScale / 10000);
    yValues.roundToMultiple(yScale / std::pow(10.0, yPrecision - 1));
}

// With direction 2 each call tosses again, so a generator must ask once and keep to the answer.
bool MScatterPlotData::decreasing()
{
    return direction == -1 || (direction == 2 && percentChance(50));
}

// x and y are drawn independently. Chance can still line them up, so showsNoTrend has to confirm
// the result.
void MScatterPlotData::generateNoTrend()
{
    drawRawXValues();
    if (percentChance(63))
        yValues.appendUniformValues(pointCount, 0, 100000, 1);
    else
        yValues.appendNormalValues(pointCount, 50000, 24000, 1);
    scaleXValues();
    scaleYValues();
    rejected = yValues.minimum() <= 0;
    trendWanted = &MScatterPlotData::showsNoTrend;
}

void MScatterPlotData::generateLinear()
{
    drawRawXValues();
    // y0 and y1 are the line's heights at the two ends of the raw range, with y0 at most 0.3 of
    // y1. The limit 25000 keeps the lower bound of y1 within range: 25000 / 0.3 rounds up to
    // 83334.
    const int y0 = randomInt(0, 25000);
    const int y1 = randomInt(ceilToInt(y0 / 0.3), 100000);
    double slope = (y1 - y0) / 100000.0;
    double intercept = y0;
    // A falling line swaps the ends: y0 = 20000 and y1 = 70000 give slope -0.5 from 70000 instead
    // of 0.5 from 20000.
    if (decreasing()) {
        slope = (y0 - y1) / 100000.0;
        intercept = y1;
    }
    const MExpression model = MExpression(slope) * letterX() + MExpression(intercept);
    yValues = xValues.mappedThrough(model);
    yValues.addNormalNoise(0, 2500);
    // Where the noise pushed a point to 0 or below, the point goes back onto the line itself.
    for (int i = 0; i < yValues.size() && i < xValues.size(); ++i) {
        double v = 0;
        if (yValues.at(i) <= 0 && model.evaluateAt(xValues.at(i), v, 'x'))
            yValues[i] = v;
    }
    scaleXValues();
    scaleYValues();
    rejected = xValues.size() != yValues.size() || yValues.minimum() <= 0;
    trendWanted = &MScatterPlotData::showsLinearTrend;
}

// Four x in separate bands, so they are distinct and span the axis; that is enough points for the
// first parabola fit in placeExtraPoints.
void MScatterPlotData::appendStartingXValues()
{
    xValues.append(randomInt(2000, 8000));
    xValues.append(randomInt(22000, 32000));
    xValues.append(randomInt(60000, 70000));
    xValues.append(randomInt(92000, 98000));
}

// Adds one x per round, preferring places where the wanted curve and its rival, both fitted to the
// points so far, lie far apart; there a point tells the two best. Kind 1 sets a parabola against a
// line, other kinds an exponential against a parabola.
void MScatterPlotData::placeExtraPoints(const MExpression& f, int kind)
{
    const int wanted = std::max(4, int(pointCount));
    // The curve's value at each x, kept as the points grow: only the new x is evaluated each round
    // (an x where the curve has no value gives no y, as when the whole list is mapped).
    const int letters = f.variableCount(true, true);
    const char letter = letters == 1 ? f.soleVariable(0) : 0;
    QList<double> values;
    QList<bool> defined;
    while (xValues.size() < wanted) {
        yValues.clear();
        for (int i = 0; i < xValues.size(); ++i) {
            // values and defined run parallel to xValues. The cache holds because this loop only
            // appends to xValues and never changes or reorders it.
            if (i == values.size()) {
                double out = 0.0;
                defined.append(letters < 2 && f.evaluate(out, letter, xValues.at(i)));
                values.append(out);
            }
            if (defined.at(i))
                yValues.append(values.at(i));
        }
        std::vector<quint32> d;
        if (kind == 1) {
            const MQuadraticRegression q(&yValues, &xValues);
            // Without a fit there are no gaps to weigh, so a random x is added instead; the list
            // grows in each round either way, and the loop ends.
            if (!q.fitted()) {
                xValues.append(randomInt(5000, 95000));
                continue;
            }
            const MLinearRegression l(&yValues, &xValues);
            for (int k = 1; k <= 10; ++k)
                d.push_back(gap(q.evaluate(10000.0 * k), l.evaluate(10000.0 * k)));
            // Index 0 stands for x = 10000, so picking index 2 adds 30000.
            xValues.append(10000.0 * (weightedPick(d) + 1));
        } else {
            const MExponentialRegression e(&yValues, &xValues);
            if (!e.fitted()) {
                xValues.append(randomInt(5000, 95000));
                continue;
            }
            const MQuadraticRegression q(&yValues, &xValues);
            for (int k = 1; k <= 20; ++k)
                d.push_back(gap(e.evaluate(5000.0 * k), q.evaluate(5000.0 * k)));
            xValues.append(5000.0 * (weightedPick(d) + 1));
        }
    }
}

// Moves the points off the round grid that placeExtraPoints uses. A shift is redrawn until x lands
// strictly between 1000 and 99000; if none fits, x stays as it is. The y values must be computed
// after this.
void MScatterPlotData::jitterXValues()
{
    for (double& x : xValues) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const double n = randomNormal(2000, 0, 1);
            if (1000 < x + n && x + n < 99000) {
                x += n;
                break;
            }
        }
    }
}

void MScatterPlotData::generateQuadratic()
{
    int s;
    if (direction == 2) {
        s = randomInt(1, 6);
    } else {
        const int r = programRand() % 100 + 1;
        // Shapes 2 and 5 climb from a low start to a high vertex on the right, shapes 3 and 6
        // descend to a low one. Shapes 1 and 4, with the vertex near the middle, come up only for
        // direction 2.
        s = direction == 1 ? (r <= 50 ? 2 : 5) : (r <= 50 ? 3 : 6);
    }
    int p, vy, vx;
    if (s == 1 || s == 4) {
        p = randomInt(2000, 12000);
        vy = randomInt(80000, 95000);
        vx = randomInt(45000, 55000);
    } else if (s == 2 || s == 6) {
        p = randomInt(2000, 12000);
        vy = randomInt(80000, 90000);
        vx = randomInt(75000, 85000);
    } else {
        p = randomInt(88000, 98000);
        vy = randomInt(10000, 20000);
        vx = randomInt(75000, 85000);
    }
    // Shapes 4 to 6 are turned upside down: shape 5 with p = 90000 and vy = 15000 starts at 10000
    // and peaks at 85000.
    if (s > 3) {
        p = 100000 - p;
        vy = 100000 - vy;
    }
    MParabola parabola;
    if (!parabola.setFromVertexAndPoint(MPoint(vx, vy), MPoint(0, p))) {
        rejected = true;
        return;
    }
    MEquation solved;
    parabola.explicitEquation(solved);
    const MExpression f = solved.rightSide();
    appendStartingXValues();
    placeExtraPoints(f, 1);
    jitterXValues();
    // placeExtraPoints left y values for the x before the jitter, so the curve is mapped afresh.
    yValues = xValues.mappedThrough(f);
    yValues.addNormalNoise(0, 1000);
    scaleXValues();
    scaleYValues();
    rejected = xValues.size() != yValues.size() || yValues.minimum() <= 0;
    trendWanted = &MScatterPlotData::showsQuadraticTrend;
}

void MScatterPlotData::generateExponential()
{
    const bool down = decreasing();
    const int a = randomInt(2000, 10000);
    const int b = randomInt(25000, 35000);
    // Chosen so that the curve starts at a for x = 0 and reaches 90000 at x = b. With a = 9000 and
    // b = 30000 it grows tenfold per 30000 units, to 9,000,000 at x = 90000.
    const double base = std::exp(std::log(90000.0 / a) / b);
    const MExpression f = MExpression(double(a)) * power(MExpression(base), letterX());
    appendStartingXValues();
    placeExtraPoints(f, 2);
    jitterXValues();
    yValues = xValues.mappedThrough(f);
    yValues.addNormalNoise(0, 1000);
    // Mirroring x turns growth into decay; y keeps its values and its noise.
    if (down) {
        for (double& x : xValues)
            x = 100000 - x;
    }
    scaleXValues();
    scaleYValues();
    const int r = randomInt(1, 3);
    // Noise or rounding can leave y at 0 or below, where the exponential fit has no logarithm.
    // Such points get r tenths of yScale, for example 2 when r = 2 and yScale = 10.
    for (double& y : yValues) {
        if (y <= 0)
            y = r * yScale / 10;
    }
    rejected = xValues.size() != yValues.size() || yValues.minimum() <= 0;
    trendWanted = &MScatterPlotData::showsExponentialTrend;
}

// Gives the r-squared of each model, or false when one cannot be fitted; the outputs may then be
// unset, so callers test the result first. The exponential figure measures ln y, not y.
bool MScatterPlotData::fits(double& linear, double& quadratic, double& exponential, double& logarithmic) const
{
    const MLinearRegression l(&yValues, &xValues);
    const MQuadraticRegression q(&yValues, &xValues);
    const MExponentialRegression e(&yValues, &xValues);
    if (!l.fitted() || !q.fitted() || !e.fitted())
        return false;
    linear = l.rSquared();
    quadratic = q.rSquared();
    exponential = e.rSquared();
    logarithmic = 0;
    if (!skipLogarithmic) {
        const MLogarithmicRegression g(&yValues, &xValues);
        if (!g.fitted())
            return false;
        logarithmic = g.rSquared();
    }
    return true;
}

// A parabola includes the line as a special case, so its r-squared is not lower apart from
// rounding. The rivals may therefore be up to 2 % better: l = 0.80 allows 0.816.
bool MScatterPlotData::showsLinearTrend() const
{
    double l, q, e, g;
    if (!fits(l, q, e, g))
        return false;
    return l >= 0.75 && q <= 1.02 * l && e <= 1.02 * l && (skipLogarithmic || g <= 1.02 * l);
}

// The parabola must beat each rival by a factor of 1.2: q = 0.96 allows the line at most 0.80.
bool MScatterPlotData::showsQuadraticTrend() const
{
    double l, q, e, g;
    if (!fits(l, q, e, g))
        return false;
    return q >= 0.9 && 1.2 * l <= q && 1.2 * e <= q && (skipLogarithmic || 1.2 * g <= q);
}

bool MScatterPlotData::showsExponentialTrend() const
{
    double l, q, e, g;
    if (!fits(l, q, e, g))
        return false;
    return e >= 0.9 && 1.2 * l <= e && 1.2 * q <= e && (skipLogarithmic || 1.2 * g <= e);
}

bool MScatterPlotData::showsNoTrend() const
{
    double l, q, e, g;
    if (!fits(l, q, e, g))
        return false;
    return l <= 0.1 && q <= 0.1 && e <= 0.1 && (skipLogarithmic || g <= 0.1);
}

bool MScatterPlotData::generate()
{
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // Cleared for each attempt, since a generator can return early without setting
        // trendWanted.
        rejected = false;
        trendWanted = nullptr;
        xValues.clear();
        yValues.clear();
        if (direction == 0)
            generateNoTrend();
        else if (modelKind == 1)
            generateQuadratic();
        else if (modelKind == 2)
            generateExponential();
        else
            generateLinear();
        // Written as !(minimum > 0) so that a NaN is turned away too, along with an x rounded to
        // 0.
        if (rejected || xValues.isEmpty() || yValues.isEmpty() || !(xValues.minimum() > 0))
            continue;
        const double low = yValues.minimum(), high = yValues.maximum();
        // The limit counts pairs: two separate coincidences pass, but three points on one spot
        // make 3 pairs and do not.
        if (low / high > 0.3 || high > 21000000 || (0 < high && high < 0.5) || countDuplicatePoints() > 2)
            continue;
        // The fits draw nothing, so they are made last, only for points that pass the rest.
        if (trendWanted && !(this->*trendWanted)())
            continue;
        return true;
    }
    // After the last failed attempt no rejected points are left for the caller to pick up.
    xValues.clear();
    yValues.clear();
    return false;
}

// Sorts whole points, so each y stays with its x, and equal x are ordered by y: (3, 5), (1, 9),
// (3, 2) become (1, 9), (3, 2), (3, 5). Lists that are empty or differ in length are left
// untouched.
bool MScatterPlotData::sortByX()
{
    if (xValues.size() != yValues.size() || xValues.isEmpty())
        return false;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < xValues.size(); ++i)
        points.emplace_back(xValues.at(i), yValues.at(i));
    std::stable_sort(points.begin(), points.end());
    for (int i = 0; i < xValues.size(); ++i) {
        xValues[i] = points[size_t(i)].first;
        yValues[i] = points[size_t(i)].second;
    }
    return true;
}

// Compares each pair of points once, so four points on one spot count as 6. If the lists differ in
// length, the surplus entries are ignored.
int MScatterPlotData::countDuplicatePoints() const
{
    const int n = std::min(xValues.size(), yValues.size());
    int pairs = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (approxEqual(xValues.at(i), xValues.at(j), 4.0)
                && approxEqual(yValues.at(i), yValues.at(j), 4.0))
                ++pairs;
        }
    }
    return pairs;
}
