#pragma once
// The settings and options dialog of the centre-and-spread topic: the size of the data set, whether
// lists and tables are sorted, the ways the data may be given and the measures to find.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MCenterAndSpreadSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    enum Size : qint32 { Small = 0, Medium = 1, Large = 2 };
    enum Given : int {
        List,
        Table,
        DotPlot,
        StemAndLeafPlot,
        BarGraph,
        LineGraph,
        FrequencyTable,
        kGivenCount
    };
    enum Measure : int {
        Mode,
        Median,
        Mean,
        Range,
        LowerQuartile,
        UpperQuartile,
        InterquartileRange,
        MeanAbsoluteDeviation,
        kMeasureCount
    };

    qint32 m_nQuestionType = 0;
    qint32 m_nDataSize = Medium;
    qint32 m_bSortData = 0;
    qint32 m_bGiven[kGivenCount] = {1, 1, 1, 0, 0, 0, 0};
    qint32 m_bFind[kMeasureCount] = {0, 1, 1, 0, 0, 0, 0, 0};

    // At least one way of giving the data (the list) and one measure (the mode); a line graph alone
    // shows a series in time order, which is never sorted.
    void normaliseRules();
    int measureCount() const;
    bool onlyLineGraph() const;
};

class MCenterAndSpreadOptions : public MTopicOptions<MCenterAndSpreadSettings>
{
public:
    explicit MCenterAndSpreadOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QCheckBox* m_sort = nullptr;
    QCheckBox* m_given[kGivenCount] = {};
    QCheckBox* m_find[kMeasureCount] = {};
};
