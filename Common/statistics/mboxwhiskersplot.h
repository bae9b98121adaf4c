#pragma once
// The five-number summary over a number line: a box from the first to the third quartile (halves
// method) split at the median, which reaches out of the box and is drawn heavier so that a median
// on a quartile still shows, whiskers to the most extreme values that are not outliers, and a dot
// for each distinct outlier.  Needs four values.
#include "Common/statistics/mchart.h"

class MBoxWhiskersPlot : public MOneAxisChart
{
public:
    explicit MBoxWhiskersPlot(const MDataSet* values);

    bool build();

    qint32 markOutliers = 1;
    qint32 boxGap = 72; // above the number line's figure, labels included
    qint32 boxHeight = 360;
    qint32 medianReach = 45; // beyond the box's top and bottom
    qint32 medianWidth = 30;
    // A number line reaching these whole numbers as well, shared by plots drawn side by side;
    // ignored unless scaleHigh is above scaleLow.
    qint32 scaleLow = 0;
    qint32 scaleHigh = 0;
};

// One dot per value stacked over its position on a number line.
class MDotPlot : public MOneAxisChart
{
public:
    explicit MDotPlot(const MRealWorldData* data);
    explicit MDotPlot(const MDataSet* values);

    bool build();
    // Inches of number line that give every column of dots its room.
    double suggestedWidth() const;
    bool willBeCrowded() const;

    qint32 dotBase = 72;
    qint32 dotSize = 180;
    qint32 dotGap = 45;
    qint32 axisOverhang = 185;
    // As for the box plot: a number line shared with other plots.
    qint32 scaleLow = 0;
    qint32 scaleHigh = 0;

private:
    void numberLineEnds(int& lo, int& hi) const;
};
