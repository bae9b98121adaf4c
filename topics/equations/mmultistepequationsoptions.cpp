/*
 * Lists the multi-step settings for storage, turns a size position into a number bound and builds
 * the dialog that edits them. Table and dialog meet through strings: names such as IDC_LEFT and
 * IDC_NODIST stand in the field table and on the controls, so a rename has to be made in both
 * places. The presets set all but the question type and the number format. After a change the
 * dialog synchronises first and then derives its button states, range label and examples from the
 * settings.
 */
#include "mmultistepequationsoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/helpers/mequationsides.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

// A radio group is named by its first button, and the value counts the buttons in order: for
// IDC_LEFT, 0 is left, 1 right and 2 either. Where a row ends in a default-like last number, it
// equals the member's initial value.
const topickit::FieldTable& MMultiStepEquationsSettings::fields()
{
    using namespace topickit;
    using S = MMultiStepEquationsSettings;
    // Stored in the order of the first files, not of the members.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 13).to("numRange"),
            choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2).to("IDC_LEFT"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3, 1).to("IDC_NODIST"),
            flag(KELBOR_FIELD(S, m_bBothSides)).to("IDC_ONESIDE"),
            flag(KELBOR_FIELD(S, m_bIdentityNoSolution), 1, 1).to("IDC_IDENTITYNOSOLUTION"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS")});
    return table;
}

// The generator and the dialog's label both get their bound from here, so the range shown is the
// one used for the draws.
int MMultiStepEquationsSettings::boundFor(int size)
{
    return equationkit::multiStepSizeValue(size);
}

namespace {

using S = MMultiStepEquationsSettings;
using topickit::set;

// The question type and the number format stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 3), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 0), set(&S::m_bBothSides, 0),
        set(&S::m_bIdentityNoSolution, 0)},
    {set(&S::m_nSize, 5), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 1), set(&S::m_bBothSides, 1),
        set(&S::m_bIdentityNoSolution, 1)},
    {set(&S::m_nSize, 8), set(&S::m_nVariableSide, 2), set(&S::m_nComplexity, 2), set(&S::m_bBothSides, 1),
        set(&S::m_bIdentityNoSolution, 1)},
};

} // namespace

MMultiStepEquationsOptions::MMultiStepEquationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving Multi-Step Equations", 352);
    // The last argument is the highest size position and has to agree with the range 0 to 13 in
    // fields(). The text is a start value that optionsChanged replaces.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 13);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup4"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, &m_side,
        "buttonGroup5"));
    form.column->addLayout(row);
    auto* lower = new QHBoxLayout;
    lower->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_NODIST", "No distributing required"}, {"IDC_DISTONCE", "Must distribute once"},
            {"IDC_DISTTWO", "Must distribute twice"}},
        nullptr, "buttonGroup6"));
    lower->addWidget(topicform::radioGroupBox(this, "Variable", "groupBox_Variable",
        {{"IDC_ONESIDE", "Variable on one side"}, {"IDC_BOTHSIDES", "Variable on both sides"}}, nullptr,
        "buttonGroup7"));
    form.column->addLayout(lower);
    auto* identity = new QCheckBox(tr("Include identities and equations with no solution"), this);
    identity->setObjectName(QStringLiteral("IDC_IDENTITYNOSOLUTION"));
    form.column->addWidget(identity);
    // Comes last, when the controls exist and carry the object names used by the field table.
    initCommonControls();
}

void MMultiStepEquationsOptions::optionsChanged()
{
    // Has to run first: the lines below read m_bBothSides and the size from the settings.
    syncData(true);
    // With the letter on both sides there is no "letter's side" to place.
    if (m_side) {
        // One button is enough to reach the whole group. Only the buttons are disabled;
        // m_nVariableSide keeps its value.
        if (auto* group = m_side->group())
            for (QAbstractButton* b : group->buttons())
                b->setEnabled(!m_bBothSides);
    }
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    updateExamples();
}
