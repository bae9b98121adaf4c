#include "mmultiplyrationaloptions.h"

#include "framework/topic/mtopicform.h"
#include "topics/numbers/mmultiplyrationalgenerator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MMultiplyRationalSettings::fields()
{
    using namespace topickit;
    using S = MMultiplyRationalSettings;
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), range(KELBOR_FIELD(S, m_nNumberSize), 0, 8),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 5), choice(KELBOR_FIELD(S, m_nMultiplicationStyle), 3),
            flag(KELBOR_FIELD(S, m_bAvoidAllPositive)), flag(KELBOR_FIELD(S, m_bAllowZero)),
            choice(KELBOR_FIELD(S, m_nComplexity), 3), flag(KELBOR_FIELD(S, m_bOnlyPositive), 2)});
    return table;
}

namespace {

using S = MMultiplyRationalSettings;
using topickit::set;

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
    m_form = rationaloperands::buildForm(this, "Multiplying Rational Numbers", "label_3", "0 to 100");
    QWidget* box = m_form.options;
    m_form.optionsColumn->addWidget(topicform::radioGroupBox(box, "Multiplication", "groupBox_Multiplication",
        {{"IDC_MULTX", "Write as 2x3"}, {"IDC_MULTPAREN", "Write as (2)(3)"},
            {"IDC_MULTDOT", "Write as 2\u00B73"}},
        &m_multX));
    m_canUseZero = addCheckBox(box, m_form.optionsColumn, "IDC_CANUSEZERO", "Zero can be used");
    m_avoidMultPos = addCheckBox(box, m_form.optionsColumn, "IDC_AVOIDMULTPOS", "Avoid using all positives");
    m_allPositive = addCheckBox(box, m_form.optionsColumn, "IDC_ALLPOSITIVE", "Use only positives");
    m_twoNumbers = addComplexityGroup(this, m_form.column);
    initCommonControls();
    makeExclusive(this, m_avoidMultPos, m_allPositive);
}

void MMultiplyRationalOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    exchangeSliderInt(fromControls, m_form.slider, m_nNumberSize);
    exchangeRadioGroupIndex(fromControls, m_form.integers, m_nNumberFormat);
    exchangeRadioGroupIndex(fromControls, m_multX, m_nMultiplicationStyle);
    exchangeCheckBoxInt(fromControls, m_avoidMultPos, m_bAvoidAllPositive);
    exchangeCheckBoxInt(fromControls, m_canUseZero, m_bAllowZero);
    exchangeRadioGroupIndex(fromControls, m_twoNumbers, m_nComplexity);
    exchangeCheckBoxInt(fromControls, m_allPositive, m_bOnlyPositive);
}

void MMultiplyRationalOptions::optionsChanged()
{
    syncData(true);
    rationaloperands::showRange(m_form.rangeLabel,
        MMultiplyRationalGenerator::sizeLimit(m_nNumberSize, m_nNumberFormat, m_nComplexity),
        m_bOnlyPositive);
    updateExamples();
}
