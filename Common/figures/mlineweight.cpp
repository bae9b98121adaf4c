#include "figures/mlineweight.h"

#include <atomic>
#include <cmath>

namespace {
// Written by the preferences on the user-interface thread, read by painters on generation threads.
std::atomic<double> factorValue {kDefaultLineWeightFactor};
} // namespace

double lineWeightFactor()
{
    return factorValue.load(std::memory_order_relaxed);
}

bool setLineWeightFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0 || factor > kMaxLineWeightFactor)
        return false;
    factorValue.store(factor, std::memory_order_relaxed);
    return true;
}

MLineWeightScope::MLineWeightScope(double factor)
    : m_previous(lineWeightFactor())
{
    setLineWeightFactor(factor);
}

MLineWeightScope::~MLineWeightScope()
{
    factorValue.store(m_previous, std::memory_order_relaxed);
}
