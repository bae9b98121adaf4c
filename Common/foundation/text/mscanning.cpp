/*
 * Finds matching brackets, top-level commas and keyword-led "[...]" parts in raw bytes, and edits
 * NUL-terminated strings in place. closingBracketIndex does the matching: matchingBracketIndex and
 * the wrapped-in tests measure their text with strlen and end up there, and findKeywordBrackets
 * reaches it through matchingBracketIndex, so a change to its nesting rule reaches them all. The
 * scanners run left to right with local counters and share no state.
 */
#include "foundation/text/mscanning.h"

#include <cstring>

namespace {

char closerOf(char open)
{
    switch (open) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    default:
        return 0;
    }
}

// The byte at i, or NUL outside 0..length-1.
inline char byteAt(const char* s, int length, int i)
{
    return (i >= 0 && i < length) ? s[i] : '\0';
}

// Reads the text through byteAt, so a word cut off by the end of the text meets a NUL and fails to
// match. A wordLength of 0 matches anywhere.
bool equalsNoCaseAt(const char* text, int length, int at, const char* word, int wordLength)
{
    for (int j = 0; j < wordLength; ++j) {
        char a = byteAt(text, length, at + j);
        char b = word[j];
        if (a >= 'a' && a <= 'z')
            a = char(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = char(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

int closingBracketIndex(const char* s, int length, int pos)
{
    if (!s || pos < 0 || pos >= length)
        return -1;
    const char open = s[pos];
    const char close = closerOf(open);
    if (!close)
        return -1;
    // The bracket at pos counts as the first level: "(a(b)c)" from 0 goes 1, 2, 1, 0 and gives 6.
    // Other bracket kinds are passed over, so "([)]" from 0 gives 2.
    int depth = 1;
    for (int i = pos + 1; i < length; ++i) {
        if (s[i] == close) {
            if (--depth == 0)
                return i;
        } else if (s[i] == open) {
            ++depth;
        }
    }
    return -1;
}

int matchingBracketIndex(const char* s, int pos)
{
    if (!s || pos < 0)
        return 0;
    // The opening bracket must lie inside the text: stop at the terminator before reaching pos.
    for (int i = 0; i < pos; ++i)
        if (s[i] == '\0')
            return 0;
    // The loop above has shown that no terminator lies before pos, so strlen starts inside the
    // text. With pos on the terminator itself the length equals pos, and the result is 0.
    const int close = closingBracketIndex(s, pos + int(std::strlen(s + pos)), pos);
    return close < 0 ? 0 : close;
}

bool isOneBracketedGroup(const char* s, int length)
{
    // The length test is needed for the empty text: there closingBracketIndex gives -1, which
    // equals length - 1.
    return length >= 2 && closingBracketIndex(s, length, 0) == length - 1;
}

bool isWrappedInParentheses(const char* s)
{
    // isOneBracketedGroup accepts all three bracket kinds, so the first character is tested here
    // to pick the kind.
    return s && s[0] == '(' && isOneBracketedGroup(s, int(std::strlen(s)));
}

bool isWrappedInBraces(const char* s)
{
    return s && s[0] == '{' && isOneBracketedGroup(s, int(std::strlen(s)));
}

bool isWrappedInBrackets(const char* s)
{
    return s && s[0] == '[' && isOneBracketedGroup(s, int(std::strlen(s)));
}

int nextTopLevelComma(const CString& s, int start)
{
    const char* text = s.constData();
    const int length = s.length();
    int brackets = 0;
    int parentheses = 0;
    bool inQuotes = false;
    // start itself is not examined, so passing in the last comma found moves on to the next one.
    // "f(a,b),c" from -1 gives 6, because the comma at 3 is inside parentheses.
    for (int i = start < -1 ? 0 : start + 1; i < length; ++i) {
        switch (text[i]) {
        case '[':
            ++brackets;
            break;
        case ']':
            --brackets;
            break;
        case '(':
            ++parentheses;
            break;
        case ')':
            --parentheses;
            break;
        case '"':
            inQuotes = !inQuotes;
            break;
        case ',':
            // The counters are relative to start. If start lies inside parentheses, their ")"
            // takes the count to -1 and the commas after it are passed over.
            if (brackets == 0 && parentheses == 0 && !inQuotes)
                return i;
            break;
        default:
            break;
        }
    }
    return -1;
}

bool findKeywordBrackets(const CString& text, const CString& keyword, int& open, int& close, int start)
{
    const char* s = text.constData();
    const int length = text.length();
    const int k = keyword.length();
    // The last position where the keyword still leaves room for "[" and "]": "ab[]" with a keyword
    // of two bytes gives 0.
    const int last = length - k - 2;
    if (start >= length - k - 1)
        return false;
    // Positions before the text read as NUL, so start -1 lets an empty keyword match at once.
    if (start < -1)
        start = -1;
    int depth = 0;
    for (int i = start; i <= last; ++i) {
        const char c = byteAt(s, length, i);
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        if (depth != 0)
            continue;
        if (k > 0 && !equalsNoCaseAt(s, length, i, keyword.constData(), k))
            continue;
        // The "[" need not touch the keyword; text between them is skipped.
        const int foundOpen = text.find('[', i + 1 < 0 ? 0 : i + 1);
        if (foundOpen <= 0)
            return false;
        // The offset counts from foundOpen. No match gives 0, which makes foundClose equal
        // foundOpen and fails the next test, before open and close are written.
        const int offset = matchingBracketIndex(s + foundOpen, 0);
        const int foundClose = foundOpen + offset;
        if (foundClose <= foundOpen)
            return false;
        open = foundOpen;
        close = foundClose;
        return true;
    }
    return false;
}

bool findFirstBrackets(const CString& text, int& open, int& close, int start)
{
    return findKeywordBrackets(text, CString(), open, close, start);
}

void deleteCharAt(char* s, int i)
{
    if (!s || i < 0)
        return;
    const int length = int(std::strlen(s));
    if (i >= length)
        return;
    // The count takes in the terminator: deleting index 1 of "abc" moves "c" and the NUL.
    std::memmove(s + i, s + i + 1, size_t(length - i));
}

void insertCharAt(char* s, char c, int i)
{
    if (!s || i < 0)
        return;
    const int length = int(std::strlen(s));
    if (i > length)
        return;
    // The ranges overlap, so memmove is required. The terminator moves too, and i equal to length
    // appends.
    std::memmove(s + i + 1, s + i, size_t(length - i + 1));
    s[i] = c;
}

QByteArray concatBytes(const QByteArray& a, const QByteArray& b)
{
    QByteArray joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b);
    return joined;
}
