/*
 * Joins the order-of-operations settings to the dialog that edits them. The field table pairs
 * settings with widget names, and the constructor creates widgets under those same names, so the
 * two must be changed together. When an option changes, the widgets are read into the settings,
 * the rule on negative numbers is applied, and its outcome is written back to the check boxes
 * before the range label and the examples are renewed. The presets set the same fields directly,
 * and older files have their number format converted by version.
 */
#include "morderofopoptions.h"

#include "morderofopgenerator.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/helpers/mrandomchoice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

const topickit::FieldTable& MOrderOfOpSettings::fields()
{
    using namespace topickit;
    using S = MOrderOfOpSettings;
    // Built once, on the first call. For a radio group the name is that of its first button, and
    // the count equals the number of buttons: five formats start at IDC_INTEGERS. The six number
    // sizes, 0 to 5, go with the 5 passed to addSizeRow.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nNumberFormat), 5).to("IDC_INTEGERS"),
        choice(KELBOR_FIELD(S, m_nMultiplicationStyle), 3).to("IDC_MULTX"),
        choice(KELBOR_FIELD(S, m_nDivisionStyle), 2, 1).to("IDC_DIVLINE"),
        flag(KELBOR_FIELD(S, m_bAvoidNegatives)).to("IDC_NONEG"),
        flag(KELBOR_FIELD(S, m_bUseAbsoluteValue)).to("IDC_USEABS"),
        choice(KELBOR_FIELD(S, m_nComplexity), 2).to("IDC_NUMERIC"),
        choice(KELBOR_FIELD(S, m_nNumberOfSteps), 4).to("IDC_NUMOP2"),
        choice(KELBOR_FIELD(S, m_nNumberSize), 6, 1).to("numRange"),
        flag(KELBOR_FIELD(S, m_bParenthesizeNegatives)).to("IDC_USEPAREN")});
    return table;
}

void MOrderOfOpSettings::normaliseRules()
{
    // The rule works one way: allowing negatives again does not bring the two flags back. It also
    // alters the default settings, where avoiding negatives and parenthesizing them are both 1;
    // the latter becomes 0.
    if (m_bAvoidNegatives) {
        m_bUseAbsoluteValue = 0;
        m_bParenthesizeNegatives = 0;
    }
}

void MOrderOfOpSettings::upgradeFrom(qint32 version)
{
    // Only versions below 2 hold the legacy order. Converting a newer file would renumber a format
    // that is already right.
    if (version < 2) {
        int format = m_nNumberFormat;
        convertLegacyNumberType(format);
        m_nNumberFormat = format;
    }
}

namespace {

using S = MOrderOfOpSettings;
using topickit::set;

// The question type and the number format stay as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nMultiplicationStyle, 0), set(&S::m_nDivisionStyle, 1), set(&S::m_bAvoidNegatives, 1),
        set(&S::m_bUseAbsoluteValue, 0), set(&S::m_nComplexity, 0), set(&S::m_nNumberOfSteps, 0),
        set(&S::m_nNumberSize, 1), set(&S::m_bParenthesizeNegatives, 0)},
    {set(&S::m_nMultiplicationStyle, 0), set(&S::m_nDivisionStyle, 0), set(&S::m_bAvoidNegatives, 0),
        set(&S::m_bUseAbsoluteValue, 0), set(&S::m_nComplexity, 0), set(&S::m_nNumberOfSteps, 1),
        set(&S::m_nNumberSize, 2), set(&S::m_bParenthesizeNegatives, 1)},
    {set(&S::m_nMultiplicationStyle, 0), set(&S::m_nDivisionStyle, 0), set(&S::m_bAvoidNegatives, 0),
        set(&S::m_bUseAbsoluteValue, 1), set(&S::m_nComplexity, 1), set(&S::m_nNumberOfSteps, 2),
        set(&S::m_nNumberSize, 2), set(&S::m_bParenthesizeNegatives, 0)},
};

} // namespace

MOrderOfOpOptions::MOrderOfOpOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "The Order of Operations", 397);
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_3", "-30 to 30", 5);
    m_rangeLabel = size.rangeLabel;

    auto* formatRow = new QHBoxLayout;
    // The position of a button is the value stored, so this order must follow the NumberFormat
    // enum: Decimals is second and stands for 1.
    formatRow->addWidget(topicform::radioGroupBox(this, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"},
            {"IDC_FRACTIONS", "Fractions - Any type"}, {"IDC_MIXEDNUMBERS", "Mixed Numbers"},
            {"IDC_IMPROPERFRACTIONS", "Improper Fractions"}},
        nullptr, "buttonGroup16"));
    auto* flags = new QVBoxLayout;
    auto* noNegatives = new QCheckBox(tr("Avoid negative numbers"), this);
    noNegatives->setObjectName(QStringLiteral("IDC_NONEG"));
    // This box and the next are kept as members because optionsChanged() ticks and disables them
    // later. The first box is only read through its object name.
    m_useAbs = new QCheckBox(tr("Use absolute value"), this);
    m_useAbs->setObjectName(QStringLiteral("IDC_USEABS"));
    m_useParen = new QCheckBox(tr("Put negative numbers in parenthesis"), this);
    m_useParen->setObjectName(QStringLiteral("IDC_USEPAREN"));
    for (QCheckBox* box : {noNegatives, m_useAbs, m_useParen})
        flags->addWidget(box);
    flags->addStretch();
    formatRow->addLayout(flags);
    form.column->addLayout(formatRow);

    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(topicform::radioGroupBox(this, "Multiplication", "groupBox_Multiplication",
        {{"IDC_MULTX", "Write as 2x3"}, {"IDC_MULTPAREN", "Write as (2)(3)"},
            {"IDC_MULTDOT", "Write as 2\u00B73"}},
        nullptr, "buttonGroup17"));
    styleRow->addWidget(topicform::radioGroupBox(this, "Division", "groupBox_Division",
        {{"IDC_DIVLINE", "Write with a fraction line"},
            {"IDC_DIVSIGN", "Write with the division symbol (\u00F7)"}},
        nullptr, "buttonGroup18"));
    form.column->addLayout(styleRow);

    auto* lowerRow = new QHBoxLayout;
    lowerRow->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_NUMERIC", "Evaluate a numeric expression"},
            {"IDC_ALGEBRAIC", "Substitute values into an algebraic expression"}},
        nullptr, "buttonGroup19"));
    // The stored value is the position, not the number on the button: 0 means two steps and 3
    // means five.
    lowerRow->addWidget(topicform::radioGroupBox(this, "Number of Steps", "groupBox_Number_of_Steps",
        {{"IDC_NUMOP2", "2"}, {"IDC_NUMOP3", "3"}, {"IDC_NUMOP4", "4"}, {"IDC_NUMOP5", "5"}}, nullptr,
        "buttonGroup20"));
    form.column->addLayout(lowerRow);
    // Comes last, when the widgets named in the field table have been created.
    initCommonControls();
}

void MOrderOfOpOptions::optionsChanged()
{
    // The widgets must be read before the rule runs; read afterwards, they would put back the
    // flags it had cleared.
    syncData(true);
    normaliseRules();
    // Shows what the rule left. With absolute value ticked, ticking the box against negatives
    // turns the setting from 1 to 0, and this line unticks the box to match.
    m_useAbs->setChecked(m_bUseAbsoluteValue != 0);
    m_useParen->setChecked(m_bParenthesizeNegatives != 0);
    m_useAbs->setEnabled(!m_bAvoidNegatives);
    m_useParen->setEnabled(!m_bAvoidNegatives);
    int lo = 0;
    int hi = 0;
    // The limits come from the generator's static function, so the dialog needs no generator
    // object and keeps no second table of ranges that could drift from it.
    MOrderOfOpGenerator::numberRangeFor(m_nNumberSize, m_bAvoidNegatives != 0, lo, hi);
    m_rangeLabel->setText(QStringLiteral("%1 to %2").arg(lo).arg(hi));
    // The examples come after the rule, so they are made from the settings as corrected.
    updateExamples();
}
