/*
 * Reads courses from the service's JSON and keeps them in a list that owns them. Reading is
 * lenient and reports nothing; the shape checks are separate functions that describe the first
 * problem, so a caller who wants to refuse bad data must run them before filling the list. The
 * list also remembers when it was last refilled and hands out plain pointers, which hold until the
 * next refill or clear.
 */
#include "online/service/mdividocourse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace {

// The service writes script times: milliseconds within 10^8 days of 1970.  Beyond that a number is
// no time and reads as a missing one.
constexpr double kLatestServiceTime = 8.64e15;

// A value that is not a number gives the start of 1970 in local time, which is a valid date and
// not an empty one.
QDateTime fromServiceTime(const QJsonValue& value)
{
    const double d = value.isDouble() ? value.toDouble() : 0.0;
    // The range is tested before the cast, because converting a double that does not fit into
    // qint64 is undefined.
    const qint64 ms = std::fabs(d) <= kLatestServiceTime ? qint64(d) : 0;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

// Skips separators and anything else that is no hex digit: "{12-AB}" gives the two bytes 12 and
// AB. With an odd number of digits, fromHex takes the first one alone, so "ABC" gives 0A BC.
QByteArray hexDigitsToBytes(const QString& text)
{
    QByteArray digits;
    for (QChar c : text) {
        const char ch = c.toLatin1();
        if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))
            digits.append(ch);
    }
    return QByteArray::fromHex(digits);
}

MDividoCourse::Status statusFromText(const QJsonValue& value)
{
    // A missing or non-text value becomes an empty string, matches no row and ends as Unknown.
    const QString text = value.toString();
    const struct
    {
        const char* text;
        MDividoCourse::Status status;
    } table[] = {{"DELETED", MDividoCourse::Deleted}, {"EXPIRED", MDividoCourse::Expired},
        {"ACTIVE", MDividoCourse::Active}, {"FUTURE", MDividoCourse::Future},
        {"ARCHIVED", MDividoCourse::Archived}};
    for (const auto& row : table)
        if (text.compare(QLatin1String(row.text), Qt::CaseInsensitive) == 0)
            return row.status;
    return MDividoCourse::Unknown;
}

} // namespace

// Absent keys leave their members at the defaults. A key that is present with the wrong type still
// overwrites: text becomes empty and a time becomes the start of 1970.
MDividoCourse::MDividoCourse(const QJsonObject& json)
{
    if (json.contains(QLatin1String("courseId")))
        m_courseId = json.value(QLatin1String("courseId")).toString();
    if (json.contains(QLatin1String("title")))
        m_title = json.value(QLatin1String("title")).toString();
    if (json.contains(QLatin1String("teacherId")))
        m_teacherId = hexDigitsToBytes(json.value(QLatin1String("teacherId")).toString());
    if (json.contains(QLatin1String("expirationDate")))
        m_expirationDate = fromServiceTime(json.value(QLatin1String("expirationDate")));
    if (json.contains(QLatin1String("startDate")))
        m_startDate = fromServiceTime(json.value(QLatin1String("startDate")));
    m_status = statusFromText(json.value(QLatin1String("courseStatus")));
}

// An empty answer means the shape is fine. Only courseId is required; the other members may be
// absent or null, but must have the right type when given.
QString MDividoCourse::shapeProblem(const QJsonValue& value)
{
    if (!value.isObject())
        return QStringLiteral("a course is not an object");
    const QJsonObject course = value.toObject();
    const QJsonValue id = course.value(QLatin1String("courseId"));
    if (!id.isString() || id.toString().isEmpty())
        return QStringLiteral("a course has no \"courseId\"");
    const struct
    {
        const char* key;
        QJsonValue::Type type;
    } members[] = {{"title", QJsonValue::String}, {"teacherId", QJsonValue::String},
        {"courseStatus", QJsonValue::String}, {"expirationDate", QJsonValue::Double},
        {"startDate", QJsonValue::Double}};
    for (const auto& m : members) {
        const QJsonValue member = course.value(QLatin1String(m.key));
        // An unrecognised courseStatus text passes here and later reads as Unknown.
        if (!member.isUndefined() && !member.isNull() && member.type() != m.type)
            return QStringLiteral("a course's \"%1\" is of the wrong type").arg(QLatin1String(m.key));
    }
    return QString();
}

QString MDividoCourse::listShapeProblem(const QJsonValue& value)
{
    if (!value.isArray())
        return QStringLiteral("the course list is not a list");
    // Stops at the first faulty course; an empty list has no problem.
    for (const QJsonValue& course : value.toArray()) {
        const QString problem = shapeProblem(course);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// The expiration date is the first day no longer covered: an expiration on 1 July gives 30 June.
// An invalid date stays invalid.
QDate MDividoCourse::lastDay() const
{
    return m_expirationDate.date().addDays(-1);
}

QString MDividoCourse::statusName(Status status)
{
    switch (status) {
    case Active:
        return QStringLiteral("Active");
    case Future:
        return QStringLiteral("Future");
    case Archived:
        return QStringLiteral("Archived");
    case Expired:
        return QStringLiteral("Expired");
    case Deleted:
        return QStringLiteral("Deleted");
    // There is no default label, so a compiler can warn when a new status is not handled.
    case Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

QString MDividoCourse::statusText() const
{
    return statusName(m_status);
}

QDateTime MDividoCourseList::now() const
{
    // A clock set on the list replaces the system time, so the age of the list can be controlled.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Deletes the old courses, so pointers handed out earlier must be dropped first. The time is
// stamped even when the array is empty.
void MDividoCourseList::replaceFromJson(const QJsonArray& array)
{
    m_courses.clear();
    for (const QJsonValue& value : array)
        m_courses.push_back(std::make_unique<MDividoCourse>(value.toObject()));
    m_lastUpdated = now();
}

// Appends without stamping the time: one added course does not make the rest of the list fresh.
// Pointers handed out earlier stay valid, since only the owning pointers can move.
void MDividoCourseList::addFromJson(const QJsonObject& object)
{
    m_courses.push_back(std::make_unique<MDividoCourse>(object));
}

void MDividoCourseList::clear()
{
    m_courses.clear();
    // An invalid time marks the list as never updated.
    m_lastUpdated = QDateTime();
}

double MDividoCourseList::minutesSinceUpdate() const
{
    const QDateTime current = now();
    if (m_lastUpdated.isValid())
        return double(m_lastUpdated.secsTo(current)) / 60.0;
    // Without an update the age is counted from a fixed day in 1970, giving many millions of
    // minutes, so a limit of minutes or days is exceeded. After an update, 90 seconds give 1.5.
    const QDateTime longAgo(QDate(1970, 1, 5), QTime(1, 0), Qt::LocalTime);
    return double(longAgo.secsTo(current)) / 60.0;
}

// Keeps the list's order; the list still owns the courses.
QList<MDividoCourse*> MDividoCourseList::currentCourses() const
{
    QList<MDividoCourse*> out;
    for (const auto& course : m_courses)
        if (course->isCurrent())
            out << course.get();
    return out;
}

QList<MDividoCourse*> MDividoCourseList::cloneSources() const
{
    QList<MDividoCourse*> out;
    for (const auto& course : m_courses)
        if (course->canBeCloneSource())
            out << course.get();
    // Sorted without regard to case; courses whose titles compare equal keep the list's order.
    std::stable_sort(out.begin(), out.end(), [](const MDividoCourse* a, const MDividoCourse* b) {
        return a->title().compare(b->title(), Qt::CaseInsensitive) < 0;
    });
    return out;
}
