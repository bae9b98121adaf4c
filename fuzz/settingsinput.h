#pragma once
// For the targets that read the teacher's settings file: the program's settings go to an ini file
// of the run's own, and each input is written there as the whole file.  The settings layer keeps a
// parsed copy of a file until its size or time changes, so every input gets a time of its own, far
// from any time the layer itself writes.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsettings {

inline QString& filePath()
{
    static QString path;
    return path;
}

// Once, after the application object exists.
inline void install()
{
    static QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("FuzzSettings"));
    QCoreApplication::setApplicationName(QStringLiteral("Settings"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    filePath() = QSettings().fileName();
    QDir().mkpath(QFileInfo(filePath()).path());
}

// The input as the settings file; a failure to write is the harness's, not a finding.
inline void write(const QByteArray& bytes)
{
    static qint64 stamp = 0;
    QFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(filePath()));
        std::exit(2);
    }
    file.flush();
    file.setFileTime(
        QDateTime::fromSecsSinceEpoch(978307200 + ++stamp, Qt::UTC), QFileDevice::FileModificationTime);
    file.close();
}

inline QByteArray read()
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fuzzsettings
