/*
 * Describes the proportion settings and builds their dialog, tying fields to controls by object
 * name. One rule links two settings: decimal terms require decimal answers. normaliseRules()
 * applies it to the settings, and updateRangeLabel() applies it to the controls as well, by
 * disabling the answer buttons and writing the forced value back.
 */
#include "mproportionsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

const topickit::FieldTable& MProportionsSettings::fields()
{
    using namespace topickit;
    using S = MProportionsSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 8).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 2).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nAnswerNumberFormat), 2, 1).to("IDC_ANSFRACTION"),
        flag(KELBOR_FIELD(S, m_bIncludeNegatives)), choice(KELBOR_FIELD(S, m_nBinomialTerms), 4),
        flag(KELBOR_FIELD(S, m_bPrimeCoefficients))});
    return table;
}

int MProportionsSettings::maxValueFor(int size)
{
    // Nine entries for the positions 0 to 8 admitted by fields(); the default position 3 gives 10.
    static const int values[] = {4, 6, 8, 10, 12, 14, 20, 50, 100};
    return size >= 0 && size <= 8 ? values[size] : 13;
}

void MProportionsSettings::normaliseRules()
{
    // Works one way only: going back to integers leaves the answers decimal until they are
    // changed.
    if (m_nNumberFormat == 1)
        m_nAnswerNumberFormat = 1;
}

namespace {

using S = MProportionsSettings;
using topickit::set;

// Maxima of 8, 12 and 20, all with integer terms and decimal answers; negatives come in with the
// second preset.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 2), set(&S::m_nNumberFormat, 0), set(&S::m_nAnswerNumberFormat, 1),
        set(&S::m_bIncludeNegatives, 0)},
    {set(&S::m_nNumRange, 4), set(&S::m_nNumberFormat, 0), set(&S::m_nAnswerNumberFormat, 1),
        set(&S::m_bIncludeNegatives, 1)},
    {set(&S::m_nNumRange, 6), set(&S::m_nNumberFormat, 0), set(&S::m_nAnswerNumberFormat, 1),
        set(&S::m_bIncludeNegatives, 1)},
};

} // namespace

MProportionsOptions::MProportionsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Solving Proportions", 382);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_7", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"}}, nullptr, "buttonGroup15"));
    QRadioButton* first = nullptr;
    row->addWidget(topicform::radioGroupBox(this, "Answer Format", "groupBox_Answer_Format",
        {{"IDC_ANSFRACTION", "Fractions"}, {"IDC_ANSDECIMAL", "Decimals"}}, &first, "buttonGroup16"));
    m_answerFormat[0] = first;
    // Relies on the group listing its buttons in the order given above, and on both being radio
    // buttons, since static_cast checks neither.
    m_answerFormat[1] = static_cast<QRadioButton*>(first->group()->buttons().at(1));
    form.column->addLayout(row);
    initCommonControls();
}

void MProportionsOptions::updateRangeLabel()
{
    // The controls are read first, because both the label and the rule depend on the current
    // choices.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(maxValue()));
    const bool decimals = m_nNumberFormat == 1;
    for (QRadioButton* b : m_answerFormat)
        b->setEnabled(!decimals);
    if (decimals)
        m_nAnswerNumberFormat = 1;
    // Writes the forced answer format back, so that the disabled buttons show decimals as chosen.
    syncData(false);
}

void MProportionsOptions::optionsChanged()
{
    // Has to come before the examples are renewed, so that they are made with the forced answer
    // format.
    updateRangeLabel();
    syncData(true);
    updateExamples();
}
