/*
 * Ties the stored settings of a question topic to the dialog that edits them. The field table and
 * the dialog meet in the control names, which are the same strings on both sides. When a control
 * changes, the dialog is read into the settings, the dependent controls are adjusted from them,
 * and the dialog is read again before the examples are updated.
 */
#include "meqsystemsubstitutionoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MEqSystemSubstitutionSettings::fields()
{
    using namespace topickit;
    using S = MEqSystemSubstitutionSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nComplexity), 2, 1).to("IDC_BOTH"),
        range(KELBOR_FIELD(S, m_nNumberSize), 0, 8).to("numRange"),
        flag(KELBOR_FIELD(S, p_bXOnly)).to("IDC_XONLY"),
        flag(KELBOR_FIELD(S, m_bIncludeSpecial), 1, 1).to("IDC_INCLUDESPECIAL"),
        flag(KELBOR_FIELD(S, m_bIncludeHorizontal), 1, 1).to("IDC_HORIZONTAL")});
    return table;
}

// Maps the slider's index to the bound on the numbers: index 2, the default, gives 8 and index 8
// gives 100. The limits in the test, in the field table and in the dialog's size row must all
// change together with the length of the array.
int MEqSystemSubstitutionSettings::numberSizeFor(int index)
{
    static const int sizes[] = {4, 6, 8, 10, 12, 14, 20, 50, 100};
    return index >= 0 && index <= 8 ? sizes[index] : 13;
}

namespace {

using S = MEqSystemSubstitutionSettings;
using topickit::set;

// The answer format and the x-only box stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, S::OneSolved), set(&S::m_nNumberSize, 1), set(&S::m_bIncludeSpecial, 0),
        set(&S::m_bIncludeHorizontal, 1)},
    {set(&S::m_nComplexity, S::OneSolved), set(&S::m_nNumberSize, 2), set(&S::m_bIncludeSpecial, 1),
        set(&S::m_bIncludeHorizontal, 1)},
    {set(&S::m_nComplexity, S::BothSolved), set(&S::m_nNumberSize, 2), set(&S::m_bIncludeSpecial, 1),
        set(&S::m_bIncludeHorizontal, 1)},
};

QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MEqSystemSubstitutionOptions::MEqSystemSubstitutionOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form
        = topicform::buildForm(this, "Solving Systems of Equations by Substitution", 427);
    // The 8 is the last index numberSizeFor accepts. The text given here is only a start value,
    // which optionsChanged replaces with the real bound.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* boxes = new QVBoxLayout;
    checkBox(this, boxes, "IDC_XONLY", "Solve for x only");
    boxes->addSpacing(8);
    m_special = checkBox(this, boxes, "IDC_INCLUDESPECIAL", "Include special cases");
    checkBox(this, boxes, "IDC_HORIZONTAL", "Include equations like y = 5");
    form.column->addLayout(boxes);
    // The order of the buttons follows enum Complexity: the first is BothSolved (0), the second
    // OneSolved (1).
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_BOTH", "Both equations solved for y"}, {"IDC_SOLVED", "One equation solved for y"}}, nullptr,
        "buttonGroup5"));
    initCommonControls();
}

void MEqSystemSubstitutionOptions::optionsChanged()
{
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberSize()));
    // Two lines both solved for y are never made parallel or equal.
    const bool both = m_nComplexity == BothSolved;
    // Clearing the box changes only the control. The second syncData(true) below carries the
    // cleared state into m_bIncludeSpecial, so the examples are not built from the value read
    // first.
    if (both)
        m_special->setChecked(false);
    m_special->setEnabled(!both);
    syncData(true);
    updateExamples();
}
