#pragma once
// What the program checks for when it starts: the update file at most once a week, and the
// notifications feed only when no update check runs and its next-check day has come.
#include <QDate>
#include <QString>

struct MStartupChecks
{
    bool checkForUpdates = false;
    bool checkNotifications = false;
    QString updateLog;
    QString notificationsLog;
};

// The days between checks of the update file.
constexpr int updateCheckIntervalDays = 7;

MStartupChecks decideStartupChecks(bool autoCheckForUpdates, const QDate& lastUpdateCheck,
    bool showNotifications, const QDate& nextNotificationCheck, const QDate& today);
