/*
 * Connects the settings for addition and subtraction to a form the user edits. The field table
 * ties each setting to a widget's object name, so the names passed in the constructor have to
 * match the names in the table. The constructor builds the widgets first, then sets up the common
 * controls, then links the two boxes that exclude each other. On a change, optionsChanged pulls
 * the controls into the settings before the range label and the examples are refreshed from them.
 */
#include "maddrationaloptions.h"

#include "framework/dialogs/mtopicform.h"
#include "topics/numbers/maddrationalgenerator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MAddRationalSettings::fields()
{
    using namespace topickit;
    using S = MAddRationalSettings;
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // program. A choice names the first radio button of its group and gives the group's size: 3
    // for the operations that start at IDC_ADDONLY.
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), range(KELBOR_FIELD(S, m_nNumberSize), 0, 8).to("numRange"),
            choice(KELBOR_FIELD(S, m_nNumberFormat), 5).to("IDC_INTEGERS"),
            choice(KELBOR_FIELD(S, m_nOperations), 3, 2).to("IDC_ADDONLY"),
            flag(KELBOR_FIELD(S, m_bParenthesizeNegatives)).to("IDC_NEGINPAREN"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_TWONUM"),
            flag(KELBOR_FIELD(S, m_bAvoidAllPositive)).to("IDC_AVOIDADDPOS"),
            flag(KELBOR_FIELD(S, m_bAllowZero)).to("IDC_CANUSEZERO"),
            flag(KELBOR_FIELD(S, m_bOnlyPositive), 2).to("IDC_ALLPOSITIVE"),
            flag(KELBOR_FIELD(S, m_bLikeDenominators), 2).to("IDC_LIKEDENOM")});
    return table;
}

namespace {

using S = MAddRationalSettings;
using topickit::set;

// Number size is an index for sizeLimit, not a number itself. No preset lists the number format or
// like denominators.
const topickit::DialogPresets kPresets {
    {set(&S::m_nNumberSize, 1), set(&S::m_nOperations, 2), set(&S::m_nComplexity, 0),
        set(&S::m_bParenthesizeNegatives, 1), set(&S::m_bAvoidAllPositive, 0), set(&S::m_bAllowZero, 0),
        set(&S::m_bOnlyPositive, 1)},
    {set(&S::m_nNumberSize, 5), set(&S::m_nOperations, 2), set(&S::m_nComplexity, 1),
        set(&S::m_bParenthesizeNegatives, 1), set(&S::m_bAvoidAllPositive, 1), set(&S::m_bAllowZero, 0),
        set(&S::m_bOnlyPositive, 0)},
    {set(&S::m_nNumberSize, 6), set(&S::m_nOperations, 2), set(&S::m_nComplexity, 2),
        set(&S::m_bParenthesizeNegatives, 1), set(&S::m_bAvoidAllPositive, 1), set(&S::m_bAllowZero, 0),
        set(&S::m_bOnlyPositive, 0)},
};

} // namespace

MAddRationalOptions::MAddRationalOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    using namespace rationaloperands;
    m_form = rationaloperands::buildForm(
        this, "Adding and Subtracting Rational Numbers", "label_1", "0 to 1000");
    QWidget* box = m_form.options;
    // Sits with the number formats, not the other options, because it depends on the chosen
    // format.
    m_likeDenominators = addCheckBox(
        m_form.formatColumn->parentWidget(), m_form.formatColumn, "IDC_LIKEDENOM", "Use like denominators");
    m_form.optionsColumn->addWidget(
        topicform::radioGroupBox(box, "Operations To Use", "groupBox_Operations_To_Use",
            {{"IDC_ADDONLY", "Addition only"}, {"IDC_SUBTRACTONLY", "Subtraction only"},
                {"IDC_ADDANDSUBTRACT", "Mix addition and subtraction"}},
            nullptr));
    addCheckBox(box, m_form.optionsColumn, "IDC_NEGINPAREN", "Put negative numbers in parenthesis");
    QCheckBox* avoidAddPos
        = addCheckBox(box, m_form.optionsColumn, "IDC_AVOIDADDPOS", "Avoid adding all positive numbers");
    QCheckBox* allPositive
        = addCheckBox(box, m_form.optionsColumn, "IDC_ALLPOSITIVE", "Use all positive numbers");
    addCheckBox(box, m_form.optionsColumn, "IDC_CANUSEZERO", "Zero can be used");
    addComplexityGroup(this, m_form.column);
    initCommonControls();
    // Operands that are all positive cannot also avoid being all positive, so these two must not
    // be checked together.
    makeExclusive(this, avoidAddPos, allPositive);
}

void MAddRationalOptions::optionsChanged()
{
    syncData(true);
    // The limit depends on the format as well as the slider, so a change of either one has to pass
    // through here.
    rationaloperands::showRange(
        m_form.rangeLabel, MAddRationalGenerator::sizeLimit(m_nNumberSize, m_nNumberFormat), m_bOnlyPositive);
    // Formats 0 and 1 are integers and decimals, which have no denominators to make alike.
    m_likeDenominators->setEnabled(m_nNumberFormat >= 2);
    updateExamples();
}
