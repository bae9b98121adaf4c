#pragma once
// Work of the simplifiers and the equation solver on this thread under one outermost call.  The
// nesting bound (msimplifynesting.h) caps depth, not work: a continued fraction or a power tower
// stays shallow while its rules simplify and solve the same inner parts again, so the work doubles
// with every level.  Each node a simplifier enters, each transform and each equation solved takes a
// step.  Once the steps are spent every simplification on the thread gives the illegal node and
// every solve is refused until the outermost call returns; the next outermost call starts afresh.
// Steps bound time, not memory: a rule that multiplies out or copies whole trees builds many nodes
// in one step.  A call whose nodes grow past a bound ends as if its steps were spent.

class MWorkBudget
{
public:
    // About a third of a second of simplifying.  The largest tree of the CI tests takes a tenth of
    // it; of random derivatives about one in two hundred takes more and is refused.
    static constexpr long kMaxSteps = 1000000;

    // Nodes more than the outermost call started with, about 1.5 GB of trees.  Of 3,900 drawn
    // rational trees those that end within their steps grew by at most a third of it; two others
    // grew past 16 GB.
    static constexpr long kMaxNodes = 4000000;

    MWorkBudget()
    {
        if (t_depth++ == 0) {
            t_steps = 0;
            ++t_call;
            t_nodeCeiling = t_nodes + t_maxNodes;
        }
        ++t_steps;
    }
    ~MWorkBudget()
    {
        if (--t_depth == 0)
            t_nodeCeiling = kNoCeiling;
    }
    MWorkBudget(const MWorkBudget&) = delete;
    MWorkBudget& operator=(const MWorkBudget&) = delete;

    bool ok() const { return t_steps <= t_limit; }
    // More steps for the current call, for a rule whose loop does the work of many nodes; false once
    // the budget is spent.  Outside any call it costs nothing.
    static bool spend(long steps)
    {
        if (t_depth == 0)
            return true;
        t_steps += steps;
        return t_steps <= t_limit;
    }
    // Whether that many steps more would stay within the budget; outside any call they always do.
    static bool hasRoomFor(long steps) { return t_depth == 0 || t_steps + steps <= t_limit; }
    // Steps of the outermost call running on this thread, or of the last one once it returned.
    static long steps() { return t_steps; }
    // Whether an outermost call is running on this thread, whose steps a shortcut must not change.
    static bool running() { return t_depth > 0; }
    // Which outermost call runs on this thread: what a call keeps of its own work ends with it.
    static unsigned long call() { return t_call; }

    // The node allocator counts each node made and freed on this thread.
    static void nodeMade()
    {
        if (++t_nodes > t_nodeCeiling)
            outgrown();
    }
    static void nodeFreed() { --t_nodes; }

    // Another budget for the outermost calls on this thread while it lives, so that a test reaches
    // the refusal without spending a whole budget.
    class Limit
    {
    public:
        explicit Limit(long steps)
            : m_previous(t_limit)
        {
            t_limit = steps;
        }
        ~Limit() { t_limit = m_previous; }
        Limit(const Limit&) = delete;
        Limit& operator=(const Limit&) = delete;

    private:
        long m_previous;
    };

    // Another bound on the nodes of the outermost calls on this thread while it lives.
    class NodeLimit
    {
    public:
        explicit NodeLimit(long nodes)
            : m_previous(t_maxNodes)
        {
            t_maxNodes = nodes;
        }
        ~NodeLimit() { t_maxNodes = m_previous; }
        NodeLimit(const NodeLimit&) = delete;
        NodeLimit& operator=(const NodeLimit&) = delete;

    private:
        long m_previous;
    };

private:
    static constexpr long kNoCeiling = 0x7fffffffffffffffL;

    // The steps are spent once, and the nodes built while the call unwinds are not counted again.
    static void outgrown()
    {
        t_nodeCeiling = kNoCeiling;
        if (t_steps <= t_limit)
            t_steps = t_limit + 1;
    }

    static inline thread_local int t_depth = 0;
    static inline thread_local long t_steps = 0;
    static inline thread_local long t_limit = kMaxSteps;
    static inline thread_local unsigned long t_call = 0;
    static inline thread_local long t_nodes = 0;
    static inline thread_local long t_maxNodes = kMaxNodes;
    static inline thread_local long t_nodeCeiling = kNoCeiling;
};
