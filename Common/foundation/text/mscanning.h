#pragma once
// Character and bracket scanning for the parsers of linear mathematical text.  All of it works on
// 8-bit text, keeps no state and is safe on any thread.  Indexes outside a text read as a NUL byte,
// so unbalanced or cut-off brackets give the "no match" result instead of reading past the end.
#include "foundation/text/cstring.h"

#include <QByteArray>

inline bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The one bracket matcher.  Index of the bracket that closes the "(", "[" or "{" at pos among the
// first length bytes (NUL bytes included); only brackets of the same kind nest.  -1 when s[pos] is
// no opening bracket or the bracket is never closed.
int closingBracketIndex(const char* s, int length, int pos);
// The same on a NUL-terminated text, but 0 for no match (a closing bracket is never at index 0).
int matchingBracketIndex(const char* s, int pos);
// True when the first length bytes start with "(", "[" or "{" and that bracket closes at the last
// byte: "((a)b)" is true, "(a)(b)" and "(a" are false.
bool isOneBracketedGroup(const char* s, int length);
// isOneBracketedGroup on a NUL-terminated text that starts with that bracket kind; null is false.
bool isWrappedInParentheses(const char* s);
bool isWrappedInBraces(const char* s);
bool isWrappedInBrackets(const char* s);
// First "," after start outside square brackets, parentheses and double quotes; -1 when none.
int nextTopLevelComma(const CString& s, int start);
// Finds the first keyword (compared ignoring case) outside square brackets at or after start, and the
// "[...]" that follows it: open and close get the indexes of its brackets.  Start -1 scans from the
// beginning.  False, with open and close unchanged, when there is none or the bracket never closes.
bool findKeywordBrackets(const CString& text, const CString& keyword, int& open, int& close, int start);
// The first bracketed part outside square brackets after start.
bool findFirstBrackets(const CString& text, int& open, int& close, int start);

// In-place edits of NUL-terminated strings.  deleteCharAt ignores an index outside the text;
// insertCharAt ignores a negative index or one beyond the terminator, and needs room for one more byte.
void deleteCharAt(char* s, int i);
void insertCharAt(char* s, char c, int i);

QByteArray concatBytes(const QByteArray& a, const QByteArray& b);
