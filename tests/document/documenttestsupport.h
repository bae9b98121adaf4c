#pragma once
// Helpers of the document tests: the independent Python reader of assignment files.
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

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

} // namespace documenttest
