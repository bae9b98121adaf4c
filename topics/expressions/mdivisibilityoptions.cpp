/*
 * Ties the divisibility settings to their dialog by widget object names and offers three presets.
 * A change is read from the dialog first, then shown as the largest number for the slider
 * position, and then used for new examples.
 */
#include "mdivisibilityoptions.h"

#include "mdivisibilitygenerator.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MDivisibilitySettings::fields()
{
    using namespace topickit;
    using S = MDivisibilitySettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nNumberSize), 0, 9).to("numRange"),
        flag(KELBOR_FIELD(S, m_bUseRuleFor6)).to("IDC_USE6"),
        flag(KELBOR_FIELD(S, m_bUseRuleFor9)).to("IDC_USE9"),
        choice(KELBOR_FIELD(S, m_nComplexity), 2).to("IDC_XBYY")});
    return table;
}

namespace {

using S = MDivisibilitySettings;
using topickit::set;

// The sizes 1, 5 and 9 stand for numbers up to 50, 200 and 10000. The question type is not set
// here and stays as it is. The rule switches matter even in the first preset, because the
// single-number form draws its divisor from the same list.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberSize, 1), set(&S::m_nComplexity, 0), set(&S::m_bUseRuleFor6, 0),
        set(&S::m_bUseRuleFor9, 0)},
    {set(&S::m_nNumberSize, 5), set(&S::m_nComplexity, 1), set(&S::m_bUseRuleFor6, 0),
        set(&S::m_bUseRuleFor9, 1)},
    {set(&S::m_nNumberSize, 9), set(&S::m_nComplexity, 1), set(&S::m_bUseRuleFor6, 1),
        set(&S::m_bUseRuleFor9, 1)},
};

} // namespace

MDivisibilityOptions::MDivisibilityOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Divisibility", 367);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_3", "(\u00B15)", 9);
    m_rangeLabel = size.rangeLabel;
    auto* rules = new QHBoxLayout;
    auto* use6 = new QCheckBox(tr("Use the rule for 6"), this);
    use6->setObjectName(QStringLiteral("IDC_USE6"));
    auto* use9 = new QCheckBox(tr("Use the rule for 9"), this);
    use9->setObjectName(QStringLiteral("IDC_USE9"));
    rules->addWidget(use6);
    rules->addWidget(use9);
    rules->addStretch();
    form.column->addLayout(rules);

    // The buttons must follow the Complexity enum, since the first is stored as SingleDivisor (0)
    // and the second as SpecialRules (1).
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_XBYY", "State if X is divisible by Y"}, {"IDC_SPECIAL", "Special divisibility rules"}},
        nullptr, "buttonGroup10"));
    initCommonControls();
}

void MDivisibilityOptions::updateRangeLabel()
{
    // Must precede the label, which is computed from the m_nNumberSize just read.
    syncData(true);
    m_rangeLabel->setText(QString::number(MDivisibilityGenerator::sizeLimitFor(m_nNumberSize)));
}

void MDivisibilityOptions::optionsChanged()
{
    updateRangeLabel();
    updateExamples();
}
