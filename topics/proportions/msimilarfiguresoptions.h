#pragma once
// The settings and options dialog of similar figures.
#include "framework/dialogs/mtopicoptions.h"

class QLabel;

struct MSimilarFiguresSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 4;
    qint32 m_nNumberFormat = 0; // 0 whole sides, 1 tenths
    qint32 m_bTriangles = 1;
    qint32 m_bRectangles = 1;
    qint32 m_bQuad = 1;
    qint32 m_bExtraInfo = 0;
    qint32 m_bSameOrientation = 1;

    static int maxValueFor(int size);
    int maxValue() const { return maxValueFor(m_nNumRange); }
    // A record with no figure kind draws triangles, as the dialog would.
    void normaliseRules();
};

class MSimilarFiguresOptions : public MTopicOptions<MSimilarFiguresSettings>
{
public:
    explicit MSimilarFiguresOptions(QWidget* parent = nullptr);

    void optionsChanged() override;
    void updateRangeLabel();

private:
    QLabel* m_rangeLabel = nullptr;
};
