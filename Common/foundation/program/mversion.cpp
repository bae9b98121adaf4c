/*
 * Turns dotted version text into four integers, orders versions and writes them back as text.
 * parse() cuts the text at its dots, reads each piece with atoiPart() and stores the result
 * through set(), while print() decides how many parts to show. The header's comparison operators
 * rest on compare(), which looks at the parts and not at asInteger(), so two versions that differ
 * only in the build are still unequal in order.
 */
#include "foundation/program/mversion.h"

#include "foundation/program/mprogramversion.h"

#include <cstdio>
#include <limits>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading of [begin, end): white space, an optional sign, the digits up to the first other
// character, 0 without digits.  Saturates instead of overflowing.
qint32 atoiPart(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    qint64 value = 0;
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // Once value reaches the limit, further digits are skipped. The last multiplication
        // therefore starts below 2^31 and its result fits easily in 64 bits.
        if (value < limit)
            value = value * 10 + (*p - '0');
    }
    if (value > limit)
        value = limit;
    if (negative)
        value = -value;
    // The limit is 2147483648, one above the largest qint32, so that "-2147483648" is read
    // exactly. A positive value that high is lowered to 2147483647 here.
    if (value > std::numeric_limits<qint32>::max())
        value = std::numeric_limits<qint32>::max();
    return qint32(value);
}

} // namespace

void MVersion::set(qint32 major, qint32 minor, qint32 patch, qint32 build)
{
    m_major = major;
    m_minor = minor;
    m_patch = patch;
    m_build = build;
}

int MVersion::compare(const MVersion& other) const
{
    const qint32 mine[4] = {m_major, m_minor, m_patch, m_build};
    const qint32 theirs[4] = {other.m_major, other.m_minor, other.m_patch, other.m_build};
    for (int i = 0; i < 4; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] > theirs[i] ? 1 : -1;
    }
    return 0;
}

// 2.55.0 gives 25500. The parts are not limited to two digits, so 1.100.0 and 2.0.0 both give
// 20000.
qint32 MVersion::asInteger() const
{
    // Unsigned arithmetic wraps where signed arithmetic would be undefined.
    const quint32 value = quint32(m_major) * 10000u + quint32(m_minor) * 100u + quint32(m_patch);
    return qint32(value);
}

bool MVersion::parse(const CString& text)
{
    if (text.isEmpty())
        return false;
    CString source = text;
    // The loop below skips dots in front of a part, so without this zero ".5" would be read as
    // major 5 instead of 0.5.
    if (source.charAt(0) == '.')
        source.insert(0, '0');

    qint32 parts[4] = {0, 0, 0, 0};
    int partCount = 0;
    const char* p = source.constData();
    const char* const end = p + source.length();
    while (p < end && partCount < 4) {
        while (p < end && *p == '.')
            ++p;
        if (p == end)
            break;
        const char* partEnd = p;
        while (partEnd < end && *partEnd != '.')
            ++partEnd;
        parts[partCount++] = atoiPart(p, partEnd);
        p = partEnd;
    }
    set(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

CString MVersion::print(qint32 minimumParts) const
{
    int significant = 1;
    if (m_build != 0)
        significant = 4;
    else if (m_patch != 0)
        significant = 3;
    else if (m_minor != 0)
        significant = 2;
    const qint32 count = qMax(qint32(significant), minimumParts);

    // Integers only, so the locale cannot change the text.
    char text[96];
    switch (count) {
    case 1:
        std::snprintf(text, sizeof text, "%i", m_major);
        break;
    case 2:
        std::snprintf(text, sizeof text, "%i.%02i", m_major, m_minor);
        break;
    case 3:
        std::snprintf(text, sizeof text, "%i.%02i.%02i", m_major, m_minor, m_patch);
        break;
    case 4:
        std::snprintf(text, sizeof text, "%i.%02i.%02i.%02i", m_major, m_minor, m_patch, m_build);
        break;
    // Reached only when minimumParts is above 4, since at least one part is significant.
    default:
        std::snprintf(text, sizeof text, "Error MVersion::print(%i) (%i, %i, %i, %i)", minimumParts, m_major,
            m_minor, m_patch, m_build);
        break;
    }
    return CString(text);
}

MVersion programVersion()
{
    return MVersion(KELBOR_VERSION_MAJOR, KELBOR_VERSION_MINOR, KELBOR_VERSION_PATCH, KELBOR_VERSION_BUILD);
}
