/*
 * Binds the one-step word problem settings to their dialog. fields() ties the stored members to
 * controls by object name, the constructor builds controls under those same names, and
 * optionsChanged reads them back before the examples are redrawn. Both normaliseRules and
 * optionsChanged keep at least one kind of number switched on.
 */
#include "monestepwordproblemsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MOneStepWordProblemsSettings::fields()
{
    using namespace topickit;
    using S = MOneStepWordProblemsSettings;
    // The names given to to() must match the object names set in the constructor. m_nQuestionType
    // has no control here.
    static const FieldTable table({flag(KELBOR_FIELD(S, m_nQuestionType)),
        choice(KELBOR_FIELD(S, m_nComplexity), 3, 2).to("IDC_ADDORSUB"),
        flag(KELBOR_FIELD(S, m_bIntegers)).to("IDC_INTEGERS"),
        flag(KELBOR_FIELD(S, m_bDecimals)).to("IDC_DECIMALS"),
        flag(KELBOR_FIELD(S, m_bFractions)).to("IDC_FRACTIONS")});
    return table;
}

void MOneStepWordProblemsSettings::normaliseRules()
{
    if (!m_bIntegers && !m_bDecimals && !m_bFractions)
        m_bIntegers = 1;
}

namespace {

using S = MOneStepWordProblemsSettings;
using topickit::set;

// Each row switches on at least one kind of number, so no preset falls back to whole numbers.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, 0), set(&S::m_bIntegers, 1), set(&S::m_bDecimals, 0), set(&S::m_bFractions, 0)},
    {set(&S::m_nComplexity, 2), set(&S::m_bIntegers, 1), set(&S::m_bDecimals, 1), set(&S::m_bFractions, 1)},
    {set(&S::m_nComplexity, 2), set(&S::m_bIntegers, 0), set(&S::m_bDecimals, 0), set(&S::m_bFractions, 1)},
};

QCheckBox* checkBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(QObject::tr(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

MOneStepWordProblemsOptions::MOneStepWordProblemsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "One-Step Equation Word Problems", 450);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("groupBox_Options");
    auto* column = new QVBoxLayout(options);
    m_integers = checkBox(options, column, "IDC_INTEGERS", "Use integers");
    checkBox(options, column, "IDC_DECIMALS", "Use decimals");
    checkBox(options, column, "IDC_FRACTIONS", "Use fractions");
    form.column->addWidget(options);
    // The buttons stand in the order of the m_nComplexity values 0, 1 and 2, and fields() names
    // the first of them.
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ADDORSUB", "Solve by adding or subtracting"},
            {"IDC_MULTDIV", "Solve by multiplying or dividing"}, {"IDC_ANY", "Any"}},
        nullptr, "buttonGroup3"));
    initCommonControls();
}

void MOneStepWordProblemsOptions::optionsChanged()
{
    // The fields must be current before the test below. If it ticks the integers box again, the
    // second sync reads the dialog in its corrected state.
    syncData(true);
    if (!m_bIntegers && !m_bDecimals && !m_bFractions) {
        m_bIntegers = 1;
        m_integers->setChecked(true);
    }
    syncData(true);
    updateExamples();
}
