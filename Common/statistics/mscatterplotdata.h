#pragma once
// Random two-variable data that shows a requested trend (none, linear, quadratic, exponential) in a
// requested direction, on a random power-of-ten scale.  Values are made on a raw scale of 0 to
// 100,000 and mapped to the scale at the end.  Every attempt is judged by fitting the competing
// models: the requested one must win by fixed r-squared margins, or the attempt is thrown away.
//
// One object per question-set copy, used by one thread at a time.
#include "Common/statistics/mdataset.h"

class MExpression;

class MScatterPlotData
{
public:
    // Attempts before generate gives up; an accepted set comes long before this.
    static constexpr int kMaxAttempts = 20000;

    MScatterPlotData();
    virtual ~MScatterPlotData();

    // Empties the lists, draws new scales and precisions, and resets the settings.
    void initialize();
    // New points for the current settings and scales; false (lists emptied) when no attempt passed.
    bool generate();
    // By x, ties by y; false when the lists differ in length or are empty.
    bool sortByX();
    // Pairs of points with equal x and equal y.
    int countDuplicatePoints() const;

    bool showsNoTrend() const;
    bool showsLinearTrend() const;
    bool showsQuadraticTrend() const;
    bool showsExponentialTrend() const;

    MDataSet xValues;
    MDataSet yValues;
    double xScale = 1.0;
    double yScale = 1.0;
    qint32 xPrecision = 1;
    qint32 yPrecision = 1;
    qint32 pointCount = 10;
    qint32 direction = 1; // -1 down, 0 no trend, 1 up, 2 either
    qint32 modelKind = 0; // 0 linear, 1 quadratic, 2 exponential
    bool skipLogarithmic = true;
    bool rejected = false;

private:
    // The trend test the last attempt must pass, made by generate after the cheaper checks.
    bool (MScatterPlotData::*trendWanted)() const = nullptr;

    void drawRawXValues();
    void scaleXValues();
    void scaleYValues();
    void generateNoTrend();
    void generateLinear();
    void generateQuadratic();
    void generateExponential();
    bool decreasing();
    void appendStartingXValues();
    // Extra x values where the requested curve and its nearest rival differ most.
    void placeExtraPoints(const MExpression& f, int kind);
    void jitterXValues();
    // The r-squared of each model; false when one that is needed cannot be fitted.
    bool fits(double& linear, double& quadratic, double& exponential, double& logarithmic) const;
};
