/*
 * Links the two-step topic's settings to named controls, defines its presets and builds its
 * dialog. The constructor gives the widgets the names listed in the field table, which is how a
 * setting and its control find each other. After a change the controls are read into the settings,
 * and the range label, the graph box and the examples are then brought up to date from them.
 */
#include "mtwostepinequalitiesoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/helpers/mequationsides.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

// The number after a choice is its count of values, equal to the number of radio buttons where a
// control is named. A further number repeats the header's initializer, such as 1 for
// m_bBigDivision, so edit both places together.
const topickit::FieldTable& MTwoStepInequalitiesSettings::fields()
{
    using namespace topickit;
    using S = MTwoStepInequalitiesSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2).to("IDC_LEFT"),
            flag(KELBOR_FIELD(S, m_bDivNeg)).to("IDC_DIVNEG"),
            flag(KELBOR_FIELD(S, m_bBigDivision), 1, 1).to("IDC_BIGDIVISION"),
            choice(KELBOR_FIELD(S, m_nDirections), 2).to("IDC_SOLVEANDGRAPH"),
            flag(KELBOR_FIELD(S, m_bGiveGraph), 1, 1).to("IDC_GIVEGRAPH")});
    return table;
}

int MTwoStepInequalitiesSettings::boundFor(int size)
{
    // The dialog's label and the generator both reach this through numberBound(), so the range
    // shown is the one used for drawing.
    return equationkit::twoStepSizeValue(size);
}

namespace {

using S = MTwoStepInequalitiesSettings;
using topickit::set;

// The answer format, the directions and the graph box stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 0), set(&S::m_bDivNeg, 0),
        set(&S::m_bBigDivision, 0)},
    {set(&S::m_nSize, 4), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 0), set(&S::m_bDivNeg, 0),
        set(&S::m_bBigDivision, 1)},
    {set(&S::m_nSize, 6), set(&S::m_nNumberFormat, 0), set(&S::m_nVariableSide, 0), set(&S::m_bDivNeg, 1),
        set(&S::m_bBigDivision, 1)},
};

// Returns the box so that a caller can keep it, as is done for the graph box; the parent widget
// owns it.
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MTwoStepInequalitiesOptions::MTwoStepInequalitiesOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving Two-Step Inequalities", 352);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_2", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    // The button order fixes the stored value, and the generator uses that value as an index into
    // its format names, so a new button belongs at the end of both.
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup5"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, nullptr,
        "buttonGroup6"));
    form.column->addLayout(row);
    checkBox(this, form.column, "IDC_DIVNEG", "Allow negative numbers in the denominator");
    // In the example, multiplying by 3 first gives x + 2 = 30, and then subtracting 2 gives x =
    // 28.
    checkBox(this, form.column, "IDC_BIGDIVISION",
        "Include problems that require multiplying first, like (x+2) / 3 = 10");
    m_giveGraph = checkBox(this, form.column, "IDC_GIVEGRAPH", "Provide a graph");
    form.column->addWidget(topicform::radioGroupBox(this, "Directions", "groupBox_Directions",
        {{"IDC_SOLVEANDGRAPH", "Solve and graph"}, {"IDC_SOLVEONLY", "Solve only"}}, nullptr,
        "buttonGroup7"));
    initCommonControls();
}

void MTwoStepInequalitiesOptions::optionsChanged()
{
    // Reads the controls before anything below uses m_nSize or m_nDirections.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    // The box keeps its state while greyed out.
    m_giveGraph->setEnabled(m_nDirections != SolveOnly);
    // Left to the end so that the examples follow the settings just read.
    updateExamples();
}
