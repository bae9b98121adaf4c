#pragma once
// The settings and options dialog of the two-step equations topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MTwoStepEquationsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nVariableSide = 2;
    qint32 m_bDivNeg = 0;
    qint32 m_bBigDivision = 1;

    // The size value of every draw for a size position (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }
};

class MTwoStepEquationsOptions : public MTopicOptions<MTwoStepEquationsSettings>
{
public:
    explicit MTwoStepEquationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
