/*
 * Keeps one topic's choices as plain integers and pairs them with a dialog built on the same
 * settings type; the maximum is derived from the stored size position, not stored beside it.
 */
#pragma once
// The settings and options dialog of percent change.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MPercentChangeSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 3;
    qint32 m_nRoundTo = 1; // 0 nearest percent, 1 nearest tenth
    qint32 m_bAbove100 = 0;
    qint32 m_bBelow1 = 0;
    qint32 m_bUseUnits = 0;

    // Static, so a position can be converted without a settings object.
    static int maxValueFor(int size);
    int maxValue() const { return maxValueFor(m_nNumRange); }
};

class MPercentChangeOptions : public MTopicOptions<MPercentChangeSettings>
{
public:
    explicit MPercentChangeOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
