/*
 * Keeps two process-wide style settings in relaxed atomics, normalised when set so that readers
 * get only valid values.
 */
#include "notation/mnotationpreferences.h"

#include <atomic>

namespace {

std::atomic<int> g_greatIntStyle {1};
std::atomic<int> g_combinatoricsStyle {1};

} // namespace

int greatIntStyle()
{
    return g_greatIntStyle.load(std::memory_order_relaxed);
}

void setGreatIntStyle(int style)
{
    // Anything but 2 or 3 becomes 1, so 7 stores 1.
    g_greatIntStyle.store(style == 2 || style == 3 ? style : 1, std::memory_order_relaxed);
}

int combinatoricsStyle()
{
    return g_combinatoricsStyle.load(std::memory_order_relaxed);
}

void setCombinatoricsStyle(int style)
{
    // Any nonzero style collapses to 1, so -4 stores 1.
    g_combinatoricsStyle.store(style != 0 ? 1 : 0, std::memory_order_relaxed);
}
