#pragma once
// The settings and options dialog of solving proportions.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MProportionsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 3;
    qint32 m_nNumberFormat = 0; // 0 integers, 1 decimals
    qint32 m_nAnswerNumberFormat = 1; // 0 fractions, 1 decimals
    qint32 m_bIncludeNegatives = 0;
    // 0 none, 1 the letter's term, 2 the second term, 3 both are binomials.
    qint32 m_nBinomialTerms = 0;
    qint32 m_bPrimeCoefficients = 0;

    static int maxValueFor(int size);
    int maxValue() const { return maxValueFor(m_nNumRange); }
    // Decimal terms have decimal answers, as the dialog holds them.
    void normaliseRules();
};

class MProportionsOptions : public MTopicOptions<MProportionsSettings>
{
public:
    explicit MProportionsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
    void updateRangeLabel();

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_answerFormat[2] = {};
};
