/*
 * Brings up the process-wide services and writes the opening lines of the log. The preferences are
 * loaded before the log starts, so what the load had to change waits in m_preferencesChanges until
 * reportPreferencesChanges() is given a parent window and prompts. The log writers all go to
 * programLog() and keep no state of their own. Translations are installed by a free function that
 * works without the singleton.
 */
#include "mapplicationstate.h"

#include "mprograminfo.h"
#include "muserprompts.h"

#include "document/mdocumentdefaults.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/program/mversion.h"
#include "framework/mpreferences.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QSslSocket>
#include <QSysInfo>
#include <QTranslator>

#include <utility>

static void initLanguageResources()
{
    // The resources live in a static library; make sure their registration is linked in.
    Q_INIT_RESOURCE(lang);
}

MApplicationState& MApplicationState::instance()
{
    static MApplicationState state;
    return state;
}

void MApplicationState::startServices()
{
    seedRandom();
    loadPreferences();
    startProgramLog();
}

void MApplicationState::loadPreferences()
{
    MPreferences::setDefaultSubtitle(programinfo::subjectName());
    MPreferences& prefs = preferences();
    // Stored values are laid over the defaults, so load() has to come second; painting is set up
    // last, from the merged result.
    prefs.setDefaults();
    m_preferencesChanges = prefs.load();
    prefs.applyToPainting();
}

void MApplicationState::reportPreferencesChanges(QWidget* parent, MUserPrompts& prompts)
{
    if (m_preferencesChanges.isEmpty())
        return;
    // Emptied before the message opens, so a second call, even while it is still open, returns at
    // once. Two changed settings give two log lines but one message.
    const QStringList changes = std::exchange(m_preferencesChanges, QStringList());
    for (const QString& line : changes)
        MLogFile::addFormatted(
            programLog(), MLogFile::Warning, "Preferences - %s", line.toUtf8().constData());
    prompts.inform(parent, MPreferences::resetNoticeTitle(), MPreferences::resetNotice(changes));
}

void MApplicationState::logBanner()
{
    MLogFile* log = programLog();
    MLogFile::addFormatted(log, MLogFile::Information, "%s", " ");
    MLogFile::addFormatted(log, MLogFile::Information, "%s", " ");
    MLogFile::addFormatted(log, MLogFile::Information, "%s", QByteArray(75, '-').constData());
    MLogFile::addFormatted(log, MLogFile::Information, "%s - v%s",
        programinfo::displayName().toUtf8().constData(), programVersion().print(2).constData());
    const QString os = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelVersion()
        + QStringLiteral(")");
    MLogFile::addFormatted(log, MLogFile::Information, "%s", os.toUtf8().constData());
    // QT_VERSION_STR is fixed when the program is compiled, while qVersion() asks the library
    // loaded now; with a shared Qt the two can differ.
    MLogFile::addFormatted(log, MLogFile::Information, "Built with Qt %s (%s)", QT_VERSION_STR,
        QSysInfo::buildAbi().toUtf8().constData());
    MLogFile::addFormatted(log, MLogFile::Information, "Running on Qt %s", qVersion());
}

void MApplicationState::logSslSupport()
{
    MLogFile* log = programLog();
    if (!QSslSocket::supportsSsl()) {
        MLogFile::addFormatted(log, MLogFile::Warning, "%s", "SSL is not supported");
        return;
    }
    // %08lX needs an unsigned long, hence the casts; 0x30000020 is logged as 30000020.
    MLogFile::addFormatted(log, MLogFile::Information, "Using SSL library = %s (%08lX)",
        QSslSocket::sslLibraryVersionString().toUtf8().constData(),
        static_cast<unsigned long>(QSslSocket::sslLibraryVersionNumber()));
    MLogFile::addFormatted(log, MLogFile::Information, "Qt SSL built with = %s (%08lX)",
        QSslSocket::sslLibraryBuildVersionString().toUtf8().constData(),
        static_cast<unsigned long>(QSslSocket::sslLibraryBuildVersionNumber()));
}

void MApplicationState::encodeBlankPng()
{
    QImage image(5, 5, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    buffer.close();
}

bool loadTranslator(const QString& name)
{
    initLanguageResources();
    // Qt tries the name with ".qm" added, so common_en is read from :/Lang/common_en.qm.
    // Installing does not hand over ownership: the application object frees the translator as its
    // parent, and on failure it is deleted here.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, QStringLiteral(":/Lang/"))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
