// Reads arbitrary bytes as the teacher's settings file and loads the preferences from it, as the
// program does at every start, then uses them the way the shell and the painters do.  What loads is
// saved and loaded again: a second save must store the very values the first one stored, or a value
// changes each time the program starts.  Other groups of the file are the settings layer's own.
//
// Started with --write-seeds=<folder>, it writes the seeds of corpus/preferences: the file a fresh
// start saves, one with every text and number at an edge, and a settings file of the old releases.
#include "framework/mpreferences.h"
#include "fuzzseeds.h"

#include "foundation/program/mlogfile.h"

#include "settingsinput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What the preferences keep in their group, as the settings layer reads it back.
QMap<QString, QVariant> storedPreferences()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Defaults"));
    QMap<QString, QVariant> values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// Loads the preferences from the settings file as it stands, uses them, and saves them.
QMap<QString, QVariant> loadAndSave()
{
    MPreferences loaded;
    loaded.load();
    (void)loaded.letters();
    (void)loaded.toolbarIconSize(1.0);
    (void)loaded.toolbarIconSize(2.0);
    loaded.applyToPainting();
    loaded.save();
    return storedPreferences();
}

bool writeSeeds(const QString& folder)
{
    auto write = [&folder](const char* name, const QByteArray& bytes) {
        return fuzzseeds::writeSeed(folder, QString::fromLatin1(name), bytes);
    };
    fuzzsettings::write(QByteArray());
    MPreferences fresh;
    fresh.setDefaults();
    fresh.save();
    const QByteArray defaults = fuzzsettings::read();
    return write("defaults", defaults)
        && write("edges",
            "[Defaults]\nNumChoices=-2147483648\nNoneOfThese=7\nLeft=2147483647\nTop=-1\nRight=9000\n"
            "Bottom=0\nLineThickness=99999\nGreatIntStyle=x\nMergeMethod=-1\nUseHttps=3\n"
            "Letters=\\x4e2d\\x6587ABCDEFGHIJKLMNOP\nTitle=\"a, b\"\nSubtitle=@ByteArray(\\0\\xff)\n"
            "TightLayout=maybe\nLastUpdateCheck=2026-02-30\nNextNotificationCheck=@Invalid()\n"
            "DefaultPageSize=118\nDefaultPageOrientation=9\n")
        && write("old-release",
            "[General]\nProxyChoice=2\n\n[Defaults]\nLastRunVersion=1.02.03\nNumChoices=4\n"
            "Auto%20check%20for%20updates=1\nSort%20By=1\nLineThickness=150\nLetters=FGHJKABCDE\n"
            "Title=Unit 3 Test\nNameLine=1\nDateLine=0\n");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    fuzzsettings::install();
    fuzzseeds::writeSeedsIfAsked(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsettings::write(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QMap<QString, QVariant> once = loadAndSave();
    if (loadAndSave() != once) {
        std::fprintf(stderr, "saving the loaded preferences again changed them\n");
        std::abort();
    }
    MPreferences defaults;
    defaults.setDefaults();
    defaults.applyToPainting();
    return 0;
}
