#pragma once
// The update check as the program runs it: the edition's update file on the maker's web host,
// the program's own version, the log lines and the last-check day, which moves only when the file
// was read and understood.
#include "online/update/mupdatecheck.h"

#include <QUrl>

class MWinUpdateCheckTask : public MUpdateCheck
{
    Q_OBJECT
public:
    explicit MWinUpdateCheckTask(QObject* parent = nullptr);

    // Logs and sends the request; once per task.
    void start();

    MVersion newestVersion() const { return file().newestVersion(); }
    QString mainPath() const { return file().mainPath(); }
    // The installer on the download host (or the web host), on https; empty when the update file's
    // path could move the request elsewhere.
    QUrl downloadUrl() const;

protected:
    void concluded(Outcome outcome) override;
};
