#pragma once
// The settings and options dialog of the quadrilaterals topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MQuadrilateralSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static constexpr int kKinds = 6;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    // Squares, rectangles, rhombuses, parallelograms, trapezoids, general quadrilaterals.
    qint32 m_bUse[kKinds] = {1, 1, 1, 1, 1, 1};
    qint32 m_nSizeOfNumbers = 4;
    qint32 m_nComplexity = 0;

    enum Complexity : qint32 { Identify = 0, MissingAngle = 1, SolveForX = 2 };

    // The largest number of the solve-for-x questions for a size position (13 for any other).
    static int maxNumberFor(int position);
    int maxNumberForSize() const { return maxNumberFor(m_nSizeOfNumbers); }

    // Some kind is always on: with none, squares.
    void normaliseRules();
};

class MQuadrilateralsOptions : public MTopicOptions<MQuadrilateralSettings>
{
public:
    explicit MQuadrilateralsOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_use[kKinds] = {};
};
