/*
 * Holds the choices behind transformation questions as plain integers with defaults, and declares
 * the dialog that edits them. The generator takes this settings type as a template argument and
 * reads the fields directly while it draws figures and parameters.
 */
#pragma once
// The settings and options dialog of the topic on transformations in the coordinate plane.
#include "framework/dialogs/mtopicoptions.h"

class QRadioButton;

struct MTransformationSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();
    enum Given : qint32 { Graph = 0, Points = 1 };
    enum Notation : qint32 { Words = 0, Arrow = 1, Displacement = 2 };
    enum ReflectAbout : qint32 { AxesOnly = 0, AnyLine = 1 };
    enum Rotate : qint32 { Counterclockwise = 0, Clockwise = 1, Either = 2 };
    // The generator indexes its table of texts by this value, so the numbers must stay 0 to 2 in
    // this order.
    enum Complexity : qint32 { WriteRule = 0, GraphImage = 1, FindCoordinates = 2 };

    qint32 m_nQuestionType = 0;
    qint32 m_nGiven = Graph;
    qint32 m_nNotation = Words;
    qint32 m_nReflectAbout = AnyLine;
    qint32 m_nRotate = Either;
    qint32 m_nComplexity = GraphImage;
    // With all three figure flags at zero, makeOriginal has nothing to choose from and returns
    // null.
    qint32 m_bPoint = 0;
    qint32 m_bTriangles = 1;
    qint32 m_bQuadrilaterals = 1;
    qint32 m_bTranslations = 1;
    qint32 m_bReflections = 1;
    qint32 m_bRotations = 1;

    // The dialog's rules: some transformation and some figure are always on.
    void normaliseRules();
};

class MTransformationsOptions : public MTopicOptions<MTransformationSettings>
{
public:
    explicit MTransformationsOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

private:
    QRadioButton* m_notation = nullptr;
    QRadioButton* m_reflectAbout = nullptr;
    QRadioButton* m_rotate = nullptr;
};
