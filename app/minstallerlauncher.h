#pragma once
// Hands a downloaded update installer to the system.  Installers are started only when their
// detached signature (the file beside them with ".sig" added) verifies against the release key,
// so nothing downloaded is ever started unchecked; and only where the system can run one.  Where
// the system's package manager installs the program, the installer is a Debian package, handed
// to the desktop's own software installer, which asks the teacher's leave and installs it; the
// program itself never installs anything or asks for a system administrator's rights.
#include <QString>
#include <QStringList>

#include <memory>

class MInstallerLauncher
{
public:
    enum class Platform { Windows, MacOS, PackageManaged };

    // What starts an installer file; no program for a file the system cannot install.
    struct Command
    {
        QString program;
        QStringList arguments;
        // What the teacher is told once the installer has the file; empty where the installer
        // shows itself at once.
        QString notice;
        bool isEmpty() const { return program.isEmpty(); }
    };

    virtual ~MInstallerLauncher();
    // True only when the file's signature verifies as the maker's; otherwise why says what failed.
    virtual bool verifySignature(const QString& path, QString* why) = 0;
    // Starts the program as a separate process without waiting for it.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // The system the program runs on; tests stand in for another.
    virtual Platform platform() const { return thisPlatform(); }

    static Platform thisPlatform();
    // Windows: msiexec /i "<path with backslashes>"; macOS: open "<path>"; under a package
    // manager: xdg-open "<path>" for a Debian package, none for anything else.
    static Command command(Platform platform, const QString& path);
    // A name ending in ".deb" and the first bytes of one: any other file, signed or not, could be
    // opened by whatever the desktop associates with it.
    static bool isDebianPackage(const QString& path);
    Command command(const QString& path) const { return command(platform(), path); }
    static QString commandText(const Command& command);
};

std::unique_ptr<MInstallerLauncher> makePlatformInstallerLauncher();
