#pragma once
// The fast paths of one node kind, in one table.  Each entry builds, for one shape, the tree, the
// states and the options the node's rules would leave, without running them; it says false and
// leaves the node alone for any other shape.  The table is tried in its order and the first entry
// that says true has finished the node, so an entry shadows every later one on the shapes it
// takes: a new entry goes after those whose shapes hold its own, and its comment says what it
// takes.  None runs under a level budget, which must see every node the rules enter.
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mtransformoptions.h"

#include <cstddef>
#include <map>
#include <string>

class MExpression;

struct MShortcut
{
    const char* name;
    // True when it finished e as the rules would; false with e unchanged.
    bool (*apply)(MExpression& e, MTransformOptions* options);
    // Nesting levels the rules it stands for would enter below e: it runs only with that much room
    // left under the bound, where the rules could not reach the bound either.
    int room;
    // Steps spent once it fired, for the search the rules would have made and it did not need.
    long steps;
};

// Whether any fast path may run on a node simplified with these options.
inline bool shortcutsMayRun(const MTransformOptions* options)
{
    return !options || options->isUnlimited();
}

// How often each entry fired on this thread, by name, in a debug build (a release build counts
// nothing): a test can tell which entry took a tree.
class MShortcutCount
{
public:
    static void fired([[maybe_unused]] const MShortcut& entry)
    {
#ifndef NDEBUG
        ++counts()[entry.name];
#endif
    }
    static long of(const char* name)
    {
        const auto found = counts().find(name);
        return found == counts().end() ? 0 : found->second;
    }
    static void reset()
    {
        counts().clear();
    }
    // Every entry that fired, by name.
    static const std::map<std::string, long>& all()
    {
        return counts();
    }

private:
    static std::map<std::string, long>& counts()
    {
        static thread_local std::map<std::string, long> fired;
        return fired;
    }
};

// The first entry of the table that fires on e, in order, or null.  The caller has checked
// shortcutsMayRun.
template <size_t N>
const MShortcut* firstShortcut(const MShortcut (&table)[N], MExpression& e, MTransformOptions* options)
{
    for (const MShortcut& entry : table) {
        if (!MSimplifyNesting::hasRoom(entry.room) || !entry.apply(e, options))
            continue;
        if (entry.steps)
            MWorkBudget::spend(entry.steps);
        MShortcutCount::fired(entry);
        return &entry;
    }
    return nullptr;
}
