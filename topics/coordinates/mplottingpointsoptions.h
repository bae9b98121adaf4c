#pragma once
// The settings and options dialog of the plotting-points topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

struct MPlottingPointsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nRange = 1;
    qint32 m_nNumPoints = 2;
    qint32 m_bGiveGraph = 1;
    qint32 m_bFirstQuadrantOnly = 1;
    qint32 m_nComplexity = 1;

    enum Complexity : qint32 { StateQuadrant = 0, Plot = 1, StateCoordinates = 2 };

    // R in units: 5, 10 or 20 (5 for any other value).
    static int unitsFor(int range);
    // n: 1, 3, 5 or 10 (1 for any other value).
    static int pointsFor(int numPoints);

    // Quadrant questions use all four quadrants (inside the first one every wrong name would be "I"
    // too); coordinate questions need the graph.  (The dialog also asks about one point in multiple
    // choice; a stored set with more points still makes distinct choices.)
    void normaliseRules();
};

class MPlottingPointsOptions : public MTopicOptions<MPlottingPointsSettings>
{
public:
    explicit MPlottingPointsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    void enforceRules();

    QGroupBox* m_numberBox = nullptr;
    QRadioButton* m_number = nullptr;
    QCheckBox* m_giveGraph = nullptr;
    QCheckBox* m_firstQuadrant = nullptr;
};
