// The preferences record against its settings file: defaults, the conversions of older values and
// what a save writes.
#include "prefsfixture.h"

#include "foundation/program/mversion.h"

#include <QFile>

namespace test_mpreferences {

namespace {

using Setting = MPreferences::Setting;
using Type = MPreferences::SettingType;

// Another value than the default, inside the row's limits.
void setOtherValue(MPreferences& p, const Setting& s, int index)
{
    switch (s.type) {
    case Type::Number:
        // The low end is the other value unless it is the default itself; a row with default 0 and
        // low 0 gets 1.
        p.*s.number = s.byDefault == s.low ? s.low + 1 : s.low;
        break;
    case Type::Flag:
    case Type::Bool:
        // These rows hold 0 or 1, so this flips the default.
        p.*s.number = 1 - s.byDefault;
        break;
    case Type::Margin:
        p.Margins.*s.margin = s.byDefault + 7;
        break;
    case Type::Hundredths:
        // No more than two decimals, since the file keeps hundredths: 1.37 is written as 137 and
        // must come back equal to 17 digits.
        p.*s.real = 1.37;
        break;
    case Type::Text:
        // The accent, comma and quotes need encoding or escaping in an INI file, and the key makes
        // the text differ from row to row.
        p.*s.text = CString(QStringLiteral("%1 é @x, \"y\"").arg(QLatin1String(s.key)));
        break;
    case Type::Date:
        // Each row gets its own day: LastUpdateCheck, row 37 counted from 0, gets 2026-04-10.
        p.*s.date = QDate(2026, 3, 4).addDays(index);
        break;
    }
}

} // namespace

// The keys are those of every settings file written so far, in the order they are written.
TEST_F(PrefsTest, EverySettingComesBackFromItsOwnKeyAlone)
{
    const QStringList keys = {"NumChoices", "Letters", "NoneOfThese", "Subtitle", "Title", "Left", "Right",
        "Top", "Bottom", "Scramble", "PageNum", "LineThickness", "ShowTips", "MultiThreaded",
        "ShowNotifications", "TightLayout", "GreatIntStyle", "CombinatoricsStyle", "VectorStyle",
        "Auto check for updates", "WarnOnHeadingClick", "ShowReadOnlyNotice", "Sort By", "NameLine",
        "DateLine", "PeriodLine", "Version", "AdditionalLine", "NameLineLabel", "DateLineLabel",
        "PeriodLineLabel", "AdditionalLineLabel", "LastRunVersion", "MergeMethod", "ShowPunchHoles",
        "DefaultPageSize", "DefaultPageOrientation", "LastUpdateCheck", "NextNotificationCheck",
        "LargeToolbarIcons", "DividoRememberEmail", "DividoAutoSignOut", "UseHttps"};
    const std::vector<Setting>& rows = MPreferences::settings();
    QStringList tableKeys;
    for (const Setting& s : rows)
        tableKeys.append(QLatin1String(s.key));
    // Order counts as well as content, so a new row in the table must also be added to the list
    // above, at the same place.
    EXPECT_EQ(tableKeys, keys);

    MPreferences defaults;
    defaults.setDefaults();
    // One row at a time leaves its default, is saved and is loaded into a fresh record. All rows
    // are then compared, so a value that lands in another row's field shows up too.
    for (int i = 0; i < int(rows.size()); ++i) {
        const Setting& changed = rows[i];
        SCOPED_TRACE(changed.key);
        // Without this, a key left from the previous round could pass for one that this save did
        // not write.
        QSettings().clear();
        MPreferences p;
        p.setDefaults();
        setOtherValue(p, changed, i);
        // If the changed value equalled the default, the round trip would prove nothing, so the
        // test stops here.
        ASSERT_NE(settingValueText(p, changed), settingValueText(defaults, changed));
        p.save();
        EXPECT_TRUE(QSettings().contains(QStringLiteral("Defaults/") + QLatin1String(changed.key)));

        MPreferences back;
        const QStringList changes = back.load();
        // Every value is within its limits, so loading has nothing to report.
        EXPECT_TRUE(changes.isEmpty()) << changes.join(QLatin1Char('\n')).toStdString();
        for (const Setting& s : rows) {
            const QString expected
                = s.writesProgramVersion ? programVersion().print(2).toQString() : settingValueText(p, s);
            EXPECT_EQ(settingValueText(back, s), expected) << "read back: " << s.key;
        }
    }
}

TEST_F(PrefsTest, AnEmptyStoreLoadsTheDefaults)
{
    // No setDefaults() first: load() has to fill the whole record by itself when no key is there.
    MPreferences loaded;
    loaded.load();
    MPreferences d;
    d.setDefaults();
    EXPECT_EQ(loaded.UseHttps, 0);
    EXPECT_EQ(loaded.Letters.toByteArray(), "ABCDE");
    EXPECT_EQ(loaded.Margins, MIntRect(972, 576, 720, 432));
    // This default is the one the fixture set through setDefaultSubtitle().
    EXPECT_EQ(loaded.Subtitle.toQString(), "Vaz-Ozovaza");
    EXPECT_EQ(loaded.Title.toQString(), "Assignment");
    EXPECT_EQ(loaded.NumChoices, 4);
    EXPECT_EQ(loaded.MergeMethod, 2);
    EXPECT_EQ(loaded.GreatIntStyle, 3);
    EXPECT_DOUBLE_EQ(loaded.LineThickness, 1.0);
    // With nothing stored the dates are invalid, not some early day.
    EXPECT_FALSE(loaded.LastUpdateCheck.isValid());
    EXPECT_FALSE(loaded.NextNotificationCheck.isValid());
}

TEST_F(PrefsTest, StoredValuesAreConvertedOnLoad)
{
    // Values out of range are treated in two ways. A choice falls back to a fixed value, which
    // need not be the default: MergeMethod 7 gives 1, though an empty store gives 2. A count goes
    // to the nearest limit: NumChoices 9 gives 5 and 0 gives 2.
    struct Case
    {
        const char* key;
        // A variant, because flags may be stored as a bool or as text as well as a number.
        QVariant stored;
        int MPreferences::*field;
        int expected;
    };
    const Case cases[] = {
        {"MergeMethod", 0, &MPreferences::MergeMethod, 0},
        {"MergeMethod", 7, &MPreferences::MergeMethod, 1},
        {"MergeMethod", -1, &MPreferences::MergeMethod, 1},
        {"GreatIntStyle", 5, &MPreferences::GreatIntStyle, 1},
        {"GreatIntStyle", 2, &MPreferences::GreatIntStyle, 2},
        {"NoneOfThese", 9, &MPreferences::NoneOfThese, 2},
        {"NoneOfThese", 1, &MPreferences::NoneOfThese, 1},
        {"VectorStyle", 4, &MPreferences::VectorStyle, 1},
        {"CombinatoricsStyle", 0, &MPreferences::CombinatoricsStyle, 0},
        {"Sort By", 3, &MPreferences::SortBy, 1},
        {"UseHttps", 2, &MPreferences::UseHttps, 2},
        {"UseHttps", 5, &MPreferences::UseHttps, 0},
        {"TightLayout", true, &MPreferences::TightLayout, 1},
        {"TightLayout", "false", &MPreferences::TightLayout, 0},
        // Counts that no question can lay out are brought into range.
        {"NumChoices", 9, &MPreferences::NumChoices, 5},
        {"NumChoices", 0, &MPreferences::NumChoices, 2},
        {"Auto check for updates", 0, &MPreferences::AutoCheckForUpdates, 0},
    };
    for (const Case& c : cases) {
        // Only the key of this case is in the store, so no earlier case can affect the result.
        QSettings().clear();
        QSettings().setValue(QStringLiteral("Defaults/") + QLatin1String(c.key), c.stored);
        MPreferences loaded;
        loaded.load();
        EXPECT_EQ(loaded.*(c.field), c.expected) << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST_F(PrefsTest, LineThicknessIsStoredInHundredths)
{
    MPreferences p;
    p.setDefaults();
    p.LineThickness = 1.4;
    p.save();
    // The file holds a whole number: 1.4 is written as 140 and read back as 140 / 100.
    EXPECT_EQ(QSettings().value("Defaults/LineThickness").toInt(), 140);
    MPreferences back;
    back.load();
    EXPECT_DOUBLE_EQ(back.LineThickness, 1.4);

    // Zero and negative values are no thickness and give the default of 1.0; -20 does not become
    // -0.2.
    const std::pair<int, double> stored[] = {{137, 1.37}, {0, 1.0}, {-20, 1.0}};
    for (const auto& [hundredths, expected] : stored) {
        QSettings().setValue("Defaults/LineThickness", hundredths);
        MPreferences again;
        again.load();
        EXPECT_DOUBLE_EQ(again.LineThickness, expected) << hundredths;
    }
}

TEST_F(PrefsTest, SaveWritesEveryKeyAndTheRunningVersion)
{
    QSettings().setValue("Defaults/LastRunVersion", "1.0");
    MPreferences p;
    p.load();
    // Loading keeps the version stored by the earlier run, so it can still be compared with the
    // running one until save() replaces it.
    EXPECT_EQ(p.LastRunVersion.toQString(), "1.0");
    p.UseHttps = 0;
    p.Letters = "ABCDE - FGHIJ";
    p.Subtitle = CString(QStringLiteral("Algèbre"));
    p.LastUpdateCheck = QDate(2026, 3, 4);
    p.save();
    QSettings s;
    // A UseHttps of 0 is left out of the file, and a missing key loads as 0. The other keys are
    // written even at their defaults. This is why the list below lacks UseHttps.
    EXPECT_FALSE(s.contains("Defaults/UseHttps"));
    EXPECT_EQ(s.value("Defaults/LastRunVersion").toString(), programVersion().print(2).toQString());
    for (const char* key : {"NumChoices", "Letters", "NoneOfThese", "Subtitle", "Title", "Left", "Right",
             "Top", "Bottom", "Scramble", "PageNum", "LineThickness", "ShowTips", "MultiThreaded",
             "ShowNotifications", "TightLayout", "GreatIntStyle", "CombinatoricsStyle", "VectorStyle",
             "Auto check for updates", "WarnOnHeadingClick", "ShowReadOnlyNotice", "Sort By", "NameLine",
             "DateLine", "PeriodLine", "Version", "AdditionalLine", "NameLineLabel", "DateLineLabel",
             "PeriodLineLabel", "AdditionalLineLabel", "MergeMethod", "ShowPunchHoles", "DefaultPageSize",
             "DefaultPageOrientation", "LastUpdateCheck", "NextNotificationCheck", "LargeToolbarIcons",
             "DividoRememberEmail", "DividoAutoSignOut"})
        EXPECT_TRUE(s.contains(QStringLiteral("Defaults/") + QLatin1String(key))) << key;

    p.UseHttps = 1;
    p.save();
    // Any other value than the default has to be written, or the choice would be lost on the next
    // load.
    EXPECT_EQ(QSettings().value("Defaults/UseHttps").toInt(), 1);

    MPreferences back;
    back.load();
    EXPECT_EQ(back.Letters.toByteArray(), "ABCDE - FGHIJ");
    EXPECT_EQ(back.Subtitle.toQString(), QStringLiteral("Algèbre"));
    EXPECT_EQ(back.LastUpdateCheck, QDate(2026, 3, 4));
    EXPECT_EQ(back.UseHttps, 1);
}

TEST_F(PrefsTest, LettersGiveOddAndEvenQuestionsTheirFive)
{
    // The result is ten letters, five for each kind of question. Five letters serve both kinds,
    // ten are split with or without the " - " between them, and too few, as in "AB", give ABCDE
    // twice.
    const std::pair<const char*, const char*> cases[] = {
        {"ABCDE", "ABCDEABCDE"},
        {"ABCDE - FGHIJ", "ABCDEFGHIJ"},
        {"FGHJKABCDE", "FGHJKABCDE"},
        {"AB", "ABCDEABCDE"},
    };
    for (const auto& [letters, ten] : cases) {
        MPreferences p;
        p.setDefaults();
        p.Letters = letters;
        EXPECT_EQ(p.letters(), QByteArray(ten)) << letters;
    }
}

TEST_F(PrefsTest, ToolbarIconsAndStyleNames)
{
    MPreferences p;
    p.setDefaults();
    // The size depends on both the scale and the setting, and is not proportional to the scale:
    // small icons go from 16 to 15 at scale 2, large ones from 30 to 40.
    EXPECT_EQ(p.toolbarIconSize(2.0), QSize(15, 15));
    EXPECT_EQ(p.toolbarIconSize(1.0), QSize(16, 16));
    p.LargeToolbarIcons = 1;
    EXPECT_EQ(p.toolbarIconSize(1.0), QSize(30, 30));
    EXPECT_EQ(p.toolbarIconSize(2.0), QSize(40, 40));
    EXPECT_STREQ(greatIntStyleName(2), "HollowBracket");
    // A number without a style gives "Unknown", not null: 0 lies below the first integer style,
    // and 3 further down lies above the last choice.
    EXPECT_STREQ(greatIntStyleName(0), "Unknown");
    EXPECT_STREQ(combinatoricsStyleName(1), "Function");
    EXPECT_STREQ(vectorStyleName(1), "Arrow");
    EXPECT_STREQ(noneOfTheseName(2), "Always");
    EXPECT_STREQ(noneOfTheseName(3), "Unknown");
}

} // namespace test_mpreferences
