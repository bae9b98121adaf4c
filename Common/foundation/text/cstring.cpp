/*
 * Implements a growable byte string that stores its length, keeps a zero byte behind its text and
 * converts to and from QString as UTF-8. m_capacity tells who owns the buffer: 0 means m_data
 * points at the shared empty byte, which must be neither written nor freed, and more means a
 * malloc block of that many bytes. Growing edits check the new length, get room from growTo(),
 * then set m_length and the terminator. A source text may lie in the string's own buffer, which
 * pointsInto() detects before memory moves. lockBuffer() lends out the raw buffer, and
 * unlockBuffer() must follow to work out the length again.
 */
#include "foundation/text/cstring.h"

#include "foundation/bytes/mbytes.h"
#include "foundation/objects/carchive.h"

#include <QTextCodec>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

// Every empty string that owns nothing points here; it is never written.
char g_sharedEmpty[1] = {0};

// Lengths stay below INT_MAX so that length + 1 fits the int32 capacity.
int checkedSize(qint64 bytes)
{
    // Sizes are computed in 64 bits by the callers, so a sum that would overflow int arrives here
    // intact and ends in qBadAlloc().
    if (bytes < 0 || bytes >= qint64(INT_MAX))
        qBadAlloc();
    return int(bytes);
}

bool pointsInto(const char* p, const char* buffer, int capacity)
{
    // A capacity of 0 gives false even for the shared empty byte, because that byte is not the
    // string's own buffer.
    return capacity > 0 && p >= buffer && p < buffer + capacity;
}

inline char asciiUpper(char c)
{
    // Only a to z change. Bytes from 0x80 up pass through, so multi-byte UTF-8 characters stay
    // whole.
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A set of byte values as 256 bits, so testing a character costs one lookup however long the set
// is. '.' is byte 46 and sits in bits[5], bit 6. A null text gives an empty set, and the zero byte
// is never a member.
struct ByteSet
{
    explicit ByteSet(const char* set)
    {
        std::memset(bits, 0, sizeof bits);
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(set); p && *p; ++p)
            bits[*p >> 3] |= quint8(1u << (*p & 7));
    }
    bool contains(char c) const
    {
        // char may be signed; without the cast a byte such as 0xE9 could become a negative index.
        const unsigned char u = static_cast<unsigned char>(c);
        return bits[u >> 3] & (1u << (u & 7));
    }
    quint8 bits[32];
};

locale_t cLocale()
{
    // One locale object for the whole run; newlocale is not cheap.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

int vsnprintfC(char* buffer, size_t size, const char* fmt, va_list args)
{
    const locale_t c = cLocale();
    // uselocale() changes the calling thread only, and the previous locale must be put back before
    // returning. If the "C" locale could not be made, the text is formatted under the current one.
    const locale_t previous = c ? uselocale(c) : locale_t(nullptr);
    const int n = std::vsnprintf(buffer, size, fmt, args);
    if (c)
        uselocale(previous);
    return n;
}

CString formatC(const char* fmt, va_list args)
{
    // When formatting fails, formatArgs() leaves the string alone and the caller gets an empty
    // text.
    CString result;
    result.formatArgs(fmt, args);
    return result;
}

// ---- construction ----

CString::CString()
    : m_data(g_sharedEmpty)
{
}

CString::CString(char ch)
    : m_data(g_sharedEmpty)
{
    if (ch != 0)
        setFromBytes(&ch, 1);
}

CString::CString(const char* text)
    : m_data(g_sharedEmpty)
{
    if (text && *text)
        setFromBytes(text, checkedSize(qint64(std::strlen(text))));
}

CString::CString(const char* text, int maxCount)
    : m_data(g_sharedEmpty)
{
    // strnlen() stops at maxCount, so text needs no terminator when it holds at least that many
    // bytes.
    if (text && *text && maxCount > 0)
        setFromBytes(text, int(strnlen(text, size_t(maxCount))));
}

CString::CString(const QString& text)
    : m_data(g_sharedEmpty)
{
    if (!text.isEmpty()) {
        const QByteArray utf8 = text.toUtf8();
        // The length comes from the array and not from a search for a terminator, so a zero byte
        // inside the text is kept.
        setFromBytes(utf8.constData(), utf8.size());
    }
}

CString::CString(const QByteArray& bytes)
    : m_data(g_sharedEmpty)
{
    if (!bytes.isEmpty())
        setFromBytes(bytes.constData(), bytes.size());
}

CString::CString(const CString& other)
    : m_data(g_sharedEmpty)
{
    // A copy owns its buffer even when it is empty.
    growTo(other.m_length + 1);
    std::memcpy(m_data, other.m_data, size_t(other.m_length));
    m_length = other.m_length;
    m_data[m_length] = 0;
}

CString::CString(CString&& other) noexcept
    : m_capacity(other.m_capacity)
    , m_length(other.m_length)
    , m_locked(false)
    , m_data(other.m_data)
{
    // The source goes back to the state without a buffer, so its destructor does not free the
    // block that now belongs to this string.
    other.m_capacity = 0;
    other.m_length = 0;
    other.m_locked = false;
    other.m_data = g_sharedEmpty;
}

CString::~CString()
{
    releaseBuffer();
}

void CString::releaseBuffer()
{
    // Capacity is the sign of ownership; with 0, m_data is the static empty byte, which free()
    // must never receive.
    if (m_capacity > 0)
        std::free(m_data);
    m_data = g_sharedEmpty;
    m_capacity = 0;
    m_length = 0;
    m_locked = false;
}

// Grows to exactly the bytes asked for, terminator included, and never shrinks. The old text
// survives, but the block may move, so pointers into it are stale afterwards.
void CString::growTo(int bytes)
{
    if (bytes <= m_capacity)
        return;
    if (m_capacity == 0) {
        char* fresh = static_cast<char*>(std::malloc(size_t(bytes)));
        if (!fresh)
            qBadAlloc();
        // Makes the new block a valid empty string even if the caller, such as reserve(), writes
        // nothing into it.
        fresh[0] = 0;
        m_data = fresh;
    } else {
        char* grown = static_cast<char*>(std::realloc(m_data, size_t(bytes)));
        if (!grown)
            qBadAlloc();
        m_data = grown;
    }
    m_capacity = bytes;
}

void CString::setFromBytes(const char* bytes, int count)
{
    // This branch does not grow the buffer, so the source range must end inside it with a byte
    // left for the terminator.
    if (pointsInto(bytes, m_data, m_capacity)) {
        // The source lies in our own buffer: move it within the buffer, no reallocation.
        std::memmove(m_data, bytes, size_t(count));
    } else {
        if (m_capacity < count + 1)
            growTo(count + 1);
        if (count > 0)
            std::memcpy(m_data, bytes, size_t(count));
    }
    m_length = count;
    if (m_capacity > 0)
        m_data[m_length] = 0;
}

CString& CString::operator=(const char* text)
{
    m_locked = false;
    if (!text || !*text) {
        // Clearing keeps the allocated block for reuse. Without a block there is nothing to clear,
        // and the shared byte must not be written.
        if (m_capacity > 0) {
            m_length = 0;
            m_data[0] = 0;
        }
        return *this;
    }
    setFromBytes(text, checkedSize(qint64(std::strlen(text))));
    return *this;
}

CString& CString::operator=(char ch)
{
    m_locked = false;
    if (ch == 0) {
        m_length = 0;
        if (m_capacity > 0)
            m_data[0] = 0;
        return *this;
    }
    setFromBytes(&ch, 1);
    return *this;
}

CString& CString::operator=(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    assign(utf8.constData(), utf8.size());
    return *this;
}

void CString::assign(const CString& other)
{
    // Two strings without buffers are already equal, and going on would write the terminator into
    // the shared empty byte. An empty source that owns a buffer does go on and gives this string a
    // buffer too.
    if (&other == this || (m_capacity == 0 && other.m_capacity == 0))
        return;
    m_locked = false;
    if (m_capacity < other.m_length + 1)
        growTo(other.m_length + 1);
    std::memcpy(m_data, other.m_data, size_t(other.m_length));
    m_length = other.m_length;
    m_data[m_length] = 0;
}

void CString::assign(const char* text, int count)
{
    m_locked = false;
    if (!text || count <= 0) {
        m_length = 0;
        if (m_capacity > 0)
            m_data[0] = 0;
        return;
    }
    setFromBytes(text, count);
}

void CString::moveAssign(CString&& other) noexcept
{
    if (&other == this || (m_capacity == 0 && other.m_capacity == 0))
        return;
    m_locked = false;
    // The larger buffer wins. If the source's is larger, it is taken over and the source becomes
    // empty; otherwise the bytes are copied and the source keeps its text. Callers must not count
    // on the source being empty.
    if (other.m_capacity > m_capacity) {
        if (m_capacity > 0)
            std::free(m_data);
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        m_length = other.m_length;
        // The source stays a valid empty string rather than one without a buffer.
        other.m_data = g_sharedEmpty;
        other.m_capacity = 0;
        other.m_length = 0;
        other.m_locked = false;
        return;
    }
    // No growth is needed: the source's length is below its capacity, which is at most ours here.
    // That also keeps this noexcept path free of allocation.
    std::memcpy(m_data, other.m_data, size_t(other.m_length));
    m_length = other.m_length;
    m_data[m_length] = 0;
}

void CString::empty()
{
    m_locked = false;
    m_length = 0;
    if (m_capacity > 0)
        m_data[0] = 0;
}

// ---- access ----

char CString::charAt(int index) const
{
    // An index equal to the length is allowed and reads the terminator, so it gives 0 just like an
    // index out of range.
    if (index < 0 || index > m_length)
        return 0;
    return m_data[index];
}

int CString::setCharAt(int index, char ch)
{
    if (index >= 0 && index < m_length) {
        m_data[index] = ch;
        // Writing a zero byte cuts the text there: setCharAt(2, 0) turns "hello" into "he".
        if (ch == 0)
            m_length = index;
    }
    return index;
}

void CString::reserve(int bytes)
{
    if (m_capacity < bytes)
        growTo(bytes);
}

char* CString::lockBuffer(int minimumLength)
{
    // A second lock before unlockBuffer() gets null, so callers have to test the result.
    if (m_locked)
        return nullptr;
    // A string without a buffer gets at least 5 bytes, whatever the caller asks for, so the
    // pointer handed out is never the shared empty byte.
    if (m_capacity == 0)
        minimumLength = qMax(minimumLength, 4);
    if (m_capacity - 1 < minimumLength)
        growTo(checkedSize(qint64(minimumLength) + 1));
    m_locked = true;
    return m_data;
}

void CString::unlockBuffer(int newLength)
{
    if (!m_locked)
        return;
    m_locked = false;
    // A negative newLength means the caller's own terminator marks the end. Otherwise the text is
    // cut at newLength, held within the buffer, though an earlier zero byte still ends it sooner.
    if (newLength >= 0)
        m_data[qMin(newLength, m_capacity - 1)] = 0;
    // Never look past the buffer, even when the caller wrote no terminator.
    m_length = int(strnlen(m_data, size_t(m_capacity - 1)));
    m_data[m_length] = 0;
}

void CString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    formatArgs(fmt, args);
    va_end(args);
}

void CString::formatArgs(const char* fmt, va_list args)
{
    // While locked, a caller holds the raw pointer, and replacing the buffer would leave that
    // pointer dangling. The format is then ignored and the old text stays.
    if (m_locked || !fmt)
        return;
    // A va_list can be walked only once, so measuring and writing each use a copy. The caller
    // still has to end its own args.
    va_list measure;
    va_copy(measure, args);
    // With no buffer and size 0, vsnprintf only reports the length it would write. A negative
    // result is a failure and leaves the string unchanged.
    const int needed = vsnprintfC(nullptr, 0, fmt, measure);
    va_end(measure);
    if (needed < 0)
        return;
    // Format into a fresh buffer: an argument may point into our own text.
    const int bytes = checkedSize(qint64(needed) + 1);
    char* fresh = static_cast<char*>(std::malloc(size_t(bytes)));
    if (!fresh)
        qBadAlloc();
    va_list write;
    va_copy(write, args);
    vsnprintfC(fresh, size_t(bytes), fmt, write);
    va_end(write);
    // The old buffer may be freed only now, after the second pass has read arguments that may
    // point into it.
    if (m_capacity > 0)
        std::free(m_data);
    m_data = fresh;
    m_capacity = bytes;
    m_length = needed;
}

// ---- comparison ----

bool CString::equals(const CString& other) const
{
    // Compares by stored length, so bytes behind an embedded zero byte count as well.
    return m_length == other.m_length && std::memcmp(m_data, other.m_data, size_t(m_length)) == 0;
}

bool CString::equals(const char* text) const
{
    if (!text)
        return m_length == 0;
    // Reads at most one byte more than our length: against "abc", a long text is given up after 4
    // bytes with n = 4, which is enough to differ.
    const size_t n = strnlen(text, size_t(m_length) + 1);
    return n == size_t(m_length) && std::memcmp(m_data, text, n) == 0;
}

int CString::compare(const char* text) const
{
    // strcmp() stops at the first zero byte, whereas the overload for CString goes by the stored
    // lengths. Null compares like an empty text.
    const int r = std::strcmp(m_data, text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::compare(const CString& other) const
{
    const int common = qMin(m_length, other.m_length);
    const int r = std::memcmp(m_data, other.m_data, size_t(common));
    if (r != 0)
        return r < 0 ? -1 : 1;
    // With an equal common part the shorter string comes first, so "ab" sorts before "abc".
    return m_length < other.m_length ? -1 : (m_length > other.m_length ? 1 : 0);
}

int CString::compareNoCase(const char* text) const
{
    // Qt orders a null text before any string, so an empty string compared with null gives a
    // positive result here and 0 in compare().
    return qstricmp(m_data, text);
}

bool CString::startsWith(const char* text) const
{
    if (!text)
        return false;
    const size_t n = std::strlen(text);
    // An empty text matches every string, while a null one matches none.
    return n <= size_t(m_length) && std::memcmp(m_data, text, n) == 0;
}

bool CString::endsWith(const char* text) const
{
    if (!text)
        return false;
    const size_t n = std::strlen(text);
    return n <= size_t(m_length) && std::memcmp(m_data + m_length - n, text, n) == 0;
}

// ---- search ----

int CString::find(char ch, int start) const
{
    // A start at the very end finds nothing here; the text overloads accept it, because an empty
    // text is found there.
    if (start < 0 || start >= m_length)
        return -1;
    const void* hit = std::memchr(m_data + start, ch, size_t(m_length - start));
    return hit ? int(static_cast<const char*>(hit) - m_data) : -1;
}

int CString::find(const char* text, int start) const
{
    if (start < 0 || start > m_length || !text)
        return -1;
    const int n = int(std::strlen(text));
    if (n == 0)
        return start;
    // The last position at which the text still fits. It is negative when the text is longer than
    // the string, and the loop is then skipped.
    const int last = m_length - n;
    for (int i = start; i <= last;) {
        // memchr() jumps to the next byte equal to the first one sought. Searching no further than
        // last keeps the memcmp() below inside the text.
        const void* hit = std::memchr(m_data + i, text[0], size_t(last - i + 1));
        if (!hit)
            return -1;
        i = int(static_cast<const char*>(hit) - m_data);
        if (std::memcmp(m_data + i, text, size_t(n)) == 0)
            return i;
        // Moves on by one byte only, so overlapping beginnings are not missed: "aab" in "aaab"
        // fails at 0 and is found at 1.
        ++i;
    }
    return -1;
}

int CString::findNoCase(const char* text, int start) const
{
    if (start < 0 || start > m_length || !text)
        return -1;
    const int n = int(std::strlen(text));
    if (n == 0)
        return start;
    for (int i = start; i + n <= m_length; ++i)
        if (qstrnicmp(m_data + i, text, uint(n)) == 0)
            return i;
    return -1;
}

int CString::findAnyOf(const char* set) const
{
    if (!set || !*set)
        return -1;
    const ByteSet bytes(set);
    for (int i = 0; i < m_length; ++i)
        if (bytes.contains(m_data[i]))
            return i;
    return -1;
}

int CString::findLast(char ch) const
{
    for (int i = m_length - 1; i >= 0; --i)
        if (m_data[i] == ch)
            return i;
    return -1;
}

// ---- editing ----

CString& CString::append(const CString& other)
{
    return append(other.m_data, other.m_length);
}

CString& CString::append(const char* text)
{
    if (text && *text)
        append(text, checkedSize(qint64(std::strlen(text))));
    return *this;
}

CString& CString::append(const char* text, int count)
{
    if (!text || count <= 0)
        return *this;
    const int newLength = checkedSize(qint64(m_length) + count);
    if (pointsInto(text, m_data, m_capacity)) {
        // growTo() may move the block and leave text dangling, so the source is remembered as an
        // offset. Appending "ab" to itself uses offset 0 and gives "abab".
        const ptrdiff_t offset = text - m_data;
        growTo(newLength + 1);
        std::memmove(m_data + m_length, m_data + offset, size_t(count));
    } else {
        growTo(newLength + 1);
        std::memcpy(m_data + m_length, text, size_t(count));
    }
    m_length = newLength;
    m_data[m_length] = 0;
    return *this;
}

CString& CString::append(char ch)
{
    if (ch != 0)
        append(&ch, 1);
    return *this;
}

int CString::insert(int index, const char* text)
{
    // An index out of range is not an error: a negative one inserts at the front, one past the end
    // appends.
    index = qBound(0, index, m_length);
    if (!text || !*text)
        return m_length;
    // A text from our own buffer is copied first, since growing may free it and shifting the tail
    // may overwrite it. The text is not empty here, so an empty copy means that none was needed.
    const CString copy = pointsInto(text, m_data, m_capacity) ? CString(text) : CString();
    const char* source = copy.isEmpty() ? text : copy.constData();
    const int n = checkedSize(qint64(std::strlen(source)));
    const int newLength = checkedSize(qint64(m_length) + n);
    growTo(newLength + 1);
    // The tail must move before the new bytes are written into its place. The ranges can overlap,
    // hence memmove().
    std::memmove(m_data + index + n, m_data + index, size_t(m_length - index));
    std::memcpy(m_data + index, source, size_t(n));
    m_length = newLength;
    m_data[m_length] = 0;
    return m_length;
}

int CString::insert(int index, char ch)
{
    index = qBound(0, index, m_length);
    // Inserting a zero byte cuts the text at index instead of adding a character.
    if (ch == 0) {
        if (m_capacity > 0) {
            m_length = index;
            m_data[m_length] = 0;
        }
        return index;
    }
    const char text[2] = {ch, 0};
    return insert(index, text);
}

int CString::removeRange(int start, int count)
{
    start = qMax(start, 0);
    if (start >= m_length || count <= 0)
        return m_length;
    // Comparing with what remains avoids adding start and count, which could overflow: start 2
    // with count INT_MAX turns "hello" into "he".
    count = qMin(count, m_length - start);
    std::memmove(m_data + start, m_data + start + count, size_t(m_length - start - count));
    m_length -= count;
    m_data[m_length] = 0;
    return m_length;
}

int CString::removeChar(char ch)
{
    // Compacts in place; out never runs ahead of i, so no unread byte is overwritten. Removing '-'
    // from "a-b-c" leaves "abc" and returns 2.
    int out = 0;
    for (int i = 0; i < m_length; ++i)
        if (m_data[i] != ch)
            m_data[out++] = m_data[i];
    const int removed = m_length - out;
    if (removed > 0) {
        m_length = out;
        m_data[m_length] = 0;
    }
    return removed;
}

int CString::chopEnd(int n)
{
    if (n <= 0 || m_length == 0)
        return 0;
    const int k = qMin(n, m_length);
    m_length -= k;
    m_data[m_length] = 0;
    return k;
}

int CString::replace(char oldCh, char newCh)
{
    if (oldCh == 0)
        return 0;
    // A zero byte as the replacement cuts the text at the first match, which counts as one change.
    if (newCh == 0) {
        const int at = find(oldCh);
        if (at < 0)
            return 0;
        m_length = at;
        m_data[m_length] = 0;
        return 1;
    }
    int count = 0;
    for (int i = 0; i < m_length; ++i)
        if (m_data[i] == oldCh) {
            m_data[i] = newCh;
            ++count;
        }
    return count;
}

int CString::replace(const char* oldText, const char* newText)
{
    return replaceImpl(oldText, newText, false);
}

int CString::replaceNoCase(const char* oldText, const char* newText)
{
    return replaceImpl(oldText, newText, true);
}

int CString::replaceImpl(const char* oldText, const char* newText, bool noCase)
{
    if (!oldText || !*oldText || m_length == 0)
        return 0;
    // Either text may point into our own buffer; work from copies then.
    const CString oldCopy = pointsInto(oldText, m_data, m_capacity) ? CString(oldText) : CString();
    const CString newCopy
        = (newText && pointsInto(newText, m_data, m_capacity)) ? CString(newText) : CString();
    const char* from = oldCopy.isEmpty() ? oldText : oldCopy.constData();
    const char* to = newCopy.isEmpty() ? (newText ? newText : "") : newCopy.constData();
    const int oldLen = int(std::strlen(from));
    const int newLen = int(std::strlen(to));

    auto findFrom = [&](int start) { return noCase ? findNoCase(from, start) : find(from, start); };
    int count = 0;
    // The search goes on behind each match, so matches never overlap: "aa" occurs once in "aaa".
    // The rewriting loops below must step in the same way, or the length computed from count would
    // be wrong.
    for (int at = findFrom(0); at >= 0; at = findFrom(at + oldLen))
        ++count;
    if (count == 0)
        return 0;

    // Replacing "," by ", " in "a,b,c" gives 5 + 1 * 2 = 7. The size is checked before anything is
    // changed.
    const int resultLength = checkedSize(qint64(m_length) + qint64(newLen - oldLen) * count);
    if (newLen <= oldLen) {
        // Shrinking or equal: compact left to right in place.
        int read = 0;
        int write = 0;
        // As the new text is no longer than the old, write never passes read. The search from read
        // therefore sees only original bytes and never text just put in.
        for (int at = findFrom(0); at >= 0; at = findFrom(read)) {
            std::memmove(m_data + write, m_data + read, size_t(at - read));
            write += at - read;
            std::memcpy(m_data + write, to, size_t(newLen));
            write += newLen;
            read = at + oldLen;
        }
        std::memmove(m_data + write, m_data + read, size_t(m_length - read));
        write += m_length - read;
        m_length = write;
        m_data[m_length] = 0;
        return count;
    }
    // Growing: one exact allocation, filled left to right.
    char* fresh = static_cast<char*>(std::malloc(size_t(resultLength) + 1));
    if (!fresh)
        qBadAlloc();
    int read = 0;
    int write = 0;
    for (int at = findFrom(0); at >= 0; at = findFrom(read)) {
        std::memcpy(fresh + write, m_data + read, size_t(at - read));
        write += at - read;
        std::memcpy(fresh + write, to, size_t(newLen));
        write += newLen;
        read = at + oldLen;
    }
    // Copies what follows the last match; the old buffer is still needed for this and is freed
    // only afterwards.
    std::memcpy(fresh + write, m_data + read, size_t(m_length - read));
    write += m_length - read;
    fresh[write] = 0;
    if (m_capacity > 0)
        std::free(m_data);
    m_data = fresh;
    m_capacity = resultLength + 1;
    m_length = write;
    return count;
}

void CString::trimLeading(const char* set)
{
    if (!set || !*set || m_length == 0)
        return;
    const ByteSet bytes(set);
    int skip = 0;
    while (skip < m_length && bytes.contains(m_data[skip]))
        ++skip;
    // The length of the run is found first, so the remaining text is moved once and not for every
    // byte trimmed.
    if (skip > 0)
        removeRange(0, skip);
}

void CString::trimTrailing(const char* set)
{
    if (!set || !*set || m_length == 0)
        return;
    const ByteSet bytes(set);
    int end = m_length;
    while (end > 0 && bytes.contains(m_data[end - 1]))
        --end;
    if (end < m_length) {
        m_length = end;
        m_data[m_length] = 0;
    }
}

void CString::trim(const char* set)
{
    // Trimming the end first leaves fewer bytes for trimLeading() to move.
    trimTrailing(set);
    trimLeading(set);
}

void CString::trimLeading(char ch)
{
    // A zero ch makes an empty set, and the call then changes nothing.
    const char set[2] = {ch, 0};
    trimLeading(set);
}

void CString::trimTrailing(char ch)
{
    const char set[2] = {ch, 0};
    trimTrailing(set);
}

void CString::trim(char ch)
{
    const char set[2] = {ch, 0};
    trim(set);
}

void CString::makeUpper()
{
    for (int i = 0; i < m_length; ++i)
        m_data[i] = asciiUpper(m_data[i]);
}

void CString::toLowerCase()
{
    for (int i = 0; i < m_length; ++i)
        m_data[i] = asciiLower(m_data[i]);
}

// ---- new strings ----

CString CString::substring(int start, int count) const
{
    // A negative start is raised to 0 without shortening count, so substring(-2, 3) of "hello" is
    // "hel".
    start = qMax(start, 0);
    count = qMax(count, 0);
    if (start >= m_length || count == 0)
        return CString();
    count = qMin(count, m_length - start);
    if (start == 0 && count == m_length)
        return *this;
    CString result;
    result.setFromBytes(m_data + start, count);
    return result;
}

CString CString::substringFrom(int start) const
{
    return substring(start, m_length);
}

CString CString::firstChars(int n) const
{
    return substring(0, n);
}

CString CString::lastChars(int n) const
{
    // Limiting n first keeps the start from going negative: lastChars(8) of "hello" uses 5 and
    // returns the whole text.
    n = qBound(0, n, m_length);
    return substring(m_length - n, n);
}

// Call again with the same position until it becomes -1. The last token arrives together with that
// -1, so use the token before testing position. "a,b" gives "a" with position 2, then "b" with -1.
// Runs of delimiters count as one, but trailing ones can yield a final empty token: "a,," gives
// "a" and then an empty string.
CString CString::tokenize(const char* delimiters, int& position) const
{
    if (position < 0 || position > m_length) {
        position = -1;
        return CString();
    }
    const ByteSet delims(delimiters);
    int start = position;
    while (start < m_length && delims.contains(m_data[start]))
        ++start;
    int end = start;
    while (end < m_length && !delims.contains(m_data[end]))
        ++end;
    position = end < m_length ? end + 1 : end;
    if (position >= m_length)
        position = -1;
    return substring(start, end - start);
}

CString operator+(const CString& a, const CString& b)
{
    CString result;
    // Reserves both lengths plus the terminator at once, so neither append has to reallocate.
    result.reserve(checkedSize(qint64(a.length()) + b.length() + 1));
    result.append(a).append(b);
    return result;
}

CString operator+(const CString& a, const char* b)
{
    const int bl = b ? checkedSize(qint64(std::strlen(b))) : 0;
    CString result;
    result.reserve(checkedSize(qint64(a.length()) + bl + 1));
    result.append(a).append(b, bl);
    return result;
}

CString operator+(const char* a, const CString& b)
{
    const int al = a ? checkedSize(qint64(std::strlen(a))) : 0;
    CString result;
    result.reserve(checkedSize(qint64(al) + b.length() + 1));
    result.append(a, al).append(b);
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result;
    // append() ignores a zero character, so only the terminator needs room then.
    result.reserve(checkedSize(qint64(a.length()) + (b ? 2 : 1)));
    result.append(a).append(b);
    return result;
}

CString operator+(char a, const CString& b)
{
    CString result;
    result.reserve(checkedSize(qint64(b.length()) + (a ? 2 : 1)));
    result.append(a).append(b);
    return result;
}

uint qHash(const CString& text, uint seed) noexcept
{
    // Hashes the bytes in place without copying them. It covers the same length as equals(), so
    // equal strings get equal hashes.
    return qHash(QByteArray::fromRawData(text.constData(), text.length()), seed);
}

// ---- conversion ----

QString CString::toQString() const
{
    return QString::fromUtf8(m_data, m_length);
}

QString CString::toQString(const char* codecName) const
{
    // A null, empty or unknown codec name falls back to the codec of the locale.
    QTextCodec* codec = (codecName && *codecName) ? QTextCodec::codecForName(codecName) : nullptr;
    if (!codec)
        codec = QTextCodec::codecForLocale();
    return codec->toUnicode(m_data, m_length);
}

bool CString::isValidUtf8(const char* bytes, int length)
{
    int i = 0;
    while (i < length) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        // A result of 0 or less marks a malformed sequence. The check above has already passed
        // plain ASCII bytes one at a time.
        const int n = utf8SequenceLength(bytes, i, length);
        if (n <= 0)
            return false;
        i += n;
    }
    return true;
}

bool CString::needsEncodingRepair() const
{
    // Stops at the first byte from 0x80 up. Pure ASCII reads the same in both encodings and never
    // needs repair.
    bool high = false;
    for (int i = 0; i < m_length && !high; ++i)
        high = static_cast<unsigned char>(m_data[i]) >= 0x80;
    return high && !isValidUtf8();
}

bool CString::repairLegacyEncoding()
{
    // Text that is already valid UTF-8 must not be decoded again. A lone byte 0xE9 becomes C3 A9,
    // and a second call finds that valid and returns false.
    if (!needsEncodingRepair())
        return false;
    QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    if (!codec)
        return false;
    const QByteArray utf8 = codec->toUnicode(m_data, m_length).toUtf8();
    // The converted bytes are in utf8 by now, so the old buffer can go; the new one is then
    // allocated to fit.
    releaseBuffer();
    setFromBytes(utf8.constData(), utf8.size());
    return true;
}

void CString::Serialize(CArchive& ar)
{
    // One method serves both directions; when reading, the string's present content is the target
    // of readString().
    if (ar.isStoring())
        ar.writeString(*this);
    else
        ar.readString(*this);
}
