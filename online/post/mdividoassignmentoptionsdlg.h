#pragma once
// The dialog in which the teacher decides how an assignment goes to the assessment service: the
// same or different questions, scrambling, additional questions until a share is right, delayed
// choices, hidden answers, the courses and the start and due dates.  Post is enabled only while the
// dates fit the selected courses.
#include "online/post/mdividoassignment.h"
#include "online/post/mdividocourseref.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class MDividoAssignmentOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // The dialog takes the course picker as its child.  The clock gives local now (tests fix it).
    MDividoAssignmentOptionsDlg(QWidget* parent, MDividoCoursePicker* courses, Clock clock = {});
    ~MDividoAssignmentOptionsDlg() override;

    void setAdditionalQuestionsAvailable(bool available);
    // Valid after acceptance.
    QDateTime startDate() const { return m_startDate; }
    QDateTime dueDate() const { return m_dueDate; }
    const MDividoAssignmentOptions& options() const { return m_options; }
    QList<MDividoCourseRef> selectedCourses() const { return m_selectedCourses; }
    QString details() const { return m_details; }

    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void on_MDividoAssignmentOptionsDlg_accepted();
    void updateNextBackButton();
    void selectedCoursesChanged();
    void nextBackButtonClicked();
    void updatePostButton();
    void on_errorMsg_linkActivated(const QString& link);
    void on_dueIn30Min_clicked();
    void on_dueTomorrow_clicked();
    void on_dueFriday_clicked();

private:
    void buildForm();
    QStringList coursesOutsideDates();
    QString singleCourseMessage() const;
    QDateTime now() const;

    QDateTime m_startDate;
    QDateTime m_dueDate;
    MDividoAssignmentOptions m_options;
    QPushButton* m_nextBack = nullptr;
    QPushButton* m_post = nullptr;
    QList<MDividoCourseRef> m_selectedCourses;
    QString m_details;
    Clock m_clock;

    QTabWidget* m_tabs = nullptr;
    QRadioButton* m_sameQuestions = nullptr;
    QCheckBox* m_scrambleQuestions = nullptr;
    QCheckBox* m_scrambleChoices = nullptr;
    QRadioButton* m_differentQuestions = nullptr;
    QGroupBox* m_additionalBox = nullptr;
    QCheckBox* m_askAdditional = nullptr;
    QSpinBox* m_percentRequired = nullptr;
    QLabel* m_labelPercent = nullptr;
    QCheckBox* m_delayChoices = nullptr;
    QSpinBox* m_choiceDelay = nullptr;
    QCheckBox* m_hideAnswers = nullptr;
    MDividoCoursePicker* m_courses = nullptr;
    QGroupBox* m_scheduling = nullptr;
    QPushButton* m_dueIn30Min = nullptr;
    QPushButton* m_dueTomorrow = nullptr;
    QPushButton* m_dueFriday = nullptr;
    QPushButton* m_dueCustom = nullptr;
    QDateTimeEdit* m_start = nullptr;
    QDateTimeEdit* m_due = nullptr;
    QLabel* m_errorMsg = nullptr;
    QLabel* m_summary = nullptr;
};

// The due date of the presets, from local now: 22:00 of the next day; 22:00 of the coming Friday
// (today when it is Friday before 22:00).
QDateTime dueTomorrowFrom(const QDateTime& now);
QDateTime dueFridayFrom(const QDateTime& now);
