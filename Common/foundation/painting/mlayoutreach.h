#pragma once
// How far one laid-out item may reach, in layout units.  A figure read from a file may hold any
// coordinates; its size and the place it moves the pen to are clamped to this where they enter
// layout, so that the sums and differences of lines, stacks, questions and pages stay inside the
// int range.  About 18 m: far past any paper, and more than two thousand such items still add up.
#include "foundation/painting/mboxsize.h"
#include "foundation/painting/mintrect.h"

#include <QtGlobal>

#include <limits>

constexpr int kLayoutReach = 1 << 20;

inline int layoutClamp(qint64 value)
{
    return int(qBound<qint64>(-kLayoutReach, value, kLayoutReach));
}

inline MIntPoint layoutClamp(const MIntPoint& size)
{
    return MIntPoint(layoutClamp(size.x), layoutClamp(size.y));
}

// Height and depth are clamped apart, so the ascent stays within twice the reach.
inline MBoxSize layoutClamp(const MBoxSize& box)
{
    return MBoxSize(layoutClamp(box.width()), layoutClamp(box.height()), layoutClamp(box.depth()));
}

// A pen moved by a laid-out item, kept within the reach of where the item began.
inline int layoutClampFrom(int start, qint64 moved)
{
    const qint64 lowest = qMax<qint64>(qint64(start) - kLayoutReach, std::numeric_limits<int>::min());
    const qint64 highest = qMin<qint64>(qint64(start) + kLayoutReach, std::numeric_limits<int>::max());
    return int(qBound(lowest, moved, highest));
}
