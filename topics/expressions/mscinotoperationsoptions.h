#pragma once
// The settings and options dialog of the topic on operations in scientific notation.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MSciNotOperationsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Operation : qint32 { Multiplication = 0, Division = 1, Power = 2, AnyOperation = 3 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 4;
    // No control of its own: set by the presets and by files.
    qint32 m_nOperation = Multiplication;
    qint32 m_bUnsimplified = 0;

    static int maxExponentFor(int size);
};

class MSciNotOperationsOptions : public MTopicOptions<MSciNotOperationsSettings>
{
public:
    explicit MSciNotOperationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
};
