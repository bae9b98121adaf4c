#include "minstallerlauncher.h"

#include "online/update/msignaturecheck.h"

#include <QProcess>

MInstallerLauncher::~MInstallerLauncher() = default;

QStringList MInstallerLauncher::arguments(const QString& path)
{
    QString native = path;
    native.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return {QStringLiteral("/i"), native};
}

QString MInstallerLauncher::commandText(const QString& path)
{
    const QStringList args = arguments(path);
    return program() + QLatin1Char(' ') + args.at(0) + QStringLiteral(" \"") + args.at(1) + QLatin1Char('"');
}

namespace {

class PlatformInstallerLauncher : public MInstallerLauncher
{
public:
    bool verifySignature(const QString& path, QString* why) override
    {
        return MSignatureCheck(MSignatureCheck::builtInPublicKey()).verifyFile(path, why);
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
