/*
 * Ties each factoring setting to a widget by object name, builds the widgets carrying those names,
 * and reacts when the user changes one. The names in fields() and the names given in the
 * constructor have to agree, because the table is their only link here. optionsChanged() reads the
 * widgets, settles the factor kind, and only then caps the quantity and refreshes the samples,
 * since the cap is worked out from the settled values.
 */
#include "mfactoringoptions.h"

#include "framework/dialogs/mtopicform.h"
#include "framework/topic/mquantitycap.h"
#include "topics/numbers/mfactoringgenerator.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

const topickit::FieldTable& MFactoringSettings::fields()
{
    using namespace topickit;
    using S = MFactoringSettings;
    // A choice names only the first button of its run; the values follow button order, so
    // m_nComplexity 0 is the factor list and 2 the prime-power form.
    static const FieldTable table(
        {flag(KELBOR_FIELD(S, m_nQuestionType)), flag(KELBOR_FIELD(S, m_nFactorKind)).to("IDC_NUMBERS"),
            choice(KELBOR_FIELD(S, m_nComplexity), 3).to("IDC_ALLFACTORS"),
            flag(KELBOR_FIELD(S, m_bUseNegatives)).to("IDC_USENEG"),
            range(KELBOR_FIELD(S, m_nNumberSize), 0, 9).to("numRange"),
            flag(KELBOR_FIELD(S, m_bIncludePrimes)).to("IDC_USEPRIME")});
    return table;
}

void MFactoringSettings::normaliseRules()
{
    // Only complexity 0 forces the kind: a stored pair of kind 1 and complexity 0 becomes kind 0,
    // while complexities 1 and 2 keep either kind.
    if (m_nComplexity == 0)
        m_nFactorKind = 0;
}

namespace {

using S = MFactoringSettings;
using topickit::set;

// No row sets m_nQuestionType, so a preset says nothing about it. The row with complexity 0 also
// has kind 0, in keeping with normaliseRules().
const topickit::DialogPresets kPresets {
    {set(&S::m_nFactorKind, 0), set(&S::m_nComplexity, 0), set(&S::m_nNumberSize, 4),
        set(&S::m_bUseNegatives, 0), set(&S::m_bIncludePrimes, 0)},
    {set(&S::m_nFactorKind, 0), set(&S::m_nComplexity, 1), set(&S::m_nNumberSize, 6),
        set(&S::m_bUseNegatives, 0), set(&S::m_bIncludePrimes, 1)},
    {set(&S::m_nFactorKind, 1), set(&S::m_nComplexity, 2), set(&S::m_nNumberSize, 7),
        set(&S::m_bUseNegatives, 1), set(&S::m_bIncludePrimes, 1)},
};

} // namespace

MFactoringOptions::MFactoringOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Factoring");
    // The maximum of 9 must stay equal to the upper bound of m_nNumberSize in fields().
    const topicform::SizeRow size = topicform::addSizeRow(this, form.column, "label_5", "(\u00B15)", 9);
    m_rangeLabel = size.rangeLabel;
    auto* optionsLayout = static_cast<QHBoxLayout*>(size.box->layout());
    QGroupBox* factorA = topicform::radioGroupBox(size.box, "Factor a", "groupBox_Factor_a",
        {{"IDC_NUMBERS", "Number"}, {"IDC_MONOMIAL", "Monomial"}}, &m_numbers);
    // Looked up by the name given in the list just above; optionsChanged() uses the pointer
    // without a null check, so the two strings must match.
    m_monomial = factorA->findChild<QRadioButton*>("IDC_MONOMIAL");
    optionsLayout->addWidget(factorA);
    auto* checks = new QVBoxLayout;
    auto* useNegatives = new QCheckBox(tr("Use negative numbers"), size.box);
    useNegatives->setObjectName("IDC_USENEG");
    auto* usePrimes = new QCheckBox(tr("Include prime numbers"), size.box);
    usePrimes->setObjectName("IDC_USEPRIME");
    checks->addWidget(useNegatives);
    checks->addWidget(usePrimes);
    optionsLayout->addLayout(checks);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_ALLFACTORS", "List all factors"}, {"IDC_NOEXPONENTS", "Prime factorization without exponents"},
            {"IDC_PRIMEPOWER", "Prime-power factorization"}},
        nullptr));
    initCommonControls();
}

void MFactoringOptions::optionsChanged()
{
    syncData(true);
    const int limit = MFactoringGenerator::sizeLimit(m_nNumberSize);
    m_rangeLabel->setText(m_bUseNegatives ? QStringLiteral("\u00B1%1").arg(limit) : QString::number(limit));
    // A list of factors is asked of numbers only.
    const bool list = m_nComplexity == 0;
    if (list) {
        m_nFactorKind = 0;
        // Writes the forced kind back to the buttons. Without this, the later syncData(true) would
        // read a checked Monomial button and turn the 0 into 1 again.
        syncData(false);
    }
    m_numbers->setEnabled(!list);
    m_monomial->setEnabled(!list);
    syncData(true);
    // No more questions are taken than the options can make: the field says the largest allowed.
    topicquantity::capQuantity(*this, MFactoringGenerator::questionCapacity(*this));
    updateExamples();
}
