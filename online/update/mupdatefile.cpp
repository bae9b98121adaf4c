/*
 * Splits the update file into its lines, judges the version and paths found there, and builds the
 * installer's address and file name. read accepts any body and reports nothing itself; compareWith
 * is where an unusable file shows. installerUrl and installerFileName answer a doubtful value with
 * an empty result, which the caller has to test for.
 */
#include "online/update/mupdatefile.h"

#include <QRegularExpression>

namespace {

constexpr int shortestPath = 5;

// Accepts "/files/setup.exe" but refuses "//other/setup.exe", which could be read as naming a
// host, and "/files/../setup.exe", which climbs out of its folder.
bool isPlainPath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && !path.startsWith(QStringLiteral("//"))
        && !path.contains(QLatin1Char('@')) && !path.contains(QLatin1Char('\\'))
        && !path.contains(QStringLiteral("..")) && !path.contains(QLatin1Char('?'))
        && !path.contains(QLatin1Char('#')) && !path.contains(QLatin1Char(':'));
}

} // namespace

// Empty lines in the middle are kept, because read goes by position: "5.1\r\n\r\n/dl/a.exe" gives
// "5.1", "" and "/dl/a.exe", so the download path stays third.
QStringList replyLines(const QByteArray& body)
{
    QStringList lines;
    int start = 0;
    while (start < body.size()) {
        int end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        QByteArray line = body.mid(start, end - start);
        while (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromUtf8(line);
        start = end + 1;
    }
    return lines;
}

MUpdateFile MUpdateFile::read(const QByteArray& body)
{
    MUpdateFile file;
    const QStringList lines = replyLines(body);
    if (!lines.isEmpty())
        file.m_newest.parse(CString(lines.at(0)));
    if (lines.size() > 1)
        file.m_mainPath = lines.at(1);
    if (lines.size() > 2)
        file.m_downloadPath = lines.at(2);
    return file;
}

MUpdateFile::Verdict MUpdateFile::compareWith(const MVersion& running) const
{
    // One path of sufficient length is enough. An empty body leaves both paths empty and so ends
    // here as Unusable.
    if (m_newest.isZero() || (m_mainPath.size() < shortestPath && m_downloadPath.size() < shortestPath))
        return Verdict::Unusable;
    return m_newest > running ? Verdict::NewVersion : Verdict::UpToDate;
}

QUrl MUpdateFile::installerUrl(const QString& webHost, const QString& downloadHost) const
{
    // Length alone picks the host. A download path that is long enough but not plain gives an
    // empty address, with no fall back to the web host.
    const bool fromDownloadHost = m_downloadPath.size() >= shortestPath;
    const QString& path = fromDownloadHost ? m_downloadPath : m_mainPath;
    if (!isPlainPath(path))
        return {};
    // The host setting may carry a port, never a user, path or query of its own.
    QUrl url(QStringLiteral("https://") + (fromDownloadHost ? downloadHost : webHost), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty()
        || url.hasQuery() || url.hasFragment())
        return {};
    url.setPath(path, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    return url;
}

QString MUpdateFile::installerFileName(const QUrl& url)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    // "/dl/setup-5.1.exe" gives "setup-5.1.exe"; a path ending in a slash gives an empty name,
    // which the pattern refuses, as it does a name starting with a dot.
    const QString name = url.path().section(QLatin1Char('/'), -1);
    if (!allowed.match(name).hasMatch() || name.contains(QStringLiteral("..")))
        return {};
    return name;
}
