#include "framework/msettingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isLineSpace(char ch)
{
    return isBlank(ch) || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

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
        if ((ch == '\n' || ch == '\r' || ch == ';') && !quoted)
            break;
        ++pos;
        if (ch == '=' && !quoted && equals < 0)
            equals = pos - 1;
        else if (ch == '"')
            quoted = !quoted;
        else if (ch == '\\' && pos < size) {
            const char next = data.at(pos++);
            if (pos < size
                && ((next == '\n' && data.at(pos) == '\r') || (next == '\r' && data.at(pos) == '\n')))
                ++pos;
        }
    }
    end = pos;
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
    bool currentQuoted = false;
    // Blanks before this length came from escapes or quotes and stay.
    int keep = 0;
    int i = from;
    auto skipBlanks = [&] {
        while (i < to && isBlank(data.at(i)))
            ++i;
    };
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
                while (i < to && hexValue(data.at(i)) >= 0) {
                    code = ((code << 4) + hexValue(data.at(i++))) & 0xFFFF;
                    any = true;
                }
                if (any)
                    current += QChar(ushort(code));
            } else if (!known && e >= '0' && e <= '7') {
                int code = e - '0';
                while (i < to && data.at(i) >= '0' && data.at(i) <= '7')
                    code = ((code << 3) + (data.at(i++) - '0')) & 0xFFFF;
                current += QChar(ushort(code));
            } else if (!known && (e == '\n' || e == '\r') && i < to) {
                const char e2 = data.at(i);
                if ((e2 == '\n' || e2 == '\r') && e2 != e)
                    ++i;
            }
            keep = current.size();
        } else if (ch == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
            keep = current.size();
        } else if (ch == ',' && !inQuotes) {
            chop();
            value.isList = true;
            value.items.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks();
            keep = 0;
        } else {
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
    const QByteArray bytes = file.read(largestFileBytes + 1);
    file.close();
    const auto lineCount = [](const QByteArray& b) { return qMax(b.count('\n'), b.count('\r')); };
    // UTF-16 by its mark, or by the zero bytes every ASCII character brings.
    const bool littleEndian
        = bytes.startsWith("\xFF\xFE") || (bytes.size() > 1 && bytes.at(0) != 0 && bytes.at(1) == 0);
    const bool bigEndian = !littleEndian
        && (bytes.startsWith("\xFE\xFF") || (bytes.size() > 1 && bytes.at(0) == 0 && bytes.at(1) != 0));
    if (bytes.size() > largestFileBytes || lineCount(bytes) > mostLines) {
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
    if (!littleEndian && !bigEndian)
        return {};
    QTextCodec* codec = QTextCodec::codecForName(littleEndian ? "UTF-16LE" : "UTF-16BE");
    QString text = codec->toUnicode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QSaveFile out(path);
    const QByteArray utf8 = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(utf8) != utf8.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return {};
    }
    return {QCoreApplication::translate(
        "MPreferences", "The settings file was saved as UTF-16; it was written again as UTF-8")};
}

bool MSettingsFile::read(const QString& path)
{
    m_path = path;
    m_bytes.clear();
    m_values.clear();
    m_lines.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_bytes = file.read(largestFileBytes + 1);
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
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                group.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                group = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                group = unescapedKey(name, 0, name.size()) + QLatin1Char('/');
            continue;
        }
        if (equals < 0)
            continue;
        int keyEnd = equals;
        while (keyEnd > start && isBlank(m_bytes.at(keyEnd - 1)))
            --keyEnd;
        const QString key = group + unescapedKey(m_bytes, start, keyEnd);
        const Value value = unescapedValue(m_bytes, equals + 1, end);
        m_lines.append({key, start, end, hasStoredObject(value)});
        m_values.insert(key, value);
    }
    return true;
}

const MSettingsFile::Value* MSettingsFile::value(const QString& key) const
{
    const auto found = m_values.constFind(key);
    return found == m_values.cend() ? nullptr : &found.value();
}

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
    read(m_path);
    return keys;
}

bool MSettingsFile::isStoredObject(const QString& text)
{
    if (!text.startsWith(QLatin1Char('@')) || !text.endsWith(QLatin1Char(')')))
        return false;
    if (!text.startsWith(QLatin1String("@Variant(")) && !text.startsWith(QLatin1String("@DateTime(")))
        return false;
    return !storedDate(text);
}

std::optional<QDate> MSettingsFile::storedDate(const QString& text)
{
    static const QLatin1String prefix("@Variant(");
    if (text.startsWith(prefix) && text.endsWith(QLatin1Char(')'))) {
        // The old stream form: the type (14, a date) and the Julian day, 32 bits each, big-endian;
        // day 0 is the null date.
        const QStringRef bytes = text.midRef(prefix.size(), text.size() - prefix.size() - 1);
        if (bytes.size() != 8)
            return std::nullopt;
        quint32 words[2] = {0, 0};
        for (int i = 0; i < 8; ++i) {
            const ushort b = bytes.at(i).unicode();
            if (b > 0xFF)
                return std::nullopt;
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
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            return day;
    }
    return std::nullopt;
}
