/*
 * Supplies the number sizes for proportion questions and the form that picks one. The slider
 * stores an index, which maxValueFor turns into the largest number; a change syncs the settings,
 * rewrites the range label and updates the examples.
 */
#include "mcheckproportionoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>

const topickit::FieldTable& MCheckProportionSettings::fields()
{
    using namespace topickit;
    using S = MCheckProportionSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 9).to("numRange"),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 2).to("IDC_INTEGERS")});
    return table;
}

// The ten entries match the range 0 to 9 in fields() and the 9 passed to addSizeRow, so all three
// change together. Other indexes give 13.
int MCheckProportionSettings::maxValueFor(int size)
{
    static const int values[] = {8, 10, 12, 14, 20, 40, 80, 100, 200, 500};
    return size >= 0 && size <= 9 ? values[size] : 13;
}

namespace {

using S = MCheckProportionSettings;
using topickit::set;

// Sizes 1, 5 and 7 mean numbers up to 10, 40 and 100.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 1), set(&S::m_nNumberFormat, 0)},
    {set(&S::m_nNumRange, 5), set(&S::m_nNumberFormat, 0)},
    {set(&S::m_nNumRange, 7), set(&S::m_nNumberFormat, 1)},
};

} // namespace

MCheckProportionOptions::MCheckProportionOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Testing For A Proportion");
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_6", "1 to 200", 9);
    m_rangeLabel = size.rangeLabel;
    form.column->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"}}, nullptr, "buttonGroup14"));
    initCommonControls();
}

void MCheckProportionOptions::updateRangeLabel()
{
    // The label depends on the slider's new position, so the sync comes before maxValue() is read.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("1 to %1").arg(maxValue()));
}

void MCheckProportionOptions::optionsChanged()
{
    updateRangeLabel();
    syncData(true);
    updateExamples();
}
