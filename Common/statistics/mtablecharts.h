#pragma once
// Charts drawn as tables: the stem-and-leaf plot with its key, the frequency table, and the data
// list (bare values in rows, or label and value pairs in side-by-side groups).
//
// Stems are sign-aware: a negative value above -10 leaf units sits in the stem "-0", apart from
// the positive values of stem 0, and a data set no leaf unit suits is refused rather than drawn
// with a unit of 0.
#include "Common/statistics/mchart.h"
#include "foundation/painting/mintrect.h"

#include <limits>

class MStemAndLeafPlot : public MChart
{
public:
    explicit MStemAndLeafPlot(const MDataSet* values);
    explicit MStemAndLeafPlot(const MRealWorldData* data);

    // The power of ten from 1e-7 to 1e5 whose stem count is nearest 7 (ties to the smaller); 0 when
    // none gives 1 to 13 stems.
    double chooseLeafUnit() const;
    bool build();
    // The crowding tests of build, answered before building; true when no unit suits the values.
    bool isUnsuitable() const;

    double leafUnit = -1.0; // 0 or below: chosen by build
    // Plots drawn side by side share their stems and their key: the stems reach these values as
    // well, and the key reads out keyValue (where it has a non-zero leaf and stem); NaN for none.
    double scaleLow = kNone;
    double scaleHigh = kNone;
    double keyValue = kNone;
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

private:
    bool countStems(double unit, int& stems, int& zeros) const;
};

class MFrequencyTable : public MChart
{
public:
    explicit MFrequencyTable(const MRealWorldData* data);
    explicit MFrequencyTable(const MDataSet* values);

    bool build();
    // The counts too even, too few changes between them, or mostly 1.
    bool isUnsuitable() const;
    static QString tr(const char* text);
};

class MDataList : public MChart
{
public:
    explicit MDataList(const MDataSet* values);
    explicit MDataList(const MRealWorldData* data);

    // Caller owns the result; null when it cannot be made.
    MShape* buildTable(int columns) const;
    MShape* buildPairedTable(int groups) const;
    // The most columns (groups) that stay narrower than the limit, moved into the chart.
    bool layoutToWidth(double maxWidthInches);
    bool layoutWithColumns(int columns);
    void addTitle();

    qint32 valueAlignment = 3;
    qint32 labelAlignment = 1;
    qint32 entryFontSize = 10;
    bool decimalText = true;
    qint32 orientation = 1;
    MIntRect entryMargins {36, 36, 36, 36};

private:
    void takeLayout(MShape* layout);
};
