/*
 * Holds the stored form of the one-step settings, the table of number bounds and the dialog over
 * them. The strings given to the controls as object names are those in the field table, which is
 * how a setting and its control belong together. Presets replace the settings except question type
 * and number format. When an option changes, the settings are synchronised before the range label
 * and the examples are renewed from them.
 */
#include "monestepequationsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MOneStepEquationsSettings::fields()
{
    using namespace topickit;
    using S = MOneStepEquationsSettings;
    // For the radio groups the name is that of the first button and the value is the button's
    // position: under IDC_ADDORSUB, 0 is adding or subtracting, 1 multiplying or dividing and 2
    // any.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2).to("IDC_LEFT"),
        choice(KELBOR_FIELD(S, m_nComplexity), 3, 2).to("IDC_ADDORSUB"),
        flag(KELBOR_FIELD(S, m_bSubVar)).to("IDC_SUBVAR"),
        flag(KELBOR_FIELD(S, m_bNegPlusVar), 1, 1).to("IDC_NEGPLUSVAR"),
        flag(KELBOR_FIELD(S, m_bSubNeg)).to("IDC_SUBNEG"), flag(KELBOR_FIELD(S, m_bAddNeg)).to("IDC_ADDNEG"),
        flag(KELBOR_FIELD(S, m_bNegInParen), 1, 1).to("IDC_NEGINPAREN")});
    return table;
}

int MOneStepEquationsSettings::boundFor(int size)
{
    // Indexed by size position, so its nine entries have to match the range 0 to 8 in fields() and
    // the 8 given to the size row. The default position 3 means 20, and the presets' positions 1,
    // 4 and 7 mean 10, 30 and 100.
    static const int bounds[] = {5, 10, 15, 20, 30, 40, 50, 100, 1000};
    // The check keeps a position outside the table from reading past it: -1 and 9 both give 13.
    return size >= 0 && size <= 8 ? bounds[size] : 13;
}

namespace {

using S = MOneStepEquationsSettings;
using topickit::set;

// The question type and the number format stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nVariableSide, 0), set(&S::m_nComplexity, 2), set(&S::m_bSubVar, 0),
        set(&S::m_bNegPlusVar, 0), set(&S::m_bSubNeg, 0), set(&S::m_bAddNeg, 0), set(&S::m_bNegInParen, 1)},
    {set(&S::m_nSize, 4), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 2), set(&S::m_bSubVar, 1),
        set(&S::m_bNegPlusVar, 1), set(&S::m_bSubNeg, 1), set(&S::m_bAddNeg, 1), set(&S::m_bNegInParen, 1)},
    {set(&S::m_nSize, 7), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 2), set(&S::m_bSubVar, 1),
        set(&S::m_bNegPlusVar, 1), set(&S::m_bSubNeg, 1), set(&S::m_bAddNeg, 1), set(&S::m_bNegInParen, 1)},
};

// Makes a check box that belongs to the parent, which deletes it, and appends it to the layout.
// The name has to be spelled as in fields().
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    // A free function has no tr() of its own, so these texts are translated in the context of
    // QObject, not of the dialog class.
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MOneStepEquationsOptions::MOneStepEquationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving One-Step Equations", 352);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_2", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup13"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, nullptr,
        "buttonGroup14"));
    // Widgets are appended to this column in the order of the calls, so that order is the layout
    // from top to bottom.
    QBoxLayout* column = form.column;
    column->addLayout(row);
    checkBox(this, column, "IDC_SUBVAR", "Include problems like: 10 - x = 20");
    checkBox(this, column, "IDC_NEGPLUSVAR", "Include problems like: -6 + x = 15");
    checkBox(this, column, "IDC_SUBNEG", "Include problems like: x - (-2) = 7");
    checkBox(this, column, "IDC_ADDNEG", "Include problems like: x + (-4) = 11");
    // The line sets the box about notation apart from the four above it, which admit kinds of
    // problems.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    checkBox(this, column, "IDC_NEGINPAREN", "Put negative numbers in parenthesis");

    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ADDORSUB", "Solve by adding or subtracting"},
            {"IDC_MULTDIV", "Solve by multiplying or dividing"}, {"IDC_ANY", "Any"}},
        nullptr, "buttonGroup15"));
    // Called after the last control is made, since controls are known by their object names.
    initCommonControls();
}

void MOneStepEquationsOptions::optionsChanged()
{
    // Without this step first, the label and the examples would be made from the settings before
    // the change.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    updateExamples();
}
