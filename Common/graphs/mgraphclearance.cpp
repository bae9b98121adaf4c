/*
 * Sorts the pieces of a coordinate plane or number line by role, from their type and name, so that
 * the general label clash test knows what each one is. graphLabelClashes hands graphRoleOf to
 * labelClashes as a callback. The result depends on the name formats written by the axis builder,
 * so the two must change together.
 */
#include "graphs/mgraphclearance.h"

#include "figures/mgeometryelement.h"
#include "figures/msimplelinesegment.h"
#include "notation/mlabel.h"

#include <cstring>

namespace {

// "x = 4", "G y = -2.5" and the like, the text from first to end: the axis letter and a value,
// after an optional name.
bool namesAValue(const char* first, const char* end, char& axis)
{
    const char* at = nullptr;
    // The last " = " counts, so a graph name that itself holds one does no harm.
    for (const char* p = first; p + 3 <= end; ++p)
        if (p[0] == ' ' && p[1] == '=' && p[2] == ' ')
            at = p;
    if (!at || at - first < 1)
        return false;
    const char* letter = at - 1;
    if (letter > first && letter[-1] != ' ')
        return false;
    axis = *letter;
    if (axis != 'x' && axis != 'y')
        return false;
    const char* v = at + 3;
    if (v < end && *v == '-')
        ++v;
    bool digit = false;
    for (; v < end; ++v) {
        if (*v >= '0' && *v <= '9')
            digit = true;
        else if (*v != '.' && *v != 'e' && *v != '+' && *v != '-')
            return false;
    }
    return digit;
}

bool endsWith(const char* first, const char* end, const char* tail)
{
    const size_t n = std::strlen(tail);
    return size_t(end - first) >= n && std::memcmp(end - n, tail, n) == 0;
}

} // namespace

MPaintedRole graphRoleOf(const MGeometryElement& element)
{
    const CString& name = element.name();
    const char* first = name.constData();
    const char* end = first + name.length();
    char axis = 0;
    if (dynamic_cast<const MLabel*>(&element)) {
        // The 6 is the length of " Label"; the rest must read as a value, so "G X-Axis Label"
        // falls through to the next test.
        if (endsWith(first, end, " Label") && namesAValue(first, end - 6, axis))
            return axis == 'x' ? MPaintedRole::XNumber : MPaintedRole::YNumber;
        if (endsWith(first, end, "X-Axis Label") || endsWith(first, end, "Y-Axis Label"))
            return MPaintedRole::AxisName;
        return MPaintedRole::Label;
    }
    if (dynamic_cast<const MSimpleLineSegment*>(&element) && namesAValue(first, end, axis))
        return MPaintedRole::Ignored;
    return MPaintedRole::Mark;
}

std::vector<MLabelClash> graphLabelClashes(const MShape& figure, const MClearance& clearance)
{
    return labelClashes(figure, clearance, &graphRoleOf);
}
