/*
 * Builds the update notice in code and stores its check box in the preferences when it is
 * destroyed. The buttons only close the dialog with accepted or rejected; starting the update is
 * left to whoever opened it. The new version is not known to the constructor, so setNewVersion has
 * to be called before the dialog is shown.
 */
#include "online/update/mwinupdateavailabledlg.h"

#include "online/net/mwebhosts.h"

#include "foundation/program/mversion.h"
#include "framework/mpreferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MWinUpdateAvailableDlg::MWinUpdateAvailableDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MWinUpdateAvailableDlg"));
    resize(389, 146);
    setWindowTitle(tr("Update Available"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(12, 12, 12, 12);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_newVersion = new QLabel(this);
    m_newVersion->setObjectName(QStringLiteral("newVersion"));
    // The link target "1" is a dummy: it makes the label emit linkActivated, and the slot ignores
    // its argument.
    m_details = new QLabel(tr("<a href=\"1\">Details</a>"), this);
    m_details->setObjectName(QStringLiteral("details"));
    row->addWidget(m_newVersion);
    row->addWidget(m_details);
    row->addStretch();
    layout->addLayout(row);
    m_currentVersion = new QLabel(
        tr("You are using version %1.").arg(QString::fromLatin1(programVersion().print(2).constData())),
        this);
    m_currentVersion->setObjectName(QStringLiteral("currentVersion"));
    layout->addWidget(m_currentVersion);
    layout->addSpacing(20);
    m_stopAutoChecks = new QCheckBox(tr("Stop automatically checking for updates"), this);
    m_stopAutoChecks->setObjectName(QStringLiteral("stopAutoChecks"));
    layout->addWidget(m_stopAutoChecks);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    // Only the caption changes; the button keeps its accept role, so it still triggers accepted.
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Update Now"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setNewVersion(QString());
    // Connects on_details_linkActivated by matching "details" to the label's object name, so it
    // must come after the label is made and named. Renaming either one breaks the link without a
    // compile error.
    QMetaObject::connectSlotsByName(this);
}

MWinUpdateAvailableDlg::~MWinUpdateAvailableDlg()
{
    // The box is still alive here, since child widgets are deleted later, in the base destructor.
    // It starts unticked, so a notice closed untouched stores 1.
    preferences().AutoCheckForUpdates = m_stopAutoChecks->isChecked() ? 0 : 1;
}

void MWinUpdateAvailableDlg::setNewVersion(const QString& version)
{
    m_newVersion->setText(tr("Version %1 is now available.").arg(version));
}

void MWinUpdateAvailableDlg::on_details_linkActivated(const QString&)
{
    webhosts::openUpdatePage();
}
