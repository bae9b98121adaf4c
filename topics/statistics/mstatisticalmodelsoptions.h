#pragma once
// The settings and options dialog of the statistical-models topic: how the model is presented (a
// table of the sample, a plot with the model) and the questions asked about it.
#include "framework/dialogs/mtopicoptions.h"

struct MStatisticalModelsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    enum Kind : int { Slope, YIntercept, Interpolate, Extrapolate, XGivenY, kKindCount };

    qint32 m_nQuestionType = 0;
    qint32 m_bProvideData = 1;
    qint32 m_bProvideScatterPlot = 1;
    qint32 m_bExplainSlope = 0;
    qint32 m_bExplainYIntercept = 1;
    qint32 m_bInterpolate = 1;
    qint32 m_bExtrapolate = 0;
    qint32 m_bApproximateXGivenY = 0;

    // At least one question (the meaning of the slope).
    void normaliseRules();
    bool asks(int kind) const;
    int kindCount() const;
};

class MApplyingStatModelsQMROptions : public MTopicOptions<MStatisticalModelsSettings>
{
public:
    explicit MApplyingStatModelsQMROptions(QWidget* parent = nullptr);

    void optionsChanged() override;
};
