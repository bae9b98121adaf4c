#pragma once
// A settings file read as the text it holds.  The toolkit's own reader rebuilds "@Variant(…)"
// values from their stored bytes and trusts the counts and the nesting in them: a crafted file
// makes it throw, or exhaust memory or the stack, at every start.  This reader keeps every value
// as text, and takes out of the file the values that reader must never meet.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class MSettingsFile
{
public:
    struct Value
    {
        // The value as text; a value written as a comma list keeps its parts in items instead.
        QString text;
        QStringList items;
        bool isList = false;
    };

    // The most a settings file of the program holds, with room to spare: every value has a bound
    // far below these.  A larger file is no file the program wrote, and the toolkit's reader would
    // spend seconds and hundreds of megabytes on it at every start.
    static constexpr qint64 largestFileBytes = 4 * 1024 * 1024;
    static constexpr int mostLines = 20000;
    // The most a file may hold, as the toolkit will write it, when a run starts: the rest of the
    // reader's limits is room for what the run itself writes (the preferences, the window, the
    // recent files), so no file the program writes is one its next start sets aside.
    static constexpr qint64 keptFileBytes = 3 * 1024 * 1024;
    static constexpr int keptLines = 18000;
    // A file past those is brought down to these, so that the next run's writes, which may grow
    // the program's own values, do not take it past them again.
    static constexpr qint64 trimmedFileBytes = keptFileBytes - 512 * 1024;
    static constexpr int trimmedLines = keptLines - 1000;

    // Before anything reads the file at path: a file past the limits is moved aside to
    // asidePath(path) (replacing an older one there), so the program starts on its defaults and
    // nothing of it is lost.  A file an editor saved as UTF-16 or as UTF-8 is written again in the
    // program's own form, its letters past ASCII as escapes, which both readers read as the
    // letters they are (read as bytes, UTF-16 groups would all fall into the general part, and
    // UTF-8 letters would be taken for Latin-1).  A file that the toolkit would write past
    // keptFileBytes or keptLines loses its largest values until it is within trimmedFileBytes and
    // trimmedLines, the whole file kept at asidePath(path).  The texts say what was done, for the
    // teacher; error says why a needed change could not be made.
    static QStringList mendBeforeReading(const QString& path, QString* error = nullptr);
    static QString asidePath(const QString& path) { return path + QStringLiteral(".too-large"); }

    // Reads a settings file of the text (INI) format; false when it exists and cannot be read.  A
    // missing file reads as empty.
    bool read(const QString& path);
    // Reads settings text given as bytes (path stays as it was).
    void readBytes(const QByteArray& bytes);

    // The text in the program's own form: what the file says, with every letter past ASCII in a
    // key or a value written as the toolkit's escape.  Comments and layout stay as they are.
    static QByteArray ownForm(const QString& text);

    // The size of the file as the toolkit writes what this one holds: each key once, its groups
    // in sections, values escaped.
    struct Written
    {
        qint64 bytes = 0;
        qint64 lines = 0;
    };
    Written writtenSize() const;
    // The text without the values of the largest keys, as many as it takes for the toolkit to
    // write it within bytes and lines; removed gives their keys.
    QByteArray trimmedTo(qint64 bytes, qint64 lines, QStringList* removed) const;
    // The value of "Group/Key" (keys of the file's general part have no group); null when absent.
    const Value* value(const QString& key) const;

    // Takes out of the file every value that the toolkit would rebuild from stored bytes, but for
    // a well-formed date, and gives their keys.  The file is replaced whole, or left as it was
    // (error says why).
    QStringList removeStoredObjects(QString* error = nullptr);

    // The day held by a stored date ("@Variant(…)" of a date, or "yyyy-MM-dd"); nullopt for any
    // other text.  An invalid QDate for a stored null date.
    static std::optional<QDate> storedDate(const QString& text);
    // True for a text the toolkit would rebuild from stored bytes.
    static bool isStoredObject(const QString& text);

private:
    // Every key once, in the order it first comes.
    QStringList keysInOrder() const;

    struct Line
    {
        QString key;
        int start = 0;
        int end = 0;
        bool storedObject = false;
    };

    QString m_path;
    QByteArray m_bytes;
    QHash<QString, Value> m_values;
    QList<Line> m_lines;
};
