#pragma once
// The settings and options dialog of the similar-figure word problems.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MSimilarFigureWordProblemsSettings : MTopicSettings
{
    // Version 2 stores the size of numbers, which the first version dropped.
    static constexpr qint32 kVersion = 2;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = 0; // 0 integers, 1 decimals in tenths
    qint32 m_bType1 = 1; // scale models
    qint32 m_bType2 = 1; // shadows
    qint32 m_bType3 = 1; // maps
    qint32 m_bUnitRatios = 1;
    qint32 m_nNumRange = 3;

    // No family would admit no story: scale models come back.
    void normaliseRules();
};

class MSimilarFigureWordProblemsOptions : public MTopicOptions<MSimilarFigureWordProblemsSettings>
{
public:
    explicit MSimilarFigureWordProblemsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void updateRangeLabel();

    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_type1 = nullptr;
};
