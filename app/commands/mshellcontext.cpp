/*
 * Keeps the recent files and the last used folder, and gives the commands access to the window's
 * actions and to modal dialogs. The recent list passes through QSettings by load and save, while
 * add and prune change only the copy in memory. Actions are found by object name among the
 * window's children.
 */
#include "app/commands/mshellcontext.h"

#include "app/muserprompts.h"

#include "document/dialogs/mundoredowindow.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

void MRecentFiles::add(const QString& path)
{
    // Removed before it is prepended, so opening B from A, B gives B, A with no duplicate.
    m_files.removeAll(path);
    m_files.prepend(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!folder.isEmpty())
        m_lastFolder = folder;
}

void MRecentFiles::prune()
{
    // Runs backwards so that a removal does not shift the entries still to be checked.
    for (int i = m_files.size() - 1; i >= 0; --i) {
        if (!QFileInfo::exists(m_files[i]))
            m_files.removeAt(i);
    }
}

QString MRecentFiles::startFolder() const
{
    if (!m_lastFolder.isEmpty()) {
        QDir dir(m_lastFolder);
        if (dir.exists())
            return m_lastFolder;
        // cdUp() fails when the parent is missing too, and the search then falls through to the
        // documents folder.
        if (dir.cdUp())
            return dir.absolutePath();
    }
    // A dialog given a folder that is not there opens in the program's working folder instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

void MRecentFiles::load(const QSettings& settings)
{
    m_lastFolder = settings.value(QStringLiteral("lastDir")).toString();
    m_files = settings.value(QStringLiteral("recentFiles")).toStringList();
}

void MRecentFiles::save(QSettings& settings) const
{
    settings.setValue(QStringLiteral("recentFiles"), m_files);
    settings.setValue(QStringLiteral("lastDir"), m_lastFolder);
}

MShellContext::MShellContext()
    : prompts(std::make_unique<MUserPrompts>())
{
}

MShellContext::~MShellContext() = default;

QAction* MShellContext::action(const QString& objectName) const
{
    return window ? window->findChild<QAction*>(objectName) : nullptr;
}

std::function<int(QDialog&)>& MShellContext::dialogRunner()
{
    // One runner serves the whole program; assigning through the returned reference replaces it
    // for later callers.
    static std::function<int(QDialog&)> runner = [](QDialog& dialog) { return dialog.exec(); };
    return runner;
}
