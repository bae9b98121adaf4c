#pragma once
// The options dialog of the order-of-operations topic.
#include "framework/dialogs/mqueryoptions.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QSlider;

class MOrderOfOpOptions : public MQueryOptions
{
public:
    explicit MOrderOfOpOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;

    int m_nQuestionType = 0;
    int m_nNumberFormat = 0;
    int m_nMultiplicationStyle = 0;
    int m_nDivisionStyle = 1;
    int m_bAvoidNegatives = 1;
    int m_bUseAbsoluteValue = 0;
    int m_nComplexity = 0;
    int m_nNumberOfSteps = 0;
    int m_nNumberSize = 1;
    int m_bParenthesizeNegatives = 1;

private:
    QAbstractButton* m_freeResponse = nullptr;
    QAbstractButton* m_format = nullptr;
    QAbstractButton* m_multiplication = nullptr;
    QAbstractButton* m_division = nullptr;
    QAbstractButton* m_complexity = nullptr;
    QAbstractButton* m_steps = nullptr;
    QCheckBox* m_noNegatives = nullptr;
    QCheckBox* m_useAbs = nullptr;
    QCheckBox* m_useParen = nullptr;
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
};
