/*
 * Keeps the user's preferences as plain members described by one table of rows, each giving a
 * stored key, a member pointer, a default and a range. Setting defaults, loading, bounding and
 * saving all walk that table, so a new row takes part in all four. Loading starts from the
 * defaults, mends the settings file where it is text, overwrites the members whose keys are
 * present, and then bounds the result; it returns notices about what had to be changed. Painting
 * has its own style settings, which are handed over in a separate step.
 */
#include "framework/mpreferences.h"

#include "figures/mlineweight.h"
#include "foundation/program/mversion.h"
#include "notation/mnotationpreferences.h"
#include "objects/mvectorvar.h"

#include "framework/mpagelimits.h"
#include "framework/msettingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QSettings>

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Counts the saves of the shared instance only; saving another MPreferences object leaves it
// alone.
std::atomic<int> g_saveCount {0};

// A local static is built on first use, so the subtitle can be set or read whatever the order of
// static initialization.
QString& defaultSubtitle()
{
    static QString subtitle;
    return subtitle;
}

// The letters a question of each parity takes: the first five and the last five bytes.
QByteArray fiveLetters(const QByteArray& letters, bool odd)
{
    // Empty places are filled by position, not from the start of the alphabet: "XY" becomes
    // "XYCDE".
    static const char fallback[] = "ABCDE";
    // With ten letters the two parities share none: "ABCDEFGHJK" gives "ABCDE" and "FGHJK". With
    // fewer they overlap: "ABCDEFG" gives "ABCDE" and "CDEFG".
    QByteArray out = odd ? letters.left(5) : letters.right(qMin(5, letters.size()));
    while (out.size() < 5)
        out.append(fallback[out.size()]);
    return out;
}

using Setting = MPreferences::Setting;
using Type = MPreferences::SettingType;
using Outside = MPreferences::Outside;

// The base of every row with a range; both bounds are allowed values. The fallback is used only
// with Outside::Fallback, the other two policies ignore it.
Setting number(const char* key, int MPreferences::*field, int byDefault, int low, int high,
    Outside outside = Outside::Reset, int fallback = 0)
{
    Setting s;
    s.key = key;
    s.number = field;
    s.byDefault = byDefault;
    s.low = low;
    s.high = high;
    s.outside = outside;
    s.fallback = fallback;
    return s;
}

// Anything but 0 or 1 falls under the Reset policy: a stored 7 goes back to the row's default and
// is reported.
Setting flag(const char* key, int MPreferences::*field, int byDefault)
{
    Setting s = number(key, field, byDefault, 0, 1);
    s.type = Type::Flag;
    return s;
}

// The default is a function, not a string, because the table is built once: the translation and
// the default subtitle are looked up each time setDefaults() runs.
Setting text(const char* key, CString MPreferences::*field, QString (*byDefault)())
{
    Setting s;
    s.key = key;
    s.type = Type::Text;
    s.text = field;
    s.defaultText = byDefault;
    return s;
}

// The number pointer of these rows is null, since the value lives in Margins. Code that walks the
// table must test for Type::Margin before it uses s.number.
Setting margin(const char* key, int MIntRect::*field, int byDefault)
{
    // Each side alone may be up to the longest paper; whether the four fit is checked with it.
    Setting s = number(key, nullptr, byDefault, 0, 1000000);
    s.type = Type::Margin;
    s.margin = field;
    return s;
}

// Has no default of its own; setDefaults() gives every date row a null QDate, which stands for no
// date.
Setting date(const char* key, QDate MPreferences::*field)
{
    Setting s;
    s.key = key;
    s.type = Type::Date;
    s.date = field;
    return s;
}

QString noText()
{
    return QString();
}

// The keys are the names in the users' stored settings, so renaming one loses the value saved
// under it. Row order is also the order in which values are read and written and in which notices
// are listed.
std::vector<Setting> makeSettings()
{
    using P = MPreferences;
    std::vector<Setting> rows;
    // Only 2 to 5 choices can be laid out.
    rows.push_back(number("NumChoices", &P::NumChoices, 4, 2, 5, Outside::Clamp));
    rows.push_back(text("Letters", &P::Letters, [] { return QStringLiteral("ABCDE"); }));
    // The default and the fallback differ: with no stored value the preference is Never, while a
    // stored number outside 0 to 2 becomes Always, without a notice.
    rows.push_back(number("NoneOfThese", &P::NoneOfThese, P::Never, 0, 2, Outside::Fallback, P::Always));
    // Wrapped in a lambda to copy the subtitle as it is at the time of the call.
    rows.push_back(text("Subtitle", &P::Subtitle, [] { return defaultSubtitle(); }));
    rows.push_back(
        text("Title", &P::Title, [] { return QCoreApplication::translate("MPreferences", "Assignment"); }));
    rows.push_back(margin("Left", &MIntRect::left, 972));
    rows.push_back(margin("Right", &MIntRect::right, 720));
    rows.push_back(margin("Top", &MIntRect::top, 576));
    rows.push_back(margin("Bottom", &MIntRect::bottom, 432));
    rows.push_back(flag("Scramble", &P::Scramble, 1));
    rows.push_back(flag("PageNum", &P::PageNum, 1));
    // A thickness of 0 or less would divide the preview's scale and paint nothing.
    Setting thickness;
    // Counted in hundredths of the factor in LineThickness: the default 100 is 1.0 and the lowest
    // value 1 is 0.01.
    thickness.key = "LineThickness";
    thickness.type = Type::Hundredths;
    thickness.real = &P::LineThickness;
    thickness.byDefault = 100;
    thickness.low = 1;
    thickness.high = int(kMaxLineWeightFactor * 100);
    rows.push_back(thickness);
    rows.push_back(flag("ShowTips", &P::ShowTips, 1));
    rows.push_back(flag("MultiThreaded", &P::MultiThreaded, 1));
    rows.push_back(flag("ShowNotifications", &P::ShowNotifications, 1));
    Setting tight = flag("TightLayout", &P::TightLayout, 0);
    // Stored as true or false instead of 1 or 0. The member is still an int, and load() sets it to
    // 0 or 1, so the row needs no range check.
    tight.type = Type::Bool;
    rows.push_back(tight);
    // A missing key gives style 3, but a stored number outside 1 to 3 gives style 1.
    rows.push_back(number("GreatIntStyle", &P::GreatIntStyle, 3, 1, 3, Outside::Fallback, 1));
    rows.push_back(number("CombinatoricsStyle", &P::CombinatoricsStyle, 0, 0, 1, Outside::Fallback, 1));
    rows.push_back(number("VectorStyle", &P::VectorStyle, 0, 0, 1, Outside::Fallback, 1));
    rows.push_back(flag("Auto check for updates", &P::AutoCheckForUpdates, 1));
    rows.push_back(flag("WarnOnHeadingClick", &P::WarnOnHeadingClick, 1));
    rows.push_back(flag("ShowReadOnlyNotice", &P::ShowReadOnlyNotice, 1));
    rows.push_back(number("Sort By", &P::SortBy, 0, 0, 1, Outside::Fallback, 1));
    rows.push_back(flag("NameLine", &P::NameLine, 1));
    rows.push_back(flag("DateLine", &P::DateLine, 1));
    rows.push_back(flag("PeriodLine", &P::PeriodLine, 1));
    rows.push_back(flag("Version", &P::Version, 1));
    rows.push_back(flag("AdditionalLine", &P::AdditionalLine, 0));
    rows.push_back(text("NameLineLabel", &P::NameLineLabel,
        [] { return QCoreApplication::translate("MPreferences", "Name", "Name of student"); }));
    rows.push_back(text("DateLineLabel", &P::DateLineLabel,
        [] { return QCoreApplication::translate("MPreferences", "Date"); }));
    rows.push_back(text("PeriodLineLabel", &P::PeriodLineLabel, [] {
        return QCoreApplication::translate("MPreferences", "Period", "Period of school, ie period 2");
    }));
    rows.push_back(text("AdditionalLineLabel", &P::AdditionalLineLabel, noText));
    Setting version = text("LastRunVersion", &P::LastRunVersion, noText);
    // The member keeps what the last save stored, while save() writes the running program's
    // version and ignores the member. Until the next load() the member therefore still tells which
    // version saved before.
    version.writesProgramVersion = true;
    rows.push_back(version);
    rows.push_back(number("MergeMethod", &P::MergeMethod, 2, 0, 2, Outside::Fallback, 1));
    rows.push_back(flag("ShowPunchHoles", &P::ShowPunchHoles, 0));
    // Any code that names a paper, as an assignment file may hold; checked with the margins.
    rows.push_back(number("DefaultPageSize", &P::DefaultPageSize, 2, 0, int(QPageSize::LastPageSize)));
    rows.push_back(flag("DefaultPageOrientation", &P::DefaultPageOrientation, 0));
    rows.push_back(date("LastUpdateCheck", &P::LastUpdateCheck));
    rows.push_back(date("NextNotificationCheck", &P::NextNotificationCheck));
    rows.push_back(flag("LargeToolbarIcons", &P::LargeToolbarIcons, 0));
    rows.push_back(flag("DividoRememberEmail", &P::DividoRememberEmail, 1));
    rows.push_back(flag("DividoAutoSignOut", &P::DividoAutoSignOut, 0));
    // 2 forbids the switch to HTTPS; every other value lets it happen.
    Setting https = number("UseHttps", &P::UseHttps, 0, 0, 2, Outside::Fallback, 0);
    // save() removes the key instead of writing 0. Reading it back gives the same value, because a
    // missing key leaves the default, which is 0.
    https.omitZero = true;
    rows.push_back(https);
    return rows;
}

QString settingName(const Setting& s)
{
    return QString::fromLatin1(s.key);
}

// Holds true because load() sets all defaults before it reads: a value that cannot be read is
// skipped, and the default stays in the member.
QString notReadText(const Setting& s)
{
    return QCoreApplication::translate("MPreferences", "%1: not readable as stored; set to its default")
        .arg(settingName(s));
}

// A stored number, as the settings write them.
std::optional<int> storedInt(const MSettingsFile::Value& v)
{
    if (v.isList)
        return std::nullopt;
    bool ok = false;
    // Fractions, trailing letters and numbers beyond the int range all fail here: "3.5" and
    // "99999999999" count as unreadable, while " 4 " is 4.
    const int n = v.text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Takes the words in any case as well as whole numbers, where 0 is false and any other number is
// true. "yes" is neither and counts as unreadable.
std::optional<bool> storedBool(const MSettingsFile::Value& v)
{
    if (v.isList)
        return std::nullopt;
    const QString t = v.text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<int> n = storedInt(v))
        return *n != 0;
    return std::nullopt;
}

// A stored text: a leading "@" is written doubled, and texts holding a zero character or bytes come
// in "@String(…)" and "@ByteArray(…)".  Every other "@…(…)" form is some other type.
std::optional<QString> storedText(const MSettingsFile::Value& v)
{
    if (v.isList)
        return std::nullopt;
    const QString& t = v.text;
    // Only the doubling is undone: "@@home" is the text "@home".
    if (t.startsWith(QLatin1String("@@")))
        return t.mid(1);
    // Without both the leading "@" and the closing parenthesis it cannot be a typed form, so the
    // text is taken as it stands.
    if (!t.startsWith(QLatin1Char('@')) || !t.endsWith(QLatin1Char(')')))
        return t;
    // The prefix has 8 characters and the closing parenthesis 1: "@String(ab)" has 11, so 11 - 9 =
    // 2 are kept, "ab".
    if (t.startsWith(QLatin1String("@String(")))
        return t.mid(8, t.size() - 9);
    // Each character stands for one byte here, so toLatin1() restores the bytes before they are
    // decoded as UTF-8. The prefix has 11 characters, with the parenthesis 12.
    if (t.startsWith(QLatin1String("@ByteArray(")))
        return QString::fromUtf8(t.mid(11, t.size() - 12).toLatin1());
    // Something like "@home)" has no opening parenthesis, so it is plain text after all.
    if (t.indexOf(QLatin1Char('(')) < 0)
        return t;
    return std::nullopt;
}

// The text cut to maxTextBytes on a character boundary; true when it was cut.
bool boundText(CString& text)
{
    if (text.length() <= pagelimits::maxTextBytes)
        return false;
    QByteArray bytes = text.toByteArray();
    // The index is that of the first byte to drop. If that is a continuation byte (binary
    // 10xxxxxx), the cut would split a character, so it moves back to the character's first byte.
    // A two-byte character at 8191 and 8192 moves the cut to 8191 and is dropped whole.
    int end = pagelimits::maxTextBytes;
    while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    text = CString(bytes);
    return true;
}

// The native format is the registry on Windows and a property list on Apple systems; on other
// platforms it is an INI text file, which MSettingsFile can work on.
bool textSettingsFile(const QSettings& settings)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return settings.format() == QSettings::IniFormat;
#else
    return settings.format() == QSettings::IniFormat || settings.format() == QSettings::NativeFormat;
#endif
}

// Where the settings are not a text file, the toolkit reads them; what it throws is a bad value.
std::optional<MSettingsFile::Value> nativeValue(QSettings& settings, const QString& key, bool& failed)
{
    // Tells the two empty results apart: false with no value means the key is absent, true means
    // reading it threw, which load() reports.
    failed = false;
    try {
        if (!settings.contains(key))
            return std::nullopt;
        const QVariant v = settings.value(key);
        // Brings the variant into the form a text file would give, so the same readers serve both.
        // Dates become ISO text; lists, and types with no string form, are marked as a list, which
        // every reader refuses.
        MSettingsFile::Value value;
        if (v.type() == QVariant::Date)
            value.text = v.toDate().toString(Qt::ISODate);
        else if (v.type() == QVariant::StringList || v.type() == QVariant::List)
            value.isList = true;
        else if (v.canConvert<QString>())
            value.text = v.toString();
        else
            value.isList = true;
        return value;
    } catch (...) {
        failed = true;
        return std::nullopt;
    }
}

} // namespace

MPreferences::MPreferences() = default;

MPreferences& MPreferences::instance()
{
    // Starts with the defaults only; the stored settings arrive when load() is called on it.
    static MPreferences preferences = [] {
        MPreferences fresh;
        fresh.setDefaults();
        return fresh;
    }();
    return preferences;
}

int MPreferences::saveCount() const
{
    return g_saveCount.load();
}

// Reaches a Subtitle member only at the next setDefaults(), which load() also runs. Set it before
// loading, or the earlier default stays in use.
void MPreferences::setDefaultSubtitle(const QString& subtitle)
{
    defaultSubtitle() = subtitle;
}

// Built on first use and never changed afterwards, so references to its rows stay valid.
const std::vector<MPreferences::Setting>& MPreferences::settings()
{
    static const std::vector<Setting> rows = makeSettings();
    return rows;
}

// Changes the members only. What is stored keeps its values until save() writes over them.
void MPreferences::setDefaults()
{
    for (const Setting& s : settings()) {
        switch (s.type) {
        case Type::Number:
        case Type::Flag:
        case Type::Bool:
            this->*s.number = s.byDefault;
            break;
        case Type::Margin:
            Margins.*s.margin = s.byDefault;
            break;
        case Type::Hundredths:
            this->*s.real = s.byDefault / 100.0;
            break;
        case Type::Text:
            this->*s.text = CString(s.defaultText());
            break;
        case Type::Date:
            this->*s.date = QDate();
            break;
        }
    }
}

// Ten bytes, or two sets of five: the odd questions' letters, then the even ones'. The plain
// default "ABCDE" gives "ABCDEABCDE".
QByteArray MPreferences::letters() const
{
    const QByteArray bytes = Letters.toByteArray();
    return fiveLetters(bytes, true) + fiveLetters(bytes, false);
}

// Returns one notice for each change worth telling the user, first those from mending and reading,
// then those from boundValues(). The stored values themselves are not corrected until save() is
// called.
QStringList MPreferences::load()
{
    setDefaults();
    QStringList changes;
    // The file is looked at before the toolkit's reader opens it: that reader would take all of
    // an oversized file, and read a UTF-16 one as one group.
    {
        // Asked of a file that does not exist, the toolkit names the folder without reading the
        // real file, which it would take whole.
        const QSettings probe(QSettings::defaultFormat(), QSettings::UserScope,
            QCoreApplication::organizationName(), QStringLiteral("~settings-path-probe"));
        if (textSettingsFile(probe)) {
            // Only the folder and the suffix are taken from the probe. With the application's name
            // between them they give the path of the user's own settings file.
            const QFileInfo probed(probe.fileName());
            QString why;
            changes
                = MSettingsFile::mendBeforeReading(probed.dir().filePath(QCoreApplication::applicationName()
                                                       + QLatin1Char('.') + probed.suffix()),
                    &why);
            if (!why.isEmpty())
                changes.append(QCoreApplication::translate(
                    "MPreferences", "The settings file could not be mended before reading: %1")
                                   .arg(why));
        }
    }
    QSettings store;
    const QString group = QStringLiteral("Defaults/");
    // Hides where values come from, so the loop below is the same for both kinds of store. An
    // empty result means the key is absent. The lambdas hold references to locals and must not
    // outlive this call.
    std::function<std::optional<MSettingsFile::Value>(const Setting&)> stored;
    MSettingsFile file;
    if (textSettingsFile(store)) {
        const QString path = store.fileName();
        // The file is read and mended as text before the toolkit's reader parses any of it: that
        // reader is what a crafted value breaks.
        if (file.read(path)) {
            for (const QString& key : file.removeStoredObjects())
                changes.append(QCoreApplication::translate(
                    "MPreferences", "%1: held data of an unknown kind; taken out of the settings")
                                   .arg(key));
        }
        // Values set in this process but not yet written reach the file, over the mended text.
        store.sync();
        // Read again because sync() may have rewritten the file, which would leave the first
        // reading out of date.
        file.read(path);
        stored = [&file, &group](const Setting& s) -> std::optional<MSettingsFile::Value> {
            const MSettingsFile::Value* v = file.value(group + QLatin1String(s.key));
            return v ? std::optional<MSettingsFile::Value>(*v) : std::nullopt;
        };
    } else {
        stored = [&store, &group, &changes](const Setting& s) {
            bool failed = false;
            std::optional<MSettingsFile::Value> v = nativeValue(store, group + QLatin1String(s.key), failed);
            if (failed)
                changes.append(notReadText(s));
            return v;
        };
    }
    for (const Setting& s : settings()) {
        const std::optional<MSettingsFile::Value> v = stored(s);
        // An absent key is normal, as on a first run: the default stays and nothing is reported.
        if (!v)
            continue;
        bool read = true;
        // Numbers go into the members as stored, even out of range; boundValues() at the end
        // brings them into range, so nothing should use them before that.
        switch (s.type) {
        case Type::Number:
        case Type::Flag:
        case Type::Margin:
        case Type::Hundredths:
            // A whole number serves four kinds of row; for Hundredths a stored 150 becomes 1.5.
            if (const std::optional<int> n = storedInt(*v)) {
                if (s.type == Type::Margin)
                    Margins.*s.margin = *n;
                else if (s.type == Type::Hundredths)
                    this->*s.real = *n / 100.0;
                else
                    this->*s.number = *n;
            } else
                read = false;
            break;
        case Type::Bool:
            if (const std::optional<bool> b = storedBool(*v))
                this->*s.number = *b ? 1 : 0;
            else
                read = false;
            break;
        case Type::Text:
            if (const std::optional<QString> t = storedText(*v))
                this->*s.text = CString(*t);
            else
                read = false;
            break;
        case Type::Date:
            // "@Invalid()" is how QSettings writes an empty variant. It counts as no date, not as
            // an unreadable one, so it raises no notice.
            if (v->isList)
                read = false;
            else if (v->text == QLatin1String("@Invalid()"))
                this->*s.date = QDate();
            else if (const std::optional<QDate> d = MSettingsFile::storedDate(v->text))
                this->*s.date = *d;
            else
                read = false;
            break;
        }
        if (!read)
            changes.append(notReadText(s));
    }
    return changes + boundValues();
}

// Works in an order that matters: first each row alone, then the paper code, then the margins
// against that paper. The last step needs a valid paper and an orientation of 0 or 1, which the
// earlier ones ensure.
QStringList MPreferences::boundValues()
{
    // Supplies the default page size and margins for the checks after the loop, which have no
    // table row at hand.
    MPreferences d;
    d.setDefaults();
    QStringList changes;
    for (const Setting& s : settings()) {
        if (s.type == Type::Text) {
            if (boundText(this->*s.text))
                changes.append(QCoreApplication::translate("MPreferences", "%1: longer than %2 bytes; cut")
                                   .arg(settingName(s))
                                   .arg(pagelimits::maxTextBytes));
            continue;
        }
        // Dates were checked when parsed, Bool rows have no range to keep, and the margins are
        // judged together once the paper is known.
        if (s.type == Type::Date || s.type == Type::Bool || s.type == Type::Margin)
            continue;
        qint64 value = 0;
        if (s.type == Type::Hundredths) {
            // A NaN, an infinity or a huge value cannot be rounded to an integer, so it is
            // replaced by low - 1, here 0, which is sure to fail the range test below.
            const double hundredths = this->*s.real * 100;
            value = std::isfinite(hundredths) && std::abs(hundredths) < 1e15
                ? qint64(std::llround(hundredths))
                : qint64(s.low) - 1;
        } else
            value = this->*s.number;
        if (value >= s.low && value <= s.high)
            continue;
        // The three policies by example: a page number flag of 7 is reset to its default 1,
        // NumChoices 9 is clamped to 5, and a VectorStyle of 4 takes its fallback 1.
        int bounded = s.byDefault;
        if (s.outside == Outside::Clamp)
            bounded = int(qBound<qint64>(s.low, value, s.high));
        else if (s.outside == Outside::Fallback)
            bounded = s.fallback;
        if (s.type == Type::Hundredths)
            this->*s.real = bounded / 100.0;
        else
            this->*s.number = bounded;
        // Reset and Clamp are reported; a Fallback changes the value silently.
        if (s.outside == Outside::Reset)
            changes.append(
                QCoreApplication::translate("MPreferences", "%1: %2 is outside %3 to %4; set to its default")
                    .arg(settingName(s))
                    .arg(value)
                    .arg(s.low)
                    .arg(s.high));
        else if (s.outside == Outside::Clamp)
            changes.append(
                QCoreApplication::translate("MPreferences", "%1: %2 is outside %3 to %4; set to %5")
                    .arg(settingName(s))
                    .arg(value)
                    .arg(s.low)
                    .arg(s.high)
                    .arg(bounded));
    }
    // The row's range runs over all the toolkit's codes and so does not exclude the one for a
    // custom size, which has no dimensions of its own.
    if (!pagelimits::isPaperCode(DefaultPageSize)) {
        changes.append(QCoreApplication::translate(
            "MPreferences", "DefaultPageSize: %1 names no paper; set to its default")
                           .arg(DefaultPageSize));
        DefaultPageSize = d.DefaultPageSize;
    }
    // On upright Letter, 12240 twips wide, left and right may add up to 10800 at most, which
    // leaves exactly the 1440 required.
    if (!pagelimits::marginsFit(Margins, pagelimits::paperTwips(DefaultPageSize, DefaultPageOrientation))) {
        changes.append(QCoreApplication::translate("MPreferences",
            "Left, Top, Right, Bottom: the margins %1, %2, %3, %4 leave less than %5 twips to print on; set "
            "to their defaults")
                           .arg(Margins.left)
                           .arg(Margins.top)
                           .arg(Margins.right)
                           .arg(Margins.bottom)
                           .arg(pagelimits::minPrintableTwips));
        // All four go back together, even if one side alone was too large, because the limit is on
        // their sums.
        Margins = d.Margins;
        // Small papers have no room for the default margins either.
        if (!pagelimits::marginsFit(
                Margins, pagelimits::paperTwips(DefaultPageSize, DefaultPageOrientation))) {
            changes.append(QCoreApplication::translate(
                "MPreferences", "DefaultPageSize: %1 has no room for the default margins; set to its default")
                               .arg(DefaultPageSize));
            // The margins are already the defaults here, so changing the paper is what is left.
            // The orientation is kept.
            DefaultPageSize = d.DefaultPageSize;
        }
    }
    return changes;
}

QString MPreferences::resetNoticeTitle()
{
    return QCoreApplication::translate("MPreferences", "Preferences Changed");
}

// Puts each notice on a line of its own under the heading. An empty list still gives the heading,
// so whether to show it is for the caller to decide.
QString MPreferences::resetNotice(const QStringList& changes)
{
    return QCoreApplication::translate("MPreferences",
               "Some of your preferences could not be used as they were stored, and were changed:")
        + QStringLiteral("\n\n") + changes.join(QLatin1Char('\n'));
}

// Writes every row, including those still at their defaults, so a later change of a default in the
// table does not reach users who have saved.
void MPreferences::save()
{
    if (this == &instance())
        ++g_saveCount;
    QSettings store;
    if (textSettingsFile(store)) {
        // The toolkit parses the whole file before it writes any of it.
        MSettingsFile file;
        if (file.read(store.fileName()))
            file.removeStoredObjects();
    }
    // Together with the keys this gives the same "Defaults/" names that load() looks up.
    store.beginGroup(QStringLiteral("Defaults"));
    for (const Setting& s : settings()) {
        const QString key = QLatin1String(s.key);
        switch (s.type) {
        case Type::Number:
        case Type::Flag:
            if (s.omitZero && this->*s.number == 0)
                store.remove(key);
            else
                store.setValue(key, this->*s.number);
            break;
        case Type::Bool:
            // Writes a bool, which the store keeps as true or false; storedBool() reads that back.
            store.setValue(key, this->*s.number == 1);
            break;
        case Type::Margin:
            store.setValue(key, Margins.*s.margin);
            break;
        // Halves away from zero, as std::lround does.
        case Type::Hundredths:
            // Rounding is needed even for values that came from whole hundredths: 0.29 * 100 is
            // slightly below 29 in a double, and cutting it off would store 28.
            store.setValue(key, int(std::lround(this->*s.real * 100)));
            break;
        case Type::Text:
            store.setValue(key,
                s.writesProgramVersion ? programVersion().print(2).toQString() : (this->*s.text).toQString());
            break;
        case Type::Date:
            store.setValue(key, this->*s.date);
            break;
        }
    }
    // The changes are written out at the latest when the QSettings object is destroyed at the end
    // of this function.
    store.endGroup();
}

// Neither load() nor save() does this, so a caller applies the preferences itself after loading or
// changing them. The values should have been through boundValues() first.
void MPreferences::applyToPainting() const
{
    setGreatIntStyle(GreatIntStyle);
    setCombinatoricsStyle(CombinatoricsStyle);
    setVectorStyle(VectorStyle);
    setLineWeightFactor(LineThickness);
}

// Only a ratio of exactly 2 has its own sizes; 1.5 or 3 gets the same as 1.
QSize MPreferences::toolbarIconSize(qreal devicePixelRatio) const
{
    if (devicePixelRatio == 2.0)
        return LargeToolbarIcons ? QSize(40, 40) : QSize(15, 15);
    return LargeToolbarIcons ? QSize(30, 30) : QSize(16, 16);
}

// Fixed, untranslated names for the values 1 to 3 that the GreatIntStyle row allows. "Unknown" can
// come up only for a number that has not been bounded.
const char* greatIntStyleName(int style)
{
    switch (style) {
    case 1:
        return "SingleBracket";
    case 2:
        return "HollowBracket";
    case 3:
        return "Floor";
    default:
        return "Unknown";
    }
}

// Covers the row's whole range, 0 and 1; a style added to the table needs a case here too.
const char* combinatoricsStyleName(int style)
{
    switch (style) {
    case 0:
        return "Subscript";
    case 1:
        return "Function";
    default:
        return "Unknown";
    }
}

// As with the other styles, the cases must match the range of the row, here VectorStyle.
const char* vectorStyleName(int style)
{
    switch (style) {
    case 0:
        return "Bold";
    case 1:
        return "Arrow";
    default:
        return "Unknown";
    }
}

// Uses plain numbers that match the 0 to 2 of the NoneOfThese row, so both must change together.
const char* noneOfTheseName(int value)
{
    switch (value) {
    case 0:
        return "Never";
    case 1:
        return "Sometimes";
    case 2:
        return "Always";
    default:
        return "Unknown";
    }
}
