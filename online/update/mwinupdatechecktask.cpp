/*
 * Ties the general update check to the program's own hosts, version, log and preferences. start
 * supplies the address and user agent, the base class does the work, and concluded records the
 * result before the signals go out.
 */
#include "online/update/mwinupdatechecktask.h"

#include "online/net/mwebhosts.h"

#include "foundation/program/mlogfile.h"
#include "framework/mpreferences.h"

MWinUpdateCheckTask::MWinUpdateCheckTask(QObject* parent)
    : MUpdateCheck(webhosts::networkManager(), programVersion(), parent)
{
}

void MWinUpdateCheckTask::start()
{
    MLogFile::addFormatted(programLog(), MLogFile::Information, "%s", "Checking for software updates");
    QUrl url = webhosts::webHostUrl(webhosts::updateFilePath());
    // The base class fails the check at once for any other scheme, so https is set whatever
    // webHostUrl returned.
    url.setScheme(QStringLiteral("https"));
    MUpdateCheck::start(url, webhosts::userAgent(QStringLiteral("Updater")).toUtf8());
}

QUrl MWinUpdateCheckTask::downloadUrl() const
{
    return file().installerUrl(webhosts::webHost(), webhosts::downloadHost());
}

void MWinUpdateCheckTask::concluded(Outcome outcome)
{
    // A failed or cancelled check leaves the stored date alone, so it does not count as a check
    // made.
    if (outcome != NewVersion && outcome != UpToDate)
        return;
    preferences().LastUpdateCheck = QDate::currentDate();
    if (outcome == NewVersion)
        MLogFile::addFormatted(programLog(), MLogFile::Information, "New version available: %s",
            newestVersion().print(2).constData());
    else
        MLogFile::addFormatted(programLog(), MLogFile::Information, "%s", "Software up to date");
}
