#pragma once
// The settings and options dialog of the one-step word problems.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MOneStepWordProblemsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nComplexity = 2; // 0 add or subtract, 1 multiply or divide, 2 any
    qint32 m_bIntegers = 1;
    qint32 m_bDecimals = 1;
    qint32 m_bFractions = 1;

    // A record with no kind of number would admit no story: whole numbers come back.
    void normaliseRules();
};

class MOneStepWordProblemsOptions : public MTopicOptions<MOneStepWordProblemsSettings>
{
public:
    explicit MOneStepWordProblemsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QCheckBox* m_integers = nullptr;
};
