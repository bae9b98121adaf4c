/*
 * Drives decideStartupChecks through a table of option switches and dates, and compares both
 * decisions and both log texts. The function gets the current day as an argument, so the outcome
 * depends on its inputs alone. An update check takes precedence: when one is due, notifications
 * wait.
 */
#include "online/update/mstartupchecks.h"

#include <gtest/gtest.h>

namespace test_mstartupchecks {

namespace {

// A fixed day keeps the expected day counts valid whenever the test runs.
const QDate today(2026, 12, 16);

TEST(StartupChecks, TheUpdateFileIsReadAtMostOnceAWeekAndNotificationsGiveWay)
{
    struct Case
    {
        bool autoCheck;
        QDate lastCheck;
        bool showNotifications;
        QDate nextNotification;
        bool updates;
        bool notifications;
        const char* updateLog;
        const char* notificationsLog;
    };
    // The limit lies between 6 and 7 days: 7 days ago checks, 6 does not. A last check three days
    // ahead counts as -3 and does not check either. A notification date of today, in the past or
    // unset is due, while tomorrow's is not.
    const Case cases[] = {
        {true, QDate(), true, QDate(), true, false, "Never checked for updates.  Checking now...",
            "Not checking for notifications because we're checking for updates."},
        {true, today.addDays(-7), true, QDate(), true, false,
            "Last checked for updates 7 days ago.  Checking...",
            "Not checking for notifications because we're checking for updates."},
        {true, today.addDays(-6), true, QDate(), false, true,
            "Last checked for updates 6 days ago.  Not checking.", "Checking for notifications"},
        {true, today.addDays(3), true, today, false, true,
            "Last checked for updates -3 days ago.  Not checking.", "Checking for notifications"},
        {false, QDate(), true, today.addDays(1), false, false, "Not checking for updates.  Option is off.",
            "Not checking for notifications.  It hasn't been long enough."},
        {false, QDate(), false, QDate(), false, false, "Not checking for updates.  Option is off.",
            "Not checking for notifications.  The option is off."},
        {false, QDate(), true, today.addDays(-1), false, true, "Not checking for updates.  Option is off.",
            "Checking for notifications"},
    };
    for (const Case& c : cases) {
        const MStartupChecks checks
            = decideStartupChecks(c.autoCheck, c.lastCheck, c.showNotifications, c.nextNotification, today);
        // The two log texts serve as the case label, so a failed decision shows which branch was
        // taken.
        const std::string name
            = checks.updateLog.toStdString() + " / " + checks.notificationsLog.toStdString();
        EXPECT_EQ(checks.checkForUpdates, c.updates) << name;
        EXPECT_EQ(checks.checkNotifications, c.notifications) << name;
        EXPECT_EQ(checks.updateLog, QString::fromLatin1(c.updateLog));
        EXPECT_EQ(checks.notificationsLog, QString::fromLatin1(c.notificationsLog));
    }
}

} // namespace

} // namespace test_mstartupchecks
