// The start-up of the program's services and what the program says of itself.
#include "shellfixture.h"

#include "app/mapplicationstate.h"
#include "app/mprograminfo.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/program/mversion.h"

#include "testpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSslSocket>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

namespace test_mapplicationstate {

using shelltest::ScriptedPrompts;
using shelltest::ShellTest;

namespace {

// Each call takes four numbers from the generator and so moves the sequence on. Two calls give the
// same array only if the generator is put back to the same seed before each one, which the test
// below relies on.
std::array<int, 4> nextDraws()
{
    std::array<int, 4> draws {};
    for (int& d : draws)
        d = programRand();
    return draws;
}

// Without the start-up seeding every run would ask the same questions: the sequence of an unseeded
// thread starts from seed 1.
TEST(ApplicationStartup, SeedsTheInterfaceThreadAndPointsTheLogAtTheDataFolder)
{
    // Seeding by hand fixes the reference draws, whatever numbers earlier tests in the process
    // have already taken.
    seedRandom(1);
    const std::array<int, 4> unseeded = nextDraws();
    // Rewinds to the start of the same sequence. If startServices() left the generator alone, the
    // next four draws would repeat the reference exactly and the comparison would fail.
    seedRandom(1);
    applicationState().startServices();
    // The time-of-day seed is 1 only in two milliseconds of a day.
    EXPECT_NE(nextDraws(), unseeded);
    // Compares addresses, not contents: both accessors must give the same log object, so that a
    // path set through one is the path the other uses.
    EXPECT_EQ(&applicationState().logFile(), programLog());
    EXPECT_EQ(QString::fromUtf8(programLog()->path.constData()), programLogPath());
    uninstallLogMessageHandler();
}

TEST(ProgramVersion, IsTheOneTheBuildReads)
{
    const MVersion version = programVersion();
    EXPECT_STREQ(version.print(4).constData(), "2.55.00.00");
    const QString build = QStringLiteral("%1.%2.%3.%4")
                              .arg(version.majorPart())
                              .arg(version.minorPart())
                              .arg(version.patchPart())
                              .arg(version.buildPart());
    EXPECT_EQ(build, QStringLiteral(KELBOR_BUILD_VERSION));
}

} // namespace

namespace {

// A file that can't be opened gives an empty list, which the caller's size check then reports.
// Blank lines are dropped, so indexes into the result count only lines that hold text.
QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ApplicationStartup, TheLogBeginsWithTheBannerAndTheSslLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    MLogFile* log = programLog();
    // The log object is shared by the whole process, so its path is only borrowed. It is put back
    // before the first check on the contents, so a failing ASSERT there can't leave later tests
    // logging into the deleted temporary folder.
    const CString saved = log->path;
    const QString path = dir.filePath(QStringLiteral("debug.log"));
    log->path = CString(path.toUtf8().constData());
    // The order of these calls matters: the checks below find the banner's lines and then the SSL
    // lines at fixed distances from the rule.
    applicationState().logBanner();
    applicationState().logSslSupport();
    applicationState().encodeBlankPng();
    log->path = saved;

    const QStringList lines = logLines(path);
    // An index past the end gives an empty string, so a log that is too short fails its check
    // instead of reading outside the list. Negative indexes are not caught here; the later check
    // that the rule is at least 2 keeps them out.
    auto at = [&lines](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    // Eight is what the shorter branch needs at the least: with the rule at index 2, the line
    // saying that SSL is not supported is at index 7.
    ASSERT_GE(lines.size(), 8);
    // The program's own lines follow the log's header; find the rule.
    int rule = -1;
    // endsWith() leaves room for whatever prefix the log puts before the 75 dashes. If several
    // lines match, the last one counts; if none does, the rule stays at -1 and the next assertion
    // stops the test.
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).endsWith(QString(75, QLatin1Char('-'))))
            rule = i;
    ASSERT_GE(rule, 2);
    // The entry just before the rule has no text of its own, so the line ends with the level mark
    // and its padding. One or two trailing spaces are both accepted.
    EXPECT_TRUE(
        at(rule - 1).endsWith(QStringLiteral("(I)  ")) || at(rule - 1).endsWith(QStringLiteral("(I) ")))
        << at(rule - 1).toStdString();
    EXPECT_TRUE(at(rule + 1).endsWith(QStringLiteral("Duveri Raz-Iduzedo - v2.55")))
        << at(rule + 1).toStdString();
    EXPECT_TRUE(at(rule + 2).contains(QSysInfo::kernelVersion()));
    // QT_VERSION_STR is fixed when the test is compiled, while qVersion() asks the library loaded
    // at run time. The two can differ, so the log gives each its own line.
    EXPECT_TRUE(at(rule + 3).contains(QStringLiteral("Built with Qt " QT_VERSION_STR " (")));
    EXPECT_TRUE(at(rule + 4).endsWith(QStringLiteral("Running on Qt ") + QString::fromLatin1(qVersion())));
    if (QSslSocket::supportsSsl()) {
        EXPECT_TRUE(at(rule + 5).contains(
            QRegularExpression(QStringLiteral("Using SSL library = .* \\([0-9A-F]{8}\\)$"))))
            << at(rule + 5).toStdString();
        EXPECT_TRUE(at(rule + 6).contains(QStringLiteral("Qt SSL built with = ")))
            << at(rule + 6).toStdString();
    } else {
        EXPECT_TRUE(at(rule + 5).endsWith(QStringLiteral("SSL is not supported")));
    }
}

TEST(ApplicationStartup, TheEnglishPluralFormsComeFromTheEmbeddedTranslation)
{
    // A name with no translation must be reported as a failure. The real one is asserted, because
    // without it every row of the table would fail.
    EXPECT_FALSE(loadTranslator(QStringLiteral("no_such_language")));
    ASSERT_TRUE(loadTranslator(QStringLiteral("common_en")));
    struct Case
    {
        const char* context;
        const char* source;
        int n;
        const char* shown;
    };
    // The number picks the plural form. Without a translation, translate() would still fill in the
    // number but keep the source wording, giving "18 question(s)" rather than "18 questions", so
    // each row shows that its context and source text were found.
    const Case cases[] = {
        {"MainWindow", "%n question(s)", 1, "1 question"},
        {"MainWindow", "%n question(s)", 18, "18 questions"},
        {"MQueryLengthDlg", "%n page(s)", 1, "1 page"},
        {"MQueryLengthDlg", "%n page(s)", 3, "3 pages"},
        {"MRegenerateFailedDlg", "Only %n unique question(s) could be generated.", 1,
            "Only 1 unique question could be generated."},
        {"MDividoAssignmentOptionsDlg", "Posting to %n class(es)", 2, "Posting to 2 classes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            QCoreApplication::translate(c.context, c.source, nullptr, c.n), QString::fromLatin1(c.shown))
            << c.source;
}

} // namespace

TEST(ProgramInfo, TheVersionShownIsTheOneTheLogGives)
{
    // This ties the two texts to each other but would also pass if both were wrong, so the next
    // check pins the value itself.
    EXPECT_EQ(programinfo::versionText(), QString::fromLatin1(programVersion().print(2).constData()));
    EXPECT_EQ(programinfo::versionText(), QStringLiteral("2.55"));
}

TEST(ProgramInfo, TheOpenFilterTakesTheOldExtensionAndHasAnEntryForAllOfTheMakersFiles)
{
    // Qt's file dialogs separate filter entries with two semicolons. Comparing whole lists fixes
    // the order and number of the entries as well as their text.
    const QStringList entries = programinfo::openFilter().split(QStringLiteral(";;"));
    const QStringList expected = {QStringLiteral("Duveri Raz-Iduzedo (*.zt-qmr *.qmr)"),
        QStringLiteral("All Reva Vovivova files (*.zt-qmr *.qmr)"), QStringLiteral("All files (*.*)")};
    EXPECT_EQ(entries, expected);
    // Saving offers the current extension alone.
    EXPECT_EQ(programinfo::saveFilter(), QStringLiteral("Duveri Raz-Iduzedo (*.zt-qmr)"));
}

TEST_F(ShellTest, ANewAssignmentsHeadingHasTheSubjectAsItsSubtitle)
{
    applicationState().loadPreferences();
    EXPECT_EQ(programinfo::subjectName(), QStringLiteral("Vaz-Ozovaza"));
    MDocument fresh;
    fresh.resetToNew();
    EXPECT_EQ(fresh.heading().subtitle.toQString(), programinfo::subjectName());
    preferences().reset();
}

// A settings file that once stopped every start: the start goes on, and the teacher is told once.
TEST_F(ShellTest, AStartOnACraftedSettingsFileNamesWhatWasReset)
{
    // A default-constructed QSettings takes its file from the application's organisation and
    // program names, so this path follows whatever names are set at this moment.
    const QString path = QSettings().fileName();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The doubled backslashes reach the file as single ones, for the settings reader to
        // unescape. Only two of the four margins are written, yet the report below names all four
        // in one entry: they are reset as a group.
        file.write("[Defaults]\nLastUpdateCheck=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\nTop=9000\nBottom="
                   "9000\n");
    }
    ASSERT_NO_THROW(applicationState().loadPreferences());
    // A copy is needed: reporting empties the application's own list, and the text shown is
    // compared with these entries afterwards.
    const QStringList changes = applicationState().preferencesChanges();
    ASSERT_EQ(changes.size(), 2) << changes.join('|').toStdString();
    EXPECT_TRUE(changes[0].startsWith("Defaults/LastUpdateCheck:"));
    EXPECT_TRUE(changes[1].startsWith("Left, Top, Right, Bottom:"));
    EXPECT_EQ(preferences().Margins, MIntRect(972, 576, 720, 432));
    MDocument fresh;
    fresh.resetToNew();
    EXPECT_GE(fresh.printableSize().y, MDocument::minPrintableTwips);

    // This local hides the fixture's member of the same name, hence the explicit this-> around it.
    // What it is told is recorded in the fixture's object, where the checks read it.
    ScriptedPrompts prompts(this->prompts);
    applicationState().reportPreferencesChanges(window.get(), prompts);
    applicationState().reportPreferencesChanges(window.get(), prompts);
    ASSERT_EQ(this->prompts->informed.size(), 1) << "told once";
    EXPECT_EQ(this->prompts->informed[0],
        MPreferences::resetNoticeTitle() + ": " + MPreferences::resetNotice(changes));
    EXPECT_TRUE(applicationState().preferencesChanges().isEmpty());
    preferences().reset();
}

TEST(ProgramInfo, TheRecordIsFilledOnceAtStartUp)
{
    // setIdentity() changes these process-wide names, on which the default settings file depends.
    // The checks in this test are all EXPECT, so a failure still reaches the lines at the end that
    // put the names back.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const QString domain = QCoreApplication::organizationDomain();
    ProgramInfo info;
    EXPECT_EQ(info.editionCode, 0);
    EXPECT_EQ(info.version.print(4), CString("0.00.00.01"));
    EXPECT_TRUE(info.productName.isEmpty());

    info.setIdentity();
    EXPECT_EQ(info.editionCode, 1);
    EXPECT_EQ(info.productNameRaw, CString("Duveri Raz-Iduzedo"));
    EXPECT_EQ(info.shortName, QStringLiteral("Vaz-Ozovaza"));
    EXPECT_EQ(info.extension, QStringLiteral("zt-qmr"));
    EXPECT_EQ(info.updateFilePath, QStringLiteral("/updates/ROZ-U.txt"));
    EXPECT_TRUE(info.updatePage.startsWith(QStringLiteral("https://")));
    EXPECT_EQ(info.saveFilter, programinfo::saveFilter());
    EXPECT_EQ(info.openFilter, programinfo::openFilter());
    EXPECT_EQ(info.productCode(), CString("VK"));
    const QJsonObject json = info.productJson();
    // QJsonObject returns its keys sorted, so this comparison doesn't depend on the order in which
    // they were inserted.
    EXPECT_EQ(json.keys(), (QStringList {"OS", "Product", "ProductVer"}));
    EXPECT_EQ(json.value("Product").toString(), QStringLiteral("VK"));
    // The parts are packed as major * 10000 + minor * 100 + patch: 2.55.0 gives 20000 + 5500 + 0 =
    // 25500, and patch 3 below gives 25503.
    EXPECT_EQ(json.value("ProductVer").toInt(), 25500);
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Reva Vovivova"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Duveri Raz-Iduzedo"));
    EXPECT_FALSE(QCoreApplication::organizationDomain().isEmpty());

    // The integer leaves the build part out and carries the patch.
    info.version.set(2, 55, 3, 9);
    EXPECT_EQ(info.productJson().value("ProductVer").toInt(), 25503);

    // A code without a known edition replaces the earlier identity with placeholders and empties
    // the update path and product code. The save filter is rebuilt too, so nothing of edition 1
    // lingers in it.
    info.setEdition(9);
    EXPECT_EQ(info.productName, QStringLiteral("Unknown product"));
    EXPECT_EQ(info.shortName, QStringLiteral("Unknown product"));
    EXPECT_EQ(info.extension, QStringLiteral("zt-err"));
    EXPECT_TRUE(info.updateFilePath.isEmpty());
    EXPECT_TRUE(info.productCode().isEmpty());
    EXPECT_EQ(info.saveFilter, QStringLiteral("Unknown product (*.zt-err)"));

    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setOrganizationDomain(domain);
}

} // namespace test_mapplicationstate
