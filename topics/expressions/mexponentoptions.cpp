/*
 * Defines how the exponent topic's settings are stored, repaired and edited. fields() ties members
 * to stored slots and to dialog controls by name, and maxNumberFor() turns the size step into a
 * number bound. The dialog builds its groups first and calls initCommonControls() last. After
 * that, optionsChanged() pulls the controls into the members, refreshes the bound label, repairs
 * an empty choice of properties and redraws the examples.
 */
#include "mexponentoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

// The table is built once and shared. The order of entries is the stored layout, so moving one
// changes how saved settings are read. The number of variables has no control name here because
// exchangeData() handles its buttons by hand.
const topickit::FieldTable& MExponentSettings::fields()
{
    using namespace topickit;
    using S = MExponentSettings;
    // Stored order, which is not the member order.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        range(KELBOR_FIELD(S, m_nSize), 0, 8).to("numRange"),
        flag(KELBOR_FIELD(S, m_bProductProp)).to("IDC_PRODUCTPROP"),
        flag(KELBOR_FIELD(S, m_bPowerProp)).to("IDC_POWERPROP"),
        flag(KELBOR_FIELD(S, m_bQuotientProp)).to("IDC_QUOTIENTPROP"),
        choice(KELBOR_FIELD(S, m_nNumVariables), 3), flag(KELBOR_FIELD(S, m_bUseNegative)).to("IDC_USENEG"),
        flag(KELBOR_FIELD(S, m_bUseZero)).to("IDC_USEZERO"),
        flag(KELBOR_FIELD(S, m_bNoNegative)).to("IDC_NONEG"),
        choice(KELBOR_FIELD(S, m_nComplexity), 2, Algebraic).to("IDC_NUMERIC")});
    return table;
}

void MExponentSettings::normaliseRules()
{
    // Negative exponents alone are enough for a question, so that flag also prevents the repair.
    // With all four flags at 0 the product property becomes 1; with only m_bUseNegative set
    // nothing changes.
    if (!m_bProductProp && !m_bPowerProp && !m_bQuotientProp && !m_bUseNegative)
        m_bProductProp = 1;
}

int MExponentSettings::maxNumberFor(const MExponentSettings& s)
{
    // A size outside 0 to 8 gets a fixed bound here, which keeps the table lookup below within its
    // nine entries.
    if (s.m_nSize < 0 || s.m_nSize > 8)
        return 13;
    // Numeric bounds are the size plus 2, so size 2 gives 4 and size 8 gives 10. With the power
    // property on, larger sizes stay at 4, since a power of a power grows quickly.
    if (s.m_nComplexity == Numeric)
        return s.m_bPowerProp && s.m_nSize > 2 ? 4 : s.m_nSize + 2;
    static const int algebraic[] = {2, 3, 4, 5, 6, 8, 10, 15, 30};
    return algebraic[s.m_nSize];
}

namespace {

using S = MExponentSettings;
using topickit::set;

// The power property and the question type stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nSize, 1), set(&S::m_nComplexity, S::Algebraic), set(&S::m_nNumVariables, 0),
        set(&S::m_bProductProp, 1), set(&S::m_bQuotientProp, 0), set(&S::m_bUseNegative, 0),
        set(&S::m_bUseZero, 1), set(&S::m_bNoNegative, 1)},
    {set(&S::m_nSize, 3), set(&S::m_nComplexity, S::Algebraic), set(&S::m_nNumVariables, 1),
        set(&S::m_bProductProp, 0), set(&S::m_bQuotientProp, 1), set(&S::m_bUseNegative, 0),
        set(&S::m_bUseZero, 1), set(&S::m_bNoNegative, 1)},
    {set(&S::m_nSize, 3), set(&S::m_nComplexity, S::Algebraic), set(&S::m_nNumVariables, 1),
        set(&S::m_bProductProp, 1), set(&S::m_bQuotientProp, 1), set(&S::m_bUseNegative, 1),
        set(&S::m_bUseZero, 1), set(&S::m_bNoNegative, 0)},
};

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text)
{
    // The object name has to match the name given to the flag in fields().
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

MExponentOptions::MExponentOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "The Properties Of Exponents", 427);
    // The size limit of 8 matches the range in fields(). The bound in the label is only a starting
    // text that optionsChanged() replaces.
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_2", "(\u00B15)", 8);
    m_rangeLabel = size.rangeLabel;

    auto* propertiesRow = new QHBoxLayout;
    auto* properties = new QGroupBox(tr("Properties to use"), this);
    properties->setObjectName(QStringLiteral("groupBox_Properties_to_use_"));
    auto* propertiesColumn = new QVBoxLayout(properties);
    for (QCheckBox* box :
        {checkBox(this, "IDC_PRODUCTPROP", tr("The product property: x\u00B2 \u00B7 x\u00B3")),
            checkBox(this, "IDC_QUOTIENTPROP", tr("The quotient property: x\u00B2 \u00F7 x\u00B3")),
            checkBox(this, "IDC_POWERPROP", tr("The power property (x\u00B2)\u00B3"))})
        propertiesColumn->addWidget(box);
    propertiesRow->addWidget(properties);
    propertiesRow->addWidget(topicform::radioGroupBox(this, "Number of variables",
        "groupBox_Number_of_variables", {{"IDC_1", "1"}, {"IDC_2", "2"}}, &m_variables, "buttonGroup8"));
    form.column->addLayout(propertiesRow);
    // The lookup works only once the radio group above exists. Both overrides below use this
    // pointer without a null check.
    m_secondVariables = findChild<QRadioButton*>(QStringLiteral("IDC_2"));

    for (QCheckBox* box : {checkBox(this, "IDC_USENEG", tr("Use negative exponents")),
             checkBox(this, "IDC_USEZERO", tr("Use zero as an exponent")),
             checkBox(this, "IDC_NONEG", tr("Avoid negative bases and coefficients"))})
        form.column->addWidget(box);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity_",
        {{"IDC_NUMERIC", "Numeric expressions"}, {"IDC_ALGEBRAIC", "Algebraic expressions"}}, nullptr,
        "buttonGroup9"));
    initCommonControls();
}

void MExponentOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    // Three letters come only from a file; the buttons show them as two and leave the value be.
    if (fromControls) {
        // A stored 2 is shown as the second button. While that button stays checked the 2 is kept;
        // choosing the first button lets the exchange overwrite it.
        if (m_nNumVariables < 2 || !m_secondVariables->isChecked())
            exchangeRadioGroupIndex(fromControls, m_variables, m_nNumVariables);
    } else {
        int shown = qMin(m_nNumVariables, qint32(1));
        exchangeRadioGroupIndex(fromControls, m_variables, shown);
    }
}

void MExponentOptions::optionsChanged()
{
    // The members must be current before the bound and the tests below use them.
    syncData(true);
    m_rangeLabel->setText(QStringLiteral("\u00B1%1").arg(maxNumberFor(settings())));
    // Numeric problems use powers of one number, so the choice of letters does not apply to them.
    const bool algebraic = m_nComplexity == Algebraic;
    m_variables->setEnabled(algebraic);
    m_secondVariables->setEnabled(algebraic);
    // This repeats the test in normaliseRules() so that the controls are rewritten only when the
    // repair changes something. The first sync shows the restored tick, the second reads the
    // controls back.
    if (!m_bProductProp && !m_bPowerProp && !m_bQuotientProp && !m_bUseNegative) {
        normaliseRules();
        syncData(false);
        syncData(true);
    }
    // Runs last so that the examples come from the repaired settings.
    updateExamples();
}
