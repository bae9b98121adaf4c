#pragma once
// The settings and options dialog of the slope topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QRadioButton;

struct MSlopeSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nEquationForm = 1;
    qint32 m_nComplexity = 0;
    qint32 m_bDrawPoints = 1;

    enum Form : qint32 { StandardForm = 0, SlopeInterceptForm = 1, AnyForm = 2 };
    // The last two are only reached from stored documents: the dialog offers the first three.
    enum Complexity : qint32 {
        GivenGraph = 0,
        GivenPoints = 1,
        GivenEquation = 2,
        GivenParallel = 3,
        GivenPerpendicular = 4
    };
};

class MSlopeOptions : public MTopicOptions<MSlopeSettings>
{
public:
    explicit MSlopeOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QRadioButton* m_form = nullptr;
    QCheckBox* m_drawPoints = nullptr;
    QRadioButton* m_complexity = nullptr;
};
