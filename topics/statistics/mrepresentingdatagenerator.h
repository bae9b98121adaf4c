#pragma once
// Visualizing data: a data set from the built-in collection given as a list or table of values, and
// its dot plot, stem-and-leaf plot or box-and-whisker plot to draw.  The wrong choices are the chart
// of the data moved by noise, never below the smallest value, each showing other data than the key
// and the rest, and all five drawn on one scale.
#include "Common/statistics/mrealworlddata.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/statistics/mrepresentingdataoptions.h"

#include <QList>

#include <limits>
#include <vector>

class MShape;

class MRepresentingDataGeneratorQMR
    : public MTopicGenerator<MRepresentingDataSettings, MRepresentingDataOptions>
{
    KELBOR_DECLARE_SERIAL(MRepresentingDataGeneratorQMR)
public:
    MRepresentingDataGeneratorQMR();

    MQuestion* generateQuestion() override;

    CString descriptionText() const;
    // Fills data for the chart kind; false when no fit data set was found within the draws.
    bool chooseData(MRealWorldData& data);
    // What the choices of one question share: the values every chart reaches (none while high is
    // below low) and, for stem-and-leaf plots, the leaf unit and the value their key reads out.
    struct Scale
    {
        double low = 0.0;
        double high = -1.0;
        double leafUnit = 0.0;
        double keyValue = std::numeric_limits<double>::quiet_NaN();
    };
    // The scale of the key's values and the others, with the key's leaf unit.
    Scale scaleOf(const MDataSet& key, const std::vector<MDataSet>& others) const;
    // Whether the charts of a and b on the scale show different data to a reader.
    bool showApart(const MDataSet& a, const MDataSet& b, const Scale& scale) const;
    // The chart of values, no wider than maxInches for a dot plot; null when it cannot be drawn.
    MShape* chartOf(const MDataSet& values, double maxInches) const;
    MShape* chartOf(const MDataSet& values, double maxInches, const Scale& scale) const;
    // The values of the next wrong choice: working moved by noise, from values half of the time and
    // else further from where it was, never below the smallest of values; whole for a dot plot.
    void moveForWrongChoice(const MDataSet& values, MDataSet& working) const;

private:
    static double keyValueOf(const MDataSet& values, double unit);

    QList<int> m_recentSets; // newest first, at most 5
};
