#pragma once
// Hands a downloaded update installer to the system.  Installers are started only when their
// detached signature (the file beside them with ".sig" added) verifies against the release key,
// so nothing downloaded is ever started unchecked.
#include <QString>
#include <QStringList>

#include <memory>

class MInstallerLauncher
{
public:
    virtual ~MInstallerLauncher();
    // True only when the file's signature verifies as the maker's; otherwise why says what failed.
    virtual bool verifySignature(const QString& path, QString* why) = 0;
    // Starts the program as a separate process without waiting for it.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;

    // The system installer's command for the file: msiexec /i "<path with backslashes>".
    static QString program() { return QStringLiteral("msiexec"); }
    static QStringList arguments(const QString& path);
    static QString commandText(const QString& path);
};

std::unique_ptr<MInstallerLauncher> makePlatformInstallerLauncher();
