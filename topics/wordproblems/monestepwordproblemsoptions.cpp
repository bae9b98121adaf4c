#include "monestepwordproblemsoptions.h"

#include "framework/topic/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MOneStepWordProblemsSettings::fields()
{
    using namespace topickit;
    using S = MOneStepWordProblemsSettings;
    static const FieldTable table({flag(KELBOR_FIELD(S, m_nQuestionType)),
        choice(KELBOR_FIELD(S, m_nComplexity), 3, 2), flag(KELBOR_FIELD(S, m_bIntegers)),
        flag(KELBOR_FIELD(S, m_bDecimals)), flag(KELBOR_FIELD(S, m_bFractions))});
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
    m_decimals = checkBox(options, column, "IDC_DECIMALS", "Use decimals");
    m_fractions = checkBox(options, column, "IDC_FRACTIONS", "Use fractions");
    form.column->addWidget(options);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ADDORSUB", "Solve by adding or subtracting"},
            {"IDC_MULTDIV", "Solve by multiplying or dividing"}, {"IDC_ANY", "Any"}},
        &m_complexity, "buttonGroup3"));
    initCommonControls();
}

void MOneStepWordProblemsOptions::exchangeData(const bool& fromControls)
{
    MTopicOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_complexity, m_nComplexity);
    exchangeCheckBoxInt(fromControls, m_integers, m_bIntegers);
    exchangeCheckBoxInt(fromControls, m_decimals, m_bDecimals);
    exchangeCheckBoxInt(fromControls, m_fractions, m_bFractions);
}

void MOneStepWordProblemsOptions::optionsChanged()
{
    syncData(true);
    if (!m_bIntegers && !m_bDecimals && !m_bFractions) {
        m_bIntegers = 1;
        m_integers->setChecked(true);
    }
    syncData(true);
    updateExamples();
}
