// The Unicode-symbol switch: a scope turns it on for its own thread only, so what a thread sees
// never depends on how scopes on other threads overlap its own.
#include "foundation/text/msymbolmode.h"

#include "threadturns.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace test_msymbolmode {

namespace {

using testsupport::ThreadStep;

// The live scopes of each of two threads, innermost last; only its own thread touches a stack.
struct TwoThreads
{
    std::vector<std::unique_ptr<MUnicodeSymbolScope>> scopes[2];

    ThreadStep enter(int t)
    {
        return {t, [this, t] { scopes[t].push_back(std::make_unique<MUnicodeSymbolScope>()); }};
    }
    ThreadStep leave(int t)
    {
        return {t, [this, t] { scopes[t].pop_back(); }};
    }
    static ThreadStep set(int t, bool on)
    {
        return {t, [on] { setUnicodeSymbolMode(on); }};
    }
    static ThreadStep sees(int t, bool on)
    {
        return {t, [t, on] { EXPECT_EQ(isUnicodeSymbolMode(), on) << "thread " << t; }};
    }
};

} // namespace

TEST(UnicodeSymbolScope, OverlappingScopesOnTwoThreadsStayApart)
{
    ASSERT_FALSE(isUnicodeSymbolMode());
    TwoThreads w;
    const std::vector<ThreadStep> scripts[] = {
        // A enters, B enters, A leaves, B leaves: the order that left the switch on.
        {w.enter(0), w.sees(1, false), w.enter(1), w.leave(0), w.sees(0, false), w.sees(1, true), w.leave(1),
            w.sees(1, false), w.sees(0, false)},
        // B leaves first.
        {w.enter(0), w.enter(1), w.leave(1), w.sees(1, false), w.sees(0, true), w.leave(0), w.sees(0, false)},
        // Nested on one thread while the other enters and leaves between.
        {w.enter(0), w.enter(0), w.enter(1), w.leave(0), w.sees(0, true), w.leave(1), w.sees(0, true),
            w.leave(0), w.sees(0, false), w.sees(1, false)},
        // Switched off inside a scope: that thread alone, and only until its scope ends.
        {w.enter(0), w.enter(1), w.set(0, false), w.sees(0, false), w.sees(1, true), w.leave(0),
            w.sees(0, false), w.leave(1), w.sees(1, false)},
    };
    for (const std::vector<ThreadStep>& script : scripts) {
        testsupport::runInTurns(2, script);
        EXPECT_FALSE(isUnicodeSymbolMode()) << "no scope is alive";
    }
}

TEST(UnicodeSymbolScope, TheProcessWideValueReachesThreadsWithoutAScope)
{
    TwoThreads w;
    testsupport::runInTurns(2,
        {w.enter(0), w.set(1, true), w.sees(1, true), w.sees(0, true), w.set(0, false), w.sees(1, true),
            w.leave(0), w.sees(0, true), w.set(1, false), w.sees(0, false)});
    EXPECT_FALSE(isUnicodeSymbolMode());

    // One thread: the scope puts back what was there, as before.
    setUnicodeSymbolMode(true);
    {
        MUnicodeSymbolScope scope;
        setUnicodeSymbolMode(false);
        EXPECT_FALSE(isUnicodeSymbolMode());
    }
    EXPECT_TRUE(isUnicodeSymbolMode());
    setUnicodeSymbolMode(false);
}

} // namespace test_msymbolmode
