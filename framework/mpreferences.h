#pragma once
// Every preference of the teacher, one plain copyable record.  The process keeps one (instance());
// the preferences dialog edits a copy and copies it back.  Worker threads only read it, and it is
// written only while no generation runs (from modal dialogs and commands), so it needs no lock.
// Stored in the settings group "Defaults", which this record owns.
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

#include <QByteArray>
#include <QDate>
#include <QSize>
#include <QStringList>

#include <vector>

class MPreferences
{
public:
    // Texts empty, dates invalid, margins empty: setDefaults() gives the values.
    MPreferences();

    static MPreferences& instance();

    // How often a preference applies; the numbers are the stored ones.
    enum Frequency : int { Never = 0, Sometimes = 1, Always = 2 };

    // Field names are the settings keys they are stored under (see save()).
    int GreatIntStyle = 0;
    int CombinatoricsStyle = 0;
    int VectorStyle = 0;
    double LineThickness = 0.0;
    CString Letters;
    int TightLayout = 0;
    int Scramble = 0;
    int ShowReadOnlyNotice = 0;
    int MergeMethod = 0;
    int AutoCheckForUpdates = 0;
    int ShowNotifications = 0;
    int ShowTips = 0;
    int MultiThreaded = 0;
    int WarnOnHeadingClick = 0;
    int SortBy = 0;
    int UseHttps = 0;
    int LargeToolbarIcons = 0;
    // A paper code (framework/mpapersizes.h).
    int DefaultPageSize = 0;
    int DefaultPageOrientation = 0;
    // Left, top, right, bottom in twips.
    MIntRect Margins;
    CString Subtitle;
    CString Title;
    CString NameLineLabel;
    CString DateLineLabel;
    CString PeriodLineLabel;
    CString AdditionalLineLabel;
    int NameLine = 0;
    int DateLine = 0;
    int PeriodLine = 0;
    int Version = 0;
    int AdditionalLine = 0;
    int NumChoices = 0;
    int NoneOfThese = 0;
    int ShowPunchHoles = 0;
    int PageNum = 0;
    int DividoRememberEmail = 0;
    int DividoAutoSignOut = 0;
    CString LastRunVersion;
    QDate LastUpdateCheck;
    QDate NextNotificationCheck;

    // ---- The stored settings: one row each gives the key, the type, the default, the limits and
    // the field, and serves the defaults, the loading, the saving and the bounds alike ----
    enum class SettingType { Number, Flag, Bool, Hundredths, Text, Date, Margin };
    // A stored number outside its limits is set back to the default, brought to the nearer
    // limit, or, for the older values some keys once held, read as one fixed value.
    enum class Outside { Reset, Clamp, Fallback };
    struct Setting
    {
        const char* key = nullptr;
        SettingType type = SettingType::Number;
        // The field, by type: Number, Flag and Bool; Margin (inside Margins); Hundredths; Text; Date.
        int MPreferences::*number = nullptr;
        int MIntRect::*margin = nullptr;
        double MPreferences::*real = nullptr;
        CString MPreferences::*text = nullptr;
        QDate MPreferences::*date = nullptr;
        // The default of a number (in hundredths for Hundredths), or the function giving a text's.
        int byDefault = 0;
        QString (*defaultText)() = nullptr;
        int low = 0;
        int high = 0;
        Outside outside = Outside::Reset;
        int fallback = 0;
        // Written only when not 0.
        bool omitZero = false;
        // Written as the running program's version, whatever the field holds.
        bool writesProgramVersion = false;
    };
    // In the order save() writes them.
    static const std::vector<Setting>& settings();

    void setDefaults();
    // Reads the group "Defaults" over the defaults, with the conversions of older values.  A value
    // that does not read as its type, or lies outside its limits, is set back to its default or
    // bounded; values that the settings reader must never meet are taken out of the file.  Gives
    // one line for each setting so changed (see resetNotice()).
    QStringList load();
    // Brings every value into its limits, the margins onto the paper and the texts to
    // pagelimits::maxTextBytes; one line for each setting changed.
    QStringList boundValues();
    // The message that tells the teacher which settings load() or boundValues() changed.
    static QString resetNoticeTitle();
    static QString resetNotice(const QStringList& changes);
    // Writes every key to the group "Defaults", with the running program's version.
    void save();
    // Hands the notation styles and the line thickness to the painters.
    void applyToPainting() const;

    // The square toolbar icon size at a device pixel ratio.
    QSize toolbarIconSize(qreal devicePixelRatio) const;

    // The first line of the default heading on a fresh record; the shell sets the edition's subject.
    static void setDefaultSubtitle(const QString& subtitle);

    // Short accessors the question framework reads.
    int noneOfThese() const { return NoneOfThese; }
    void setNoneOfThese(int value) { NoneOfThese = value; }
    int numChoices() const { return NumChoices; }
    void setNumChoices(int value) { NumChoices = value; }
    int scramble() const { return Scramble; }
    void setScramble(int value) { Scramble = value; }
    int warnOnHeadingClick() const { return WarnOnHeadingClick; }
    void setWarnOnHeadingClick(int value) { WarnOnHeadingClick = value; }
    int showPunchHoles() const { return ShowPunchHoles; }
    void setShowPunchHoles(int value) { ShowPunchHoles = value; }
    // Ten choice letters: the first five of Letters for odd question numbers, its last five for even
    // ones; a shorter text is padded from "ABCDE".
    QByteArray letters() const;
    void setLetters(const QByteArray& letters) { Letters = CString(letters); }

    // Number of save() calls of the process record so far: lets a test see whether a dialog saved.
    int saveCount() const;
    // Back to the defaults (tests).
    void reset() { setDefaults(); }
};

inline MPreferences& preferences()
{
    return MPreferences::instance();
}

// The names of the style values written for the assessment service; "Unknown" for other values.
const char* greatIntStyleName(int style);
const char* combinatoricsStyleName(int style);
const char* vectorStyleName(int style);
const char* noneOfTheseName(int value);
