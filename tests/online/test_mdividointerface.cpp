/*
 * Runs a client against a local fake service over TLS and checks both directions of the exchange:
 * the exact bytes and headers it sends, and the result it signals for good, bad, stalled and
 * missing answers. A test usually puts a canned answer under a path in the server, sets a spy on
 * the matching signal, starts the operation and waits. Only then does it read the recorded
 * requests, because the operations report asynchronously. The fixture signs the client in first,
 * so the requests can be checked for its token. The last test uses no server and no network
 * manager.
 */
#include "online/service/mdividointerface.h"

#include "dividofixture.h"

#include "online/mdividoimage.h"
#include "online/service/mdividoencoding.h"
#include "values/mprintable.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QPainter>
#include <QSysInfo>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace test_mdividointerface {

namespace {

using dividotest::DividoTest;
using dividotest::serviceDigest;

// The outer brace is left open on purpose: a test appends either a closing brace or further
// members and then the brace. This works as a byte comparison because QJsonObject writes its keys
// in sorted order, and "AppInfo" sorts before the other keys used here, such as "Assignment",
// "ImageHash" and "cloneFrom".
const QByteArray kAppInfo = R"({"AppInfo":{"OS":"Win","Product":"VK","ProductVer":25500})";

// Takes its list by value, so the caller's list keeps its order. It lets the part headers be
// compared without fixing the order in which they were written.
QList<QByteArray> sorted(QList<QByteArray> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// A picture that depends on one number only. Two squares with different sides give different
// drawings and so different digests, which the upload test needs.
class Square : public MPrintable
{
public:
    explicit Square(int side)
        : m_side(side)
    {
    }
    // The size is returned whether or not anything is painted, so a measuring pass and a drawing
    // pass agree. The position is read but not advanced.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override
    {
        // A measuring call may come without a painter, so both conditions are checked before
        // painting.
        if (!measureOnly && painter)
            painter->fillRect(QRectF(position.x, position.y, m_side, m_side), Qt::black);
        return MBoxSize(m_side, m_side, 0);
    }

private:
    int m_side;
};

// Adds a signed-in client to the base fixture, so that a test can go straight to the operation it
// checks.
class DividoProtocolTest : public DividoTest
{
protected:
    void SetUp() override
    {
        // A skip inside the base SetUp returns from that function only, so it has to be asked for
        // afterwards. Without the check the lines below would go on with a fixture that was not
        // fully set up.
        DividoTest::SetUp();
        if (IsSkipped())
            return;
        // Requests carry the token of the current sign-in.
        store.store(makeWebToken(nowSeconds() + 7200));
        // The token has to be in the store before this call: the client must be signed in right
        // after it, without a request for it. The token's time lies two hours ahead, far beyond
        // the length of a test.
        client->start();
        ASSERT_TRUE(client->isSignedIn());
    }
    // Reads the token from the client at the moment of the check, so the comparison follows the
    // sign-in that is current then.
    QByteArray bearer() const { return "Bearer " + client->token().toLatin1(); }

    // The headers every request of the client carries.
    void expectCommonHeaders(const ServiceRequest& r, bool withToken)
    {
        // These are EXPECT checks, so one wrong header does not hide the others. The path is
        // printed with each because many tests share this helper. Without a token the header must
        // be absent altogether, not just empty.
        EXPECT_EQ(r.header("Wexa-Client"), QByteArray("Win Desktop/1.0")) << r.path.constData();
        EXPECT_EQ(r.header("User-Agent"), client->userAgent().toLatin1()) << r.path.constData();
        if (withToken)
            EXPECT_EQ(r.header("Authorization"), bearer()) << r.path.constData();
        else
            EXPECT_FALSE(r.hasHeader("Authorization")) << r.path.constData();
    }
};

TEST_F(DividoProtocolTest, TheUserAgentNamesProgramVersionAndSystem)
{
    // The two-argument arg() fills both places in one pass. Chained calls would go wrong if the
    // system name itself contained a "%2".
    EXPECT_EQ(client->userAgent(),
        QStringLiteral("VKx v2.55 on %1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion()));
    EXPECT_EQ(QJsonDocument(client->newRequestBody()).toJson(QJsonDocument::Compact), kAppInfo + "}");
}

TEST_F(DividoProtocolTest, QueryImagesSendsTheHashesAndReadsTheNeededOnes)
{
    // Bytes of 0xfb bring out the two characters in which URL-safe and standard Base64 differ:
    // three of them encode as "-_v7" in the first and as "+/v7" in the second.
    const QByteArray a(32, '\xfb');
    const QByteArray b(32, '\x01');
    server.answers["/assignment_/queryimages"] = serviceAnswer("200 OK",
        jsonBody({{"NeededImages", QJsonArray({toBase64Url(b)})}}), "Application/JSON; charset=utf-8");
    // The spy has to exist before the operation starts, since it records only signals sent after
    // its creation.
    QSignalSpy done(client.get(), &MDividoInterface::doneQueryImages);
    client->queryImages({a, b});
    ASSERT_TRUE(waitFor(done));
    const auto result = done.first().at(0).value<MDividoActionResult>();
    EXPECT_FALSE(result.failed) << result.message.toStdString();
    EXPECT_EQ(result.statusCode, 200);
    // The answer said "Application/JSON; charset=utf-8", so the type is reported in lower case and
    // without its parameters.
    EXPECT_EQ(result.contentType, QStringLiteral("application/json"));
    EXPECT_EQ(done.first().at(1).value<QList<QByteArray>>(), QList<QByteArray>({b}));

    // Exactly one request: the operation is neither repeated nor preceded by another. This is an
    // ASSERT because the next line takes the first element.
    ASSERT_EQ(server.requests.size(), 1);
    const ServiceRequest& r = server.requests.first();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QByteArray("/assignment_/queryimages"));
    expectCommonHeaders(r, true);
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(r.body,
        kAppInfo + ",\"ImageHash\":[\"" + toBase64Url(a).toLatin1() + "\",\"" + toBase64Url(b).toLatin1()
            + "\"]}");
}

TEST_F(DividoProtocolTest, UploadSendsTheDetailsAndOneGzipPartPerPicture)
{
    Square one(150);
    Square two(300);
    const auto digest = [](const QByteArray& data) { return keyedDigest(data); };
    MDividoImage first(&one, digest);
    MDividoImage second(&two, digest);
    // The map below is keyed by digest, so equal digests would fold the two pictures into one
    // entry and the form would have two parts instead of three.
    ASSERT_NE(first.digest(), second.digest());
    // The map holds plain pointers to objects on the stack. They stay alive until the test ends,
    // which is after the upload has been reported.
    QHash<QByteArray, MDividoImage*> images {{first.digest(), &first}, {second.digest(), &second}};
    // An upload is judged by its status alone: 201 with neither a body nor a content type counts
    // as success.
    server.answers["/assignment_/uploadimages"] = serviceAnswer("201 Created", "", "");
    QSignalSpy done(client.get(), &MDividoInterface::doneUploadImages);
    client->uploadImages(images);
    ASSERT_TRUE(waitFor(done));
    EXPECT_FALSE(done.first().at(0).value<MDividoActionResult>().failed);

    ASSERT_EQ(server.requests.size(), 1);
    const ServiceRequest& r = server.requests.first();
    EXPECT_EQ(r.path, QByteArray("/assignment_/uploadimages"));
    expectCommonHeaders(r, true);
    const QList<FormPart> parts = readForm(r);
    ASSERT_EQ(parts.size(), 3) << r.body.constData();
    EXPECT_EQ(sorted(parts[0].headers),
        QList<QByteArray>(
            {"Content-Disposition: form-data; name=\"details\"", "Content-Type: application/json"}));
    EXPECT_EQ(parts[0].body, kAppInfo + "}");
    // Part 0 holds the details, so pictures start at 1. Matching part k to the k-th entry relies
    // on the client writing the parts in the iteration order of this map, which does not change
    // while the map is unmodified.
    int k = 1;
    for (auto it = images.cbegin(); it != images.cend(); ++it, ++k) {
        EXPECT_EQ(sorted(parts[k].headers),
            QList<QByteArray>({"Content-Disposition: form-data; name=\"math-image\"; filename=\""
                    + toBase64Url(it.key()).toLatin1() + "\"",
                "Content-Encoding: gzip", "Content-Type: image/svg+xml"}));
        EXPECT_EQ(parts[k].body, it.value()->compressed());
        // The service names a picture by the digest of exactly these bytes.
        EXPECT_EQ(serviceDigest(parts[k].body), it.key());
    }
}

TEST_F(DividoProtocolTest, APostIsSignedOverTheJsonBytesItCarries)
{
    const QJsonObject assignment {{"Title", "Quiz 1"}, {"Courses", QJsonArray({"c-1"})}};
    // "Courses" comes before "Title" although the object above lists them the other way round,
    // because QJsonObject sorts its keys. The signature is taken over these very bytes, so the
    // order matters.
    const QByteArray json = kAppInfo + R"(,"Assignment":{"Courses":["c-1"],"Title":"Quiz 1"}})";
    server.answers["/assignment_/post"] = serviceAnswer("200 OK", "{}");
    QSignalSpy done(client.get(), &MDividoInterface::donePostAssignment);

    // An empty document selects the plain form of the request, with the JSON as the whole body.
    // The second call below passes a document and gets a multipart form.
    client->postAssignment(assignment, QByteArray());
    ASSERT_TRUE(waitFor(done));
    EXPECT_FALSE(done.last().at(0).value<MDividoActionResult>().failed);
    ASSERT_EQ(server.requests.size(), 1);
    // This refers into the server's list, which the next request extends, so everything about the
    // plain request is checked before the second one is sent.
    const ServiceRequest& plain = server.requests.last();
    expectCommonHeaders(plain, true);
    EXPECT_EQ(plain.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(plain.body, json);
    EXPECT_EQ(plain.header("Wexa-HMAC"), serviceDigest(json).toHex());

    // The length is given because the data contains a zero byte: 3 letters, 2 control bytes and 23
    // characters of text make 28. Without it the array would end after "ZTQ".
    const QByteArray document("ZTQ\0\x01stored assignment bytes", 28);
    client->postAssignment(assignment, document);
    // The spy still holds the signal of the first post, so the wait is for a total of two, and
    // last() is the new one.
    ASSERT_TRUE(waitFor(done, 2));
    EXPECT_FALSE(done.last().at(0).value<MDividoActionResult>().failed);
    ASSERT_EQ(server.requests.size(), 2);
    const ServiceRequest& form = server.requests.last();
    expectCommonHeaders(form, true);
    // The signature is the same as for the plain request: it covers the JSON part only, not the
    // form around it or the document.
    EXPECT_EQ(form.header("Wexa-HMAC"), serviceDigest(json).toHex());
    const QList<FormPart> parts = readForm(form);
    ASSERT_EQ(parts.size(), 2) << form.body.constData();
    EXPECT_EQ(sorted(parts[0].headers),
        QList<QByteArray>(
            {"Content-Disposition: form-data; name=\"json_assignment\"", "Content-Type: application/json"}));
    EXPECT_EQ(parts[0].body, json);
    // The document is tied to the request by its own digest, in hex, which serves as the file name
    // of its part.
    EXPECT_EQ(sorted(parts[1].headers),
        QList<QByteArray>({"Content-Disposition: form-data; name=\"original_assignment\"; filename=\""
                + serviceDigest(document).toHex() + "\"",
            "Content-Type: application/octet-stream"}));
    EXPECT_EQ(parts[1].body, document);
}

TEST_F(DividoProtocolTest, CoursesAreFetchedAndAdded)
{
    server.answers["/faculty_/wexagetcourses"] = serviceAnswer("200 OK",
        R"([{"courseId":"c-1","title":"Algebra","courseStatus":"ACTIVE"},{"courseId":"c-2","title":"Old","courseStatus":"ARCHIVED"}])");
    QSignalSpy listed(client.get(), &MDividoInterface::doneUpdateCourseList);
    client->updateCourseList();
    ASSERT_TRUE(waitFor(listed));
    EXPECT_TRUE(listed.first().first().toBool());
    // The archived course is counted too, so count() covers the whole list and not just the
    // current courses.
    EXPECT_EQ(client->courses().count(), 2);
    // A copy, not a reference, since more requests are added to the server's list while this test
    // runs.
    const ServiceRequest get = server.requests.last();
    EXPECT_EQ(get.method, QByteArray("GET"));
    EXPECT_EQ(get.path, QByteArray("/faculty_/wexagetcourses"));
    expectCommonHeaders(get, true);
    EXPECT_FALSE(get.hasHeader("Content-Type"));

    server.answers["/faculty_/wexaaddcourse"]
        = serviceAnswer("201 Created", R"({"courseId":"c-3","title":"Geometry","courseStatus":"FUTURE"})");
    QSignalSpy added(client.get(), &MDividoInterface::doneAddCourse);
    const QDate start(2026, 9, 1);
    client->addCourse(QStringLiteral("Geometry"), start, QStringLiteral("c-1"), 2);
    ASSERT_TRUE(waitFor(added));
    EXPECT_TRUE(added.first().first().toBool());
    EXPECT_EQ(client->courses().count(), 3);
    // The new course is added from the service's answer without fetching the list again. A
    // "FUTURE" course is among the current ones and comes last here.
    EXPECT_EQ(client->courses().currentCourses().last()->courseId(), QStringLiteral("c-3"));
    const ServiceRequest post = server.requests.last();
    expectCommonHeaders(post, true);
    EXPECT_EQ(post.header("Content-Type"), QByteArray("application/json"));
    // The start goes out as local midnight in milliseconds since the epoch. In a UTC zone that is
    // 1788220800000, well below 2^53, so the double used by JSON holds it exactly.
    const qint64 midnight = QDateTime(start, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    // The order of the inserts does not matter, because the keys are sorted when written.
    QJsonObject expected = QJsonDocument::fromJson(kAppInfo + "}").object();
    expected.insert("cloneFrom", "c-1");
    expected.insert("numSemesters", 2);
    expected.insert("start", double(midnight));
    expected.insert("title", "Geometry");
    EXPECT_EQ(post.body, QJsonDocument(expected).toJson(QJsonDocument::Compact));
    // Reading the number back shows that its written form lost no digits, which comparing two
    // outputs of the same writer could not show.
    EXPECT_EQ(qint64(QJsonDocument::fromJson(post.body).object().value("start").toDouble()), midnight);

    client->addCourse(QStringLiteral("Plain"), start, QString(), 1);
    ASSERT_TRUE(waitFor(added, 2));
    // Without a course to clone, the key is left out rather than sent with an empty value.
    EXPECT_FALSE(server.requests.last().body.contains("cloneFrom"));
}

TEST_F(DividoProtocolTest, EveryFailureReachesTheCallerAsAFailure)
{
    const QByteArray path = "/faculty_/wexagetcourses";
    const struct
    {
        const char* name;
        QByteArray answer;
        const char* message; // empty: any message
    } rows[] = {
        // The status names the failure, also where the network layer flags an error of its own.
        {"server error", serviceAnswer("500 Internal Server Error", "{}"), "HTTP Code 500"},
        {"refused", serviceAnswer("401 Unauthorized", "{}"), "HTTP Code 401"},
        {"no content", serviceAnswer("204 No Content", "", ""), "HTTP Code 204"},
        {"redirect", serviceAnswer("302 Found", "", ""), "HTTP Code 302"},
        {"damaged JSON", serviceAnswer("200 OK", "[{\"courseId\":"), ""},
        {"portal page", serviceAnswer("200 OK", "<html>sign in to the wifi</html>", "text/html"), ""},
        {"plain text", serviceAnswer("200 OK", "[]", "text/plain"), ""},
        {"not a list", serviceAnswer("200 OK", "{\"courses\":[]}"), ""},
        {"garbage list", serviceAnswer("200 OK", "[1,\"x\",null,{},[]]"), ""},
        {"garbage courses", serviceAnswer("200 OK", "[{\"title\":\"no id\"},{\"courseId\":7}]"), ""},
        {"garbage hashes", serviceAnswer("200 OK", "{\"NeededImages\":[1,null,\"\"]}"), ""},
        {"dropped", FakeDividoService::dropConnection(), ""},
        {"stalled", QByteArray(), "The server stopped sending, so the transfer was stopped."},
    };
    // One known course is put in first. An empty list could not show whether a failed update had
    // cleared it.
    client->courses().replaceFromJson(
        QJsonDocument::fromJson(R"([{"courseId":"keep","courseStatus":"ACTIVE"}])").array());
    for (const auto& row : rows) {
        // Only the stalled answer waits out the limit; a busy machine may take longer than that to
        // answer the others over TLS.
        client->setTimeoutMs(QByteArray(row.name) == "stalled" ? 400 : 10000);
        server.answers[path] = row.answer;
        // A new spy in each pass, so that first() is the signal of this row and not of an earlier
        // one.
        QSignalSpy listed(client.get(), &MDividoInterface::doneUpdateCourseList);
        client->updateCourseList();
        ASSERT_TRUE(waitFor(listed)) << row.name;
        EXPECT_FALSE(listed.first().first().toBool()) << row.name;
        // A failure leaves the teacher's list as it was.
        ASSERT_EQ(client->courses().count(), 1) << row.name;
        // The garbage rows are well-formed JSON without a single usable entry. They must be
        // reported as an answer of the wrong form, not taken for an empty list.
        if (QByteArray(row.name).startsWith("garbage"))
            EXPECT_TRUE(client->lastFailure().contains(QLatin1String("expected form")))
                << row.name << client->lastFailure().toStdString();

        // An object without "NeededImages" is a fine answer to the query.
        if (QByteArray(row.name) == "not a list")
            continue;
        QSignalSpy queried(client.get(), &MDividoInterface::doneQueryImages);
        // The same answer is then given to the image query, which reports a full result where the
        // course list reports only a bool. So the message can be checked here.
        server.answers["/assignment_/queryimages"] = row.answer;
        client->queryImages({QByteArray(32, 'a')});
        ASSERT_TRUE(waitFor(queried)) << row.name;
        const auto result = queried.first().at(0).value<MDividoActionResult>();
        EXPECT_TRUE(result.failed) << row.name;
        EXPECT_FALSE(result.message.isEmpty()) << row.name;
        if (*row.message) {
            EXPECT_EQ(result.message.toStdString(), row.message) << row.name;
        }
        // A failed query names no needed images, so a caller that looks at the list alone finds
        // nothing to upload.
        EXPECT_TRUE(queried.first().at(1).value<QList<QByteArray>>().isEmpty()) << row.name;
    }
}

TEST_F(DividoProtocolTest, AnErrorStatusIsNamedByItsCodeOnEveryEndpoint)
{
    Square side(150);
    MDividoImage picture(&side, [](const QByteArray& data) { return keyedDigest(data); });
    const QHash<QByteArray, MDividoImage*> pictures {{picture.digest(), &picture}};
    // Each endpoint's request, and the outcome it reports: whether it failed, and the result where
    // it carries one.  Signing in comes last, as it signs out first.
    using Outcome = std::pair<bool, MDividoActionResult>;
    const struct
    {
        QByteArray path;
        std::function<Outcome()> run;
    } endpoints[] = {
        {"/assignment_/queryimages",
            [&] {
                // The lambdas use EXPECT because ASSERT returns without a value, which a function
                // returning an Outcome cannot do. For the same reason they read with value(0):
                // after a timeout it gives a default value where first() would be out of range.
                QSignalSpy done(client.get(), &MDividoInterface::doneQueryImages);
                client->queryImages({picture.digest()});
                EXPECT_TRUE(waitFor(done));
                EXPECT_TRUE(done.value(0).value(1).value<QList<QByteArray>>().isEmpty());
                const auto result = done.value(0).value(0).value<MDividoActionResult>();
                return Outcome {result.failed, result};
            }},
        {"/assignment_/uploadimages",
            [&] {
                QSignalSpy done(client.get(), &MDividoInterface::doneUploadImages);
                client->uploadImages(pictures);
                EXPECT_TRUE(waitFor(done));
                const auto result = done.value(0).value(0).value<MDividoActionResult>();
                return Outcome {result.failed, result};
            }},
        {"/assignment_/post",
            [&] {
                QSignalSpy done(client.get(), &MDividoInterface::donePostAssignment);
                // Passing a document sends this post as a multipart form, so the status handling
                // is checked for that form as well.
                client->postAssignment(QJsonObject {{"Title", "Quiz"}}, QByteArray("stored"));
                EXPECT_TRUE(waitFor(done));
                const auto result = done.value(0).value(0).value<MDividoActionResult>();
                return Outcome {result.failed, result};
            }},
        {"/faculty_/wexagetcourses",
            [&] {
                QSignalSpy done(client.get(), &MDividoInterface::doneUpdateCourseList);
                client->updateCourseList();
                EXPECT_TRUE(waitFor(done));
                // This signal carries success, while an Outcome starts with failure, hence the
                // negation.
                return Outcome {!done.value(0).value(0).toBool(), {}};
            }},
        {"/faculty_/wexaaddcourse",
            [&] {
                QSignalSpy done(client.get(), &MDividoInterface::doneAddCourse);
                client->addCourse("Geometry", QDate(2026, 9, 1), QString(), 1);
                EXPECT_TRUE(waitFor(done));
                return Outcome {!done.value(0).value(0).toBool(), {}};
            }},
        {"/authentication_/signin",
            [&] {
                QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
                client->signIn("ann@school.test", "secret");
                EXPECT_TRUE(waitFor(done));
                return Outcome {!done.value(0).value(0).toBool(), {}};
            }},
    };
    const struct
    {
        QByteArray status;
        int code;
    } statuses[] = {{"400 Bad Request", 400}, {"401 Unauthorized", 401}, {"404 Not Found", 404},
        {"500 Internal Server Error", 500}, {"503 Service Unavailable", 503}};
    // Both course operations are checked against this single entry: a failed fetch must not empty
    // the list and a failed add must not extend it.
    client->courses().replaceFromJson(
        QJsonDocument::fromJson(R"([{"courseId":"keep","courseStatus":"ACTIVE"}])").array());
    for (const auto& endpoint : endpoints) {
        for (const auto& status : statuses) {
            const std::string row = endpoint.path.toStdString() + " " + status.status.toStdString();
            // A body the service may send with the status is never shown.
            server.answers[endpoint.path]
                = serviceAnswer(status.status, R"({"message":"service text","Token":"x.y.z"})");
            // The requests pile up over all endpoints and statuses, so each run is measured
            // against the count before it. A rise of exactly one also shows that a 401 or 503 does
            // not lead to a second try.
            const int before = server.requests.size();
            const Outcome outcome = endpoint.run();
            ASSERT_EQ(server.requests.size(), before + 1) << row;
            EXPECT_TRUE(outcome.first) << row << ": reported as success";
            if (endpoint.path == "/authentication_/signin") {
                EXPECT_FALSE(client->isSignedIn()) << row;
                // The error body contains a token, and a sign-in that read the body before the
                // status would take it over.
                EXPECT_NE(client->token(), QStringLiteral("x.y.z")) << row;
                continue;
            }
            if (endpoint.path.startsWith("/faculty_/")) {
                // The teacher's list stays as it was.
                EXPECT_EQ(client->courses().count(), 1) << row;
                continue;
            }
            const MDividoActionResult& result = outcome.second;
            EXPECT_TRUE(result.failed) << row;
            EXPECT_EQ(result.statusCode, status.code) << row;
            // The text is built from the number alone: 404 gives "HTTP Code 404", without "Not
            // Found" and without the message in the body.
            EXPECT_EQ(result.message, QStringLiteral("HTTP Code %1").arg(status.code)) << row;
            EXPECT_EQ(result.contentType, QStringLiteral("application/json")) << row;
        }
    }
}

TEST_F(DividoProtocolTest, AStatusOnlyAnswerNeedsNoJson)
{
    // The body is plain text, not JSON. The same content type makes the course list and the image
    // query fail, but a post needs only the status.
    server.answers["/assignment_/post"] = serviceAnswer("201 Created", "posted", "text/plain");
    QSignalSpy done(client.get(), &MDividoInterface::donePostAssignment);
    client->postAssignment(QJsonObject(), QByteArray());
    ASSERT_TRUE(waitFor(done));
    const auto result = done.first().at(0).value<MDividoActionResult>();
    EXPECT_FALSE(result.failed) << result.message.toStdString();
    EXPECT_EQ(result.statusCode, 201);
    EXPECT_EQ(result.contentType, QStringLiteral("text/plain"));
}

TEST_F(DividoProtocolTest, RefusedAndUntrustedServersFail)
{
    // Nobody listens on the port any more.
    const quint16 port = server.serverPort();
    // The port was noted before closing, so that the second half can listen on it again and the
    // client's address stays valid.
    server.close();
    QSignalSpy done(client.get(), &MDividoInterface::donePostAssignment);
    client->postAssignment(QJsonObject(), QByteArray());
    ASSERT_TRUE(waitFor(done));
    auto result = done.last().at(0).value<MDividoActionResult>();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.message, QStringLiteral("Connection refused"));
    // No HTTP answer arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(result.statusCode, 0);

    // A certificate the client does not trust is refused, with nothing sent.  A manager of its
    // own, since one keeps the trust of its first connection to a host.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    QNetworkAccessManager fresh;
    client->setNetworkAccessManager(&fresh);
    // This answer would mean success, so the failure below can only come from the refused
    // connection.
    server.answers["/assignment_/post"] = serviceAnswer("200 OK", "{}");
    // The default configuration does not include the trust in the test server's certificate, so
    // the handshake fails on the client's side.
    client->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    client->postAssignment(QJsonObject(), QByteArray());
    ASSERT_TRUE(waitFor(done, 2));
    result = done.last().at(0).value<MDividoActionResult>();
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.message, QStringLiteral("SSL handshake failed"));
    EXPECT_TRUE(server.requests.isEmpty());
}

// Uses no fixture: the client gets a credential store and nothing else.
TEST(DividoNoNetworkTest, WithoutANetworkEveryOperationFailsLater)
{
    MMemoryCredentialStore store;
    MDividoInterface client(&store);
    QSignalSpy courses(&client, &MDividoInterface::doneUpdateCourseList);
    QSignalSpy post(&client, &MDividoInterface::donePostAssignment);
    client.updateCourseList();
    client.postAssignment(QJsonObject(), QByteArray());
    // Nothing has been signalled when the calls return. A caller may therefore connect or finish
    // its own work after starting an operation, even one that cannot succeed.
    EXPECT_TRUE(courses.isEmpty());
    // wait() sees only signals that arrive while it runs, so the second condition covers one that
    // came earlier. The course list was started first, and its signal must have arrived by the
    // time the post's has.
    ASSERT_TRUE(post.wait(5000) || !post.isEmpty());
    ASSERT_EQ(courses.size(), 1);
    EXPECT_FALSE(courses.first().first().toBool());
    EXPECT_TRUE(post.first().first().value<MDividoActionResult>().failed);
}

} // namespace

} // namespace test_mdividointerface
