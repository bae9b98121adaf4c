/*
 * Ties the division settings to their widgets, defines three presets and lays out the form. The
 * object names in the constructor have to match those in fields(), and the common controls are set
 * up only after the widgets exist. When an option changes, the settings are read from the controls
 * first, because the range label and the examples are both made from them.
 */
#include "mdividerationaloptions.h"

#include "framework/dialogs/mtopicform.h"
#include "topics/numbers/mdividerationalgenerator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MDivideRationalSettings::fields()
{
    using namespace topickit;
    using S = MDivideRationalSettings;
    // A local static, built on the first call and shared by later ones. A choice is bound to the
    // first button of its group, so division style 0 is the fraction line and 1 the division sign.
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), range(KELBOR_FIELD(S, m_nNumberSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 5).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nDivisionStyle), 2, 1).to("IDC_DIVLINE"),
            flag(KELBOR_FIELD(S, m_bAvoidAllPositive)).to("IDC_AVOIDDIVPOS"),
            flag(KELBOR_FIELD(S, m_bAllowZero)).to("IDC_CANUSEZERO"),
            flag(KELBOR_FIELD(S, m_bOnlyPositive), 2).to("IDC_ALLPOSITIVE")});
    return table;
}

namespace {

using S = MDivideRationalSettings;
using topickit::set;

// Positions 2, 4 and 6 stand for limits of 8, 15 and 30. The presets leave the number format
// unlisted.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberSize, 2), set(&S::m_nDivisionStyle, 1), set(&S::m_bAvoidAllPositive, 0),
        set(&S::m_bAllowZero, 1), set(&S::m_bOnlyPositive, 1)},
    {set(&S::m_nNumberSize, 4), set(&S::m_nDivisionStyle, 1), set(&S::m_bAvoidAllPositive, 0),
        set(&S::m_bAllowZero, 1), set(&S::m_bOnlyPositive, 0)},
    {set(&S::m_nNumberSize, 6), set(&S::m_nDivisionStyle, 1), set(&S::m_bAvoidAllPositive, 0),
        set(&S::m_bAllowZero, 0), set(&S::m_bOnlyPositive, 0)},
};

} // namespace

MDivideRationalOptions::MDivideRationalOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    using namespace rationaloperands;
    m_form = rationaloperands::buildForm(this, "Dividing Rational Numbers", "label_4", "0 to 100");
    QWidget* box = m_form.options;
    m_form.optionsColumn->addWidget(topicform::radioGroupBox(box, "Division", "groupBox_Division",
        {{"IDC_DIVLINE", "Write with a fraction line"}, {"IDC_DIVSIGN", "Write with \u00F7"}}, nullptr));
    // Only the numerator is offered, as the generator draws a nonzero divisor in every case.
    addCheckBox(box, m_form.optionsColumn, "IDC_CANUSEZERO", "The numerator can be zero");
    QCheckBox* avoidDivPos
        = addCheckBox(box, m_form.optionsColumn, "IDC_AVOIDDIVPOS", "Avoid dividing two positives");
    QCheckBox* allPositive
        = addCheckBox(box, m_form.optionsColumn, "IDC_ALLPOSITIVE", "Use all positive numbers");
    initCommonControls();
    // Avoiding two positives contradicts using only positives, so checking both would leave the
    // generator no pair to accept.
    makeExclusive(this, avoidDivPos, allPositive);
}

void MDivideRationalOptions::optionsChanged()
{
    syncData(true);
    // Unlike in the addition form, the limit here depends on the slider alone.
    rationaloperands::showRange(
        m_form.rangeLabel, MDivideRationalGenerator::sizeLimit(m_nNumberSize), m_bOnlyPositive);
    updateExamples();
}
