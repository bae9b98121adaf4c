#pragma once
// The settings and options dialog of the order-of-operations topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MOrderOfOpSettings : MTopicSettings
{
    // Version 1 stored the number format in the legacy order of the rational-arithmetic topics.
    static constexpr qint32 kVersion = 2;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    enum NumberFormat : qint32 {
        Integers = 0,
        Decimals = 1,
        AnyFractions = 2,
        MixedNumbers = 3,
        ImproperFractions = 4
    };

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = Integers;
    qint32 m_nMultiplicationStyle = 0;
    qint32 m_nDivisionStyle = 1;
    qint32 m_bAvoidNegatives = 1;
    qint32 m_bUseAbsoluteValue = 0;
    qint32 m_nComplexity = 0;
    qint32 m_nNumberOfSteps = 0;
    qint32 m_nNumberSize = 1;
    qint32 m_bParenthesizeNegatives = 1;

    // The dialog's rule: without negative numbers there is nothing to bar or to bracket.
    void normaliseRules();
    void upgradeFrom(qint32 version);
};

class MOrderOfOpOptions : public MTopicOptions<MOrderOfOpSettings>
{
public:
    explicit MOrderOfOpOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QCheckBox* m_useAbs = nullptr;
    QCheckBox* m_useParen = nullptr;
    QLabel* m_rangeLabel = nullptr;
};
