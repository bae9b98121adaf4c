/*
 * Builds the course creation dialog in code and copies its fields into plain members when it is
 * accepted. The constructor sets the object names first, because the title and accepted slots are
 * connected by name, then the limits and the clone list, and last the handlers that keep the
 * summary line current. The getters for the values are meaningful only after acceptance, since
 * nothing is copied before.
 */
#include "online/service/mdividoaddcoursedlg.h"

#include "online/service/mdividocourse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The spare space is shared one part to the gap and two to the field. The row has no parent until
// the caller adds it to a layout.
QHBoxLayout* labelledRow(const char* name, QLabel* label, QWidget* field)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(field, 2);
    return row;
}

} // namespace

MDividoAddCourseDlg::MDividoAddCourseDlg(const MDividoCourseList& courses, QWidget* parent, const QDate& today)
    : MFixedSizeDialog(parent)
{
    // connectSlotsByName finds the accepted slot through this name, so it must match the middle of
    // on_MDividoAddCourseDlg_accepted.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MDividoAddCourseDlg"));
    resize(302, 196);
    setWindowTitle(tr("Create New Course"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));

    m_titleEdit = new QLineEdit(this);
    // on_title_textChanged is connected through this name; renaming the field would leave the OK
    // button disabled.
    m_titleEdit->setObjectName(QStringLiteral("title"));
    m_titleEdit->setPlaceholderText(tr("Title"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    titleRow->addWidget(m_titleEdit);
    inner->addLayout(titleRow);

    auto* startLabel = new QLabel(tr("Start Date:"), this);
    startLabel->setObjectName(QStringLiteral("label"));
    m_startDateEdit = new QDateEdit(this);
    m_startDateEdit->setObjectName(QStringLiteral("startDate"));
    m_startDateEdit->setCalendarPopup(true);
    inner->addLayout(labelledRow("horizontalLayout", startLabel, m_startDateEdit));

    auto* durationLabel = new QLabel(tr("Duration:"), this);
    durationLabel->setObjectName(QStringLiteral("label_3"));
    m_duration = new QComboBox(this);
    m_duration->setObjectName(QStringLiteral("duration"));
    m_duration->addItems({tr("One semester (26 weeks)"), tr("Two semesters (52 weeks)")});
    inner->addLayout(labelledRow("horizontalLayout_2", durationLabel, m_duration));

    m_cloneLabel = new QLabel(tr("Clone from:"), this);
    m_cloneLabel->setObjectName(QStringLiteral("cloneLabel"));
    m_cloneCombo = new QComboBox(this);
    m_cloneCombo->setObjectName(QStringLiteral("cloneComboBox"));
    // Stays at index 0 and carries no data; the courses follow from index 1 with their id as data.
    m_cloneCombo->addItem(tr("None"));
    inner->addLayout(labelledRow("horizontalLayout_3", m_cloneLabel, m_cloneCombo));

    outer->addLayout(inner);
    outer->addStretch(1);
    // A sample text used only for measuring; updateDurationText replaces it before the constructor
    // ends.
    const QString designText = tr("Course good through 12/22/22.  Requires 2 seats/student.");
    m_summaryLabel = new QLabel(designText, this);
    m_summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    outer->addWidget(m_summaryLabel);
    outer->addStretch(1);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    outer->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must come after the named children exist, since it looks them up once.
    QMetaObject::connectSlotsByName(this);

    // An invalid date, which is the default argument, means the current day.
    const QDate first = today.isValid() ? today : QDate::currentDate();
    // The range is set before the date: a date edit forces its value into the range, so the chosen
    // day is accepted as it is.
    m_startDateEdit->setMinimumDate(first);
    m_startDateEdit->setMaximumDate(first.addYears(1));
    m_startDateEdit->setDate(first);
    // The title starts empty and has sent no change yet, so the button is disabled by hand.
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    // Reserves the width of the sample, so a shorter first summary does not make the fixed dialog
    // too narrow for a later, longer one.
    m_summaryLabel->setMinimumWidth(m_summaryLabel->fontMetrics().horizontalAdvance(designText));
    m_summaryLabel->setStyleSheet(QStringLiteral("color:blue"));

    const QList<MDividoCourse*> sources = courses.cloneSources();
    if (sources.isEmpty()) {
        m_cloneLabel->setEnabled(false);
        m_cloneCombo->setEnabled(false);
    }
    for (const MDividoCourse* course : sources)
        m_cloneCombo->addItem(course->title(), course->courseId());
    resize(sizeHint());
    setMacFixedSize();
    connect(m_duration, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &MDividoAddCourseDlg::updateDurationText);
    connect(m_startDateEdit, &QDateEdit::dateChanged, this, &MDividoAddCourseDlg::updateDurationText);
    // The handlers were connected after the initial values were set, so the first summary needs
    // this call.
    updateDurationText();
}

MDividoAddCourseDlg::~MDividoAddCourseDlg() = default;

// A semester is 26 weeks or 182 days, and the start day counts as the first. From 1/3/22, one
// semester adds 181 days and ends on 7/3/22; two add 363 and end on 1/1/23.
void MDividoAddCourseDlg::updateDurationText()
{
    const int semesters = m_duration->currentIndex() + 1;
    // Whole calendar days: counting elapsed hours would end a day early across a clock change.
    const QDate end = m_startDateEdit->date().addDays(182 * semesters - 1);
    const QString seats = semesters == 1 ? QStringLiteral("1 seat/student") : QStringLiteral("2 seats/student");
    m_summaryLabel->setText(
        tr("Course good through %1.  Requires %2.").arg(end.toString(QStringLiteral("M/d/yy")), seats));
}

// Only an empty title blocks the button; a title of spaces counts as text.
void MDividoAddCourseDlg::on_title_textChanged(const QString& text)
{
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
}

// QDialog emits accepted before exec returns, so the getters are filled by the time the caller
// reads them. A cancelled dialog leaves them at their defaults.
void MDividoAddCourseDlg::on_MDividoAddCourseDlg_accepted()
{
    m_title = m_titleEdit->text();
    m_startDate = m_startDateEdit->date();
    m_numSemesters = m_duration->currentIndex() + 1;
    // An empty string stands for no course to copy.
    m_cloneFrom = m_cloneCombo->currentIndex() == 0 ? QString() : m_cloneCombo->currentData().toString();
}
