/*
 * Ties each stored setting to a dialog control and builds the dialog with controls of those names.
 * The field table, the presets and the constructor share the same members and control names, so a
 * new setting has to be added to each of them. On a change, optionsChanged refreshes the range
 * label, reads the controls again and then renews the examples. Both the settings and the dialog
 * hold to one rule: at least one story family stays on.
 */
#include "mproportionwordproblemsoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "topics/wordproblems/mwordproblemanswer.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MProportionWordProblemsSettings::fields()
{
    using namespace topickit;
    using S = MProportionWordProblemsSettings;
    // The question type has no control tied to it here. A number format of 0 is the first radio
    // button, integers, and 1 is decimals; the size index runs from 0 to 9.
    static const FieldTable table({flag(KELBOR_FIELD(S, m_nQuestionType)),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 2).to("IDC_INTEGERS"),
        flag(KELBOR_FIELD(S, m_bType1)).to("IDC_TYPE1"), flag(KELBOR_FIELD(S, m_bType2)).to("IDC_TYPE2"),
        flag(KELBOR_FIELD(S, m_bType3)).to("IDC_TYPE3"),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 9).to("numRange"),
        flag(KELBOR_FIELD(S, m_bUnitRatios)).to("IDC_UNITRATIOS")});
    return table;
}

void MProportionWordProblemsSettings::normaliseRules()
{
    if (!m_bType1 && !m_bType2 && !m_bType3)
        m_bType1 = 1;
}

namespace {

using S = MProportionWordProblemsSettings;
using topickit::set;

// Three steps of rising difficulty: cost stories alone with small whole numbers and unit rates,
// then every family with larger whole numbers and free rates, then the same with decimals.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberFormat, 0), set(&S::m_nNumRange, 1), set(&S::m_bType1, 0), set(&S::m_bType2, 1),
        set(&S::m_bType3, 0), set(&S::m_bUnitRatios, 1)},
    {set(&S::m_nNumberFormat, 0), set(&S::m_nNumRange, 6), set(&S::m_bType1, 1), set(&S::m_bType2, 1),
        set(&S::m_bType3, 1), set(&S::m_bUnitRatios, 0)},
    {set(&S::m_nNumberFormat, 1), set(&S::m_nNumRange, 6), set(&S::m_bType1, 1), set(&S::m_bType2, 1),
        set(&S::m_bType3, 1), set(&S::m_bUnitRatios, 0)},
};

// The object name must match the one in the field table letter for letter, or the setting and its
// box lose each other.
QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MProportionWordProblemsOptions::MProportionWordProblemsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Proportion Word Problems", 450);
    // The 9 is the top of the size index in the field table, so change both together. The text is
    // replaced once updateRangeLabel runs.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_8", "1 to 3000", 9);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"}}, nullptr, "buttonGroup17"));
    checkBox(this, row, "IDC_UNITRATIOS", "Only give unit rates");
    form.column->addLayout(row);
    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* column = new QVBoxLayout(complexity);
    m_type1 = checkBox(complexity, column, "IDC_TYPE1", "Include exchange rate problems");
    checkBox(complexity, column, "IDC_TYPE2", "Include cost problems");
    checkBox(complexity, column, "IDC_TYPE3", "Include enlargement/reduction problems");
    form.column->addWidget(complexity);
    initCommonControls();
}

void MProportionWordProblemsOptions::updateRangeLabel()
{
    // Read the controls first: the label and the test below both work from the members.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("1 to %1").arg(wordproblems::maxValue(m_nNumRange)));
    // Clearing the last family brings exchange rates back. Member and box are both set so that
    // they agree.
    if (!m_bType1 && !m_bType2 && !m_bType3) {
        m_bType1 = 1;
        m_type1->setChecked(true);
    }
}

void MProportionWordProblemsOptions::optionsChanged()
{
    updateRangeLabel();
    syncData(true);
    updateExamples();
}
