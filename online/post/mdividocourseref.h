#pragma once
// What the posting needs of a course of the assessment service, copied out of the client's list
// when the teacher chooses it, and the widget the options dialog picks courses with.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class MDividoCourseListWidget;
class MDividoInterface;
class QTableWidget;

struct MDividoCourseRef
{
    QString courseId;
    QString title;
    QDateTime startDate;
    QDateTime expirationDate;
};

class MDividoCoursePicker : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // In the order of the selection, each course once.
    virtual QList<MDividoCourseRef> selectedCourses() const = 0;

signals:
    void selectionChanged();
};

// A plain table of courses, one row each: title, start and end.
class MDividoCourseTable : public MDividoCoursePicker
{
    Q_OBJECT
public:
    explicit MDividoCourseTable(QWidget* parent = nullptr);
    void setCourses(const QList<MDividoCourseRef>& courses);
    QList<MDividoCourseRef> selectedCourses() const override;
    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table;
    QList<MDividoCourseRef> m_courses;
};

// The service's course list, as the posting options choose from it.
class MDividoCourseListPicker : public MDividoCoursePicker
{
    Q_OBJECT
public:
    explicit MDividoCourseListPicker(MDividoInterface* client, QWidget* parent = nullptr);
    QList<MDividoCourseRef> selectedCourses() const override;
    MDividoCourseListWidget* list() const { return m_list; }

private:
    MDividoCourseListWidget* m_list;
};
