/*
 * Formats a box as text: height 12, depth 3 gives 12 (9/3).
 */
#include "foundation/painting/mboxsize.h"

#include "foundation/text/cstring.h"

CString MBoxSize::debugText() const
{
    CString text;
    text.format("H:%i (%i/%i)  W:%i", m_height, ascent(), m_depth, m_width);
    return text;
}
