/*
 * Parses the toolkit's INI format by hand, so that a settings file can be measured, trimmed,
 * re-encoded and freed of serialized objects at the level of its bytes. nextLine cuts the data
 * into logical lines, the unescape helpers turn them into keys and values, and the escape helpers
 * write them back, so the two directions must stay in step. mendBeforeReading works on the file at
 * a path through a temporary instance and rewrites it only when its bytes change. On an instance,
 * read or readBytes must come first: they fill m_bytes, m_values and m_lines, whose offsets point
 * into m_bytes.
 */
#include "framework/msettingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextCodec>

#include <algorithm>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isLineSpace(char ch)
{
    return isBlank(ch) || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else; callers test the sign
// before they use a result.
int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// One logical line from pos: quotes may span line ends, a backslash escapes a line end, and a
// semicolon outside quotes starts a comment.  Gives the line's range and its first '=' outside
// quotes (-1 when none); false at the end of the data.
bool nextLine(const QByteArray& data, int& pos, int& start, int& end, int& equals)
{
    const int size = data.size();
    equals = -1;
    // A comment may be followed by blank lines and further comments, so both skips repeat until a
    // line with content, or the end of the data, is reached.
    for (;;) {
        while (pos < size && isLineSpace(data.at(pos)))
            ++pos;
        if (pos < size && data.at(pos) == ';') {
            while (pos < size && data.at(pos) != '\n' && data.at(pos) != '\r')
                ++pos;
            continue;
        }
        break;
    }
    start = pos;
    bool quoted = false;
    while (pos < size) {
        const char ch = data.at(pos);
        // The line end or semicolon is not consumed. The next call starts on it and skips it, so
        // in "a=1 ; note" the line ends before the semicolon and the rest is passed over as a
        // comment.
        if ((ch == '\n' || ch == '\r' || ch == ';') && !quoted)
            break;
        ++pos;
        if (ch == '=' && !quoted && equals < 0)
            equals = pos - 1;
        else if (ch == '"')
            quoted = !quoted;
        else if (ch == '\\' && pos < size) {
            // The escaped character is taken together with its backslash, so an escaped quote does
            // not toggle quoted and an escaped line end does not end the line. A CR and LF pair in
            // either order counts as one line end.
            const char next = data.at(pos++);
            if (pos < size
                && ((next == '\n' && data.at(pos) == '\r') || (next == '\r' && data.at(pos) == '\n')))
                ++pos;
        }
    }
    end = pos;
    // After the skipping, start stands on a character that belongs to a line, and the loop takes
    // at least that one. An empty range therefore means the data is used up.
    return end > start;
}

// Keys escape with %XX and %UXXXX; a backslash stands for the group separator.
QString unescapedKey(const QByteArray& data, int from, int to)
{
    QString key;
    int i = from;
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        // The form takes six characters, so i + 5 must still lie inside the range. When one of the
        // four digits is not hex, nothing is consumed here and the percent sign ends up as plain
        // text below.
        if (ch == '%' && i + 5 < to && data.at(i + 1) == 'U') {
            int code = 0;
            bool ok = true;
            for (int k = i + 2; k < i + 6 && ok; ++k) {
                const int h = hexValue(data.at(k));
                ok = h >= 0;
                code = code * 16 + h;
            }
            if (ok) {
                key += QChar(ushort(code));
                i += 6;
                continue;
            }
        }
        if (ch == '%' && i + 2 < to && hexValue(data.at(i + 1)) >= 0 && hexValue(data.at(i + 2)) >= 0) {
            key += QChar(ushort(hexValue(data.at(i + 1)) * 16 + hexValue(data.at(i + 2))));
            i += 3;
            continue;
        }
        // Starting at i + 1 takes the current character whatever it is, so a percent sign that
        // begins no valid escape stays literal and the loop still moves on. The run is decoded as
        // a whole because a UTF-8 character may span several bytes.
        int j = i + 1;
        while (j < to && data.at(j) != '%' && data.at(j) != '\\')
            ++j;
        key += QString::fromUtf8(data.constData() + i, j - i);
        i = j;
    }
    return key;
}

// A value as the toolkit writes it: C escapes (\n, \xhh, octal), double quotes that keep blanks
// and commas, and unquoted commas that make a list.  Bytes outside escapes are Latin-1.
MSettingsFile::Value unescapedValue(const QByteArray& data, int from, int to)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'},
        {'t', '\t'}, {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
    MSettingsFile::Value value;
    QString current;
    bool inQuotes = false;
    // One pair of quotes anywhere in an item turns off the trimming of its end; the flag is reset
    // at each comma that splits the list.
    bool currentQuoted = false;
    // Blanks before this length came from escapes or quotes and stay.
    int keep = 0;
    int i = from;
    auto skipBlanks = [&] {
        while (i < to && isBlank(data.at(i)))
            ++i;
    };
    // Drops trailing blanks of an unquoted item, but not below keep: "a  " becomes "a", while a
    // tab written as an escape at the end survives.
    auto chop = [&] {
        if (currentQuoted)
            return;
        int n = current.size();
        while (n > keep && (current.at(n - 1) == QLatin1Char(' ') || current.at(n - 1) == QLatin1Char('\t')))
            --n;
        current.truncate(n);
    };
    skipBlanks();
    keep = 0;
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= to)
                break;
            const char e = data.at(i++);
            bool known = false;
            for (const auto& code : codes) {
                if (e == code[0]) {
                    current += QLatin1Char(code[1]);
                    known = true;
                    break;
                }
            }
            if (!known && e == 'x') {
                int code = 0;
                bool any = false;
                // Takes as many hex digits as follow and keeps the low 16 bits. This is why the
                // writer must also escape a hex digit that comes right after such an escape.
                while (i < to && hexValue(data.at(i)) >= 0) {
                    code = ((code << 4) + hexValue(data.at(i++))) & 0xFFFF;
                    any = true;
                }
                if (any)
                    current += QChar(ushort(code));
            } else if (!known && e >= '0' && e <= '7') {
                // Octal has no digit limit here either: "\101" runs 1, 8, 65 and gives "A". The
                // "\0" that appendEscapedValue writes is read by this branch.
                int code = e - '0';
                while (i < to && data.at(i) >= '0' && data.at(i) <= '7')
                    code = ((code << 3) + (data.at(i++) - '0')) & 0xFFFF;
                current += QChar(ushort(code));
            } else if (!known && (e == '\n' || e == '\r') && i < to) {
                // An escaped line end adds nothing to the text, so the value goes on with the next
                // physical line. Only a pair of different characters is taken as one line end; two
                // LFs are not.
                const char e2 = data.at(i);
                if ((e2 == '\n' || e2 == '\r') && e2 != e)
                    ++i;
            }
            // Whatever stands in current up to here is now protected from chop, including plain
            // blanks that came before the escape.
            keep = current.size();
        } else if (ch == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            // Blanks between a closing quote and the next comma are layout, not text. They must be
            // skipped here because chop leaves quoted items alone.
            if (!inQuotes)
                skipBlanks();
            keep = current.size();
        } else if (ch == ',' && !inQuotes) {
            // The comma closes the item before it and makes the value a list, even when nothing
            // follows: "a," gives the two items "a" and "".
            chop();
            value.isList = true;
            value.items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks();
            keep = 0;
        } else {
            // The run begins with ch itself, which may be a comma inside quotes. The scan stops at
            // the next comma in any case, and the outer loop then decides whether that one splits.
            int j = i + 1;
            while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
                ++j;
            current.reserve(current.size() + (j - i));
            for (int k = i; k < j; ++k)
                current += QLatin1Char(data.at(k));
            i = j;
        }
    }
    chop();
    if (value.isList)
        value.items.append(current);
    else
        value.text = current;
    return value;
}

// How the toolkit writes a key within its section: letters, digits and "_-." as they are, the
// group separator as a backslash, every other character as %XX or %UXXXX.
void appendEscapedKey(QByteArray& out, const QString& key)
{
    // Upper-case digits of fixed width, two or four, so the reader knows where the escape ends
    // without a separator: U+00E9 becomes %E9 and U+05D0 becomes %U05D0.
    static const char digits[] = "0123456789ABCDEF";
    for (const QChar c : key) {
        const ushort ch = c.unicode();
        if (ch == '/')
            out += '\\';
        else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
            || ch == '-' || ch == '.')
            out += char(ch);
        else if (ch <= 0xFF) {
            out += '%';
            out += digits[ch >> 4];
            out += digits[ch & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(ch >> shift) & 15];
        }
    }
}

// "\x" and the code in lower-case hex without leading zeros, as the toolkit writes it.
void appendHexEscape(QByteArray& out, ushort ch)
{
    static const char digits[] = "0123456789abcdef";
    out += '\\';
    out += 'x';
    // Skips leading zero digits but stops at shift 0, so at least one digit is written. U+05D0
    // loses its first zero and comes out as \x5d0.
    int shift = 12;
    while (shift > 0 && ((ch >> shift) & 15) == 0)
        shift -= 4;
    for (; shift >= 0; shift -= 4)
        out += digits[(ch >> shift) & 15];
}

bool isHexDigit(ushort ch)
{
    // The range test must come before the cast, which would cut U+0141 down to 0x41 and take it
    // for "A".
    return ch < 0x80 && hexValue(char(ch)) >= 0;
}

// How the toolkit writes a value: C escapes for control characters, quotes and backslashes, \x
// for every character past ASCII (and for a hex digit right after one, which it would extend),
// the whole in double quotes when it holds ";,=" or starts or ends with a blank.
void appendEscapedValue(QByteArray& out, const QString& text)
{
    // In a list, out already holds the earlier items, so the test for blanks and the opening quote
    // must refer to where this text began.
    const int startPos = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const ushort ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // After \x5d0 a plain "a" would be read as a further digit, so it is written as \x61. The
        // flag stays set, so each hex digit of an unbroken run is escaped too.
        if (escapeNextIfDigit && isHexDigit(ch)) {
            appendHexEscape(out, ch);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            // The reader takes all octal digits after a backslash, so "\0" followed by a plain "1"
            // would come back as the character with code 1.
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F) {
                appendHexEscape(out, ch);
                escapeNextIfDigit = true;
            } else
                out += char(ch);
        }
    }
    // Only the space is tested because a tab has already become "\t". The size check covers an
    // empty text, which is written as nothing at all, without quotes.
    if (needsQuotes
        || (startPos < out.size() && (out.at(startPos) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(startPos, '"');
        out += '"';
    }
}

QByteArray writtenValue(const MSettingsFile::Value& value)
{
    QByteArray out;
    if (!value.isList) {
        appendEscapedValue(out, value.text);
        return out;
    }
    // Each item is quoted on its own, so a comma inside one does not split it when read: the items
    // "a" and "b,c" give a, "b,c".
    for (int i = 0; i < value.items.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendEscapedValue(out, value.items.at(i));
    }
    return out;
}

// The toolkit ends its lines so on Windows; the budget counts them so everywhere a file is written.
constexpr int eolBytes =
#ifdef Q_OS_WIN
    2;
#else
    1;
#endif

int lineCount(const QByteArray& bytes)
{
    // With CR and LF pairs both counts are equal, and with one kind alone the other is zero, so
    // the larger is the number of line ends in either case.
    return qMax(bytes.count('\n'), bytes.count('\r'));
}

bool hasStoredObject(const MSettingsFile::Value& value)
{
    if (!value.isList)
        return MSettingsFile::isStoredObject(value.text);
    for (const QString& item : value.items) {
        if (MSettingsFile::isStoredObject(item))
            return true;
    }
    return false;
}

} // namespace

QStringList MSettingsFile::mendBeforeReading(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the limit is enough to tell that the file is too large, without loading all of
    // it.
    const QByteArray bytes = file.read(largestFileBytes + 1);
    file.close();
    // UTF-16 by its mark, or by the zero bytes every ASCII character brings.
    const bool littleEndian
        = bytes.startsWith("\xFF\xFE") || (bytes.size() > 1 && bytes.at(0) != 0 && bytes.at(1) == 0);
    const bool bigEndian = !littleEndian
        && (bytes.startsWith("\xFE\xFF") || (bytes.size() > 1 && bytes.at(0) == 0 && bytes.at(1) != 0));
    if (bytes.size() > largestFileBytes || lineCount(bytes) > mostLines) {
        // QFile::rename does not overwrite, so an older file at the aside path has to go first.
        QFile::remove(asidePath(path));
        if (!QFile::rename(path, asidePath(path))) {
            if (error)
                *error = QFile(path).errorString();
            return {};
        }
        return {QCoreApplication::translate("MPreferences",
            "The settings file was larger than any the program writes; it was moved to %1 and the defaults "
            "are used")
                    .arg(QDir::toNativeSeparators(asidePath(path)))};
    }
    QStringList notices;
    QByteArray own = bytes;
    if (littleEndian || bigEndian) {
        QString text = QTextCodec::codecForName(littleEndian ? "UTF-16LE" : "UTF-16BE")->toUnicode(bytes);
        // The mark would otherwise become part of the first line and hide the "[" of a section
        // header there.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        own = ownForm(text);
        notices.append(QCoreApplication::translate("MPreferences",
            "The settings file was saved as UTF-16; it was written again in the program's own form"));
    } else {
        // UTF-8 from an editor, with or without its mark; the program itself writes only ASCII, so
        // bytes past it that do not make UTF-8 are Latin-1 and stay.
        const bool marked = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArray body = marked ? bytes.mid(3) : bytes;
        const bool pastAscii
            = std::any_of(body.cbegin(), body.cend(), [](char c) { return uchar(c) >= 0x80; });
        if (pastAscii) {
            QTextCodec::ConverterState state;
            const QString text
                = QTextCodec::codecForName("UTF-8")->toUnicode(body.constData(), body.size(), &state);
            // Only text that decodes without a bad or cut-off sequence is converted. Otherwise own
            // keeps the bytes as read.
            if (state.invalidChars == 0 && state.remainingChars == 0)
                own = ownForm(text);
        } else if (marked)
            own = body;
    }
    MSettingsFile parsed;
    parsed.readBytes(own);
    // Measured as the toolkit would write it, since escaping makes text longer: the single byte E9
    // in a value becomes the four characters \xe9.
    const Written written = parsed.writtenSize();
    // A file rewritten here must meet the limits as it is written, before the toolkit ever writes it.
    const bool rewritten = own != bytes;
    if (written.bytes > keptFileBytes || written.lines > keptLines
        || (rewritten && (own.size() > keptFileBytes || lineCount(own) > keptLines))) {
        QStringList removed;
        // own is replaced even when no setting has to go. The result is built from the parsed
        // values, so comments and hand-made spacing do not survive this step.
        own = parsed.trimmedTo(trimmedFileBytes, trimmedLines, &removed);
        if (!removed.isEmpty()) {
            // The whole file must be kept aside before the shorter one replaces it. QFile::copy
            // does not overwrite either, and when it fails the function returns before writing, so
            // the settings file stays as it was.
            QFile::remove(asidePath(path));
            if (!QFile::copy(path, asidePath(path))) {
                if (error)
                    *error
                        = QCoreApplication::translate("MPreferences", "%1 could not be kept whole at %2")
                              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(asidePath(path)));
                return notices;
            }
            notices.append(QCoreApplication::translate("MPreferences",
                "The settings file held more than the program keeps; %n of its largest settings were taken "
                "out (%1), and the whole file was kept at %2",
                nullptr, removed.size())
                               .arg(removed.mid(0, 5).join(QStringLiteral(", "))
                                       + (removed.size() > 5 ? QStringLiteral(", …") : QString()),
                                   QDir::toNativeSeparators(asidePath(path))));
        }
    }
    // Bytes that needed no change are not written again, so an ordinary start leaves the file
    // untouched.
    if (own == bytes)
        return notices;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old settings in place. The notices are then dropped, as the rewrite they
    // tell of did not happen.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(own) != own.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return {};
    }
    return notices;
}

// Re-encodes text in place instead of parsing and writing it, so comments, order, blanks and
// existing escapes stay. Only characters past ASCII in keys, headers and values change.
QByteArray MSettingsFile::ownForm(const QString& text)
{
    // nextLine scans bytes. UTF-8 suits it because no byte of a multi-byte character can equal a
    // quote, semicolon, equals sign or line end.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + utf8.size() / 2);
    const auto appendKeyPart = [&out, &utf8](int from, int to) {
        // ASCII is copied as it is, since percent signs and backslashes here already belong to
        // escapes and would be escaped twice by appendEscapedKey.
        for (const QChar c : QString::fromUtf8(utf8.constData() + from, to - from)) {
            if (c.unicode() < 0x80)
                out += char(c.unicode());
            else
                appendEscapedKey(out, QString(c));
        }
    };
    const auto appendValuePart = [&out, &utf8](int from, int to) {
        bool escapeNextIfDigit = false;
        for (const QChar c : QString::fromUtf8(utf8.constData() + from, to - from)) {
            const ushort ch = c.unicode();
            // Follows the same rule as appendEscapedValue: U+05D0 followed by "1" becomes
            // \x5d0\x31, not \x5d01, which would read as one character.
            if (ch >= 0x80 || (escapeNextIfDigit && isHexDigit(ch))) {
                appendHexEscape(out, ch);
                escapeNextIfDigit = true;
            } else {
                out += char(ch);
                escapeNextIfDigit = false;
            }
        }
    };
    int pos = 0;
    int copied = 0;
    int start = 0;
    int end = 0;
    int equals = -1;
    while (nextLine(utf8, pos, start, end, equals)) {
        // Between lines: blanks and comments, which no reader reads.
        out.append(utf8.constData() + copied, start - copied);
        // A header, or a line without an equals sign, has no value part, so the key escapes apply
        // to all of it.
        if (utf8.at(start) == '[' || equals < 0)
            appendKeyPart(start, end);
        else {
            appendKeyPart(start, equals);
            out += '=';
            appendValuePart(equals + 1, end);
        }
        copied = end;
    }
    // What follows the last line, such as a closing line end or comment, is in no range the loop
    // has copied.
    out.append(utf8.constData() + copied, utf8.size() - copied);
    return out;
}

namespace {

// The keys are full keys, still with their section name in front, so they can be looked up
// directly in the values.
struct Section
{
    QString name;
    QStringList keys;
};

// The keys by section in the order they first come, as the toolkit writes them: the first part of
// a key names its section, and keys without one are the general part.
QList<Section> sectionsOf(const QStringList& keys)
{
    QList<Section> sections;
    QHash<QString, int> index;
    for (const QString& key : keys) {
        // Only the first slash divides: "a/b/c" belongs to section "a", and its line there has the
        // key b\c.
        const int slash = key.indexOf(QLatin1Char('/'));
        const QString name = slash < 0 ? QString() : key.left(slash);
        auto found = index.constFind(name);
        if (found == index.cend()) {
            found = index.insert(name, sections.size());
            sections.append({name, {}});
        }
        sections[found.value()].keys.append(key);
    }
    return sections;
}

QByteArray sectionHeader(const QString& name)
{
    QByteArray out("[");
    if (name.isEmpty())
        out += "General";
    else
        appendEscapedKey(out, name);
    out += "]\n";
    return out;
}

// The section name is left off because the header carries it. The line ends in a single LF, and
// the size counts add eolBytes - 1 for the longer Windows form.
QByteArray keyLine(const QString& key, const MSettingsFile::Value& value)
{
    const int slash = key.indexOf(QLatin1Char('/'));
    QByteArray out;
    appendEscapedKey(out, slash < 0 ? key : key.mid(slash + 1));
    out += '=';
    out += writtenValue(value);
    out += '\n';
    return out;
}

} // namespace

// A missing file is a success with no settings; one that cannot be opened gives false, also with
// no settings. m_path is set either way, as removeStoredObjects writes there.
bool MSettingsFile::read(const QString& path)
{
    m_path = path;
    QFile file(path);
    if (!file.exists()) {
        readBytes(QByteArray());
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        readBytes(QByteArray());
        return false;
    }
    readBytes(file.read(largestFileBytes + 1));
    return true;
}

void MSettingsFile::readBytes(const QByteArray& bytes)
{
    m_bytes = bytes;
    m_values.clear();
    m_lines.clear();
    QString group;
    // A mark an editor put in front of UTF-8 text is no part of the first line.
    int pos = m_bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int start = 0;
    int end = 0;
    int equals = -1;
    while (nextLine(m_bytes, pos, start, end, equals)) {
        if (m_bytes.at(start) == '[') {
            const int close = m_bytes.indexOf(']', start);
            const int nameEnd = close < 0 || close >= end ? end : close;
            const QByteArray name = m_bytes.mid(start + 1, nameEnd - start - 1).trimmed();
            // Keys under this header get no prefix, the same as keys that stand before any header.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                group.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                group = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                group = unescapedKey(name, 0, name.size()) + QLatin1Char('/');
            continue;
        }
        // A line without an equals sign sets nothing; it stays in m_bytes but gets no entry in
        // m_lines.
        if (equals < 0)
            continue;
        int keyEnd = equals;
        while (keyEnd > start && isBlank(m_bytes.at(keyEnd - 1)))
            --keyEnd;
        const QString key = group + unescapedKey(m_bytes, start, keyEnd);
        const Value value = unescapedValue(m_bytes, equals + 1, end);
        // A key given twice has two entries here, each with its own range, while m_values keeps
        // the last value. Each line is judged on its own for stored objects.
        m_lines.append({key, start, end, hasStoredObject(value)});
        m_values.insert(key, value);
    }
}

// A repeated key is listed once, at its first place; looked up in m_values it has the value of its
// last line.
QStringList MSettingsFile::keysInOrder() const
{
    QStringList keys;
    QSet<QString> seen;
    for (const Line& line : m_lines) {
        if (!seen.contains(line.key)) {
            seen.insert(line.key);
            keys.append(line.key);
        }
    }
    return keys;
}

MSettingsFile::Written MSettingsFile::writtenSize() const
{
    Written written;
    for (const Section& section : sectionsOf(keysInOrder())) {
        // Two line ends are counted, the header's and a blank separator line's, less the LF
        // already in the header. "[General]" with its LF is 10 bytes, so it counts 11, or 13 with
        // two-byte line ends.
        written.bytes += sectionHeader(section.name).size() + 2 * eolBytes - 1;
        written.lines += 2;
        for (const QString& key : section.keys) {
            written.bytes += keyLine(key, m_values.value(key)).size() + eolBytes - 1;
            ++written.lines;
        }
    }
    return written;
}

// Builds the file anew within both limits and names the settings left out in removed. The object
// itself does not change.
QByteArray MSettingsFile::trimmedTo(qint64 bytes, qint64 lines, QStringList* removed) const
{
    const QStringList keys = keysInOrder();
    const QList<Section> sections = sectionsOf(keys);
    QHash<QString, QByteArray> written;
    QHash<QString, int> sectionKeys;
    qint64 totalBytes = 0;
    qint64 totalLines = 0;
    for (const Section& section : sections) {
        totalBytes += sectionHeader(section.name).size() + 2 * eolBytes - 1;
        totalLines += 2;
        sectionKeys.insert(section.name, section.keys.size());
        for (const QString& key : section.keys) {
            const QByteArray line = keyLine(key, m_values.value(key));
            totalBytes += line.size() + eolBytes - 1;
            ++totalLines;
            written.insert(key, line);
        }
    }
    // Past the bytes the largest go first, the fewest settings; past the lines, where every one
    // costs a line, the last in the file go first.
    QList<int> order;
    for (int i = 0; i < keys.size(); ++i)
        order.append(i);
    // Larger lines come first, and among equal ones the later in the file, so earlier settings are
    // kept longer.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int sa = written.value(keys.at(a)).size();
        const int sb = written.value(keys.at(b)).size();
        return sa != sb ? sa > sb : a > b;
    });
    QSet<QString> gone;
    // Keeps the totals in step with the set of removed keys, using the same sums as the count
    // above. The second loop may meet a key the first has taken, and it must not be subtracted
    // twice.
    const auto remove = [&](const QString& key) {
        if (gone.contains(key))
            return;
        gone.insert(key);
        if (removed)
            removed->append(key);
        totalBytes -= written.value(key).size() + eolBytes - 1;
        --totalLines;
        const int slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        // With its last key a section also loses its header and separator line, which frees two
        // more lines.
        if (--sectionKeys[section] == 0) {
            totalBytes -= sectionHeader(section).size() + 2 * eolBytes - 1;
            totalLines -= 2;
        }
    };
    for (int n = 0; n < order.size() && totalBytes > bytes; ++n)
        remove(keys.at(order.at(n)));
    for (int i = keys.size() - 1; i >= 0 && totalLines > lines; --i)
        remove(keys.at(i));
    QByteArray out;
    for (const Section& section : sections) {
        if (sectionKeys.value(section.name) == 0)
            continue;
        if (!out.isEmpty())
            out += '\n';
        out += sectionHeader(section.name);
        for (const QString& key : section.keys) {
            if (!gone.contains(key))
                out += written.value(key);
        }
    }
    return out;
}

// Null means the key is absent, which differs from a key with an empty value. The pointer leads
// into m_values, so it must not be kept across a new read.
const MSettingsFile::Value* MSettingsFile::value(const QString& key) const
{
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? nullptr : &found.value();
}

// Cuts only the flagged lines out of the raw bytes, so comments, order and the other settings stay
// byte for byte. Returns the keys concerned, each once, also when the write fails; error tells
// that case apart.
QStringList MSettingsFile::removeStoredObjects(QString* error)
{
    QStringList keys;
    QByteArray kept;
    int from = 0;
    for (const Line& line : qAsConst(m_lines)) {
        if (!line.storedObject)
            continue;
        if (!keys.contains(line.key))
            keys.append(line.key);
        kept.append(m_bytes.constData() + from, line.start - from);
        // The range ends before the line end, so an empty line remains where the setting stood and
        // the neighbouring lines do not run together.
        from = line.end;
    }
    if (keys.isEmpty())
        return keys;
    kept.append(m_bytes.constData() + from, m_bytes.size() - from);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return keys;
    }
    // The offsets in m_lines still refer to the old bytes, so everything is parsed again from the
    // new file.
    read(m_path);
    return keys;
}

bool MSettingsFile::isStoredObject(const QString& text)
{
    if (!text.startsWith(QLatin1Char('@')) || !text.endsWith(QLatin1Char(')')))
        return false;
    if (!text.startsWith(QLatin1String("@Variant(")) && !text.startsWith(QLatin1String("@DateTime(")))
        return false;
    // A plain date in the @Variant form is not counted as an object, not even the null date, since
    // storedDate then returns a value. A @DateTime text is at least 11 characters long and matches
    // neither of its forms.
    return !storedDate(text);
}

// There are three outcomes: no value when the text is not a date, an invalid QDate for the stored
// null date, and a valid day. Callers must test the optional before the date.
std::optional<QDate> MSettingsFile::storedDate(const QString& text)
{
    static const QLatin1String prefix("@Variant(");
    if (text.startsWith(prefix) && text.endsWith(QLatin1Char(')'))) {
        // The old stream form: the type (14, a date) and the Julian day, 32 bits each, big-endian;
        // day 0 is the null date.
        const QStringRef bytes = text.midRef(prefix.size(), text.size() - prefix.size() - 1);
        // Each character stands for one byte, as unescapedValue leaves it, so two 32-bit words
        // need exactly eight.
        if (bytes.size() != 8)
            return std::nullopt;
        quint32 words[2] = {0, 0};
        for (int i = 0; i < 8; ++i) {
            const ushort b = bytes.at(i).unicode();
            if (b > 0xFF)
                return std::nullopt;
            // The first four bytes go to word 0 and the rest to word 1, highest byte first: 00 25
            // 68 59 makes 2451545, which is 1 January 2000.
            words[i / 4] = (words[i / 4] << 8) | b;
        }
        if (words[0] != 14)
            return std::nullopt;
        if (words[1] == 0)
            return QDate();
        const QDate day = QDate::fromJulianDay(words[1]);
        if (!day.isValid())
            return std::nullopt;
        return day;
    }
    // Ten characters is the length of yyyy-MM-dd, so a longer text that merely begins with a date
    // is not taken for one. An impossible day such as 2023-02-30 gives no value.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            return day;
    }
    return std::nullopt;
}
