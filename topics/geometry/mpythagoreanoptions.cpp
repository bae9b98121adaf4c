/*
 * Holds the stored fields, size table and three presets of the Pythagorean settings, and builds
 * the dialog that edits them. The control names in the field table reappear in the constructor as
 * the first button of each radio group, so a name must change in both places. After a change, the
 * synced settings drive the size label, the quantity cap and the examples.
 */
#include "mpythagoreanoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/topic/mquantitycap.h"
#include "topics/geometry/mpythagoreangenerator.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>

// The question type names no control here. A third argument to choice equals the member's initial
// value in the header, so change both together.
const topickit::FieldTable& MPythagoreanSettings::fields()
{
    using namespace topickit;
    using S = MPythagoreanSettings;
    // The slider position is stored last.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nNumbersGiven), 2, 1).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nGiven), 2).to("IDC_TRIANGLE"),
        choice(KELBOR_FIELD(S, m_nComplexity), 4, 2).to("IDC_HYPOTENUSE"),
        range(KELBOR_FIELD(S, m_nNumRange), 0, 9).to("numRange")});
    return table;
}

int MPythagoreanSettings::maxValueFor(int position)
{
    static const int largest[] = {6, 8, 10, 12, 14, 20, 50, 100, 200, 1000};
    // The bounds test keeps a bad position from reading outside the table; position 6 gives 50.
    return position >= 0 && position <= 9 ? largest[position] : 13;
}

namespace {

using S = MPythagoreanSettings;
using topickit::set;

// Largest lengths are 10, 14 and 50, from positions 2, 4 and 6. The question type is left unset.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumRange, 2), set(&S::m_nNumbersGiven, 0), set(&S::m_nGiven, 0), set(&S::m_nComplexity, 0)},
    {set(&S::m_nNumRange, 4), set(&S::m_nNumbersGiven, 1), set(&S::m_nGiven, 0), set(&S::m_nComplexity, 2)},
    {set(&S::m_nNumRange, 6), set(&S::m_nNumbersGiven, 1), set(&S::m_nGiven, 1), set(&S::m_nComplexity, 2)},
};

} // namespace

MPythagoreanOptions::MPythagoreanOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "The Pythagorean Theorem", 450);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_7", "1 to 200", 9);
    m_rangeLabel = size.rangeLabel;

    auto* row = new QHBoxLayout;
    row->addWidget(topicform::radioGroupBox(this, "Numbers Given", "groupBox_Numbers_Given_",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"}}, nullptr, "buttonGroup10"));
    row->addWidget(topicform::radioGroupBox(this, "Given", "groupBox_Given",
        {{"IDC_TRIANGLE", "A triangle"}, {"IDC_MEASUREMENTS", "Measurements only"}}, nullptr,
        "buttonGroup11"));
    form.column->addLayout(row);
    // Buttons follow the order of the Complexity enum: the third, "IDC_ANY", is AnySide = 2.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_HYPOTENUSE", "The hypotenuse is missing"}, {"IDC_LEG", "A leg is missing"},
            {"IDC_ANY", "Any side can be missing"},
            {"IDC_VERIFY", "Check if the lengths form a right triangle"}},
        nullptr, "buttonGroup12"));
    initCommonControls();
}

void MPythagoreanOptions::optionsChanged()
{
    // Comes first because the size label and the capacity below are worked out from the synced
    // members.
    syncData(true);
    m_rangeLabel->setText(QString::number(maxValue()));
    topicquantity::capQuantity(*this, MPythagoreanGenerator::questionCapacity(*this));
    updateExamples();
}
