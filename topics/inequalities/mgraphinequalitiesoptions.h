#pragma once
// The settings and options dialog of the graphing inequalities topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QRadioButton;

struct MGraphInequalitiesSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberFormat = 0;
    qint32 m_nVariableSide = 0;
    qint32 m_nNegation = 0;
    qint32 m_nComplexity = 0;
    qint32 m_bGiveGraph = 1;

    enum Negation : qint32 { Never = 0, Sometimes = 1, Always = 2 };
    enum Mode : qint32 { GraphGiven = 0, WriteForGraph = 1 };

    // The bound of the boundary for a number format (13 for any other value).
    static int boundFor(int format);
    int boundaryBound() const { return boundFor(m_nNumberFormat); }
};

class MGraphInequalitiesOptions : public MTopicOptions<MGraphInequalitiesSettings>
{
public:
    explicit MGraphInequalitiesOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QRadioButton* m_format = nullptr;
    QRadioButton* m_side = nullptr;
    QRadioButton* m_negation = nullptr;
    QCheckBox* m_giveGraph = nullptr;
};
