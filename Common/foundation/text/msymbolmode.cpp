#include "foundation/text/msymbolmode.h"

#include <atomic>

namespace {
// Read by painting code on worker threads while the export thread may flip it.
std::atomic<bool> unicodeSymbols {false};
} // namespace

bool isUnicodeSymbolMode()
{
    return unicodeSymbols.load(std::memory_order_relaxed);
}

void setUnicodeSymbolMode(bool on)
{
    unicodeSymbols.store(on, std::memory_order_relaxed);
}

MUnicodeSymbolScope::MUnicodeSymbolScope()
    : m_previous(unicodeSymbols.exchange(true))
{
}

MUnicodeSymbolScope::~MUnicodeSymbolScope()
{
    unicodeSymbols.store(m_previous);
}
