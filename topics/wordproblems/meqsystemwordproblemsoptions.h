#pragma once
// The settings and options dialog of the systems-of-equations word problems.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;

struct MEqSystemWordProblemsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = 0; // 0 integers, 1 decimals when possible
    qint32 m_nPageWidth = 1; // 0 the whole page wide, 1 half of it
    qint32 m_bType1 = 1; // animals and legs
    qint32 m_bType2 = 1; // purchases and sales
    qint32 m_bType3 = 1; // field trips
    qint32 m_bType4 = 0; // printing presses
    qint32 m_bType5 = 0; // kitchen supplies

    // No family would admit no story: animals come back.
    void normaliseRules();
};

class MEqSystemWordProblemsOptions : public MTopicOptions<MEqSystemWordProblemsSettings>
{
public:
    explicit MEqSystemWordProblemsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void requireOneStoryType();

    QCheckBox* m_type1 = nullptr;
};
