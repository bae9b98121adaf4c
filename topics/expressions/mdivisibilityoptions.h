#pragma once
// The settings and options dialog of the divisibility topic.
#include "framework/topic/mtopicoptions.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

struct MDivisibilitySettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Complexity : qint32 { SingleDivisor = 0, SpecialRules = 1 };

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 3;
    qint32 m_nComplexity = SingleDivisor;
    qint32 m_bUseRuleFor6 = 0;
    qint32 m_bUseRuleFor9 = 1;
};

class MDivisibilityOptions : public MTopicOptions<MDivisibilitySettings>
{
public:
    explicit MDivisibilityOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void updateRangeLabel();

private:
    QRadioButton* m_singleDivisor = nullptr;
    QSlider* m_numRange = nullptr;
    QCheckBox* m_use6 = nullptr;
    QCheckBox* m_use9 = nullptr;
    QLabel* m_rangeLabel = nullptr;
};
