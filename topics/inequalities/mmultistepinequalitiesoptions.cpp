/*
 * Describes the stored settings of the multi-step topic and builds the dialog that edits them. The
 * field table and the constructor meet through object names, so a control renamed in one must be
 * renamed in the other. The constructor keeps pointers to the few widgets whose state depends on
 * other settings, and optionsChanged reads the dialog back and updates them. Presets set size,
 * number format, letter side, distributing, sides and special cases together.
 */
#include "mmultistepinequalitiesoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/helpers/mequationsides.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MMultiStepInequalitiesSettings::fields()
{
    using namespace topickit;
    using S = MMultiStepInequalitiesSettings;
    // Choices list the number of values and, where given, a starting one: m_nVariableSide has
    // three and starts at 2, either side. Each names the first button of its group, and
    // m_bBothSides, though a flag, is likewise shown as a pair of radio buttons. The size limit of
    // 13 must agree with the one passed to addSizeRow.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 13).to("numRange"),
            choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2).to("IDC_LEFT"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3, 1).to("IDC_NODIST"),
            flag(KELBOR_FIELD(S, m_bBothSides)).to("IDC_ONESIDE"),
            flag(KELBOR_FIELD(S, m_bIdentityNoSolution), 1, 1).to("IDC_IDENTITYNOSOLUTION"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nDirections), 2).to("IDC_SOLVEANDGRAPH"),
            flag(KELBOR_FIELD(S, m_bGiveGraph), 1, 1).to("IDC_GIVEGRAPH")});
    return table;
}

// m_nSize stores a slider position, not the bound itself; this turns one into the other.
int MMultiStepInequalitiesSettings::boundFor(int size)
{
    return equationkit::multiStepSizeValue(size);
}

namespace {

using S = MMultiStepInequalitiesSettings;
using topickit::set;

// Every preset writes integers; the answer format, the directions and the graph box stay.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 3), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 0),
        set(&S::m_bBothSides, 0), set(&S::m_bIdentityNoSolution, 0)},
    {set(&S::m_nSize, 5), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 1),
        set(&S::m_bBothSides, 1), set(&S::m_bIdentityNoSolution, 1)},
    {set(&S::m_nSize, 8), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 2),
        set(&S::m_bBothSides, 1), set(&S::m_bIdentityNoSolution, 1)},
};

// The object name is what links the box to its row in the field table, so it must be spelled as it
// is there.
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MMultiStepInequalitiesOptions::MMultiStepInequalitiesOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving Multi-Step Inequalities", 472);
    // The ±5 is only a first text; optionsChanged replaces it with the bound in force.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_3", "(\u00B15)", 13);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup8"));
    // Button order is the stored value: 0 left, 1 right, 2 either. m_side receives a button of
    // this group so that optionsChanged can reach the others through it.
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, &m_side,
        "buttonGroup9"));
    form.column->addLayout(row);
    auto* boxes = new QVBoxLayout;
    checkBox(this, boxes, "IDC_IDENTITYNOSOLUTION", "Include identities and inequalities with no solution");
    m_giveGraph = checkBox(this, boxes, "IDC_GIVEGRAPH", "Provide a graph");
    form.column->addLayout(boxes);
    form.column->addWidget(topicform::radioGroupBox(this, "Directions", "groupBox_Directions",
        {{"IDC_SOLVEANDGRAPH", "Solve and graph"}, {"IDC_SOLVEONLY", "Solve only"}}, nullptr,
        "buttonGroup10"));

    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName(QStringLiteral("groupBox_Complexity"));
    auto* columns = new QHBoxLayout(complexity);
    // Distributing and sides share one frame but have separate button groups, so a choice in one
    // does not clear the other.
    columns->addWidget(topicform::radioGroupBox(complexity, "", "groupBox_Distributing",
        {{"IDC_NODIST", "No distributing required"}, {"IDC_DISTONCE", "Must distribute once"},
            {"IDC_DISTTWO", "Must distribute twice"}},
        nullptr, "buttonGroup11"));
    auto* line = new QFrame(complexity);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    columns->addWidget(line);
    columns->addWidget(topicform::radioGroupBox(complexity, "", "groupBox_Sides",
        {{"IDC_ONESIDE", "Variable on one side"}, {"IDC_BOTHSIDES", "Variable on both sides"}}, nullptr,
        "buttonGroup12"));
    form.column->addWidget(complexity);
    // Must follow the assignments to m_side, m_giveGraph and m_rangeLabel, which optionsChanged
    // uses, the last two without a null test.
    initCommonControls();
}

void MMultiStepInequalitiesOptions::optionsChanged()
{
    // Brings the controls' state into the settings first; the tests below read those members and
    // would otherwise act on the values from before the change.
    syncData(true);
    // With the letter on both sides there is no "letter's side" to place; the choice is kept.
    if (m_side) {
        // group() is null for a button that belongs to no group, hence the test. Disabling a
        // button leaves its checked state, so the earlier side returns when one side is chosen
        // again.
        if (auto* group = m_side->group())
            for (QAbstractButton* b : group->buttons())
                b->setEnabled(!m_bBothSides);
    }
    // The blank line is printed only with graphing directions, so the box has no effect under
    // Solve only.
    m_giveGraph->setEnabled(m_nDirections != SolveOnly);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    // Runs last, after the settings have been read and the controls brought up to date.
    updateExamples();
}
