/*
 * Connects the stored settings with the form that edits them. The field table gives the settings
 * their allowed values and names the controls they belong to, so those names must match the ones
 * used in the constructor. When a control changes, optionsChanged syncs the settings, shows the
 * new size limit and updates the examples.
 */
#include "msimplifyingnumericfractionsoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "topics/numbers/msimplifyingnumericfractionsgenerator.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

const topickit::FieldTable& MSimplifyingNumericFractionsSettings::fields()
{
    using namespace topickit;
    using S = MSimplifyingNumericFractionsSettings;
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), choice(KELBOR_FIELD(S, m_nFormat), 5).to("IDC_PROPER"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_FEW"),
            range(KELBOR_FIELD(S, m_nNumberSize), 0, 7).to("numRange")});
    return table;
}

namespace {

using S = MSimplifyingNumericFractionsSettings;
using topickit::set;

// The sizes are indexes: 0, 3 and 5 mean limits of 4, 10 and 15.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberSize, 0), set(&S::m_nFormat, 0), set(&S::m_nComplexity, 0)},
    {set(&S::m_nNumberSize, 3), set(&S::m_nFormat, 3), set(&S::m_nComplexity, 1)},
    {set(&S::m_nNumberSize, 5), set(&S::m_nFormat, 2), set(&S::m_nComplexity, 2)},
};

} // namespace

MSimplifyingNumericFractionsOptions::MSimplifyingNumericFractionsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Simplifying Numeric Fractions");
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_8", "1 to 200", 7);
    m_rangeLabel = size.rangeLabel;
    auto* row = new QHBoxLayout;
    // The button order matches the format numbers 0 to 4 that the generator tests, so a button
    // cannot be moved on its own.
    row->addWidget(topicform::radioGroupBox(this, "Fraction Format", "groupBox_Fraction_Format",
        {{"IDC_PROPER", "Proper fractions"}, {"IDC_MIXED", "Mixed numbers"},
            {"IDC_IMPROPERTOMIXED", "Improper fractions into mixed numbers"}, {"IDC_ANY", "Any of the above"},
            {"IDC_IMPROPER", "Improper fractions"}},
        nullptr));
    QGroupBox* complexity = topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_FEW", "Few common factors"}, {"IDC_SOME", "Some common factors"},
            {"IDC_MANY", "Many common factors"}},
        nullptr);
    // The cast relies on radioGroupBox giving its box a QVBoxLayout; the stretch then keeps the
    // three buttons at the top.
    static_cast<QVBoxLayout*>(complexity->layout())->addStretch(1);
    row->addWidget(complexity);
    form.column->addLayout(row);
    initCommonControls();
}

void MSimplifyingNumericFractionsOptions::optionsChanged()
{
    // Synced first, because the label is worked out from m_nNumberSize.
    syncData(true);
    m_rangeLabel->setText(QString::number(MSimplifyingNumericFractionsGenerator::sizeLimit(m_nNumberSize)));
    updateExamples();
}
