#pragma once
// Follows one reply for the progress displays: its phase (connecting, uploading, waiting,
// downloading, finished), the speed over the last second and a half, and sizes in units of 1024
// bytes.  Beside it, what every online request shares: the success test, the body as text lines,
// the text of an error code and the size text.
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class MNetworkReplyInfo : public QObject
{
    Q_OBJECT
public:
    enum State { Connecting = 0, Uploading = 1, Waiting = 2, Downloading = 3, Finished = 4 };
    Q_ENUM(State)

    // The reply is not owned and may go before this object.
    explicit MNetworkReplyInfo(QNetworkReply* reply, QObject* parent = nullptr);
    ~MNetworkReplyInfo() override;

    State state() const { return m_state; }
    QString stateName() const;
    static QString stateName(int state);
    // Bytes per second, or -1 when no speed can be given yet.
    qint64 averageSpeed() const;
    // "1.5 MB/s" while uploading or downloading; otherwise empty.
    QString speedText() const;

    // The clock the samples are timed with, in milliseconds; tests set their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

signals:
    void stateChanged(MNetworkReplyInfo::State s);

public slots:
    void replyUploadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void replyMetaDataChanged();
    void replyDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void replyFinished();
    // Saves the unread body; false, and no file left behind, when there is nothing to read or the
    // file cannot be written completely.
    bool writeToFile(QString filePathName);

private:
    struct Sample
    {
        qint64 bytes;
        qint64 ms;
    };
    qint64 now() const;
    void setState(State state);

    QPointer<QNetworkReply> m_reply;
    QElapsedTimer m_timer;
    std::function<qint64()> m_clock;
    std::vector<Sample> m_samples;
    State m_state = Connecting;
};

// No network error and the status 200 exactly; any other status (a redirect too) is a failure.
bool isSuccess(QNetworkReply* reply);
// The finished reply's body as lines of at most 2047 bytes, line ends dropped; empty before the end.
QStringList readLines(QNetworkReply* reply);
QString errorName(QNetworkReply::NetworkError code);
// "1023 B", "1.0 KB", "1.5 MB", ... in powers of 1024, with one decimal above 1023 bytes.
QString formatSize(qint64 bytes);
