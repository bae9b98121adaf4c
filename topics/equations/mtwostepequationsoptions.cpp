/*
 * Describes the two-step settings for storage and builds the dialog that edits them. Each setting
 * in the field table names its control, and the constructor gives the controls these same names.
 * The number bound comes from the equation helpers, and the range label shows the same bound that
 * the generator draws with. A change is synchronised into place before label and examples are
 * rebuilt.
 */
#include "mtwostepequationsoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/helpers/mequationsides.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MTwoStepEquationsSettings::fields()
{
    using namespace topickit;
    using S = MTwoStepEquationsSettings;
    // Built on the first call and kept, so the returned reference stays valid. The side counts its
    // buttons from IDC_LEFT: 0 left, 1 right, 2 either.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nVariableSide), 3, 2).to("IDC_LEFT"),
            flag(KELBOR_FIELD(S, m_bDivNeg)).to("IDC_DIVNEG"),
            flag(KELBOR_FIELD(S, m_bBigDivision), 1, 1).to("IDC_BIGDIVISION")});
    return table;
}

int MTwoStepEquationsSettings::boundFor(int size)
{
    return equationkit::twoStepSizeValue(size);
}

namespace {

using S = MTwoStepEquationsSettings;
using topickit::set;

// The question type and the number format stay; the letter's side is always the left.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nVariableSide, 0), set(&S::m_bDivNeg, 0), set(&S::m_bBigDivision, 0)},
    {set(&S::m_nSize, 4), set(&S::m_nVariableSide, 0), set(&S::m_bDivNeg, 0), set(&S::m_bBigDivision, 1)},
    {set(&S::m_nSize, 6), set(&S::m_nVariableSide, 0), set(&S::m_bDivNeg, 1), set(&S::m_bBigDivision, 1)},
};

} // namespace

MTwoStepEquationsOptions::MTwoStepEquationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving Two-Step Equations", 352);
    // The 8 is the top size position and has to equal the upper end of the range in fields().
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup1"));
    row->addWidget(topicform::radioGroupBox(this, "Variable on the", "groupBox_Variable_on_the",
        {{"IDC_LEFT", "Left side"}, {"IDC_RIGHT", "Right side"}, {"IDC_EITHER", "Either side"}}, nullptr,
        "buttonGroup2"));
    form.column->addLayout(row);
    auto* divNeg = new QCheckBox(tr("Allow negative numbers in the denominator"), this);
    // This name ties the box to m_bDivNeg through the field table; a different spelling would
    // break the tie.
    divNeg->setObjectName(QStringLiteral("IDC_DIVNEG"));
    auto* bigDivision
        = new QCheckBox(tr("Include problems that require multiplying first, like (x+2) / 3 = 10"), this);
    bigDivision->setObjectName(QStringLiteral("IDC_BIGDIVISION"));
    form.column->addWidget(divNeg);
    form.column->addWidget(bigDivision);
    // Stands after the last control has been created and named.
    initCommonControls();
}

void MTwoStepEquationsOptions::optionsChanged()
{
    // The bound and the examples below depend on the settings, so these are brought up to date
    // first.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    updateExamples();
}
