/*
 * Sets up the choices behind interest questions: the stored fields, three ready-made presets and
 * the dialog that edits them. Controls are tied to fields by object name, so the names in the
 * field table and those given to the widgets must agree. When an option changes, optionsChanged
 * reads the dialog, makes sure one compounding rate is ticked and refreshes the examples.
 * normaliseRules applies the same fallback to settings without touching a dialog.
 */
#include "minterestoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>

const topickit::FieldTable& MInterestSettings::fields()
{
    using namespace topickit;
    using S = MInterestSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nComplexity), 2).to("IDC_SIMPLE"),
        flag(KELBOR_FIELD(S, m_bWholeYears), 1, 1).to("IDC_PARTIAL"),
        flag(KELBOR_FIELD(S, m_bWholePercents), 1, 1).to("IDC_DECIMALRATES"),
        flag(KELBOR_FIELD(S, m_bAnnually), 1, 1).to("IDC_ANNUALLY"),
        flag(KELBOR_FIELD(S, m_bSemiannually), 1, 1).to("IDC_SEMIANNUALLY"),
        flag(KELBOR_FIELD(S, m_bQuarterly)).to("IDC_QUARTERLY"),
        flag(KELBOR_FIELD(S, m_bMonthly)).to("IDC_MONTHLY"),
        flag(KELBOR_FIELD(S, m_bDaily)).to("IDC_DAILY")});
    return table;
}

void MInterestSettings::normaliseRules()
{
    // The flags are checked whatever m_nComplexity says, so a simple-interest record also ends up
    // with a rate.
    if (!m_bAnnually && !m_bSemiannually && !m_bQuarterly && !m_bMonthly && !m_bDaily)
        m_bAnnually = 1;
}

qint32 MInterestSettings::compoundingAllowed(int index) const
{
    // The index starts at 1 while the dialog's m_periods starts at 0, so index 3 and m_periods[2]
    // both mean quarterly.
    switch (index) {
    case 1:
        return m_bAnnually;
    case 2:
        return m_bSemiannually;
    case 3:
        return m_bQuarterly;
    case 4:
        return m_bMonthly;
    case 5:
        return m_bDaily;
    default:
        return 0;
    }
}

namespace {

using S = MInterestSettings;
using topickit::set;

// The first preset is simple interest, the other two compound. Each leaves at least one
// compounding flag set, the third without yearly, so the yearly fallback never alters a preset.
const topickit::DialogPresets kPresets {
    {set(&S::m_nComplexity, 0), set(&S::m_bWholeYears, 1), set(&S::m_bWholePercents, 1),
        set(&S::m_bAnnually, 1), set(&S::m_bSemiannually, 1), set(&S::m_bQuarterly, 0),
        set(&S::m_bMonthly, 0), set(&S::m_bDaily, 0)},
    {set(&S::m_nComplexity, 1), set(&S::m_bWholeYears, 1), set(&S::m_bWholePercents, 1),
        set(&S::m_bAnnually, 1), set(&S::m_bSemiannually, 1), set(&S::m_bQuarterly, 0),
        set(&S::m_bMonthly, 0), set(&S::m_bDaily, 0)},
    {set(&S::m_nComplexity, 1), set(&S::m_bWholeYears, 0), set(&S::m_bWholePercents, 0),
        set(&S::m_bAnnually, 0), set(&S::m_bSemiannually, 1), set(&S::m_bQuarterly, 1),
        set(&S::m_bMonthly, 1), set(&S::m_bDaily, 0)},
};

QCheckBox* box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QObject::tr(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

MInterestOptions::MInterestOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Simple and Compound Interest", 450);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(options);
    auto* flags = new QVBoxLayout;
    flags->addWidget(box(options, "IDC_PARTIAL", "Only use periods that are a whole number of years"));
    flags->addWidget(box(options, "IDC_DECIMALRATES", "Only use interest rates that are whole percents"));
    flags->addStretch();
    row->addLayout(flags);
    auto* rates = new QGroupBox(tr("Compounding rates"), options);
    rates->setObjectName(QStringLiteral("groupBox_Compounding_rates"));
    auto* rateColumn = new QVBoxLayout(rates);
    // The order must stay that of compoundingAllowed, and yearly must come first because
    // updateControls ticks m_periods[0] as the fallback.
    const char* names[5][2] = {{"IDC_ANNUALLY", "Annually"}, {"IDC_SEMIANNUALLY", "Semiannually"},
        {"IDC_QUARTERLY", "Quarterly"}, {"IDC_MONTHLY", "Monthly"}, {"IDC_DAILY", "Daily"}};
    for (int i = 0; i < 5; ++i) {
        m_periods[i] = box(rates, names[i][0], names[i][1]);
        rateColumn->addWidget(m_periods[i]);
    }
    row->addWidget(rates);
    form.column->addWidget(options);
    form.column->addWidget(topicform::radioGroupBox(this, "Complexity", "groupBox_Complexity",
        {{"IDC_SIMPLE", "Simple interest"}, {"IDC_COMPOUND", "Compound interest"}}, nullptr,
        "buttonGroup28"));
    initCommonControls();
}

void MInterestOptions::updateControls()
{
    syncData(true);
    if (!m_bAnnually && !m_bSemiannually && !m_bQuarterly && !m_bMonthly && !m_bDaily) {
        // Both the member and the box are set: with only the member changed, the next
        // syncData(true) would read the empty boxes back.
        m_bAnnually = 1;
        m_periods[0]->setChecked(true);
    }
    // Simple interest greys the five boxes out but leaves their ticks, so the chosen rates are
    // still there when compound interest is picked again.
    for (QCheckBox* b : m_periods)
        b->setEnabled(m_nComplexity == 1);
}

void MInterestOptions::optionsChanged()
{
    updateControls();
    // Reads the dialog again because updateControls may have ticked a box, so the examples match
    // what is shown.
    syncData(true);
    updateExamples();
}
