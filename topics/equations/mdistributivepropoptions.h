#pragma once
// The settings and options dialog of the distributive-property topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MDistributivePropSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nComplexity = 0;
    qint32 m_bDistVar = 0;
    qint32 m_bLeftOnly = 1;
    qint32 m_bNeg = 0;

    // The bound of every number for a size position (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }
};

class MDistributivePropOptions : public MTopicOptions<MDistributivePropSettings>
{
public:
    explicit MDistributivePropOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
