#pragma once
// The settings and options dialog of the one-step equations topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MOneStepEquationsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nVariableSide = 2;
    qint32 m_nComplexity = 2;
    qint32 m_bSubVar = 0;
    qint32 m_bNegPlusVar = 1;
    qint32 m_bSubNeg = 0;
    qint32 m_bAddNeg = 0;
    qint32 m_bNegInParen = 1;

    // The bound of every number for a size position (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }
};

class MOneStepEquationsOptions : public MTopicOptions<MOneStepEquationsSettings>
{
public:
    explicit MOneStepEquationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
