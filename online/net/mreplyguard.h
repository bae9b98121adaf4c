#pragma once
// Bounds one reply in size and in time while it arrives: the transfer timeout of the network layer
// only notices a connection that stops moving, so a server that streams without end or trickles a
// byte now and then would hold memory and the teacher's wait for ever.  The guard stops the reply
// and keeps the reason, which the reply's owner shows in place of the network layer's "cancelled".
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkReply;

struct MReplyLimits
{
    // Bytes of the body; 0 leaves the size open.
    qint64 largestBytes = 0;
    // The whole exchange, from the request on; 0 leaves it open.
    int deadlineMs = 0;
    // For downloads: the deadline grows by the announced size at this speed, and after the grace
    // the bytes must keep up with it; 0 leaves the speed open.
    qint64 slowestBytesPerSecond = 0;
    int graceMs = 0;
    // How often the time is looked at.
    int checkEveryMs = 250;
};

class MReplyGuard : public QObject
{
    Q_OBJECT
public:
    // The guard belongs to the reply and goes with it.
    static MReplyGuard* attach(QNetworkReply* reply, const MReplyLimits& limits);
    // Why the guard stopped the reply; empty when it did not.
    static QString failureOf(const QNetworkReply* reply);
    // Why a finished reply failed, for the teacher: the guard's reason, the teacher's cancel, a
    // connection that stopped moving (which the network layer also calls cancelled), else the
    // network layer's own text.
    static QString whyEnded(const QNetworkReply* reply, bool cancelledByTeacher);

    const MReplyLimits& limits() const { return m_limits; }
    // The deadline as it stands, with the announced size.
    qint64 deadlineMs() const;

private:
    MReplyGuard(QNetworkReply* reply, const MReplyLimits& limits);
    void progressed(qint64 received, qint64 total);
    void metaDataChanged();
    void check();
    void stop(const QString& why);

    QPointer<QNetworkReply> m_reply;
    MReplyLimits m_limits;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_received = 0;
    qint64 m_total = -1;
};
