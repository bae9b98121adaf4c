/*
 * Turns the stored options and dates into a decision on which of two checks to run, with a log
 * sentence for each. It reads neither clock nor settings: everything it depends on, today
 * included, is passed in.
 */
#include "online/update/mstartupchecks.h"

MStartupChecks decideStartupChecks(bool autoCheckForUpdates, const QDate& lastUpdateCheck,
    bool showNotifications, const QDate& nextNotificationCheck, const QDate& today)
{
    MStartupChecks checks;
    if (!autoCheckForUpdates) {
        checks.updateLog = QStringLiteral("Not checking for updates.  Option is off.");
    } else if (!lastUpdateCheck.isValid()) {
        checks.checkForUpdates = true;
        checks.updateLog = QStringLiteral("Never checked for updates.  Checking now...");
    } else {
        // The seventh day is already due: last checked on the 1st, the 8th gives 7 and checks,
        // while the 7th gives 6 and waits.
        const qint64 days = lastUpdateCheck.daysTo(today);
        // A last check dated in the future (a clock set back) waits like a recent one.
        checks.checkForUpdates = days >= updateCheckIntervalDays;
        checks.updateLog = checks.checkForUpdates
            ? QStringLiteral("Last checked for updates %1 days ago.  Checking...").arg(days)
            : QStringLiteral("Last checked for updates %1 days ago.  Not checking.").arg(days);
    }

    // At most one flag ends up true, so an update check puts off notifications that are due.
    if (checks.checkForUpdates) {
        checks.notificationsLog
            = QStringLiteral("Not checking for notifications because we're checking for updates.");
    } else if (!showNotifications) {
        checks.notificationsLog = QStringLiteral("Not checking for notifications.  The option is off.");
    } else if (nextNotificationCheck.isValid() && nextNotificationCheck > today) {
        checks.notificationsLog
            = QStringLiteral("Not checking for notifications.  It hasn't been long enough.");
    } else {
        // Reached when the stored day is today, past or not valid, so a missing date counts as
        // due.
        checks.checkNotifications = true;
        checks.notificationsLog = QStringLiteral("Checking for notifications");
    }
    return checks;
}
