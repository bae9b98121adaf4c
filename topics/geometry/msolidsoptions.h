#pragma once
// The settings and options dialog of the topic on solids: naming fourteen kinds of solid, or finding
// the volume or surface area of those that carry measures.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;
class QRadioButton;

struct MSolidsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    // Kinds are numbered from 1; a flag's index is the kind minus 1.
    enum Kind : qint32 {
        TriangularPrism = 1,
        SquarePrism,
        RectangularPrism,
        TrapezoidalPrism,
        PentagonalPrism,
        HexagonalPrism,
        TriangularPyramid,
        SquarePyramid,
        RectangularPyramid,
        PentagonalPyramid,
        HexagonalPyramid,
        Cylinder,
        Cone,
        Sphere,
        KindCount = 14
    };
    enum Given : qint32 { Diagram = 0, Description = 1 };
    enum Ask : qint32 { Identify = 0, Volume = 1, SurfaceArea = 2 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 4;
    qint32 m_nGiven = Diagram;
    qint32 m_bFigures[KindCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Stored after the figures.
    qint32 m_nComplexity = Identify;

    // Whether a kind can be drawn for what is asked and how it is given: only some kinds carry
    // measures, fewer a surface area, fewer still a sentence.
    static bool kindUsable(int kind, int complexity, int given);
    // Clears the kinds the question cannot use and keeps one kind on; a name is always drawn.
    void normaliseRules();
    // The largest dimension of a size position; 13 outside the slider.
    static int numberBoundFor(int size);
};

class MSolidsOptions : public MTopicOptions<MSolidsSettings>
{
public:
    explicit MSolidsOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    // Enables, checks and clears the controls by the rules of the settings.
    void updateControls();

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_given = nullptr;
    QCheckBox* m_figures[KindCount] = {};
};
