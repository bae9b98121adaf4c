// The shell's posting command step by step, against the local stand-in for the service: each
// question to the teacher is answered in code, so the test sees which were asked, in what order,
// what the flow told and what reached the service; refusals and cancels send nothing.
#include "shellfixture.h"

#include "../online/dividotesttopic.h"
#include "../online/fakedividoservice.h"

#include "app/commands/mpostassignmentflow.h"
#include "framework/network/mcredentialstore.h"
#include "online/post/mdividoadditionalquestions.h"
#include "online/post/mdividoassignment.h"
#include "online/post/mexporttodividothreadcontroller.h"
#include "online/service/mdividointerface.h"
#include "online/svg/msvgsimplifier.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace test_postassignmentflow {

using shelltest::ShellTest;

namespace {

// Bounds the wait for the sign-in answer and for the end of the flow, in milliseconds. Preparing
// the document and making additional questions have their own limit of 60000.
constexpr int kWaitMs = 30000;

// What the teacher answers, and what the flow asked and told.
struct Teacher
{
    // By default the teacher agrees to everything and changes nothing in the record, so a test
    // sets only the answers it is about.
    bool signIn = true;
    bool post = true;
    // Applied to the record in the options step.
    std::function<void(MDividoAssignment&)> choose;
    bool generate = true;

    QStringList steps;
    QList<MPostNotice> notices;
    // Keeps the flag the flow hands to the options step.
    bool additionalOffered = false;
};

} // namespace

// Joins a real client to the local service over TLS. A test picks a document and a Teacher, calls
// run(), then compares three things: the steps asked, the notices told and the requests the server
// recorded. Client and credential store are new for each test but last through it, so a sign-in
// made by one flow still holds for the next flow in the same test.
class PostFlowTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skip here leaves the client null. TearDown() still runs then, and resetting a null
        // pointer does nothing.
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        // The handler reads failingPath when a request arrives, so a test can set it after
        // SetUp(). Sign-in is matched first and therefore cannot be made to fail through it.
        server.handler = [this](const ServiceRequest& r) {
            // The token expires an hour from now, far beyond the length of a test.
            if (r.path == "/authentication_/signin")
                return serviceAnswer(
                    "200 OK", jsonBody({{"Token", makeWebToken(QDateTime::currentSecsSinceEpoch() + 3600)}}));
            if (r.path == failingPath)
                return serviceAnswer("500 Internal Server Error", R"({"message":"database down"})");
            // An empty list asks for no pictures, so the post follows the query directly.
            if (r.path == "/assignment_/queryimages")
                return serviceAnswer("200 OK", jsonBody({{"NeededImages", QJsonArray()}}));
            if (r.path == "/assignment_/post")
                return serviceAnswer("201 Created", R"({"id":"a-1"})");
            return serviceAnswer("404 Not Found", "");
        };
        client = std::make_unique<MDividoInterface>(&store);
        client->setNetworkAccessManager(&network);
        client->setServiceHost(QStringLiteral("127.0.0.1"), server.serverPort());
        client->setSslConfiguration(server.trusting());
    }
    void TearDown() override
    {
        // The window and the client go while the server, the network manager and the store still
        // exist; the client was given pointers to the last two.
        window.reset();
        client.reset();
        ShellTest::TearDown();
    }

    // A flow over the document whose every question goes to the teacher.
    std::unique_ptr<MPostAssignmentFlow> flowFor(MDocument* doc, Teacher& teacher)
    {
        // The callbacks below hold the teacher by reference, so the teacher must outlive the
        // returned flow.
        auto flow = std::make_unique<MPostAssignmentFlow>(window.get(), doc, client.get());
        flow->setPreparationWaiter([&teacher](QWidget*, MExportToDividoThreadController& preparation) {
            teacher.steps << "prepare";
            // This step has no answer to give back: a timeout marks the test as failed, but the
            // flow carries on.
            EXPECT_TRUE(preparation.waitForFinished(60000));
        });
        flow->setSignInAsker([&teacher](QWidget*, MDividoInterface& service) {
            teacher.steps << "sign in";
            // A refusal returns before any request is made, so the client stays signed out.
            if (!teacher.signIn)
                return false;
            // The spy must be connected before the request goes out, or the signal could be
            // missed.
            QSignalSpy done(&service, &MDividoInterface::doneSignIn);
            service.signIn(QStringLiteral("ann@school.test"), QStringLiteral("s3cret"));
            // The signal only ends the wait; whether the sign-in worked is read from the client.
            return done.wait(kWaitMs) && service.isSignedIn();
        });
        // The record comes by reference, so what choose changes here is what the flow goes on to
        // post. The changes are made even when the teacher then cancels.
        flow->setOptionsAsker([&teacher](QWidget*, MDividoInterface&, bool additional, MDividoAssignment& a) {
            teacher.steps << "options";
            teacher.additionalOffered = additional;
            if (teacher.choose)
                teacher.choose(a);
            return teacher.post;
        });
        flow->setAdditionalRunner(
            [&teacher](QWidget*, MDividoGenerateAdditionalQuestionsThreadController& c) {
                teacher.steps << "additional";
                if (!teacher.generate)
                    return false;
                // Nothing to make ends through the event loop; otherwise the last worker ends it.
                if (c.start() <= 0)
                    return true;
                // The result of the wait is the answer to the flow, so running out of time looks
                // the same to it as a cancel.
                return c.waitForFinished(60000);
            });
        flow->setNotifier([&teacher](QWidget*, const MPostNotice& notice) { teacher.notices << notice; });
        return flow;
    }

    // Runs the flow to its end, bounded; true when the requests were sent off.
    bool run(MDocument* doc, Teacher& teacher, bool* posted = nullptr)
    {
        auto flow = flowFor(doc, teacher);
        // Connected before start(), because a flow that is refused or cancelled can end inside
        // that call.
        QSignalSpy ended(flow.get(), &MPostAssignmentFlow::ended);
        const bool started = flow->start();
        // The recorded signals are checked first, since wait() returns true only for a signal that
        // comes after it is called.
        EXPECT_TRUE(!ended.isEmpty() || ended.wait(kWaitMs));
        EXPECT_EQ(ended.size(), 1);
        // Without an end, posted keeps the caller's value. Callers therefore start it at the
        // opposite of what they expect, so a missing result cannot pass for the right one.
        if (posted && !ended.isEmpty())
            *posted = ended.first().at(0).toBool();
        // This differs from posted: when the service answers 500 the requests were sent, so
        // start() gives true while the flow ends with false.
        return started;
    }

    // Lists the requests in order of arrival and leaves out sign-in, which lives under another
    // prefix.
    QList<QByteArray> postingPaths() const
    {
        QList<QByteArray> out;
        for (const ServiceRequest& r : server.requests)
            if (r.path.startsWith("/assignment_/"))
                out << r.path;
        return out;
    }
    // Reads the record from the JSON in the first form part of the first post that has one. With
    // no such post it gives an empty object, so lookups yield defaults and the expectations fail
    // without a crash.
    QJsonObject postedRecord() const
    {
        for (const ServiceRequest& r : server.requests)
            if (r.path == "/assignment_/post") {
                const QList<FormPart> form = readForm(r);
                if (!form.isEmpty())
                    return QJsonDocument::fromJson(form.first().body).object().value("Assignment").toObject();
            }
        return QJsonObject();
    }

    FakeDividoService server;
    QNetworkAccessManager network;
    MMemoryCredentialStore store;
    std::unique_ptr<MDividoInterface> client;
    // The path to be answered with a 500.
    QByteArray failingPath;
};

namespace {

// Joins title and text only; kind and details have to be checked on the notice itself.
QStringList titles(const QList<MPostNotice>& notices)
{
    QStringList out;
    for (const MPostNotice& n : notices)
        out << n.title + QStringLiteral(": ") + n.text;
    return out;
}

} // namespace

TEST_F(PostFlowTest, SignedOutTheFlowAsksInTurnThenPostsWhatWasChosen)
{
    auto doc = smallDocument();
    Teacher teacher;
    teacher.choose = [](MDividoAssignment& a) {
        a.options.scrambleChoices = true;
        MDividoCourseRef algebra;
        algebra.courseId = QStringLiteral("c-algebra");
        algebra.title = QStringLiteral("Algebra 1");
        a.courses = {algebra};
    };
    bool posted = false;
    EXPECT_TRUE(run(doc.get(), teacher, &posted));
    EXPECT_TRUE(posted);
    EXPECT_EQ(teacher.steps, (QStringList {"prepare", "sign in", "options"}));
    EXPECT_TRUE(teacher.additionalOffered);
    EXPECT_EQ(titles(teacher.notices), QStringList {"Duro Revoz: Assignment successfully posted."});
    EXPECT_EQ(postingPaths(), (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/post"}));
    const QJsonObject record = postedRecord();
    EXPECT_EQ(record.value("Title").toString(), "Quiz 4");
    EXPECT_TRUE(record.value("Options").toObject().value("ScrambleChoices").toBool());
    // A course travels as its id alone; the title set above is not in the array.
    EXPECT_EQ(record.value("Courses").toArray(), QJsonArray {"c-algebra"});

    // Signed in now: the next posting goes straight to the options.
    teacher = Teacher();
    server.requests.clear();
    EXPECT_TRUE(run(doc.get(), teacher));
    EXPECT_EQ(teacher.steps, (QStringList {"prepare", "options"}));
}

TEST_F(PostFlowTest, AFailedPostIsToldWithTheServicesReason)
{
    failingPath = "/assignment_/post";
    auto doc = smallDocument();
    Teacher teacher;
    bool posted = true;
    EXPECT_TRUE(run(doc.get(), teacher, &posted));
    EXPECT_FALSE(posted);
    // Stops the test here if the count is wrong, since first() on an empty list is not allowed.
    ASSERT_EQ(teacher.notices.size(), 1);
    EXPECT_EQ(teacher.notices.first().kind, MPostNotice::Failed);
    EXPECT_EQ(teacher.notices.first().text, "There was an error posting the assignment.");
    // The text is general, and the details hold the HTTP status of the answer.
    EXPECT_EQ(teacher.notices.first().details, "HTTP Code 500");
}

TEST_F(PostFlowTest, AdditionalQuestionsAreMadeBeforeThePostAndGoWithIt)
{
    auto doc = smallDocument();
    Teacher teacher;
    teacher.choose = [](MDividoAssignment& a) {
        a.options.askAdditionalQuestions = true;
        a.options.percentRequired = 80;
    };
    EXPECT_TRUE(run(doc.get(), teacher));
    EXPECT_EQ(teacher.steps, (QStringList {"prepare", "sign in", "options", "additional"}));
    const QJsonArray sets = postedRecord().value("Generator").toArray();
    // Guards the at() calls below, which need three sets.
    ASSERT_EQ(sets.size(), 3);
    // The topic sets have more questions to ask; the teacher's own set has none.
    EXPECT_FALSE(sets.at(0).toObject().value("AdditionalQuestions").toArray().isEmpty());
    EXPECT_FALSE(sets.at(1).toObject().value("AdditionalQuestions").toArray().isEmpty());
    EXPECT_FALSE(sets.at(2).toObject().contains("AdditionalQuestions"));
}

TEST_F(PostFlowTest, RefusalsAndCancelsSendNothing)
{
    // Two identical questions: same settings and keys in two sets.
    MDocument identical;
    for (int i = 0; i < 2; ++i) {
        auto* set = new MDividoTestTopic;
        set->fill(3, 1);
        identical.appendSet(set);
    }
    // Gives the questions the numbers 1 and 2 that the expected message quotes.
    identical.renumberQuestions();
    // A figure with more elements than the picture writer takes.
    MDocument crowded;
    auto* figure = new MDividoTestTopic;
    // Taken from the limit itself, so the figure stays one element too large if the limit changes.
    figure->withFigure = MSvgSimplifier::kMaximumElements + 1;
    figure->fill(1, 1);
    crowded.appendSet(figure);
    crowded.renumberQuestions();
    auto small = smallDocument();

    // Setting content to 1 leads to the additional questions step, although askAdditionalQuestions
    // is left alone.
    const auto different = [](MDividoAssignment& a) { a.options.content = 1; };
    // The order of the rows matters, because they share one client. The refused sign-in must come
    // while it is still signed out; the cancelled options row then signs in, which is why the last
    // row expects no "sign in" step. The first two rows stop after "prepare", before the teacher
    // is asked anything.
    const struct
    {
        const char* what;
        MDocument* doc;
        bool signIn;
        bool post;
        std::function<void(MDividoAssignment&)> choose;
        bool generate;
        QStringList steps;
        // Empty for the teacher's own cancels, which bring no notice.
        QStringList told;
    } rows[] = {
        {"identical questions", &identical, true, true, {}, true, {"prepare"},
            {"Identical Questions: The assignment cannot be posted because the following questions are "
             "identical to each other:\n\t\t\t{1, 2}"}},
        {"a picture too large", &crowded, true, true, {}, true, {"prepare"},
            {"Picture Too Large: The assignment cannot be posted because the pictures of the following "
             "questions are too large:\n1"}},
        {"sign-in refused", small.get(), false, true, {}, true, {"prepare", "sign in"}, {}},
        {"options cancelled", small.get(), true, false, {}, true, {"prepare", "sign in", "options"}, {}},
        {"additional questions cancelled", small.get(), true, true, different, false,
            {"prepare", "options", "additional"}, {}},
    };
    for (const auto& row : rows) {
        server.requests.clear();
        Teacher teacher;
        teacher.signIn = row.signIn;
        teacher.post = row.post;
        teacher.choose = row.choose;
        teacher.generate = row.generate;
        bool posted = true;
        EXPECT_FALSE(run(row.doc, teacher, &posted)) << row.what;
        EXPECT_FALSE(posted) << row.what;
        EXPECT_EQ(teacher.steps, row.steps) << row.what;
        EXPECT_EQ(titles(teacher.notices), row.told) << row.what;
        // A sign-in may still have reached the server, as in the cancelled options row; only
        // posting requests must be absent.
        EXPECT_TRUE(postingPaths().isEmpty()) << row.what;
    }
}

} // namespace test_postassignmentflow
