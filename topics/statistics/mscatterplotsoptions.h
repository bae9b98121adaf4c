#pragma once
// The settings and options dialog of the scatter-plot topic: what the student does with the points
// (draw them, describe the correlation, name the relationship, fit a line), how many points there
// are, whether a graph is given and whether the points are sorted.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MScatterPlotsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // A file keeps what it holds (the correlation preset's graph box among it); each question
    // applies the rules below.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    enum Size : qint32 { Small = 0, Medium = 1, Large = 2 };

    qint32 m_nQuestionType = 0;
    qint32 m_bConstruct = 1;
    qint32 m_bDescribeCorrelation = 1;
    qint32 m_bStateModelType = 1;
    qint32 m_bFitLine = 0;
    qint32 m_nDataSize = Medium;
    qint32 m_bProvideGraph = 1;
    qint32 m_bSortData = 1;

    // At least one thing to do (drawing the plot); a graph is given only to draw on or beside a
    // table whose line is fitted.
    void normaliseRules();
    // The points of a size: 6, 10 or 14.
    int pointCount() const;
};

class MScatterPlotsQMROptions : public MTopicOptions<MScatterPlotsSettings>
{
public:
    explicit MScatterPlotsQMROptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QCheckBox* m_provideGraph = nullptr;
};
