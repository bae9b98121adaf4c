#pragma once
// Nesting of the two simplifiers on this thread.  Their rules call each other (a sum's factored
// form simplifies an expanded copy, whose fractions are added and whose numerator is factored
// again), and a tree from outside can make that chain endless.  Past the bound every simplification
// on the thread gives the illegal node until the outermost one returns, so the whole tree unwinds
// at once instead of trying each way out again.

// How far inside the bound the shortcuts and kept results are used: a shortcut's own calls nest a
// few levels deeper, and well inside the bound no call it makes can reach the bound, so it gives
// the trees the rules give.
constexpr int kShortcutNestingMargin = 64;

class MSimplifyNesting
{
public:
    static constexpr int kMaxNesting = 1000;

    MSimplifyNesting()
    {
        if (++t_depth > kMaxNesting)
            t_exhausted = true;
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
    // Whether levels more could be entered here without passing the bound.
    static bool hasRoom(int levels) { return t_depth + levels <= kMaxNesting; }

private:
    static inline thread_local int t_depth = 0;
    static inline thread_local bool t_exhausted = false;
};
