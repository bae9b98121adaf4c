/*
 * Carries the topic's options as plain integers with two users: the dialog fills them from its
 * controls, and the generator reads them when it draws a question. The slider position is stored,
 * not the number bound, and numberBound() converts it on demand.
 */
#pragma once
// The settings and options dialog of the one-step inequalities topic.
#include "framework/topic/mtopicoptions.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

struct MOneStepInequalitiesSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    // A position from 0 to 8; the initial 3 stands for a bound of 20.
    qint32 m_nSize = 3;
    qint32 m_nNumberFormat = 0;
    // 0 prints the letter's side on the left, 1 on the right, and 2 picks a side at even odds.
    qint32 m_nVariableSide = 2;
    qint32 m_nComplexity = 2;
    qint32 m_bSubVar = 0;
    qint32 m_bNegPlusVar = 1;
    qint32 m_bSubNeg = 0;
    qint32 m_bAddNeg = 0;
    qint32 m_bNegInParen = 1;
    qint32 m_nDirections = 0;
    // Has an effect in the SolveAndGraph mode alone.
    qint32 m_bGiveGraph = 1;

    enum Directions : qint32 { SolveAndGraph = 0, SolveOnly = 1 };

    // The bound of every number for a size position (13 for any other position).
    static int boundFor(int size);
    int numberBound() const { return boundFor(m_nSize); }
};

class MOneStepInequalitiesOptions : public MTopicOptions<MOneStepInequalitiesSettings>
{
public:
    explicit MOneStepInequalitiesOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_format = nullptr;
    QRadioButton* m_side = nullptr;
    QRadioButton* m_complexity = nullptr;
    QRadioButton* m_directions = nullptr;
    QCheckBox* m_subVar = nullptr;
    QCheckBox* m_negPlusVar = nullptr;
    QCheckBox* m_subNeg = nullptr;
    QCheckBox* m_addNeg = nullptr;
    QCheckBox* m_negInParen = nullptr;
    QCheckBox* m_giveGraph = nullptr;
};
