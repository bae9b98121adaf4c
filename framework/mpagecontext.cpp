/*
 * Holds one process-wide pointer to the page context in force and answers layout queries through
 * it; while the pointer is null, a fixed Letter page answers instead.
 */
#include "framework/mpagecontext.h"
#include "framework/mpapersizes.h"

#include <atomic>

MPageContext::~MPageContext() = default;

namespace {
// Letter, one-inch margins, one column.
const MFixedPageContext& standInContext()
{
    static const MFixedPageContext context(
        1, MIntPoint(papersizes::letterWidthTwips - 2880, papersizes::letterHeightTwips - 2880));
    return context;
}

std::atomic<const MPageContext*>& currentContextSlot()
{
    static std::atomic<const MPageContext*> slot {nullptr};
    return slot;
}
} // namespace

const MPageContext& currentPageContext()
{
    const MPageContext* context = currentContextSlot().load(std::memory_order_acquire);
    return context ? *context : standInContext();
}

const MPageContext* setCurrentPageContext(const MPageContext* context)
{
    // The release half pairs with the acquire load in currentPageContext(): a worker that sees the
    // new pointer also sees a fully built context.
    return currentContextSlot().exchange(context, std::memory_order_acq_rel);
}

int choiceAreaWidth()
{
    return currentPageContext().numColumns() == 1 ? 10080 : 4320;
}
