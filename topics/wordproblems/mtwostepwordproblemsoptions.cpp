/*
 * Maps the settings to named controls, builds the dialog that holds those controls, and keeps at
 * least one equation family switched on. The field table and the constructor share the same IDC_
 * strings, so a control renamed in one place must be renamed in the other. The one-family rule is
 * applied twice: once on plain settings, and once in the dialog, where the tick box has to follow
 * the value.
 */
#include "mtwostepwordproblemsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MTwoStepWordProblemsSettings::fields()
{
    using namespace topickit;
    using S = MTwoStepWordProblemsSettings;
    // The number format names just its first radio button, while each family flag names its own
    // check box. The question type has no control here.
    static const FieldTable table({flag(KELBOR_FIELD(S, m_nQuestionType)),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 2).to("IDC_INTEGERS"),
        flag(KELBOR_FIELD(S, m_bType1)).to("IDC_TYPE1"), flag(KELBOR_FIELD(S, m_bType2)).to("IDC_TYPE2"),
        flag(KELBOR_FIELD(S, m_bType3)).to("IDC_TYPE3"), flag(KELBOR_FIELD(S, m_bType4)).to("IDC_TYPE4"),
        flag(KELBOR_FIELD(S, m_bType5)).to("IDC_TYPE5")});
    return table;
}

void MTwoStepWordProblemsSettings::normaliseRules()
{
    // Only the all-off state is altered; any other combination passes through unchanged.
    if (!m_bType1 && !m_bType2 && !m_bType3 && !m_bType4 && !m_bType5)
        m_bType1 = 1;
}

namespace {

using S = MTwoStepWordProblemsSettings;
using topickit::set;

// Three presets, each setting the number format and all five families, so nothing carries over
// from an earlier choice. The first is 2x + 5 = 10 alone with integers; the last uses decimals and
// drops that family.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberFormat, 0), set(&S::m_bType1, 1), set(&S::m_bType2, 0), set(&S::m_bType3, 0),
        set(&S::m_bType4, 0), set(&S::m_bType5, 0)},
    {set(&S::m_nNumberFormat, 0), set(&S::m_bType1, 1), set(&S::m_bType2, 1), set(&S::m_bType3, 1),
        set(&S::m_bType4, 0), set(&S::m_bType5, 1)},
    {set(&S::m_nNumberFormat, 1), set(&S::m_bType1, 0), set(&S::m_bType2, 1), set(&S::m_bType3, 1),
        set(&S::m_bType4, 1), set(&S::m_bType5, 1)},
};

} // namespace

MTwoStepWordProblemsOptions::MTwoStepWordProblemsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Two-Step Equation Word Problems", 450);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("groupBox_Options");
    auto* optionsColumn = new QVBoxLayout(options);
    optionsColumn->addWidget(topicform::radioGroupBox(options, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals when possible"}}, nullptr,
        "buttonGroup12"));
    form.column->addWidget(options);
    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* column = new QVBoxLayout(complexity);
    const char* const names[5] = {"IDC_TYPE1", "IDC_TYPE2", "IDC_TYPE3", "IDC_TYPE4", "IDC_TYPE5"};
    const char* const texts[5] = {"Include problems resulting in equations like 2x + 5 = 10",
        "Include problems resulting in equations like x/2 + 5 = 10",
        "Include problems resulting in equations like (x + 5) / 2 = 10",
        "Include problems resulting in equations like 2(x+5) = 10",
        "Include problems resulting in equations like 10 - 2x = 10"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(tr(texts[i]), complexity);
        box->setObjectName(QString::fromLatin1(names[i]));
        column->addWidget(box);
        // Kept so that ensureOneType can tick this box again.
        if (i == 0)
            m_type1 = box;
    }
    form.column->addWidget(complexity);
    // Comes last, when all the controls exist under their object names.
    initCommonControls();
}

void MTwoStepWordProblemsOptions::ensureOneType()
{
    // The members are read from the boxes first, since the test below looks at members. Both
    // member and box are then set; with the member alone, the next sync would read the empty box
    // and clear it again.
    syncData(true);
    if (!m_bType1 && !m_bType2 && !m_bType3 && !m_bType4 && !m_bType5) {
        m_bType1 = 1;
        m_type1->setChecked(true);
    }
}

void MTwoStepWordProblemsOptions::optionsChanged()
{
    ensureOneType();
    syncData(true);
    updateExamples();
}
