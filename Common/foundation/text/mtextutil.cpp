/*
 * Formats, compares, searches and hashes texts byte by byte. Comparison that ignores case goes
 * through upperAscii, which changes only a-z, so the bytes of multi-byte characters are compared
 * exactly. textStartsWith and findText check the lengths and then call bytesEqual, which checks
 * none itself.
 */
#include "foundation/text/mtextutil.h"

#include "foundation/text/mscanning.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

inline char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool bytesEqual(const char* a, const char* b, int n, bool caseSensitive)
{
    if (caseSensitive)
        return std::memcmp(a, b, size_t(n)) == 0;
    for (int i = 0; i < n; ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

} // namespace

CString formatString(const char* format, ...)
{
    if (!format)
        return CString();
    va_list args;
    va_start(args, format);
    // Held in a local so that va_end runs before the function returns.
    CString text = formatC(format, args);
    va_end(args);
    return text;
}

bool textStartsWith(const CString& text, const CString& prefix, bool caseSensitive)
{
    const int n = prefix.length();
    // Must come before bytesEqual, which reads n bytes from both texts.
    if (n > text.length())
        return false;
    return bytesEqual(text.constData(), prefix.constData(), n, caseSensitive);
}

int findText(const CString& text, const CString& part, int start, bool caseSensitive)
{
    const int length = text.length();
    const int n = part.length();
    if (start < 0 || start > length)
        return -1;
    if (n == 0)
        return start;
    const char* s = text.constData();
    const char* p = part.constData();
    // The bound keeps the compared window inside the text: "ab" in "abcab" from 1 is tried at 1, 2
    // and 3, and 3 is returned.
    for (int i = start; i + n <= length; ++i)
        if (bytesEqual(s + i, p, n, caseSensitive))
            return i;
    return -1;
}

CString capitalizeFirst(const CString& text)
{
    CString result(text);
    if (!result.isEmpty())
        result.setCharAt(0, upperAscii(result.charAt(0)));
    return result;
}

int nextWordBreak(const CString& text, int start)
{
    const int length = text.length();
    const char* s = text.constData();
    for (int i = start < 0 ? 0 : start; i < length; ++i)
        if (s[i] == ' ' || s[i] == '\n')
            return i;
    return length;
}

qint32 textHash(const CString& text)
{
    // Unsigned, because signed overflow is undefined in C++. "abc" goes 97, 195, then 195 * 3 + 99
    // = 684.
    quint32 h = 0;
    const char* s = text.constData();
    for (int i = 0; i < text.length(); ++i) {
        if (i % 2 == 0)
            h *= 3u;
        // The signed char cast makes byte 0xFF add -1 whether or not plain char is signed on the
        // platform.
        h += quint32(qint32(static_cast<signed char>(s[i])));
    }
    return qint32(h);
}

bool isAllLetters(const CString& text)
{
    const char* s = text.constData();
    return std::all_of(s, s + text.length(), isAsciiLetter);
}
