/*
 * Checks the log file class: the form of a line, the cut to the newest 10,000 lines, the handling
 * of failures, the routing of Qt messages and writing from several threads. The tests write
 * through a log and compare the whole file byte for byte, mostly without time stamps so that the
 * text is predictable. Errors met by one log are reported in the program-wide log, which the
 * fixture sends to a temporary file so that tests can also check what was reported, or that
 * nothing was. That log is shared by the process, and its path must be restored after a test.
 */
#include "foundation/program/mlogfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace test_mlogfile {

namespace {

// A missing file and an empty one both give an empty array, so tests that must tell them apart use
// QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces the whole content; the bytes reach the disk when the file object closes at the end. A
// failed ASSERT in a helper leaves the helper only, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Both ends are included. When last is below first the result is empty, which the case with 0
// lines uses.
QByteArray numberedLines(int first, int last)
{
    QByteArray bytes;
    for (int i = first; i <= last; ++i)
        bytes += "line " + QByteArray::number(i) + '\n';
    return bytes;
}

// What a cut puts in front of the lines it keeps. It is two lines long, and these count as
// ordinary lines at the next cut.
const QByteArray kHeader = "...Beginning has been removed...\n--------------------------------\n";

// Every test logs into its own temporary folder, and so does the program-wide log that receives
// the error reports.
class LogFileTest : public ::testing::Test
{
protected:
    // The path is saved before it is replaced, and TearDown puts it back. The test of the program
    // log's defaults at the end depends on this.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedPath = programLog()->path;
        programLog()->path = CString(path("program.log"));
    }
    void TearDown() override { programLog()->path = m_savedPath; }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QByteArray programLogText() const { return readFile(path("program.log")); }

    QTemporaryDir m_dir;
    CString m_savedPath;
};

TEST_F(LogFileTest, LineFormat)
{
    // A line is a four-character tag, the prefix and the message, so the prefix "   " gives "(!)
    // nested". A level without a tag gets four blanks, which keeps the columns aligned. Newlines
    // at the ends of a message are trimmed and one is added, so an empty message still makes a
    // line.
    struct Case
    {
        qint32 level;
        const char* prefix;
        const char* message;
        const char* expected;
    } cases[] = {
        {1, "", "\n\nhello\n\n", "(I) hello\n"},
        {1, "", "two\nlines", "(I) two\nlines\n"}, // newlines inside stay
        {0, "", "dbg", "(D) dbg\n"},
        {2, "", "w", "(W) w\n"},
        {3, "   ", "nested", "(!)    nested\n"},
        {7, "", "other level", "    other level\n"},
        {1, "", "", "(I) \n"},
        {1, "", "\n", "(I) \n"},
    };
    for (const Case& c : cases) {
        const QString file = path("format.log");
        // The log appends, so the previous case's line has to go first.
        QFile::remove(file);
        MLogFile log(CString(file), 0, false);
        log.linePrefix = CString(c.prefix);
        EXPECT_TRUE(log.add(c.level, CString(c.message), true));
        EXPECT_EQ(readFile(file), QByteArray(c.expected)) << c.message;
    }
}

TEST_F(LogFileTest, TimeStampLeadsTheLine)
{
    MLogFile log(CString(path("stamped.log")), 1, true);
    ASSERT_TRUE(log.add(1, CString("x"), true));
    // The pattern also fixes the width of the stamp: 8 characters of date, a space, 8 of time and
    // two spaces make 19. FrameworkMessages skips that many.
    const QString text = QString::fromUtf8(readFile(path("stamped.log")));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  \\(I\\) x\\n$"))
            .match(text)
            .hasMatch())
        << text.toStdString();
}

TEST_F(LogFileTest, BelowTheMinimumWritesNothingAndFormatsNothing)
{
    MLogFile log(CString(path("quiet.log")), 1, false);
    // A line below the minimum level is dropped on purpose and counts as success; false is kept
    // for lines that could not be written, or for a null log as below.
    EXPECT_TRUE(log.add(0, CString("dropped"), true));
    // Formatting this argument would read address 1: the call must return before formatting.
    const char* poison = reinterpret_cast<const char*>(std::uintptr_t(1));
    EXPECT_TRUE(MLogFile::addFormatted(&log, 0, "%s", poison));
    EXPECT_FALSE(QFile::exists(path("quiet.log")));
    EXPECT_FALSE(MLogFile::addFormatted(nullptr, 3, "%d", 1));
}

TEST_F(LogFileTest, AddFormattedUsesThePointEverywhere)
{
    MLogFile log(CString(path("formatted.log")), 1, false);
    EXPECT_TRUE(MLogFile::addFormatted(&log, 2, "%s=%.2f (%d)", "ratio", 0.25, 3));
    EXPECT_EQ(readFile(path("formatted.log")), QByteArray("(W) ratio=0.25 (3)\n"));
}

TEST_F(LogFileTest, EnforceMaxFileLengthAtTheLimit)
{
    struct Case
    {
        int lines;
        QByteArray tail; // an unfinished last line is kept too
        QByteArray expected;
    } cases[] = {
        {10000, "", numberedLines(1, 10000)},
        {10001, "", kHeader + numberedLines(2, 10001)},
        {10003, "partial", kHeader + numberedLines(4, 10003) + "partial"},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        const QString file = path("limit.log");
        writeFile(file, numberedLines(1, c.lines) + c.tail);
        MLogFile log(CString(file), 1, false);
        log.enforceMaxFileLength(true);
        EXPECT_EQ(readFile(file), c.expected) << c.lines;
    }
    // Cutting is normal work and must not be reported as an error.
    EXPECT_TRUE(programLogText().isEmpty());
}

TEST_F(LogFileTest, AddTrimsAtOnceAndRetrims)
{
    const QString file = path("trim.log");
    writeFile(file, numberedLines(1, 10000));
    MLogFile log(CString(file), 1, false);
    // 10,001 lines: the header and the newest 10,000.
    ASSERT_TRUE(log.add(1, CString("new 1"), true));
    EXPECT_EQ(readFile(file), kHeader + numberedLines(2, 10000) + "(I) new 1\n");
    // The two header lines count: the next line drops them and the oldest line.
    ASSERT_TRUE(log.add(1, CString("new 2"), true));
    EXPECT_EQ(readFile(file), kHeader + numberedLines(3, 10000) + "(I) new 1\n(I) new 2\n");
}

// A full log is cut back after every line from what the log remembers; the file must stay what a
// fresh count of it would make, also when a line holds newlines of its own and once the dropped
// lines are let go (the first line here is long enough for that at the first cut).
TEST_F(LogFileTest, FullLogStaysExactLineAfterLine)
{
    const QString file = path("full.log");
    const QByteArray longLine = QByteArray(600 * 1024, 'x') + '\n';
    writeFile(file, longLine + numberedLines(2, 10000));
    MLogFile log(CString(file), 1, false);
    QList<QByteArray> expected;
    for (int i = 2; i <= 10000; ++i)
        expected.append("line " + QByteArray::number(i) + '\n');
    for (int i = 1; i <= 40; ++i) {
        if (i % 10 == 0) {
            // Every tenth message adds two lines to the file, and the second has no tag. The model
            // stores them separately because the limit counts lines, not messages.
            ASSERT_TRUE(log.add(1, CString("two\nparts"), true));
            expected.append("(I) two\n");
            expected.append("parts\n");
        } else {
            ASSERT_TRUE(log.add(1, "added " + CString(QByteArray::number(i)), true));
            expected.append("(I) added " + QByteArray::number(i) + '\n');
        }
        // A message of two lines can push out two old ones, so this is a loop and not a single
        // removal.
        while (expected.size() > 10000)
            expected.removeFirst();
        ASSERT_EQ(readFile(file), kHeader + expected.join()) << i;
    }
    // What another log makes of the file by counting it agrees.
    MLogFile fresh(CString(file), 1, false);
    // With its header the file has 10,002 lines, so a fresh count cuts the two header lines and
    // writes the same header again. The content must come out unchanged.
    fresh.enforceMaxFileLength(true);
    EXPECT_EQ(readFile(file), kHeader + expected.join());
}

TEST_F(LogFileTest, CountFollowsChangesMadeBehindItsBack)
{
    const QString file = path("changed.log");
    MLogFile log(CString(file), 1, false);
    // Leaves the log with a remembered count of one line, which the next write to the file makes
    // wrong.
    ASSERT_TRUE(log.add(1, CString("one"), true));

    // Another writer fills the file: the remembered count no longer holds.
    writeFile(file, numberedLines(1, 10000));
    ASSERT_TRUE(log.add(1, CString("two"), true));
    EXPECT_EQ(readFile(file), kHeader + numberedLines(2, 10000) + "(I) two\n");

    // Another writer appends a line: counted again, so that line is one of the 10,000 too.
    QFile other(file);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Append));
    other.write("from elsewhere\n");
    // Closing flushes the line, so the log finds it in the file when it adds its own.
    other.close();
    ASSERT_TRUE(log.add(1, CString("after"), true));
    EXPECT_EQ(readFile(file), kHeader + numberedLines(4, 10000) + "(I) two\nfrom elsewhere\n(I) after\n");

    // A new path is counted afresh.
    const QString otherPath = path("other.log");
    writeFile(otherPath, numberedLines(1, 10000));
    log.path = CString(otherPath);
    ASSERT_TRUE(log.add(1, CString("three"), true));
    EXPECT_EQ(readFile(otherPath), kHeader + numberedLines(2, 10000) + "(I) three\n");

    // The file removed: a fresh file, not a cut of the old count.
    QFile::remove(otherPath);
    // A count kept from the removed file would have led to a cut and a header here.
    ASSERT_TRUE(log.add(1, CString("four"), true));
    EXPECT_EQ(readFile(otherPath), QByteArray("(I) four\n"));
}

TEST_F(LogFileTest, CreatesMissingFolders)
{
    const QString file = path("a/b/c/deep.log");
    MLogFile log(CString(file), 1, false);
    EXPECT_TRUE(log.add(1, CString("x"), true));
    EXPECT_EQ(readFile(file), QByteArray("(I) x\n"));
}

TEST_F(LogFileTest, FailuresAreReportedOnceInTheProgramLog)
{
    // An ordinary file in the place of a folder makes it impossible to create the folders below
    // it.
    writeFile(path("plain-file"), "not a folder");
    const QString underFile = path("plain-file/sub/x.log");
    MLogFile noFolder(CString(underFile), 1, false);
    EXPECT_FALSE(noFolder.add(1, CString("lost"), true));
    // The last argument decides whether a failure is reported. This line fails like the one before
    // but must leave no trace in the program log.
    EXPECT_FALSE(noFolder.add(1, CString("lost quietly"), false));

    ASSERT_TRUE(QDir().mkpath(path("a-folder")));
    // Here the folder exists and opening fails instead, because the path names a folder. This
    // gives the second kind of report, which quotes the lost line with its tag.
    MLogFile notAFile(CString(path("a-folder")), 1, false);
    EXPECT_FALSE(notAFile.add(2, CString("also lost"), true));

    const QList<QByteArray> lines = programLogText().split('\n');
    // Two reports ending in newlines split into three parts, the last one empty. A third report,
    // such as one for the quiet failure, would make four.
    ASSERT_EQ(lines.size(), 3) << programLogText().constData();
    // The start of the line is a time stamp, so the comparison covers its end.
    EXPECT_TRUE(lines[0].endsWith("(!) Failed to create path: " + QFileInfo(underFile).path().toUtf8()))
        << lines[0].constData();
    EXPECT_TRUE(
        lines[1].contains("(!) MLogFile::add: Error opening file (" + path("a-folder").toUtf8() + ": "))
        << lines[1].constData();
    EXPECT_TRUE(lines[1].endsWith(") to record '(W) also lost'")) << lines[1].constData();
    EXPECT_TRUE(lines[2].isEmpty());

    // Failed lines leave nothing busy behind: the same log writes again once its path is usable.
    noFolder.path = CString(path("recovered.log"));
    EXPECT_TRUE(noFolder.add(1, CString("back"), true));
    EXPECT_EQ(readFile(path("recovered.log")), QByteArray("(I) back\n"));
}

TEST_F(LogFileTest, AFailingProgramLogReportsToItselfWithoutLooping)
{
    // The report of the failure goes to the same log, which fails again and stays quiet.
    ASSERT_TRUE(QDir().mkpath(path("folder-log")));
    programLog()->path = CString(path("folder-log"));
    EXPECT_FALSE(programLog()->add(1, CString("nowhere to go"), true));
    EXPECT_FALSE(MLogFile::addFormatted(programLog(), 3, "%s", "still nowhere"));
    programLog()->path = CString(path("program.log"));
    // Shows that the nested failure has left no lock or busy mark behind that would block later
    // lines.
    EXPECT_TRUE(programLog()->add(1, CString("back"), true));
    EXPECT_TRUE(programLogText().endsWith("(I) back\n"));
}

// A log sent to a device (the fuzz targets use /dev/null) writes without trying to count or cut
// what it cannot read back: no seek, so Qt has nothing to warn about and no error goes to the log.
TEST_F(LogFileTest, ADeviceTakesLinesWithoutTrimming)
{
    // A lambda can serve as a Qt message handler only if it captures nothing, so the list is
    // static. It is cleared in case the test runs more than once in a process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    MLogFile log(CString("/dev/null"), 1, false);
    const bool first = log.add(1, CString("one"), true);
    const bool second = log.add(1, CString("two"), true);
    log.enforceMaxFileLength(true);
    // The old handler is put back before the checks, so that messages from the checks themselves
    // are not collected.
    qInstallMessageHandler(old);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(programLogText().isEmpty()) << programLogText().constData();
}

TEST_F(LogFileTest, RemoveFromPrefix)
{
    // The text is taken off the end of the prefix and nowhere else: "xa" stands at the start of
    // "xab" and is not removed. On failure the prefix stays as it was and a warning is reported.
    // Empty text can be removed from any of the prefixes here and changes nothing.
    struct Case
    {
        const char* prefix;
        const char* text;
        bool expected;
        const char* prefixAfter;
        const char* reported; // the warning's message, or null for none
    } cases[] = {
        {"      ", "   ", true, "   ", nullptr},
        {"   ", "   ", true, "", nullptr},
        {"abc", "", true, "abc", nullptr},
        {"", "", true, "", nullptr},
        {"   ", "xx", false, "   ", "(W) MLogFile::removeFromPrefix: Unable to find 'xx' at end of '   '\n"},
        {"ab", "abc", false, "ab", "(W) MLogFile::removeFromPrefix: Unable to find 'abc' at end of 'ab'\n"},
        {"xab", "xa", false, "xab", "(W) MLogFile::removeFromPrefix: Unable to find 'xa' at end of 'xab'\n"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's warning, so that an empty program log means this case
        // reported nothing.
        QFile::remove(path("program.log"));
        MLogFile log(CString(path("prefix.log")), 1, false);
        log.linePrefix = CString(c.prefix);
        EXPECT_EQ(log.removeFromPrefix(CString(c.text)), c.expected) << c.prefix << "/" << c.text;
        EXPECT_EQ(log.linePrefix, c.prefixAfter) << c.prefix << "/" << c.text;
        const QByteArray reported = programLogText();
        if (c.reported)
            EXPECT_TRUE(reported.endsWith(c.reported)) << reported.constData();
        else
            EXPECT_TRUE(reported.isEmpty()) << reported.constData();
    }
}

TEST_F(LogFileTest, FrameworkMessages)
{
    // The source is added in brackets without its folders, for both kinds of slash, and a line
    // number of 0 is left out. Debug messages from Qt itself are raised to information level,
    // others are dropped. The file name settles which is which, and the start of the message is
    // used when there is no file name. Text such as "%1" must pass through unchanged.
    struct Case
    {
        QtMsgType type;
        const char* file;
        int line;
        const char* message;
        const char* expected; // the line's text after the time stamp, or null when dropped
    } cases[] = {
        {QtWarningMsg, "/src/widgets/mywidget.cpp", 120, "bad size", "(W) bad size    (mywidget.cpp:120)"},
        {QtWarningMsg, "C:\\src\\dialog.cpp", 0, "odd", "(W) odd    (dialog.cpp)"},
        {QtInfoMsg, nullptr, 7, "note", "(I) note    (line 7)"},
        {QtDebugMsg, nullptr, 0, "QFont: no family", "(I) QFont: no family"},
        {QtDebugMsg, nullptr, 0, "qt.network: x", "(I) qt.network: x"},
        {QtDebugMsg, nullptr, 0, "our own debug line", nullptr}, // level 0: below the minimum
        {QtDebugMsg, "qwidget.cpp", 3, "from the library", "(I) from the library    (qwidget.cpp:3)"},
        {QtDebugMsg, "mine.cpp", 3, "Qt-looking text", nullptr}, // the file name decides
        {QtCriticalMsg, "/x/qimage.cpp", 9, "cannot load", "(!) cannot load    (qimage.cpp:9)"},
        {QtWarningMsg, nullptr, 0, "%1 %2 stays", "(W) %1 %2 stays"},
    };
    for (const Case& c : cases) {
        QFile::remove(path("program.log"));
        const QMessageLogContext context(c.file, c.line, "function", "default");
        logQtMessage(c.type, context, QString::fromUtf8(c.message));
        // Still running after a critical message: it is logged, not fatal.
        const QByteArray text = programLogText();
        if (!c.expected) {
            EXPECT_TRUE(text.isEmpty()) << c.message;
            continue;
        }
        ASSERT_EQ(text.count('\n'), 1) << c.message;
        // Skips the 19 characters of the time stamp, which differ from run to run.
        EXPECT_EQ(text.mid(19), QByteArray(c.expected) + '\n') << c.message;
    }
}

TEST_F(LogFileTest, InstalledHandlerRoutesQtMessages)
{
    installLogMessageHandler();
    qWarning("routed %d", 5);
    qCritical("recoverable");
    // The last warning is sent after the handler is removed, so it must go to Qt's earlier handler
    // and not to the log.
    uninstallLogMessageHandler();
    qWarning("after uninstall");
    const QByteArray text = programLogText();
    EXPECT_TRUE(text.contains("(W) routed 5")) << text.constData();
    EXPECT_TRUE(text.contains("(!) recoverable")) << text.constData();
    EXPECT_FALSE(text.contains("after uninstall")) << text.constData();
}

TEST_F(LogFileTest, BusyHandlerMutexDropsTheMessage)
{
    QMutex& mutex = logMessageHandlerMutex();
    mutex.lock();
    // The message comes from a second thread while this one holds the mutex. The handler must give
    // up at once: if it waited for the mutex, join would not return and the test would hang.
    std::thread other([] { logQtMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("dropped")); });
    other.join();
    mutex.unlock();
    EXPECT_TRUE(programLogText().isEmpty());
}

TEST_F(LogFileTest, ConcurrentWritersNeverMixLines)
{
    const QString file = path("threads.log");
    MLogFile log(CString(file), 1, false);
    constexpr int kThreads = 6;
    constexpr int kLines = 150;
    // Counts the lines reported as written. The test does not demand that all 900 attempts
    // succeed, but the file must hold exactly as many lines as were confirmed. 900 is far below
    // the limit, so no cut disturbs the count.
    std::atomic<int> written {0};
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop variable changes while the threads
    // run; the log and the counter are shared by reference.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i)
                if (MLogFile::addFormatted(&log, 1, "thread %d line %d", t, i))
                    ++written;
        });
    for (std::thread& thread : threads)
        thread.join();

    const QList<QByteArray> lines = readFile(file).split('\n');
    // The extra one is the empty part after the last newline, which the loop below leaves out.
    ASSERT_EQ(lines.size(), written.load() + 1);
    // One digit is enough for the thread number with six threads. A line mixed from two writers
    // would not fit this pattern.
    const QRegularExpression shape(QStringLiteral("^\\(I\\) thread \\d line \\d+$"));
    for (int i = 0; i + 1 < lines.size(); ++i)
        ASSERT_TRUE(shape.match(QString::fromLatin1(lines[i])).hasMatch()) << lines[i].constData();
    EXPECT_GT(written.load(), 0);
}

// Uses no fixture, so it sees the log with its own path. The default is found here only if the
// tests before it have restored the path they changed.
TEST(ProgramLog, IsMadeOnFirstUseWithItsDefaults)
{
    MLogFile* log = programLog();
    ASSERT_NE(log, nullptr);
    // Repeated calls must give the same object, since callers set its path once and expect it to
    // hold for later lines.
    EXPECT_EQ(log, programLog());
    EXPECT_EQ(log->path, "Set_Below.txt");
    EXPECT_EQ(log->minimumLevel(), 1);
    EXPECT_TRUE(log->timeStamps());
    EXPECT_EQ(log->maximumLineCount(), 10000);
    // The intended location is a separate value that does not depend on the log's current path,
    // which still has its initial text here.
    EXPECT_TRUE(programLogPath().endsWith(QStringLiteral("/debug.log")));
    EXPECT_FALSE(programLogPath().contains(QStringLiteral("//")));
}

} // namespace

} // namespace test_mlogfile
