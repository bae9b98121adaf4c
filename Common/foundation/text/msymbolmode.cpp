#include "foundation/text/msymbolmode.h"

#include <atomic>

namespace {
// Read by painting code on worker threads while another thread may flip it.
std::atomic<bool> unicodeSymbols {false};

// The innermost live scope's value on this thread, when there is one.
struct ThreadOverride
{
    bool active = false;
    bool value = false;
};
thread_local ThreadOverride threadUnicode;
} // namespace

bool isUnicodeSymbolMode()
{
    return threadUnicode.active ? threadUnicode.value : unicodeSymbols.load(std::memory_order_relaxed);
}

void setUnicodeSymbolMode(bool on)
{
    if (threadUnicode.active)
        threadUnicode.value = on;
    else
        unicodeSymbols.store(on, std::memory_order_relaxed);
}

MUnicodeSymbolScope::MUnicodeSymbolScope()
    : m_hadOverride(threadUnicode.active)
    , m_previous(threadUnicode.value)
{
    threadUnicode.active = true;
    threadUnicode.value = true;
}

MUnicodeSymbolScope::~MUnicodeSymbolScope()
{
    threadUnicode.active = m_hadOverride;
    threadUnicode.value = m_previous;
}
