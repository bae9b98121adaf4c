// The posting options dialog on a fixed clock: the due presets, the exchange of reversed dates,
// the course date rules and their messages, Post enabling, the Custom preset on a click into a date,
// and what acceptance hands back.
#include "online/post/mdividoassignmentoptionsdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace test_mdividopostoptions {

namespace {

// Drives the posting options dialog through its child widgets and checks what it shows and hands
// back. Each test builds a Dialog around a course table and a clock that returns one fixed time,
// selects table rows or operates widgets, then reads the editors, the error line, the summary and
// the Post button. The selected courses and the two dates together decide the error text, and that
// decides whether Post can be clicked. Expected dates are constants or offsets from the fixed
// time, so the day of the run does not matter.
QDateTime at(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// Wednesday 6 May 2026, 10:00.
const QDateTime kNow = at(2026, 5, 6, 10, 0);

struct Dialog
{
    explicit Dialog(const QList<MDividoCourseRef>& courses = {}, QDateTime now = kNow)
        : table(new MDividoCourseTable)
    {
        // The table gets its courses before the dialog is built on it, so the dialog's constructor
        // already finds them there.
        table->setCourses(courses);
        // The clock keeps its own copy of now, because the parameter ends with this constructor
        // while the dialog can ask for the time later.
        dlg = std::make_unique<MDividoAssignmentOptionsDlg>(nullptr, table, [now] { return now; });
    }
    // T may be a base class of the widget, such as QWidget, but a right name with an unrelated
    // type finds nothing. The miss is reported with the name and does not stop the test.
    template <class T> T* find(const char* name) const
    {
        T* w = dlg->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // start() and due() read the editors. The dialog's own startDate() and dueDate() answer
    // differently: they are invalid after acceptance without a schedule.
    QDateTime start() const { return find<QDateTimeEdit>("startDateTimeEdit")->dateTime(); }
    QDateTime due() const { return find<QDateTimeEdit>("dueDateTimeEdit")->dateTime(); }
    QPushButton* post() const { return find<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok); }
    QString error() const { return find<QLabel>("errorMsg")->text(); }
    QString summary() const { return find<QLabel>("summary")->text(); }
    // Replaces the selection instead of adding to it. Rows widens the index in column 0 to the
    // whole row, and Select without clearing lets the rows add up, so {0, 2} ends with both rows
    // selected.
    void select(std::initializer_list<int> rows)
    {
        table->table()->clearSelection();
        for (int row : rows)
            table->table()->selectionModel()->select(table->table()->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    MDividoCourseTable* table;
    std::unique_ptr<MDividoAssignmentOptionsDlg> dlg;
};

// The id is built from the title, so "Algebra" can be recognised later as "id-Algebra"; courses in
// one dialog need different titles to stay distinct.
MDividoCourseRef course(const char* title, QDateTime start, QDateTime end)
{
    return {QString("id-") + title, title, start, end};
}

} // namespace

// One dialog per row goes through the presets in turn: the one chosen on opening, then Friday,
// then 30 minutes. Each due date must follow from the clock alone, not from the preset before it.
TEST(DividoPostOptions, DuePresetsFollowTheirNames)
{
    struct Case
    {
        const char* what;
        QDateTime now;
        QDateTime tomorrow;
        // The next Friday at 22:00 that is still ahead: at 9:00 on Friday 8 May it is the same
        // evening, at 22:30 it has passed and becomes 15 May.
        QDateTime friday;
    };
    // 31 December 2026 is a Thursday, so tomorrow and the next Friday are both 1 January 2027; the
    // row checks that month and year roll over.
    const Case cases[] = {
        {"Wednesday", kNow, at(2026, 5, 7, 22, 0), at(2026, 5, 8, 22, 0)},
        {"Thursday", at(2026, 5, 7, 9, 0), at(2026, 5, 8, 22, 0), at(2026, 5, 8, 22, 0)},
        {"Friday morning", at(2026, 5, 8, 9, 0), at(2026, 5, 9, 22, 0), at(2026, 5, 8, 22, 0)},
        {"Friday night", at(2026, 5, 8, 22, 30), at(2026, 5, 9, 22, 0), at(2026, 5, 15, 22, 0)},
        {"Saturday", at(2026, 5, 9, 12, 0), at(2026, 5, 10, 22, 0), at(2026, 5, 15, 22, 0)},
        {"last day of the year", at(2026, 12, 31, 23, 30), at(2027, 1, 1, 22, 0), at(2027, 1, 1, 22, 0)},
    };
    for (const Case& c : cases) {
        // The presets only take effect while a course is selected: with none the schedule is off.
        Dialog d({course("Algebra", c.now.addDays(-30), c.now.addDays(30))}, c.now);
        d.select({0});
        // Opening clicks "Due Tomorrow".
        EXPECT_EQ(d.start(), c.now) << c.what;
        EXPECT_EQ(d.due(), c.tomorrow) << c.what;
        EXPECT_TRUE(d.find<QPushButton>("dueTomorrow")->isChecked()) << c.what;
        d.find<QPushButton>("dueFriday")->click();
        EXPECT_EQ(d.due(), c.friday) << c.what;
        // Half an hour is 1800 seconds; in the last row 23:30 becomes midnight of the new year.
        d.find<QPushButton>("dueIn30Min")->click();
        EXPECT_EQ(d.due(), c.now.addSecs(1800)) << c.what;
        // The presets move only the due date, so the start is still the clock's time after all
        // three.
        EXPECT_EQ(d.start(), c.now) << c.what;
    }
}

TEST(DividoPostOptions, ReversedDatesAreExchanged)
{
    // The due date is set to 4 May, 10:00, before the start on 6 May, 10:00. The two change
    // places: the start becomes 4 May and the due date 6 May. The exchange needs no selected
    // course.
    Dialog d;
    auto* due = d.find<QDateTimeEdit>("dueDateTimeEdit");
    due->setDateTime(kNow.addDays(-2));
    EXPECT_EQ(d.start(), kNow.addDays(-2));
    EXPECT_EQ(d.due(), kNow);
}

TEST(DividoPostOptions, CourseDateRules)
{
    // The due date the dialog opens with for kNow. The assignment therefore runs from 6 May, 10:00
    // to 7 May, 22:00, and the course dates below are placed around that span.
    const QDateTime dueDefault = at(2026, 5, 7, 22, 0);
    struct Case
    {
        const char* what;
        QDateTime courseStart, courseEnd;
        QString error;
    };
    // One end outside the course gives a message of its own. In the last row the course runs from
    // 6 May, 11:00 to 7 May, 21:00, so both ends fall outside and the general message with its
    // link appears.
    const Case cases[] = {
        {"inside", kNow.addDays(-30), kNow.addDays(30), ""},
        {"course starts next week", kNow.addDays(7), kNow.addDays(60),
            "Assignment due date is before course starts."},
        {"course starts between the dates", kNow.addSecs(3600), kNow.addDays(60),
            "Assignment start date is before course starts."},
        {"course ends between the dates", kNow.addDays(-60), kNow.addSecs(3600),
            "Assignment due date is after course ends."},
        {"course ended", kNow.addDays(-60), kNow.addDays(-1), "Assignment starts after course ends."},
        {"course inside the assignment", kNow.addSecs(3600), dueDefault.addSecs(-3600),
            "Assignment dates are incompatible with the selected courses. &nbsp;<a href=\"1\">More...</a>"},
    };
    for (const Case& c : cases) {
        Dialog d({course("Algebra", c.courseStart, c.courseEnd)});
        d.select({0});
        EXPECT_EQ(d.error(), c.error) << c.what;
        EXPECT_EQ(d.post()->isEnabled(), c.error.isEmpty()) << c.what;
        // Summary and error exclude each other: exactly one of them has text.
        EXPECT_EQ(d.summary().isEmpty(), !c.error.isEmpty()) << c.what;
        // An error blocks Post but not the schedule, so the dates can still be corrected.
        EXPECT_TRUE(d.find<QGroupBox>("schedulingGroupBox")->isEnabled()) << c.what;
    }
}

TEST(DividoPostOptions, NoCourseSeveralCoursesAndDetails)
{
    // Geometry ended on 26 April, before the assignment starts; the other two courses contain the
    // whole span.
    Dialog d({course("Algebra", kNow.addDays(-30), kNow.addDays(30)),
        course("Geometry", kNow.addDays(-90), kNow.addDays(-10)),
        course("Statistics", kNow.addDays(-30), kNow.addDays(90))});
    EXPECT_EQ(d.summary(), "Posting to assignment bank only");
    EXPECT_FALSE(d.find<QGroupBox>("schedulingGroupBox")->isEnabled());
    EXPECT_TRUE(d.post()->isEnabled());

    // A row selected in every column is one course.
    d.select({0, 2});
    EXPECT_EQ(d.dlg->findChild<MDividoCoursePicker*>("coursesWidget")->selectedCourses().size(), 2);
    EXPECT_TRUE(d.post()->isEnabled());
    EXPECT_TRUE(d.summary().startsWith("Posting to 2 class")) << d.summary().toStdString();

    // One unsuitable course is enough to block Post, though Algebra fits. With several courses the
    // general message is used, and the details name only the course that fails.
    d.select({0, 1});
    EXPECT_FALSE(d.post()->isEnabled());
    EXPECT_TRUE(d.error().startsWith("Assignment dates are incompatible"));
    EXPECT_EQ(d.dlg->details(),
        "The assignment start date and due date do not occur during this course:\n   Geometry");
    QString shown;
    // The timer must be set before the link is activated: the message box holds up that call until
    // it is closed, and the timer fires inside the box's own event loop to read and close it.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    // Emits the label's signal by name with the "1" that the link in the error text carries. The
    // call returns after the box has closed, so shown is filled by then.
    QMetaObject::invokeMethod(d.find<QLabel>("errorMsg"), "linkActivated", Q_ARG(QString, "1"));
    EXPECT_EQ(shown, d.dlg->details());

    // Without the schedule the dates do not matter.
    auto* scheduling = d.find<QGroupBox>("schedulingGroupBox");
    scheduling->setChecked(false);
    // QGroupBox does not emit clicked when setChecked is called from code, so the signal a user's
    // click would send is emitted by hand.
    emit scheduling->clicked(false);
    EXPECT_TRUE(d.post()->isEnabled());
    EXPECT_TRUE(d.error().isEmpty());
}

TEST(DividoPostOptions, ClickingIntoADateChoosesCustom)
{
    Dialog d;
    d.find<QTabWidget>("tabWidget")->setCurrentIndex(1);
    d.dlg->show();
    auto* start = d.find<QDateTimeEdit>("startDateTimeEdit");
    const QDateTime before = d.start();
    // A click in the text of a date lands on the line edit inside the QDateTimeEdit, not on the
    // editor itself, so the event goes to that child.
    QTest::mouseClick(start->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_TRUE(d.find<QPushButton>("dueCustom")->isChecked());
    EXPECT_EQ(d.start(), before);
    d.find<QPushButton>("dueTomorrow")->click();
    auto* due = d.find<QDateTimeEdit>("dueDateTimeEdit");
    // Shift alone edits nothing, so the key press itself, not a changed date, has to choose
    // Custom.
    QTest::keyClick(due, Qt::Key_Shift);
    EXPECT_TRUE(d.find<QPushButton>("dueCustom")->isChecked());
}

TEST(DividoPostOptions, AcceptanceHandsBackTheChoices)
{
    Dialog d({course("Algebra", kNow.addDays(-30), kNow.addDays(30))});
    auto* tabs = d.find<QTabWidget>("tabWidget");
    QPushButton* nextBack = nullptr;
    // The button is looked up once by its first text and the pointer kept, since the same button
    // reads "Back" on the second tab.
    for (QAbstractButton* b : d.find<QDialogButtonBox>("buttonBox")->buttons())
        if (b->text() == "Next")
            nextBack = qobject_cast<QPushButton*>(b);
    ASSERT_NE(nextBack, nullptr);
    EXPECT_EQ(d.post()->text(), "Post");
    nextBack->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(nextBack->text(), "Back");

    d.find<QCheckBox>("scrambleQuestions")->setChecked(true);
    d.find<QCheckBox>("askAdditionalQuestions")->setChecked(true);
    EXPECT_TRUE(d.find<QSpinBox>("percentRequired")->isEnabled());
    // A QSpinBox holds its value within its range, so 150 comes back as 100 in the options.
    d.find<QSpinBox>("percentRequired")->setValue(150);
    d.find<QCheckBox>("delayAppearanceOfChoices")->setChecked(true);
    d.find<QSpinBox>("choiceDelay")->setValue(45);
    // Choosing different questions disables the scramble box but keeps its check mark, so
    // scrambleQuestions is still true in the accepted options.
    d.find<QRadioButton>("differentQuestions")->setChecked(true);
    EXPECT_FALSE(d.find<QCheckBox>("scrambleQuestions")->isEnabled());
    d.select({0});
    d.post()->click();
    EXPECT_EQ(d.dlg->result(), QDialog::Accepted);
    const MDividoAssignmentOptions& o = d.dlg->options();
    EXPECT_EQ(o.content, 1);
    EXPECT_TRUE(o.scrambleQuestions);
    EXPECT_TRUE(o.askAdditionalQuestions);
    EXPECT_EQ(o.percentRequired, 100);
    EXPECT_TRUE(o.delayChoices);
    EXPECT_EQ(o.choiceDelay, 45);
    EXPECT_FALSE(o.hideAnswers);
    // Neither date was touched, so these are the opening values: the clock's time and the Due
    // Tomorrow preset.
    EXPECT_EQ(d.dlg->startDate(), kNow);
    EXPECT_EQ(d.dlg->dueDate(), at(2026, 5, 7, 22, 0));
    ASSERT_EQ(d.dlg->selectedCourses().size(), 1);
    EXPECT_EQ(d.dlg->selectedCourses()[0].courseId, "id-Algebra");

    // Unscheduled: no dates.  Escape rejects.
    Dialog u;
    // Here setChecked is enough without the signal: Post is already enabled with no course
    // selected, and an invalid QDateTime stands for no date.
    u.find<QGroupBox>("schedulingGroupBox")->setChecked(false);
    u.post()->click();
    EXPECT_FALSE(u.dlg->startDate().isValid());
    EXPECT_FALSE(u.dlg->dueDate().isValid());
    Dialog e;
    e.dlg->show();
    QTest::keyClick(e.dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(e.dlg->result(), QDialog::Rejected);
}

TEST(DividoPostOptions, AdditionalQuestionsUnavailable)
{
    Dialog d;
    d.dlg->setAdditionalQuestionsAvailable(false);
    // One name is a group box and the other a radio button, so both are looked up as plain
    // QWidget.
    for (const char* name : {"groupBoxAdditionalQuestions", "differentQuestions"}) {
        auto* w = d.find<QWidget>(name);
        EXPECT_FALSE(w->isEnabled()) << name;
        EXPECT_EQ(w->toolTip(), "No question sets are capable to generating additional questions") << name;
    }
    // Making them available again must also remove the tooltip, or it would go on giving a reason
    // that no longer holds.
    d.dlg->setAdditionalQuestionsAvailable(true);
    EXPECT_TRUE(d.find<QWidget>("differentQuestions")->toolTip().isEmpty());
}

} // namespace test_mdividopostoptions
