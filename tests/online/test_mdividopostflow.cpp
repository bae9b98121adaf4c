// Posting a small assignment end to end against the local service: pictures queried, only the
// needed ones uploaded, then the post; a failed request reported with its message, never as
// success; refusals before anything is sent.  The record asks nothing: the test sets what the
// teacher would choose and starts the requests itself.
#include "dividofixture.h"
#include "dividotesttopic.h"

#include "online/post/mdividoassignment.h"
#include "online/post/mpostdividoassignmenttask.h"
#include "online/service/mdividoencoding.h"
#include "online/svg/msvgsimplifier.h"

#include <QJsonArray>

namespace test_mdividopostflow {

using namespace dividotest;

namespace {

// How one posting ended.
struct Outcome
{
    bool ended = false;
    bool success = false;
    QString message;
};

} // namespace

class DividoPostFlowTest : public DividoTest
{
protected:
    void SetUp() override
    {
        DividoTest::SetUp();
        if (IsSkipped())
            return;
        server.handler = [this](const ServiceRequest& r) -> QByteArray {
            if (r.path == failingPath)
                return serviceAnswer(failingStatus, R"({"message":"service text"})");
            if (r.path == "/authentication_/signin")
                return serviceAnswer("200 OK", jsonBody({{"Token", makeWebToken(nowSeconds() + 3600)}}));
            if (r.path == "/faculty_/wexagetcourses")
                return serviceAnswer("200 OK", "[]");
            if (r.path == "/assignment_/queryimages")
                return serviceAnswer("200 OK", jsonBody({{"NeededImages", needed}}));
            if (r.path == "/assignment_/uploadimages")
                return serviceAnswer("201 Created", "", "");
            if (r.path == "/assignment_/post")
                return postAnswer;
            return serviceAnswer("404 Not Found", "");
        };
        QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
        client->signIn("ann@school.test", "secret");
        ASSERT_TRUE(waitFor(done));
        ASSERT_TRUE(client->isSignedIn());
    }

    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const ServiceRequest& r : server.requests)
            if (r.path.startsWith("/assignment_/"))
                out << r.path;
        return out;
    }

    // Prepares the document's record, which must be postable, sends it and waits, bounded, for
    // the end of the requests.
    Outcome post(MDocument* doc)
    {
        Outcome out;
        MDividoAssignment assignment(doc);
        EXPECT_TRUE(assignment.preparation().waitForFinished(60000));
        EXPECT_TRUE(assignment.refusal().isEmpty());
        QSignalSpy done(&assignment, &MDividoAssignment::finished);
        assignment.startPosting(client.get());
        out.ended = waitFor(done);
        if (out.ended) {
            out.success = done.first().at(0).toBool();
            out.message = done.first().at(1).toString();
        }
        return out;
    }

    QJsonArray needed;
    // The request that fails, and its status line.
    QByteArray failingPath;
    QByteArray failingStatus;
    QByteArray postAnswer = serviceAnswer("200 OK", "{}");
};

TEST_F(DividoPostFlowTest, OnlyTheNeededPicturesAreUploadedThenTheAssignmentIsPosted)
{
    auto doc = smallDocument();
    // The service asks for one picture of the assignment.
    {
        MDividoAssignment probe(doc.get());
        ASSERT_TRUE(probe.preparation().waitForFinished(60000));
        probe.collectImages();
        ASSERT_GE(probe.imageHashes().size(), 2);
        needed = QJsonArray {toBase64Url(probe.imageHashes().first())};
    }
    const QByteArray wanted = fromBase64Url(needed.first().toString());
    const Outcome outcome = post(doc.get());
    ASSERT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.message, QString());
    EXPECT_EQ(paths(),
        (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/uploadimages", "/assignment_/post"}));
    const QByteArray upload = server.requests[server.requests.size() - 2].body;
    EXPECT_EQ(upload.count("name=\"math-image\""), 1);
    EXPECT_TRUE(upload.contains(toBase64Url(wanted).toLatin1()));
    const QByteArray body = server.requests.last().body;
    EXPECT_TRUE(body.contains("\"Title\":\"Quiz 4\""));
    EXPECT_TRUE(body.contains("original_assignment"));
}

TEST_F(DividoPostFlowTest, NoPictureNeededMeansNoUploadAndFailuresAreReported)
{
    auto doc = smallDocument();
    postAnswer = serviceAnswer("500 Internal Server Error", "{}");
    const Outcome outcome = post(doc.get());
    ASSERT_TRUE(outcome.ended);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(paths(), (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/post"}));
    // The client's own message for the failed request, never an empty one.
    EXPECT_EQ(outcome.message, "HTTP Code 500");
}

TEST_F(DividoPostFlowTest, AFailedRequestEndsThePostingAndItsStatusIsShown)
{
    auto doc = smallDocument();
    {
        MDividoAssignment probe(doc.get());
        ASSERT_TRUE(probe.preparation().waitForFinished(60000));
        probe.collectImages();
        ASSERT_FALSE(probe.imageHashes().isEmpty());
        needed = QJsonArray {toBase64Url(probe.imageHashes().first())};
    }
    const struct
    {
        QByteArray path;
        QByteArray status;
        const char* details;
    } rows[] = {
        {"/assignment_/queryimages", "400 Bad Request", "HTTP Code 400"},
        {"/assignment_/uploadimages", "401 Unauthorized", "HTTP Code 401"},
        {"/assignment_/post", "404 Not Found", "HTTP Code 404"},
        {"/assignment_/post", "500 Internal Server Error", "HTTP Code 500"},
        {"/assignment_/uploadimages", "503 Service Unavailable", "HTTP Code 503"},
    };
    for (const auto& row : rows) {
        const std::string name = row.path.toStdString() + " " + row.status.toStdString();
        failingPath = row.path;
        failingStatus = row.status;
        server.requests.clear();
        const Outcome outcome = post(doc.get());
        ASSERT_TRUE(outcome.ended) << name;
        EXPECT_FALSE(outcome.success) << name;
        // Nothing is sent after the request that failed.
        EXPECT_EQ(paths().value(paths().size() - 1), row.path) << name;
        EXPECT_EQ(paths().count(row.path), 1) << name;
        EXPECT_EQ(outcome.message, QString::fromLatin1(row.details)) << name;
    }
}

TEST_F(DividoPostFlowTest, IdenticalAndFreeResponseOnlyQuestionsAreRefusedInWords)
{
    // Two identical questions: same settings and keys in two sets.
    MDocument identical;
    for (int i = 0; i < 2; ++i) {
        auto* set = new MDividoTestTopic;
        set->fill(3, 1);
        identical.appendSet(set);
    }
    identical.renumberQuestions();

    // A question whose shown choices look alike can only be free response.
    MDocument alike;
    auto* set = new MDividoTestTopic;
    auto* q = MDividoTestTopic::question(4, 1, false);
    const MMathList none(MMathObject(CString("None of these")));
    q->setChoice(4, none, false);
    q->setChoiceCount(5);
    for (int i = 0; i < 5; ++i)
        if (i != q->correctIndex() && !(q->choiceRef(i) == none)) {
            q->setChoiceIsNoneOfThese(i);
            break;
        }
    set->acceptQuestion(q);
    alike.appendSet(set);
    alike.renumberQuestions();

    const struct
    {
        MDocument* doc;
        const char* title;
        const char* text;
    } rows[] = {
        {&identical, "Identical Questions",
            "The assignment cannot be posted because the following questions are identical to each "
            "other:\n\t\t\t{1, 2}"},
        {&alike, "Free Response Only",
            "The assignment cannot be posted because the following questions are only free response:\n1"},
    };
    for (const auto& row : rows) {
        MDividoAssignment assignment(row.doc);
        ASSERT_TRUE(assignment.preparation().waitForFinished(60000));
        const MDividoRefusal refused = assignment.refusal();
        EXPECT_EQ(refused.title, QString::fromLatin1(row.title));
        EXPECT_EQ(refused.text, QString::fromLatin1(row.text));
    }
    EXPECT_TRUE(paths().isEmpty());
}

// Past the SVG writer's limits a picture comes out empty; uploaded, it would reach the students
// as a blank figure.  The posting is refused and names the question.
TEST_F(DividoPostFlowTest, APictureTooLargeToWriteRefusesThePostingAndNamesItsQuestion)
{
    MDocument doc;
    auto* plain = new MDividoTestTopic;
    plain->fill(1, 2);
    auto* crowded = new MDividoTestTopic;
    crowded->level = 2;
    // More elements than the writer takes.
    crowded->withFigure = MSvgSimplifier::kMaximumElements + 1;
    crowded->fill(1, 1);
    doc.appendSet(plain);
    doc.appendSet(crowded);
    doc.renumberQuestions();
    MDividoAssignment assignment(&doc, testPictureDigest);
    ASSERT_TRUE(assignment.preparation().waitForFinished(60000));
    const MDividoQuestion* record = assignment.setRecords().at(1)->questions().first();
    EXPECT_TRUE(record->hasUnwrittenPicture());
    EXPECT_FALSE(assignment.setRecords().at(0)->questions().first()->hasUnwrittenPicture());
    const MDividoRefusal refused = assignment.refusal();
    EXPECT_EQ(refused.title, "Picture Too Large");
    EXPECT_EQ(refused.text,
        "The assignment cannot be posted because the pictures of the following questions are too large:\n3");
}

} // namespace test_mdividopostflow
