#pragma once
// The options dialog of the verbal-expressions topic.
#include "framework/dialogs/mqueryoptions.h"

class QAbstractButton;
class QCheckBox;

class MVerbalExpressionOptions : public MQueryOptions
{
public:
    // Positions in m_settings, the generator's stored order.
    enum Setting : int {
        QuestionType = 0,
        FirstPhraseSetting = 1,
        LastPhraseSetting = 18,
        Complexity = 19,
        CanBeEquation = 20,
        CanBeInequality = 21,
        CanBeExpression = 22,
        VariableStyle = 23,
        SettingCount = 24,
    };

    explicit MVerbalExpressionOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;

    QCheckBox* phraseBox(int setting) const { return m_phraseBoxes[setting - FirstPhraseSetting]; }
    QCheckBox* relationBox(int setting) const { return m_relationBoxes[setting - CanBeEquation]; }

    int m_settings[SettingCount] = {0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0};

private:
    void applyPreset(const int* values);

    QAbstractButton* m_freeResponse = nullptr;
    QAbstractButton* m_complexityFirst = nullptr;
    QAbstractButton* m_variableFirst = nullptr;
    QCheckBox* m_phraseBoxes[LastPhraseSetting - FirstPhraseSetting + 1] = {};
    QCheckBox* m_relationBoxes[3] = {};
    // The phrase box the user cleared last: put back when it was the only one on.
    QCheckBox* m_lastCleared = nullptr;
};
