#include "foundation/program/mlogfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

#ifdef Q_OS_WIN
const char kNativeNewline[] = "\r\n";
#else
const char kNativeNewline[] = "\n";
#endif

const char kRemovedHeader[] = "...Beginning has been removed...";
const char kDashesHeader[] = "--------------------------------";

// Files are read in pieces of this size, so a log of any length never has to fit in memory to be
// counted.
constexpr qint64 kReadChunk = 64 * 1024;
// A log whose content is longer than this is not kept in memory: it is counted and cut in pieces
// from the file, as slowly as that is.  10,000 ordinary lines take about 1 MB.
constexpr qint64 kLargestRemembered = 16 * 1024 * 1024;
// Dropped lines stay in the buffer until they make up half of it and this much.
constexpr int kCompactAbove = 256 * 1024;

// "MM/dd/yy hh:mm:ss  " in local time, written by hand: the digits must not follow the locale.  The
// C library's reentrant conversion reads the time zone once; Qt's current-time call looks at the
// zone file three times per call, which would dominate a line's cost.
int writeTimeStamp(char* out, int size)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
#ifdef Q_OS_WIN
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    return std::snprintf(out, size_t(size), "%02d/%02d/%02d %02d:%02d:%02d  ", parts.tm_mon + 1,
        parts.tm_mday, ((parts.tm_year % 100) + 100) % 100, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

qint64 countNewlines(const char* data, qint64 size)
{
    qint64 count = 0;
    const char* end = data + size;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++count;
    return count;
}

// Counts the newlines of an open file from its current position.  With skipTo > 0 it stops after
// the skipTo-th newline instead and returns the file offset just behind it in *offset.
bool scanNewlines(QFile& file, qint64 skipTo, qint64* count, qint64* offset)
{
    QByteArray chunk(int(kReadChunk), Qt::Uninitialized);
    qint64 seen = 0;
    qint64 base = file.pos();
    for (;;) {
        const qint64 got = file.read(chunk.data(), kReadChunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (skipTo > 0) {
            const char* p = chunk.constData();
            const char* end = p + got;
            while (p < end) {
                const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
                if (!nl)
                    break;
                if (++seen == skipTo) {
                    *offset = base + (nl - chunk.constData()) + 1;
                    *count = seen;
                    return true;
                }
                p = nl + 1;
            }
        } else {
            seen += countNewlines(chunk.constData(), got);
        }
        base += got;
    }
    *count = seen;
    if (offset)
        *offset = base;
    return true;
}

void appendTrimmedMessage(QByteArray& line, const CString& message)
{
    const char* text = message.constData();
    int begin = 0;
    int end = message.length();
    while (begin < end && text[begin] == '\n')
        ++begin;
    while (end > begin && text[end - 1] == '\n')
        --end;
    line.append(text + begin, end - begin);
}

} // namespace

MLogFile::MLogFile(const CString& logPath, qint32 minimumLevel, bool timeStamps)
    : path(logPath)
    , m_minimumLevel(minimumLevel)
    , m_timeStamps(timeStamps ? 1 : 0)
{
}

const char* MLogFile::levelTag(qint32 level)
{
    switch (level) {
    case Debug:
        return "(D) ";
    case Information:
        return "(I) ";
    case Warning:
        return "(W) ";
    case Error:
        return "(!) ";
    default:
        return "    ";
    }
}

void MLogFile::reportError(const CString& text)
{
    // Reports never report their own failure, so a broken log says so at most once per line.
    if (MLogFile* log = programLog())
        log->add(Error, text, false);
}

bool MLogFile::add(qint32 level, const CString& message, bool reportErrors)
{
    if (level < m_minimumLevel)
        return true;
    {
        QMutexLocker lock(&m_busyMutex);
        if (m_busyCount >= 2)
            return false;
        ++m_busyCount;
    }
    struct BusyRelease
    {
        MLogFile* log;
        ~BusyRelease()
        {
            QMutexLocker lock(&log->m_busyMutex);
            --log->m_busyCount;
        }
    } busyRelease {this};

    QByteArray line;
    line.reserve(4 + linePrefix.length() + message.length() + 1);
    line.append(levelTag(level), 4);
    line.append(linePrefix.constData(), linePrefix.length());
    appendTrimmedMessage(line, message);
    line.append('\n');

    // The path is public data: work on a copy, so the folder, the file and the reports agree.
    const CString filePath = path;
    CString report;
    bool written;
    {
        QMutexLocker lock(&m_fileMutex);
        written = appendLocked(line, filePath, &report);
        if (written)
            report = trimLocked(filePath, m_remembered);
    }
    // Reported with the file mutex released: the program-wide log may be this very log.
    if (reportErrors && !report.isEmpty())
        reportError(report);
    return written;
}

bool MLogFile::appendLocked(const QByteArray& line, const CString& filePath, CString* report)
{
    const QString qPath = filePath.toQString();
    QFile file(qPath);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text;
    // Appending seeks to the end, which a device (/dev/null) or pipe cannot do: they take plain
    // writes.  A file this log has read back is known to be a file.
    if (!m_remembered || m_rememberedPath != filePath) {
        const QFileInfo info(qPath);
        if (info.exists() && !info.isFile() && !info.isDir())
            mode = QIODevice::WriteOnly | QIODevice::Text;
    }
    // The folder is looked at only when the file cannot be opened, which saves a look per line.
    if (!file.open(mode)) {
        const QString folder = QFileInfo(qPath).path();
        if (!QDir(folder).exists()) {
            if (!QDir().mkpath(folder)) {
                report->format("Failed to create path: %s", CString(folder).constData());
                return false;
            }
            file.open(mode);
        }
    }
    if (!file.isOpen()) {
        // The line without its newline, so the report stays one line.
        const CString shown(QByteArray(line.constData(), line.size() - 1));
        report->format("%s: Error opening file (%s: %s) to record '%s'", "MLogFile::add",
            filePath.constData(), CString(file.errorString()).constData(), shown.constData());
        return false;
    }
    // Opening in append mode has already moved to the end, so the position is the file's size.
    const qint64 sizeBefore = file.pos();
    const bool stillTrue = m_remembered && m_rememberedPath == filePath && sizeBefore == m_expectedSize;

    char stamp[64];
    int stampLength = 0;
    if (m_timeStamps) {
        stampLength = writeTimeStamp(stamp, int(sizeof stamp));
        if (stampLength < 0 || stampLength >= int(sizeof stamp))
            stampLength = 0;
    }
    bool whole = true;
    if (stampLength > 0)
        whole = file.write(stamp, stampLength) == stampLength;
    whole = file.write(line) == line.size() && whole;
    whole = file.flush() && whole;
    const qint64 sizeAfter = file.pos();
    file.close();

    if (stillTrue && whole) {
        rememberBytes(stamp, stampLength);
#ifdef Q_OS_WIN
        // Text mode wrote each newline as the platform's pair.
        QByteArray onDisk = line;
        onDisk.replace("\n", kNativeNewline);
        rememberBytes(onDisk.constData(), onDisk.size());
#else
        rememberBytes(line.constData(), line.size());
#endif
        m_expectedSize = sizeAfter;
    } else {
        forget();
    }
    return true;
}

void MLogFile::forget()
{
    m_remembered = false;
    m_headerInFront = false;
    m_content.clear();
    m_contentStart = 0;
    m_lineEnds.clear();
    m_expectedSize = -1;
}

void MLogFile::rememberBytes(const char* bytes, int size)
{
    if (size <= 0)
        return;
    if (m_content.size() - m_contentStart + qint64(size) > kLargestRemembered) {
        forget();
        return;
    }
    const int base = m_content.size();
    m_content.append(bytes, size);
    const char* data = m_content.constData() + base;
    const char* end = data + size;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));) {
        ++p;
        m_lineEnds.push_back(int(p - m_content.constData()));
    }
}

bool MLogFile::rememberFile(QFile& file)
{
    forget();
    const qint64 size = file.size();
    if (size > kLargestRemembered)
        return false;
    QByteArray content = file.readAll();
    if (content.size() != size)
        return false;
    m_remembered = true;
    rememberBytes(content.constData(), content.size());
    if (!m_remembered)
        return false;
    m_expectedSize = size;
    return true;
}

void MLogFile::enforceMaxFileLength(bool reportErrors)
{
    CString report;
    {
        QMutexLocker lock(&m_fileMutex);
        report = trimLocked(path, false);
    }
    if (reportErrors && !report.isEmpty())
        reportError(report);
}

CString MLogFile::trimLocked(const CString& filePath, bool countJustChecked)
{
    const QString qPath = filePath.toQString();
    if (m_remembered && m_rememberedPath == filePath
        && (countJustChecked || QFileInfo(qPath).size() == m_expectedSize)) {
        if (rememberedLines() <= m_maximumLines)
            return CString();
        return rewriteFromMemory(filePath);
    }

    QFile file(qPath);
    if (!file.open(QIODevice::ReadOnly)) {
        forget();
        CString report;
        report.format("%s: Error opening file to count number of lines (%s: %s)",
            "MLogFile::enforceMaxFileLength", filePath.constData(), CString(file.errorString()).constData());
        return report;
    }
    // A device or pipe (/dev/null) has no lines to count and cannot be cut: nothing to trim.
    if (file.isSequential()) {
        forget();
        return CString();
    }
    if (!rememberFile(file))
        return trimByScanning(file, filePath);
    file.close();
    m_rememberedPath = filePath;
    if (rememberedLines() <= m_maximumLines)
        return CString();
    return rewriteFromMemory(filePath);
}

CString MLogFile::rewriteFromMemory(const CString& filePath)
{
    qint64 drop = rememberedLines() - m_maximumLines;
    if (m_headerInFront) {
        if (drop == 1) {
            // Only the first header line goes: the rest of the content is plain bytes again.
            QByteArray content = QByteArray(kDashesHeader) + kNativeNewline + m_content.mid(m_contentStart);
            forget();
            m_remembered = true;
            rememberBytes(content.constData(), content.size());
            drop = 0;
        } else {
            m_headerInFront = false;
            drop -= 2;
        }
    }
    if (drop > 0) {
        m_contentStart = m_lineEnds[size_t(drop - 1)];
        m_lineEnds.erase(m_lineEnds.begin(), m_lineEnds.begin() + drop);
    }
    m_headerInFront = true;
    if (m_contentStart > kCompactAbove && m_contentStart > m_content.size() / 2) {
        m_content.remove(0, m_contentStart);
        for (int& offset : m_lineEnds)
            offset -= m_contentStart;
        m_contentStart = 0;
    }

    // Written in binary mode: the kept lines already carry the newlines this platform wrote.
    QFile file(filePath.toQString());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        forget();
        CString report;
        report.format("%s: Error opening file to rewrite with fewer lines (%s: %s)",
            "MLogFile::enforceMaxFileLength", filePath.constData(), CString(file.errorString()).constData());
        return report;
    }
    QByteArray header;
    header.reserve(80);
    header.append(kRemovedHeader).append(kNativeNewline).append(kDashesHeader).append(kNativeNewline);
    const qint64 kept = m_content.size() - m_contentStart;
    const bool written = file.write(header) == header.size()
        && file.write(m_content.constData() + m_contentStart, kept) == kept && file.flush();
    m_expectedSize = file.size();
    file.close();
    if (!written)
        forget();
    return CString();
}

CString MLogFile::trimByScanning(QFile& file, const CString& filePath)
{
    forget();
    if (!file.seek(0))
        return CString();
    qint64 count = 0;
    qint64 size = 0;
    if (!scanNewlines(file, 0, &count, &size) || count <= m_maximumLines)
        return CString();

    // Keep everything behind the (count - maximum)-th newline: the newest lines and any unfinished
    // last line.  Only that tail is held in memory.
    qint64 skipped = 0;
    qint64 cut = 0;
    QByteArray tail;
    if (file.seek(0) && scanNewlines(file, count - m_maximumLines, &skipped, &cut) && file.seek(cut))
        tail = file.readAll();
    file.close();
    if (skipped != count - m_maximumLines)
        return CString();

    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        CString report;
        report.format("%s: Error opening file to rewrite with fewer lines (%s: %s)",
            "MLogFile::enforceMaxFileLength", filePath.constData(), CString(file.errorString()).constData());
        return report;
    }
    QByteArray header;
    header.reserve(80);
    header.append(kRemovedHeader).append(kNativeNewline).append(kDashesHeader).append(kNativeNewline);
    file.write(header);
    file.write(tail);
    file.close();
    return CString();
}

bool MLogFile::addFormatted(MLogFile* log, qint32 level, const char* format, ...)
{
    if (!log)
        return false;
    if (level < log->m_minimumLevel)
        return true;
    CString message;
    if (format) {
        va_list args;
        va_start(args, format);
        message = formatC(format, args);
        va_end(args);
    }
    return log->add(level, message, true);
}

bool MLogFile::removeFromPrefix(const CString& text)
{
    if (text.isEmpty())
        return true;
    const int n = text.length();
    const int p = linePrefix.length();
    if (n <= p && std::memcmp(linePrefix.constData() + (p - n), text.constData(), size_t(n)) == 0) {
        linePrefix.chopEnd(n);
        return true;
    }
    addFormatted(programLog(), Warning, "%s: Unable to find '%s' at end of '%s'",
        "MLogFile::removeFromPrefix", text.constData(), linePrefix.constData());
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Framework messages

QMutex& logMessageHandlerMutex()
{
    static QMutex mutex;
    return mutex;
}

namespace {

// A message raised while a message is being logged (by the file code, say) is dropped rather than
// logged from inside the handler.
thread_local bool t_inHandler = false;

QString baseFileName(const char* file)
{
    if (!file || !*file)
        return QString();
    const char* name = file;
    for (const char* p = file; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return QString::fromUtf8(name);
}

bool startsWithQ(const QString& text)
{
    return !text.isEmpty() && (text.at(0) == QLatin1Char('Q') || text.at(0) == QLatin1Char('q'));
}

} // namespace

void logQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_inHandler)
        return;
    t_inHandler = true;
    struct Reset
    {
        ~Reset() { t_inHandler = false; }
    } reset;

    QMutex& mutex = logMessageHandlerMutex();
    if (!mutex.tryLock(20))
        return;
    const QString fileName = baseFileName(context.file);
    const int line = context.line;
    QString text;
    if (fileName.isEmpty() && line <= 0)
        text = message;
    else if (line <= 0)
        text = QStringLiteral("%1    (%2)").arg(message, fileName);
    else if (fileName.isEmpty())
        text = QStringLiteral("%1    (line %2)").arg(message, QString::number(line));
    else
        text = QStringLiteral("%1    (%2:%3)").arg(message, fileName, QString::number(line));
    const bool frameworksOwn = fileName.isEmpty() ? startsWithQ(message) : startsWithQ(fileName);
    mutex.unlock();

    qint32 level;
    switch (type) {
    case QtDebugMsg:
        level = frameworksOwn ? MLogFile::Information : MLogFile::Debug;
        break;
    case QtInfoMsg:
        level = MLogFile::Information;
        break;
    case QtWarningMsg:
        level = MLogFile::Warning;
        break;
    // Libraries report recoverable trouble as critical; ending the program over one would throw
    // away the teacher's unsaved work, so it is logged and the program carries on.
    case QtCriticalMsg:
    // After a fatal message Qt ends the program itself once the handler returns.
    case QtFatalMsg:
        level = MLogFile::Error;
        break;
    default:
        return;
    }
    if (MLogFile* log = programLog())
        log->add(level, CString(text), false);
}

namespace {
std::atomic<bool> s_handlerInstalled {false};
}

void installLogMessageHandler()
{
    qInstallMessageHandler(logQtMessage);
    s_handlerInstalled.store(true);
}

void uninstallLogMessageHandler()
{
    if (!s_handlerInstalled.exchange(false))
        return;
    QtMessageHandler previous = qInstallMessageHandler(nullptr);
    if (previous != logQtMessage)
        qInstallMessageHandler(previous);
}

namespace {

// Constant-initialised, so it is valid before any dynamic initialiser runs.
std::atomic<bool> s_programLogDestroyed {false};

struct ProgramLog
{
    MLogFile log {CString("Set_Below.txt"), MLogFile::Information, true};
    ~ProgramLog()
    {
        s_programLogDestroyed.store(true, std::memory_order_release);
        // Qt may still report something while the rest of the process is torn down; the log is gone.
        uninstallLogMessageHandler();
    }
};

ProgramLog& programLogHolder()
{
    static ProgramLog holder;
    return holder;
}

// Made during static initialisation, so it outlives every static made after it that might log.
[[maybe_unused]] const bool s_programLogMadeEarly = (programLogHolder(), true);

} // namespace

MLogFile* programLog()
{
    if (s_programLogDestroyed.load(std::memory_order_acquire))
        return nullptr;
    return &programLogHolder().log;
}

QString programLogPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("debug.log");
}

void startProgramLog()
{
    const QString logPath = programLogPath();
    QDir().mkpath(QFileInfo(logPath).path());
    programLogHolder().log.path = CString(logPath);
    installLogMessageHandler();
}
