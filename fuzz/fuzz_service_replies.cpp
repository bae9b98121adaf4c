// Reads arbitrary bytes as an answer of the assessment service and hands it to the client's handler
// of one request, as the network layer does when the reply ends: the first byte picks the request,
// the second the status and content type, the rest is the body.  Whatever arrives, the client keeps
// its course list unless a whole list or course was read, names every failure, signs in only with
// a token it can use, and signs out when a refresh is refused.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/service_replies: a good answer
// to every request, and answers of the wrong shape, status or type.
#include "fuzzseeds.h"
#include "online/service/mdividoencoding.h"
#include "online/service/mdividointerface.h"

#include "foundation/program/mlogfile.h"
#include "framework/network/mcredentialstore.h"

#include "settingsinput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QNetworkReply>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends the process with abort, so the driver counts the current input as a failure, with the
// reason on stderr.
void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

const QString kHost = QStringLiteral("service.example.test");
// Half a second past a whole second: a token's expiry, in whole seconds, never equals it.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1773446400500), Qt::UTC);

// A finished reply that holds the bytes, as the network layer hands one over.
class StoredReply : public QNetworkReply
{
public:
    // Status 0 stands for a connection that never got an answer: the reply has an error and no
    // status attribute. From 400 up it has both, and an empty type leaves the Content-Type header
    // out altogether.
    StoredReply(const QByteArray& body, int status, const QByteArray& type)
        : m_body(body)
    {
        setUrl(QUrl(QStringLiteral("https://%1/api").arg(kHost)));
        if (status != 0)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        else
            setError(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"));
        if (status >= 400)
            setError(QNetworkReply::ContentAccessDenied, QStringLiteral("denied"));
        if (!type.isEmpty())
            setRawHeader("Content-Type", type);
        // A QIODevice gives out data only once it is open. No finished signal is emitted, because
        // answer() calls the handlers directly.
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override { }
    bool isSequential() const override { return true; }
    // Adds what QIODevice has already buffered to what is left in m_body. With a body of 10 bytes,
    // all buffered and 4 of them taken by the reader, this gives 0 + 6.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    // Copies the next piece and moves m_read on; -1 tells QIODevice that nothing more will come. A
    // body of 5 bytes read with most = 4 gives 4, then 1, then -1.
    qint64 readData(char* data, qint64 most) override
    {
        const qint64 n = qMin(most, qint64(m_body.size()) - m_read);
        if (n <= 0)
            return -1;
        std::memcpy(data, m_body.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// The client with its reply handlers in reach.
class Client : public MDividoInterface
{
public:
    // The fixed clock makes each expiry decision depend on the input alone, so a failing input
    // fails again on replay.
    explicit Client(MCredentialStore* store)
        : MDividoInterface(store)
    {
        setServiceHost(kHost);
        setClock([] { return kNow; });
    }
    using MDividoInterface::replyFinishedAddCourse;
    using MDividoInterface::replyFinishedPostAssignment;
    using MDividoInterface::replyFinishedQueryImages;
    using MDividoInterface::replyFinishedRefreshToken;
    using MDividoInterface::replyFinishedSignIn;
    using MDividoInterface::replyFinishedUpdateCourseList;
    using MDividoInterface::replyFinishedUploadImages;
};

// Builds a token of three parts joined by dots, with the expiry in the middle one: 1000 gives the
// claims {"exp":1000} in base64url. The outer parts are constants, so the seconds alone tell two
// tokens apart.
QString tokenUntil(qint64 seconds)
{
    const QByteArray claims = "{\"exp\":" + QByteArray::number(seconds) + "}";
    return QStringLiteral("e30.") + toBase64Url(claims) + QStringLiteral(".c2ln");
}

// The course that each client starts with. The checks in answer() look for this identity and for a
// count of one, so a change here must be made there too.
QJsonObject knownCourse()
{
    return QJsonObject {{QStringLiteral("courseId"), QStringLiteral("kept-course")},
        {QStringLiteral("title"), QStringLiteral("Kept")}};
}

struct Answer
{
    int status;
    const char* type;
};
// The second input byte picks a row, and the seeds name rows by position: 2 is the HTML page, 5 is
// 401, 6 is 403 and 8 is no answer. Add new rows at the end, or the seeds change their meaning.
const Answer kAnswers[] = {{200, "application/json"}, {201, "Application/JSON; charset=utf-8"},
    {200, "text/html"}, {200, ""}, {400, "application/json"}, {401, "application/json"},
    {403, "application/json"}, {500, "application/json"}, {0, ""}};
// Must match the switch in answer(): cases 0 to 5, with 6 handled by default.
constexpr int kRequests = 7;

// A result must either fail with a message or pass without one, so equal values of the two tests
// are an error. Passing also needs status 200 or 201.
void checkResult(const MDividoActionResult& result)
{
    if (result.failed == result.message.isEmpty())
        fail("a failure without a reason, or a reason without a failure");
    if (!result.failed && result.statusCode != 200 && result.statusCode != 201)
        fail("a reply with a failing status passed");
}

// Plays one request on a new client, so nothing carries over from one input to the next. The
// handler's signals fill the locals, which are then compared with the client's state.
void answer(int request, const Answer& how, const QByteArray& body)
{
    // Declared before the client, so it is destroyed after it; the client is given a pointer to
    // it.
    MMemoryCredentialStore store;
    Client client(&store);
    client.courses().setClock([] { return kNow; });
    client.courses().replaceFromJson(QJsonArray {knownCourse()});
    MDividoActionResult result;
    bool done = false;
    bool success = false;
    QList<QByteArray> needed;
    // The lambdas hold references to the locals above and run as direct calls within the emit.
    // When a handler returns, its outcome can be checked on the next line without an event loop.
    QObject::connect(
        &client, &MDividoInterface::doneQueryImages, [&](MDividoActionResult r, QList<QByteArray> n) {
            result = r;
            needed = n;
            done = true;
        });
    QObject::connect(&client, &MDividoInterface::doneUploadImages, [&](MDividoActionResult r) {
        result = r;
        done = true;
    });
    QObject::connect(&client, &MDividoInterface::donePostAssignment, [&](MDividoActionResult r) {
        result = r;
        done = true;
    });
    // These three signals share one signature, a single bool, so their pointers fit in one list
    // and one lambda serves them all.
    for (auto signal : {&MDividoInterface::doneSignIn, &MDividoInterface::doneUpdateCourseList,
             &MDividoInterface::doneAddCourse})
        QObject::connect(&client, signal, [&](bool s) {
            success = s;
            done = true;
        });

    // Not deleted in this function. Deletions that are put off with deleteLater are carried out at
    // the end.
    auto* reply = new StoredReply(body, how.status, how.type);
    switch (request) {
    case 0:
        client.replyFinishedQueryImages(reply);
        checkResult(result);
        for (const QByteArray& hash : needed)
            if (hash.isEmpty())
                fail("an empty picture hash was asked for");
        if (result.failed && !needed.isEmpty())
            fail("a failed query still asked for pictures");
        break;
    case 1:
        client.replyFinishedUploadImages(reply);
        checkResult(result);
        break;
    case 2:
        client.replyFinishedPostAssignment(reply);
        checkResult(result);
        break;
    case 3:
        client.replyFinishedSignIn(reply);
        if (success != client.isSignedIn())
            fail("the sign-in's outcome and the client's state disagree");
        // The comparison is strict: a token that expires at this very moment is already of no use.
        if (success && (client.token().isEmpty() || !(client.expiry() > kNow)))
            fail("signed in with a token that cannot be used");
        if (!success && client.signInFailureReason().isEmpty())
            fail("a failed sign-in without a reason");
        break;
    case 4: {
        // Signed in first with a token that has an hour left, as when the refresh timer fires.
        auto* signIn = new StoredReply(
            QJsonDocument(QJsonObject {{QStringLiteral("Token"), tokenUntil(kNow.toSecsSinceEpoch() + 3600)}})
                .toJson(),
            200, "application/json");
        client.replyFinishedSignIn(signIn);
        // Without a signed-in client the checks after the refresh would hold trivially, so a
        // broken fixture has to stop the run.
        if (!client.isSignedIn())
            fail("the fixture's sign-in failed");
        client.replyFinishedRefreshToken(reply);
        // 401 and 403 are the refusals that must end the session and clear the token. After other
        // failures the client may stay signed in, as long as its token has not expired, which the
        // next check covers.
        if ((how.status == 401 || how.status == 403) && (client.isSignedIn() || !client.token().isEmpty()))
            fail("a refused refresh kept the token");
        if (client.isSignedIn() && !(client.expiry() > kNow))
            fail("the refresh left a token that cannot be used");
        break;
    }
    case 5:
        client.replyFinishedUpdateCourseList(reply);
        if (success != client.lastFailure().isEmpty())
            fail("the course list's outcome and its reason disagree");
        // A failed answer must leave exactly the fixture's course. The size is tested before
        // first() is called, since first() on an empty list is not allowed.
        if (!success
            && (client.courses().count() != 1 || client.courses().cloneSources().size() != 1
                || client.courses().cloneSources().first()->courseId() != QLatin1String("kept-course")))
            fail("a refused course list changed the list");
        // Runs after success and failure alike, over both lists joined.
        for (const MDividoCourse* course :
            client.courses().currentCourses() + client.courses().cloneSources())
            if (course->courseId().isEmpty())
                fail("a course without an identity was kept");
        break;
    default:
        client.replyFinishedAddCourse(reply);
        if (success != client.lastFailure().isEmpty())
            fail("the new course's outcome and its reason disagree");
        // The client starts with one course, so a success must give 2 and a failure must leave 1.
        if (client.courses().count() != (success ? 2 : 1))
            fail("a new course was added without being read, or not added");
        break;
    }
    if (!done)
        fail("the request ended without its signal");
    // No event loop runs between inputs, so objects waiting for deferred deletion would pile up
    // over a long run. This deletes them now, while the client still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reverse of how LLVMFuzzerTestOneInput splits its input. seed(4, 6, "{}") gives the bytes 4
// and 6 and then {}, a token refresh answered with 403.
QByteArray seed(int request, int how, const QByteArray& body)
{
    return QByteArray(1, char(request)) + QByteArray(1, char(how)) + body;
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const QString& name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, name, bytes);
    };
    // The expiry lies two hours after the fixed clock's whole second, so the token is still good
    // when the seed is replayed.
    const QByteArray token
        = QJsonDocument(QJsonObject {{QStringLiteral("Token"), tokenUntil(kNow.toSecsSinceEpoch() + 7200)},
                            {QStringLiteral("FirstName"), QStringLiteral("Ada")}})
              .toJson();
    // The first course's dates lie on either side of the fixed clock: 1773000000000 <
    // 1773446400500 < 1790000000000. The second has no dates.
    const QByteArray courses = "[{\"courseId\":\"c1\",\"title\":\"Algebra\",\"courseStatus\":\"ACTIVE\","
                               "\"teacherId\":\"0a1b\",\"startDate\":1773000000000,"
                               "\"expirationDate\":1790000000000},"
                               "{\"courseId\":\"c2\",\"title\":\"Geometry\",\"courseStatus\":\"future\"}]";
    const struct
    {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"query-images", seed(0, 0, "{\"NeededImages\":[\"AAEC\",\"_-8\"]}")},
        {"query-images-damaged", seed(0, 0, "{\"NeededImages\":[1,\"\",null]}")},
        {"upload", seed(1, 1, "{}")},
        {"post-portal", seed(2, 2, "<html>sign in to the network</html>")},
        {"sign-in", seed(3, 0, token)},
        {"sign-in-expired", seed(3, 0, "{\"Token\":\"" + tokenUntil(1000).toLatin1() + "\"}")},
        {"sign-in-refused", seed(3, 5, "{\"error\":\"bad password\"}")},
        {"refresh",
            seed(4, 0, "{\"token\":\"" + tokenUntil(kNow.toSecsSinceEpoch() + 9000).toLatin1() + "\"}")},
        {"refresh-refused", seed(4, 6, "{}")},
        {"courses", seed(5, 1, courses)},
        {"courses-garbage", seed(5, 0, "[1,\"x\",null,{},{\"courseId\":\"\"}]")},
        {"courses-object", seed(5, 0, "{\"courses\":[]}")},
        {"add-course",
            seed(6, 0, "{\"courseId\":\"c3\",\"title\":\"Statistics\",\"courseStatus\":\"ACTIVE\"}")},
        {"add-course-array", seed(6, 0, "[{\"courseId\":\"c3\"}]")},
        {"no-status", seed(5, 8, "")},
    };
    // Stops at the first seed that cannot be written and reports failure; the seeds before it stay
    // in the folder.
    for (const auto& s : seeds)
        if (!write(QString::fromLatin1(s.name), s.bytes))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    fuzzsettings::install();
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An input without both selector bytes names no request. Exactly two bytes are enough and give
    // an empty body.
    if (size < 2)
        return 0;
    const int count = int(sizeof kAnswers / sizeof kAnswers[0]);
    // The remainders make every byte value a valid choice: first byte 9 gives request 2, posting
    // an assignment, and second byte 14 gives row 5, status 401.
    answer(data[0] % kRequests, kAnswers[data[1] % count],
        QByteArray(reinterpret_cast<const char*>(data) + 2, int(size - 2)));
    return 0;
}
