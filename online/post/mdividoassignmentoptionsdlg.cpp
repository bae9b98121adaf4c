/*
 * Builds and runs a two-tab dialog that collects question options, courses and dates, and leaves
 * them in members once it is accepted. The constructor builds the widgets, clicks Due Tomorrow to
 * fill the dates, and only then connects the signals that recheck the form. From then on a changed
 * date, a click on the scheduling box or a new course selection leads to updatePostButton, which
 * orders the dates, tests them against the courses and sets the error, the summary and the Post
 * button. Slots named on_..., among them the one that stores the result, are bound by object name
 * at the end of buildForm.
 */
#include "online/post/mdividoassignmentoptionsdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The quoted word is literal text, and AP switches h to the 12-hour clock, so 22:00 is shown as
// 10:00 PM.
const char* const kDateFormat = "dddd, MMMM d, yyyy 'at' h:mm AP";

// This is wall-clock time in the local zone, so results for two successive days need not be
// exactly 24 hours apart when the clocks change.
QDateTime atTenPm(const QDate& day)
{
    return QDateTime(day, QTime(22, 0, 0, 0), Qt::LocalTime);
}

} // namespace

// Only the calendar day of now counts: 00:30 and 23:30 on a Monday both give Tuesday 22:00, which
// is 45.5 or 22.5 hours ahead.
QDateTime dueTomorrowFrom(const QDateTime& now)
{
    return atTenPm(now.date().addDays(1));
}

QDateTime dueFridayFrom(const QDateTime& now)
{
    QDate day = now.date();
    // Qt numbers the days from Monday as 1 to Sunday as 7, so Friday is 5. Adding 7 keeps the
    // remainder from going negative: Saturday gives (5 - 6 + 7) % 7 = 6 days, Wednesday 9 % 7 = 2,
    // and Friday itself 0.
    const int daysToFriday = (Qt::Friday - day.dayOfWeek() + 7) % 7;
    day = day.addDays(daysToFriday);
    // At 22:00 sharp today's deadline counts as gone: Friday 21:59 yields the same evening, Friday
    // 22:00 the evening a week later.
    if (daysToFriday == 0 && now.time() >= QTime(22, 0))
        day = day.addDays(7);
    return atTenPm(day);
}

// The order of the steps matters. updatePostButton writes to m_post, so the preset click, which
// changes the dates, has to come before the dateTimeChanged connections, and m_post must be set
// before the first direct call.
MDividoAssignmentOptionsDlg::MDividoAssignmentOptionsDlg(
    QWidget* parent, MDividoCoursePicker* courses, Clock clock)
    : QDialog(parent)
    , m_clock(std::move(clock))
    , m_courses(courses)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    buildForm();
    // This is click() and not setChecked(), because the slot that fills in the dates hangs on
    // clicked, which setChecked() does not emit. It works here since buildForm has already bound
    // the slots.
    m_dueTomorrow->click();

    // buildForm keeps the button box in a local variable, so it is found again by object name. If
    // the name changes in one place only, the pointer used below is null.
    QDialogButtonBox* buttons = findChild<QDialogButtonBox*>("buttonBox");
    m_post = buttons->button(QDialogButtonBox::Ok);
    m_post->setText(tr("Post"));
    // The action role keeps this button from accepting or rejecting the dialog. As the default
    // button it answers Enter unless another button has the focus, so Enter changes the tab
    // instead of posting.
    m_nextBack = buttons->addButton(tr("Next"), QDialogButtonBox::ActionRole);
    m_nextBack->setDefault(true);
    updateNextBackButton();

    m_errorMsg->setStyleSheet("color:red");
    m_summary->setStyleSheet("color:blue");

    // The picker may come with courses already chosen, and its signal is not connected yet, so the
    // first selection is read by hand before the first check.
    m_selectedCourses = m_courses->selectedCourses();
    updatePostButton();

    for (QDateTimeEdit* edit : {m_start, m_due}) {
        edit->installEventFilter(this);
        // Clicks land on the editor's line edit, which takes them for itself.
        for (QLineEdit* line : edit->findChildren<QLineEdit*>())
            line->installEventFilter(this);
    }

    connect(m_tabs, &QTabWidget::currentChanged, this, &MDividoAssignmentOptionsDlg::updateNextBackButton);
    connect(m_courses, &MDividoCoursePicker::selectionChanged, this,
        &MDividoAssignmentOptionsDlg::selectedCoursesChanged);
    connect(m_nextBack, &QPushButton::clicked, this, &MDividoAssignmentOptionsDlg::nextBackButtonClicked);
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, &MDividoAssignmentOptionsDlg::updatePostButton);
    connect(m_due, &QDateTimeEdit::dateTimeChanged, this, &MDividoAssignmentOptionsDlg::updatePostButton);
    // clicked comes from the user's action, not from setChecked(), so code that ticks the box
    // itself has to call updatePostButton afterwards.
    connect(m_scheduling, &QGroupBox::clicked, this, &MDividoAssignmentOptionsDlg::updatePostButton);
}

MDividoAssignmentOptionsDlg::~MDividoAssignmentOptionsDlg() = default;

// Creates the form's widgets and sets the member pointers to them; m_post and m_nextBack follow in
// the constructor. Parents and layouts take the widgets over, so Qt deletes them with the dialog.
void MDividoAssignmentOptionsDlg::buildForm()
{
    // The name is more than a label: connectSlotsByName looks at the dialog itself too, and
    // on_MDividoAssignmentOptionsDlg_accepted is bound only if the dialog bears exactly this name.
    if (objectName().isEmpty())
        setObjectName("MDividoAssignmentOptionsDlg");
    resize(456, 477);
    setWindowTitle(tr("Post Assignment"));
    auto* layout = new QVBoxLayout(this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabWidget");
    layout->addWidget(m_tabs);

    // ---- Content ----
    auto* content = new QWidget;
    content->setObjectName("contentTab");
    auto* contentLayout = new QVBoxLayout(content);

    auto* variation = new QGroupBox(tr("Variation"), content);
    variation->setObjectName("groupBoxVariation");
    auto* variationLayout = new QVBoxLayout(variation);
    m_sameQuestions = new QRadioButton(tr("Every student gets the same questions"), variation);
    m_sameQuestions->setObjectName("sameQuestions");
    // This comes before toggled is connected, so it enables nothing by itself; the scramble boxes
    // below start enabled anyway, which matches this choice.
    m_sameQuestions->setChecked(true);
    variationLayout->addWidget(m_sameQuestions);
    auto* sub = new QVBoxLayout;
    sub->setObjectName("subchoicesLayout");
    sub->setContentsMargins(16, 0, 0, 0);
    m_scrambleQuestions = new QCheckBox(tr("Scramble questions within each set"), variation);
    m_scrambleQuestions->setObjectName("scrambleQuestions");
    m_scrambleChoices = new QCheckBox(tr("Scramble choices for each question"), variation);
    m_scrambleChoices->setObjectName("scrambleChoices");
    sub->addWidget(m_scrambleQuestions);
    sub->addWidget(m_scrambleChoices);
    variationLayout->addLayout(sub);
    m_differentQuestions = new QRadioButton(tr("Students get different questions"), variation);
    m_differentQuestions->setObjectName("differentQuestions");
    variationLayout->addWidget(m_differentQuestions);
    auto* group = new QButtonGroup(this);
    group->setObjectName("buttonGroup");
    group->addButton(m_sameQuestions);
    group->addButton(m_differentQuestions);
    contentLayout->addWidget(variation);

    m_additionalBox = new QGroupBox(tr("Additional Questions"), content);
    m_additionalBox->setObjectName("groupBoxAdditionalQuestions");
    auto* additionalLayout = new QVBoxLayout(m_additionalBox);
    m_askAdditional = new QCheckBox(
        tr("Give additional questions to students until they get a certain number correct"), m_additionalBox);
    m_askAdditional->setObjectName("askAdditionalQuestions");
    m_askAdditional->setToolTip(tr(
        "After asking all of the questions in the question set, if a student didn't get a certain number "
        "correct, then give them additional questions until they have gotten that many correct.\n\nFor "
        "example, with a question set with 10 questions and a target of \"80% of designed length,\" students "
        "will be given the first 10 questions.  If they didn't get 8 right, they will receive more until "
        "they "
        "have gotten 8 right."));
    additionalLayout->addWidget(m_askAdditional);
    auto* percentRow = new QHBoxLayout;
    percentRow->setObjectName("percentRequiredLayout");
    percentRow->setContentsMargins(16, 0, 0, 0);
    m_percentRequired = new QSpinBox(m_additionalBox);
    m_percentRequired->setObjectName("percentRequired");
    // toggled fires only on a change, so the disabled state that goes with the unticked box has to
    // be set by hand. The same holds for the label and for the choice delay below.
    m_percentRequired->setEnabled(false);
    m_percentRequired->setRange(1, 100);
    m_percentRequired->setValue(90);
    m_percentRequired->setSuffix("%");
    m_labelPercent = new QLabel(tr("of designed length"), m_additionalBox);
    m_labelPercent->setObjectName("labelPercent");
    m_labelPercent->setEnabled(false);
    percentRow->addWidget(m_percentRequired);
    percentRow->addWidget(m_labelPercent, 1);
    additionalLayout->addLayout(percentRow);
    contentLayout->addWidget(m_additionalBox);

    auto* optionsBox = new QGroupBox(tr("Options"), content);
    optionsBox->setObjectName("groupBoxOptions");
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    auto* delayRow = new QHBoxLayout;
    m_delayChoices = new QCheckBox(tr("Delay showing the choices"), optionsBox);
    m_delayChoices->setObjectName("delayAppearanceOfChoices");
    m_delayChoices->setToolTip(tr(
        "The choices for each question will remain hidden for a brief period after the question appears to "
        "encourage students to just solve each question directly and not to use multiple-choice test-taking "
        "strategies."));
    m_choiceDelay = new QSpinBox(optionsBox);
    m_choiceDelay->setObjectName("choiceDelay");
    m_choiceDelay->setEnabled(false);
    m_choiceDelay->setRange(1, 600);
    m_choiceDelay->setValue(10);
    m_choiceDelay->setSuffix(tr(" seconds"));
    delayRow->addWidget(m_delayChoices);
    delayRow->addWidget(m_choiceDelay);
    delayRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    optionsLayout->addLayout(delayRow);
    m_hideAnswers = new QCheckBox(tr("Answers hidden until after due date"), optionsBox);
    m_hideAnswers->setObjectName("hideAnswers");
    optionsLayout->addWidget(m_hideAnswers);
    contentLayout->addWidget(optionsBox);
    contentLayout->addSpacerItem(new QSpacerItem(20, 87, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_tabs->addTab(content, tr("Content"));

    // ---- Courses ----
    auto* coursesTab = new QWidget;
    coursesTab->setObjectName("coursesTab");
    auto* coursesLayout = new QVBoxLayout(coursesTab);
    coursesLayout->setSpacing(6);
    coursesLayout->setContentsMargins(9, 9, 9, 9);
    // The picker is used without a null check. As a child of the tab page it is deleted with the
    // dialog, so it must live on the heap and the caller must not delete it later.
    m_courses->setParent(coursesTab);
    m_courses->setObjectName("coursesWidget");
    m_courses->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    coursesLayout->addWidget(m_courses, 1);

    m_scheduling = new QGroupBox(tr("Set the start date and due date"), coursesTab);
    m_scheduling->setObjectName("schedulingGroupBox");
    // The tick decides whether the assignment has dates at all. Unticking the box also disables
    // the presets and editors inside it.
    m_scheduling->setCheckable(true);
    m_scheduling->setChecked(true);
    auto* schedulingLayout = new QVBoxLayout(m_scheduling);
    schedulingLayout->setSpacing(6);
    schedulingLayout->setContentsMargins(9, 9, 9, 9);
    auto* presets = new QHBoxLayout;
    auto* presetGroup = new QButtonGroup(this);
    presetGroup->setObjectName("dueDatePresetsButtonGroup");
    // The button parameter is a reference to a member pointer, which the lambda sets. The name has
    // to fit the matching on_..._clicked slot, as nothing else links the two. dueCustom has no
    // such slot, so a click on it leaves the dates alone.
    auto preset = [&](QPushButton*& button, const char* name, const QString& text) {
        button = new QPushButton(text, m_scheduling);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        presetGroup->addButton(button);
        presets->addWidget(button);
    };
    preset(m_dueIn30Min, "dueIn30Min", tr("Due in 30 minutes"));
    preset(m_dueTomorrow, "dueTomorrow", tr("Due Tomorrow"));
    preset(m_dueFriday, "dueFriday", tr("Due Friday"));
    preset(m_dueCustom, "dueCustom", tr("Custom"));
    schedulingLayout->addLayout(presets);
    auto* grid = new QGridLayout;
    auto* startLabel = new QLabel(tr("Start date"), m_scheduling);
    startLabel->setObjectName("label_2");
    auto* dueLabel = new QLabel(tr("Due date"), m_scheduling);
    dueLabel->setObjectName("label_3");
    m_start = new QDateTimeEdit(m_scheduling);
    m_start->setObjectName("startDateTimeEdit");
    m_due = new QDateTimeEdit(m_scheduling);
    m_due->setObjectName("dueDateTimeEdit");
    for (QDateTimeEdit* edit : {m_start, m_due}) {
        edit->setCalendarPopup(true);
        edit->setTimeSpec(Qt::LocalTime);
        edit->setDisplayFormat(kDateFormat);
    }
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(m_start, 0, 1);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addWidget(dueLabel, 1, 0);
    grid->addWidget(m_due, 1, 1);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    schedulingLayout->addLayout(grid);
    coursesLayout->addWidget(m_scheduling);
    m_errorMsg = new QLabel(coursesTab);
    m_errorMsg->setObjectName("errorMsg");
    // Rich text makes the More link of updatePostButton clickable, and its click arrives at
    // on_errorMsg_linkActivated. Whatever is put into this label is therefore read as HTML.
    m_errorMsg->setTextFormat(Qt::RichText);
    coursesLayout->addWidget(m_errorMsg);
    m_tabs->addTab(coursesTab, tr("Courses"));
    m_tabs->setCurrentIndex(0);

    // ---- Bottom row ----
    auto* bottom = new QHBoxLayout;
    m_summary = new QLabel(tr("Posting to assignment bank only"), this);
    m_summary->setObjectName("summary");
    bottom->addWidget(m_summary);
    bottom->addSpacerItem(new QSpacerItem(0, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName("buttonBox");
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Disabling a widget leaves its tick or number as it was, so the earlier setting is back when
    // the governing option is turned on again.
    connect(m_sameQuestions, &QRadioButton::toggled, m_scrambleQuestions, &QWidget::setEnabled);
    connect(m_sameQuestions, &QRadioButton::toggled, m_scrambleChoices, &QWidget::setEnabled);
    connect(m_askAdditional, &QCheckBox::toggled, m_percentRequired, &QWidget::setEnabled);
    connect(m_askAdditional, &QCheckBox::toggled, m_labelPercent, &QWidget::setEnabled);
    connect(m_delayChoices, &QCheckBox::toggled, m_choiceDelay, &QWidget::setEnabled);

    setTabOrder(m_tabs, m_sameQuestions);
    // Each step links one widget to the next, so the order of the array is the Tab order. The due
    // date is reached before the start date, although it stands below it.
    QWidget* order[] = {m_sameQuestions, m_scrambleQuestions, m_scrambleChoices, m_differentQuestions,
        m_askAdditional, m_percentRequired, m_delayChoices, m_choiceDelay, m_hideAnswers, m_scheduling,
        m_dueIn30Min, m_dueTomorrow, m_dueFriday, m_dueCustom, m_due, m_start};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);

    // This has to follow the creation and naming of the widgets: it searches the existing children
    // by object name, and a widget added later would not be bound.
    QMetaObject::connectSlotsByName(this);
}

// An empty std::function tests false, so a dialog made without a clock uses the system's local
// time.
QDateTime MDividoAssignmentOptionsDlg::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Switches both options that need newly generated questions, and explains the disabled state in a
// tooltip; an empty tip removes it. Only the enabled state and the tip change, not what is ticked.
void MDividoAssignmentOptionsDlg::setAdditionalQuestionsAvailable(bool available)
{
    const QString tip
        = available ? QString() : tr("No question sets are capable to generating additional questions");
    for (QWidget* w : {static_cast<QWidget*>(m_additionalBox), static_cast<QWidget*>(m_differentQuestions)}) {
        w->setEnabled(available);
        w->setToolTip(tip);
    }
}

// Moves the presets to Custom when the user clicks, types or turns the wheel in a date editor.
// setChecked() emits no clicked, so no preset slot runs and the dates stay. The event is not
// consumed, so the editor still handles it.
bool MDividoAssignmentOptionsDlg::eventFilter(QObject* object, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel) {
        for (QDateTimeEdit* edit : {m_start, m_due})
            if (object == edit || (object && object->parent() == edit))
                m_dueCustom->setChecked(true);
    }
    return QDialog::eventFilter(object, event);
}

void MDividoAssignmentOptionsDlg::updateNextBackButton()
{
    m_nextBack->setText(m_tabs->currentIndex() == 0 ? tr("Next") : tr("Back"));
}

// This relies on there being just two tabs. The caption is not touched here, as it follows through
// currentChanged.
void MDividoAssignmentOptionsDlg::nextBackButtonClicked()
{
    m_tabs->setCurrentIndex(m_tabs->currentIndex() == 0 ? 1 : 0);
}

// One reading of the clock serves both dates, so the due time is computed as 1800 seconds, or 30
// minutes, after the very time given to the start editor.
void MDividoAssignmentOptionsDlg::on_dueIn30Min_clicked()
{
    const QDateTime t = now();
    m_start->setDateTime(t);
    m_due->setDateTime(t.addSecs(1800));
}

void MDividoAssignmentOptionsDlg::on_dueTomorrow_clicked()
{
    const QDateTime t = now();
    m_start->setDateTime(t);
    m_due->setDateTime(dueTomorrowFrom(t));
}

void MDividoAssignmentOptionsDlg::on_dueFriday_clicked()
{
    const QDateTime t = now();
    m_start->setDateTime(t);
    m_due->setDateTime(dueFridayFrom(t));
}

// Returns the titles of the courses that do not hold the whole span from start to due. The bounds
// are inclusive: for a course from day 10 to day 20, days 10 to 20 fit, while 9 to 15 and 15 to 21
// do not. The selection is read afresh from the picker, which is why the method is not const.
QStringList MDividoAssignmentOptionsDlg::coursesOutsideDates()
{
    const QDateTime s = m_start->dateTime();
    const QDateTime d = m_due->dateTime();
    m_selectedCourses = m_courses->selectedCourses();
    QStringList outside;
    for (const MDividoCourseRef& c : qAsConst(m_selectedCourses))
        if (s < c.startDate || c.expirationDate < d)
            outside.append(c.title);
    return outside;
}

// Tells how the dates miss the first selected course; the list must not be empty. For a course
// from day 10 to day 20, days 8 to 12 start too early, 18 to 22 end too late, 5 to 8 lie before it
// and 22 to 25 after it. Days 5 to 25 enclose it and give an empty string, which makes
// updatePostButton use the general message.
QString MDividoAssignmentOptionsDlg::singleCourseMessage() const
{
    const QDateTime s = m_start->dateTime();
    const QDateTime d = m_due->dateTime();
    const QDateTime cs = m_selectedCourses.first().startDate;
    const QDateTime ce = m_selectedCourses.first().expirationDate;
    if (s < cs && d >= cs && d <= ce)
        return tr("Assignment start date is before course starts.");
    if (d > ce && s >= cs && s <= ce)
        return tr("Assignment due date is after course ends.");
    if (d < cs)
        return tr("Assignment due date is before course starts.");
    if (s > ce)
        return tr("Assignment starts after course ends.");
    // The course lies inside the assignment's dates: the general message says so.
    return QString();
}

// Post is refused in one case only: scheduling is ticked and at least one selected course does not
// hold the dates.
void MDividoAssignmentOptionsDlg::updatePostButton()
{
    // Dates in the wrong order are exchanged, not refused: start 15:00 with due 14:00 becomes
    // 14:00 to 15:00. The blockers keep the two setDateTime calls from re-entering this method
    // while only one of the dates has been replaced.
    if (m_due->dateTime() < m_start->dateTime()) {
        const QSignalBlocker blockStart(m_start);
        const QSignalBlocker blockDue(m_due);
        const QDateTime start = m_start->dateTime();
        m_start->setDateTime(m_due->dateTime());
        m_due->setDateTime(start);
    }
    bool ok = false;
    // Clearing this on each pass means that details() holds text only while the general message is
    // shown.
    m_details.clear();
    if (m_scheduling->isChecked()) {
        // With no course selected there is nothing to test against, so the dates pass whatever
        // they are.
        const QStringList outside = m_selectedCourses.isEmpty() ? QStringList() : coursesOutsideDates();
        if (outside.isEmpty()) {
            m_errorMsg->clear();
            ok = true;
        } else if (m_selectedCourses.size() == 1 && !singleCourseMessage().isEmpty()) {
            m_errorMsg->setText(singleCourseMessage());
        } else {
            m_errorMsg->setText(tr("Assignment dates are incompatible with the selected courses. &nbsp;<a "
                                   "href=\"1\">More...</a>"));
            // The heading ends with the line break and indent for the first title, and join puts
            // the same before the others. A single title can also occur with several courses
            // selected, when just one of them is outside.
            m_details
                = (outside.size() == 1
                          ? tr("The assignment start date and due date do not occur during this course:\n   ")
                          : tr("The assignment start date and due date do not occur during these "
                               "courses:\n   "))
                + outside.join("\n   ");
        }
    } else {
        m_errorMsg->clear();
        ok = true;
    }
    // The count fills %n and picks the plural form in a translation. While the dates are refused
    // the summary is emptied, so that it does not announce a posting beside the error.
    if (ok)
        m_summary->setText(m_selectedCourses.isEmpty()
                ? tr("Posting to assignment bank only")
                : tr("Posting to %n class(es)", nullptr, m_selectedCourses.size()));
    else
        m_summary->clear();
    // Disabling the box does not untick it, so isChecked() still gives the last choice.
    m_scheduling->setEnabled(!m_selectedCourses.isEmpty());
    m_post->setEnabled(ok);
}

// The copy has to be renewed before the check, because updatePostButton uses it to decide whether
// there are courses to test.
void MDividoAssignmentOptionsDlg::selectedCoursesChanged()
{
    m_selectedCourses = m_courses->selectedCourses();
    updatePostButton();
}

// The link target is ignored, as the message holds a single link.
void MDividoAssignmentOptionsDlg::on_errorMsg_linkActivated(const QString&)
{
    if (!m_details.isEmpty())
        QMessageBox::information(this, QString(), m_details, QMessageBox::Ok);
}

// Copies the widgets into the members behind startDate(), dueDate() and options(). It runs on the
// dialog's accepted signal, so after a cancel those members are left as they were.
void MDividoAssignmentOptionsDlg::on_MDividoAssignmentOptionsDlg_accepted()
{
    if (m_scheduling->isChecked()) {
        m_startDate = m_start->dateTime();
        m_dueDate = m_due->dateTime();
    } else {
        // Null date-times mark an assignment without a schedule.
        m_startDate = QDateTime();
        m_dueDate = QDateTime();
    }
    // The ticks are taken as they stand, even if the choice of different questions has disabled
    // these boxes.
    m_options.scrambleQuestions = m_scrambleQuestions->isChecked();
    m_options.scrambleChoices = m_scrambleChoices->isChecked();
    m_options.delayChoices = m_delayChoices->isChecked();
    // The number of seconds is handed over only when the delay is wanted; otherwise m_options
    // keeps the delay it had.
    if (m_options.delayChoices)
        m_options.setChoiceDelay(m_choiceDelay->value());
    m_options.askAdditionalQuestions = m_askAdditional->isChecked();
    // The spin box already limits the value to 1 to 100; the clamp repeats that range for the
    // stored option.
    m_options.percentRequired = qBound(1, m_percentRequired->value(), 100);
    m_options.content = m_sameQuestions->isChecked() ? 0 : 1;
    m_options.hideAnswers = m_hideAnswers->isChecked();
}
