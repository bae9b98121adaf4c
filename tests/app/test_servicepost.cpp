// Post assignment... through the window, end to end against the local stand-in for the service:
// an assignment opened from its file, the sign-in dialog and the options dialog driven as a
// teacher would, the pictures, record and file the service receives, and the message shown.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"

#include "../online/dividofixture.h"
#include "../online/dividotesttopic.h"
#include "../online/fakedividoservice.h"

#include "framework/network/mproxysetup.h"
#include "online/post/mdividoassignmentoptionsdlg.h"
#include "online/service/mdividoencoding.h"
#include "online/service/mdividointerface.h"
#include "online/service/mdividosignindlg.h"
#include "online/widgets/mmessagewithdetailsdlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

KELBOR_IMPLEMENT_SERIAL(MDividoTestTopic, CObject, 1)
std::atomic<int> MDividoTestTopic::counter {0};

using shelltest::ShellTest;

namespace {

constexpr int kWaitMs = 30000;

// The teacher's courses at the service, both running.
QByteArray courseList()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 day = 24LL * 3600 * 1000;
    const QJsonArray courses {
        QJsonObject {{"courseId", "c-algebra"}, {"title", "Algebra 1"}, {"courseStatus", "ACTIVE"},
            {"startDate", double(now - 100 * day)}, {"expirationDate", double(now + 200 * day)}},
        QJsonObject {{"courseId", "c-old"}, {"title", "Old Geometry"}, {"courseStatus", "ACTIVE"},
            {"startDate", double(now - 900 * day)}, {"expirationDate", double(now + 300 * day)}},
    };
    return QJsonDocument(courses).toJson(QJsonDocument::Compact);
}

// Plays the teacher in every modal window that opens: types the e-mail and password into the
// sign-in dialog; in the options dialog scrambles the choices, moves to the courses, picks the
// algebra course, chooses "Due Friday" and presses Post; notes what each message box says and
// presses OK.  One step per turn of the event loop, so each click lands on a laid-out window.
class Teacher : public QObject
{
public:
    Teacher()
    {
        connect(&m_timer, &QTimer::timeout, this, &Teacher::look);
        m_timer.start(5);
    }

    QStringList signInsShown;
    int optionsShown = 0;
    bool postWasEnabled = false;
    QStringList titles, texts, details;

private:
    static void click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* signIn = qobject_cast<MDividoSignInDlg*>(modal)) {
            // Once typed, the dialog waits for the service's answer.
            if (!firstLook(signIn))
                return;
            signInsShown << signIn->windowTitle();
            QTest::keyClicks(signIn->emailEdit(), QStringLiteral("ann@school.test"));
            QTest::keyClicks(signIn->passwordEdit(), QStringLiteral("s3cret"));
            click(signIn->buttonBox()->button(QDialogButtonBox::Ok));
        } else if (auto* options = qobject_cast<MDividoAssignmentOptionsDlg*>(modal)) {
            driveOptions(options);
        } else if (auto* failure = qobject_cast<MMessageWithDetailsDlg*>(modal)) {
            if (!firstLook(failure))
                return;
            titles << failure->windowTitle();
            texts << failure->messageLabel()->text();
            details << (failure->detailsText() ? failure->detailsText()->toPlainText() : QString());
            click(failure->buttonBox()->button(QDialogButtonBox::Ok));
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!firstLook(box))
                return;
            titles << box->windowTitle();
            texts << box->text();
            details << box->detailedText();
            click(box->button(QMessageBox::Ok));
        }
    }

    void driveOptions(MDividoAssignmentOptionsDlg* options)
    {
        if (firstLook(options)) {
            ++optionsShown;
            m_step = 0;
        }
        auto* buttons = options->findChild<QDialogButtonBox*>("buttonBox");
        auto* table = options->findChild<QTableView*>("tableView");
        switch (m_step) {
        case 0:
            // A stretched box takes clicks only on its mark and text: the space bar it is.
            if (auto* scramble = options->findChild<QCheckBox*>("scrambleChoices")) {
                scramble->setFocus();
                QTest::keyClick(scramble, Qt::Key_Space);
            }
            for (QAbstractButton* b : buttons->buttons())
                if (b->text() == QStringLiteral("Next"))
                    click(b);
            ++m_step;
            break;
        case 1: {
            // The course list comes from the service while the dialog is open.
            if (!table || !table->isVisible() || !table->isEnabled() || table->model()->rowCount() < 2)
                return;
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QModelIndex index = table->model()->index(row, 0);
                if (index.data().toString() == QStringLiteral("Algebra 1"))
                    QTest::mouseClick(
                        table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
            }
            ++m_step;
            break;
        }
        case 2:
            // The dates are offered once a course is chosen.
            click(options->findChild<QPushButton*>("dueFriday"));
            ++m_step;
            break;
        default: {
            QPushButton* post = buttons->button(QDialogButtonBox::Ok);
            postWasEnabled = post->isEnabled();
            if (postWasEnabled)
                click(post);
            else
                options->reject();
            break;
        }
        }
    }

    // True the first time a window is seen; a window gone leaves no trace, so a new one at the
    // same address counts as new.
    bool firstLook(QObject* window)
    {
        for (const QPointer<QObject>& w : qAsConst(m_seen))
            if (w == window)
                return false;
        m_seen << window;
        return true;
    }

    QTimer m_timer;
    QList<QPointer<QObject>> m_seen;
    int m_step = 0;
};

class ServicePostTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!server.setUp())
            GTEST_SKIP() << "no openssl command to make a test certificate";
        preferences().DividoRememberEmail = 0;
        server.handler = [this](const ServiceRequest& r) { return answer(r); };
        client = std::make_unique<MDividoInterface>(&store);
        client->setNetworkAccessManager(&network);
        client->setServiceHost(QStringLiteral("127.0.0.1"), server.serverPort());
        client->setSslConfiguration(server.trusting());
        window->setServiceClient(client.get());
        window->show();
        openSmallAssignment();
    }
    void TearDown() override
    {
        window.reset();
        client.reset();
        ShellTest::TearDown();
    }

    QByteArray answer(const ServiceRequest& r)
    {
        if (r.path == "/authentication_/signin") {
            const qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600;
            return serviceAnswer("200 OK",
                jsonBody({{"Token", makeWebToken(exp)}, {"FirstName", "Ann"}, {"LastName", "Lee"}}));
        }
        if (r.path == "/faculty_/wexagetcourses")
            return serviceAnswer("200 OK", courseList());
        if (r.path == failingPath)
            return serviceAnswer("500 Internal Server Error", R"({"message":"database down"})");
        if (r.path == "/assignment_/queryimages") {
            // The service has none of the pictures yet.
            const QJsonArray asked = QJsonDocument::fromJson(r.body).object().value("ImageHash").toArray();
            return serviceAnswer("200 OK", jsonBody({{"NeededImages", asked}}));
        }
        if (r.path == "/assignment_/uploadimages")
            return serviceAnswer("201 Created", "", "");
        if (r.path == "/assignment_/post")
            return serviceAnswer("201 Created", R"({"id":"a-1"})");
        return serviceAnswer("404 Not Found", "");
    }

    // Three sets, saved to a file and opened in the window as the teacher would.
    void openSmallAssignment()
    {
        auto small = smallDocument();
        const QString path = files.filePath("quiz4.zt-qmr");
        QString error;
        ASSERT_TRUE(small->saveToFile(path, &error)) << error.toStdString();
        ASSERT_TRUE(window->files().loadFile(path));
        ASSERT_EQ(document->setCount(), 3);
        questionCount = document->totalQuestionCount();
        ASSERT_EQ(questionCount, 5);
    }

    bool enabled(const char* name) { return window->findAction(QString::fromLatin1(name))->isEnabled(); }

    const ServiceRequest* lastRequestTo(const QByteArray& path) const
    {
        for (int i = server.requests.size() - 1; i >= 0; --i)
            if (server.requests.at(i).path == path)
                return &server.requests.at(i);
        return nullptr;
    }
    QList<QByteArray> postingPaths() const
    {
        QList<QByteArray> out;
        for (const ServiceRequest& r : server.requests)
            if (r.path.startsWith("/assignment_/"))
                out << r.path;
        return out;
    }

    // Post assignment..., then a bounded wait until the posting has ended and the command is back.
    void postThroughTheWindow(Teacher& teacher)
    {
        ASSERT_TRUE(enabled(actionname::DividoPostAssignment));
        window->findAction(actionname::DividoPostAssignment)->trigger();
        // The requests are under way: no second posting meanwhile.
        EXPECT_FALSE(enabled(actionname::DividoPostAssignment));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !teacher.texts.isEmpty(); }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return enabled(actionname::DividoPostAssignment); }, kWaitMs));
    }

    QTemporaryDir files;
    FakeDividoService server;
    QNetworkAccessManager network;
    MMemoryCredentialStore store;
    std::unique_ptr<MDividoInterface> client;
    QByteArray failingPath;
    int questionCount = 0;
};

QString headerOf(const FormPart& part, const QByteArray& name)
{
    for (const QByteArray& h : part.headers)
        if (h.startsWith(name + ": "))
            return QString::fromLatin1(h.mid(name.size() + 2));
    return QString();
}

// The pictures the record names, wherever they sit in it.
void collectImageNames(const QJsonValue& value, QSet<QString>& names)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QStringLiteral("Image") && it.value().isString())
                names << it.value().toString();
            else
                collectImageNames(it.value(), names);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            collectImageNames(v, names);
    }
}

TEST_F(ServicePostTest, PostingThroughTheWindowSendsPicturesRecordAndFile)
{
    Teacher teacher;
    // Sign in... from the service menu.
    ASSERT_TRUE(enabled(actionname::DividoSignIn));
    window->findAction(actionname::DividoSignIn)->trigger();
    EXPECT_EQ(teacher.signInsShown, QStringList {"Duro Revoz"});
    ASSERT_TRUE(client->isSignedIn());
    EXPECT_FALSE(enabled(actionname::DividoSignIn));
    EXPECT_TRUE(enabled(actionname::DividoSignOut));
    const ServiceRequest* signIn = lastRequestTo("/authentication_/signin");
    ASSERT_NE(signIn, nullptr);
    const QJsonObject credentials = QJsonDocument::fromJson(signIn->body).object();
    EXPECT_EQ(credentials.value("email").toString(), encodeCredential("ann@school.test"));
    EXPECT_EQ(credentials.value("password").toString(), encodeCredential("s3cret"));
    EXPECT_FALSE(signIn->body.contains("s3cret"));

    const QDateTime before = QDateTime::currentDateTime();
    postThroughTheWindow(teacher);
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(teacher.signInsShown.size(), 1);
    EXPECT_EQ(teacher.optionsShown, 1);
    EXPECT_TRUE(teacher.postWasEnabled);
    EXPECT_EQ(teacher.titles, QStringList {"Duro Revoz"});
    EXPECT_EQ(teacher.texts, QStringList {"Assignment successfully posted."});
    EXPECT_EQ(postingPaths(),
        (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/uploadimages", "/assignment_/post"}));
    // Every request after the sign-in carries its token.
    for (const ServiceRequest& r : server.requests) {
        if (r.path != "/authentication_/signin") {
            EXPECT_EQ(r.header("Authorization"), "Bearer " + client->token().toLatin1())
                << r.path.constData();
        }
    }

    // The pictures: every one the service asked for goes up once, named by the digest of its
    // compressed bytes.
    ASSERT_NE(lastRequestTo("/assignment_/queryimages"), nullptr);
    const QJsonArray asked = QJsonDocument::fromJson(lastRequestTo("/assignment_/queryimages")->body)
                                 .object()
                                 .value("ImageHash")
                                 .toArray();
    ASSERT_FALSE(asked.isEmpty());
    QSet<QString> askedNames;
    for (const QJsonValue& v : asked)
        askedNames << v.toString();
    EXPECT_EQ(askedNames.size(), asked.size());
    ASSERT_NE(lastRequestTo("/assignment_/uploadimages"), nullptr);
    const QList<FormPart> upload = readForm(*lastRequestTo("/assignment_/uploadimages"));
    ASSERT_EQ(upload.size(), asked.size() + 1);
    QSet<QString> uploaded;
    for (int i = 1; i < upload.size(); ++i) {
        const FormPart& part = upload.at(i);
        EXPECT_EQ(headerOf(part, "Content-Type"), "image/svg+xml");
        EXPECT_EQ(headerOf(part, "Content-Encoding"), "gzip");
        EXPECT_TRUE(part.body.startsWith("\x1f\x8b\x08")) << i;
        const QString name = toBase64Url(dividotest::serviceDigest(part.body));
        EXPECT_EQ(headerOf(part, "Content-Disposition"),
            QStringLiteral("form-data; name=\"math-image\"; filename=\"%1\"").arg(name));
        uploaded << name;
    }
    EXPECT_EQ(uploaded, askedNames);

    // The record, signed over exactly the JSON bytes it carries.
    const ServiceRequest* post = lastRequestTo("/assignment_/post");
    ASSERT_NE(post, nullptr);
    const QList<FormPart> form = readForm(*post);
    ASSERT_EQ(form.size(), 2);
    const QByteArray json = form.at(0).body;
    EXPECT_EQ(post->header("Wexa-HMAC"), dividotest::serviceDigest(json).toHex());
    const QJsonObject record = QJsonDocument::fromJson(json).object().value("Assignment").toObject();
    EXPECT_EQ(record.value("Title").toString(), "Quiz 4");
    EXPECT_EQ(record.value("Subtitle").toString(), "Fractions");
    const auto compact = [](const QJsonValue& v) {
        return (v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject()))
            .toJson(QJsonDocument::Compact)
            .toStdString();
    };
    EXPECT_EQ(compact(record.value("Options")), R"({"Content":"SameQuestions","ScrambleChoices":true})");
    EXPECT_EQ(compact(record.value("Courses")), R"(["c-algebra"])");
    const QString due = record.value("DueDate").toString();
    EXPECT_TRUE(due == dividoDateText(dueFridayFrom(before)) || due == dividoDateText(dueFridayFrom(after)))
        << due.toStdString();
    const QDateTime start = QDateTime::fromString(record.value("StartDate").toString(), Qt::ISODate);
    EXPECT_GE(start.toSecsSinceEpoch(), before.toSecsSinceEpoch() - 1);
    EXPECT_LE(start.toSecsSinceEpoch(), after.toSecsSinceEpoch());
    const QJsonArray sets = record.value("Generator").toArray();
    ASSERT_EQ(sets.size(), 3);
    QSet<QString> named;
    collectImageNames(record, named);
    EXPECT_EQ(named, askedNames);

    // The original file: named by its digest, and it opens as the assignment posted.
    const FormPart& original = form.at(1);
    EXPECT_EQ(headerOf(original, "Content-Disposition"),
        QStringLiteral("form-data; name=\"original_assignment\"; filename=\"%1\"")
            .arg(QString::fromLatin1(dividotest::serviceDigest(original.body).toHex())));
    const QString received = files.filePath("received.zt-qmr");
    {
        QFile out(received);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(original.body), original.body.size());
    }
    MDocument reopened;
    QString error;
    ASSERT_TRUE(reopened.openFile(received, &error)) << error.toStdString();
    EXPECT_EQ(reopened.heading().title.toQString(), "Quiz 4");
    EXPECT_EQ(reopened.setCount(), 3);
    EXPECT_EQ(reopened.totalQuestionCount(), questionCount);
    // Posting changed nothing of the teacher's assignment.
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->totalQuestionCount(), questionCount);
}

TEST_F(ServicePostTest, AFailedPostIsReportedAndTheCommandComesBack)
{
    failingPath = "/assignment_/post";
    Teacher teacher;
    // Signed out: the posting asks for the sign-in itself.
    EXPECT_FALSE(client->isSignedIn());
    postThroughTheWindow(teacher);
    EXPECT_EQ(teacher.signInsShown, QStringList {"Duro Revoz"});
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(teacher.optionsShown, 1);
    EXPECT_EQ(postingPaths(),
        (QList<QByteArray> {"/assignment_/queryimages", "/assignment_/uploadimages", "/assignment_/post"}));
    EXPECT_EQ(teacher.titles, QStringList {"Duro Revoz"});
    EXPECT_EQ(teacher.texts, QStringList {"There was an error posting the assignment."});
    // The status the service answered with, not its body and not the network layer's name.
    EXPECT_EQ(teacher.details, QStringList {"HTTP Code 500"});
    EXPECT_TRUE(enabled(actionname::DividoPostAssignment));
    EXPECT_TRUE(enabled(actionname::DividoSignOut));
}

} // namespace
