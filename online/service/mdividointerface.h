#pragma once
// The program's one client of the assessment service: every operation builds one https request,
// hands it to the program's network manager and returns at once; the outcome arrives as exactly
// one signal.  Also the sign-in: the bearer token, its refresh before it expires, and keeping it
// across runs in the desktop credential store (never in the settings file or the log).
#include "online/service/mdividocourse.h"

#include "foundation/program/mversion.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class MCredentialStore;
class MDividoImage;
class QNetworkReply;
class QWidget;

// The outcome of one request.
struct MDividoActionResult
{
    qint32 statusCode = 0; // 0 when the request failed before a status was read
    bool failed = false;
    QString message; // empty on success
    QString contentType; // lower case, without parameters
};
Q_DECLARE_METATYPE(MDividoActionResult)

// The signed-in teacher; every change overwrites the old texts first.
class MDividoUserProfile
{
public:
    MDividoUserProfile() = default;
    MDividoUserProfile(const MDividoUserProfile&) = delete;
    MDividoUserProfile& operator=(const MDividoUserProfile&) = delete;
    ~MDividoUserProfile() { clear(); }

    void clear();
    // Each member only when the reply has it.
    void fill(const QJsonObject& reply);

    QString firstName;
    QString lastName;
    QString location;
    QString phone;
};

// What the service is told about the program.
struct MDividoClientInfo
{
    QString platform = QStringLiteral("Win"); // the word the service knows the desktop client by
    QString productCode = QStringLiteral("VK");
    MVersion version = programVersion();
};

class MDividoInterface : public QObject
{
    Q_OBJECT
public:
    enum Endpoint {
        QueryImages = 0,
        UploadImages,
        PostAssignment,
        SignIn,
        RefreshToken,
        GetCourses,
        AddCourse
    };

    static constexpr int defaultTimeoutMs = 60000;
    // The service answers with small JSON documents; far more is not an answer.
    static constexpr qint64 largestAnswer = 8 * 1024 * 1024;
    static constexpr int refreshLeadSeconds = 1200;
    // A token that lives shorter than the lead is refreshed halfway, but never sooner than this,
    // so a service handing out short tokens does not get a request loop.
    static constexpr int minimumRefreshSeconds = 30;
    static constexpr int retryMs = 120000;
    static constexpr int retryWhileSecondsLeft = 130;

    // tokenStore keeps the token between runs; not owned, outlives the client.
    explicit MDividoInterface(MCredentialStore* tokenStore, QObject* parent = nullptr);
    ~MDividoInterface() override;

    void setNetworkAccessManager(QNetworkAccessManager* network);
    void setClientInfo(const MDividoClientInfo& info) { m_info = info; }
    // The service host, from the setting "Divido/Host" unless given; a port only for tests.
    void setServiceHost(const QString& host, int port = -1);
    QString serviceHost() const { return m_host; }
    // Host and port the requests go to, and the one the token was issued by: the token travels
    // to that one only.
    QString serviceAuthority() const;
    QString tokenAuthority() const { return m_tokenHost; }
    // Only for a test server: the trust store used instead of the system's.
    void setSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setClock(MDividoClock clock);
    QDateTime now() const;

    // The one client of the run, for the parts that cannot be handed it; null when none.
    static void install(MDividoInterface* client);
    static MDividoInterface* installed();

    // The service's sign-up page and home page ("Divido/SignUpHost", "Divido/WebHost").
    static QUrl signUpPage();
    static QUrl homePage();

    // --- requests
    QNetworkRequest makeRequest(int endpoint) const;
    QJsonObject newRequestBody() const;
    QString userAgent() const;
    // jsonAnswer: the endpoint's answer must be a JSON document, so any other successful reply
    // is a failure too (a portal page is no answer).
    MDividoActionResult readReply(
        QNetworkReply* reply, QJsonDocument& document, bool jsonAnswer = false) const;

    void queryImages(const QList<QByteArray>& hashes);
    void uploadImages(const QHash<QByteArray, MDividoImage*>& images);
    void postAssignment(const QJsonObject& assignment, const QByteArray& document);
    void updateCourseList();
    void addCourse(const QString& title, const QDate& start, const QString& cloneFrom, int numSemesters);

    // --- sign-in
    // The kept sign-in comes back once the credential store answers; until then the client is
    // signed out, and a sign-in or sign-out of the teacher's meanwhile wins over the late answer.
    void start();
    bool isSignedIn() const;
    bool askToSignIn(QWidget* parent = nullptr);
    void signIn(const QString& email, const QString& password);
    void signOut();
    void signOutAndClearCourses();
    void storeSignIn();
    void applySignInPreferences();
    bool parseWebToken();
    void scheduleTokenRefresh();
    void restoreSignIn();
    void eraseStoredValue(const QString& key);

    const QString& token() const { return m_token; }
    // How the last sign-in ended when it failed: the service refused the e-mail and password, or
    // it could not be reached or its answer not used; and the reason for the details.
    // CredentialsMissing: no address or no password was given, and nothing was sent.
    enum SignInFailure {
        NoSignInFailure,
        CredentialsRefused,
        ServiceUnreachable,
        AnswerUnusable,
        CredentialsMissing
    };
    SignInFailure signInFailure() const { return m_signInFailure; }
    const QString& signInFailureReason() const { return m_signInFailureReason; }
    // Why the last course list or new course was refused; empty after a success.
    const QString& lastFailure() const { return m_lastFailure; }
    const QString& email() const { return m_email; }
    const QDateTime& expiry() const { return m_expiry; }
    const MDividoUserProfile& profile() const { return m_profile; }
    MDividoCourseList& courses() { return m_courses; }
    const QTimer& refreshTimer() const { return m_refreshTimer; }

    // The settings group and the credential-store use; the filler a withdrawn value is
    // overwritten with before it goes.
    static const char* const settingsGroup;
    static const char* const builtInServiceHost;
    static const char* const erasingFiller;

signals:
    void doneQueryImages(MDividoActionResult result, QList<QByteArray> neededImages);
    void doneUploadImages(MDividoActionResult result);
    void donePostAssignment(MDividoActionResult result);
    void doneSignIn(bool success);
    void signedIn();
    void signedOut();
    void doneUpdateCourseList(bool success);
    void doneAddCourse(bool success);

protected slots:
    void replyFinishedQueryImages(QNetworkReply* reply);
    void replyFinishedUploadImages(QNetworkReply* reply);
    void replyFinishedPostAssignment(QNetworkReply* reply);
    void replyFinishedSignIn(QNetworkReply* reply);
    void replyFinishedRefreshToken(QNetworkReply* reply);
    void jwtRefreshTriggered();
    void replyFinishedUpdateCourseList(QNetworkReply* reply);
    void replyFinishedAddCourse(QNetworkReply* reply);

private:
    // Hands the request over, arms its time limit and routes its end to the slot.
    QNetworkReply* send(QNetworkReply* reply, void (MDividoInterface::*slot)(QNetworkReply*));
    // Without a network manager the operation fails at the next turn of the event loop.
    bool failWithoutNetwork(int endpoint);
    // Overwritten twice, written out each time, then removed: only the settings file.
    void eraseSetting(const QString& key);
    // restoreSignIn with the token the store gave.
    void restoreSignInFrom(const QString& stored);
    // Signed out; eraseStored also clears what the settings and the store keep.
    void clearSignIn(bool eraseStored);

    MDividoUserProfile m_profile;
    MDividoCourseList m_courses;
    QString m_token;
    QString m_email;
    QDateTime m_expiry;
    QTimer m_refreshTimer;

    MCredentialStore* m_tokenStore;
    QPointer<QNetworkAccessManager> m_network;
    MDividoClientInfo m_info;
    QString m_host;
    int m_port = -1;
    // A host read from the settings file is not trusted with a token kept from an earlier run.
    bool m_hostFromSettings = false;
    QString m_tokenHost;
    QString m_lastFailure;
    SignInFailure m_signInFailure = NoSignInFailure;
    QString m_signInFailureReason;
    // Unset means the system's, asked for only by the first request: reading it starts the SSL
    // library and the system's trust store, which the program's start has no use for.
    std::optional<QSslConfiguration> m_ssl;
    int m_timeoutMs = defaultTimeoutMs;
    MDividoClock m_clock;
    bool m_started = false;
    // A start() whose read of the store has not answered yet.
    bool m_tokenAwaited = false;
};
