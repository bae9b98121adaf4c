/*
 * Brings single numbers into a field's range and works out how many values, and how many bytes, a
 * record of a given version holds after its version number.
 */
#include "mtopicsettings.h"

namespace topickit {

qint32 Field::normalised(qint32 v) const
{
    // With choice(m, 3) the range is 0 to 2, so a 7 becomes the fallback, while range(m, 0, 9)
    // turns 12 into 9.
    switch (rule) {
    case Rule::Flag:
        return v != 0 ? 1 : 0;
    case Rule::Clamp:
        return qBound(low, v, high);
    case Rule::Fallback:
        return v < low || v > high ? fallback : v;
    }
    return fallback;
}

int Field::storedSize() const
{
    switch (width) {
    case Width::Int32:
        return 4;
    case Width::Bool:
        return 1;
    case Width::Double:
        return 8;
    case Width::String:
        return 0;
    }
    return 0;
}

FieldTable::FieldTable(std::vector<Field> fields)
    : m_fields(std::move(fields))
{
}

int FieldTable::storedCount(qint32 version) const
{
    int n = 0;
    for (const Field& f : m_fields)
        if (f.since <= version)
            n += f.member.count;
    return n;
}

int FieldTable::storedBytes(qint32 version) const
{
    int n = 0;
    for (const Field& f : m_fields)
        if (f.since <= version)
            n += f.member.count * f.storedSize();
    return n;
}

} // namespace topickit
