#include "framework/mpreferences.h"

#include "figures/mlineweight.h"
#include "foundation/program/mversion.h"
#include "notation/mnotationpreferences.h"
#include "objects/mvectorvar.h"

#include <QCoreApplication>
#include <QSettings>

#include <atomic>
#include <cmath>

namespace {

std::atomic<int> g_saveCount {0};

QString& defaultSubtitle()
{
    static QString subtitle;
    return subtitle;
}

// The letters a question of each parity takes: the first five and the last five bytes.
QByteArray fiveLetters(const QByteArray& letters, bool odd)
{
    static const char fallback[] = "ABCDE";
    QByteArray out = odd ? letters.left(5) : letters.right(qMin(5, letters.size()));
    while (out.size() < 5)
        out.append(fallback[out.size()]);
    return out;
}

CString readText(const QSettings& settings, const char* key, const CString& fallback)
{
    return CString(settings.value(QLatin1String(key), fallback.toQString()).toString());
}

int readInt(const QSettings& settings, const char* key, int fallback)
{
    return settings.value(QLatin1String(key), fallback).toInt();
}

} // namespace

MPreferences::MPreferences() = default;

MPreferences& MPreferences::instance()
{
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

void MPreferences::setDefaultSubtitle(const QString& subtitle)
{
    defaultSubtitle() = subtitle;
}

void MPreferences::setDefaults()
{
    GreatIntStyle = 3;
    CombinatoricsStyle = 0;
    VectorStyle = 0;
    LineThickness = 1.0;
    Letters = "ABCDE";
    TightLayout = 0;
    Scramble = 1;
    ShowReadOnlyNotice = 1;
    MergeMethod = 2;
    AutoCheckForUpdates = 1;
    ShowNotifications = 1;
    ShowTips = 1;
    MultiThreaded = 1;
    WarnOnHeadingClick = 1;
    SortBy = 0;
    UseHttps = 0;
    LargeToolbarIcons = 0;
    DefaultPageSize = 2;
    DefaultPageOrientation = 0;
    Margins = MIntRect(972, 576, 720, 432);
    Subtitle = CString(defaultSubtitle());
    Title = CString(QCoreApplication::translate("MPreferences", "Assignment"));
    NameLineLabel = CString(QCoreApplication::translate("MPreferences", "Name", "Name of student"));
    DateLineLabel = CString(QCoreApplication::translate("MPreferences", "Date"));
    PeriodLineLabel
        = CString(QCoreApplication::translate("MPreferences", "Period", "Period of school, ie period 2"));
    AdditionalLineLabel = CString();
    NameLine = 1;
    DateLine = 1;
    PeriodLine = 1;
    Version = 1;
    AdditionalLine = 0;
    NumChoices = 4;
    NoneOfThese = Never;
    ShowPunchHoles = 0;
    PageNum = 1;
    DividoRememberEmail = 1;
    DividoAutoSignOut = 0;
    LastRunVersion = CString();
    LastUpdateCheck = QDate();
    NextNotificationCheck = QDate();
}

QByteArray MPreferences::letters() const
{
    const QByteArray bytes = Letters.toByteArray();
    return fiveLetters(bytes, true) + fiveLetters(bytes, false);
}

void MPreferences::load()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Defaults"));
    MPreferences d;
    d.setDefaults();

    Letters = readText(settings, "Letters", d.Letters);
    Subtitle = readText(settings, "Subtitle", d.Subtitle);
    Title = readText(settings, "Title", d.Title);
    NameLineLabel = readText(settings, "NameLineLabel", d.NameLineLabel);
    DateLineLabel = readText(settings, "DateLineLabel", d.DateLineLabel);
    PeriodLineLabel = readText(settings, "PeriodLineLabel", d.PeriodLineLabel);
    AdditionalLineLabel = readText(settings, "AdditionalLineLabel", d.AdditionalLineLabel);
    LastRunVersion = readText(settings, "LastRunVersion", d.LastRunVersion);

    // Only 2 to 5 choices can be laid out; an edited settings file must not reach the questions.
    NumChoices = qBound(2, readInt(settings, "NumChoices", d.NumChoices), 5);
    const int none = readInt(settings, "NoneOfThese", d.NoneOfThese);
    NoneOfThese = (none == 0 || none == 1) ? none : 2;
    Margins = MIntRect(readInt(settings, "Left", d.Margins.left), readInt(settings, "Top", d.Margins.top),
        readInt(settings, "Right", d.Margins.right), readInt(settings, "Bottom", d.Margins.bottom));
    Scramble = readInt(settings, "Scramble", d.Scramble);
    PageNum = readInt(settings, "PageNum", d.PageNum);
    // A thickness of 0 or less would divide the preview's scale and paint nothing.
    const int thickness = readInt(settings, "LineThickness", int(std::lround(d.LineThickness * 100)));
    LineThickness = thickness > 0 && thickness <= int(kMaxLineWeightFactor * 100) ? thickness / 100.0
                                                                                   : d.LineThickness;
    ShowTips = readInt(settings, "ShowTips", d.ShowTips);
    MultiThreaded = readInt(settings, "MultiThreaded", d.MultiThreaded);
    ShowNotifications = readInt(settings, "ShowNotifications", d.ShowNotifications);
    TightLayout = settings.value(QStringLiteral("TightLayout"), d.TightLayout != 0).toBool() ? 1 : 0;
    const int great = readInt(settings, "GreatIntStyle", d.GreatIntStyle);
    GreatIntStyle = (great == 2 || great == 3) ? great : 1;
    CombinatoricsStyle = readInt(settings, "CombinatoricsStyle", d.CombinatoricsStyle) == 0 ? 0 : 1;
    VectorStyle = readInt(settings, "VectorStyle", d.VectorStyle) == 0 ? 0 : 1;
    AutoCheckForUpdates = readInt(settings, "Auto check for updates", d.AutoCheckForUpdates);
    WarnOnHeadingClick = readInt(settings, "WarnOnHeadingClick", d.WarnOnHeadingClick);
    ShowReadOnlyNotice = readInt(settings, "ShowReadOnlyNotice", d.ShowReadOnlyNotice);
    SortBy = readInt(settings, "Sort By", d.SortBy) == 0 ? 0 : 1;
    NameLine = readInt(settings, "NameLine", d.NameLine);
    DateLine = readInt(settings, "DateLine", d.DateLine);
    PeriodLine = readInt(settings, "PeriodLine", d.PeriodLine);
    Version = readInt(settings, "Version", d.Version);
    AdditionalLine = readInt(settings, "AdditionalLine", d.AdditionalLine);
    const int merge = readInt(settings, "MergeMethod", d.MergeMethod);
    MergeMethod = (merge >= 0 && merge <= 2) ? merge : 1;
    ShowPunchHoles = readInt(settings, "ShowPunchHoles", d.ShowPunchHoles);
    DefaultPageSize = readInt(settings, "DefaultPageSize", d.DefaultPageSize);
    DefaultPageOrientation = readInt(settings, "DefaultPageOrientation", d.DefaultPageOrientation);
    LastUpdateCheck = settings.value(QStringLiteral("LastUpdateCheck")).toDate();
    NextNotificationCheck = settings.value(QStringLiteral("NextNotificationCheck")).toDate();
    LargeToolbarIcons = readInt(settings, "LargeToolbarIcons", d.LargeToolbarIcons);
    DividoRememberEmail = readInt(settings, "DividoRememberEmail", d.DividoRememberEmail);
    DividoAutoSignOut = readInt(settings, "DividoAutoSignOut", d.DividoAutoSignOut);
    const int https = readInt(settings, "UseHttps", 0);
    UseHttps = (https == 1 || https == 2) ? https : 0;
    settings.endGroup();
}

void MPreferences::save()
{
    if (this == &instance())
        ++g_saveCount;
    QSettings settings;
    settings.beginGroup(QStringLiteral("Defaults"));
    auto put = [&settings](const char* key, const QVariant& value) { settings.setValue(QLatin1String(key), value); };
    put("NumChoices", NumChoices);
    put("Letters", Letters.toQString());
    put("NoneOfThese", NoneOfThese);
    put("Subtitle", Subtitle.toQString());
    put("Title", Title.toQString());
    put("Left", Margins.left);
    put("Right", Margins.right);
    put("Top", Margins.top);
    put("Bottom", Margins.bottom);
    put("Scramble", Scramble);
    put("PageNum", PageNum);
    // Halves away from zero, as std::lround does.
    put("LineThickness", int(std::lround(LineThickness * 100)));
    put("ShowTips", ShowTips);
    put("MultiThreaded", MultiThreaded);
    put("ShowNotifications", ShowNotifications);
    put("TightLayout", TightLayout == 1);
    put("GreatIntStyle", GreatIntStyle);
    put("CombinatoricsStyle", CombinatoricsStyle);
    put("VectorStyle", VectorStyle);
    put("Auto check for updates", AutoCheckForUpdates);
    put("WarnOnHeadingClick", WarnOnHeadingClick);
    put("ShowReadOnlyNotice", ShowReadOnlyNotice);
    put("Sort By", SortBy);
    put("NameLine", NameLine);
    put("DateLine", DateLine);
    put("PeriodLine", PeriodLine);
    put("Version", Version);
    put("AdditionalLine", AdditionalLine);
    put("NameLineLabel", NameLineLabel.toQString());
    put("DateLineLabel", DateLineLabel.toQString());
    put("PeriodLineLabel", PeriodLineLabel.toQString());
    put("AdditionalLineLabel", AdditionalLineLabel.toQString());
    put("LastRunVersion", programVersion().print(2).toQString());
    put("MergeMethod", MergeMethod);
    put("ShowPunchHoles", ShowPunchHoles);
    put("DefaultPageSize", DefaultPageSize);
    put("DefaultPageOrientation", DefaultPageOrientation);
    put("LastUpdateCheck", LastUpdateCheck);
    put("NextNotificationCheck", NextNotificationCheck);
    put("LargeToolbarIcons", LargeToolbarIcons);
    put("DividoRememberEmail", DividoRememberEmail);
    put("DividoAutoSignOut", DividoAutoSignOut);
    if (UseHttps != 0)
        put("UseHttps", UseHttps);
    else
        settings.remove(QStringLiteral("UseHttps"));
    settings.endGroup();
}

void MPreferences::applyToPainting() const
{
    setGreatIntStyle(GreatIntStyle);
    setCombinatoricsStyle(CombinatoricsStyle);
    setVectorStyle(VectorStyle);
    setLineWeightFactor(LineThickness);
}

QSize MPreferences::toolbarIconSize(qreal devicePixelRatio) const
{
    if (devicePixelRatio == 2.0)
        return LargeToolbarIcons ? QSize(40, 40) : QSize(15, 15);
    return LargeToolbarIcons ? QSize(30, 30) : QSize(16, 16);
}

const char* greatIntStyleName(int style)
{
    switch (style) {
    case 1: return "SingleBracket";
    case 2: return "HollowBracket";
    case 3: return "Floor";
    default: return "Unknown";
    }
}

const char* combinatoricsStyleName(int style)
{
    switch (style) {
    case 0: return "Subscript";
    case 1: return "Function";
    default: return "Unknown";
    }
}

const char* vectorStyleName(int style)
{
    switch (style) {
    case 0: return "Bold";
    case 1: return "Arrow";
    default: return "Unknown";
    }
}

const char* noneOfTheseName(int value)
{
    switch (value) {
    case 0: return "Never";
    case 1: return "Sometimes";
    case 2: return "Always";
    default: return "Unknown";
    }
}
