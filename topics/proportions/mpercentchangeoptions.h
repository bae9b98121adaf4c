#pragma once
// The settings and options dialog of percent change.
#include "framework/topic/mtopicoptions.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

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

    static int maxValueFor(int size);
    int maxValue() const { return maxValueFor(m_nNumRange); }
};

class MPercentChangeOptions : public MTopicOptions<MPercentChangeSettings>
{
public:
    explicit MPercentChangeOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_roundTo = nullptr;
    QCheckBox* m_above100 = nullptr;
    QCheckBox* m_below1 = nullptr;
    QCheckBox* m_useUnits = nullptr;
};
