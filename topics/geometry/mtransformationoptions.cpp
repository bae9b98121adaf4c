/*
 * Defines the stored settings and the dialog for transformations of points and polygons in the
 * coordinate plane. The dialog pairs each kind of transformation with its own run of radio
 * buttons, which is live only while that kind is ticked. On a change, optionsChanged reads the
 * controls, lets normaliseRules repair an empty group of check boxes, writes the repair back and
 * only then sets which runs are enabled.
 */
#include "mtransformationoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

const topickit::FieldTable& MTransformationSettings::fields()
{
    using namespace topickit;
    using S = MTransformationSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), choice(KELBOR_FIELD(S, m_nGiven), 2).to("IDC_GRAPH"),
            choice(KELBOR_FIELD(S, m_nNotation), 3).to("IDC_WORDS"),
            choice(KELBOR_FIELD(S, m_nReflectAbout), 2, AnyLine).to("IDC_AXES"),
            choice(KELBOR_FIELD(S, m_nRotate), 3, Either).to("IDC_COUNTERCLOCKWISE"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3, GraphImage).to("IDC_RULE"),
            flag(KELBOR_FIELD(S, m_bPoint)).to("IDC_POINT"),
            flag(KELBOR_FIELD(S, m_bTriangles)).to("IDC_TRIANGLES"),
            flag(KELBOR_FIELD(S, m_bQuadrilaterals)).to("IDC_QUAD"),
            flag(KELBOR_FIELD(S, m_bTranslations)).to("IDC_TRANSLATION"),
            flag(KELBOR_FIELD(S, m_bReflections)).to("IDC_REFLECTION"),
            flag(KELBOR_FIELD(S, m_bRotations)).to("IDC_ROTATION")});
    return table;
}

// Keeps at least one transformation and one shape switched on, falling back to translations and to
// triangles. A group that already has a tick is left alone.
void MTransformationSettings::normaliseRules()
{
    if (!m_bTranslations && !m_bReflections && !m_bRotations)
        m_bTranslations = 1;
    if (!m_bPoint && !m_bTriangles && !m_bQuadrilaterals)
        m_bTriangles = 1;
}

namespace {

using S = MTransformationSettings;
using topickit::set;

// Builds one preset from the values that differ between them. Each preset starts from a graph,
// words notation and all three transformations; polygons sets triangles and quadrilaterals
// together, so 1, 0 means single points only and 0, 1 means both polygons without points.
topickit::AssignList row(int reflect, int rotate, int complexity, int point, int polygons)
{
    return {set(&S::m_nGiven, S::Graph), set(&S::m_nNotation, S::Words), set(&S::m_nReflectAbout, reflect),
        set(&S::m_nRotate, rotate), set(&S::m_nComplexity, complexity), set(&S::m_bPoint, point),
        set(&S::m_bTriangles, polygons), set(&S::m_bQuadrilaterals, polygons), set(&S::m_bTranslations, 1),
        set(&S::m_bReflections, 1), set(&S::m_bRotations, 1)};
}

// The question type stays as it is.
const topickit::DialogPresets kPresets {
    row(S::AxesOnly, S::Counterclockwise, S::GraphImage, 1, 0),
    row(S::AnyLine, S::Counterclockwise, S::FindCoordinates, 0, 1),
    row(S::AnyLine, S::Either, S::WriteRule, 0, 1),
};

// A free function has no tr() of a class to call, so the translation context is spelled out. The
// object name must equal the control name in fields() for the setting it belongs to.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QCheckBox(QCoreApplication::translate("MTransformationsOptions", text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A sunken horizontal rule that separates the rows of the transformation box.
QFrame* line(QWidget* parent, const char* name)
{
    auto* l = new QFrame(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Enables or disables a whole run of radio buttons from its first one, through the group they
// share. Does nothing if the pointer is null or the button has no group. The checked button stays
// checked, so a choice survives its run being switched off and on.
void enableRun(QRadioButton* first, bool enabled)
{
    if (QButtonGroup* group = first ? first->group() : nullptr)
        for (QAbstractButton* b : group->buttons())
            b->setEnabled(enabled);
}

} // namespace

MTransformationsOptions::MTransformationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Transformations in the Coordinate Plane", 400);
    auto* top = new QHBoxLayout;
    top->addWidget(topicform::radioGroupBox(this, "Given", "groupBox_Given",
        {{"IDC_GRAPH", "Graph"}, {"IDC_POINTS", "Set of points"}}, nullptr, "buttonGroup1"));
    auto* shapes = new QGroupBox(tr("Shapes"), this);
    shapes->setObjectName(QStringLiteral("groupBox_Shapes"));
    auto* shapeColumn = new QVBoxLayout(shapes);
    for (QCheckBox* b : {checkBox(shapes, "IDC_POINT", "Single point"),
             checkBox(shapes, "IDC_TRIANGLES", "Triangles"), checkBox(shapes, "IDC_QUAD", "Quadrilaterals")})
        shapeColumn->addWidget(b);
    top->addWidget(shapes);
    form.column->addLayout(top);

    auto* use = new QGroupBox(tr("Transformation to use"), this);
    use->setObjectName(QStringLiteral("groupBox_Transformation_to_use"));
    auto* rows = new QVBoxLayout(use);
    // Lays out one transformation as check box, label and radio run, and stores the run's first
    // button through the pointer so that enableRun can reach the group later. It captures by
    // reference and is used only within this constructor.
    auto addRow = [&](QCheckBox* box, const char* labelName, const char* labelText,
                      topicform::NamesAndTexts buttons, QRadioButton** first, const char* group) {
        // The row belongs to no widget until addLayout below, so the box, label and buttons are
        // given use as their parent explicitly.
        auto* r = new QHBoxLayout;
        r->addWidget(box);
        auto* label = new QLabel(QCoreApplication::translate("MTransformationsOptions", labelText), use);
        label->setObjectName(QString::fromLatin1(labelName));
        r->addWidget(label);
        *first = topicform::addRadioRun(use, r, buttons, group);
        rows->addLayout(r);
    };
    // How a rule is written is asked for translations alone, so this run follows the translation
    // box and no other.
    addRow(checkBox(use, "IDC_TRANSLATION", "Translations"), "label_1", "Rule written with:",
        {{"IDC_WORDS", "Words"}, {"IDC_ARROWNOT", "Arrow notation"}, {"IDC_DISPLACEMENT", "Displacement"}},
        &m_notation, "buttonGroup2");
    rows->addWidget(line(use, "line_2"));
    addRow(checkBox(use, "IDC_REFLECTION", "Reflections"), "label_2",
        "Reflect about:", {{"IDC_AXES", "Axes only"}, {"IDC_HORZVERT", "Any horz. or vert. line"}},
        &m_reflectAbout, "buttonGroup3");
    rows->addWidget(line(use, "line"));
    addRow(checkBox(use, "IDC_ROTATION", "Rotations"), "label_3", "Rotate:",
        {{"IDC_COUNTERCLOCKWISE", "Counterclockwise"}, {"IDC_CLOCKWISE", "Clockwise"},
            {"IDC_EITHER", "Either"}},
        &m_rotate, "buttonGroup4");
    form.column->addWidget(use);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_RULE", "Write a rule for the given transformation"}, {"IDC_DRAWGRAPH", "Graph the image"},
            {"IDC_COORDINATES", "Find the coordinates of the image"}},
        nullptr, "buttonGroup5"));
    // Comes last, when the named controls that fields() refers to have all been created.
    initCommonControls();
}

void MTransformationsOptions::optionsChanged()
{
    syncData(true);
    // If the user clears the last transformation, translations come back on here and the write
    // below shows the tick again.
    normaliseRules();
    syncData(false);
    // The flags are tested after the repair, so a transformation switched back on by the rules
    // also gets its buttons enabled.
    enableRun(m_rotate, m_bRotations != 0);
    enableRun(m_reflectAbout, m_bReflections != 0);
    enableRun(m_notation, m_bTranslations != 0);
    // Reads the settled controls once more, so the examples are made from what the dialog now
    // shows.
    syncData(true);
    updateExamples();
}
