/*
 * Describes the stored settings of the fraction, decimal and percent questions and runs the dialog
 * that edits them. The constructor builds the radio runs and check boxes and keeps pointers to
 * them, indexed by the enum values. On a change, optionsChanged lets updateControls read the
 * controls, repair combinations that do not fit, adapt the labels and write the result back; then
 * the examples are refreshed. normaliseRules applies the same repairs to settings without any
 * dialog, so the two must be changed together.
 */
#include "mfractionsdecimalspercentsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MFractionsDecimalsPercentsSettings::fields()
{
    using namespace topickit;
    using S = MFractionsDecimalsPercentsSettings;
    // The names given to .to are those the constructor gives to the first button of a run or to a
    // check box; rename both together. The closing defaults agree with the member initialisers,
    // such as 2 for Fractions.
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        choice(KELBOR_FIELD(S, m_nAccuracy), 4).to("IDC_REPEATINGDECIMALS"),
        choice(KELBOR_FIELD(S, m_nChangeFrom), 3, 2).to("IDC_FROMPERCENTS"),
        choice(KELBOR_FIELD(S, m_nChangeInto), 3, 0).to("IDC_TOPERCENTS"),
        flag(KELBOR_FIELD(S, m_bBigPercents)).to("IDC_BIGPERCENTS"),
        flag(KELBOR_FIELD(S, m_bSmallPercents), 1, 1).to("IDC_SMALLPERCENTS"),
        flag(KELBOR_FIELD(S, m_bSpecial), 1, 1).to("IDC_SPECIAL")});
    return table;
}

void MFractionsDecimalsPercentsSettings::normaliseRules()
{
    // The pair is settled first, because the accuracy rules below depend on it. Percents into
    // percents turns 0 into 2, fractions; decimals into decimals turns 1 into 0, percents.
    if (m_nChangeInto == m_nChangeFrom)
        m_nChangeInto = m_nChangeInto == 0 ? 2 : m_nChangeInto - 1;
    // This replacement and the next cannot both apply: one needs percents as the source, the other
    // needs a pair without percents.
    if (m_nChangeInto == Decimals && m_nChangeFrom == Percents && m_nAccuracy == Repeating)
        m_nAccuracy = RoundTenths;
    if (m_nChangeFrom != Percents && m_nChangeInto != Percents && m_nAccuracy == FractionalParts)
        m_nAccuracy = Repeating;
}

namespace {

using S = MFractionsDecimalsPercentsSettings;
using topickit::set;

// In order: decimals to percents at tenths, fractions to percents with fractional parts, and
// percents to fractions at all sizes. normaliseRules would leave all three as they are.
const topickit::DialogPresets kPresets {
    {set(&S::m_nChangeFrom, 1), set(&S::m_nChangeInto, 0), set(&S::m_nAccuracy, 2),
        set(&S::m_bBigPercents, 0), set(&S::m_bSmallPercents, 0), set(&S::m_bSpecial, 0)},
    {set(&S::m_nChangeFrom, 2), set(&S::m_nChangeInto, 0), set(&S::m_nAccuracy, 1),
        set(&S::m_bBigPercents, 1), set(&S::m_bSmallPercents, 0), set(&S::m_bSpecial, 1)},
    {set(&S::m_nChangeFrom, 0), set(&S::m_nChangeInto, 2), set(&S::m_nAccuracy, 0),
        set(&S::m_bBigPercents, 1), set(&S::m_bSmallPercents, 1), set(&S::m_bSpecial, 1)},
};

QCheckBox* box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QObject::tr(text), parent);
    // The object name is the one the fields table refers to, so it stays untranslated while the
    // label goes through tr.
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The buttons of a run in order, from its first.
void runButtons(QRadioButton* first, QRadioButton** out, int count)
{
    // Reaches the whole run through the group of its first button. Without a group the list is
    // empty and out keeps its null pointers.
    const QList<QAbstractButton*> buttons
        = first->group() ? first->group()->buttons() : QList<QAbstractButton*>();
    for (int i = 0; i < count && i < buttons.size(); ++i)
        out[i] = static_cast<QRadioButton*>(buttons.at(i));
}

} // namespace

MFractionsDecimalsPercentsOptions::MFractionsDecimalsPercentsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Fractions, Decimals, and Percents", 367);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(options);
    QRadioButton* first = nullptr;
    row->addWidget(topicform::radioGroupBox(options, "Accuracy", "groupBox_Accuracy",
        {{"IDC_REPEATINGDECIMALS", "Use repeating decimals"}, {"IDC_FRACTIONS", "Use fractional parts"},
            {"IDC_TENTHS", "Round to tenth of a %"}, {"IDC_WHOLE", "Round to whole %"}},
        &first, "buttonGroup20"));
    // Must run before the next radioGroupBox call, which overwrites first. The button order has to
    // follow the Accuracy enum, as updateControls uses its values as indexes.
    runButtons(first, m_accuracy, 4);
    auto* flags = new QVBoxLayout;
    m_big = box(options, "IDC_BIGPERCENTS", "Use percents above 100%");
    m_small = box(options, "IDC_SMALLPERCENTS", "Use percents below 1%");
    m_special = box(options, "IDC_SPECIAL", "Emphasize special values (halves, thirds, fourths, ...)");
    for (QCheckBox* b : {m_big, m_small, m_special})
        flags->addWidget(b);
    flags->addStretch();
    row->addLayout(flags);
    form.column->addWidget(options);
    auto* forms = new QHBoxLayout;
    forms->addWidget(topicform::radioGroupBox(this, "Change...", "groupBox_Change___",
        {{"IDC_FROMPERCENTS", "Percents"}, {"IDC_FROMDECIMALS", "Decimals"},
            {"IDC_FROMFRACTIONS", "Fractions"}},
        &first, "buttonGroup21"));
    runButtons(first, m_from, 3);
    forms->addWidget(topicform::radioGroupBox(this, "Into...", "groupBox_Into___",
        {{"IDC_TOPERCENTS", "Percents"}, {"IDC_TODECIMALS", "Decimals"}, {"IDC_TOFRACTIONS", "Fractions"}},
        &first, "buttonGroup22"));
    runButtons(first, m_into, 3);
    form.column->addLayout(forms);
    // Comes after all pointers are filled, since updateControls dereferences every one of them.
    initCommonControls();
}

void MFractionsDecimalsPercentsOptions::updateControls()
{
    // Loads the controls into the members; the code below works on the members, and the last call
    // writes them back.
    syncData(true);
    if (m_nChangeInto == m_nChangeFrom)
        m_nChangeInto = m_nChangeInto == 0 ? 2 : m_nChangeInto - 1;
    for (int i = 0; i < 3; ++i) {
        // Each run loses the form chosen in the other, so an equal pair cannot be clicked. With
        // fractions into percents, "Percents" is off on the left and "Fractions" on the right.
        m_from[i]->setEnabled(i != m_nChangeInto);
        m_into[i]->setEnabled(i != m_nChangeFrom);
    }
    // The generator looks at this flag only when fractions take part; between percents and
    // decimals it draws plain decimals.
    m_special->setEnabled(m_nChangeFrom == Fractions || m_nChangeInto == Fractions);
    // Everything is enabled first, so that a button switched off for an earlier pair comes back.
    for (QRadioButton* b : m_accuracy)
        b->setEnabled(true);
    // The stored accuracy does not change, only its wording: a tenth of a percent and a thousandth
    // are the same step.
    const bool decimalTexts
        = !(m_nChangeInto == Percents || (m_nChangeInto == Fractions && m_nChangeFrom == Percents));
    m_accuracy[2]->setText(decimalTexts ? tr("Round to thousandths") : tr("Round to tenth of a %"));
    m_accuracy[3]->setText(decimalTexts ? tr("Round to hundredths") : tr("Round to whole %"));
    // Without percents in the pair the size limits are worded as plain numbers: 100% is 1 and 1%
    // is 0.01.
    const bool numbers = m_nChangeFrom != Percents && m_nChangeInto != Percents;
    m_big->setText(numbers ? tr("Use numbers above 1") : tr("Use percents above 100%"));
    m_small->setText(numbers ? tr("Use numbers below 0.01") : tr("Use percents below 1%"));
    if (m_nChangeInto == Decimals && m_nChangeFrom == Percents) {
        m_accuracy[0]->setEnabled(false);
        // A disabled button must not stay selected, so the choice moves on to one the pair can
        // use.
        if (m_nAccuracy == Repeating)
            m_nAccuracy = RoundTenths;
    }
    if (numbers) {
        m_accuracy[1]->setEnabled(false);
        if (m_nAccuracy == FractionalParts)
            m_nAccuracy = Repeating;
    }
    // Shows the repaired target and accuracy, which may differ from what was clicked.
    syncData(false);
}

void MFractionsDecimalsPercentsOptions::optionsChanged()
{
    // Runs first because it may change the selection; the examples are then made from the repaired
    // settings.
    updateControls();
    syncData(true);
    updateExamples();
}
