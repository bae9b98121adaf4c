#pragma once
// Nesting of the two simplifiers on this thread.  Their rules call each other (a sum's factored
// form simplifies an expanded copy, whose fractions are added and whose numerator is factored
// again), and a tree from outside can make that chain endless.  Past the bound every simplification
// on the thread gives the illegal node until the outermost one returns, so the whole tree unwinds
// at once instead of trying each way out again.

// Levels below a node that the rules a shortcut stands in for may enter.  A shortcut runs only
// with that much room left under the bound (MSimplifyNesting::hasRoom), where those rules could not
// reach it either, so that the two ways give one tree; the values differ as the rules do.
namespace nestingroom {
// A node's own rules over its leaves: the product of two leaves, a power of a leaf.
constexpr int kNodeRules = 3;
// A sum of leaves times a leaf: the product, its sum and their leaves.
constexpr int kSumTimesLeaf = 5;
// A sum or product of trigonometric nodes of a letter: sum, product, power, its copies, function, leaf.
constexpr int kTrigRules = 8;
// A squared table value beside a number: sum, power, function, value, its quotient, top and roots.
constexpr int kTableValueSums = 12;
// The monomial and radical rules over a tree of products, powers and roots, to the depth their
// walks read.
constexpr int kMonomialRules = 16;
constexpr int kRadicalRules = 16;
// The quotient and factoring rules, which call each other; and what is kept of finished work.
constexpr int kQuotientRules = 64;
} // namespace nestingroom

class MSimplifyNesting
{
public:
    static constexpr int kMaxNesting = 1000;

    MSimplifyNesting()
    {
        if (++t_depth > t_watched)
            deeper();
    }
    ~MSimplifyNesting()
    {
        if (--t_depth == 0)
            t_exhausted = false;
    }
    MSimplifyNesting(const MSimplifyNesting&) = delete;
    MSimplifyNesting& operator=(const MSimplifyNesting&) = delete;

    bool ok() const { return !t_exhausted; }
    // Levels entered on this thread.
    static int depth() { return t_depth; }
    // Whether the bound was passed under the outermost level now running.
    static bool exhausted() { return t_exhausted; }
    // Whether levels more could be entered here without passing the bound.
    static bool hasRoom(int levels) { return t_depth + levels <= kMaxNesting; }

    // The deepest level entered since it was set below the bound, for work kept to be read again
    // only where it would reach no deeper than the bound.  A keeper sets it to depth() and gives it
    // back as the larger of the two once its work is done; at the bound nothing is watched, and
    // entering a level costs what it did.
    static int deepest() { return t_deepest; }
    static void setDeepest(int level)
    {
        t_deepest = level;
        t_watched = level < kMaxNesting ? level : kMaxNesting;
    }

private:
    static void deeper()
    {
        if (t_depth > kMaxNesting)
            t_exhausted = true;
        if (t_depth > t_deepest)
            setDeepest(t_depth);
    }

    static inline thread_local int t_depth = 0;
    static inline thread_local bool t_exhausted = false;
    static inline thread_local int t_deepest = kMaxNesting;
    // The level past which deeper() runs: the bound, or the deepest level watched.
    static inline thread_local int t_watched = kMaxNesting;
};
