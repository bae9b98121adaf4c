#pragma once
// The settings and options dialog of the visualizing-data topic: the size of the data set, whether
// the list is sorted, the chart to draw and how the data are given.
#include "framework/dialogs/mtopicoptions.h"

struct MRepresentingDataSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    enum Size : qint32 { Small = 0, Medium = 1, Large = 2 };
    enum Chart : qint32 { DotPlot = 0, StemAndLeafPlot = 1, BoxAndWhiskerPlot = 2 };
    enum Presentation : qint32 { ListOfNumbers = 0, Tabular = 1, Either = 2 };

    qint32 m_nQuestionType = 0;
    qint32 m_nDataSize = Medium;
    qint32 m_bSortData = 0;
    qint32 m_nChartKind = DotPlot;
    qint32 m_nDataPresentation = Either;
};

class MRepresentingDataOptions : public MTopicOptions<MRepresentingDataSettings>
{
public:
    explicit MRepresentingDataOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
};
