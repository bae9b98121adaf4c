// The preferences against settings files written by hand or by an attacker: values that do not
// read as their type, values outside their limits, and stored objects the toolkit's reader must
// never meet.
#include "prefsfixture.h"

#include "document/mdocument.h"
#include "framework/mpagelimits.h"
#include "framework/msettingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace test_storedsettings {

namespace {

using Setting = MPreferences::Setting;
using Type = MPreferences::SettingType;

// Replaces the settings file with these bytes, as an editor would.
void writeSettingsFile(const QByteArray& bytes)
{
    const QString path = QSettings().fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray settingsFileBytes()
{
    QFile file(QSettings().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString valueText(const MPreferences& p, const char* key)
{
    for (const Setting& s : MPreferences::settings()) {
        if (qstrcmp(s.key, key) != 0)
            continue;
        return settingValueText(p, s);
    }
    ADD_FAILURE() << "no setting " << key;
    return QString();
}

bool anyLineNames(const QStringList& changes, const QString& key)
{
    for (const QString& line : changes) {
        if (line.startsWith(key + QLatin1Char(':')) || line.startsWith(key + QLatin1Char(',')))
            return true;
    }
    return false;
}

} // namespace

// Each is what the toolkit's reader would rebuild from its bytes: a list or a map of two thousand
// million items (the reader reserves them and throws), other types, and damaged dates.
TEST_F(PrefsTest, StoredObjectsAreTakenOutOfTheFileAndTheStartGoesOn)
{
    struct Case
    {
        const char* line;
        const char* key;
    };
    const Case cases[] = {
        {"LastUpdateCheck=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)", "Defaults/LastUpdateCheck"},
        {"NextNotificationCheck=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)",
            "Defaults/NextNotificationCheck"},
        {"LastUpdateCheck=@Variant(\\0\\0\\0\\b\\x7f\\xff\\xff\\xff)", "Defaults/LastUpdateCheck"},
        // A date with a byte too many, and one of another type.
        {"LastUpdateCheck=@Variant(\\0\\0\\0\\xe\\0%\\x8d\\xb0\\0)", "Defaults/LastUpdateCheck"},
        {"LastUpdateCheck=@Variant(\\0\\0\\0\\n\\0\\0\\0\\0)", "Defaults/LastUpdateCheck"},
        {"LastUpdateCheck=@DateTime(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)", "Defaults/LastUpdateCheck"},
        // In a list, and under a key the record does not read.
        {"Title=a, @Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)", "Defaults/Title"},
        {"Unknown%20Key=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)", "Defaults/Unknown Key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeSettingsFile(QByteArray("[Defaults]\nNumChoices=3\n") + c.line + "\n[MainWindow]\nzoom=80\n");
        MPreferences p;
        QStringList changes;
        EXPECT_NO_THROW(changes = p.load());
        EXPECT_TRUE(anyLineNames(changes, QLatin1String(c.key))) << changes.join('|').toStdString();
        EXPECT_EQ(p.NumChoices, 3) << "the good values around it are kept";
        EXPECT_FALSE(p.LastUpdateCheck.isValid());
        EXPECT_EQ(p.Title.toQString(), "Assignment");
        EXPECT_FALSE(settingsFileBytes().contains("@"));
        // Every later reader and writer of the file now meets only plain values.
        EXPECT_EQ(QSettings().value("MainWindow/zoom").toInt(), 80);
        EXPECT_NO_THROW(p.save());
        MPreferences again;
        EXPECT_TRUE(again.load().isEmpty());
    }
}

// The crafted value is refused in a file written after the start too: a save never parses it.
TEST_F(PrefsTest, ASaveMendsTheFileBeforeTheToolkitParsesIt)
{
    writeSettingsFile("[Other]\nx=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
    MPreferences p;
    p.setDefaults();
    EXPECT_NO_THROW(p.save());
    EXPECT_FALSE(settingsFileBytes().contains("\\t\\x7f")) << settingsFileBytes().toStdString();
    EXPECT_FALSE(QSettings().contains("Other/x"));
    EXPECT_TRUE(QSettings().contains("Defaults/LastUpdateCheck"));
}

TEST_F(PrefsTest, ValuesThatDoNotReadOrFitAreResetAndNamed)
{
    struct Case
    {
        const char* line;
        const char* key;
        const char* expected;
        // Whether the teacher is told: the older values some keys held are read as they always were.
        bool told;
    };
    const Case cases[] = {
        {"NumChoices=abc", "NumChoices", "4", true},
        {"NumChoices=", "NumChoices", "4", true},
        {"NumChoices=9", "NumChoices", "5", true},
        {"NumChoices=3", "NumChoices", "3", false},
        {"NumChoices=2147483647", "NumChoices", "5", true},
        {"NumChoices=99999999999", "NumChoices", "4", true},
        {"Scramble=7", "Scramble", "1", true},
        {"Scramble=-1", "Scramble", "1", true},
        {"PageNum=yes", "PageNum", "1", true},
        {"ShowPunchHoles=2147483647", "ShowPunchHoles", "0", true},
        {"MergeMethod=7", "MergeMethod", "1", false},
        {"GreatIntStyle=-2147483648", "GreatIntStyle", "1", false},
        {"MergeMethod=x", "MergeMethod", "2", true},
        {"TightLayout=maybe", "TightLayout", "0", true},
        {"TightLayout=true", "TightLayout", "1", false},
        {"LineThickness=0", "LineThickness", "1", true},
        {"LineThickness=1e9", "LineThickness", "1", true},
        {"LineThickness=2147483647", "LineThickness", "1", true},
        {"LineThickness=200", "LineThickness", "2", false},
        {"DefaultPageSize=30", "DefaultPageSize", "2", true},
        {"DefaultPageSize=-1", "DefaultPageSize", "2", true},
        {"DefaultPageSize=1000", "DefaultPageSize", "2", true},
        {"DefaultPageSize=0", "DefaultPageSize", "0", false},
        {"DefaultPageOrientation=5", "DefaultPageOrientation", "0", true},
        {"Title=@Rect(1 2 3 4)", "Title", "Assignment", true},
        {"Title=a, b", "Title", "Assignment", true},
        {"Title=@@Home", "Title", "@Home", false},
        {"Title=\"a, b\"", "Title", "a, b", false},
        {"Letters=@ByteArray(FGHJK)", "Letters", "FGHJK", false},
        {"LastUpdateCheck=yesterday", "LastUpdateCheck", "", true},
        {"LastUpdateCheck=2026-03-04", "LastUpdateCheck", "2026-03-04", false},
        {"LastUpdateCheck=@Invalid()", "LastUpdateCheck", "", false},
        {"NextNotificationCheck=@Variant(\\0\\0\\0\\xe\\0%\\x8d\\xb0)", "NextNotificationCheck", "2026-03-04",
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeSettingsFile(QByteArray("[Defaults]\n") + c.line + "\n");
        MPreferences p;
        const QStringList changes = p.load();
        EXPECT_EQ(valueText(p, c.key), QString::fromLatin1(c.expected));
        EXPECT_EQ(anyLineNames(changes, QLatin1String(c.key)), c.told) << changes.join('|').toStdString();
        EXPECT_EQ(changes.size(), c.told ? 1 : 0) << changes.join('|').toStdString();
    }
}

// Margins that leave no paper to print on, or lie off it, are set back as one.
TEST_F(PrefsTest, MarginsThatLeaveNoRoomOnThePaperAreResetTogether)
{
    struct Case
    {
        const char* lines;
        MIntRect expected;
        int paper;
    };
    const MIntRect fallback(972, 576, 720, 432);
    const Case cases[] = {
        // Letter is 15,840 twips tall: 9,000 above and below left -2,160.
        {"Top=9000\nBottom=9000", fallback, 2},
        {"Left=-5", fallback, 2},
        {"Left=2147483647\nRight=2147483647", fallback, 2},
        {"Bottom=-2147483648", fallback, 2},
        // 12,240 wide: 1,440 is left at 5,400 a side, and not at 5,401.
        {"Left=5400\nRight=5400", MIntRect(5400, 576, 5400, 432), 2},
        {"Left=5401\nRight=5400", fallback, 2},
        // Landscape turns the paper: 12,240 down leaves 1,240 below 5,500 and 5,500, which fit upright.
        {"DefaultPageOrientation=1\nTop=5500\nBottom=5500", fallback, 2},
        {"Top=5500\nBottom=5500", MIntRect(972, 5500, 720, 5500), 2},
        {"DefaultPageOrientation=1\nLeft=6000\nRight=6000", MIntRect(6000, 576, 6000, 432), 2},
        // A tiny paper has no room for the default margins either, so it goes too.
        {"DefaultPageSize=31", fallback, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        writeSettingsFile(QByteArray("[Defaults]\n") + c.lines + "\n");
        MPreferences p;
        const QStringList changes = p.load();
        EXPECT_EQ(p.Margins, c.expected);
        EXPECT_EQ(p.DefaultPageSize, c.paper);
        EXPECT_EQ(anyLineNames(changes, QStringLiteral("Left")), c.expected == fallback)
            << changes.join('|').toStdString();
        EXPECT_TRUE(pagelimits::marginsFit(
            p.Margins, pagelimits::paperTwips(p.DefaultPageSize, p.DefaultPageOrientation)));
    }
}

TEST_F(PrefsTest, LongTextsAreCutOnACharacterAsAnAssignmentFileCutsThem)
{
    // 10,000 two-byte characters: the cut falls inside the 4,097th.
    QSettings().setValue("Defaults/Title", QString(10000, QChar(0xE9)));
    QSettings().setValue("Defaults/NameLineLabel", QString(pagelimits::maxTextBytes, QLatin1Char('n')));
    MPreferences p;
    const QStringList changes = p.load();
    EXPECT_EQ(p.Title.length(), pagelimits::maxTextBytes);
    EXPECT_EQ(p.Title.toQString(), QString(pagelimits::maxTextBytes / 2, QChar(0xE9)));
    EXPECT_EQ(p.NameLineLabel.length(), pagelimits::maxTextBytes) << "a text at the limit stays";
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes[0].startsWith("Title: longer than 8192 bytes"));
    EXPECT_EQ(MDocument::maxTextBytes, pagelimits::maxTextBytes);
    EXPECT_EQ(MDocument::minPrintableTwips, pagelimits::minPrintableTwips);
}

TEST_F(PrefsTest, TheNoticeNamesEveryChangedSetting)
{
    writeSettingsFile("[Defaults]\nTop=9000\nBottom=9000\nNumChoices=abc\n"
                      "LastUpdateCheck=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
    MPreferences p;
    const QStringList changes = p.load();
    const QString notice = MPreferences::resetNotice(changes);
    EXPECT_EQ(MPreferences::resetNoticeTitle(), "Preferences Changed");
    EXPECT_TRUE(notice.startsWith(
        "Some of your preferences could not be used as they were stored, and were changed:\n\n"));
    for (const char* part :
        {"Defaults/LastUpdateCheck: held data of an unknown kind; taken out of the settings",
            "NumChoices: not readable as stored; set to its default",
            "Left, Top, Right, Bottom: the margins 972, 9000, 720, 9000 leave less than 1440 twips to print "
            "on; set to their defaults"})
        EXPECT_TRUE(notice.contains(QLatin1String(part))) << part << "\n" << notice.toStdString();
    EXPECT_EQ(changes.size(), 3);
}

// The page the preferences check margins on is the page a new assignment lays out.
TEST_F(PrefsTest, ThePaperOfTheLimitsIsTheDocumentsPaper)
{
    for (int code : {2, 0, 3, 1, 5, 47, int(QPageSize::Custom), -1, 1000}) {
        for (int orientation : {0, 1}) {
            SCOPED_TRACE(testing::Message() << code << " " << orientation);
            MDocument document;
            document.setPageSize(code);
            document.updatePaperSize();
            document.setOrientation(orientation);
            EXPECT_EQ(document.pageSizeTwips(), pagelimits::paperTwips(code, orientation));
        }
    }
}

// The reader against the toolkit's own, on what the toolkit writes.
TEST_F(PrefsTest, TheFileReaderReadsWhatTheToolkitWrites)
{
    const QString texts[] = {QStringLiteral("plain"), QStringLiteral("  blanks  "), QStringLiteral("a, b"),
        QStringLiteral("quote \" and \\ back"), QStringLiteral("line\nbreak\ttab"),
        QStringLiteral("Algèbre ÿ €"), QStringLiteral("@at"), QStringLiteral("x;y=z"),
        QStringLiteral("\x01\x1f"
                       "9F"),
        QString()};
    for (const QString& text : texts) {
        QSettings().clear();
        QSettings().setValue("Defaults/Some Key", text);
        MSettingsFile file;
        ASSERT_TRUE(file.read(QSettings().fileName()));
        const MSettingsFile::Value* value = file.value("Defaults/Some Key");
        ASSERT_NE(value, nullptr) << text.toStdString();
        ASSERT_FALSE(value->isList);
        const QString read = value->text.startsWith("@@") ? value->text.mid(1) : value->text;
        EXPECT_EQ(read, text) << settingsFileBytes().toStdString();
    }
    QSettings().clear();
    QSettings().setValue("Defaults/List", QStringList {"a", " b", "c,d"});
    MSettingsFile file;
    ASSERT_TRUE(file.read(QSettings().fileName()));
    ASSERT_NE(file.value("Defaults/List"), nullptr);
    EXPECT_EQ(file.value("Defaults/List")->items, (QStringList {"a", " b", "c,d"}));
    for (const QDate& day : {QDate(2026, 3, 4), QDate(1, 1, 1), QDate(9999, 12, 31), QDate()}) {
        QSettings().setValue("Defaults/Day", day);
        ASSERT_TRUE(file.read(QSettings().fileName()));
        ASSERT_NE(file.value("Defaults/Day"), nullptr);
        EXPECT_EQ(MSettingsFile::storedDate(file.value("Defaults/Day")->text), std::optional<QDate>(day));
    }
}

} // namespace test_storedsettings

namespace test_storedsettings {

// Files no program run wrote: too long or too many lines are set aside whole and the start goes on
// at the defaults; an editor's UTF-16 or marked UTF-8 reads with its groups where they were.
TEST_F(PrefsTest, AnOversizedOrReencodedFileIsHandledBeforeAnyReaderParsesIt)
{
    const QByteArray plain = "[Defaults]\nNumChoices=3\n[MainWindow]\nzoom=80\n";
    QByteArray manyLines = plain;
    for (int i = 0; i < MSettingsFile::mostLines; ++i)
        manyLines += "k" + QByteArray::number(i) + "=1\n";
    const QByteArray longValue
        = plain + "[Other]\nx=" + QByteArray(int(MSettingsFile::largestFileBytes), 'x') + "\n";
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be;
    for (const char c : plain) {
        utf16le += c;
        utf16le += '\0';
        utf16be += '\0';
        utf16be += c;
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool setAside;
        const char* notice; // a part of the line that tells the teacher; empty for none
    };
    const Case cases[] = {
        {"too many lines", manyLines, true, "moved to"},
        {"a value too long", longValue, true, "moved to"},
        {"UTF-16 with its mark", utf16le, false, "UTF-16"},
        {"UTF-16 without a mark", utf16be, false, "UTF-16"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + plain, false, ""},
        {"at the limits", plain + QByteArray(MSettingsFile::mostLines - 8, '\n'), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString aside = MSettingsFile::asidePath(QSettings().fileName());
        QFile::remove(aside);
        writeSettingsFile(c.bytes);
        MPreferences p;
        const QStringList changes = p.load();
        if (*c.notice)
            EXPECT_TRUE(changes.join('|').contains(QLatin1String(c.notice)))
                << changes.join('|').toStdString();
        else
            EXPECT_TRUE(changes.isEmpty()) << changes.join('|').toStdString();
        QFile kept(aside);
        if (c.setAside) {
            MPreferences defaults;
            defaults.setDefaults();
            EXPECT_EQ(p.NumChoices, defaults.NumChoices);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.bytes) << "nothing of the file is lost";
            EXPECT_FALSE(QSettings().contains("MainWindow/zoom"));
        } else {
            EXPECT_FALSE(kept.exists());
            EXPECT_EQ(p.NumChoices, 3);
            EXPECT_EQ(QSettings().value("MainWindow/zoom").toInt(), 80);
            EXPECT_FALSE(QSettings().contains("zoom"));
            EXPECT_FALSE(QSettings().contains("NumChoices"));
        }
        // The second start meets a file the program can read, and says nothing more.
        MPreferences again;
        EXPECT_TRUE(again.load().isEmpty());
    }
}

} // namespace test_storedsettings

namespace test_storedsettings {

namespace {

int fileLines(const QByteArray& bytes)
{
    return qMax(bytes.count('\n'), bytes.count('\r'));
}

// What a run writes besides the preferences: the window's state, the recent files.
void writeWhatARunWrites()
{
    QSettings settings;
    settings.setValue("mwGeometry", QByteArray(600, '\x01'));
    settings.setValue("mwState", QByteArray(2000, '\x7f'));
    settings.setValue("zoom", 125);
    QStringList recent;
    for (int i = 0; i < 8; ++i)
        recent.append(QStringLiteral("/home/teacher/Assignments/caf\u00e9 %1.kbr").arg(i));
    settings.setValue("recentFiles", recent);
}

} // namespace

// Files the program reads must come back from its own writes still readable: the next start
// sets none of them aside, and what the teacher set is there.
TEST_F(PrefsTest, NoFileTheProgramWritesIsSetAsideAtTheNextStart)
{
    const QByteArray head = "[Defaults]\nNumChoices=3\n[MainWindow]\nzoom=80\n";
    const auto padded = [&head](qint64 size) {
        QByteArray bytes = head + "[Other]\nx=";
        bytes += QByteArray(int(size - bytes.size() - 1), 'x');
        return bytes + "\n";
    };
    const auto lines = [&head](int count) {
        QByteArray bytes = head + "[Other]\n";
        for (int i = fileLines(bytes); i < count; ++i)
            bytes += "k" + QByteArray::number(i) + "=1\n";
        return bytes;
    };
    // Letters past ASCII that each take two bytes in UTF-16 and six once escaped.
    QByteArray utf16("\xFF\xFE", 2);
    {
        QString text = QString::fromLatin1(head) + QStringLiteral("[Other]\n");
        for (int i = 0; utf16.size() + text.size() * 2 < 4190000; ++i)
            text += QStringLiteral("k%1=").arg(i) + QString(200, QChar(0x20AC)) + QLatin1Char('\n');
        const QByteArray body(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        utf16 += body;
    }
    // Latin-1 bytes the toolkit writes back four times as long.
    QByteArray latin1 = head + "[Other]\n";
    for (int i = 0; latin1.size() < 4000000; ++i)
        latin1 += "k" + QByteArray::number(i) + "=" + QByteArray(300, '\xE9') + "\n";
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"one byte short of the largest", padded(MSettingsFile::largestFileBytes - 1)},
        {"the largest", padded(MSettingsFile::largestFileBytes)},
        {"one line short of the most", lines(MSettingsFile::mostLines - 1)},
        {"the most lines", lines(MSettingsFile::mostLines)},
        {"UTF-16 of 4.19 MB", utf16},
        {"Latin-1 that grows", latin1},
    };
    const QString title = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(pagelimits::maxTextBytes / 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.bytes.size(), MSettingsFile::largestFileBytes);
        ASSERT_LE(fileLines(c.bytes), MSettingsFile::mostLines);
        const QString aside = MSettingsFile::asidePath(QSettings().fileName());
        QFile::remove(aside);
        writeSettingsFile(c.bytes);
        MPreferences p;
        const QStringList changes = p.load();
        EXPECT_FALSE(changes.join('|').contains("moved to")) << changes.join('|').toStdString();
        EXPECT_EQ(p.NumChoices, 3);
        p.Title = CString(title);
        p.save();
        writeWhatARunWrites();
        const QByteArray written = settingsFileBytes();
        EXPECT_LE(written.size(), MSettingsFile::largestFileBytes);
        EXPECT_LE(fileLines(written), MSettingsFile::mostLines);
        if (QFile::exists(aside)) {
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.bytes) << "what was taken out is kept";
        }
        MPreferences next;
        const QStringList again = next.load();
        EXPECT_TRUE(again.isEmpty()) << again.join('|').toStdString();
        EXPECT_EQ(next.NumChoices, 3);
        EXPECT_EQ(next.Title.toQString(), title);
        EXPECT_EQ(QSettings().value("MainWindow/zoom").toInt(), 80);
        EXPECT_EQ(QSettings().value("zoom").toInt(), 125);
    }
}

// Letters past ASCII in a file an editor saved, in UTF-16 either way or in UTF-8 with or without
// its mark, read as themselves, and the program writes them back as it writes its own.
TEST_F(PrefsTest, LettersSurviveEverySettingsEncoding)
{
    const QString title = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC test \xF0\x9F\x98\x80 1a");
    const QString text = QStringLiteral("[Defaults]\r\nTitle=") + title
        + QString::fromUtf8(
            "\r\n; a note \xC3\xA9\r\n[Cl\xC3\xA9s]\r\nn\xC3\xA9=\"\xC3\xA9t\xC3\xA9, d\"\r\n");
    QByteArray le("\xFF\xFE", 2);
    QByteArray be;
    for (const QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-16 with its mark", le},
        {"UTF-16 without a mark", be},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-8 without a mark", text.toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(c.bytes);
        MPreferences p;
        p.load();
        EXPECT_EQ(p.Title.toQString(), title);
        EXPECT_EQ(QSettings().value(QString::fromUtf8("Cl\xC3\xA9s/n\xC3\xA9")).toString(),
            QString::fromUtf8("\xC3\xA9t\xC3\xA9, d"));
        p.save();
        const QByteArray written = settingsFileBytes();
        EXPECT_TRUE(std::all_of(written.cbegin(), written.cend(), [](char ch) { return uchar(ch) < 0x80; }))
            << written.toStdString();
        MPreferences next;
        EXPECT_TRUE(next.load().isEmpty());
        EXPECT_EQ(next.Title.toQString(), title);
        EXPECT_EQ(settingsFileBytes(), written) << "the second start changes nothing";
    }
    // Bytes that make no UTF-8 are Latin-1, as the toolkit has always read them.
    writeSettingsFile("[Defaults]\nTitle=Caf\xE9 \xFF\n");
    MPreferences p;
    p.load();
    EXPECT_EQ(p.Title.toQString(), QString::fromLatin1("Caf\xE9 \xFF"));
}

} // namespace test_storedsettings
