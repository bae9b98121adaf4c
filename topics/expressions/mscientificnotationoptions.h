#pragma once
// The settings and options dialog of the topic on writing numbers in scientific notation.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MScientificNotationSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Notation : qint32 { Scientific = 0, Standard = 1 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 3;
    // What the student writes.
    qint32 m_nNotation = Scientific;
    // Numbers almost in scientific notation, like 17 x 10^2.
    qint32 m_bUnsimplified = 0;

    // The largest power of ten, by size: 2 ... 10.
    static int maxExponentFor(int size);
};

class MScientificNotationOptions : public MTopicOptions<MScientificNotationSettings>
{
public:
    explicit MScientificNotationOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
