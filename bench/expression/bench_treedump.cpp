// The trees two builds of the engine give, written out to be compared: drawn trees of every kind
// through the expanded form, the derivative, the derivative's expanded form and equality with the
// expanded copy, at the full work budget and at smaller ones.  Not timed; it writes one line per tree
// and operation to the file KELBOR_TREE_DUMP names (nothing without it), each node's kind, state,
// options and term, and the work steps spent.  `diff` of two builds' files shows any change:
//   KELBOR_TREE_DUMP=a.txt KELBOR_TREE_DUMP_SEEDS="1 2 3" build-rel/bench/bench_expression_treedump
// KELBOR_TREE_DUMP_NO_STEPS leaves the step counts out, for builds whose steps may differ.  Where a
// build takes fewer steps, its smaller budgets move with them; KELBOR_TREE_DUMP_BUDGETS_FROM names an
// older dump whose smaller budgets are run instead, so that the two files line up.  A debug build
// ends the file with how often each fast path fired.
#include "expression/mexpression.h"
#include "expression/simplify/mshortcuttable.h"
#include "expression/simplify/mworkbudget.h"
#include "randomtrees.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bench_expression_treedump {

namespace {

void describe(const MExpression& e, std::string& out)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "[%d %d %d %d %d %d %d", e.kind(), e.normalFormState(), e.quotientStyle(),
        e.displayOption2(), e.displayOption3(), e.displayOption4(), e.angleUnit());
    out += buf;
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        std::snprintf(buf, sizeof buf, " %d %d %d %.17g %s", t.normalFormFlag(), c.kind(), c.isImaginary(),
            c.value(), t.text().constData());
        out += buf;
    }
    for (int i = 0; i < e.childCount(); ++i)
        describe(*e.child(i), out);
    out += "]";
}

std::vector<unsigned> seeds()
{
    std::vector<unsigned> out;
    const char* given = std::getenv("KELBOR_TREE_DUMP_SEEDS");
    std::istringstream in(given ? given : "1 2 3");
    for (unsigned s; in >> s;)
        out.push_back(s);
    return out;
}

class Dump
{
public:
    explicit Dump(FILE* file)
        : m_file(file)
        , m_steps(!std::getenv("KELBOR_TREE_DUMP_NO_STEPS"))
    {
        if (const char* older = std::getenv("KELBOR_TREE_DUMP_BUDGETS_FROM"))
            readBudgets(older);
    }

    void tree(const std::string& label, const std::string& text)
    {
        const MExpression read(text.c_str());
        // Full budget first: its step counts give the smaller budgets.
        const long full = run(label, "full", read, 0);
        if (m_olderBudgets) {
            for (const long limit : m_budgets[label])
                run(label, std::to_string(limit), read, limit);
            return;
        }
        for (const long limit : {full / 2, full / 7, 97L})
            if (limit > 0 && limit < full)
                run(label, std::to_string(limit), read, limit);
    }

private:
    // Every operation on a copy of the tree under the limit (0: the full budget); the largest step count.
    long run(const std::string& label, const std::string& budget, const MExpression& read, long limit)
    {
        std::unique_ptr<MWorkBudget::Limit> bound;
        if (limit)
            bound = std::make_unique<MWorkBudget::Limit>(limit);
        long most = 0;
        MExpression expanded(read);
        expanded.transform(MTransformOp::ExpandedForm);
        most = std::max(most, write(label, budget, "expanded", expanded));
        MExpression derivative(read);
        derivative.differentiate('x', 0);
        most = std::max(most, write(label, budget, "derivative", derivative));
        derivative.transform(MTransformOp::ExpandedForm);
        most = std::max(most, write(label, budget, "derivative expanded", derivative));
        const bool same = read == expanded;
        const long steps = MWorkBudget::steps();
        std::fprintf(m_file, "%s | %s | equality | %ld | %d\n", label.c_str(), budget.c_str(),
            m_steps ? steps : 0L, int(same));
        return std::max(most, steps);
    }

    long write(const std::string& label, const std::string& budget, const char* op, const MExpression& e)
    {
        const long steps = MWorkBudget::steps();
        std::string out;
        describe(e, out);
        std::fprintf(m_file, "%s | %s | %s | %ld | %s\n", label.c_str(), budget.c_str(), op,
            m_steps ? steps : 0L, out.c_str());
        return steps;
    }

    // The smaller budgets of each tree in an older dump, read off its expanded-form lines.
    void readBudgets(const char* path)
    {
        m_olderBudgets = true;
        std::ifstream in(path);
        if (!in)
            std::fprintf(stderr, "the older dump %s cannot be read: no smaller budgets are run\n", path);
        for (std::string line; std::getline(in, line);) {
            const size_t a = line.find(" | ");
            const size_t b = a == std::string::npos ? a : line.find(" | ", a + 3);
            if (b == std::string::npos || line.compare(b, 14, " | expanded | ") != 0)
                continue;
            const std::string budget = line.substr(a + 3, b - a - 3);
            // 0 would be the full budget again; a damaged line gives nothing.
            const long limit = budget == "full" ? 0 : std::atol(budget.c_str());
            if (limit > 0)
                m_budgets[line.substr(0, a)].push_back(limit);
        }
    }

    FILE* m_file;
    bool m_steps;
    bool m_olderBudgets = false;
    std::map<std::string, std::vector<long>> m_budgets;
};

void BM_TreeDump(benchmark::State& state)
{
    const char* path = std::getenv("KELBOR_TREE_DUMP");
    for (auto _ : state) {
        if (!path)
            continue;
        FILE* file = std::fopen(path, "w");
        if (!file) {
            state.SkipWithError("the dump file cannot be written");
            continue;
        }
        MShortcutCount::reset();
        Dump dump(file);
        for (const unsigned seed : seeds())
            for (int kind = 0; kind < randomtrees::kKindCount; ++kind) {
                randomtrees::Grammar g(kind, seed * 8u + unsigned(kind));
                int index = 0;
                for (int depth = 1; depth <= 3; ++depth)
                    for (int width = 2; width <= 4; ++width)
                        for (int k = 0; k < 4; ++k) {
                            const std::string text = g.tree(depth, width);
                            if (text.size() > 320)
                                continue;
                            const std::string label = std::string(randomtrees::kKindNames[kind]) + " "
                                + std::to_string(seed) + "." + std::to_string(index++) + " " + text;
                            dump.tree(label, text);
                        }
            }
        // A debug build counts the fast paths that took a node; a release build lists none.
        for (const auto& [name, count] : MShortcutCount::all())
            std::fprintf(file, "fast path %s fired %ld times\n", name.c_str(), count);
        std::fclose(file);
    }
}
BENCHMARK(BM_TreeDump)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_expression_treedump
