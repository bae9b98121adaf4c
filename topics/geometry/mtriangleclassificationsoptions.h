#pragma once
// The settings and options dialog of the triangle classifications and angle sum topic.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;
class QSlider;

struct MTriangleClassificationsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nSizeOfNumbers = 4;
    qint32 m_nComplexity = 2;
    qint32 m_nClassifyUsing = 0;

    enum Complexity : qint32 { BySides = 0, ByAngles = 1, ByBoth = 2, MissingAngle = 3, SolveForX = 4 };
    enum ClassifyUsing : qint32 { Appearance = 0, Markings = 1, AngleMeasures = 2 };

    // The largest number of the solve-for-x questions for a size position (13 for any other).
    static int maxNumberFor(int position);
    int maxNumberForSize() const { return maxNumberFor(m_nSizeOfNumbers); }
};

class MTriangleClassificationsOptions : public MTopicOptions<MTriangleClassificationsSettings>
{
public:
    explicit MTriangleClassificationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
};
