#pragma once
// The teacher's courses on the assessment service: one course read from the service's JSON, and
// the list the client holds for the run.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The current time for everything that dates service data; tests give their own.
using MDividoClock = std::function<QDateTime()>;

class MDividoCourse
{
public:
    // The service's texts, in this order of codes.
    enum Status { Active = 0, Future = 1, Archived = 2, Expired = 3, Deleted = 4, Unknown = 5 };

    MDividoCourse() = default;
    // Missing or wrongly typed members keep their defaults.
    explicit MDividoCourse(const QJsonObject& json);
    // What keeps a value of the service's from being a course (an object with a text "courseId"
    // that is not empty, and each other member of its own type when present); empty when it is one.
    static QString shapeProblem(const QJsonValue& value);
    // The same for a whole list: an array of courses.
    static QString listShapeProblem(const QJsonValue& value);

    const QString& courseId() const { return m_courseId; }
    const QString& title() const { return m_title; }
    const QDateTime& startDate() const { return m_startDate; }
    const QDateTime& expirationDate() const { return m_expirationDate; }
    const QByteArray& teacherId() const { return m_teacherId; }
    Status status() const { return m_status; }

    // The last day the course runs: the day before it expires.
    QDate lastDay() const;
    QString statusText() const;
    bool isCurrent() const { return m_status == Active || m_status == Future; }
    bool canBeCloneSource() const { return !m_courseId.isEmpty() && !m_title.isEmpty(); }

    static QString statusName(Status status);

private:
    QString m_courseId;
    QString m_title;
    QDateTime m_expirationDate;
    QDateTime m_startDate;
    QByteArray m_teacherId;
    Status m_status = Unknown;
};

class MDividoCourseList
{
public:
    MDividoCourseList() = default;
    MDividoCourseList(const MDividoCourseList&) = delete;
    MDividoCourseList& operator=(const MDividoCourseList&) = delete;

    void setClock(MDividoClock clock) { m_clock = std::move(clock); }

    void replaceFromJson(const QJsonArray& array);
    void addFromJson(const QJsonObject& object);
    void clear();

    // A list never filled counts as far older than any refresh threshold.
    double minutesSinceUpdate() const;
    const QDateTime& lastUpdated() const { return m_lastUpdated; }
    int count() const { return int(m_courses.size()); }

    // Both point into this list: good until the next replace or clear.
    QList<MDividoCourse*> currentCourses() const;
    // By title without regard to case; equal titles keep their list order.
    QList<MDividoCourse*> cloneSources() const;

private:
    QDateTime now() const;

    std::vector<std::unique_ptr<MDividoCourse>> m_courses;
    QDateTime m_lastUpdated;
    MDividoClock m_clock;
};
