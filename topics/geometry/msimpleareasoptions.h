#pragma once
// The settings and options dialog of the topic on the areas of triangles and quadrilaterals.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MSimpleAreasSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Shape : qint32 { Triangle = 0, Square, Rectangle, Parallelogram, Trapezoid, ShapeCount };
    enum MixUnits : qint32 { Never = 0, Sometimes = 1, Always = 2 };

    qint32 m_nQuestionType = 0;
    qint32 m_nSize = 4;
    // One flag per shape, in the order of Shape.
    qint32 m_bShapes[ShapeCount] = {1, 0, 0, 1, 1};
    qint32 m_nMixUnits = Never;
    // The figures also carry measures the area does not need.
    qint32 m_bExtraInfo = 0;

    // A file may leave every shape off: the dialog's rule puts triangles back.
    void normaliseRules();
    // The largest measure of a size position; 13 outside the slider.
    static int numberBoundFor(int size);
};

class MSimpleAreasOptions : public MTopicOptions<MSimpleAreasSettings>
{
public:
    explicit MSimpleAreasOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

private:
    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_shapes[ShapeCount] = {};
};
