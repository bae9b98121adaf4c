#include "minstallerlauncher.h"

#include "online/update/msignaturecheck.h"

#include <QProcess>

MInstallerLauncher::~MInstallerLauncher() = default;

MInstallerLauncher::Platform MInstallerLauncher::thisPlatform()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#else
    return Platform::PackageManaged;
#endif
}

MInstallerLauncher::Command MInstallerLauncher::command(Platform platform, const QString& path)
{
    switch (platform) {
    case Platform::Windows: {
        QString native = path;
        native.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return {QStringLiteral("msiexec"), {QStringLiteral("/i"), native}};
    }
    case Platform::MacOS:
        return {QStringLiteral("open"), {path}};
    case Platform::PackageManaged:
        break;
    }
    return {};
}

QString MInstallerLauncher::commandText(const Command& command)
{
    QString text = command.program;
    for (const QString& argument : command.arguments)
        text += argument.contains(QLatin1Char(' ')) ? QStringLiteral(" \"%1\"").arg(argument)
                                                    : QLatin1Char(' ') + argument;
    return text;
}

namespace {

class PlatformInstallerLauncher : public MInstallerLauncher
{
public:
    bool verifySignature(const QString& path, QString* why) override
    {
        return MSignatureCheck(MSignatureCheck::releasePublicKey()).verifyFile(path, why);
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

std::unique_ptr<MInstallerLauncher> makePlatformInstallerLauncher()
{
    return std::make_unique<PlatformInstallerLauncher>();
}
