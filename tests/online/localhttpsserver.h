#pragma once
// A small https server on 127.0.0.1 for the online tests, with a certificate made for the run by
// the openssl command; it serves a bounded number of connections with canned answers.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

// A key and a self-signed certificate for 127.0.0.1, made with openssl in dir for this run.
inline bool makeTestCertificate(const QTemporaryDir& dir, QSslKey* key, QSslCertificate* certificate)
{
    if (!dir.isValid())
        return false;
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
            keyPath, "-out", certificatePath, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
            "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
        return false;
    QFile keyFile(keyPath);
    QFile certificateFile(certificatePath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return false;
    *key = QSslKey(keyFile.readAll(), QSsl::Ec);
    *certificate = QSslCertificate(certificateFile.readAll());
    return !key->isNull() && !certificate->isNull();
}

// A one-shot https server on 127.0.0.1 with a certificate made for the run.  Each connection gets
// the canned answer (or none, to stall); it serves at most a handful of connections.
class LocalHttpsServer : public QTcpServer
{
public:
    static constexpr int connectionLimit = 16;

    bool setUp()
    {
        return makeTestCertificate(m_dir, &m_key, &m_certificate) && listen(QHostAddress::LocalHost);
    }

    // A client configuration that trusts only this server's certificate.
    QSslConfiguration trusting() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({m_certificate});
        return configuration;
    }

    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

    QByteArray answer; // empty: never answer
    // Answers by request path; others get the one above.
    QMap<QByteArray, QByteArray> answers;
    QByteArray lastRequest;
    // When set, the connection stays open after the answer and gets this chunk again every
    // streamEveryMs, until the client goes: a server that never ends its reply.
    QByteArray streamChunk;
    int streamEveryMs = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (++m_connections > connectionLimit) {
            close();
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            lastRequest = *request;
            const int headerEnd = request->indexOf("\r\n\r\n");
            if (headerEnd < 0 || request->size() < headerEnd + 4 + contentLength(*request))
                return;
            const QByteArray reply = answers.value(request->split(' ').value(1), answer);
            if (reply.isEmpty())
                return; // stall
            socket->write(reply);
            if (streamChunk.isEmpty()) {
                socket->disconnectFromHost();
                return;
            }
            auto* timer = new QTimer(socket);
            const QByteArray chunk = streamChunk;
            connect(timer, &QTimer::timeout, socket, [socket, chunk] {
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(chunk);
            });
            connect(socket, &QSslSocket::disconnected, timer, &QTimer::stop);
            timer->start(streamEveryMs);
        });
        socket->startServerEncryption();
    }

private:
    static int contentLength(const QByteArray& request)
    {
        const int at = request.indexOf("Content-Length: ");
        return at < 0 ? 0 : request.mid(at + 16, request.indexOf('\r', at) - at - 16).toInt();
    }

    QTemporaryDir m_dir;
    QSslKey m_key;
    QSslCertificate m_certificate;
    int m_connections = 0;
};

inline QByteArray httpAnswer(
    const QByteArray& status, const QByteArray& body, const QByteArray& extraHeaders = QByteArray())
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}
