#pragma once
// MLogFile: the program's diagnostic log, one text line per event.
//
// Line format: ["MM/dd/yy hh:mm:ss  "] tag prefix message '\n', where the tag is "(D) ", "(I) ",
// "(W) ", "(!) " for the levels 0 to 3 and four spaces for any other level.  The file is opened,
// appended to and closed for every line, and is cut back to its newest lines when it grows too long.
//
// Almost every caller goes through the program-wide instance:
//     MLogFile::addFormatted(programLog(), MLogFile::Warning, "%s: bad value %d", "MThing::load", value);
// Outside text (document or teacher text) is always an argument, never the format.
#include "foundation/kelbor_global.h"
#include "foundation/text/cstring.h"

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <deque>

class QFile;

class MLogFile
{
public:
    enum Level : qint32 { Debug = 0, Information = 1, Warning = 2, Error = 3 };

    static constexpr qint32 kMaximumLines = 10000;

    MLogFile(const CString& path, qint32 minimumLevel, bool timeStamps);
    MLogFile(const MLogFile&) = delete;
    MLogFile& operator=(const MLogFile&) = delete;

    // Appends one line.  True when written or below the minimum level; false when dropped because two
    // lines were already being written, or when the folder or the file could not be made or opened.
    bool add(qint32 level, const CString& message, bool reportErrors);
    // The logging call of the whole program; a null log gives false.  Below the log's minimum level
    // it returns true without formatting.  Numbers are formatted under the "C" locale.
    static bool addFormatted(MLogFile* log, qint32 level, const char* format, ...) KELBOR_PRINTF(3, 4);
    // Keeps the file within kMaximumLines: a longer file becomes the two header lines and its newest
    // kMaximumLines lines.
    void enforceMaxFileLength(bool reportErrors);
    // Takes text off the end of the line prefix; a mismatch leaves it and logs a warning.
    bool removeFromPrefix(const CString& text);

    qint32 minimumLevel() const { return m_minimumLevel; }
    qint32 maximumLineCount() const { return m_maximumLines; }
    bool timeStamps() const { return m_timeStamps != 0; }

    static const char* levelTag(qint32 level);

    // Public data: the owner assigns the path (UTF-8); nested work appends indentation to the prefix.
    CString path;
    CString linePrefix;

private:
    // Both run with m_fileMutex held and give the report to log (empty when none).
    bool appendLocked(const QByteArray& line, const CString& filePath, CString* report);
    // countJustChecked: the append before it found the remembered content still true.
    CString trimLocked(const CString& filePath, bool countJustChecked);
    // Reads the whole file into the remembered content; false (content forgotten) when it is too
    // long to hold or cannot be read.
    bool rememberFile(QFile& file);
    // Cuts the remembered content to the header and its newest lines and writes it over the file.
    CString rewriteFromMemory(const CString& filePath);
    // The old way for a file too long to hold: count, then copy the newest lines, in pieces.
    CString trimByScanning(QFile& file, const CString& filePath);
    void rememberBytes(const char* bytes, int size);
    void forget();
    qint64 rememberedLines() const { return (m_headerInFront ? 2 : 0) + qint64(m_lineEnds.size()); }
    static void reportError(const CString& text);

    qint32 m_minimumLevel;
    qint32 m_maximumLines = kMaximumLines;
    qint32 m_timeStamps;
    qint32 m_busyCount = 0;
    // Guards m_busyCount only; held for a few instructions.
    QMutex m_busyMutex;

    // Two lines may be under way at once; their file work takes turns, so a cut-back never runs
    // while the other line is being appended, and the content below stays true.
    QMutex m_fileMutex;
    // A full log is cut back after every line, which rewrites the file; keeping its content here
    // spares reading it back each time.  It is trusted while the path and the file's size are what
    // this log left them at; anything else (a new path, another writer) reads the file again.
    // The content is the header (when m_headerInFront) and then m_content from m_contentStart;
    // m_lineEnds holds the offsets in m_content just behind each of its newlines, oldest first.
    bool m_remembered = false;
    CString m_rememberedPath;
    qint64 m_expectedSize = -1;
    bool m_headerInFront = false;
    QByteArray m_content;
    int m_contentStart = 0;
    std::deque<int> m_lineEnds;
};

// The framework's message handler: Qt's debug, information, warning, critical and fatal messages go
// into the program-wide log.  A critical message is logged as an error and the program goes on.
void logQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
void installLogMessageHandler();
// Restores Qt's own handler when logQtMessage is the installed one.
void uninstallLogMessageHandler();
// The mutex taken (with a 20 ms try-lock) while a framework message is prepared.
QMutex& logMessageHandlerMutex();

// The program-wide log.  Made on first use (so static initialisers may log); null once it has been
// destroyed at exit, so code run by later exit handlers may still call addFormatted(programLog(), ...).
MLogFile* programLog();
// The path startProgramLog() gives the log: the data folder, a '/' when it lacks one, "debug.log".
QString programLogPath();
// Points the program-wide log at programLogPath() (the folder is made when missing) and routes Qt's
// messages into it.  The organisation and application names must be set first: they decide the folder.
void startProgramLog();
