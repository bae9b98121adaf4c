// Reads arbitrary bytes as the update file the update check fetches, decides as the check does
// whether it announces a newer version, and builds the installer's address and file name from it.
// Whatever the file says, the installer comes over https from the web host or the download host
// the program was given, and is saved under a plain name in the folder chosen for it.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/update_file: a newer version
// on each host, the running one, and paths that try to move the host or leave the folder.
#include "fuzzseeds.h"
#include "online/update/mupdatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const QString kWebHost = QStringLiteral("www.example.test");
const QString kDownloadHost = QStringLiteral("downloads.example.test:8443");

void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

QString authority(const QUrl& url)
{
    return url.port() >= 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, QString::fromLatin1(name), bytes);
    };
    return write("newer-download-host", "9.01.02.3\n/files/setup-9.01.exe\n/kelbor/setup-9.01.exe\n")
        && write("newer-web-host", "9.1\r\n/files/setup_9.1.exe\r\n\r\n")
        && write("same-version", "1.00\n/files/setup.exe\n")
        && write("moves-host", "99.0\n//evil.test/setup.exe\n/x@evil.test/a.exe\n")
        && write("leaves-folder", "99.0\n/files/../../setup.exe\n/a/b/..%2f..%2fsetup\n")
        && write("damaged",
            QByteArrayLiteral("\xff\xfe"
                              "9..\n\0/\n"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));
    const QStringList lines = replyLines(body);
    if (lines.size() > body.count('\n') + 1)
        fail("more lines than the reply holds");
    const MUpdateFile file = MUpdateFile::read(body);
    const MUpdateFile::Verdict verdict = file.compareWith(MVersion(1, 0, 0, 0));
    if (verdict == MUpdateFile::Verdict::NewVersion && file.newestVersion() <= MVersion(1, 0, 0, 0))
        fail("an older version was announced as newer");
    const QUrl url = file.installerUrl(kWebHost, kDownloadHost);
    if (url.isEmpty())
        return 0;
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        fail("the installer address is not https");
    const QString host = authority(url);
    if (host != kWebHost && host != kDownloadHost)
        fail("the update file moved the installer to another host");
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        fail("the installer address carries more than a path");
    const QString name = MUpdateFile::installerFileName(url);
    if (name.isEmpty())
        return 0;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!plain.match(name).hasMatch() || name == QLatin1String(".") || name == QLatin1String("..")
        || QDir::cleanPath(QDir(QStringLiteral("/downloads")).filePath(name)).section(QLatin1Char('/'), 0, 1)
            != QLatin1String("/downloads"))
        fail("the installer's file name leaves the folder chosen for it");
    return 0;
}
