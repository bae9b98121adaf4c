#pragma once
// The settings and options dialog of the drawing and measuring angles topic.
#include "framework/dialogs/mtopicoptions.h"

class QComboBox;
class QLabel;

struct MAngleMeasureSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nAnglesAre = 2;
    qint32 m_nRay = 2;
    qint32 m_nAngleTypes = 2;
    qint32 m_nComplexity = 0;

    enum Complexity : qint32 { Draw = 0, Measure = 1 };
    static constexpr qint32 kNoRay = 4;

    // The ray (or, measuring, the printed angle's rays) in twips; 0 for no ray.
    static int rayLengthFor(int ray);
    // The step of the angles: 1, 2, 5 or 10 degrees.
    static int stepFor(int anglesAre);

    // A measured angle always has rays to measure.
    void normaliseRules();
};

class MAngleMeasureOptions : public MTopicOptions<MAngleMeasureSettings>
{
public:
    explicit MAngleMeasureOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    void updateRayCombo();
    // The label and the list of lengths of a mode; a list that is already the mode's stays.
    void fillRayCombo(int complexity);

    QLabel* m_rayLabel = nullptr;
    QComboBox* m_rayCombo = nullptr;
};
