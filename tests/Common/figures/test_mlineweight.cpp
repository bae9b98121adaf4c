// The line-weight factor: the preference reaches every thread, and a scope overrides it for its
// own thread only, however scopes on two threads overlap.
#include "figures/mlineweight.h"

#include "threadturns.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace test_mlineweight {

namespace {

using testsupport::ThreadStep;

// The live scopes of each of two threads, innermost last; only its own thread touches a stack.
struct TwoThreads
{
    std::vector<std::unique_ptr<MLineWeightScope>> scopes[2];

    ThreadStep enter(int t, double factor)
    {
        return {t, [this, t, factor] { scopes[t].push_back(std::make_unique<MLineWeightScope>(factor)); }};
    }
    ThreadStep leave(int t)
    {
        return {t, [this, t] { scopes[t].pop_back(); }};
    }
    static ThreadStep set(int t, double factor)
    {
        return {t, [factor] { EXPECT_TRUE(setLineWeightFactor(factor)); }};
    }
    static ThreadStep sees(int t, double factor)
    {
        return {t, [t, factor] { EXPECT_EQ(lineWeightFactor(), factor) << "thread " << t; }};
    }
};

constexpr double kDefault = kDefaultLineWeightFactor;

} // namespace

TEST(LineWeightScope, OverlappingScopesOnTwoThreadsStayApart)
{
    ASSERT_EQ(lineWeightFactor(), kDefault);
    TwoThreads w;
    const std::vector<ThreadStep> scripts[] = {
        // A enters, B enters, A leaves, B leaves: the order that left 3.00 behind.
        {w.enter(0, 1.5), w.sees(1, kDefault), w.enter(1, 3.0), w.sees(0, 1.5), w.leave(0),
            w.sees(0, kDefault), w.sees(1, 3.0), w.leave(1), w.sees(1, kDefault)},
        // B leaves first.
        {w.enter(0, 1.5), w.enter(1, 3.0), w.leave(1), w.sees(1, kDefault), w.sees(0, 1.5), w.leave(0),
            w.sees(0, kDefault)},
        // Nested on one thread; a refused factor keeps what the thread saw.
        {w.enter(0, 2.0), w.enter(0, -1.0), w.enter(1, 3.0), w.sees(0, 2.0), w.leave(0), w.leave(1),
            w.sees(0, 2.0), w.leave(0), w.sees(0, kDefault)},
        // A new preference inside a scope: that thread alone, and only until its scope ends.
        {w.enter(0, 1.5), w.enter(1, 3.0), w.set(0, 4.0), w.sees(0, 4.0), w.sees(1, 3.0), w.leave(0),
            w.sees(0, kDefault), w.leave(1)},
    };
    for (const std::vector<ThreadStep>& script : scripts) {
        testsupport::runInTurns(2, script);
        EXPECT_EQ(lineWeightFactor(), kDefault) << "no scope is alive";
    }
}

TEST(LineWeightScope, ThePreferenceReachesThreadsWithoutAScope)
{
    TwoThreads w;
    testsupport::runInTurns(2,
        {w.enter(0, 1.5), w.set(1, 2.5), w.sees(1, 2.5), w.sees(0, 1.5), w.leave(0), w.sees(0, 2.5),
            w.set(0, kDefault), w.sees(1, kDefault)});
    EXPECT_EQ(lineWeightFactor(), kDefault);
}

} // namespace test_mlineweight
