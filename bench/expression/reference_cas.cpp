// The expression engine side by side with an outside computer-algebra library, in one process with
// alternating rounds: reading linear text, the expanded normal form (ExpandedForm against expand()),
// the raw derivative by x and equality with the expanded copy, on a teacher corpus; and the growth
// of the expanded form on three scaling families.  Each "ratio" counter is our time over theirs;
// each "growth" counter is the slope of log time over log output terms (ours and theirs), and
// "ratio_worst_member" the largest ratio of one member of a family.
#include "expression/mexpression.h"

#include <benchmark/benchmark.h>
#include <ginac/ginac.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One expression in both syntaxes: ours reads juxtaposition as a product, theirs needs "*".
struct Case
{
    std::string ours;
    std::string theirs;
};

std::string theirSyntax(const std::string& ours)
{
    // Insert "*" wherever ours multiplies by juxtaposition: digit or ")" or letter before a letter
    // or "(".
    std::string out;
    for (size_t i = 0; i < ours.size(); ++i) {
        const char c = ours[i];
        if (i > 0) {
            const char p = ours[i - 1];
            const bool left = std::isdigit(static_cast<unsigned char>(p)) || p == ')'
                || std::isalpha(static_cast<unsigned char>(p));
            const bool right = std::isalpha(static_cast<unsigned char>(c)) || c == '(';
            if (left && right)
                out += '*';
        }
        out += c;
    }
    return out;
}

// The corpus formats below are literals; a format argument keeps them in one table.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
Case both(const char* format, int a, int b, int c, int d, int e = 0, int f = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return {text, theirSyntax(text)};
}
#pragma GCC diagnostic pop

// Products and powers of binomials and trinomials, differences of squares, linear mixes and
// products in several letters, as a teacher's questions hold them.
std::vector<Case> teacherCorpus()
{
    std::vector<Case> cases;
    for (int i = 0; i < 8; ++i) {
        const int p = 1 + i % 7, q = 2 + i % 5, r = 1 + (3 * i) % 4;
        cases.push_back(both("(%dx+%d)(%dx-%d)", p, q, r, p + q));
        cases.push_back(both("(x+%d)(%dx-%d)(x+%d)", p, r, q, p + q));
        cases.push_back(both("(%dx-%dy)^%d", p, q, 2 + i % 4, 0));
        cases.push_back(both("(x^2+%dx-%d)(%dx+%d)", p, q, r, p));
        cases.push_back(both("(%dx^2-%dx+%d)^2", r, p, q, 0));
        cases.push_back(both("(%dx+%d)^2-(%dx-%d)^2", p, q, r, p + 1));
        cases.push_back(both("%d(x+%d)-%d(%dx-%d)+%d", p, q, r, p, q, r + p));
        cases.push_back(both("(x+%dy)(y-%dz)(z+%dx)", p, q, r, 0));
    }
    return cases;
}

struct Reference
{
    GiNaC::symbol x {"x"}, y {"y"}, z {"z"};
    std::vector<GiNaC::symbol> letters;
    GiNaC::symtab table;
    Reference()
    {
        table["x"] = x;
        table["y"] = y;
        table["z"] = z;
        for (char c = 'a'; c <= 'w'; ++c) {
            if (c == 'e' || c == 'i')
                continue;
            letters.emplace_back(std::string(1, c));
            table[std::string(1, c)] = letters.back();
        }
    }
    GiNaC::ex read(const std::string& text)
    {
        GiNaC::parser reader(table);
        return reader(text);
    }
};

Reference& reference()
{
    static Reference r;
    return r;
}

template <typename F> double secondsFor(int rounds, F f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum Operation { Read, Expand, Differentiate, Equality };
const char* kOperationNames[]
    = {"reading", "expanded form", "derivative by x", "equality with the expanded copy"};

// One operation over the whole corpus, ours and theirs in alternating rounds.
void BM_TeacherCorpus(benchmark::State& state)
{
    const Operation op = static_cast<Operation>(state.range(0));
    const std::vector<Case> cases = teacherCorpus();
    Reference& ref = reference();
    std::vector<MExpression> ours, oursExpanded;
    std::vector<GiNaC::ex> theirs, theirsExpanded;
    for (const Case& c : cases) {
        ours.emplace_back(c.ours.c_str());
        oursExpanded.push_back(ours.back());
        oursExpanded.back().transform(MTransformOp::ExpandedForm);
        theirs.push_back(ref.read(c.theirs));
        theirsExpanded.push_back(theirs.back().expand());
    }
    auto runOurs = [&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            switch (op) {
            case Read:
                benchmark::DoNotOptimize(MExpression(cases[i].ours.c_str()).kind());
                break;
            case Expand: {
                MExpression e(ours[i]);
                e.transform(MTransformOp::ExpandedForm);
                benchmark::DoNotOptimize(e.kind());
                break;
            }
            case Differentiate: {
                MExpression d(ours[i]);
                benchmark::DoNotOptimize(d.differentiate('x', 0));
                break;
            }
            case Equality:
                benchmark::DoNotOptimize(ours[i] == oursExpanded[i]);
                break;
            }
        }
    };
    auto runTheirs = [&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            switch (op) {
            case Read:
                benchmark::DoNotOptimize(ref.read(cases[i].theirs).nops());
                break;
            case Expand:
                benchmark::DoNotOptimize(theirs[i].expand().nops());
                break;
            case Differentiate:
                benchmark::DoNotOptimize(theirs[i].diff(ref.x).nops());
                break;
            case Equality:
                benchmark::DoNotOptimize((theirs[i] - theirsExpanded[i]).expand().is_zero());
                break;
            }
        }
    };
    double oursSeconds = 0.0, theirSeconds = 0.0;
    for (auto _ : state) {
        oursSeconds += secondsFor(10, runOurs);
        theirSeconds += secondsFor(10, runTheirs);
    }
    const double trees = double(state.iterations()) * 10.0 * double(cases.size());
    state.counters["ours_us_per_tree"] = 1e6 * oursSeconds / trees;
    state.counters["theirs_us_per_tree"] = 1e6 * theirSeconds / trees;
    state.counters["ratio"] = theirSeconds > 0.0 ? oursSeconds / theirSeconds : 0.0;
    state.SetLabel(kOperationNames[op]);
}

// ---- Scaling families: the expanded form as the output grows ----

struct Point
{
    double terms;
    double ours;
    double theirs;
};

// Least-squares slope of log time over log terms.
double slope(const std::vector<Point>& points, bool ours)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = double(points.size());
    for (const Point& p : points) {
        const double lx = std::log(p.terms);
        const double ly = std::log(ours ? p.ours : p.theirs);
        sx += lx;
        sy += ly;
        sxx += lx * lx;
        sxy += lx * ly;
    }
    const double d = n * sxx - sx * sx;
    return d != 0.0 ? (n * sxy - sx * sy) / d : 0.0;
}

// (x+y+z+1)^n for n = 2..12, (x+1)^n for n = 2..40, products of k binomials in distinct letters for
// k = 2..16.  Members our expanded form refuses (over its term bound) are neither timed nor fitted;
// the "refused" counter says how many.
std::vector<std::string> scalingFamily(int family, std::vector<int>& sizes)
{
    std::vector<std::string> texts;
    sizes.clear();
    switch (family) {
    case 0:
        for (int n = 2; n <= 12; ++n) {
            texts.push_back("(x+y+z+1)^" + std::to_string(n));
            sizes.push_back(n);
        }
        break;
    case 1:
        for (int n = 2; n <= 40; ++n) {
            texts.push_back("(x+1)^" + std::to_string(n));
            sizes.push_back(n);
        }
        break;
    default: {
        const std::string letters = "abcdfghjklmnopqr";
        for (int k = 2; k <= 16; ++k) {
            std::string t;
            for (int j = 0; j < k; ++j)
                t += std::string(j ? "*" : "") + "(" + letters[size_t(j)] + "+1)";
            texts.push_back(t);
            sizes.push_back(k);
        }
        break;
    }
    }
    return texts;
}

const char* kFamilyNames[] = {"(x+y+z+1)^n", "(x+1)^n", "product of k binomials"};

// Terms of the expansion, counted rather than expanded: C(n+3, 3), n + 1 and 2^k.
double expectedTerms(int family, int n)
{
    if (family == 0)
        return double(n + 3) * (n + 2) * (n + 1) / 6.0;
    if (family == 1)
        return n + 1.0;
    return std::ldexp(1.0, n);
}

void BM_ScalingFamily(benchmark::State& state)
{
    const int family = static_cast<int>(state.range(0));
    std::vector<int> sizes;
    const std::vector<std::string> texts = scalingFamily(family, sizes);
    Reference& ref = reference();
    std::vector<Point> points;
    int refused = 0;
    for (auto _ : state) {
        points.clear();
        refused = 0;
        for (size_t m = 0; m < texts.size(); ++m) {
            const std::string& text = texts[m];
            const MExpression tree(text.c_str());
            const GiNaC::ex theirs = ref.read(text);
            const double terms = expectedTerms(family, sizes[m]);
            MExpression probe(tree);
            probe.transform(MTransformOp::ExpandedForm);
            // Over its term bound our form leaves the product as it was: not an expansion to fit.
            const int ourTerms = probe.kind() == MExpression::Sum ? probe.childCount() : 1;
            if (!probe.isValid() || double(ourTerms) != terms) {
                ++refused;
                continue;
            }
            const auto ourExpansion = [&] {
                MExpression e(tree);
                e.transform(MTransformOp::ExpandedForm);
                benchmark::DoNotOptimize(e.kind());
            };
            // Windows of about a millisecond, and the best of five alternating windows a side: on
            // the small members one interrupt would otherwise decide the ratio.
            const double once = secondsFor(1, ourExpansion);
            const int rounds = std::clamp(int(1e-3 / std::max(once, 1e-9)), 1, 2000);
            double o = 0.0, t = 0.0;
            for (int repeat = 0; repeat < 5; ++repeat) {
                const double ours = secondsFor(rounds, ourExpansion) / rounds;
                const double their
                    = secondsFor(rounds, [&] { benchmark::DoNotOptimize(theirs.expand().nops()); }) / rounds;
                o = repeat == 0 ? ours : std::min(o, ours);
                t = repeat == 0 ? their : std::min(t, their);
            }
            points.push_back({terms, o, t});
        }
    }
    state.counters["growth_ours"] = slope(points, true);
    state.counters["growth_theirs"] = slope(points, false);
    state.counters["refused"] = refused;
    if (!points.empty()) {
        // The member where ours is furthest behind: the growth fit alone can hide one slow size.
        double worst = 0.0;
        for (const Point& p : points)
            worst = std::max(worst, p.ours / p.theirs);
        state.counters["ratio_worst_member"] = worst;
        state.counters["ratio_largest_fitted"] = points.back().ours / points.back().theirs;
        state.counters["terms_largest_fitted"] = points.back().terms;
    }
    state.SetLabel(kFamilyNames[family]);
}

} // namespace

BENCHMARK(BM_TeacherCorpus)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalingFamily)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
