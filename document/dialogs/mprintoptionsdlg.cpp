/*
 * Builds the printing options form, fills it from the settings and turns its state into plain
 * values for the caller. The constructor wires the signals first and then calls loadOptions(), so
 * restored values already drive the enabling of dependent controls. Accepting the dialog runs
 * storeOptions(); cancelling writes nothing. The getters read the controls directly, and combo row
 * numbers serve as the stored values and as the keys to the results, so the order of the rows
 * matters.
 */
#include "document/dialogs/mprintoptionsdlg.h"

#include "document/manswerlayout.h"
#include "document/operations/mdocumentoperations.h"
#include "framework/widgets/mnumberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>

namespace {

// One path shared by all instances of the dialog; it has to be set before a dialog is constructed,
// because the constructor already loads from it.
QString& settingsFile()
{
    static QString path;
    return path;
}

// Each call opens its own QSettings, already inside the group, and the caller owns it. Changed
// values are written out at the latest when the returned pointer goes out of scope.
std::unique_ptr<QSettings> openSettings()
{
    auto settings = settingsFile().isEmpty()
        ? std::make_unique<QSettings>()
        : std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    settings->beginGroup(QStringLiteral("PrintOptions"));
    return settings;
}

} // namespace

MPrintOptionsDlg::MPrintOptionsDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MPrintOptionsDlg"));
    setWindowTitle(tr("Printing Options"));
    resize(286, 264);
    auto* layout = new QVBoxLayout(this);
    m_toPrint = new QComboBox(this);
    m_toPrint->setObjectName(QStringLiteral("toPrint"));
    m_toPrint->addItems(
        {tr("Print assignment and answers"), tr("Print just the assignment"), tr("Print just the answers")});
    layout->addWidget(m_toPrint);
    m_ansFormat = new QComboBox(this);
    m_ansFormat->setObjectName(QStringLiteral("ansFormat"));
    m_ansFormat->addItems({tr("Answer sheet"), tr("Answer sheet, odds only"), tr("Answers in context")});
    // The enum value is used as a row number, here and in answerFormat(), so the rows above must
    // stay in the order of the enum.
    m_ansFormat->setCurrentIndex(AnswersInContext);
    layout->addWidget(m_ansFormat);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::HLine);
    m_frame->setFrameShadow(QFrame::Raised);
    layout->addWidget(m_frame);

    auto* versions = new QHBoxLayout;
    m_label = new QLabel(tr("Number of different versions to print:"), this);
    m_label->setObjectName(QStringLiteral("label"));
    versions->addWidget(m_label);
    m_numVersions = new QLineEdit(QStringLiteral("1"), this);
    m_numVersions->setObjectName(QStringLiteral("numVersions"));
    versions->addWidget(m_numVersions);
    versions->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(versions);

    m_variationBox = new QGroupBox(tr("Variation"), this);
    m_variationBox->setObjectName(QStringLiteral("variationBox"));
    auto* grid = new QGridLayout(m_variationBox);
    m_scrambleChoices = new QCheckBox(tr("Scramble choices"), m_variationBox);
    m_scrambleChoices->setObjectName(QStringLiteral("scrambleChoices"));
    grid->addWidget(m_scrambleChoices, 0, 0);
    m_scrambleQuestions = new QCheckBox(tr("Scramble questions"), m_variationBox);
    m_scrambleQuestions->setObjectName(QStringLiteral("scrambleQuestions"));
    grid->addWidget(m_scrambleQuestions, 1, 0);
    m_scrambleType = new QComboBox(m_variationBox);
    m_scrambleType->setObjectName(QStringLiteral("scrambleType"));
    m_scrambleType->addItems({tr("within each set"), tr("by directions"), tr("across entire assignment")});
    grid->addWidget(m_scrambleType, 1, 1);
    grid->addItem(new QSpacerItem(0, 5, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    m_regenQuestions = new QCheckBox(tr("Regenerate questions"), m_variationBox);
    m_regenQuestions->setObjectName(QStringLiteral("regenQuestions"));
    m_regenQuestions->setChecked(true);
    grid->addWidget(m_regenQuestions, 2, 0, 1, 2);
    m_saveVersions = new QCheckBox(tr("Save each new version"), m_variationBox);
    m_saveVersions->setObjectName(QStringLiteral("saveVersions"));
    grid->addWidget(m_saveVersions, 3, 0, 1, 2);
    // The field starts with the text 1, set before textChanged is connected, so the slot that
    // would disable the box has not run and the state is set by hand.
    m_variationBox->setEnabled(false);
    layout->addWidget(m_variationBox);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(40, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttons->addWidget(m_buttonBox);
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first, so the calls run from front to back
    // to form one chain.
    setTabOrder(m_toPrint, m_ansFormat);
    setTabOrder(m_ansFormat, m_numVersions);
    setTabOrder(m_numVersions, m_scrambleChoices);
    setTabOrder(m_scrambleChoices, m_scrambleQuestions);
    setTabOrder(m_scrambleQuestions, m_scrambleType);
    setTabOrder(m_scrambleType, m_regenQuestions);
    setTabOrder(m_regenQuestions, m_saveVersions);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_scrambleQuestions, &QCheckBox::toggled, m_scrambleType, &QWidget::setEnabled);
    connect(m_toPrint, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &MPrintOptionsDlg::on_toPrint_currentIndexChanged);
    // Connected before m_versionsField exists, so the slot works on the text it is given and does
    // not touch the field.
    connect(m_numVersions, &QLineEdit::textChanged, this, &MPrintOptionsDlg::on_numVersions_textChanged);
    connect(this, &QDialog::accepted, this, &MPrintOptionsDlg::storeOptions);

    loadOptions();
    // The limits 1 and 99 are repeated in on_numVersions_textChanged(); change both together, or
    // the variation box and the OK button will disagree.
    m_versionsField = new MNumberField(m_numVersions, 1, 99);
    connect(m_versionsField, &MNumberField::acceptableChanged, m_buttonBox->button(QDialogButtonBox::Ok),
        &QWidget::setEnabled);
    const QFontMetrics metrics(m_numVersions->font());
    m_numVersions->setFixedSize(
        metrics.horizontalAdvance(QStringLiteral("xxxxxxx")), m_numVersions->sizeHint().height());
    // Replaces the size given at the top, now that the contents and the fixed width of the number
    // field are known.
    resize(sizeHint());
}

void MPrintOptionsDlg::setSettingsFile(const QString& path)
{
    settingsFile() = path;
}

// Each key has a default for the first run. A stored row number outside the combo's rows leaves it
// without a selection (index -1), a case that answerFormat() and variationFlags() check for.
void MPrintOptionsDlg::loadOptions()
{
    const auto settings = openSettings();
    m_toPrint->setCurrentIndex(settings->value(QStringLiteral("WhatToPrint"), 0).toInt());
    m_ansFormat->setCurrentIndex(settings->value(QStringLiteral("ansFormat"), AnswersInContext).toInt());
    m_scrambleChoices->setChecked(settings->value(QStringLiteral("scrambleChoices"), false).toBool());
    const bool scramble = settings->value(QStringLiteral("scrambleQuestions"), false).toBool();
    m_scrambleQuestions->setChecked(scramble);
    // Needed besides the toggled connection: the box starts unchecked, so a stored false changes
    // nothing, sends no signal and would leave the combo enabled.
    m_scrambleType->setEnabled(scramble);
    m_scrambleType->setCurrentIndex(settings->value(QStringLiteral("scrambleType"), 0).toInt());
    m_regenQuestions->setChecked(settings->value(QStringLiteral("regenQuestions"), true).toBool());
    // Called directly because the signal comes only when the row changes, while the format combo
    // must match the row in either case.
    on_toPrint_currentIndexChanged(m_toPrint->currentIndex());
}

// Keys and value types have to match those in loadOptions(); a new option needs a line in both.
void MPrintOptionsDlg::storeOptions()
{
    const auto settings = openSettings();
    settings->setValue(QStringLiteral("WhatToPrint"), m_toPrint->currentIndex());
    settings->setValue(QStringLiteral("ansFormat"), m_ansFormat->currentIndex());
    settings->setValue(QStringLiteral("scrambleChoices"), m_scrambleChoices->isChecked());
    settings->setValue(QStringLiteral("scrambleQuestions"), m_scrambleQuestions->isChecked());
    settings->setValue(QStringLiteral("regenQuestions"), m_regenQuestions->isChecked());
    settings->setValue(QStringLiteral("scrambleType"), m_scrambleType->currentIndex());
}

void MPrintOptionsDlg::on_toPrint_currentIndexChanged(int index)
{
    // Row 1 prints just the assignment, so the answer format has no effect. Its row is kept and
    // still stored, ready for when answers are chosen again.
    m_ansFormat->setEnabled(index != 1);
}

void MPrintOptionsDlg::on_numVersions_textChanged(const QString& text)
{
    // Judged here too: this slot may run before the field has seen the text.
    int n = 0;
    // With 5 in the field the text is accepted and n is 5, so the box is enabled. With 1 there is
    // no later version to vary, and 120 is outside the range, so both disable it.
    m_variationBox->setEnabled(MNumberField::refusalFor(text, 1, 99, &n).isEmpty() && n != 1);
}

int MPrintOptionsDlg::numberOfVersions() const
{
    // Falls back to a single version while the text is unusable, so a caller does not get a number
    // outside the range.
    return m_versionsField->acceptable() ? m_versionsField->value() : 1;
}

int MPrintOptionsDlg::answerFormat() const
{
    // This test comes first because the disabled format combo still holds a row, which would
    // otherwise be returned as a layout.
    if (m_toPrint->currentIndex() == 1)
        return NoAnswers;
    // The combo's rows are the layouts with answers, in their order.
    const int format = m_ansFormat->currentIndex();
    // The range check turns a combo without a selection (-1) into NoAnswers.
    return format >= AnswerSheet && format <= AnswersInContext ? format : NoAnswers;
}

bool MPrintOptionsDlg::includeAssignment() const
{
    return m_toPrint->currentIndex() != 2;
}

bool MPrintOptionsDlg::saveEachVersion() const
{
    return m_saveVersions->isChecked();
}

// Combines the checked options into one bit set. It reads the boxes even while the variation box
// is disabled, so the result can be nonzero for a single version. For example, regenerate and
// scramble questions checked with row 1 selected give VaryRegenerate | VaryScrambleByDirections.
int MPrintOptionsDlg::variationFlags() const
{
    int flags = 0;
    if (m_regenQuestions->isChecked())
        flags |= docops::VaryRegenerate;
    if (m_scrambleChoices->isChecked())
        flags |= docops::VaryScrambleChoices;
    if (m_scrambleQuestions->isChecked()) {
        // Parallel to the rows of m_scrambleType: entry i belongs to row i, so both lists must be
        // reordered or extended together, along with the bound in the check below.
        static const int kinds[]
            = {docops::VaryScrambleWithinSets, docops::VaryScrambleByDirections, docops::VaryScrambleAll};
        const int i = m_scrambleType->currentIndex();
        // Without a selected row the index is -1; the check keeps it from reading outside the
        // table, and no scramble flag is set.
        if (i >= 0 && i <= 2)
            flags |= kinds[i];
    }
    return flags;
}
