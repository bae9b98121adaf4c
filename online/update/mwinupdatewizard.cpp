/*
 * Runs the update dialog as a chain of pages, with the wizard object carrying the shared results:
 * the check task, the failure text, the refused flag and the installer path. The check and
 * download pages start their work from a zero timer, choose m_next when it ends, store what the
 * following page will read, and then queue QWizard::next() themselves. That order matters, because
 * the following page reads those values in its initializePage(), which runs inside next(). A
 * cancelled check or download stores nothing in the wizard and moves nowhere.
 */
#include "online/update/mwinupdatewizard.h"

#include "online/net/mwebhosts.h"
#include "online/update/minstallerdownload.h"
#include "online/update/msignaturecheck.h"

#include "foundation/program/mlogfile.h"
#include "foundation/program/mversion.h"
#include "foundation/text/cstring.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString versionText(const MVersion& version)
{
    return QString::fromLatin1(version.print(2).constData());
}

// The object name matters: connectSlotsByName() finds a label by it, so the names of a page's link
// slots depend on the name given here.
QLabel* addLabel(QVBoxLayout* layout, const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

// ---- The page base ----

MWinUpdateWizardPage::MWinUpdateWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
}

// Null until setPage() has put the page into a wizard, and also when that wizard is some other
// QWizard class, so callers test the result before using it.
MWinUpdateWizard* MWinUpdateWizardPage::updateWizard() const
{
    return qobject_cast<MWinUpdateWizard*>(wizard());
}

// Creating the layout with the page as parent installs it there, so this is called once per page,
// before any widget is added. A negative spacing, such as the check page's -1, leaves the style's
// own, as does the bottom margin.
QVBoxLayout* MWinUpdateWizardPage::buildForm(const QString& objectName, const QString& title, int spacing)
{
    setObjectName(objectName);
    resize(400, 300);
    setTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(24, 24, 24, margins.bottom());
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

// ---- The wizard ----

MWinUpdateWizard::MWinUpdateWizard(QWidget* parent, MWinUpdateCheckTask* task)
    : QWizard(parent)
    , m_task(task)
    , m_downloadLimits(MInstallerDownload::defaultLimits())
{
    setObjectName(QStringLiteral("MWinUpdateWizard"));
    resize(410, 300);
    setWindowTitle(tr("Software Update"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setPage(CheckPage, new MWinUpdateWizardPageCheck(this));
    setPage(UpdateAvailablePage, new MWinUpdateWizardPageUpdateAvailable(this));
    setPage(UpToDatePage, new MWinUpdateWizardPageUpToDate(this));
    setPage(DownloadPage, new MWinUpdateWizardPageDownload(this));
    setPage(CannotConnectPage, new MWinUpdateWizardPageCannotConnect(this));
    setPage(SuccessPage, new MWinUpdateWizardPageSuccess(this));
    // Only a task that already reports NewVersion skips the check. With a null task, or one that
    // ended as UpToDate, the wizard starts on the check page, whose own task replaces the given
    // one when it finishes uncancelled.
    setStartId(task && task->outcome() == MUpdateCheck::NewVersion ? DownloadPage : CheckPage);
}

MWinUpdateWizard::~MWinUpdateWizard() = default;

void MWinUpdateWizard::setFailure(const QString& text)
{
    m_failure = text;
    if (MLogFile* log = programLog())
        log->add(MLogFile::Warning, CString(QStringLiteral("Software update: ") + text), false);
}

// QWizard works out its button states again after a page's initializePage(), which would undo a
// direct call from there. Pages therefore queue this with a zero timer so that it runs afterwards.
void MWinUpdateWizard::disableBackButton()
{
    if (QAbstractButton* back = button(QWizard::BackButton))
        back->setEnabled(false);
}

void MWinUpdateWizard::fitCurrentPage()
{
    QWizardPage* page = currentPage();
    if (!page || !page->layout() || !page->layout()->hasHeightForWidth())
        return;
    // Activated first so that pending text and visibility changes count in the measurement. If the
    // texts need 340 at the page's width and the page is 300 high, extra is 40 and the window
    // grows by 40; a zero or negative extra never shrinks it.
    page->layout()->activate();
    const int extra = page->layout()->totalHeightForWidth(page->width()) - page->height();
    if (extra > 0)
        resize(width(), height() + extra);
}

// ---- Checking ----

MWinUpdateWizardPageCheck::MWinUpdateWizardPageCheck(QWidget* parent)
    : MWinUpdateWizardPage(parent)
{
    QVBoxLayout* layout
        = buildForm(QStringLiteral("MWinUpdateWizardPageCheck"), tr("Checking for updates"), -1);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a measured amount.
    m_progressBar->setRange(0, 0);
    m_progressBar->setTextVisible(false);
    layout->addWidget(m_progressBar);
    layout->addStretch();
    // Made in the constructor because isComplete() reads it without a null test. The page owns it,
    // while the wizard only watches it through a QPointer.
    m_task = new MWinUpdateCheckTask(this);
}

// Can run again if the wizard is restarted, so the unique connections keep taskFinished() and
// cancel() from being called twice for one signal. The start is queued, so the check begins only
// once control is back in the event loop.
void MWinUpdateWizardPageCheck::initializePage()
{
    connect(m_task, &MUpdateCheck::finished, this, &MWinUpdateWizardPageCheck::taskFinished,
        Qt::UniqueConnection);
    connect(wizard(), &QDialog::rejected, m_task, &MUpdateCheck::cancel, Qt::UniqueConnection);
    QTimer::singleShot(0, this, &MWinUpdateWizardPageCheck::beginTask);
}

void MWinUpdateWizardPageCheck::beginTask()
{
    if (m_task->outcome() == MUpdateCheck::NotFinished)
        m_task->start();
}

bool MWinUpdateWizardPageCheck::isComplete() const
{
    return m_task->outcome() != MUpdateCheck::NotFinished;
}

void MWinUpdateWizardPageCheck::taskFinished()
{
    switch (m_task->outcome()) {
    case MUpdateCheck::NewVersion:
        m_next = MWinUpdateWizard::UpdateAvailablePage;
        break;
    case MUpdateCheck::UpToDate:
        m_next = MWinUpdateWizard::UpToDatePage;
        break;
    default:
        m_next = MWinUpdateWizard::CannotConnectPage;
        break;
    }
    MWinUpdateWizard* wizard = updateWizard();
    // A cancelled check ends with the wizard; there is nothing to show.
    if (!wizard || m_task->outcome() == MUpdateCheck::Cancelled)
        return;
    if (m_task->outcome() == MUpdateCheck::CheckFailed)
        wizard->setFailure(tr("The update check failed: %1").arg(m_task->failure()));
    // Later pages read the version, the download address and the outcome from this task, so it is
    // handed over before moving on. next() is queued to let the task return from its own finished
    // signal first.
    wizard->setTask(m_task);
    QTimer::singleShot(0, wizard, &QWizard::next);
}

// ---- A newer version exists ----

MWinUpdateWizardPageUpdateAvailable::MWinUpdateWizardPageUpdateAvailable(QWidget* parent)
    : MWinUpdateWizardPage(parent)
{
    QVBoxLayout* layout
        = buildForm(QStringLiteral("MWinUpdateWizardPageUpdateAvailable"), tr("Update Available"), 24);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_newVersion = new QLabel(this);
    m_newVersion->setObjectName(QStringLiteral("newVersion"));
    m_details = new QLabel(tr("<a href=\"1\">Details</a>"), this);
    m_details->setObjectName(QStringLiteral("details"));
    row->addWidget(m_newVersion);
    row->addWidget(m_details);
    row->addStretch();
    layout->addLayout(row);
    m_currentVersion = new QLabel(this);
    m_currentVersion->setObjectName(QStringLiteral("currentVersion"));
    layout->addWidget(m_currentVersion);
    layout->addStretch();
    // Connects the details label's linkActivated to on_details_linkActivated() purely by object
    // name, so it must come after the label is named, and renaming only one side breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void MWinUpdateWizardPageUpdateAvailable::initializePage()
{
    MWinUpdateWizard* wizard = updateWizard();
    const MVersion newest = wizard && wizard->task() ? wizard->task()->newestVersion() : MVersion();
    m_newVersion->setText(tr("Version %1 is now available.").arg(versionText(newest)));
    m_currentVersion->setText(tr("You are using version %1.").arg(versionText(programVersion())));
    if (wizard) {
        wizard->setButtonText(QWizard::NextButton, tr("Download"));
        QTimer::singleShot(0, wizard, &MWinUpdateWizard::disableBackButton);
    }
}

void MWinUpdateWizardPageUpdateAvailable::on_details_linkActivated(const QString&)
{
    webhosts::openUpdatePage();
}

// ---- Up to date ----

MWinUpdateWizardPageUpToDate::MWinUpdateWizardPageUpToDate(QWidget* parent)
    : MWinUpdateWizardPage(parent)
{
    QVBoxLayout* layout
        = buildForm(QStringLiteral("MWinUpdateWizardPageUpToDate"), tr("Latest and Greatest"), -1);
    addLabel(layout, QStringLiteral("label"), tr("Your software is already up-to-date."), this);
    layout->addStretch();
}

void MWinUpdateWizardPageUpToDate::initializePage()
{
    if (MWinUpdateWizard* wizard = updateWizard())
        QTimer::singleShot(0, wizard, &MWinUpdateWizard::disableBackButton);
}

// ---- Downloading ----

MWinUpdateWizardPageDownload::MWinUpdateWizardPageDownload(QWidget* parent)
    : MWinUpdateWizardPage(parent)
{
    QVBoxLayout* layout = buildForm(QStringLiteral("MWinUpdateWizardPageDownload"), tr("Downloading"), 2);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(false);
    layout->addWidget(m_progressBar);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("state"));
    m_speed = new QLabel(this);
    m_speed->setObjectName(QStringLiteral("speed"));
    m_speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_state);
    row->addWidget(m_speed);
    layout->addLayout(row);
    layout->addStretch();
}

MWinUpdateWizardPageDownload::~MWinUpdateWizardPageDownload() = default;

void MWinUpdateWizardPageDownload::initializePage()
{
    m_progressBar->setRange(0, 0);
    m_state->clear();
    m_speed->clear();
    QTimer::singleShot(0, this, &MWinUpdateWizardPageDownload::beginDownload);
}

bool MWinUpdateWizardPageDownload::isComplete() const
{
    // Asked again whenever the wizard redraws its buttons, which enables Back each time.
    if (MWinUpdateWizard* wizard = updateWizard())
        QTimer::singleShot(0, wizard, &MWinUpdateWizard::disableBackButton);
    // False keeps the user from pressing Next, but does not stop downloadFinished() from moving
    // on: QWizard::next() asks validatePage(), not isComplete().
    return false;
}

// Starts the one download this page makes; a second call finds m_download set and returns. The
// limits and the finished connection come before start(), which may finish at once, while the
// reply that m_info watches exists only after it.
void MWinUpdateWizardPageDownload::beginDownload()
{
    MWinUpdateWizard* wizard = updateWizard();
    if (!wizard || m_download)
        return;
    wizard->disableBackButton();
    // A task that is gone gives an empty address, which start() refuses, and the wizard then moves
    // to the failure page.
    const QUrl url = wizard->task() ? wizard->task()->downloadUrl() : QUrl();
    m_download = new MInstallerDownload(
        webhosts::networkManager(), MSignatureCheck(MSignatureCheck::releasePublicKey()), this);
    m_download->setLimits(wizard->downloadLimits());
    connect(m_download, &MInstallerDownload::finished, this, &MWinUpdateWizardPageDownload::downloadFinished);
    m_download->start(url, webhosts::userAgent(QStringLiteral("Updater downloading")).toUtf8());
    // Refused before anything was sent (no address, an unsafe one): finished has already moved on.
    if (!m_download->reply())
        return;
    m_info = new MNetworkReplyInfo(m_download->reply(), this);
    // Closing the wizard cancels the transfer; downloadFinished() then sees wasCancelled() and
    // leaves the pages alone.
    connect(wizard, &QDialog::rejected, m_download, &MInstallerDownload::cancel);
    connect(m_download, &MInstallerDownload::progress, this, &MWinUpdateWizardPageDownload::downloadProgress);
    connect(m_info, &MNetworkReplyInfo::stateChanged, this, &MWinUpdateWizardPageDownload::stateChanged);
}

void MWinUpdateWizardPageDownload::stateChanged(MNetworkReplyInfo::State)
{
    if (m_info)
        m_state->setText(m_info->stateName());
}

// With 5,000,000 of 20,000,000 bytes received the bar runs from 0 to 20,000,000 and stands at
// 5,000,000, a quarter full. A total of zero or less, including Qt's -1 for an unknown size,
// brings back the busy indicator.
void MWinUpdateWizardPageDownload::downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (bytesTotal > 0) {
        m_progressBar->setRange(0, int(bytesTotal));
        m_progressBar->setValue(int(bytesReceived));
    } else {
        m_progressBar->setRange(0, 0);
    }
    if (m_info)
        m_speed->setText(m_info->speedText());
}

// Starts from the failure page as the next one, so only a non-empty installer path leads to the
// success page. A refusal also sets the flag that changes the failure page's heading; any other
// failure leaves the heading as it is.
void MWinUpdateWizardPageDownload::downloadFinished()
{
    m_next = MWinUpdateWizard::CannotConnectPage;
    MWinUpdateWizard* wizard = updateWizard();
    if (!wizard || !m_download || m_download->wasCancelled())
        return;
    if (!m_download->installerPath().isEmpty()) {
        m_next = MWinUpdateWizard::SuccessPage;
        wizard->setInstallerPath(m_download->installerPath());
    } else if (m_download->wasRefused()) {
        wizard->setDownloadRefused(true);
        wizard->setFailure(
            tr("The download could not be verified and was deleted: %1").arg(m_download->failure()));
    } else {
        wizard->setFailure(tr("The download failed: %1").arg(m_download->failure()));
    }
    // Later, so the download has left its own signal before the page goes.
    QTimer::singleShot(0, wizard, &QWizard::next);
}

// ---- Cannot connect ----

MWinUpdateWizardPageCannotConnect::MWinUpdateWizardPageCannotConnect(QWidget* parent)
    : MWinUpdateWizardPage(parent)
{
    QVBoxLayout* layout
        = buildForm(QStringLiteral("MWinUpdateWizardPageCannotConnect"), tr("Cannot Connect"), 24);
    m_knowNothing = addLabel(layout, QStringLiteral("knowNothing"),
        tr("You can also <a href=\"1\">check our website for updates</a>."), this);
    m_version = addLabel(layout, QStringLiteral("version"), QString(), this);
    m_updateAvailable = addLabel(layout, QStringLiteral("updateAvailable"),
        tr("You can also <a href=\"1\">download the update in a web browser</a>."), this);
    m_reason = addLabel(layout, QStringLiteral("reason"), QString(), this);
    // Failure texts are shown literally, so a character such as < in them is not taken as markup.
    m_reason->setTextFormat(Qt::PlainText);
    layout->addStretch();
    QMetaObject::connectSlotsByName(this);
}

// Chooses between two sets of labels. If the check found a newer version and its download then
// failed, the browser download link shows; otherwise the website link and the running version do.
// The reason label appears only when there is a failure text.
void MWinUpdateWizardPageCannotConnect::initializePage()
{
    MWinUpdateWizard* wizard = updateWizard();
    const bool knownNewer = wizard && wizard->task() && wizard->task()->outcome() == MUpdateCheck::NewVersion;
    m_knowNothing->setHidden(knownNewer);
    m_version->setHidden(knownNewer);
    m_updateAvailable->setHidden(!knownNewer);
    if (!knownNewer)
        m_version->setText(tr("This is version %1.").arg(versionText(programVersion())));
    setTitle(wizard && wizard->downloadRefused() ? tr("Download Not Verified") : tr("Cannot Connect"));
    const QString failure = wizard ? wizard->failure() : QString();
    m_reason->setText(failure);
    m_reason->setHidden(failure.isEmpty());
    if (wizard) {
        wizard->setButtonLayout({QWizard::Stretch, QWizard::FinishButton});
        wizard->setButtonText(QWizard::FinishButton, tr("Close"));
        QTimer::singleShot(0, wizard, &MWinUpdateWizard::disableBackButton);
        // Queued because the page gets its final width and height only after this function, and
        // the measurement uses both.
        QTimer::singleShot(0, wizard, &MWinUpdateWizard::fitCurrentPage);
    }
}

void MWinUpdateWizardPageCannotConnect::on_updateAvailable_linkActivated(const QString&)
{
    webhosts::openUpdatePage();
}

void MWinUpdateWizardPageCannotConnect::on_knowNothing_linkActivated(const QString&)
{
    webhosts::openUpdatePage();
}

// ---- Ready to install ----

MWinUpdateWizardPageSuccess::MWinUpdateWizardPageSuccess(QWidget* parent)
    : MWinUpdateWizardPage(parent)
{
    QVBoxLayout* layout
        = buildForm(QStringLiteral("MWinUpdateWizardPageSuccess"), tr("Ready to Install"), 24);
    addLabel(layout, QStringLiteral("label"), tr("Success!"), this);
    addLabel(layout, QStringLiteral("label_2"), tr("Click below to install the update."), this);
    layout->addStretch();
}

// Starts no installer itself: Finish accepts the wizard, and the path waits in installerPath() for
// the code that opened it.
void MWinUpdateWizardPageSuccess::initializePage()
{
    if (MWinUpdateWizard* wizard = updateWizard()) {
        wizard->setButtonText(QWizard::FinishButton, tr("Quit && Install Update"));
        QTimer::singleShot(0, wizard, &MWinUpdateWizard::disableBackButton);
    }
}
