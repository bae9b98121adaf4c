/*
 * Exercises how course records and the course list are built from JSON, including values that are
 * missing, of the wrong type or out of range. Each test feeds literal JSON through the helper
 * `course` or straight into a list and compares what the accessors give back. The list test hands
 * the list a clock it controls, so the age of the data can be checked exactly. Its steps build on
 * one another: load, let time pass, look at the two views, add one course, clear.
 */
#include "online/service/mdividocourse.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace test_mdividocourse {

namespace {

// Text that does not parse, or is not an object, comes back as an empty object, so a typing error
// in a row behaves like a record without members.
QJsonObject course(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(DividoCourseTest, StatusTextsAnyCaseAndDefaults)
{
    const struct
    {
        const char* json;
        MDividoCourse::Status status;
        // Active and Future count as current. A text that is not recognised, a number and a
        // missing member all end as Unknown, which does not.
        bool current;
    } rows[] = {
        {R"({"courseStatus":"ACTIVE"})", MDividoCourse::Active, true},
        {R"({"courseStatus":"active"})", MDividoCourse::Active, true},
        {R"({"courseStatus":"AcTiVe"})", MDividoCourse::Active, true},
        {R"({"courseStatus":"Future"})", MDividoCourse::Future, true},
        {R"({"courseStatus":"archived"})", MDividoCourse::Archived, false},
        {R"({"courseStatus":"EXPIRED"})", MDividoCourse::Expired, false},
        {R"({"courseStatus":"deleted"})", MDividoCourse::Deleted, false},
        {R"({"courseStatus":"PAUSED"})", MDividoCourse::Unknown, false},
        {R"({"courseStatus":3})", MDividoCourse::Unknown, false},
        {R"({})", MDividoCourse::Unknown, false},
    };
    for (const auto& row : rows) {
        const MDividoCourse c(course(row.json));
        EXPECT_EQ(c.status(), row.status) << row.json;
        EXPECT_EQ(c.isCurrent(), row.current) << row.json;
    }
    EXPECT_EQ(MDividoCourse(course(R"({"courseStatus":"FUTURE"})")).statusText(), QStringLiteral("Future"));
    EXPECT_EQ(MDividoCourse(course("{}")).statusText(), QStringLiteral("Unknown"));
}

TEST(DividoCourseTest, MembersAreReadWithTheirTypes)
{
    // Local midnight at the start of 1 July is the moment of expiry, so the last usable day is 30
    // June. Using local time keeps that true in whatever time zone the test runs.
    const qint64 july = QDateTime(QDate(2026, 7, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    const MDividoCourse c(course(QByteArray(R"({"courseId":"c-1","title":"Algebra","teacherId":"0a:ff-1z0",)")
        + R"("startDate":1700000000000,"expirationDate":)" + QByteArray::number(july) + "}"));
    EXPECT_EQ(c.courseId(), QStringLiteral("c-1"));
    EXPECT_EQ(c.title(), QStringLiteral("Algebra"));
    // Characters that are not hex digits are skipped and the digits on either side still pair up:
    // 0a, ff, then 1 and 0 around the z make 10.
    EXPECT_EQ(c.teacherId(), QByteArray("\x0a\xff\x10", 3));
    EXPECT_EQ(c.startDate().toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(c.lastDay(), QDate(2026, 6, 30));

    const MDividoCourse wrong(course(R"({"courseId":7,"title":null,"startDate":"soon"})"));
    EXPECT_TRUE(wrong.courseId().isEmpty());
    EXPECT_TRUE(wrong.title().isEmpty());
    // A start of the wrong type reads as the epoch, while the expiration, absent here, reads as an
    // invalid date.
    EXPECT_EQ(wrong.startDate().toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(wrong.expirationDate().isValid());
    EXPECT_FALSE(wrong.canBeCloneSource());
}

TEST(DividoCourseTest, TimesBeyondTheServicesRangeReadAsMissing)
{
    const struct
    {
        const char* value;
        // The limit is 8.64e15 ms, which is 100,000,000 days either side of the epoch. Both limits
        // are kept as they are; 8.7e15 is already beyond and reads as 0.
        qint64 ms;
    } times[] = {{"8.64e15", Q_INT64_C(8640000000000000)}, {"-8.64e15", -Q_INT64_C(8640000000000000)},
        {"8.7e15", 0}, {"1.77e117", 0}, {"-1e300", 0}, {"1.7976931348623157e308", 0}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.value);
        const QByteArray json = QByteArray(R"({"courseId":"c","startDate":)") + t.value
            + R"(,"expirationDate":)" + t.value + "}";
        const MDividoCourse c(course(json.constData()));
        EXPECT_EQ(c.startDate().toMSecsSinceEpoch(), t.ms);
        EXPECT_EQ(c.expirationDate().toMSecsSinceEpoch(), t.ms);
    }
}

TEST(DividoCourseTest, ListReplaceAddClearAndTheirViews)
{
    QDateTime now(QDate(2026, 3, 2), QTime(9, 0));
    MDividoCourseList list;
    // The clock refers to `now` itself, so changing that variable moves the list's time. `now` is
    // declared first and so outlives the list.
    list.setClock([&now] { return now; });
    EXPECT_GT(list.minutesSinceUpdate(), 1440.0);
    list.replaceFromJson(QJsonDocument::fromJson(R"([
        {"courseId":"1","title":"beta","courseStatus":"ACTIVE"},
        {"courseId":"2","title":"Alpha","courseStatus":"ARCHIVED"},
        {"courseId":"3","title":"","courseStatus":"FUTURE"},
        {"courseId":"4","title":"BETA","courseStatus":"DELETED"},
        {"courseId":"5","title":"apple","courseStatus":"EXPIRED"},
        "not a course"])")
                             .array());
    // The plain string in the array is counted as well: five objects and one string make 6.
    EXPECT_EQ(list.count(), 6);
    EXPECT_DOUBLE_EQ(list.minutesSinceUpdate(), 0.0);
    now = now.addSecs(90);
    EXPECT_DOUBLE_EQ(list.minutesSinceUpdate(), 1.5);

    QStringList current;
    for (const MDividoCourse* c : list.currentCourses())
        current << c->courseId();
    EXPECT_EQ(current, QStringList({"1", "3"}));

    // By title whatever the case; equal titles keep their order; no empty titles.
    QStringList sources;
    for (const MDividoCourse* c : list.cloneSources())
        sources << c->courseId();
    EXPECT_EQ(sources, QStringList({"2", "5", "1", "4"}));

    const QDateTime updated = list.lastUpdated();
    // The clock stands 90 seconds after the load by now, so an add that stamped the list would
    // show up as a changed time.
    list.addFromJson(course(R"({"courseId":"6","title":"Geometry","courseStatus":"ACTIVE"})"));
    EXPECT_EQ(list.count(), 7);
    EXPECT_EQ(list.lastUpdated(), updated);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.lastUpdated().isValid());
    EXPECT_GT(list.minutesSinceUpdate(), 1440.0);
}

} // namespace

} // namespace test_mdividocourse
