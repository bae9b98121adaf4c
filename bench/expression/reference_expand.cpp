// The expanded normal form (600) side by side with an outside computer-algebra library on the same
// teacher-scale trees: each tree is read once by each side, then rewritten many times. The
// "ratio" counter is our time over theirs for the whole family; below 2 is the goal.
#include "expression/mexpression.h"

#include <benchmark/benchmark.h>
#include <ginac/ginac.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// One expression spelled for both parsers: ours relies on implied multiplication, as in
// "(x+1)(x-2)", while theirs needs each * written out.
struct Case
{
    std::string ours;
    std::string theirs;
    bool rational; // a sum of fractions: their side needs normal(), not expand()
};

// Builds 24 fixed cases for one kind, so runs are repeatable. p cycles through 1 to 7 and q
// through 2 to 6; their periods 7 and 5 share no factor, so no pair repeats within 24. For i = 8,
// p = 2 and q = 5, and kind 0 gives (x+2)(x-5).
std::vector<Case> family(int kind)
{
    std::vector<Case> cases;
    char a[160];
    char b[160];
    for (int i = 0; i < 24; ++i) {
        const int p = 1 + i % 7;
        const int q = 2 + i % 5;
        switch (kind) {
        case 0:
            std::snprintf(a, sizeof a, "(x+%d)(x-%d)", p, q);
            std::snprintf(b, sizeof b, "(x+%d)*(x-%d)", p, q);
            break;
        case 1:
            std::snprintf(a, sizeof a, "(x+%d)(2x-%d)(x+%d)", p, q, p + q);
            std::snprintf(b, sizeof b, "(x+%d)*(2*x-%d)*(x+%d)", p, q, p + q);
            break;
        case 2:
            // The exponent follows the same cycle as q, so the two are equal: i = 3 gives
            // (4x-5y)^5.
            std::snprintf(a, sizeof a, "(%dx-%dy)^%d", p, q, 2 + i % 5);
            std::snprintf(b, sizeof b, "(%d*x-%d*y)^%d", p, q, 2 + i % 5);
            break;
        default:
            std::snprintf(a, sizeof a, "%d/(x+%d) + x/%d - 1/x", p, q, p + q);
            std::snprintf(b, sizeof b, "%d/(x+%d) + x/%d - 1/x", p, q, p + q);
            break;
        }
        cases.push_back({a, b, kind == 3});
    }
    return cases;
}

// Indexed by kind, so the order must follow the switch in family().
const char* kFamilyNames[] = {"two binomials", "three binomials", "binomial powers 2-6", "sums of fractions"};

template<typename F>
double secondsFor(int rounds, F f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ExpandedAgainstReference(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    const std::vector<Case> cases = family(kind);

    std::vector<MExpression> ours;
    for (const Case& c : cases)
        ours.emplace_back(c.ours.c_str());
    // GiNaC tells symbols apart by identity, not by name. The shared table makes every parsed tree
    // use these same two symbols.
    GiNaC::symbol x("x"), y("y");
    GiNaC::symtab table;
    table["x"] = x;
    table["y"] = y;
    GiNaC::parser reader(table);
    std::vector<GiNaC::ex> theirs;
    for (const Case& c : cases)
        theirs.push_back(reader(c.theirs));

    auto runOurs = [&] {
        for (const MExpression& tree : ours) {
            // The transform works in place, so each round starts from a fresh copy; otherwise
            // later rounds would get an already expanded tree. The copy counts towards our time.
            MExpression e(tree);
            e.transform(MTransformOp::ExpandedForm);
            benchmark::DoNotOptimize(e.kind());
        }
    };
    auto runTheirs = [&] {
        for (size_t i = 0; i < theirs.size(); ++i) {
            // normal() and expand() return a new expression, so the parsed one serves every round
            // without an explicit copy.
            GiNaC::ex r = cases[i].rational ? theirs[i].normal() : theirs[i].expand();
            benchmark::DoNotOptimize(r.nops());
        }
    };

    double oursSeconds = 0.0;
    double theirSeconds = 0.0;
    // Both sides run in every iteration, so slow drift in machine speed touches both. The
    // benchmark's own time column covers their sum; only the counters separate them.
    for (auto _ : state) {
        oursSeconds += secondsFor(20, runOurs);
        theirSeconds += secondsFor(20, runTheirs);
    }
    // The 20 must match the rounds passed to secondsFor: with 24 cases, one iteration handles 480
    // trees per side.
    const double trees = double(state.iterations()) * 20.0 * double(cases.size());
    state.counters["ours_us_per_tree"] = 1e6 * oursSeconds / trees;
    state.counters["theirs_us_per_tree"] = 1e6 * theirSeconds / trees;
    state.counters["ratio"] = theirSeconds > 0.0 ? oursSeconds / theirSeconds : 0.0;
    state.SetLabel(kFamilyNames[kind]);
}

} // namespace

BENCHMARK(BM_ExpandedAgainstReference)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
