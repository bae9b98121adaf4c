/*
 * Holds the choices for the area questions and the dialog that edits them: the shapes in use, the
 * size of the measures, the mixing of units and extra side lengths. Most fields name their control
 * in the field table, while the shape flags are moved by hand. Each change is read from the
 * controls, corrected so that some shape is on, written back and then shown in new examples.
 */
#include "msimpleareasoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

const topickit::FieldTable& MSimpleAreasSettings::fields()
{
    using namespace topickit;
    using S = MSimpleAreasSettings;
    // The names given to to() match the object names set in the dialog, so they must change
    // together. The shape flags name no control and are handled in exchangeData.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 9).to("numRange"),
            flag(member(&S::m_bShapes, "m_bShapes", 0, ShapeCount)),
            choice(KELBOR_FIELD(S, m_nMixUnits), 3).to("IDC_NEVER"),
            flag(KELBOR_FIELD(S, m_bExtraInfo)).to("IDC_EXTRAINFO")});
    return table;
}

void MSimpleAreasSettings::normaliseRules()
{
    // Any shape that is on ends the check, so a selection is changed only when it is empty.
    for (qint32 f : m_bShapes)
        if (f)
            return;
    m_bShapes[Triangle] = 1;
}

int MSimpleAreasSettings::numberBoundFor(int size)
{
    static const int bounds[] = {3, 5, 8, 10, 12, 14, 20, 50, 100, 1000};
    // The default position 4 gives 12 and the last one 1000. The test runs before the lookup, so
    // -1 or 10 gives 13 without leaving the table.
    return size >= 0 && size <= 9 ? bounds[size] : 13;
}

namespace {

using S = MSimpleAreasSettings;
using topickit::set;
using topickit::setRun;

// The question type stays as it is.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 2), setRun(&S::m_bShapes, 0, 3, 1), setRun(&S::m_bShapes, 3, 2, 0),
        set(&S::m_nMixUnits, S::Never), set(&S::m_bExtraInfo, 0)},
    {set(&S::m_nSize, 4), setRun(&S::m_bShapes, 0, S::ShapeCount, 1), set(&S::m_nMixUnits, S::Never),
        set(&S::m_bExtraInfo, 1)},
    {set(&S::m_nSize, 7), setRun(&S::m_bShapes, 0, 1, 1), setRun(&S::m_bShapes, 1, 2, 0),
        setRun(&S::m_bShapes, 3, 2, 1), set(&S::m_nMixUnits, S::Sometimes), set(&S::m_bExtraInfo, 1)},
};

} // namespace

// Builds the controls in two columns, shapes on the left and the unit and extra information
// choices on the right. The presets handed to the base set all five shape flags each time, so none
// is left over from an earlier selection.
MSimpleAreasOptions::MSimpleAreasOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Area of Triangles and Quadrilaterals", 450);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_4", "1 to 200", 9);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    auto* use = new QGroupBox(tr("Use"), this);
    use->setObjectName(QStringLiteral("groupBox_Use"));
    auto* useColumn = new QVBoxLayout(use);
    // Kept in the order of Shape, since the index ties each box to its flag.
    static const std::pair<const char*, const char*> shapes[ShapeCount]
        = {{"IDC_TRIANGLES", "Triangles"}, {"IDC_SQUARES", "Squares"}, {"IDC_RECTANGLES", "Rectangles"},
            {"IDC_PARALLELOGRAMS", "Parallelograms"}, {"IDC_TRAPEZOIDS", "Trapezoids"}};
    for (int i = 0; i < ShapeCount; ++i) {
        m_shapes[i] = new QCheckBox(tr(shapes[i].second), use);
        m_shapes[i]->setObjectName(QString::fromLatin1(shapes[i].first));
        useColumn->addWidget(m_shapes[i]);
    }
    useColumn->addStretch();
    row->addWidget(use);

    auto* right = new QVBoxLayout;
    // Never, Sometimes and Always follow the MixUnits values 0, 1 and 2.
    right->addWidget(topicform::radioGroupBox(this, "Mix units", "groupBox_Mix_units",
        {{"IDC_NEVER", "Never"}, {"IDC_SOMETIMES", "Sometimes"}, {"IDC_ALWAYS", "Always"}}, nullptr,
        "buttonGroup8"));
    auto* extraInfo = new QCheckBox(tr("Provide extra information"), this);
    extraInfo->setObjectName(QStringLiteral("IDC_EXTRAINFO"));
    right->addWidget(extraInfo);
    right->addStretch();
    row->addLayout(right);
    form.column->addLayout(row);
    // Comes after all the controls have been created and named.
    initCommonControls();
}

void MSimpleAreasOptions::exchangeData(const bool& fromControls)
{
    // The base handles its part first; the loop then moves the shape flags, in the direction
    // fromControls gives.
    MTopicOptions::exchangeData(fromControls);
    for (int i = 0; i < ShapeCount; ++i)
        exchangeCheckBoxInt(fromControls, m_shapes[i], m_bShapes[i]);
}

void MSimpleAreasOptions::optionsChanged()
{
    // Must come first: the label and the rule below work on the fields, not on the controls.
    syncData(true);
    m_rangeLabel->setText(QString::number(numberBoundFor(m_nSize)));
    normaliseRules();
    // Writes the corrected settings back, so that clearing the last shape shows triangles ticked
    // again.
    syncData(false);
    // Runs last so the examples use the corrected settings.
    updateExamples();
}
