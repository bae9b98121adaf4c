#pragma once
// The settings and options dialog of the proportion word problems.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MProportionWordProblemsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = 0; // 0 integers, 1 decimals
    qint32 m_nNumRange = 3;
    qint32 m_bType1 = 1; // exchange rates
    qint32 m_bType2 = 1; // cost
    qint32 m_bType3 = 1; // enlargement and reduction
    qint32 m_bUnitRatios = 1;

    // No family would admit no story: exchange rates come back.
    void normaliseRules();
};

class MProportionWordProblemsOptions : public MTopicOptions<MProportionWordProblemsSettings>
{
public:
    explicit MProportionWordProblemsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void updateRangeLabel();

    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_type1 = nullptr;
};
