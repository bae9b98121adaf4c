#pragma once
// The settings and options dialog of the two-step word problems.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MTwoStepWordProblemsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = 0; // 0 integers, 1 decimals when possible
    qint32 m_bType1 = 1; // 2x + 5 = 10
    qint32 m_bType2 = 1; // x/2 + 5 = 10
    qint32 m_bType3 = 1; // (x + 5) / 2 = 10
    qint32 m_bType4 = 0; // 2(x + 5) = 10
    qint32 m_bType5 = 1; // 10 - 2x = 10

    // No family would admit no story: the first comes back.
    void normaliseRules();
};

class MTwoStepWordProblemsOptions : public MTopicOptions<MTwoStepWordProblemsSettings>
{
public:
    explicit MTwoStepWordProblemsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void ensureOneType();

    QCheckBox* m_type1 = nullptr;
};
