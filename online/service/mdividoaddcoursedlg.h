#pragma once
// The dialog in which the teacher creates a course on the assessment service: title, start date,
// one or two semesters and optionally a course to copy.  It only collects the values.
#include "framework/dialogs/mfixedsizedialog.h"

#include <QDate>
#include <QString>

class MDividoCourseList;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class MDividoAddCourseDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    // today: the first day that may be chosen (tests give their own).
    MDividoAddCourseDlg(const MDividoCourseList& courses, QWidget* parent = nullptr, const QDate& today = QDate());
    ~MDividoAddCourseDlg() override;

    // Read after an accepted exec.
    QString courseTitle() const { return m_title; }
    QDate startDate() const { return m_startDate; }
    int numSemesters() const { return m_numSemesters; }
    QString cloneFrom() const { return m_cloneFrom; }

    QLineEdit* titleEdit() const { return m_titleEdit; }
    QDateEdit* startDateEdit() const { return m_startDateEdit; }
    QComboBox* durationCombo() const { return m_duration; }
    QComboBox* cloneCombo() const { return m_cloneCombo; }
    QLabel* summaryLabel() const { return m_summaryLabel; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

private slots:
    void on_MDividoAddCourseDlg_accepted();
    void on_title_textChanged(const QString& text);
    void updateDurationText();

private:
    QString m_title;
    QDate m_startDate;
    int m_numSemesters = 1;
    QString m_cloneFrom;

    QLineEdit* m_titleEdit = nullptr;
    QDateEdit* m_startDateEdit = nullptr;
    QComboBox* m_duration = nullptr;
    QLabel* m_cloneLabel = nullptr;
    QComboBox* m_cloneCombo = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
