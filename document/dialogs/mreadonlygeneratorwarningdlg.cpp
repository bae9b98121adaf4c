/*
 * Shows two texts about read-only questions with a check box and an OK button, and stores the
 * box's state as a preference on acceptance. The constructor creates the widgets, has
 * retranslateUi fill in their texts and then connects the signals. Acceptance leads to the slot at
 * the end, which compares the box with the stored preference and saves only a change.
 */
#include "document/dialogs/mreadonlygeneratorwarningdlg.h"

#include "document/mdocumentdefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

MReadOnlyGeneratorWarningDlg::MReadOnlyGeneratorWarningDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MReadOnlyGeneratorWarningDlg"));
    resize(434, 229);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("label_2"));
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label2->setWordWrap(true);
    layout->addWidget(m_label2);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_dontShowAgain = new QCheckBox(this);
    m_dontShowAgain->setObjectName(QStringLiteral("dontShowAgain"));
    // The box starts ticked, so pressing OK without touching it turns the notice off.
    m_dontShowAgain->setChecked(true);
    layout->addWidget(m_dontShowAgain);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    // Writes through the member pointers, so the labels and the check box must exist by now.
    retranslateUi();
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only acceptance reaches the preference: a dialog that is rejected, by Escape for instance,
    // leaves it as it was, whatever the box shows.
    connect(this, &QDialog::accepted, this,
        &MReadOnlyGeneratorWarningDlg::on_MReadOnlyGeneratorWarningDlg_accepted);
    setMacFixedSize();
}

void MReadOnlyGeneratorWarningDlg::retranslateUi()
{
    setWindowTitle(tr("Read-Only Questions"));
    m_label->setText(
        tr("Some questions in this assignment are from a different program, or a newer version of "
           "this program.  You will be able to move, delete, and toggle them between free response "
           "and multiple choice, but you will not be able to regenerate them."));
    m_label2->setText(
        tr("This is indicated by text like [Tovi3] in front of the question set's description."));
    m_dontShowAgain->setText(tr("Don't show this again"));
}

void MReadOnlyGeneratorWarningDlg::on_MReadOnlyGeneratorWarningDlg_accepted()
{
    MPreferences& defaults = preferences();
    const bool show = !m_dontShowAgain->isChecked();
    // The preference is a number read as a flag, so it is compared as a truth value. With 1 stored
    // and the box ticked, show is false, the two differ and 0 is saved; with 0 stored nothing is
    // written.
    if ((defaults.ShowReadOnlyNotice != 0) == show)
        return;
    defaults.ShowReadOnlyNotice = show ? 1 : 0;
    defaults.save();
}
