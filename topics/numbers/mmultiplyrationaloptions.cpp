/*
 * Links the multiplication settings to their widgets, defines the presets and builds the form out
 * of the shared rational-operand parts plus the multiplication style and sign options. After a
 * change, optionsChanged() reads the widgets first, because the range label depends on size,
 * format and complexity together.
 */
#include "mmultiplyrationaloptions.h"

#include "framework/dialogs/mtopicform.h"
#include "topics/numbers/mmultiplyrationalgenerator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MMultiplyRationalSettings::fields()
{
    using namespace topickit;
    using S = MMultiplyRationalSettings;
    // The slider range 0 to 8 matches the nine entries of each table in sizeLimit(). The three
    // styles index the style table in generateQuestion(), so the order of the buttons and of that
    // table must stay the same.
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), range(KELBOR_FIELD(S, m_nNumberSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 5).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nMultiplicationStyle), 3).to("IDC_MULTX"),
            flag(KELBOR_FIELD(S, m_bAvoidAllPositive)).to("IDC_AVOIDMULTPOS"),
            flag(KELBOR_FIELD(S, m_bAllowZero)).to("IDC_CANUSEZERO"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_TWONUM"),
            flag(KELBOR_FIELD(S, m_bOnlyPositive), 2).to("IDC_ALLPOSITIVE")});
    return table;
}

namespace {

using S = MMultiplyRationalSettings;
using topickit::set;

// No row turns on both m_bAvoidAllPositive and m_bOnlyPositive. The number format is in no row, so
// a preset does not choose it.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberSize, 1), set(&S::m_nMultiplicationStyle, 0), set(&S::m_bAvoidAllPositive, 0),
        set(&S::m_bAllowZero, 0), set(&S::m_nComplexity, 0), set(&S::m_bOnlyPositive, 1)},
    {set(&S::m_nNumberSize, 6), set(&S::m_nMultiplicationStyle, 0), set(&S::m_bAvoidAllPositive, 1),
        set(&S::m_bAllowZero, 1), set(&S::m_nComplexity, 0), set(&S::m_bOnlyPositive, 0)},
    {set(&S::m_nNumberSize, 3), set(&S::m_nMultiplicationStyle, 0), set(&S::m_bAvoidAllPositive, 1),
        set(&S::m_bAllowZero, 0), set(&S::m_nComplexity, 1), set(&S::m_bOnlyPositive, 0)},
};

} // namespace

MMultiplyRationalOptions::MMultiplyRationalOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    using namespace rationaloperands;
    // The range text is only a starting value; optionsChanged() replaces it with the real limit.
    m_form = rationaloperands::buildForm(this, "Multiplying Rational Numbers", "label_3", "0 to 100");
    QWidget* box = m_form.options;
    m_form.optionsColumn->addWidget(topicform::radioGroupBox(box, "Multiplication", "groupBox_Multiplication",
        {{"IDC_MULTX", "Write as 2x3"}, {"IDC_MULTPAREN", "Write as (2)(3)"},
            {"IDC_MULTDOT", "Write as 2\u00B73"}},
        nullptr));
    addCheckBox(box, m_form.optionsColumn, "IDC_CANUSEZERO", "Zero can be used");
    QCheckBox* avoidMultPos
        = addCheckBox(box, m_form.optionsColumn, "IDC_AVOIDMULTPOS", "Avoid using all positives");
    QCheckBox* allPositive = addCheckBox(box, m_form.optionsColumn, "IDC_ALLPOSITIVE", "Use only positives");
    addComplexityGroup(this, m_form.column);
    initCommonControls();
    // With both boxes checked, buildProduct() would throw away every all-positive draw while being
    // asked for nothing else, and each question would be refused.
    makeExclusive(this, avoidMultPos, allPositive);
}

void MMultiplyRationalOptions::optionsChanged()
{
    syncData(true);
    // The limit can change while the slider stands still: position 8 means 50 for integers but 20
    // for fractions.
    rationaloperands::showRange(m_form.rangeLabel,
        MMultiplyRationalGenerator::sizeLimit(m_nNumberSize, m_nNumberFormat, m_nComplexity),
        m_bOnlyPositive);
    updateExamples();
}
