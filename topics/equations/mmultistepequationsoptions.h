#pragma once
// The settings and options dialog of the multi-step equations topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MMultiStepEquationsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 5;
    qint32 m_nNumberFormat = 0;
    qint32 m_nVariableSide = 2;
    qint32 m_nComplexity = 1;
    qint32 m_bBothSides = 0;
    qint32 m_bIdentityNoSolution = 1;

    // The size value of every draw for a size position 0 to 13 (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }
};

class MMultiStepEquationsOptions : public MTopicOptions<MMultiStepEquationsSettings>
{
public:
    explicit MMultiStepEquationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_side = nullptr;
};
