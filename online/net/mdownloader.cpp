/*
 * Follows one network reply in a small dialog and reports its outcome as the dialog result, 1 for
 * success and 0 otherwise. The reply's signals drive the texts and the bar, and its finish swaps
 * Cancel for OK. exec() first waits without showing a window, so a quick reply need not flash one
 * up, and turns into an ordinary modal dialog once showDelay has passed. Cancelling only aborts
 * the reply; the dialog then ends by the same route as with any other finish.
 */
#include "online/net/mdownloader.h"

#include "online/net/mreplyguard.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

MDownloader::MDownloader(QNetworkReply* reply, QWidget* parent)
    : MFixedSizeDialog(parent)
    , m_reply(reply)
    , m_info(reply)
{
    setObjectName(QStringLiteral("MDownloader"));
    resize(330, 143);
    setMinimumSize(330, 140);
    setWindowTitle(tr("Downloading..."));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_status = new QLabel(tr("Connecting..."), this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAlignment(Qt::AlignCenter);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(false);
    // An empty range makes the bar a busy indicator until a total is known.
    m_progressBar->setRange(0, 0);
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setAutoDefault(false);
    m_okButton->hide();
    row->addStretch();
    row->addWidget(m_cancelButton);
    row->addWidget(m_okButton);
    row->addStretch();
    layout->addWidget(m_status);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_details);
    layout->addLayout(row);
    // Connects the on_<name>_clicked slots by object name, so the buttons must exist and carry
    // their names by now. Renaming one without its slot leaves the button dead, with no compile
    // error.
    QMetaObject::connectSlotsByName(this);
    if (reply) {
        connect(reply, &QNetworkReply::uploadProgress, this, &MDownloader::replyUploadProgress);
        connect(reply, &QNetworkReply::downloadProgress, this, &MDownloader::replyDownloadProgress);
        connect(reply, &QNetworkReply::sslErrors, this, &MDownloader::replySslErrors);
        connect(reply, &QNetworkReply::finished, this, &MDownloader::replyFinished);
    }
}

MDownloader::~MDownloader() = default;

int MDownloader::exec()
{
    QElapsedTimer clock;
    clock.start();
    // A reply that has already ended, or none at all, skips the wait and the window. A negative
    // showDelay keeps the window hidden throughout, while 0 opens it at once if the reply is still
    // running.
    while (m_reply && !m_reply->isFinished() && !m_finished) {
        if (showDelay >= 0 && clock.elapsed() >= showDelay)
            return MFixedSizeDialog::exec();
        // Waits for the reply's end or the next look at the clock, serving timers and other
        // replies but no clicks or keys.
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Each wait is at most 100 ms and ends early at the delay: with showDelay 250 and 200 ms
        // gone, it is 50. If the clock has just passed the delay, the negative rest becomes 0.
        const qint64 left = showDelay >= 0 ? showDelay - clock.elapsed() : 100;
        tick.start(int(qBound<qint64>(0, left, 100)));
        // Input events stay queued rather than being lost, and are delivered once a loop accepts
        // them again.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return result();
}

void MDownloader::showProgress(qint64 done, qint64 total, const QString& status)
{
    QString text;
    // Qt reports an unknown total as -1. That and 0 go to the other branch, which also keeps the
    // percentage from dividing by zero; 512 of 2048 gives 25.
    if (total > 0) {
        text = tr("%1 / %2 (%3%)").arg(formatSize(done), formatSize(total)).arg(done * 100 / total);
        m_progressBar->setRange(0, int(total));
        m_progressBar->setValue(int(done));
    } else {
        text = tr("%1").arg(formatSize(done));
        m_progressBar->setRange(0, 0);
    }
    const QString speed = m_info.speedText();
    if (!speed.isEmpty())
        text += tr(" at ") + speed;
    m_details->setText(text);
    m_status->setText(status);
}

void MDownloader::replyUploadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    showProgress(bytesSent, bytesTotal, tr("Sending request..."));
}

void MDownloader::replyDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    showProgress(bytesReceived, bytesTotal, tr("Downloading..."));
}

void MDownloader::replySslErrors(const QList<QSslError>& errors)
{
    // The errors are not ignored: the reply ends with an error and the finish replaces these texts.
    QStringList texts;
    for (const QSslError& error : errors)
        texts << error.errorString();
    m_status->setText(tr("SSL Error"));
    m_details->setText(texts.join(QLatin1Char('\n')));
}

// Shared by the automatic close and the OK button, so both give the same result. A missing reply
// counts as failure.
int MDownloader::resultOfReply() const
{
    return m_reply && m_reply->error() == QNetworkReply::NoError ? 1 : 0;
}

// Runs for success, failure and cancellation alike. Setting m_finished also ends the hidden wait
// in exec().
void MDownloader::replyFinished()
{
    m_finished = true;
    m_cancelButton->hide();
    m_okButton->show();
    if (m_reply && m_reply->error() != QNetworkReply::NoError) {
        m_status->setText(tr("Error"));
        // The guard's own reason, when it has one, takes the place of the general name of the
        // network error.
        const QString guarded = MReplyGuard::failureOf(m_reply);
        m_details->setText(guarded.isEmpty() ? errorName(m_reply->error()) : guarded);
    } else {
        m_status->setText(tr("Done"));
        m_details->clear();
    }
    // Otherwise an open dialog stays up with its final text until OK is clicked.
    if (closeWhenFinished)
        done(resultOfReply());
}

void MDownloader::on_cancelButton_clicked()
{
    // abort() makes the reply emit finished with an error, so replyFinished() does the closing or
    // shows the error; calling done() here as well would end the dialog twice.
    if (m_reply)
        m_reply->abort();
}

void MDownloader::on_okButton_clicked()
{
    done(resultOfReply());
}
