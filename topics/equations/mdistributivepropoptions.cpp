/*
 * Holds the field list, number bounds, presets and dialog of the distributive property settings.
 * The constructor builds the controls under the object names that the field table uses, and after
 * a change optionsChanged copies them into the settings, updates the bound beside the size control
 * and refreshes the examples.
 */
#include "mdistributivepropoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MDistributivePropSettings::fields()
{
    using namespace topickit;
    using S = MDistributivePropSettings;
    // The names given to to() are the object names set in the constructor, so a control and its
    // entry have to be renamed together. For a radio group the name is that of its first button.
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 3).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nComplexity), 4).to("IDC_ADDLIKETERMS"),
            flag(KELBOR_FIELD(S, m_bDistVar)).to("IDC_DISTVAR"),
            flag(KELBOR_FIELD(S, m_bLeftOnly), 1, 1).to("IDC_LEFTONLY"),
            flag(KELBOR_FIELD(S, m_bNeg)).to("IDC_NEG")});
    return table;
}

int MDistributivePropSettings::boundFor(int size)
{
    // The steps are uneven: size 0 gives 3, size 3 gives 10 and size 8 gives 100, while a size
    // outside the table gives 13. The nine entries belong with the 0 to 8 range in fields() and
    // the 8 passed to addSizeRow; change them together.
    static const int bounds[] = {3, 5, 8, 10, 12, 14, 20, 50, 100};
    return size >= 0 && size <= 8 ? bounds[size] : 13;
}

namespace {

using S = MDistributivePropSettings;
using topickit::set;

// Every preset writes integers; the question type stays. Medium and Hard use smaller numbers.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 3), set(&S::m_nNumberFormat, 0), set(&S::m_nComplexity, 0), set(&S::m_bDistVar, 0),
        set(&S::m_bLeftOnly, 1), set(&S::m_bNeg, 0)},
    {set(&S::m_nSize, 2), set(&S::m_nNumberFormat, 0), set(&S::m_nComplexity, 2), set(&S::m_bDistVar, 0),
        set(&S::m_bLeftOnly, 1), set(&S::m_bNeg, 0)},
    {set(&S::m_nSize, 2), set(&S::m_nNumberFormat, 0), set(&S::m_nComplexity, 3), set(&S::m_bDistVar, 1),
        set(&S::m_bLeftOnly, 1), set(&S::m_bNeg, 0)},
};

} // namespace

MDistributivePropOptions::MDistributivePropOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Using the Distributive Property", 435);
    // The text in the row is only a starting value; optionsChanged replaces it with the actual
    // bound.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_1", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    // No pointer to the first button is kept for either radio group, as no method here needs to
    // reach them later.
    row->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_FRACTIONS", "Fractions"}, {"IDC_DECIMALS", "Decimals"}}, nullptr,
        "buttonGroup1"));
    auto* flags = new QVBoxLayout;
    auto* distVar = new QCheckBox(tr("Can distribute a variable"), this);
    distVar->setObjectName(QStringLiteral("IDC_DISTVAR"));
    auto* leftOnly = new QCheckBox(tr("Term to distribute is always on left"), this);
    leftOnly->setObjectName(QStringLiteral("IDC_LEFTONLY"));
    auto* neg = new QCheckBox(tr("Always distribute a negative"), this);
    neg->setObjectName(QStringLiteral("IDC_NEG"));
    for (QCheckBox* box : {distVar, leftOnly, neg})
        flags->addWidget(box);
    flags->addStretch();
    row->addLayout(flags);
    form.column->addLayout(row);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ADDLIKETERMS", "Add like terms"}, {"IDC_DISTONE", "Distribute once"},
            {"IDC_DISTANDADD", "Distribute and then combine like terms"},
            {"IDC_DISTTWO", "Distribute twice and then combine like terms"}},
        nullptr, "buttonGroup2"));
    initCommonControls();
}

void MDistributivePropOptions::optionsChanged()
{
    // The controls are read before numberBound() is asked, so that the label shows the bound for
    // the size just chosen and not the previous one.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(numberBound()));
    updateExamples();
}
