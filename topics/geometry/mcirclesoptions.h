#pragma once
// The settings and options dialog of the topic on circles.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QRadioButton;

struct MCirclesSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    enum Given : qint32 {
        DiagramToMeasure = 0,
        RadiusDiagram,
        DiameterDiagram,
        GivenRadius,
        GivenDiameter,
        GivenCircumference,
        GivenArea,
        GivenCount
    };
    enum Rounding : qint32 { Exact = 0, Whole = 1, Tenths = 2 };
    enum Find : qint32 { FindArea = 0, FindCircumference, FindRadius, FindDiameter, FindCount };

    qint32 m_nQuestionType = 0;
    qint32 m_nGiven = RadiusDiagram;
    qint32 m_nRounding = Tenths;
    // Stored before the size.
    qint32 m_nFind = FindArea;
    qint32 m_nSize = 4;

    // What the dialog's rules never leave: asking for what is given, or an exact measured answer.
    void normaliseRules();
    // The Find that would ask for what this Given gives; -1 for none.
    static int findGivenBy(int given);
    // The largest radius of a size position; 13 outside the slider.
    static int numberBoundFor(int size);
};

class MCirclesOptions : public MTopicOptions<MCirclesSettings>
{
public:
    explicit MCirclesOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_given = nullptr;
    QRadioButton* m_rounding = nullptr;
    QRadioButton* m_find = nullptr;
};
