/*
 * Sends the program's requests to the assessment service over https and turns the answers into
 * signals. Each request method here first asks failWithoutNetwork, then builds its request with
 * makeRequest and passes the reply to send, which sets a time limit and a size limit and leads the
 * finished reply to its replyFinished method. That method lets readReply judge the answer, checks
 * the shape of the data where it needs any, schedules the reply for deletion and emits the done
 * signal. Callers get the outcome only by signal, after the call has returned. The course requests
 * also keep the reason of a failure in m_lastFailure.
 */
#include "online/service/mdividointerface.h"

#include "online/mdividoimage.h"
#include "online/net/mnetworkreplyinfo.h"
#include "online/net/mreplyguard.h"
#include "online/service/mdividoencoding.h"

#include "foundation/text/mscrambler.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSslSocket>
#include <QSysInfo>
#include <QUrl>
#include <QVariant>

const char* const MDividoInterface::builtInServiceHost = "api.durorevoz.com";

namespace {

// Indexed by the endpoint number in makeRequest, so the order here has to stay that of the
// endpoint enumerators.
const char* const kPaths[] = {"/assignment_/queryimages", "/assignment_/uploadimages", "/assignment_/post",
    "/authentication_/signin", "/account_/refreshtoken", "/faculty_/wexagetcourses",
    "/faculty_/wexaaddcourse"};

const char* const kDefaultHost = MDividoInterface::builtInServiceHost;
const char* const kDefaultSignUpHost = "teachers.durorevoz.com";
const char* const kDefaultWebHost = "www.durorevoz.com";
// The name of a property on the reply: the timer in send sets it and readReply looks for it, to
// tell a time-out from other aborted requests.
const char kTimedOut[] = "kelborTimedOut";

// Not owned. The destructor resets it when the installed client goes.
MDividoInterface* g_installed = nullptr;

// A setting that is missing, empty or only blanks gives the fallback.
QString settingOr(const char* key, const char* fallback)
{
    QSettings settings;
    const QString value = settings.value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// The host may carry a port (a test server's).
QUrl httpsAddress(const QString& host, const QString& path)
{
    // Parsed as a whole address and not given to setHost, so that a port in the host text, as in
    // "localhost:8443", is taken as the port.
    QUrl url(QStringLiteral("https://") + host, QUrl::TolerantMode);
    url.setScheme(QStringLiteral("https"));
    url.setPath(path);
    return url;
}

QString unexpectedAnswer(const QString& problem)
{
    return QStringLiteral("The service's answer was not in the expected form (%1).").arg(problem);
}

QHttpPart formPart(const QByteArray& type, const QByteArray& disposition, const QByteArray& body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, type);
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(body);
    return part;
}

} // namespace

void MDividoUserProfile::clear()
{
    scrubString(firstName);
    scrubString(lastName);
    scrubString(location);
    scrubString(phone);
}

// Changes only the fields the reply names: a reply with just "Phone" leaves both names and the
// location alone. A member that is present but not text empties its field.
void MDividoUserProfile::fill(const QJsonObject& reply)
{
    const struct
    {
        const char* key;
        QString* field;
    } members[]
        = {{"FirstName", &firstName}, {"LastName", &lastName}, {"Location", &location}, {"Phone", &phone}};
    for (const auto& m : members) {
        if (!reply.contains(QLatin1String(m.key)))
            continue;
        // The old text is scrubbed before the assignment, which would otherwise release it with
        // its contents still in memory.
        scrubString(*m.field);
        *m.field = reply.value(QLatin1String(m.key)).toString();
    }
}

MDividoInterface::MDividoInterface(MCredentialStore* tokenStore, QObject* parent)
    : QObject(parent)
    , m_tokenStore(tokenStore)
{
    // Queued connections can carry these argument types of the done signals only once they are
    // registered.
    qRegisterMetaType<MDividoActionResult>("MDividoActionResult");
    qRegisterMetaType<QList<QByteArray>>("QList<QByteArray>");
    m_refreshTimer.setObjectName(QStringLiteral("refreshTimer"));
    m_refreshTimer.setSingleShot(true);
    m_host = settingOr("Divido/Host", kDefaultHost);
    // True only when the settings name a host other than the built-in one; setServiceHost turns it
    // off again.
    m_hostFromSettings = m_host != QLatin1String(kDefaultHost);
}

MDividoInterface::~MDividoInterface()
{
    // Another client may have been installed since, and that one has to stay.
    if (g_installed == this)
        g_installed = nullptr;
    scrubString(m_token);
}

// Only remembers the pointer; the caller keeps ownership.
void MDividoInterface::install(MDividoInterface* client)
{
    g_installed = client;
}

MDividoInterface* MDividoInterface::installed()
{
    return g_installed;
}

QUrl MDividoInterface::signUpPage()
{
    return httpsAddress(settingOr("Divido/SignUpHost", kDefaultSignUpHost), QStringLiteral("/signup"));
}

QUrl MDividoInterface::homePage()
{
    return httpsAddress(settingOr("Divido/WebHost", kDefaultWebHost), QString());
}

// With a null manager the request methods still answer, through failWithoutNetwork.
void MDividoInterface::setNetworkAccessManager(QNetworkAccessManager* network)
{
    m_network = network;
}

// A port of 0 or less adds none to the address. The token is not touched here; makeRequest holds
// it back when the new authority is not the one it came from.
void MDividoInterface::setServiceHost(const QString& host, int port)
{
    m_host = host;
    m_port = port;
    m_hostFromSettings = false;
}

// The form in which the token's origin is compared. As the port is part of it, a token from
// "localhost:8443" is not sent to "localhost".
QString MDividoInterface::serviceAuthority() const
{
    return m_port > 0 ? QStringLiteral("%1:%2").arg(m_host).arg(m_port) : m_host;
}

void MDividoInterface::setClock(MDividoClock clock)
{
    // Copied before the move, since the argument is empty or unspecified afterwards. The client
    // and its course list share one clock, so their dates and ages agree.
    m_clock = clock;
    m_courses.setClock(std::move(clock));
}

QDateTime MDividoInterface::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Builds the address, the TLS settings and the common headers. The endpoint is used as an index
// without a check, so it has to be one of the enumerators. The content type is left to the caller,
// because a multipart post sets its own along with the boundary.
QNetworkRequest MDividoInterface::makeRequest(int endpoint) const
{
    QUrl url = httpsAddress(m_host, QString::fromLatin1(kPaths[endpoint]));
    if (m_port > 0)
        url.setPort(m_port);
    QNetworkRequest request(url);
    const QSslConfiguration base = m_ssl ? *m_ssl : QSslConfiguration::defaultConfiguration();
    request.setSslConfiguration(base);
    // Redirects would carry the bearer token elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader(
        "Wexa-Client", QStringLiteral("%1 Desktop/%2.%3").arg(m_info.platform).arg(1).arg(0).toLatin1());
    // The token goes only to the host that issued it, and only over a connection whose
    // certificate is checked.
    if (endpoint != SignIn && !m_token.isEmpty() && m_tokenHost == serviceAuthority()) {
        QSslConfiguration ssl = base;
        // The two modes that would accept an unverified certificate are raised to VerifyPeer; the
        // automatic mode already verifies the server for a client connection.
        if (ssl.peerVerifyMode() == QSslSocket::VerifyNone || ssl.peerVerifyMode() == QSslSocket::QueryPeer)
            ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(ssl);
        request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
    }
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    return request;
}

// The common start of the JSON bodies sent here, to which each request adds its own members. Only
// the first two characters of the product code go out.
QJsonObject MDividoInterface::newRequestBody() const
{
    QJsonObject appInfo;
    appInfo.insert(QStringLiteral("OS"), m_info.platform);
    appInfo.insert(QStringLiteral("Product"), m_info.productCode.left(2));
    appInfo.insert(QStringLiteral("ProductVer"), m_info.version.asInteger());
    QJsonObject body;
    body.insert(QStringLiteral("AppInfo"), appInfo);
    return body;
}

QString MDividoInterface::userAgent() const
{
    const QString os
        = QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
    return QStringLiteral("%1 v%2 on %3")
        .arg(m_info.productCode, QString::fromUtf8(m_info.version.print(2).toByteArray()), os);
}

// Checks in a fixed order: time-out, size guard, status or network error, content type, then the
// body. The first failure found supplies the message. With jsonAnswer false, another content type
// passes and leaves the document empty, but a body declared as JSON still has to parse.
MDividoActionResult MDividoInterface::readReply(
    QNetworkReply* reply, QJsonDocument& document, bool jsonAnswer) const
{
    MDividoActionResult result;
    document = QJsonDocument();
    // Asked first, because an aborted reply also carries a network error, which would hide that
    // the time had run out.
    if (reply->property(kTimedOut).toBool()) {
        result.failed = true;
        // As the feedback post and the update say it.
        result.message = MReplyGuard::whyEnded(reply, false);
        return result;
    }
    const QString guarded = MReplyGuard::failureOf(reply);
    if (!guarded.isEmpty()) {
        result.failed = true;
        result.message = guarded;
        return result;
    }
    // The network layer flags most 4xx and 5xx answers as errors of its own (a 500 becomes code
    // 401), so a status the server sent names the failure; the network error names only a request
    // that got no status, or one that broke after a good status.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.statusCode = status.toInt();
    // Other codes count as failures, a redirect such as 302 among them, since makeRequest has
    // redirects turned off.
    const bool goodStatus = result.statusCode == 200 || result.statusCode == 201;
    // A refused connection has no status and is named by its network error, as is a 200 that broke
    // off midway. A 500 skips this and becomes "HTTP Code 500" below.
    if ((goodStatus || !status.isValid()) && reply->error() != QNetworkReply::NoError) {
        result.failed = true;
        result.message = errorName(reply->error());
        return result;
    }
    // Does not return yet, so that the content type of an error answer is recorded too.
    if (!goodStatus) {
        result.failed = true;
        result.message = QStringLiteral("HTTP Code %1").arg(result.statusCode);
    }
    QString type = QString::fromLatin1(reply->rawHeader("Content-Type")).toLower();
    // Cuts off parameters: "application/json; charset=utf-8" becomes "application/json".
    const int semicolon = type.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        type.truncate(semicolon);
    result.contentType = type.trimmed();
    if (result.failed)
        return result;
    const QByteArray body = reply->readAll();
    if (result.contentType == QLatin1String("application/json")) {
        QJsonParseError error;
        document = QJsonDocument::fromJson(body, &error);
        // An empty body declared as JSON ends here too, as it does not parse.
        if (error.error != QJsonParseError::NoError) {
            document = QJsonDocument();
            result.failed = true;
            result.message = error.errorString();
        }
    } else if (jsonAnswer) {
        result.failed = true;
        result.message
            = QStringLiteral("The service answered with \"%1\" instead of JSON")
                  .arg(result.contentType.isEmpty() ? QStringLiteral("no content type") : result.contentType);
    }
    return result;
}

// Returns true when there is no network manager, and the caller then has to stop. The failure is
// sent from a zero timer, so it arrives after the caller has returned, as a real answer would. An
// endpoint without a case below gets no signal.
bool MDividoInterface::failWithoutNetwork(int endpoint)
{
    if (m_network)
        return false;
    MDividoActionResult result;
    result.failed = true;
    result.message = QStringLiteral("No network");
    QTimer::singleShot(0, this, [this, endpoint, result] {
        switch (endpoint) {
        case QueryImages:
            emit doneQueryImages(result, {});
            break;
        case UploadImages:
            emit doneUploadImages(result);
            break;
        case PostAssignment:
            emit donePostAssignment(result);
            break;
        case SignIn:
            emit doneSignIn(false);
            break;
        case GetCourses:
            emit doneUpdateCourseList(false);
            break;
        case AddCourse:
            emit doneAddCourse(false);
            break;
        default:
            break;
        }
    });
    return true;
}

// Takes over a reply just started and calls the slot once it has finished, whether well, badly or
// by time-out. The slot has to schedule the reply's deletion, which also deletes the timer as its
// child.
QNetworkReply* MDividoInterface::send(QNetworkReply* reply, void (MDividoInterface::*slot)(QNetworkReply*))
{
    // A stalled service must not leave a dialog waiting for ever.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, reply, [reply] {
        // Set before abort(), which emits finished() at once and so runs readReply before it
        // returns.
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
    // Limits the whole request and not just a pause in it, so a slow but steady transfer is cut
    // off as well.
    limit->start(m_timeoutMs);
    MReplyLimits limits;
    limits.largestBytes = largestAnswer;
    MReplyGuard::attach(reply, limits);
    // With this object as the context, the slot is not called once the client has been destroyed.
    connect(reply, &QNetworkReply::finished, this, [this, reply, slot, limit] {
        limit->stop();
        (this->*slot)(reply);
    });
    return reply;
}

// Asks which of these pictures the service still needs. The hashes go out as Base64url text and
// come back in the same form.
void MDividoInterface::queryImages(const QList<QByteArray>& hashes)
{
    if (failWithoutNetwork(QueryImages))
        return;
    QNetworkRequest request = makeRequest(QueryImages);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QJsonObject body = newRequestBody();
    QJsonArray list;
    for (const QByteArray& hash : hashes)
        list.append(toBase64Url(hash));
    body.insert(QStringLiteral("ImageHash"), list);
    send(m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)),
        &MDividoInterface::replyFinishedQueryImages);
}

void MDividoInterface::replyFinishedQueryImages(QNetworkReply* reply)
{
    QJsonDocument document;
    const MDividoActionResult result = readReply(reply, document, true);
    MDividoActionResult outcome = result;
    QList<QByteArray> needed;
    if (!result.failed) {
        // Anything else would read as "no pictures needed" and post the assignment without them.
        const QJsonValue list = document.object().value(QLatin1String("NeededImages"));
        // An object without the member passes and means that no pictures are needed; a null or
        // another type fails.
        bool fits = document.isObject() && (list.isUndefined() || list.isArray());
        for (const QJsonValue& v : list.toArray()) {
            const QByteArray hash = v.isString() ? fromBase64Url(v.toString()) : QByteArray();
            // One bad entry spoils the whole list: with a good hash followed by the number 5, no
            // hashes are passed on and the outcome is a failure.
            fits = fits && !hash.isEmpty();
            needed << hash;
        }
        if (!fits) {
            needed.clear();
            outcome.failed = true;
            outcome.message
                = unexpectedAnswer(QStringLiteral("the list of needed pictures is missing or damaged"));
        }
    }
    // Deleted later and not at once, because this runs inside the reply's own finished() signal.
    reply->deleteLater();
    emit doneQueryImages(outcome, needed);
}

// Sends one form: a "details" part with the common body, then a part for each picture, with its
// hash as the file name.
void MDividoInterface::uploadImages(const QHash<QByteArray, MDividoImage*>& images)
{
    if (failWithoutNetwork(UploadImages))
        return;
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(formPart("application/json", "form-data; name=\"details\"",
        QJsonDocument(newRequestBody()).toJson(QJsonDocument::Compact)));
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        QHttpPart part = formPart("image/svg+xml",
            "form-data; name=\"math-image\"; filename=\"" + toBase64Url(it.key()).toLatin1() + '"',
            it.value() ? it.value()->compressed() : QByteArray());
        // Belongs to this part alone; the JSON part before it is not compressed.
        part.setRawHeader("Content-Encoding", "gzip");
        form->append(part);
    }
    QNetworkReply* reply = m_network->post(makeRequest(UploadImages), form);
    // The form is read while the request is being sent, so it has to live as long as the reply; as
    // its child it is deleted with it.
    form->setParent(reply);
    send(reply, &MDividoInterface::replyFinishedUploadImages);
}

void MDividoInterface::replyFinishedUploadImages(QNetworkReply* reply)
{
    QJsonDocument document;
    const MDividoActionResult result = readReply(reply, document);
    reply->deleteLater();
    emit doneUploadImages(result);
}

// Sends plain JSON when there is no document, otherwise a form with the JSON first and the
// document second. The document's file name is its own keyed digest in hexadecimal.
void MDividoInterface::postAssignment(const QJsonObject& assignment, const QByteArray& document)
{
    if (failWithoutNetwork(PostAssignment))
        return;
    QNetworkRequest request = makeRequest(PostAssignment);
    QJsonObject body = newRequestBody();
    body.insert(QStringLiteral("Assignment"), assignment);
    // Serialized once, and the same bytes are signed and sent. Building the JSON again for the
    // post could give other bytes than the digest covers.
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.setRawHeader("Wexa-HMAC", keyedDigest(bytes).toHex());
    QNetworkReply* reply = nullptr;
    if (document.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        reply = m_network->post(request, bytes);
    } else {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        form->append(formPart("application/json", "form-data; name=\"json_assignment\"", bytes));
        form->append(formPart("application/octet-stream",
            "form-data; name=\"original_assignment\"; filename=\"" + keyedDigest(document).toHex() + '"',
            document));
        reply = m_network->post(request, form);
        form->setParent(reply);
    }
    send(reply, &MDividoInterface::replyFinishedPostAssignment);
}

void MDividoInterface::replyFinishedPostAssignment(QNetworkReply* reply)
{
    QJsonDocument document;
    const MDividoActionResult result = readReply(reply, document);
    reply->deleteLater();
    emit donePostAssignment(result);
}

void MDividoInterface::updateCourseList()
{
    if (failWithoutNetwork(GetCourses))
        return;
    send(m_network->get(makeRequest(GetCourses)), &MDividoInterface::replyFinishedUpdateCourseList);
}

void MDividoInterface::replyFinishedUpdateCourseList(QNetworkReply* reply)
{
    QJsonDocument document;
    const MDividoActionResult result = readReply(reply, document, true);
    // Anything but a list of courses would empty or fill the teacher's list with nothing.
    m_lastFailure = result.failed ? result.message : QString();
    if (!result.failed) {
        // The document is passed on as it is, array or object, so that the check can say what is
        // wrong with an answer that is not a list.
        const QString problem = MDividoCourse::listShapeProblem(
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        if (!problem.isEmpty())
            m_lastFailure = unexpectedAnswer(problem);
    }
    const bool success = m_lastFailure.isEmpty();
    // Reached only by a checked list; after a failure the old courses stay. Replacing them
    // destroys the old objects, so whoever holds pointers has to take new ones when the signal
    // below arrives.
    if (success)
        m_courses.replaceFromJson(document.array());
    reply->deleteLater();
    emit doneUpdateCourseList(success);
}

void MDividoInterface::addCourse(
    const QString& title, const QDate& start, const QString& cloneFrom, int numSemesters)
{
    if (failWithoutNetwork(AddCourse))
        return;
    QNetworkRequest request = makeRequest(AddCourse);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QJsonObject body = newRequestBody();
    // Local midnight of the start day in milliseconds since 1970: 1 January 2024 gives
    // 1704067200000 where local time is UTC. A double holds such a value exactly.
    body.insert(
        QStringLiteral("start"), double(QDateTime(start, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch()));
    body.insert(QStringLiteral("title"), title);
    // Left out and not sent empty when there is no course to copy.
    if (!cloneFrom.isEmpty())
        body.insert(QStringLiteral("cloneFrom"), cloneFrom);
    body.insert(QStringLiteral("numSemesters"), numSemesters);
    send(m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)),
        &MDividoInterface::replyFinishedAddCourse);
}

void MDividoInterface::replyFinishedAddCourse(QNetworkReply* reply)
{
    QJsonDocument document;
    const MDividoActionResult result = readReply(reply, document, true);
    m_lastFailure = result.failed ? result.message : QString();
    if (!result.failed) {
        // The answer has to be the new course itself, as a single object; an array is handed on
        // only to be refused with a reason.
        const QString problem = MDividoCourse::shapeProblem(
            document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        if (!problem.isEmpty())
            m_lastFailure = unexpectedAnswer(problem);
    }
    // Adds to the list without a reload, so pointers to the other courses stay good, unlike after
    // a replace.
    if (m_lastFailure.isEmpty())
        m_courses.addFromJson(document.object());
    reply->deleteLater();
    emit doneAddCourse(m_lastFailure.isEmpty());
}
