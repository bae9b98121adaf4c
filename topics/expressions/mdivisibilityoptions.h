/*
 * Declares the divisibility settings with their initial values, and the dialog that edits them and
 * shows the resulting number limit.
 */
#pragma once
// The settings and options dialog of the divisibility topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MDivisibilitySettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Complexity : qint32 { SingleDivisor = 0, SpecialRules = 1 };

    qint32 m_nQuestionType = 0;
    // A slider position, not a number: 3 means numbers up to 100.
    qint32 m_nNumberSize = 3;
    qint32 m_nComplexity = SingleDivisor;
    qint32 m_bUseRuleFor6 = 0;
    // Also admits 9 as a divisor in the single-number form.
    qint32 m_bUseRuleFor9 = 1;
};

class MDivisibilityOptions : public MTopicOptions<MDivisibilitySettings>
{
public:
    explicit MDivisibilityOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
    void updateRangeLabel();

private:
    QLabel* m_rangeLabel = nullptr;
};
