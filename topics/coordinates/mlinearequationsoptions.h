#pragma once
// The settings and options dialog of the writing-linear-equations topic.
#include "framework/dialogs/mtopicoptions.h"

class QRadioButton;

struct MLinearEquationsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nGiven = 0;
    qint32 m_nForm = 1;

    enum Given : qint32 {
        GivenGraph = 0,
        GivenSlopeAndIntercept = 1,
        GivenStandard = 2,
        GivenSlopeIntercept = 3,
        GivenAny = 4,
        GivenTwoPoints = 5
    };
    // A stored point-slope form (2) has no distinct wrong answers and is read as slope-intercept.
    enum Form : qint32 { StandardForm = 0, SlopeInterceptForm = 1 };

    // The asked form is never the given one.
    void normaliseRules();
};

class MLinearEquationsOptions : public MTopicOptions<MLinearEquationsSettings>
{
public:
    explicit MLinearEquationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void updateControls();

    QRadioButton* m_given = nullptr;
    QRadioButton* m_form = nullptr;
};
