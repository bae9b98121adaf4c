#pragma once
// The edition's small update file: the newest version on line 1, the installer's path on the
// maker's web host on line 2 and on the download host on line 3.  Reading it decides whether an
// update exists; the installer's address is built only from paths that cannot move the host.
#include "foundation/program/mversion.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// Lines of a reply body with their carriage returns and line feeds dropped; a final line feed
// ends the last line rather than starting an empty one.
QStringList replyLines(const QByteArray& body);

class MUpdateFile
{
public:
    enum class Verdict { Unusable, NewVersion, UpToDate };

    static MUpdateFile read(const QByteArray& body);

    // Unusable when the version reads as zero or neither path has 5 or more characters.
    Verdict compareWith(const MVersion& running) const;

    const MVersion& newestVersion() const { return m_newest; }
    const QString& mainPath() const { return m_mainPath; }
    const QString& downloadPath() const { return m_downloadPath; }

    // https on the download host when line 3 is long enough, else on the web host; empty when the
    // chosen path is not a plain absolute path.  A host may be given with a port ("host:8443").
    QUrl installerUrl(const QString& webHost, const QString& downloadHost) const;
    // The name the installer is saved under, taken from the address actually fetched; empty when
    // it holds anything but letters, digits, '.', '_' and '-'.
    static QString installerFileName(const QUrl& url);

private:
    MVersion m_newest;
    QString m_mainPath;
    QString m_downloadPath;
};
