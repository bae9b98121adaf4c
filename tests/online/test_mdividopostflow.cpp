// Posting a small assignment end to end against the local service: pictures queried, only the
// needed ones uploaded, then the post; a failed request reported with its message, never as
// success; refusals before anything is sent.
#include "dividofixture.h"
#include "dividotesttopic.h"

#include "online/post/mdividoassignment.h"
#include "online/post/mdividoassignmentoptionsdlg.h"
#include "online/post/mpostdividoassignmenttask.h"
#include "online/service/mdividoencoding.h"
#include "online/widgets/mmessagewithdetailsdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace test_mdividopostflow {

using namespace dividotest;

namespace {

// Answers the modal dialogs of a posting: Post in the options dialog, OK in every message box,
// noting what each box said.
struct ModalAnswers
{
    ModalAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* options = qobject_cast<MDividoAssignmentOptionsDlg*>(modal)) {
                ++optionsShown;
                if (cancelOptions)
                    options->reject();
                else
                    options->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
            } else if (auto* failure = qobject_cast<MMessageWithDetailsDlg*>(modal)) {
                titles << failure->windowTitle();
                texts << failure->messageLabel()->text();
                details << (failure->detailsText() ? failure->detailsText()->toPlainText() : QString());
                failure->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                titles << box->windowTitle();
                texts << box->text();
                details << box->detailedText();
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(0);
    }
    QTimer timer;
    bool cancelOptions = false;
    int optionsShown = 0;
    QStringList titles, texts, details;
};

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

    // Posts the document and waits, bounded, until the record is gone.
    bool post(MDocument* doc, ModalAnswers& answers)
    {
        auto* assignment = new MDividoAssignment(doc);
        assignment->setClient(client.get());
        QSignalSpy gone(assignment, &QObject::destroyed);
        const bool started = assignment->post();
        EXPECT_TRUE(waitFor(gone));
        Q_UNUSED(answers);
        return started;
    }

    QJsonArray needed;
    // The request that fails, and its status line.
    QByteArray failingPath;
    QByteArray failingStatus;
    QByteArray postAnswer = serviceAnswer("200 OK", "{}");
};

} // namespace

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
    ModalAnswers answers;
    EXPECT_TRUE(post(doc.get(), answers));
    EXPECT_EQ(answers.optionsShown, 1);
    EXPECT_EQ(paths(),
        (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/uploadimages", "/assignment_/post"}));
    const QByteArray upload = server.requests[server.requests.size() - 2].body;
    EXPECT_EQ(upload.count("name=\"math-image\""), 1);
    EXPECT_TRUE(upload.contains(toBase64Url(wanted).toLatin1()));
    const QByteArray body = server.requests.last().body;
    EXPECT_TRUE(body.contains("\"Title\":\"Quiz 4\""));
    EXPECT_TRUE(body.contains("original_assignment"));
    EXPECT_EQ(answers.titles, QStringList {"Duro Revoz"});
    EXPECT_EQ(answers.texts, QStringList {"Assignment successfully posted."});
}

TEST_F(DividoPostFlowTest, NoPictureNeededMeansNoUploadAndFailuresAreReported)
{
    auto doc = smallDocument();
    postAnswer = serviceAnswer("500 Internal Server Error", "{}");
    ModalAnswers answers;
    EXPECT_TRUE(post(doc.get(), answers));
    EXPECT_EQ(paths(), (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/post"}));
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts.first(), "There was an error posting the assignment.");
    // The client's own message for the failed request, never an empty one.
    EXPECT_EQ(answers.details.first(), "HTTP Code 500");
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
        ModalAnswers answers;
        EXPECT_TRUE(post(doc.get(), answers)) << name;
        // Nothing is sent after the request that failed.
        EXPECT_EQ(paths().value(paths().size() - 1), row.path) << name;
        EXPECT_EQ(paths().count(row.path), 1) << name;
        EXPECT_EQ(answers.titles, QStringList {"Duro Revoz"}) << name;
        EXPECT_EQ(answers.texts, QStringList {"There was an error posting the assignment."}) << name;
        EXPECT_EQ(answers.details, QStringList {row.details}) << name;
    }
}

TEST_F(DividoPostFlowTest, RefusalsAndCancelSendNothing)
{
    // Two identical questions: same settings and keys in two sets.
    MDocument identical;
    for (int i = 0; i < 2; ++i) {
        auto* set = new MDividoTestTopic;
        set->fill(3, 1);
        identical.appendSet(set);
    }
    identical.renumberQuestions();
    auto answers = std::make_unique<ModalAnswers>();
    EXPECT_FALSE(post(&identical, *answers));
    EXPECT_EQ(answers->titles, QStringList {"Identical Questions"});
    EXPECT_EQ(answers->texts.value(0),
        "The assignment cannot be posted because the following questions are identical to each "
        "other:\n\t\t\t{1, 2}");
    EXPECT_EQ(answers->optionsShown, 0);
    answers.reset();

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
    answers = std::make_unique<ModalAnswers>();
    EXPECT_FALSE(post(&alike, *answers));
    EXPECT_EQ(answers->titles, QStringList {"Free Response Only"});
    EXPECT_EQ(answers->texts.value(0),
        "The assignment cannot be posted because the following questions are only free response:\n1");
    answers.reset();

    auto doc = smallDocument();
    answers = std::make_unique<ModalAnswers>();
    answers->cancelOptions = true;
    EXPECT_FALSE(post(doc.get(), *answers));
    EXPECT_EQ(answers->optionsShown, 1);
    EXPECT_TRUE(paths().isEmpty());
}

} // namespace test_mdividopostflow
