#pragma once
// The settings and options dialog of the two-step inequalities topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MTwoStepInequalitiesSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nVariableSide = 2;
    qint32 m_bDivNeg = 0;
    qint32 m_bBigDivision = 1;
    qint32 m_nDirections = 0;
    qint32 m_bGiveGraph = 1;

    enum Directions : qint32 { SolveAndGraph = 0, SolveOnly = 1 };

    // The size value of every draw for a size position (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }
};

class MTwoStepInequalitiesOptions : public MTopicOptions<MTwoStepInequalitiesSettings>
{
public:
    explicit MTwoStepInequalitiesOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_giveGraph = nullptr;
};
