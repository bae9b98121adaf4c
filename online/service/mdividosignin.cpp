// The sign-in side of the service client: the token, its refresh, and keeping it across runs.
#include "online/service/mdividointerface.h"

#include "online/service/mdividoencoding.h"
#include "online/service/mdividosignindlg.h"

#include "foundation/program/mlogfile.h"
#include "foundation/text/mscrambler.h"
#include "framework/mpreferences.h"
#include "framework/network/mcredentialstore.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTimer>

#include <cmath>
#include <limits>

const char* const MDividoInterface::settingsGroup = "Divido";
const char* const MDividoInterface::erasingFiller = "tyopcxpmzaiqvydghzqrreqcbm-31-0-9-5-0-2-0-9-0-5-3-rwwgl-"
                                                    "oamv-kcgeu-qmmjy-xcdffae-ghnx-uzd-lzu-fxpmh-fc-"
                                                    "oxptf-AM-Njwsntpy-Ytcgdis-Tgecoatjvlpmz";

namespace {

// The text reaches the log as an argument of the fixed "%s -- %s" format, so percent signs in it
// are printed and not interpreted.
void logTokenProblem(const QString& text)
{
    // Never the token, its payload or its signature: only what was wrong with it.
    MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s -- %s", "MDividoInterface::parseWebToken",
        text.toUtf8().constData());
}

// Puts the group in front, so "token" becomes "Divido/token"; the sign-in values of this part are
// read, written and erased under such paths.
QString settingsKey(const QString& key)
{
    return QString::fromLatin1(MDividoInterface::settingsGroup) + QLatin1Char('/') + key;
}

} // namespace

void MDividoInterface::start()
{
    // Connected once however often start() is called; a second connection would run
    // jwtRefreshTriggered twice for each timeout.
    if (!m_started) {
        connect(&m_refreshTimer, &QTimer::timeout, this, &MDividoInterface::jwtRefreshTriggered);
        m_started = true;
    }
    // A token still in the settings goes first, because restoreSignIn moves it into the store.
    // Without a store there is nothing to wait for, so the restore runs at once.
    if (!m_tokenStore || QSettings().contains(settingsKey(QStringLiteral("token")))) {
        restoreSignIn();
        return;
    }
    // Set before the read is asked for, so the answer is accepted however early it comes.
    m_tokenAwaited = true;
    m_tokenStore->readLater(this, [this](const QString& stored) {
        // signIn and clearSignIn drop the flag, which makes a late answer harmless: it cannot
        // replace a newer sign-in or undo a sign-out. After two start() calls only the first
        // answer counts.
        if (!m_tokenAwaited)
            return;
        m_tokenAwaited = false;
        restoreSignInFrom(stored);
    });
}

// Worked out afresh at each call. Pointing the client at another host makes this false without
// touching the token, and so does the clock reaching m_expiry, even if no timer has fired.
bool MDividoInterface::isSignedIn() const
{
    return m_expiry.isValid() && now() < m_expiry && m_tokenHost == serviceAuthority();
}

// Runs the dialog in a nested event loop, so the network answers and their signals arrive while
// this call is still waiting.
bool MDividoInterface::askToSignIn(QWidget* parent)
{
    MDividoSignInDlg dialog(this, parent);
    if (preferences().DividoRememberEmail != 0)
        dialog.presetEmail(m_email);
    return dialog.exec() == QDialog::Accepted;
}

void MDividoInterface::signIn(const QString& email, const QString& password)
{
    // Without both there is nothing the service could check; a service that took them anyway
    // would sign in someone who gave no password.  The sign-in held so far stays.
    if (email.trimmed().isEmpty() || password.isEmpty()) {
        m_signInFailure = CredentialsMissing;
        m_signInFailureReason
            = QStringLiteral("No email address or no password was given, so nothing was sent.");
        // Emitted from the event loop, so the caller has its signal after signIn returns, as with
        // a real request.
        QTimer::singleShot(0, this, [this] { emit doneSignIn(false); });
        return;
    }
    m_tokenAwaited = false;
    // The old sign-in and its stored token go before the request is sent; a refused or failed
    // attempt therefore leaves the client signed out.
    signOut();
    if (preferences().DividoRememberEmail != 0) {
        m_email = email;
        // Only the address kept from before is erased; the new one stays in memory until
        // storeSignIn writes it.
        eraseStoredValue(QStringLiteral("email"));
    }
    m_signInFailure = NoSignInFailure;
    m_signInFailureReason.clear();
    // The reason is recorded before failWithoutNetwork, so that it can be read when the failure is
    // reported.
    if (!m_network) {
        m_signInFailure = ServiceUnreachable;
        m_signInFailureReason = QStringLiteral("No network");
    }
    if (failWithoutNetwork(SignIn))
        return;
    QNetworkRequest request = makeRequest(SignIn);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QJsonObject body = newRequestBody();
    QString encodedPassword = encodeCredential(password);
    body.insert(QStringLiteral("email"), encodeCredential(email));
    body.insert(QStringLiteral("password"), encodedPassword);
    body.insert(QStringLiteral("userType"), QStringLiteral("faculty"));
    QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The manager keeps its own copy of the body; the ones made here are overwritten.
    send(m_network->post(request, bytes), &MDividoInterface::replyFinishedSignIn);
    scrubString(encodedPassword);
    scrubBytes(bytes);
    // Each insert replaces the value under the same key, with one dash, then two, up to nineteen.
    for (int i = 1; i <= 19; ++i)
        body.insert(QStringLiteral("password"), QString(i, QLatin1Char('-')));
}

void MDividoInterface::replyFinishedSignIn(QNetworkReply* reply)
{
    QJsonDocument document;
    const MDividoActionResult result = readReply(reply, document, true);
    bool success = false;
    if (!result.failed) {
        scrubString(m_token);
        // A missing or non-text "Token" gives an empty string, which parseWebToken rejects, so it
        // ends as AnswerUnusable.
        m_token = document.object().value(QLatin1String("Token")).toString();
        const QUrl from = reply->url();
        // Taken from the address that answered, as "host" or "host:8443", for comparison with
        // serviceAuthority(). It must be set before parseWebToken, whose signedIn signal may lead
        // a receiver to ask isSignedIn.
        m_tokenHost
            = from.port() > 0 ? QStringLiteral("%1:%2").arg(from.host()).arg(from.port()) : from.host();
        if (parseWebToken()) {
            scheduleTokenRefresh();
            // signedIn has already been emitted by parseWebToken, so directly connected receivers
            // ran before the profile was filled; doneSignIn comes after it.
            m_profile.fill(document.object());
            success = true;
        } else {
            m_tokenHost.clear();
            m_signInFailure = AnswerUnusable;
            m_signInFailureReason = QStringLiteral("The answer held no usable sign-in.");
        }
    } else if (result.statusCode == 400 || result.statusCode == 401 || result.statusCode == 403) {
        m_signInFailure = CredentialsRefused;
        m_signInFailureReason = result.message;
    } else {
        // Status 0 means no answer was read at all; any other status left here, such as 500, means
        // the service was reached but gave nothing to sign in with.
        m_signInFailure = result.statusCode == 0 ? ServiceUnreachable : AnswerUnusable;
        m_signInFailureReason = result.message;
    }
    reply->deleteLater();
    emit doneSignIn(success);
}

// Sets m_expiry from the "exp" claim in the middle part of m_token and emits signedIn on success,
// for a restored or refreshed token too. A malformed token leaves m_expiry invalid, an expired one
// leaves it in the past, so a caller that wants the old expiry must save it first.
bool MDividoInterface::parseWebToken()
{
    m_expiry = QDateTime();
    if (m_token.isEmpty())
        return false;
    const QStringList parts = m_token.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 3) {
        logTokenProblem(QStringLiteral("Token has unexpected format, %1 part(s)").arg(parts.size()));
        return false;
    }
    const QByteArray payload = fromBase64Url(parts.at(1));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (!document.isObject()) {
        logTokenProblem(QStringLiteral("Failed to decode part[1] of token (%1 bytes): %2")
                            .arg(payload.size())
                            .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                                         : QStringLiteral("not an object")));
        return false;
    }
    const QJsonObject claims = document.object();
    if (!claims.contains(QLatin1String("exp"))) {
        logTokenProblem(
            QStringLiteral("Failed to find exp in part[1] of token (%1 bytes)").arg(payload.size()));
        return false;
    }
    const QJsonValue exp = claims.value(QLatin1String("exp"));
    const double seconds = exp.isDouble() ? exp.toDouble() : -1.0;
    // Only whole seconds from 0 to the largest signed 32-bit value pass; a number sent as text is
    // refused.
    if (!exp.isDouble() || seconds < 0 || seconds > 2147483647.0 || std::floor(seconds) != seconds) {
        logTokenProblem(QStringLiteral("Didn't understand exp value '%1'")
                            .arg(exp.isString() ? exp.toString() : QString()));
        return false;
    }
    // One second early, so the token is dropped before the service does: exp 1700000000 gives
    // 1699999999000 ms. Widening to 64 bits comes before the multiplication, which would overflow
    // 32 bits.
    m_expiry = QDateTime::fromMSecsSinceEpoch(qint64(seconds) * 1000 - 1000, Qt::UTC);
    if (m_expiry < now())
        return false;
    emit signedIn();
    return true;
}

void MDividoInterface::scheduleTokenRefresh()
{
    const qint64 secondsLeft = now().secsTo(m_expiry);
    if (!m_expiry.isValid() || secondsLeft <= 0) {
        signOut();
        return;
    }
    // With 3600 seconds left the refresh comes after 2400.
    qint64 delay = secondsLeft - refreshLeadSeconds;
    if (delay <= 0) {
        // Short-lived tokens: halfway, but not in a loop of immediate refreshes.
        delay = qMax(secondsLeft / 2, qMin<qint64>(minimumRefreshSeconds, secondsLeft - 1));
        // With 1000 seconds left the delay is 500; with 40 it is 30, the minimum; with 10 it is 9,
        // still before expiry; with 1 the formula gives 0 and this raises it to 1.
        delay = qMax<qint64>(delay, 1);
    }
    // Milliseconds are capped at the int range, about 24.8 days; a longer-lived token is simply
    // refreshed earlier.
    m_refreshTimer.start(int(qMin<qint64>(delay * 1000, std::numeric_limits<int>::max())));
}

void MDividoInterface::jwtRefreshTriggered()
{
    // The token is not sent to a host that did not issue it. The null reply goes through the same
    // retry or sign-out decision as a failed request.
    if (!m_network || m_tokenHost != serviceAuthority()) {
        QTimer::singleShot(0, this, [this] { replyFinishedRefreshToken(nullptr); });
        return;
    }
    send(m_network->get(makeRequest(RefreshToken)), &MDividoInterface::replyFinishedRefreshToken);
}

void MDividoInterface::replyFinishedRefreshToken(QNetworkReply* reply)
{
    bool done = false;
    bool refused = false;
    if (reply) {
        QJsonDocument document;
        const MDividoActionResult result = readReply(reply, document, true);
        refused = result.statusCode == 401 || result.statusCode == 403;
        if (!result.failed && document.isObject() && document.object().contains(QLatin1String("token"))) {
            const QString fresh = document.object().value(QLatin1String("token")).toString();
            const QString previous = m_token;
            const QDateTime previousExpiry = m_expiry;
            m_token = fresh;
            done = parseWebToken();
            if (done) {
                scheduleTokenRefresh();
            } else {
                // An unusable answer keeps the token that still works.
                m_token = previous;
                m_expiry = previousExpiry;
            }
        }
        reply->deleteLater();
    }
    if (done)
        return;
    // The service saying no, or too little time left to try again: the token is no good.
    const qint64 secondsLeft = m_expiry.isValid() ? now().secsTo(m_expiry) : 0;
    // A retry 120 seconds later needs some life left in the token: with 200 seconds left it is
    // tried again at 80, and if that fails too, the client signs out.
    if (refused || secondsLeft < retryWhileSecondsLeft)
        signOut();
    else
        m_refreshTimer.start(retryMs);
}

void MDividoInterface::signOut()
{
    clearSignIn(true);
}

// The address in m_email survives. signedOut goes out last, when the state is already cleared, and
// also when nobody was signed in.
void MDividoInterface::clearSignIn(bool eraseStored)
{
    m_tokenAwaited = false;
    scrubString(m_token);
    m_tokenHost.clear();
    m_expiry = QDateTime();
    m_profile.clear();
    m_refreshTimer.stop();
    if (eraseStored)
        eraseStoredValue(QStringLiteral("token"));
    emit signedOut();
}

void MDividoInterface::signOutAndClearCourses()
{
    // signedOut is emitted in here, so its direct receivers still find the old course list.
    signOut();
    m_courses.clear();
}

void MDividoInterface::restoreSignIn()
{
    QSettings settings;
    const QString legacy = settingsKey(QStringLiteral("token"));
    scrubString(m_token);
    if (settings.contains(legacy)) {
        m_token = settings.value(legacy).toString();
        // Only the settings copy goes: the store now holds the token.
        eraseSetting(QStringLiteral("token"));
        if (m_tokenStore)
            m_tokenStore->store(m_token);
    } else if (m_tokenStore) {
        m_token = m_tokenStore->read();
    }
    restoreSignInFrom(m_token);
}

void MDividoInterface::restoreSignInFrom(const QString& stored)
{
    // restoreSignIn passes m_token itself; scrubbing it then would destroy the argument before it
    // is used.
    if (&stored != &m_token) {
        scrubString(m_token);
        m_token = stored;
    }
    m_email = QSettings().value(settingsKey(QStringLiteral("email"))).toString();
    // A kept token was issued by the service; a host taken from the settings file may be anyone's.
    m_tokenHost = m_hostFromSettings ? QString::fromLatin1(builtInServiceHost) : serviceAuthority();
    if (parseWebToken())
        scheduleTokenRefresh();
    else
        // Nothing kept is nothing to erase: the store is not asked again for it.
        clearSignIn(!m_token.isEmpty());
}

// An empty token removes the stored one, so the store does not keep an earlier sign-in.
void MDividoInterface::storeSignIn()
{
    if (preferences().DividoAutoSignOut == 0 && m_tokenStore) {
        if (m_token.isEmpty())
            m_tokenStore->remove();
        else
            m_tokenStore->store(m_token);
    }
    if (preferences().DividoRememberEmail != 0)
        QSettings().setValue(settingsKey(QStringLiteral("email")), m_email);
}

void MDividoInterface::applySignInPreferences()
{
    if (preferences().DividoRememberEmail == 0) {
        scrubString(m_email);
        eraseStoredValue(QStringLiteral("email"));
    }
    // Only the kept copy goes; the sign-in of this run continues.
    if (preferences().DividoAutoSignOut != 0)
        eraseStoredValue(QStringLiteral("token"));
}

void MDividoInterface::eraseStoredValue(const QString& key)
{
    eraseSetting(key);
    if (key == QLatin1String("token") && m_tokenStore)
        m_tokenStore->remove();
}

void MDividoInterface::eraseSetting(const QString& key)
{
    QSettings settings;
    const QString path = settingsKey(key);
    settings.setValue(path, QString::fromLatin1(erasingFiller));
    // Written out after each step, because QSettings otherwise collects changes in memory and only
    // the last one would reach the file.
    settings.sync();
    settings.setValue(path, QString());
    settings.sync();
    settings.remove(path);
    settings.sync();
}
