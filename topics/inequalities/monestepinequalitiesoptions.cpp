#include "monestepinequalitiesoptions.h"

#include "framework/topic/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MOneStepInequalitiesSettings::fields()
{
    using namespace topickit;
    using S = MOneStepInequalitiesSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3), choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2),
            choice(KELBOR_FIELD(S, m_nComplexity), 3, 2), flag(KELBOR_FIELD(S, m_bSubVar)),
            flag(KELBOR_FIELD(S, m_bNegPlusVar), 1, 1), flag(KELBOR_FIELD(S, m_bSubNeg)),
            flag(KELBOR_FIELD(S, m_bAddNeg)), flag(KELBOR_FIELD(S, m_bNegInParen), 1, 1),
            choice(KELBOR_FIELD(S, m_nDirections), 2), flag(KELBOR_FIELD(S, m_bGiveGraph), 1, 1)});
    return table;
}

int MOneStepInequalitiesSettings::boundFor(int size)
{
    // Smaller at the top than the equations: a number line of ten units must still read well.
    static const int bounds[] = {5, 10, 15, 20, 30, 40, 50, 100, 200};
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
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 8);
    m_numRange = size.slider;
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}},
        &m_format, "buttonGroup1"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, &m_side,
        "buttonGroup2"));
    form.column->addLayout(row);

    auto* columns = new QHBoxLayout;
    auto* boxes = new QVBoxLayout;
    m_subVar = checkBox(this, boxes, "IDC_SUBVAR", "Include problems like: 10 - x < 20");
    m_negPlusVar = checkBox(this, boxes, "IDC_NEGPLUSVAR", "Include problems like: -6 + x < 15");
    m_subNeg = checkBox(this, boxes, "IDC_SUBNEG", "Include problems like: x - (-2) > 7");
    m_addNeg = checkBox(this, boxes, "IDC_ADDNEG", "Include problems like: x + (-4) > 11");
    m_negInParen = checkBox(this, boxes, "IDC_NEGINPAREN", "Put negative numbers in parenthesis");
    columns->addLayout(boxes);
    auto* right = new QVBoxLayout;
    right->addWidget(topicform::radioGroupBox(this, "Directions", "groupBox_Directions",
        {{"IDC_SOLVEANDGRAPH", "Solve and graph"}, {"IDC_SOLVEONLY", "Solve only"}}, &m_directions,
        "buttonGroup3"));
    right->addStretch(1);
    m_giveGraph = checkBox(this, right, "IDC_GIVEGRAPH", "Provide a graph");
    columns->addLayout(right);
    form.column->addLayout(columns);

    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ADDORSUB", "Solve by adding or subtracting"},
            {"IDC_MULTDIV", "Solve by multiplying or dividing"}, {"IDC_ANY", "Any"}},
        &m_complexity, "buttonGroup4"));
    initCommonControls();
}

void MOneStepInequalitiesOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    exchangeSliderInt(fromControls, m_numRange, m_nSize);
    exchangeRadioGroupIndex(fromControls, m_format, m_nNumberFormat);
    exchangeRadioGroupIndex(fromControls, m_side, m_nVariableSide);
    exchangeRadioGroupIndex(fromControls, m_complexity, m_nComplexity);
    exchangeCheckBoxInt(fromControls, m_subVar, m_bSubVar);
    exchangeCheckBoxInt(fromControls, m_negPlusVar, m_bNegPlusVar);
    exchangeCheckBoxInt(fromControls, m_subNeg, m_bSubNeg);
    exchangeCheckBoxInt(fromControls, m_addNeg, m_bAddNeg);
    exchangeCheckBoxInt(fromControls, m_negInParen, m_bNegInParen);
    exchangeRadioGroupIndex(fromControls, m_directions, m_nDirections);
    exchangeCheckBoxInt(fromControls, m_giveGraph, m_bGiveGraph);
}

void MOneStepInequalitiesOptions::optionsChanged()
{
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    // The box keeps its state while greyed out.
    m_giveGraph->setEnabled(m_nDirections == SolveAndGraph);
    updateExamples();
}
