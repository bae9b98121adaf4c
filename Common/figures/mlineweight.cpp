#include "figures/mlineweight.h"

#include <atomic>
#include <cmath>

namespace {
// Written by the preferences on the user-interface thread, read by painters on generation threads.
std::atomic<double> factorValue {kDefaultLineWeightFactor};

// The innermost live scope's factor on this thread, when there is one.
struct ThreadOverride
{
    bool active = false;
    double value = kDefaultLineWeightFactor;
};
thread_local ThreadOverride threadFactor;
} // namespace

double lineWeightFactor()
{
    return threadFactor.active ? threadFactor.value : factorValue.load(std::memory_order_relaxed);
}

bool setLineWeightFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0 || factor > kMaxLineWeightFactor)
        return false;
    if (threadFactor.active)
        threadFactor.value = factor;
    else
        factorValue.store(factor, std::memory_order_relaxed);
    return true;
}

MLineWeightScope::MLineWeightScope(double factor)
    : m_hadOverride(threadFactor.active)
    , m_previous(threadFactor.value)
{
    threadFactor.value = lineWeightFactor();
    threadFactor.active = true;
    setLineWeightFactor(factor);
}

MLineWeightScope::~MLineWeightScope()
{
    threadFactor.active = m_hadOverride;
    threadFactor.value = m_previous;
}
