/*
 * Plays an https server inside the test process, so that client code can be run against known
 * replies and its requests inspected afterwards. Call setUp() first, because it makes the key and
 * certificate that both the sockets and trusting() use. From then on data flows from a socket's
 * buffer through parseHead() into requests, and the chosen reply goes back on the same socket. The
 * free functions serve the two ends of a test: serviceAnswer(), jsonBody() and makeWebToken()
 * build what the service sends, and readForm() takes apart what the client sent.
 */
#pragma once
// A stand-in for the assessment service on 127.0.0.1 over https, with a certificate made for the
// run: it records every request whole (method, path, headers, body) and answers by path with
// canned replies, or through a handler that reads the request.  Bounded in connections.
#include "localhttpsserver.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// One parsed request. Header lookup ignores case and takes the first match, and an absent header
// reads as an empty value, so use hasHeader() to tell a missing header from an empty one.
struct ServiceRequest
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return QByteArray();
    }
    bool hasHeader(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

class FakeDividoService : public QTcpServer
{
public:
    // Counts connections over the whole life of the service, not those open at once: the 41st
    // closes the listener for good.
    static constexpr int connectionLimit = 40;
    // An answer that drops the connection instead of replying.
    static QByteArray dropConnection() { return QByteArrayLiteral("<drop>"); }

    // Listens on a port the system picks, so ask serverPort() after this returns true. It gives
    // false when the certificate can't be made or the listener fails to start.
    bool setUp()
    {
        return makeTestCertificate(m_dir, &m_key, &m_certificate) && listen(QHostAddress::LocalHost);
    }

    // The certificate is self-signed, so it has to be its own authority. It replaces the whole
    // list of authorities in a copy of the default configuration, so other connections keep
    // theirs. Before setUp() the certificate is still null.
    QSslConfiguration trusting() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({m_certificate});
        return configuration;
    }

    // By path; an empty answer stalls.  A handler, when set, decides instead.
    QMap<QByteArray, QByteArray> answers;
    std::function<QByteArray(const ServiceRequest&)> handler;
    QList<ServiceRequest> requests;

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
        // Shared with the lambda so that the bytes of a half-received request outlive one
        // readyRead signal. Each connection has its own buffer.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // Keep-alive connections carry several requests one after another.
            for (;;) {
                const int headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                ServiceRequest request = parseHead(buffer->left(headerEnd));
                // A missing or unreadable length gives 0, which means a request without a body.
                const int length = request.header("Content-Length").toInt();
                // Wait until the head, its four closing bytes and the body are all there. With
                // headerEnd at 100 and a length of 20, that is 124 bytes. Nothing has been removed
                // yet, so the next signal parses the same head again.
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                request.body = buffer->mid(headerEnd + 4, length);
                // Take off just this request; what follows is the start of the next one and is
                // handled by the next turn of the loop.
                buffer->remove(0, headerEnd + 4 + length);
                // Recorded before the reply is chosen, so a handler that looks at requests finds
                // the current one last, and stalled or dropped requests are kept too.
                requests << request;
                const QByteArray reply = handler ? handler(request) : answers.value(request.path);
                if (reply.isEmpty())
                    return; // stall
                if (reply == dropConnection()) {
                    socket->abort();
                    return;
                }
                socket->write(reply);
            }
        });
        socket->startServerEncryption();
    }

private:
    // Expects the head without its closing blank line. QList::value() yields an empty item when
    // out of range, so a broken request line gives an empty method or path rather than a failed
    // index.
    static ServiceRequest parseHead(const QByteArray& head)
    {
        ServiceRequest request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
            const int colon = line.indexOf(':');
            // Lines without a colon, or with nothing before it, are dropped. The value is read
            // from two places after the colon, so exactly one space is expected: in "Host: a" the
            // colon is at 4 and the value starts at 6.
            if (colon > 0)
                request.headers << qMakePair(line.left(colon), line.mid(colon + 2));
        }
        return request;
    }

    QTemporaryDir m_dir;
    QSslKey m_key;
    QSslCertificate m_certificate;
    int m_connections = 0;
};

// Builds a whole reply, with the length counted in bytes from the body. There is no Connection
// header, so the client may send its next request on the same connection. An empty type leaves the
// Content-Type line out.
inline QByteArray serviceAnswer(const QByteArray& status, const QByteArray& body,
    const QByteArray& type = QByteArrayLiteral("application/json"))
{
    QByteArray reply = "HTTP/1.1 " + status + "\r\n";
    if (!type.isEmpty())
        reply += "Content-Type: " + type + "\r\n";
    return reply + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QByteArray jsonBody(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One part of a multipart form: its headers in order, and its body.
struct FormPart
{
    QList<QByteArray> headers;
    QByteArray body;
};

// Reads a form-data body strictly: anything out of place gives no parts.
inline QList<FormPart> readForm(const ServiceRequest& request)
{
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return {};
    // Takes everything after the nine characters of "boundary=", so the boundary must be the last
    // parameter of the header.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    QByteArray rest = request.body;
    if (!rest.startsWith(delimiter + "\r\n") || !rest.endsWith(delimiter + "--\r\n"))
        return {};
    // For boundary X, "--X\r\nA: 1\r\n\r\nhi\r\n--X--\r\n" loses 5 bytes in front and 7 at the
    // end, leaving "A: 1\r\n\r\nhi\r\n".
    rest = rest.mid(delimiter.size() + 2);
    rest.chop(delimiter.size() + 4);
    QList<FormPart> parts;
    const QByteArray separator = "\r\n" + delimiter + "\r\n";
    for (;;) {
        const int end = rest.indexOf(separator);
        QByteArray chunk = end < 0 ? rest : rest.left(end);
        if (end < 0) {
            // The line break before the closing delimiter belongs to the delimiter, not to the
            // last part's body. Earlier parts need no such cut, because the separator contains
            // their line break.
            if (!chunk.endsWith("\r\n"))
                return {};
            chunk.chop(2);
        }
        const int split = chunk.indexOf("\r\n\r\n");
        if (split < 0)
            return {};
        FormPart part;
        part.headers = chunk.left(split).split('\n');
        for (QByteArray& h : part.headers)
            if (h.endsWith('\r'))
                h.chop(1);
        part.body = chunk.mid(split + 4);
        parts << part;
        if (end < 0)
            break;
        rest = rest.mid(end + separator.size());
    }
    return parts;
}

// A web token whose payload is the given claims; only the payload is ever read.
inline QString makeWebToken(const QByteArray& payload)
{
    const auto part = [](const QByteArray& bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(
        part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(payload) + '.' + part("sig"));
}
// Here exp is the expiry claim, in seconds since 1970 as web tokens define it.
inline QString makeWebToken(qint64 exp)
{
    return makeWebToken("{\"exp\":" + QByteArray::number(exp) + ",\"sub\":\"teacher-1\"}");
}
