/*
 * Links the graphing settings to the dialog through one field table and builds the widgets that
 * the table refers to. The names given with .to in the table must equal the object names set in
 * the constructor, or a setting loses its control. The three presets change the settings fields
 * and touch no widget themselves.
 */
#include "meqsystemgraphingoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MEqSystemGraphingSettings::fields()
{
    using namespace topickit;
    using S = MEqSystemGraphingSettings;
    // The question type names no control. A radio group is named by its first button alone, so
    // IDC_5UNITS stands for all three ranges.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nAnswerRange), 3).to("IDC_5UNITS"),
        flag(KELBOR_FIELD(S, m_bProvideGraph)).to("IDC_PROVIDEGRAPH"),
        flag(KELBOR_FIELD(S, m_bIncludeSpecial), 1, 1).to("IDC_INCLUDESPECIAL"),
        flag(KELBOR_FIELD(S, p_bXOnly)).to("IDC_XONLY"),
        choice(KELBOR_FIELD(S, m_nEquationForm), 3, 1).to("IDC_STANDARDFORM")});
    return table;
}

int MEqSystemGraphingSettings::rangeFor(int answerRange)
{
    static const int ranges[] = {5, 10, 20};
    return answerRange >= 0 && answerRange <= 2 ? ranges[answerRange] : 5;
}

namespace {

using S = MEqSystemGraphingSettings;
using topickit::set;

// The object name is what ties the box to its entry in the field table; the text is only what the
// user sees.
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MEqSystemGraphingOptions::MEqSystemGraphingOptions(QWidget* parent)
    : MTopicOptions(parent)
{
    const topicform::Form form = topicform::buildForm(this, "Solving Systems of Equations by Graphing", 500);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options_"));
    auto* row = new QHBoxLayout(options);
    // The buttons must stay in the order of the stored values 0, 1 and 2, which rangeFor turns
    // into 5, 10 and 20.
    row->addWidget(topicform::radioGroupBox(options, "Answer Range", "groupBox_Answer_Range",
        {{"IDC_5UNITS", "Within \u00B15 units"}, {"IDC_10UNITS", "Within \u00B110 units"},
            {"IDC_20UNITS", "Within \u00B120 units"}},
        nullptr, "buttonGroup74"));
    auto* boxes = new QVBoxLayout;
    checkBox(options, boxes, "IDC_XONLY", "Solve for x only");
    boxes->addStretch(1);
    checkBox(options, boxes, "IDC_PROVIDEGRAPH", "Provide a graph");
    checkBox(options, boxes, "IDC_INCLUDESPECIAL", "Include special cases");
    row->addLayout(boxes);
    form.column->addWidget(options);
    // Same rule as for the range: the button order follows StandardForm = 0, SlopeInterceptForm =
    // 1 and AnyForm = 2.
    form.column->addWidget(
        topicform::radioGroupBox(this, "Give the equations in", "groupBox_Give_the_equations_in_",
            {{"IDC_STANDARDFORM", "Standard form"}, {"IDC_SLOPEINTERCEPT", "Slope-intercept form"},
                {"IDC_ANY", "Any equation, not necessarily any form"}},
            nullptr, "buttonGroup75"));
    // Left to the end, when the named controls already exist.
    initCommonControls();
}

// The presets depend on the answer format: multiple choice also decides the x-only box.
void MEqSystemGraphingOptions::setEasyOptions()
{
    m_nAnswerRange = 0;
    m_bIncludeSpecial = 0;
    m_nEquationForm = SlopeInterceptForm;
    // Under the other answer format the x-only box keeps whatever the user had chosen.
    if (m_nQuestionType == 1)
        p_bXOnly = 0;
}

void MEqSystemGraphingOptions::setMediumOptions()
{
    // Medium widens the range from 5 to 10 units and lets parallel lines in; the equations stay in
    // slope-intercept form.
    m_nAnswerRange = 1;
    m_bIncludeSpecial = 1;
    m_nEquationForm = SlopeInterceptForm;
    if (m_nQuestionType == 1)
        p_bXOnly = 1;
}

void MEqSystemGraphingOptions::setHardOptions()
{
    m_nAnswerRange = 1;
    m_bIncludeSpecial = 1;
    // The equation form is the one setting that differs from the medium preset. It also lets the
    // same line appear twice, which the generator leaves out in a fixed form.
    m_nEquationForm = AnyForm;
    if (m_nQuestionType == 1)
        p_bXOnly = 1;
}
