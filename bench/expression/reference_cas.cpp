// The expression engine side by side with an outside computer-algebra library, in one process with
// alternating rounds: reading linear text, the expanded normal form (ExpandedForm against expand()),
// the raw derivative by x and equality with the expanded copy, on a teacher corpus; the same and
// the solvers on the corpus of every kind a topic builds (scripts/bench-corpus.py writes it); and
// the growth of the expanded form on scaling families.  Each "ratio" counter is our time over
// theirs; "ratio_worst_line" the largest ratio of one corpus line, and the "read_and_op" ratios the
// same with reading the text included (the library collects like terms while it reads); each
// "growth" counter is the slope of log time over log output terms (ours and theirs), and
// "ratio_worst_member" the largest ratio of one member of a family.
#include "expression/mexpression.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearsystem.h"
#include "objects/msolutionset.h"

#include <benchmark/benchmark.h>
#include <ginac/ginac.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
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
    std::unique_ptr<GiNaC::parser> reader;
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
        // One parser for every read, as a program holding the library would keep it.
        reader = std::make_unique<GiNaC::parser>(table);
    }
    GiNaC::ex read(const std::string& text) { return (*reader)(text); }
    GiNaC::ex letter(char c) { return table.at(std::string(1, c)); }
};

Reference& reference()
{
    static Reference r;
    return r;
}

// CPU time of this thread: on a shared machine wall time counts the other programs' turns too.
template <typename F> double cpuSecondsFor(int rounds, F f)
{
    timespec a {}, b {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    for (int i = 0; i < rounds; ++i)
        f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return double(b.tv_sec - a.tv_sec) + 1e-9 * double(b.tv_nsec - a.tv_nsec);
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

// ---- The corpus of every kind: one kind, one operation ----

struct KindLine
{
    std::string ours;
    std::string theirs;
};

const char* const kKindNames[] = {"polynomials", "rational expressions", "radicals",
    "trigonometry in degrees", "exponentials and logs", "linear systems", "equations"};
constexpr int kFirstRelationKind = 5;

std::vector<KindLine> kindCorpus(int kind)
{
    std::ifstream in(KELBOR_REFERENCE_CORPUS);
    if (!in)
        throw std::runtime_error("no corpus at " KELBOR_REFERENCE_CORPUS "; run scripts/bench-corpus.py");
    std::vector<KindLine> lines;
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos || line.substr(0, a) != kKindNames[kind])
            continue;
        lines.push_back({line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return lines;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// A line of a relation kind: its equations and its unknowns, in both syntaxes.
struct RelationLine
{
    std::vector<MEquation> ours;
    QByteArray letters;
    GiNaC::lst theirs;
    GiNaC::lst unknowns;
};

RelationLine readRelations(const KindLine& line, Reference& ref)
{
    RelationLine r;
    const std::vector<std::string> ours = split(line.ours, '|'), theirs = split(line.theirs, '|');
    for (const std::string& e : split(ours[0], ';'))
        r.ours.emplace_back(e.c_str());
    r.letters = QByteArray(ours[1].c_str());
    for (const std::string& e : split(theirs[0], ';')) {
        const size_t at = e.find("==");
        r.theirs.append(ref.read(e.substr(0, at)) == ref.read(e.substr(at + 2)));
    }
    for (const char c : ours[1])
        r.unknowns.append(ref.letter(c));
    return r;
}

enum KindOperation { KindRead, KindExpand, KindDifferentiate, KindEquality, KindSolve };
const char* const kKindOperationNames[]
    = {"reading", "expanded form", "derivative by x", "equality with the expanded copy", "solve"};

void BM_KindCorpus(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const KindOperation op = static_cast<KindOperation>(state.range(1));
    const std::vector<KindLine> lines = kindCorpus(kind);
    Reference& ref = reference();
    const size_t n = lines.size();
    std::vector<MExpression> ours, oursExpanded;
    std::vector<GiNaC::ex> theirs, theirsExpanded;
    std::vector<RelationLine> relations;
    for (const KindLine& line : lines) {
        if (kind >= kFirstRelationKind) {
            relations.push_back(readRelations(line, ref));
            continue;
        }
        ours.emplace_back(line.ours.c_str());
        oursExpanded.push_back(ours.back());
        oursExpanded.back().transform(MTransformOp::ExpandedForm);
        theirs.push_back(ref.read(line.theirs));
        theirsExpanded.push_back(theirs.back().expand());
    }
    const auto runOurs = [&](size_t i) {
        switch (op) {
        case KindRead:
            if (kind >= kFirstRelationKind) {
                for (const std::string& e : split(split(lines[i].ours, '|')[0], ';'))
                    benchmark::DoNotOptimize(MEquation(e.c_str()).isIllegal());
            } else {
                benchmark::DoNotOptimize(MExpression(lines[i].ours.c_str()).kind());
            }
            break;
        case KindExpand: {
            MExpression e(ours[i]);
            e.transform(MTransformOp::ExpandedForm);
            benchmark::DoNotOptimize(e.kind());
            break;
        }
        case KindDifferentiate: {
            MExpression d(ours[i]);
            benchmark::DoNotOptimize(d.differentiate('x', 0));
            break;
        }
        case KindEquality:
            benchmark::DoNotOptimize(ours[i] == oursExpanded[i]);
            break;
        case KindSolve: {
            const RelationLine& r = relations[i];
            if (r.ours.size() == 1) {
                MSolutionSet out;
                benchmark::DoNotOptimize(r.ours[0].solve(out));
            } else {
                MLinearSystem system(r.letters);
                for (const MEquation& e : r.ours)
                    system.addEquation(e);
                std::vector<MExpression> values;
                benchmark::DoNotOptimize(system.solve(values));
            }
            break;
        }
        }
    };
    const auto runTheirs = [&](size_t i) {
        switch (op) {
        case KindRead:
            if (kind >= kFirstRelationKind) {
                for (const std::string& e : split(split(lines[i].theirs, '|')[0], ';')) {
                    const size_t at = e.find("==");
                    benchmark::DoNotOptimize(
                        (ref.read(e.substr(0, at)) == ref.read(e.substr(at + 2))).nops());
                }
            } else {
                benchmark::DoNotOptimize(ref.read(lines[i].theirs).nops());
            }
            break;
        case KindExpand:
            benchmark::DoNotOptimize(theirs[i].expand().nops());
            break;
        case KindDifferentiate:
            benchmark::DoNotOptimize(theirs[i].diff(ref.x).nops());
            break;
        case KindEquality:
            benchmark::DoNotOptimize((theirs[i] - theirsExpanded[i]).expand().is_zero());
            break;
        case KindSolve:
            benchmark::DoNotOptimize(GiNaC::lsolve(relations[i].theirs, relations[i].unknowns).nops());
            break;
        }
    };
    // The library does much of its work while it reads (like terms are collected as a sum is
    // built), so a line is also compared with its reading included: text in, result out.
    const auto readOurs
        = [&](size_t i) { benchmark::DoNotOptimize(MExpression(lines[i].ours.c_str()).kind()); };
    const auto readTheirs = [&](size_t i) { benchmark::DoNotOptimize(ref.read(lines[i].theirs).nops()); };
    const bool withReading = op != KindRead && op != KindSolve;
    // Line by line, ours then theirs, a few calls each per window: the per-line sums give both the
    // kind's ratio and its worst line.
    constexpr int calls = 8;
    std::vector<double> oursLine(n, 0.0), theirsLine(n, 0.0), oursRead(n, 0.0), theirsRead(n, 0.0);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            oursLine[i] += cpuSecondsFor(calls, [&] { runOurs(i); });
            theirsLine[i] += cpuSecondsFor(calls, [&] { runTheirs(i); });
            if (withReading) {
                oursRead[i] += cpuSecondsFor(calls, [&] { readOurs(i); });
                theirsRead[i] += cpuSecondsFor(calls, [&] { readTheirs(i); });
            }
        }
    }
    double oursSeconds = 0.0, theirSeconds = 0.0, worst = 0.0, worstWithReading = 0.0;
    size_t worstLine = 0, worstReadLine = 0;
    for (size_t i = 0; i < n; ++i) {
        oursSeconds += oursLine[i];
        theirSeconds += theirsLine[i];
        const double r = theirsLine[i] > 0.0 ? oursLine[i] / theirsLine[i] : 0.0;
        if (r > worst) {
            worst = r;
            worstLine = i;
        }
        const double both = (oursLine[i] + oursRead[i]) / (theirsLine[i] + theirsRead[i]);
        if (withReading && both > worstWithReading) {
            worstWithReading = both;
            worstReadLine = i;
        }
    }
    if (withReading) {
        double oursBoth = 0.0, theirsBoth = 0.0;
        for (size_t i = 0; i < n; ++i) {
            oursBoth += oursLine[i] + oursRead[i];
            theirsBoth += theirsLine[i] + theirsRead[i];
        }
        state.counters["ratio_read_and_op"] = theirsBoth > 0.0 ? oursBoth / theirsBoth : 0.0;
        state.counters["ratio_worst_line_read_and_op"] = worstWithReading;
    }
    const double trees = double(state.iterations()) * calls * double(n);
    state.counters["ours_us_per_tree"] = 1e6 * oursSeconds / trees;
    state.counters["theirs_us_per_tree"] = 1e6 * theirSeconds / trees;
    state.counters["ratio"] = theirSeconds > 0.0 ? oursSeconds / theirSeconds : 0.0;
    state.counters["ratio_worst_line"] = worst;
    state.SetLabel(std::string(kKindNames[kind]) + ", " + kKindOperationNames[op] + "; worst line "
        + (n ? lines[worstLine].ours : std::string())
        + (withReading && n ? "; with reading " + lines[worstReadLine].ours : std::string()));
}

void kindCorpusArguments(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < kFirstRelationKind; ++kind)
        for (int op = KindRead; op <= KindEquality; ++op)
            b->Args({kind, op});
    for (int kind = kFirstRelationKind; kind < int(std::size(kKindNames)); ++kind)
        for (int op : {KindRead, KindSolve})
            b->Args({kind, op});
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
// k = 2..16, products of k seeded random linear factors (ax+b, a and b from -9..9) for k = 2..14.  Members
// our expanded form refuses (over its term bound) are neither timed nor fitted; the "refused" counter says
// how many.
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
    case 3: {
        std::mt19937 rng(66);
        std::uniform_int_distribution<int> pick(1, 9), sign(0, 1);
        for (int k = 2; k <= 14; ++k) {
            std::string t;
            for (int j = 0; j < k; ++j) {
                const int a = pick(rng) * (sign(rng) ? -1 : 1), b = pick(rng) * (sign(rng) ? -1 : 1);
                t += (j ? "*(" : "(") + std::to_string(a) + "*x" + (b < 0 ? "" : "+") + std::to_string(b)
                    + ")";
            }
            texts.push_back(t);
            sizes.push_back(k);
        }
        break;
    }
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

const char* kFamilyNames[]
    = {"(x+y+z+1)^n", "(x+1)^n", "product of k binomials", "product of k random linear factors"};

// Terms of the expansion, counted rather than expanded: C(n+3, 3), n + 1, 2^k and k + 1.
double expectedTerms(int family, int n)
{
    if (family == 0)
        return double(n + 3) * (n + 2) * (n + 1) / 6.0;
    if (family == 1 || family == 3)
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
BENCHMARK(BM_KindCorpus)->Apply(kindCorpusArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalingFamily)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
