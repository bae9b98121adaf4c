/*
 * Drives the sign-in dialog, the add-course dialog and the course list widget against a local test
 * server, through the same buttons and fields a teacher uses. The fixture answers sign-in and
 * course list requests; a test chooses the course list answer by setting `courseAnswer` before the
 * request is made. Requests finish asynchronously, so a test makes a signal spy first, triggers
 * the action, and then waits until the spy has counted enough signals. The counts add up over a
 * test, which is why later waits ask for 2 or 3.
 */
#include "online/service/mdividoaddcoursedlg.h"
#include "online/service/mdividocourselistwidget.h"
#include "online/service/mdividosignindlg.h"
#include "online/widgets/section.h"

#include "dividofixture.h"

#include "foundation/program/mhelp.h"
#include "foundation/text/mscrambler.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace test_mdividodialogs {

namespace {

using dividotest::DividoTest;

// Undoes the credential encoding on the server side. The text is put in upper case before it is
// unscrambled, and text that cannot be unscrambled gives a null string, which the handler then
// turns down like a wrong password.
QString decodeCredential(const QJsonValue& value)
{
    bool ok = false;
    const CString plain = unscrambleText(CString(value.toString().toUpper()), &ok);
    return ok ? QString::fromUtf8(plain.toByteArray()) : QString();
}

class DividoDialogTest : public DividoTest
{
protected:
    void SetUp() override
    {
        DividoTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // set-up here would carry on after it.
        if (IsSkipped())
            return;
        // The handler holds `this` and reads `courseAnswer` when a request arrives, so a test can
        // change the answer between two requests. Unknown paths get a 404, and a sign-in is judged
        // by its password alone, whatever the address.
        server.handler = [this](const ServiceRequest& r) -> QByteArray {
            if (r.path == "/authentication_/signin") {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                if (decodeCredential(body.value("password")) != QLatin1String("secret"))
                    return serviceAnswer("401 Unauthorized", "{}");
                // The token runs for another hour, so it does not expire during a test.
                return serviceAnswer("200 OK", jsonBody({{"Token", makeWebToken(nowSeconds() + 3600)}}));
            }
            if (r.path == "/faculty_/wexagetcourses")
                return courseAnswer;
            return serviceAnswer("404 Not Found", "");
        };
    }

    static QByteArray courses(const QList<QJsonObject>& list)
    {
        QJsonArray array;
        for (const QJsonObject& o : list)
            array.append(o);
        return serviceAnswer("200 OK", QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    // Builds a course starting on the given day of January 2026. The end is the same for each
    // start day: 5 January plus 95 days and 9 January plus 91 days are both 10 April, so courses
    // differ in their start but not in their expiration.
    static QJsonObject course(const char* id, const char* title, const char* status, int startDay)
    {
        const QDateTime start(QDate(2026, 1, startDay), QTime(0, 0));
        return QJsonObject {{"courseId", id}, {"title", title}, {"courseStatus", status},
            {"startDate", double(start.toMSecsSinceEpoch())},
            {"expirationDate", double(start.addDays(100 - startDay).toMSecsSinceEpoch())}};
    }

    // The whole HTTP answer, status line included, for the course list. It is empty until a test
    // sets it.
    QByteArray courseAnswer;
};

TEST_F(DividoDialogTest, SignInDialogPresetsTheAddressAndWaitsForTheClient)
{
    {
        MDividoSignInDlg dialog(client.get());
        // With no address to offer, the focus must not go to the password field, because the
        // address has to be typed first. The block ends this dialog before the next one is made.
        dialog.presetEmail(QString());
        dialog.show();
        EXPECT_NE(dialog.focusWidget(), dialog.passwordEdit());
    }
    MDividoSignInDlg dialog(client.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Duro Revoz"));
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    dialog.presetEmail(QStringLiteral("ann@school.test"));
    // Unlike exec(), open() returns at once, so the test can go on typing and clicking.
    dialog.open();
    EXPECT_EQ(dialog.emailEdit()->text(), QStringLiteral("ann@school.test"));
    EXPECT_EQ(dialog.focusWidget(), dialog.passwordEdit());

    QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("wrong"));
    // The spy has to exist before the click, or a quick answer could be missed.
    QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    // Neither a second request nor a cancel while the first is under way.
    EXPECT_FALSE(dialog.buttonBox()->isEnabled());
    ASSERT_TRUE(waitFor(done));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.buttonBox()->isEnabled());
    EXPECT_EQ(dialog.emailEdit()->styleSheet(), QStringLiteral("color: red"));
    EXPECT_EQ(dialog.passwordEdit()->styleSheet(), QStringLiteral("color: red"));
    // The rejected password is left selected, so the next key typed replaces it.
    EXPECT_EQ(dialog.passwordEdit()->selectedText(), QStringLiteral("wrong"));

    // One character in either field takes the red back from both.
    QTest::keyClick(dialog.emailEdit(), Qt::Key_End);
    QTest::keyClicks(dialog.emailEdit(), QStringLiteral("x"));
    EXPECT_EQ(dialog.emailEdit()->styleSheet(), QStringLiteral("color:black"));
    EXPECT_EQ(dialog.passwordEdit()->styleSheet(), QStringLiteral("color:black"));

    // The address still has the extra x at its end. That does no harm here, because the server
    // looks at the password only.
    dialog.passwordEdit()->setText(QStringLiteral("secret"));
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
    // The spy still holds the first attempt, so the second answer makes the count 2.
    ASSERT_TRUE(waitFor(done, 2));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(client->isSignedIn());
}

TEST_F(DividoDialogTest, AFailedSignInSaysWhetherThePasswordOrTheConnectionFailed)
{
    // A port nothing listens on any more: the connection is refused.
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    // The number has to be read before close(), since a server that is not listening reports port
    // 0.
    const quint16 refusing = gone.serverPort();
    gone.close();
    const struct
    {
        quint16 port;
        const char* text;
        const char* reason;
    } rows[] = {
        {server.serverPort(), "Duro Revoz did not accept this email address and password.", "401"},
        {refusing, "Duro Revoz could not be reached, so you are not signed in.", "refused"},
    };
    for (const auto& row : rows) {
        // The same client is pointed at the answering port first and at the closed one second, so
        // only the kind of failure differs between the rows.
        client->setServiceHost(QStringLiteral("127.0.0.1"), row.port);
        MDividoSignInDlg dialog(client.get());
        dialog.show();
        // A new dialog starts without a failure message, even though the attempt in the row before
        // failed with the same client.
        EXPECT_FALSE(dialog.failureLabel()->isVisible());
        dialog.emailEdit()->setText(QStringLiteral("ann@school.test"));
        dialog.passwordEdit()->setText(QStringLiteral("wrong"));
        QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        ASSERT_TRUE(waitFor(done)) << row.text;
        EXPECT_EQ(dialog.failureLabel()->text(), QString::fromLatin1(row.text));
        EXPECT_TRUE(dialog.failureLabel()->isVisible()) << row.text;
        EXPECT_TRUE(dialog.details()->isVisible()) << row.text;
        EXPECT_EQ(dialog.details()->toggleButton()->text(), QStringLiteral("Details"));
        // The details carry the technical reason. Only one telling word is looked for, in any
        // case, because the rest of the text may vary.
        EXPECT_TRUE(dialog.detailsText()->text().contains(QLatin1String(row.reason), Qt::CaseInsensitive))
            << dialog.detailsText()->text().toStdString();
        // The red fields stay as they were.
        EXPECT_EQ(dialog.passwordEdit()->styleSheet(), QStringLiteral("color: red"));
        // The wrapped text gets the height it needs.
        QApplication::processEvents();
        EXPECT_GE(dialog.failureLabel()->height(),
            dialog.failureLabel()->heightForWidth(dialog.failureLabel()->width()))
            << row.text;
    }
}

// An empty address or password is asked for in the dialog, online or not, and nothing reaches the
// service: a service that took anything would sign the teacher in without a password.
TEST_F(DividoDialogTest, AMissingAddressOrPasswordIsAskedForBeforeAnythingIsSent)
{
    // The last row holds nothing but spaces in the address, which counts as missing just like an
    // empty one.
    const struct
    {
        const char* email;
        const char* password;
    } rows[] = {{"", ""}, {"ann@school.test", ""}, {"", "secret"}, {"   ", "secret"}};
    for (const bool online : {true, false}) {
        // A null manager puts the client offline. The dialog has to ask for the missing entry in
        // that state as well, rather than report a connection failure.
        client->setNetworkAccessManager(online ? &network : nullptr);
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << online << " '" << row.email << "' '" << row.password << "'");
            MDividoSignInDlg dialog(client.get());
            dialog.show();
            dialog.emailEdit()->setText(QString::fromLatin1(row.email));
            dialog.passwordEdit()->setText(QString::fromLatin1(row.password));
            QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
            dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
            // Gives a signal that was queued by the click the chance to arrive, so that the empty
            // spy below means something.
            QCoreApplication::processEvents();
            EXPECT_TRUE(done.isEmpty()) << "the client was not asked";
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.buttonBox()->isEnabled());
            EXPECT_TRUE(dialog.failureLabel()->isVisible());
            EXPECT_EQ(dialog.failureLabel()->text(), MDividoSignInDlg::missingText());
            // The focus goes to the first field that still needs an entry: the address if it is
            // blank once trimmed, otherwise the password. With both empty it is the address.
            EXPECT_EQ(dialog.focusWidget(),
                QString::fromLatin1(row.email).trimmed().isEmpty() ? dialog.emailEdit()
                                                                   : dialog.passwordEdit());
        }
    }
    // The loop above ended with the offline pass, so the network has to be put back before a real
    // sign-in.
    client->setNetworkAccessManager(&network);
    // Asked directly, the client sends nothing either, and a sign-in it holds stays.
    QSignalSpy done(client.get(), &MDividoInterface::doneSignIn);
    client->signIn(QStringLiteral("ann@school.test"), QStringLiteral("secret"));
    ASSERT_TRUE(waitFor(done));
    ASSERT_TRUE(client->isSignedIn());
    // Taken after the one good sign-in, so any request the rows below caused would raise the
    // number.
    const int sent = server.requests.size();
    for (const auto& row : rows) {
        client->signIn(QString::fromLatin1(row.email), QString::fromLatin1(row.password));
        // The awaited count is worked out after signIn() has returned, so this relies on the
        // signal coming later from the event loop. One sent during the call would already be
        // counted, and the wait would be for yet another.
        ASSERT_TRUE(waitFor(done, done.size() + 1)) << row.email;
        EXPECT_FALSE(done.last().first().toBool());
        EXPECT_EQ(client->signInFailure(), MDividoInterface::CredentialsMissing);
        // A refused attempt must not throw away the sign-in that was made before the loop.
        EXPECT_TRUE(client->isSignedIn());
    }
    EXPECT_EQ(server.requests.size(), sent) << "nothing reached the service";
}

TEST_F(DividoDialogTest, SignInDialogLinksOpenTheServicePages)
{
    QList<QUrl> opened;
    // Catches the addresses instead of starting a browser. The opener refers to the local list, so
    // it is taken out again below before that list goes away.
    setHelpUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    MDividoSignInDlg dialog(client.get());
    // Sends the label's own signal, which saves finding the link's place in the text for a mouse
    // click. The labels are found by object name; if one were renamed, nothing would be opened and
    // the count below would be wrong.
    QMetaObject::invokeMethod(dialog.findChild<QLabel*>("signUpLabel"), "linkActivated", Q_ARG(QString, "1"));
    QMetaObject::invokeMethod(dialog.findChild<QLabel*>("aboutLabel"), "linkActivated", Q_ARG(QString, "2"));
    setHelpUrlOpener(nullptr);
    // An assertion that ends the test, because both entries are read by index right after it.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("/signup"));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(opened[1].path().isEmpty());
}

TEST_F(DividoDialogTest, AskingToSignInOffersTheRememberedAddressOnlyWhenWanted)
{
    // The address is stored before the client starts and stays the same for both passes, so only
    // the preference decides what the dialog offers.
    QSettings().setValue("Divido/email", "ann@school.test");
    client->start();
    for (int remember : {1, 0}) {
        preferences().DividoRememberEmail = remember;
        QString shown = QStringLiteral("<no dialog>");
        // askToSignIn() does not return until its dialog is closed, so the look at the dialog has
        // to be scheduled beforehand and runs inside the dialog's event loop. It rejects the
        // dialog, which ends the wait and makes the call return false. Without a sign-in dialog
        // the placeholder text stays and the comparison fails.
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<MDividoSignInDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->emailEdit()->text();
            dialog->reject();
        });
        EXPECT_FALSE(client->askToSignIn());
        EXPECT_EQ(shown, remember ? QStringLiteral("ann@school.test") : QString()) << remember;
    }
}

TEST_F(DividoDialogTest, AddCourseDialogCollectsTheCourse)
{
    client->courses().replaceFromJson(QJsonDocument::fromJson(R"([
        {"courseId":"b","title":"Biology","courseStatus":"ARCHIVED"},
        {"courseId":"a","title":"algebra","courseStatus":"ACTIVE"},
        {"courseId":"x","title":"","courseStatus":"ACTIVE"}])")
                                          .array());
    const QDate today(2021, 9, 1);
    // The date is handed in, so the expected texts do not depend on the day the test is run.
    MDividoAddCourseDlg dialog(client->courses(), nullptr, today);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create New Course"));
    QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    // The last day is 181 days after the start: 1 September plus 181 days is 1 March. Counting the
    // first day, that is 182 days for one semester.
    EXPECT_EQ(dialog.summaryLabel()->text(),
        QStringLiteral("Course good through 3/1/22.  Requires 1 seat/student."));
    dialog.durationCombo()->setCurrentIndex(1);
    // Two semesters are twice 182 days with the first day counted, so 363 days are added and 1
    // September leads to 30 August.
    EXPECT_EQ(dialog.summaryLabel()->text(),
        QStringLiteral("Course good through 8/30/22.  Requires 2 seats/student."));
    // Whole days, whatever the clock changes on the way.
    dialog.startDateEdit()->setDate(QDate(2021, 11, 1));
    EXPECT_EQ(dialog.summaryLabel()->text(),
        QStringLiteral("Course good through %1.  Requires 2 seats/student.")
            .arg(QDate(2021, 11, 1).addDays(363).toString("M/d/yy")));
    EXPECT_EQ(dialog.startDateEdit()->minimumDate(), today);
    // The start can be at most one year ahead of the given day.
    EXPECT_EQ(dialog.startDateEdit()->maximumDate(), QDate(2022, 9, 1));
    dialog.startDateEdit()->setDate(QDate(2021, 8, 1));
    // A date before the minimum is moved up to the minimum instead of being refused.
    EXPECT_EQ(dialog.startDateEdit()->date(), today);

    // One entry for not cloning plus the two courses with a title; the one without a title is left
    // out. An archived course can be cloned too.
    ASSERT_EQ(dialog.cloneCombo()->count(), 3);
    // Sorted without regard to case. A plain comparison of characters would put the capital B
    // before the small a.
    EXPECT_EQ(dialog.cloneCombo()->itemText(1), QStringLiteral("algebra"));
    EXPECT_EQ(dialog.cloneCombo()->itemText(2), QStringLiteral("Biology"));
    EXPECT_TRUE(dialog.cloneCombo()->isEnabled());

    // Two spaces are enough to enable the button, and the title is handed back below exactly as
    // typed, without trimming.
    QTest::keyClicks(dialog.titleEdit(), QStringLiteral("  "));
    EXPECT_TRUE(ok->isEnabled());
    dialog.cloneCombo()->setCurrentIndex(2);
    dialog.open();
    ok->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.courseTitle(), QStringLiteral("  "));
    EXPECT_EQ(dialog.startDate(), today);
    EXPECT_EQ(dialog.numSemesters(), 2);
    // Index 2 showed Biology, so the id that belongs to that course comes back, not its title or
    // its place in the list.
    EXPECT_EQ(dialog.cloneFrom(), QStringLiteral("b"));

    MDividoCourseList none;
    MDividoAddCourseDlg empty(none, nullptr, today);
    // Without courses only the entry for not cloning is left, so there is nothing to choose and
    // the box is disabled. The id to clone from is then empty.
    EXPECT_EQ(empty.cloneCombo()->count(), 1);
    EXPECT_FALSE(empty.cloneCombo()->isEnabled());
    empty.open();
    empty.titleEdit()->setText(QStringLiteral("Algebra"));
    empty.buttonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(empty.cloneFrom().isEmpty());
    EXPECT_EQ(empty.numSemesters(), 1);
}

TEST_F(DividoDialogTest, CourseListLoadsShowsCurrentCoursesAndRestoresTheSelection)
{
    // Two active courses and one future course are to be shown. The archived, the expired and the
    // one with an unknown status are not, which leaves 3 rows of 6.
    courseAnswer = courses({course("c-1", "Algebra", "ACTIVE", 5), course("c-2", "Biology", "FUTURE", 2),
        course("c-3", "Chemistry", "ARCHIVED", 1), course("c-4", "Drama", "ACTIVE", 9),
        course("c-5", "Economics", "EXPIRED", 3), course("c-6", "French", "paused", 4)});
    // Made before the widget, because the widget sends its request while it is being constructed.
    QSignalSpy listed(client.get(), &MDividoInterface::doneUpdateCourseList);
    // Never loaded: the widget asks at once.
    MDividoCourseListWidget widget(client.get());
    // The table stays disabled for as long as the first load is under way.
    EXPECT_FALSE(widget.tableView()->isEnabled());
    ASSERT_TRUE(waitFor(listed));
    EXPECT_TRUE(widget.tableView()->isEnabled());
    // This pointer is used again after the reloads, so the test counts on the widget keeping the
    // same model object and only changing what it holds.
    QAbstractItemModel* shown = widget.tableView()->model();
    ASSERT_EQ(shown->rowCount(), 3);
    // Oldest start first.
    const auto column = [shown](int c) {
        // Reads the texts from top to bottom as displayed, so the result shows the sorting as well
        // as the content.
        QStringList texts;
        for (int row = 0; row < shown->rowCount(); ++row)
            texts << shown->index(row, c).data().toString();
        return texts;
    };
    EXPECT_EQ(column(0), QStringList({"Biology", "Algebra", "Drama"}));
    EXPECT_EQ(shown->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Last Day"));
    widget.tableView()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(column(0), QStringList({"Drama", "Biology", "Algebra"}));
    // Back to the order by start: Biology on the 2nd, Algebra on the 5th, Drama on the 9th. The
    // rows picked next, 0 and 2, are therefore c-2 and c-4.
    widget.tableView()->sortByColumn(1, Qt::AscendingOrder);

    QSignalSpy selectionChanged(&widget, &MDividoCourseListWidget::selectionChanged);
    widget.tableView()->selectRow(0);
    // selectRow() replaces the selection, while this adds a second row to it.
    widget.tableView()->selectionModel()->select(
        shown->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_GE(selectionChanged.size(), 2);
    EXPECT_EQ(widget.selectedCourseIds(), QStringList({"c-2", "c-4"}));

    // After a reload that drops one of them, the other stays selected.
    courseAnswer = courses({course("c-1", "Algebra", "ACTIVE", 5), course("c-2", "Biology", "ARCHIVED", 2),
        course("c-4", "Drama", "ACTIVE", 9)});
    widget.on_refreshButton_clicked();
    ASSERT_TRUE(waitFor(listed, 2));
    EXPECT_EQ(shown->rowCount(), 2);
    // Drama has moved from row 2 to row 1, so the selection has to be restored by course id and
    // not by row number.
    EXPECT_EQ(widget.selectedCourseIds(), QStringList({"c-4"}));

    // A failed reload keeps what was shown and says so.
    courseAnswer = serviceAnswer("500 Internal Server Error", "");
    widget.on_refreshButton_clicked();
    ASSERT_TRUE(waitFor(listed, 3));
    EXPECT_EQ(shown->rowCount(), 2);
    EXPECT_EQ(widget.notice()->text(), QStringLiteral("Refresh failed"));

    // Loaded a moment ago: a second widget does not ask again.
    const int requests = server.requests.size();
    MDividoCourseListWidget second(client.get());
    // Lets a request that was put off to the event loop go out before the requests are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.size(), requests);
    EXPECT_TRUE(second.tableView()->isEnabled());
}

// A refused list is said in words, whoever asked for it, and is never shown as an empty one.
TEST_F(DividoDialogTest, ARefusedCourseListIsToldAndTheHeadingsFit)
{
    courseAnswer = serviceAnswer("500 Internal Server Error", "");
    QSignalSpy listed(client.get(), &MDividoInterface::doneUpdateCourseList);
    MDividoCourseListWidget first(client.get());
    first.show();
    ASSERT_TRUE(waitFor(listed, 1));
    EXPECT_EQ(first.notice()->text(), QStringLiteral("Refresh failed"));
    EXPECT_FALSE(first.notice()->isHidden());
    // The invitation to add a first course must stay away here: after a failed load nobody knows
    // whether there are courses.
    EXPECT_TRUE(first.addFirstClassLabel()->isHidden());

    // A reload asked for by someone else still says what failed.
    courseAnswer = courses({course("c-1", "Algebra", "ACTIVE", 5)});
    // Asked of the client directly, without the widget's refresh button, so the widget learns of
    // the result only through the client.
    client->updateCourseList();
    ASSERT_TRUE(waitFor(listed, 2));
    EXPECT_EQ(first.tableView()->model()->rowCount(), 1);
    courseAnswer = serviceAnswer("500 Internal Server Error", "");
    // The list was loaded a moment ago, so this widget sends no request of its own, and the third
    // signal belongs to the reload on the next line.
    MDividoCourseListWidget second(client.get());
    client->updateCourseList();
    ASSERT_TRUE(waitFor(listed, 3));
    EXPECT_EQ(second.notice()->text(), QStringLiteral("Refresh failed"));
    EXPECT_FALSE(second.notice()->toolTip().isEmpty());

    // Every heading, with the sort arrow, fits its column at the widget's own size.
    QHeaderView* header = second.tableView()->horizontalHeader();
    // The size hint leaves room for the heading's text and sort arrow, so a narrower column would
    // cut them off.
    for (int column = 1; column < 4; ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << header->model()->headerData(column, Qt::Horizontal).toString().toStdString();
}

TEST_F(DividoDialogTest, CourseListFilterColoursAndTheFirstCourseLink)
{
    // Filling the list directly marks it as just loaded, so the widgets made below show it without
    // asking the server.
    client->courses().replaceFromJson(
        QJsonArray({course("c-1", "Algebra 1", "ACTIVE", 5), course("c-2", "Biology", "FUTURE", 2)}));
    MDividoCourseListWidget widget(client.get());
    EXPECT_TRUE(server.requests.isEmpty());
    // isHidden() tells whether the label itself was hidden. isVisible() would be false for each
    // part of this widget, since the widget is never shown.
    EXPECT_TRUE(widget.addFirstClassLabel()->isHidden());
    EXPECT_FALSE(widget.filterEdit()->isHidden());
    const struct
    {
        // The filter finds part of a title in any case, so ALGEBRA matches "Algebra 1". White
        // means no filter, the second colour that something matched, the third that nothing did.
        // The last row checks that emptying the field brings back both courses and the white.
        const char* text;
        int rows;
        const char* colour;
    } rows[] = {{"", 2, "white"}, {"ALGEBRA", 1, "#f5f5ff"}, {"zoology", 0, "#fff5f5"}, {"", 2, "white"}};
    for (const auto& row : rows) {
        widget.filterEdit()->setText(QLatin1String(row.text));
        EXPECT_EQ(widget.tableView()->model()->rowCount(), row.rows) << row.text;
        EXPECT_TRUE(widget.filterEdit()->styleSheet().contains(QStringLiteral("background:") + row.colour))
            << row.text;
        // The closing brace is part of the text looked for, so the colour must be the last thing
        // in its rule.
        EXPECT_TRUE(
            widget.tableView()->styleSheet().contains(QStringLiteral("background-color:") + row.colour + "}"))
            << row.text;
    }

    client->courses().replaceFromJson(QJsonArray({course("c-3", "Old", "ARCHIVED", 1)}));
    MDividoCourseListWidget none(client.get());
    // The list is loaded but holds no current course. That is not a failure, so the invitation
    // appears, the filter has nothing to work on, and no notice is shown.
    EXPECT_FALSE(none.addFirstClassLabel()->isHidden());
    EXPECT_TRUE(none.filterEdit()->isHidden());
    EXPECT_TRUE(none.notice()->isHidden());
}

} // namespace

} // namespace test_mdividodialogs
