/*
 * Ties the stored settings of the one-step topic to dialog controls and lays those controls out.
 * The field table links a setting to a control by name, and the constructor creates widgets under
 * the same names, so the two lists must stay in step. The presets write a group of settings in one
 * go. When a control changes, optionsChanged first reads the controls into the settings and then
 * refreshes what depends on them: the range label, the graph box and the examples.
 */
#include "monestepinequalitiesoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

// A choice that has a control names the first button of its radio group, and its count equals the
// number of buttons built in the constructor. Where a choice or flag carries a further trailing
// number, it equals the member's initializer in the header, as 2 does for m_nVariableSide; change
// the two together.
const topickit::FieldTable& MOneStepInequalitiesSettings::fields()
{
    using namespace topickit;
    using S = MOneStepInequalitiesSettings;
    // Built once, on the first call; later calls return the same table. m_nQuestionType is given
    // no control name, so no widget here shows it.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2).to("IDC_LEFT"),
        choice(KELBOR_FIELD(S, m_nComplexity), 3, 2).to("IDC_ADDORSUB"),
        flag(KELBOR_FIELD(S, m_bSubVar)).to("IDC_SUBVAR"),
        flag(KELBOR_FIELD(S, m_bNegPlusVar), 1, 1).to("IDC_NEGPLUSVAR"),
        flag(KELBOR_FIELD(S, m_bSubNeg)).to("IDC_SUBNEG"), flag(KELBOR_FIELD(S, m_bAddNeg)).to("IDC_ADDNEG"),
        flag(KELBOR_FIELD(S, m_bNegInParen), 1, 1).to("IDC_NEGINPAREN"),
        choice(KELBOR_FIELD(S, m_nDirections), 2).to("IDC_SOLVEANDGRAPH"),
        flag(KELBOR_FIELD(S, m_bGiveGraph), 1, 1).to("IDC_GIVEGRAPH")});
    return table;
}

int MOneStepInequalitiesSettings::boundFor(int size)
{
    // Smaller at the top than the equations: a number line of ten units must still read well.
    static const int bounds[] = {5, 10, 15, 20, 30, 40, 50, 100, 200};
    // The range test comes before the lookup: position 3 gives 20 and position 8 gives 200, while
    // 9 or -1 yields 13 instead of reading outside the array.
    return size >= 0 && size <= 8 ? bounds[size] : 13;
}

namespace {

using S = MOneStepInequalitiesSettings;
using topickit::set;

// The answer format, the directions and the graph box stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 0), set(&S::m_nComplexity, 2),
        set(&S::m_bSubVar, 0), set(&S::m_bNegPlusVar, 0), set(&S::m_bSubNeg, 0), set(&S::m_bAddNeg, 0),
        set(&S::m_bNegInParen, 1)},
    {set(&S::m_nSize, 4), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 2),
        set(&S::m_bSubVar, 1), set(&S::m_bNegPlusVar, 1), set(&S::m_bSubNeg, 1), set(&S::m_bAddNeg, 1),
        set(&S::m_bNegInParen, 1)},
    {set(&S::m_nSize, 7), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 2),
        set(&S::m_bSubVar, 1), set(&S::m_bNegPlusVar, 1), set(&S::m_bSubNeg, 1), set(&S::m_bAddNeg, 1),
        set(&S::m_bNegInParen, 1)},
};

// The object name has to equal the name used in fields(), or the setting and its box lose each
// other. The parent widget owns the box; the returned pointer is just a handle.
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MOneStepInequalitiesOptions::MOneStepInequalitiesOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving One-Step Inequalities", 352);
    // The text (±5) is a placeholder until optionsChanged writes the real bound.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    // Button order is the stored value: Integers 0, Fractions 1, Decimals 2, the same order in
    // which the generator indexes its format names.
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup1"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, nullptr,
        "buttonGroup2"));
    form.column->addLayout(row);

    auto* columns = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    checkBox(this, boxes, "IDC_SUBVAR", "Include problems like: 10 - x < 20");
    checkBox(this, boxes, "IDC_NEGPLUSVAR", "Include problems like: -6 + x < 15");
    checkBox(this, boxes, "IDC_SUBNEG", "Include problems like: x - (-2) > 7");
    checkBox(this, boxes, "IDC_ADDNEG", "Include problems like: x + (-4) > 11");
    checkBox(this, boxes, "IDC_NEGINPAREN", "Put negative numbers in parenthesis");
    columns->addLayout(boxes);
    auto* right = new QVBoxLayout;
    right->addWidget(topicform::radioGroupBox(this, "Directions", "groupBox_Directions",
        {{"IDC_SOLVEANDGRAPH", "Solve and graph"}, {"IDC_SOLVEONLY", "Solve only"}}, nullptr,
        "buttonGroup3"));
    right->addStretch(1);
    m_giveGraph = checkBox(this, right, "IDC_GIVEGRAPH", "Provide a graph");
    columns->addLayout(right);
    form.column->addLayout(columns);

    // The order matters here too: the generator picks the description's ending with this value, 0
    // for adding, 1 for multiplying, 2 for any.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ADDORSUB", "Solve by adding or subtracting"},
            {"IDC_MULTDIV", "Solve by multiplying or dividing"}, {"IDC_ANY", "Any"}},
        nullptr, "buttonGroup4"));
    // Comes last, when the named controls exist.
    initCommonControls();
}

void MOneStepInequalitiesOptions::optionsChanged()
{
    // Must run first: the lines below read m_nSize and m_nDirections, which would otherwise still
    // hold the values from before the change.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    // The box keeps its state while greyed out.
    m_giveGraph->setEnabled(m_nDirections == SolveAndGraph);
    updateExamples();
}
