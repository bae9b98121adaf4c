#pragma once
// The settings and options dialog of the percent problems: find the percent, the part or the whole.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MPercentSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 3;
    qint32 m_nComplexity = 3; // 0 percent, 1 part, 2 whole, 3 any
    qint32 m_bAbove100 = 1;
    qint32 m_bBelow1 = 1;
    qint32 m_bUseUnits = 0;

    // The largest quantity for a size position (13 for any other position).
    static int maxValueFor(int size);
    int maxValue() const { return maxValueFor(m_nNumRange); }
};

class MPercentOptions : public MTopicOptions<MPercentSettings>
{
public:
    explicit MPercentOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
