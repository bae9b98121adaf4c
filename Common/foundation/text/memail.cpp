#include "foundation/text/memail.h"

#include "foundation/objects/clists.h"

#include <QByteArray>

#include <cstring>

namespace {

inline bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline bool isLocalChar(char c)
{
    return isAlnum(c) || c == '-' || c == '.' || c == '_';
}

inline bool isDomainChar(char c)
{
    return isAlnum(c) || c == '.' || c == '-';
}

// The scan removes every address it takes, and every at sign it refuses, from a working copy, and
// looks again for the first at sign: what stood on either side of a removed piece becomes adjacent.
// Done literally that is quadratic, so the working copy is kept as the part already passed (which
// holds no at sign, and only ever loses characters at its end) and the untouched rest of the text,
// and the facts the local part needs about the passed part's trailing run are kept up to date.
class WorkingCopy
{
public:
    void append(const char* bytes, int count)
    {
        for (int i = 0; i < count; ++i)
            push(bytes[i]);
    }

    bool localEmpty() const { return m_runStart >= m_passed.size(); }
    // The local part without its leading dots, or null when nothing else is left of it.
    int localStart() const { return m_firstNonDot; }
    bool localAcceptable() const
    {
        return m_firstNonDot >= 0 && m_lastDoubleDot <= m_firstNonDot
            && m_passed.at(m_passed.size() - 1) != '.';
    }
    QByteArray localPart() const { return m_passed.mid(m_firstNonDot); }

    // Removes the local part (without its leading dots) from the passed part.
    void takeLocalPart()
    {
        m_passed.truncate(m_firstNonDot);
        m_firstNonDot = -1;
        // Only dots of the run are left; a ".." among them matters to the next local part.
        m_lastDoubleDot = (m_passed.size() - m_runStart >= 2) ? m_passed.size() - 1 : -1;
    }

private:
    void push(char c)
    {
        const int pos = m_passed.size();
        m_passed.append(c);
        if (!isLocalChar(c)) {
            m_runStart = pos + 1;
            m_firstNonDot = -1;
            return;
        }
        if (c != '.') {
            if (m_firstNonDot < 0)
                m_firstNonDot = pos;
        } else if (pos - 1 >= m_runStart && m_passed.at(pos - 1) == '.') {
            m_lastDoubleDot = pos;
        }
    }

    QByteArray m_passed;
    // The trailing run of local-part characters of m_passed starts here.
    int m_runStart = 0;
    // First byte of that run that is not a dot, -1 when none.
    int m_firstNonDot = -1;
    // Second dot of the newest ".." in m_passed, -1 when none.
    int m_lastDoubleDot = -1;
};

bool domainAcceptable(const char* domain, int length)
{
    if (length <= 2)
        return false;
    bool dotAfterFirst = false;
    for (int i = 0; i < length; ++i) {
        if (domain[i] != '.')
            continue;
        if (i > 0) {
            dotAfterFirst = true;
            if (domain[i - 1] == '.')
                return false;
        }
    }
    return dotAfterFirst;
}

} // namespace

void extractEmailAddresses(const CString& text, CStringArray* list)
{
    if (!list)
        return;
    list->removeAll();
    const char* s = text.constData();
    const int length = text.length();
    WorkingCopy copy;
    int rest = 0;
    while (rest < length) {
        const char* found = static_cast<const char*>(std::memchr(s + rest, '@', size_t(length - rest)));
        if (!found)
            break;
        const int at = int(found - s);
        copy.append(s + rest, at - rest);

        int domainEnd = at + 1;
        while (domainEnd < length && isDomainChar(s[domainEnd]))
            ++domainEnd;

        rest = at + 1; // refused: only the at sign goes
        if (copy.localEmpty() || domainEnd == at + 1)
            continue;
        while (domainEnd > at + 1 && s[domainEnd - 1] == '.')
            --domainEnd;
        if (!copy.localAcceptable() || !domainAcceptable(s + at + 1, domainEnd - at - 1))
            continue;

        QByteArray address = copy.localPart();
        address.append('@').append(s + at + 1, domainEnd - at - 1);
        list->append(CString(address));
        copy.takeLocalPart();
        rest = domainEnd;
    }
}
