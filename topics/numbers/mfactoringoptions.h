#pragma once
// The settings and options form of "Factoring".
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MFactoringSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    // A list of factors is asked of numbers only: a file pairing it with monomials would show a
    // monomial and list its coefficient's factors.
    void normaliseRules();

    qint32 m_nQuestionType = 0;
    qint32 m_nFactorKind = 0;
    qint32 m_nComplexity = 0;
    qint32 m_nNumberSize = 4;
    qint32 m_bUseNegatives = 0;
    qint32 m_bIncludePrimes = 0;
};

class MFactoringOptions : public MTopicOptions<MFactoringSettings>
{
public:
    explicit MFactoringOptions(QWidget* parent = nullptr);
    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_numbers = nullptr;
    QRadioButton* m_monomial = nullptr;
};
