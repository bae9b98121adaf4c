/*
 * Turns a reply's signals into a phase and a history of byte counts, from which the speed is
 * worked out on demand. Upload progress starts Uploading and a complete upload gives Waiting;
 * arriving headers give Downloading, and the end gives Finished. The history is emptied when a
 * direction starts, to keep sent and received bytes out of one speed. The free functions at the
 * end hold no state and work on whatever reply or number they are given.
 */
#include "online/net/mnetworkreplyinfo.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstring>

MNetworkReplyInfo::MNetworkReplyInfo(QNetworkReply* reply, QObject* parent)
    : QObject(parent)
    , m_reply(reply)
{
    qRegisterMetaType<MNetworkReplyInfo::State>("MNetworkReplyInfo::State");
    // Started even for a null reply, because now() reads it whenever no other clock is set.
    m_timer.start();
    if (!reply)
        return;
    connect(reply, &QNetworkReply::uploadProgress, this, &MNetworkReplyInfo::replyUploadProgress);
    connect(reply, &QNetworkReply::metaDataChanged, this, &MNetworkReplyInfo::replyMetaDataChanged);
    connect(reply, &QNetworkReply::downloadProgress, this, &MNetworkReplyInfo::replyDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &MNetworkReplyInfo::replyFinished);
}

MNetworkReplyInfo::~MNetworkReplyInfo() = default;

qint64 MNetworkReplyInfo::now() const
{
    return m_clock ? m_clock() : m_timer.elapsed();
}

// A repeated state emits nothing. The order of the phases is not checked here; the slots that call
// this keep it.
void MNetworkReplyInfo::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

QString MNetworkReplyInfo::stateName(int state)
{
    switch (state) {
    case Connecting:
        return QCoreApplication::translate("MNetworkReplyInfo", "Connecting");
    case Uploading:
        return QCoreApplication::translate("MNetworkReplyInfo", "Uploading");
    case Waiting:
        return QCoreApplication::translate("MNetworkReplyInfo", "Waiting");
    case Downloading:
        return QCoreApplication::translate("MNetworkReplyInfo", "Downloading");
    case Finished:
        return QCoreApplication::translate("MNetworkReplyInfo", "Finished");
    default:
        return QCoreApplication::translate("MNetworkReplyInfo", "Unknown");
    }
}

QString MNetworkReplyInfo::stateName() const
{
    return stateName(m_state);
}

// With a total of 1000, a first report of 400 gives Uploading and one of 1000 gives Waiting. An
// unknown total (-1) stays in Uploading until the headers come. Reports after that phase are
// ignored.
void MNetworkReplyInfo::replyUploadProgress(qlonglong bytesSent, qlonglong bytesTotal)
{
    if (m_state == Connecting) {
        setState(Uploading);
        m_samples.clear();
    }
    if (m_state != Uploading)
        return;
    m_samples.push_back({bytesSent, now()});
    if (bytesTotal > 0 && bytesSent >= bytesTotal)
        setState(Waiting);
}

void MNetworkReplyInfo::replyMetaDataChanged()
{
    // Headers can be signalled more than once; a repeat must not wipe the download samples.
    if (m_state == Downloading || m_state == Finished)
        return;
    setState(Downloading);
    m_samples.clear();
}

void MNetworkReplyInfo::replyDownloadProgress(qlonglong bytesReceived, qlonglong)
{
    m_samples.push_back({bytesReceived, now()});
}

void MNetworkReplyInfo::replyFinished()
{
    // Relies on Finished being the highest value of the enum.
    if (m_state < Finished)
        setState(Finished);
}

// Measures from the newest sample at least 1500 ms old, or from the first if none is that old; the
// last sample is not taken as its own base. With 0, 1000, 4000 and 6000 bytes at 0, 1000, 2000 and
// 3000 ms, a call at 3000 starts from the second: 5000 bytes in 2000 ms are 2500 per second.
qint64 MNetworkReplyInfo::averageSpeed() const
{
    if (m_samples.size() < 2)
        return -1;
    const Sample& last = m_samples.back();
    const qint64 at = now();
    const Sample* base = &m_samples.front();
    for (auto it = m_samples.rbegin() + 1; it != m_samples.rend(); ++it) {
        if (it->ms <= at - 1500) {
            base = &*it;
            break;
        }
    }
    // The span runs to the present and not to the last sample, so the speed sinks while a transfer
    // stalls: the same samples read at 5000 ms give 2000 bytes in 3000 ms, or 666. A span of zero
    // would divide by zero.
    const qint64 span = at - base->ms;
    if (span <= 0)
        return -1;
    return (last.bytes - base->bytes) * 1000 / span;
}

QString MNetworkReplyInfo::speedText() const
{
    // Samples are still held while waiting or after the end, so the state and not the history
    // decides whether a speed is shown.
    if (m_state != Uploading && m_state != Downloading)
        return QString();
    const qint64 speed = averageSpeed();
    if (speed < 0)
        return QString();
    return formatSize(speed)
        + QCoreApplication::translate(
            "MNetworkReplyInfo", "/s", "Per second; for download speed like 4.1 MB/s");
}

bool MNetworkReplyInfo::writeToFile(QString filePathName)
{
    if (!m_reply || m_reply->bytesAvailable() <= 0)
        return false;
    // Through a temporary name: a short write (a full disk) leaves no cut-off file under the name.
    // Opened first, so a file that cannot be made leaves the body for another try.
    QSaveFile file(filePathName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // From here on the body is used up, so a write that fails below cannot be repeated from this
    // reply.
    const QByteArray bytes = m_reply->readAll();
    if (file.write(bytes) != bytes.size()) {
        // After cancelWriting(), commit() discards the temporary file instead of renaming it.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

bool isSuccess(QNetworkReply* reply)
{
    return reply && reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

QStringList readLines(QNetworkReply* reply)
{
    QStringList lines;
    // Before the end the last line might still be incomplete.
    if (!reply || !reply->isFinished())
        return lines;
    char buffer[2048];
    while (!reply->atEnd()) {
        // One byte of the buffer goes to the closing zero, so a line of 3000 bytes comes out as
        // pieces of 2047 and 953.
        const qint64 read = reply->readLine(buffer, sizeof buffer);
        // Nothing more can come from a reply that refuses to read.
        if (read <= 0)
            break;
        // The text stops at a zero byte inside the line. An empty line stays in the list as an
        // empty string.
        QString line = QString::fromUtf8(buffer, int(strnlen(buffer, size_t(read))));
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

QString errorName(QNetworkReply::NetworkError code)
{
    struct Name
    {
        int code;
        const char* text;
    };
    // Fixed English texts, the same in every language, so a report of one reads the same anywhere.
    static const Name names[] = {{0, "No error"}, {1, "Connection refused"}, {2, "Remote host closed"},
        {3, "Host not found"}, {4, "Timeout"}, {5, "Operation canceled"}, {6, "SSL handshake failed"},
        {7, "Temporary network failure"}, {8, "Network session failed"},
        {9, "Background request not allowed"}, {99, "Unknown network error"},
        {101, "Proxy connection refused"}, {102, "Proxy connection closed"}, {103, "Proxy not found"},
        {104, "Proxy timeout"}, {105, "Proxy authentication required"}, {199, "Unknown proxy error"},
        {201, "Content access denied"}, {202, "Content operation not permitted"}, {203, "Content not found"},
        {204, "Authentication required"}, {205, "Content resend error"}, {299, "Unknown content error"},
        {301, "Protocol unknown"}, {302, "Protocol invalid operation"}, {399, "Protocol failure"}};
    for (const Name& name : names)
        if (name.code == int(code))
            return QString::fromLatin1(name.text);
    // A code outside the table keeps its number, so the report still tells which it was.
    return QStringLiteral("Unknown error code (%1)").arg(int(code));
}

QString formatSize(qint64 bytes)
{
    struct Unit
    {
        int shift;
        const char* text;
    };
    static const Unit units[]
        = {{60, "%1 EB"}, {50, "%1 PB"}, {40, "%1 TB"}, {30, "%1 GB"}, {20, "%1 MB"}, {10, "%1 KB"}};
    // The largest unit that fits wins: 1536 gives "1.5 KB". The choice is made before rounding, so
    // 1048575 is still in KB and prints as "1024.0 KB".
    for (const Unit& unit : units) {
        const qint64 size = qint64(1) << unit.shift;
        if (bytes >= size)
            return QString::fromLatin1(unit.text).arg(double(bytes) / double(size), 0, 'f', 1);
    }
    return QStringLiteral("%1 B").arg(bytes);
}
