/*
 * Watches a running reply and aborts it when it breaks a size, time or speed limit. Signals from
 * the reply feed byte counts into progressed(), which tests the size at once, while a repeating
 * timer calls check() for the deadline and the speed. Both end in stop(), which stores the reason
 * as a property of the reply, so whyEnded() needs nothing but the reply to explain the end. The
 * clock starts in the constructor, so time before attach() is not counted.
 */
#include "online/net/mreplyguard.h"

#include "online/net/mnetworkreplyinfo.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

namespace {

const char kFailure[] = "kelborGuardFailure";

QString secondsText(qint64 ms)
{
    // Three significant digits, so 2500 ms reads "2.5".
    return QString::number(double(ms) / 1000.0, 'g', 3);
}

} // namespace

MReplyGuard* MReplyGuard::attach(QNetworkReply* reply, const MReplyLimits& limits)
{
    return reply ? new MReplyGuard(reply, limits) : nullptr;
}

QString MReplyGuard::failureOf(const QNetworkReply* reply)
{
    return reply ? reply->property(kFailure).toString() : QString();
}

QString MReplyGuard::whyEnded(const QNetworkReply* reply, bool cancelledByTeacher)
{
    // The guard's reason must be asked for first: stop() aborts the reply, which then carries the
    // same OperationCanceledError as a stalled connection.
    const QString guarded = failureOf(reply);
    if (!guarded.isEmpty())
        return guarded;
    if (cancelledByTeacher)
        return tr("The transfer was cancelled.");
    if (!reply)
        return tr("The request could not be sent.");
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return tr("The server stopped sending, so the transfer was stopped.");
    return reply->errorString();
}

MReplyGuard::MReplyGuard(QNetworkReply* reply, const MReplyLimits& limits)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
{
    m_clock.start();
    connect(reply, &QNetworkReply::downloadProgress, this, &MReplyGuard::progressed);
    connect(reply, &QNetworkReply::metaDataChanged, this, &MReplyGuard::metaDataChanged);
    // Bytes may wait in the reply before any progress is told.
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        // bytesAvailable() falls as the owner reads, so the larger of the two values keeps the
        // count from going back.
        if (m_reply)
            progressed(qMax(m_received, m_reply->bytesAvailable()), m_total);
    });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    // The size limit works from the signals alone; the timer is needed just for time and speed.
    if (limits.deadlineMs > 0 || limits.slowestBytesPerSecond > 0) {
        connect(&m_timer, &QTimer::timeout, this, &MReplyGuard::check);
        m_timer.start(qMax(1, limits.checkEveryMs));
    }
}

qint64 MReplyGuard::deadlineMs() const
{
    if (m_limits.deadlineMs <= 0)
        return -1;
    qint64 deadline = m_limits.deadlineMs;
    if (m_limits.slowestBytesPerSecond > 0 && m_total > 0) {
        // The announced size is capped by the size limit, so a huge claim cannot buy a long wait.
        // With a deadline of 10000 ms, 5000000 bytes at 100000 per second add 50 seconds, giving
        // 60000 ms.
        const qint64 size = m_limits.largestBytes > 0 ? qMin(m_total, m_limits.largestBytes) : m_total;
        deadline += size / m_limits.slowestBytesPerSecond * 1000;
    }
    return deadline;
}

void MReplyGuard::progressed(qint64 received, qint64 total)
{
    m_received = qMax(m_received, received);
    // An unknown total (-1 or 0) leaves the last known one standing.
    if (total > 0)
        m_total = total;
    const qint64 largest = m_limits.largestBytes;
    if (largest > 0 && (m_received > largest || m_total > largest))
        stop(tr("The answer is larger than %1, so it was stopped.").arg(formatSize(largest)));
}

void MReplyGuard::metaDataChanged()
{
    if (!m_reply)
        return;
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    progressed(m_received, known ? announced : m_total);
}

void MReplyGuard::check()
{
    if (!m_reply || m_reply->isFinished()) {
        m_timer.stop();
        return;
    }
    const qint64 elapsed = m_clock.elapsed();
    const qint64 deadline = deadlineMs();
    if (deadline >= 0 && elapsed > deadline) {
        stop(tr("The server did not finish within %1 seconds, so the transfer was stopped.")
                 .arg(secondsText(deadline)));
        return;
    }
    const qint64 speed = m_limits.slowestBytesPerSecond;
    const qint64 moving = elapsed - m_limits.graceMs;
    // Speed is compared by multiplying out, without a division. At 1000 bytes per second, 15000 ms
    // elapsed and a grace of 5000 ms, 10000 bytes are due, so 9999 is too slow. A reply that has
    // all its announced bytes is let off.
    if (speed > 0 && moving > 0 && m_received * 1000 < speed * moving
        && (m_total <= 0 || m_received < m_total))
        stop(tr("The transfer was slower than %1 per second, so it was stopped.").arg(formatSize(speed)));
}

void MReplyGuard::stop(const QString& why)
{
    if (!m_reply || m_reply->isFinished() || !failureOf(m_reply).isEmpty())
        return;
    m_timer.stop();
    // The reason must be in place before abort(), which emits finished() to handlers that may read
    // it.
    m_reply->setProperty(kFailure, why);
    m_reply->abort();
}
