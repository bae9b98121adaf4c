/*
 * Keeps the settings of a proportion question together with the dialog that edits them.
 */
#pragma once
// The settings and options dialog of testing for a proportion.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MCheckProportionSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 4;
    qint32 m_nNumberFormat = 0; // 0 integers, 1 decimals

    static int maxValueFor(int size);
    // Worked out from m_nNumRange at each call, so the limit cannot fall out of step with the
    // stored size.
    int maxValue() const { return maxValueFor(m_nNumRange); }
};

class MCheckProportionOptions : public MTopicOptions<MCheckProportionSettings>
{
public:
    explicit MCheckProportionOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
    void updateRangeLabel();

private:
    QLabel* m_rangeLabel = nullptr;
};
