#pragma once
// Nesting of the two simplifiers on this thread.  Their rules call each other (a sum's factored
// form simplifies an expanded copy, whose fractions are added and whose numerator is factored
// again), and a tree from outside can make that chain endless.  Past the bound every simplification
// on the thread gives the illegal node until the outermost one returns, so the whole tree unwinds
// at once instead of trying each way out again.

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

private:
    static inline thread_local int t_depth = 0;
    static inline thread_local bool t_exhausted = false;
};
