#pragma once
// CString: the program's own 8-bit string.  Bytes are UTF-8 by convention; every length
// and index is a byte count.  Empty strings share one static byte, growth is exact.
#include "foundation/kelbor_global.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdarg>
#include <utility>

class CArchive;

class CString
{
public:
    CString();
    CString(char ch);
    CString(const char* text);
    // Copies at most maxCount bytes (stops early at a NUL).
    CString(const char* text, int maxCount);
    CString(const QString& text);
    explicit CString(const QByteArray& bytes);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    virtual ~CString();

    virtual void Serialize(CArchive& ar);

    CString& operator=(const CString& other)
    {
        assign(other);
        return *this;
    }
    CString& operator=(CString&& other) noexcept
    {
        moveAssign(std::move(other));
        return *this;
    }
    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator=(const QString& text);
    void assign(const CString& other);
    void assign(const char* text, int count);
    void moveAssign(CString&& other) noexcept;

    // Access and buffer control.
    int length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    int capacity() const { return m_capacity; }
    bool isLocked() const { return m_locked; }
    // Always NUL-terminated, never null.
    const char* constData() const { return m_data; }
    QByteArray toByteArray() const { return QByteArray(m_data, m_length); }
    char charAt(int index) const;
    char operator[](int index) const { return charAt(index); }
    int setCharAt(int index, char ch);
    void reserve(int bytes);
    char* lockBuffer(int minimumLength);
    void unlockBuffer(int newLength = -1);
    void empty();

    // printf-style formatting under the "C" locale; ignored while the buffer is locked.
    // qint32 is int here: format it with %d or %i.  %li expects a long, which is 64 bits on
    // Linux; qint64 takes %lli.
    void format(const char* fmt, ...) KELBOR_PRINTF(2, 3);
    void formatArgs(const char* fmt, va_list args) KELBOR_PRINTF(2, 0);

    // Comparison (bytes compared as unsigned).
    bool equals(const CString& other) const;
    bool equals(const char* text) const;
    bool differs(const CString& other) const { return !equals(other); }
    bool differs(const char* text) const { return !equals(text); }
    int compare(const char* text) const;
    int compare(const CString& other) const;
    int compareNoCase(const char* text) const;
    bool startsWith(const char* text) const;
    bool endsWith(const char* text) const;

    // Search: byte index or -1.
    int find(char ch, int start = 0) const;
    int find(const char* text, int start = 0) const;
    int findNoCase(const char* text, int start = 0) const;
    int findAnyOf(const char* set) const;
    int findLast(char ch) const;
    bool contains(const char* text) const { return find(text) >= 0; }

    // Editing in place.
    CString& append(const CString& other);
    CString& append(const char* text);
    CString& append(const char* text, int count);
    CString& append(char ch);
    int insert(int index, const char* text);
    int insert(int index, char ch);
    int removeRange(int start, int count);
    int removeChar(char ch);
    int chopEnd(int n);
    int replace(char oldCh, char newCh);
    int replace(const char* oldText, const char* newText);
    int replaceNoCase(const char* oldText, const char* newText);
    void trimLeading(const char* set);
    void trimTrailing(const char* set);
    void trim(const char* set);
    void trimLeading(char ch);
    void trimTrailing(char ch);
    void trim(char ch);
    // Trims spaces, tabs, carriage returns and newlines.
    void trim() { trim(" \t\r\n"); }
    void makeUpper();
    void toLowerCase();

    CString& operator+=(const CString& other) { return append(other); }
    CString& operator+=(const char* text) { return append(text); }
    CString& operator+=(char ch) { return append(ch); }

    // New strings from this one.
    CString substring(int start, int count) const;
    CString substringFrom(int start) const;
    CString firstChars(int n) const;
    CString lastChars(int n) const;
    CString tokenize(const char* delimiters, int& position) const;

    // Conversion at the edges.  A null, empty or unknown codec name means the locale's codec.
    QString toQString() const;
    QString toQString(const char* codecName) const;

    // Repair of texts that older documents stored in Windows-1252.
    static bool isValidUtf8(const char* bytes, int length);
    bool isValidUtf8() const { return isValidUtf8(m_data, m_length); }
    bool needsEncodingRepair() const;
    // Returns true when the text was re-encoded.
    bool repairLegacyEncoding();

private:
    // The archive reads stored texts straight into the buffer.
    friend class CArchive;
    void growTo(int bytes);
    void releaseBuffer();
    void setFromBytes(const char* bytes, int count);
    int replaceImpl(const char* oldText, const char* newText, bool noCase);

    qint32 m_capacity = 0;
    qint32 m_length = 0;
    bool m_locked = false;
    char* m_data;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b)
{
    return a.equals(b);
}
inline bool operator==(const CString& a, const char* b)
{
    return a.equals(b);
}
inline bool operator==(const char* a, const CString& b)
{
    return b.equals(a);
}
inline bool operator!=(const CString& a, const CString& b)
{
    return !a.equals(b);
}
inline bool operator!=(const CString& a, const char* b)
{
    return !a.equals(b);
}
inline bool operator!=(const char* a, const CString& b)
{
    return !b.equals(a);
}
inline bool operator<(const CString& a, const CString& b)
{
    return a.compare(b) < 0;
}

uint qHash(const CString& text, uint seed = 0) noexcept;

// printf-style formatting that never depends on the process locale (Qt sets the C library
// locale from the environment on Unix, which would turn 0.5 into "0,5").  Thread-safe.
CString formatC(const char* fmt, va_list args) KELBOR_PRINTF(1, 0);
// vsnprintf under the "C" locale; same contract as vsnprintf.
int vsnprintfC(char* buffer, size_t size, const char* fmt, va_list args) KELBOR_PRINTF(3, 0);
