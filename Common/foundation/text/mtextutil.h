#pragma once
// Small text helpers shared by the whole program.  Texts are CString bytes (UTF-8 by convention);
// "ignoring case" always means ASCII a-z and A-Z only, every other byte compared exactly.
#include "foundation/kelbor_global.h"
#include "foundation/text/cstring.h"

#include <QByteArray>
#include <QString>

// printf-style formatting under the "C" locale (a point, never a comma, before decimals).  Outside
// text goes in as a "%s" argument, never as the format.
CString formatString(const char* format, ...) KELBOR_PRINTF(1, 2);

// An empty prefix always matches; one longer than the text never does.
bool textStartsWith(const CString& text, const CString& prefix, bool caseSensitive);
// First index >= start where part occurs, or -1; an empty part matches at start.  -1 for a start
// below 0 or beyond the text.
int findText(const CString& text, const CString& part, int start, bool caseSensitive);
CString capitalizeFirst(const CString& text);
// Index of the first space or line feed at or after start, else the text's length.
int nextWordBreak(const CString& text, int start);
// h = 0; for each byte c (signed) at index i: when i is even h *= 3; h += c.  Wraps in 32 bits.  The
// math values hash texts and vector names with it, so the formula must stay as it is.
qint32 textHash(const CString& text);

// Every byte an ASCII letter; the empty text is true.
bool isAllLetters(const CString& text);
