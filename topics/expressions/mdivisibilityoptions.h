#pragma once
// The options dialog of the divisibility topic.
#include "framework/dialogs/mqueryoptions.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QSlider;

class MDivisibilityOptions : public MQueryOptions
{
public:
    explicit MDivisibilityOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
    void updateRangeLabel();

    int m_nQuestionType = 0;
    int m_nNumberSize = 3;
    int m_nComplexity = 0;
    int m_bUseRuleFor6 = 0;
    int m_bUseRuleFor9 = 1;

private:
    QAbstractButton* m_freeResponse = nullptr;
    QAbstractButton* m_singleDivisor = nullptr;
    QSlider* m_numRange = nullptr;
    QCheckBox* m_use6 = nullptr;
    QCheckBox* m_use9 = nullptr;
    QLabel* m_rangeLabel = nullptr;
};
