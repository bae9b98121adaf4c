#pragma once
// Helpers of the document tests: the independent Python reader of assignment files.
#include "testsupport.h"

#include "foundation/program/mlogfile.h"
#include <QJsonDocument>
#include <QJsonObject>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace documenttest {

// tests/document/<name>.
inline QString testFilePath(const QString& name)
{
    return testsupport::sourceDir() + QStringLiteral("/tests/document/") + name;
}

// Runs assignment_file.py read on the file; an empty object (and a test failure) when it fails.
inline QJsonObject pythonRead(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("python3"),
        {testFilePath(QStringLiteral("assignment_file.py")), QStringLiteral("read"), path});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << "python reader failed: " << process.readAllStandardError().toStdString();
        return QJsonObject();
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Points the program's log at a file of its own while it lives, so tests read what was logged and
// leave no log behind in the working folder.
class LogCapture
{
public:
    LogCapture()
    {
        m_saved = programLog()->path;
        programLog()->path = CString(m_dir.filePath(QStringLiteral("test.log")));
    }
    ~LogCapture() { programLog()->path = m_saved; }
    QString text() const
    {
        QFile file(m_dir.filePath(QStringLiteral("test.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    CString m_saved;
};

} // namespace documenttest
