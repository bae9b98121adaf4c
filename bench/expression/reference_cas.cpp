// The expression engine side by side with an outside computer-algebra library, in one process with
// alternating rounds: reading linear text, the expanded normal form (ExpandedForm against expand()),
// the raw derivative by x and equality with the expanded copy, on a teacher corpus; the same, the
// derivative in expanded form and the solvers on corpora of every kind a topic builds (the fixed file
// scripts/bench-corpus.py writes, and five drawn at run time from a seeded generator); and the growth
// of the expanded form on scaling families.  The library always reads the tree the engine read,
// written out bracketed, and both are checked equal before timing.  Each "ratio" counter is our time
// over theirs; each "growth" counter is the slope of log time over log output terms (ours and
// theirs), and "ratio_worst_member" the largest ratio of one member of a family.
#include "expression/mexpression.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearsystem.h"
#include "objects/msolutionset.h"
#include "randomtrees.h"
#include "values/mterm.h"

#include <benchmark/benchmark.h>
#include <ginac/ginac.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The formats below are literals; a format argument keeps them in one table.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string both(const char* format, int a, int b, int c, int d, int e = 0, int f = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}
#pragma GCC diagnostic pop

// Products and powers of binomials and trinomials, differences of squares, linear mixes and
// products in several letters, as a teacher's questions hold them.
std::vector<std::string> teacherCorpus()
{
    std::vector<std::string> cases;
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

// The library's text of our tree (below).
std::string theirText(const MExpression& e);

enum Operation { Read, Expand, Differentiate, Equality };
const char* kOperationNames[]
    = {"reading", "expanded form", "derivative by x", "equality with the expanded copy"};

// One operation over the whole corpus, ours and theirs in alternating rounds.
void BM_TeacherCorpus(benchmark::State& state)
{
    const Operation op = static_cast<Operation>(state.range(0));
    const std::vector<std::string> cases = teacherCorpus();
    Reference& ref = reference();
    std::vector<MExpression> ours, oursExpanded;
    std::vector<std::string> theirTexts;
    std::vector<GiNaC::ex> theirs, theirsExpanded;
    for (const std::string& c : cases) {
        ours.emplace_back(c.c_str());
        oursExpanded.push_back(ours.back());
        oursExpanded.back().transform(MTransformOp::ExpandedForm);
        theirTexts.push_back(theirText(ours.back()));
        theirs.push_back(ref.read(theirTexts.back()));
        theirsExpanded.push_back(theirs.back().expand());
    }
    auto runOurs = [&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            switch (op) {
            case Read:
                benchmark::DoNotOptimize(MExpression(cases[i].c_str()).kind());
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
    // Each round of the library on inputs read for it alone (the marks its expand() leaves: below).
    std::vector<std::vector<GiNaC::ex>> fresh(10);
    int round = 0;
    auto runTheirs = [&] {
        const std::vector<GiNaC::ex>& input = fresh[size_t(round++)];
        for (size_t i = 0; i < cases.size(); ++i) {
            switch (op) {
            case Read:
                benchmark::DoNotOptimize(ref.read(theirTexts[i]).nops());
                break;
            case Expand:
                benchmark::DoNotOptimize(input[i].expand().nops());
                break;
            case Differentiate:
                benchmark::DoNotOptimize(input[i].diff(ref.x).nops());
                break;
            case Equality:
                benchmark::DoNotOptimize((input[i] - theirsExpanded[i]).expand().is_zero());
                break;
            }
        }
    };
    double oursSeconds = 0.0, theirSeconds = 0.0;
    for (auto _ : state) {
        oursSeconds += secondsFor(10, runOurs);
        state.PauseTiming();
        for (std::vector<GiNaC::ex>& trees : fresh) {
            trees.clear();
            for (const std::string& text : theirTexts)
                trees.push_back(ref.read(text));
        }
        round = 0;
        state.ResumeTiming();
        theirSeconds += secondsFor(10, runTheirs);
    }
    const double trees = double(state.iterations()) * 10.0 * double(cases.size());
    state.counters["ours_us_per_tree"] = 1e6 * oursSeconds / trees;
    state.counters["theirs_us_per_tree"] = 1e6 * theirSeconds / trees;
    state.counters["ratio"] = theirSeconds > 0.0 ? oursSeconds / theirSeconds : 0.0;
    state.SetLabel(kOperationNames[op]);
}

// ---- The corpus of every kind: one kind, one operation, several corpora ----

// The library reads the tree the engine read, written out by this walk with every sum, product and
// quotient bracketed: text of our own syntax, handed to the library, could read as another
// expression (4/4x is 4/(4x) for us and (4/4)x for the library).  Degrees become multiples of pi,
// sec, csc and cot reciprocals, root(n, a) a power 1/n, log(b, a) a quotient of natural logs.
// A number as the library reads it, without brackets; negative or a fraction it needs them where it
// stands in a product or a power.
std::string theirNumber(const MNumber& n)
{
    if (n.isUndefined() || n.isImaginary())
        throw std::runtime_error("no library text for the number " + std::string(n.text().constData()));
    qint64 whole = 0;
    if (n.wholeValue(whole))
        return std::to_string(whole);
    if (n.isFractionKind())
        return std::to_string(n.numerator()) + "/" + std::to_string(n.denominator());
    // A decimal the teacher typed (22.5) is exact to us: the library gets it as a fraction, not a
    // float it would evaluate at once.
    double scale = 1.0;
    for (int places = 0; places <= 6; ++places, scale *= 10.0) {
        const double scaled = n.value() * scale;
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, std::fabs(scaled)))
            return std::to_string(qint64(std::llround(scaled))) + "/" + std::to_string(qint64(scale));
    }
    throw std::runtime_error("no exact library text for " + std::to_string(n.value()));
}

// A term leaf is one factor of our tree: bracketed unless it is a bare number or letter.
void writeTheirTerm(const MTerm& term, std::string& out)
{
    std::string text = theirNumber(term.coefficientRef());
    const MVariableList& letters = term.variables();
    if (!letters.isEmpty() && (text == "1" || text == "-1"))
        text.pop_back();
    for (int i = 0; i < letters.count(); ++i) {
        const MVariableEntry& v = letters.entryAt(i);
        if (v.hasSubscript())
            throw std::runtime_error("no library text for a subscript");
        if (!text.empty() && text != "-")
            text += '*';
        if (v.symbol() == SymbolPi)
            text += "Pi";
        else if (v.symbol() == 'e')
            text += "exp(1)";
        else if (std::isalpha(static_cast<unsigned char>(v.symbol())))
            text += v.symbol();
        else
            throw std::runtime_error("no library text for a symbol");
        if (v.exponent() != 1)
            text += "^"
                + (v.exponent() < 0 ? "(" + std::to_string(v.exponent()) + ")"
                                    : std::to_string(v.exponent()));
    }
    const bool bare = text.find_first_of("-*/^") == std::string::npos;
    out += bare ? text : "(" + text + ")";
}

bool isPlainE(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf || !e.term().coefficientRef().isInteger(1))
        return false;
    const MVariableList& v = e.term().variables();
    return v.count() == 1 && v.entryAt(0).isPlain('e') && v.entryAt(0).exponent() == 1;
}

void writeTheirs(const MExpression& e, std::string& out)
{
    const auto children = [&](const char* separator) {
        out += '(';
        for (int i = 0; i < e.childCount(); ++i) {
            if (i)
                out += separator;
            writeTheirs(*e.child(i), out);
        }
        out += ')';
    };
    // An argument in one pair of brackets: the child's own, when they enclose all of it.
    const auto argument = [&](int i) {
        std::string text;
        writeTheirs(*e.child(i), text);
        size_t depth = 0, closed = 0;
        for (size_t k = 0; k < text.size() && !closed; ++k) {
            depth += text[k] == '(';
            if (text[k] == ')' && --depth == 0)
                closed = k;
        }
        const bool enclosed = text.front() == '(' && closed == text.size() - 1;
        out += enclosed ? text : "(" + text + ")";
    };
    switch (e.kind()) {
    case MExpression::TermLeaf:
        writeTheirTerm(e.term(), out);
        return;
    case MExpression::Sum:
        children("+");
        return;
    case MExpression::Product:
        children("*");
        return;
    case MExpression::Quotient:
        children("/");
        return;
    case MExpression::Power:
        if (isPlainE(*e.child(0))) {
            out += "exp";
            argument(1);
            return;
        }
        out += '(';
        writeTheirs(*e.child(0), out);
        out += '^';
        writeTheirs(*e.child(1), out);
        out += ')';
        return;
    case MExpression::Root:
        if (e.child(0)->equalsInteger(2)) {
            out += "sqrt";
            argument(1);
            return;
        }
        out += '(';
        argument(1);
        out += "^(1/";
        argument(0);
        out += "))";
        return;
    case MExpression::Log:
        if (isPlainE(*e.child(0))) {
            out += "log";
            argument(1);
            return;
        }
        out += "(log";
        argument(1);
        out += "/log";
        argument(0);
        out += ')';
        return;
    case MExpression::Absolute:
        out += "abs";
        argument(0);
        return;
    case MExpression::Sin:
    case MExpression::Cos:
    case MExpression::Tan:
    case MExpression::Sec:
    case MExpression::Csc:
    case MExpression::Cot: {
        static const char* const names[] = {"sin", "cos", "tan", "cos", "sin", "tan"};
        const int k = e.kind() - MExpression::Sin;
        out += k >= 3 ? "(1/" : "(";
        out += names[k];
        out += '(';
        argument(0);
        if (e.isDegrees())
            out += "*Pi/180";
        out += "))";
        return;
    }
    default:
        throw std::runtime_error(std::string("no library text for a ") + MExpression::kindName(e.kind()));
    }
}

std::string theirText(const MExpression& e)
{
    std::string out;
    writeTheirs(e, out);
    return out;
}

// The value of our tree and of the library's at one point; false where either has none (a root of a
// negative number, a zero bottom) or the library's is not real.
bool valuesAt(const MExpression& ours, const GiNaC::ex& theirs, const QByteArray& letters,
    const std::vector<double>& point, Reference& ref, double& a, double& b)
{
    MExpression bound(ours);
    GiNaC::lst substitutions;
    for (int i = 0; i < letters.size(); ++i) {
        bound.substitute(letters[i], MExpression(point[size_t(i)]), true);
        substitutions.append(ref.letter(letters[i]) == point[size_t(i)]);
    }
    if (!bound.evaluate(a))
        return false;
    const GiNaC::ex value = theirs.subs(substitutions).evalf();
    if (!GiNaC::is_a<GiNaC::numeric>(value) || !GiNaC::ex_to<GiNaC::numeric>(value).is_real())
        return false;
    b = GiNaC::ex_to<GiNaC::numeric>(value).to_double();
    return std::isfinite(a) && std::isfinite(b);
}

// Both sides are checked equal before anything is timed: at random points (letters bound to
// non-whole values in -3..3, then -30..30 for a root defined only far out) where both have a real
// value, at least one such point, and no point where the two differ.  Empty when they agree.
std::string sameValueProblem(
    const MExpression& ours, const GiNaC::ex& theirs, Reference& ref, std::mt19937& rng)
{
    QByteArray letters = ours.variableLetters(true, true);
    letters.replace('e', QByteArray());
    int agreed = 0;
    for (int attempt = 0; attempt < 80 && agreed < 3; ++attempt) {
        const double range = attempt < 40 ? 3.0 : 30.0;
        std::uniform_real_distribution<double> pick(-range, range);
        std::vector<double> point;
        for (int i = 0; i < letters.size(); ++i)
            point.push_back(std::round(pick(rng) * 1000.0) / 1000.0 + 0.0001);
        double a = 0.0, b = 0.0;
        if (!valuesAt(ours, theirs, letters, point, ref, a, b))
            continue;
        if (std::fabs(a - b) > 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)}))
            return "has another value: ours " + std::to_string(a) + ", the library's " + std::to_string(b);
        ++agreed;
    }
    return agreed ? std::string() : "cannot be checked: no point where both have a value";
}

enum CorpusKind {
    Polynomials,
    Rationals,
    Radicals,
    Trigonometry,
    Exponentials,
    LinearSystems,
    LinearEquations,
    QuadraticEquations,
    kindCount
};
const char* const kKindNames[]
    = {"polynomials", "rational expressions", "radicals", "trigonometry in degrees", "exponentials and logs",
        "linear systems", "linear equations", "quadratic equations"};
constexpr int kFirstRelationKind = LinearSystems;

// The seeded generator of teacher inputs, in the shapes the topics build: a line is our linear text,
// or for the relation kinds "equation;equation|unknowns".  Its own integer draws, so that a seed
// gives the same corpus with every standard library.
class CorpusDraw
{
public:
    explicit CorpusDraw(quint32 seed)
        : m_rng(seed)
    {
    }
    int in(int lo, int hi) { return lo + int(m_rng() % quint32(hi - lo + 1)); }
    int nonZero(int lo, int hi)
    {
        for (;;)
            if (const int v = in(lo, hi))
                return v;
    }
    template <size_t N> int oneOf(const int (&values)[N]) { return values[size_t(in(0, int(N) - 1))]; }

private:
    std::mt19937 m_rng;
};

std::string sgn(int v)
{
    return v < 0 ? std::to_string(v) : "+" + std::to_string(v);
}

std::string s(int v)
{
    return std::to_string(v);
}

std::string drawLine(int kind, CorpusDraw& d)
{
    const int a = d.nonZero(-9, 9), b = d.nonZero(-9, 9), c = d.nonZero(-9, 9), e = d.nonZero(-9, 9);
    switch (kind) {
    case Polynomials:
        switch (d.in(0, 7)) {
        case 0:
            return "(" + s(a) + "x" + sgn(b) + ")(" + s(c) + "x" + sgn(e) + ")";
        case 1:
            return "(" + s(a) + "x^2" + sgn(b) + "x" + sgn(c) + ")+(" + s(e) + "x^2" + sgn(a) + "x" + sgn(b)
                + ")";
        case 2:
            return "(" + s(a) + "x" + sgn(b) + "y)^" + s(d.in(2, 4));
        case 3:
            return s(a) + "x(" + s(b) + "x^2" + sgn(c) + "x" + sgn(e) + ")";
        case 4:
            return "(x" + sgn(a) + ")(x" + sgn(b) + ")(x" + sgn(c) + ")";
        case 5:
            return "(" + s(a) + "x^2" + sgn(b) + ")-(" + s(c) + "x^2" + sgn(e) + "x" + sgn(a) + ")";
        case 6:
            return "(" + s(a) + "x" + sgn(b) + ")^2";
        default:
            return s(a) + "(x" + sgn(b) + ")" + sgn(c) + "(x" + sgn(e) + ")";
        }
    case Rationals:
        switch (d.in(0, 6)) {
        case 0:
            return s(a) + "/(x" + sgn(b) + ")" + sgn(c) + "/(x" + sgn(e) + ")";
        case 1:
            return "(x^2" + sgn(-b * b) + ")/(x" + sgn(b) + ")";
        case 2:
            return "(" + s(a) + "x" + sgn(b) + ")/(" + s(c) + "x)*" + s(e) + "x^2/(x" + sgn(a) + ")";
        case 3:
            // As typed: a/bx is a over bx.
            return s(a) + "/" + s(std::abs(b) + 1) + "x" + sgn(c) + "/" + s(std::abs(e) + 1);
        case 4:
            return "(x" + sgn(a) + ")/(x" + sgn(b) + ")" + sgn(-c) + "/(x" + sgn(b) + ")";
        case 5:
            return "(x^2" + sgn(a) + "x)/x";
        default:
            return "(" + s(a) + "x" + sgn(b) + ")/" + s(std::abs(c) + 1);
        }
    case Radicals: {
        const int squares[] = {4, 9, 16, 25, 36, 49}, cubes[] = {8, 27, 64, 125},
                  free[] = {2, 3, 5, 6, 7, 10};
        const int f = d.oneOf(free), q = d.oneOf(squares);
        const int u = d.nonZero(-6, 6), v = d.nonZero(-6, 6), w = d.nonZero(-6, 6);
        switch (d.in(0, 10)) {
        case 0:
            return "sqrt(" + s(q * f) + ")";
        case 1:
            return s(u) + "sqrt(" + s(f) + ")" + sgn(v) + "sqrt(" + s(q * f) + ")";
        case 2:
            return "sqrt(" + s(f) + ")sqrt(" + s(q * f) + ")";
        case 3:
            return s(std::abs(u)) + "/sqrt(" + s(f) + ")";
        case 4:
            return "sqrt(" + s(q) + "x^2)" + sgn(v) + "x";
        case 5:
            return "root(3," + s(d.oneOf(cubes) * f) + ")";
        case 6:
            return "(" + s(u) + "+sqrt(" + s(f) + "))(" + s(v) + "-sqrt(" + s(f) + "))";
        case 7:
            // The distance formula as the coordinate topics build it.
            return "sqrt((" + s(u) + sgn(-v) + ")^2+(" + s(w) + sgn(u) + ")^2)";
        case 8:
            // A radicand linear in x, as the domain and equation topics write it.
            return "sqrt(" + s(u) + "x" + sgn(v) + ")";
        case 9:
            return s(u) + "sqrt(x)" + sgn(v) + "sqrt(x)";
        default:
            return "sqrt(" + s(q) + "x)";
        }
    }
    case Trigonometry: {
        static const char* const names[] = {"sin", "cos", "tan", "sec", "csc", "cot"};
        const bool half = d.in(0, 1) == 1;
        const int whole = 15 * d.in(0, 23), halfAngle = 45 * d.in(0, 7);
        const std::string angle = half ? s(halfAngle + 22) + ".5" : s(whole);
        std::string f = names[d.in(0, 5)], g = names[d.in(0, 5)];
        // Quadrantal angles leave tan, sec, csc or cot undefined.
        if (!half && whole % 90 == 0) {
            f = d.in(0, 1) ? "sin" : "cos";
            g = d.in(0, 1) ? "sin" : "cos";
        }
        const int p = d.nonZero(-4, 4), r = d.nonZero(-4, 4);
        switch (d.in(0, 5)) {
        case 0:
            return f + "(" + angle + ")";
        case 1:
            return f + "(" + angle + ")^2" + sgn(p);
        case 2:
            return s(p) + f + "(" + angle + ")" + sgn(d.nonZero(-4, 4)) + g + "(" + angle + ")";
        case 3:
            return "sin(x)^2+cos(x)^2";
        case 4:
            return s(p) + "sin(x)cos(x)" + sgn(r) + f + "(" + angle + ")x";
        default:
            return "tan(x)cos(x)" + sgn(p) + "sin(x)";
        }
    }
    case Exponentials: {
        const int m = d.in(1, 5), n = d.in(1, 5), bases[] = {2, 3, 5, 10};
        const int base = d.oneOf(bases);
        int power = 1;
        for (int i = 0; i < m; ++i)
            power *= base;
        switch (d.in(0, 6)) {
        case 0:
            return "x^" + s(m) + "x^" + s(n);
        case 1:
            return "(x^" + s(m) + ")^" + s(n);
        case 2:
            return "log(" + s(base) + "," + s(power) + ")";
        case 3:
            return "e^(" + s(m) + "x)e^(" + s(n) + "x)";
        case 4:
            return s(m) + "x^" + s(n) + "/x";
        case 5:
            return "e^(" + s(m) + "x" + sgn(d.nonZero(-5, 5)) + ")";
        default:
            return "log(" + s(base) + "," + s(power) + "x)";
        }
    }
    case LinearSystems: {
        const int n = d.in(0, 3) ? 2 : 3;
        const std::string letters = std::string("xyz").substr(0, size_t(n));
        std::vector<int> solution;
        for (int i = 0; i < n; ++i)
            solution.push_back(d.in(-6, 6));
        std::string line;
        for (int row = 0; row < n; ++row) {
            int rhs = 0;
            std::string left;
            for (int i = 0; i < n; ++i) {
                const int k = d.nonZero(-7, 7);
                rhs += k * solution[size_t(i)];
                left += (i ? sgn(k) : s(k)) + letters[size_t(i)];
            }
            line += (row ? ";" : "") + left + "=" + s(rhs);
        }
        return line + "|" + letters;
    }
    case LinearEquations:
        switch (d.in(0, 4)) {
        case 0:
            return "x" + sgn(a) + "=" + s(b) + "|x";
        case 1:
            return s(a) + "x" + sgn(b) + "=" + s(c) + "|x";
        case 2:
            // Unequal coefficients of x on the two sides: one solution, as the topics ask.
            return s(a) + "(x" + sgn(b) + ")=" + s(c != a ? c : a + 1) + "x" + sgn(e) + "|x";
        case 3:
            return s(a) + "(x" + sgn(b) + ")" + sgn(e) + "(x" + sgn(c) + ")=" + s(a + e + d.nonZero(-3, 3))
                + "x" + sgn(b) + "|x";
        default:
            return "x/" + s(std::abs(a) + 1) + sgn(b) + "=" + s(c) + "|x";
        }
    default: {
        // Quadratics with whole or rational roots, as the factoring and formula topics set them.
        const int r = d.in(-9, 9), t = d.in(-9, 9), k = d.nonZero(-4, 4);
        switch (d.in(0, 4)) {
        case 0:
            return "x^2" + sgn(-(r + t)) + "x" + sgn(r * t) + "=0|x";
        case 1:
            return s(k) + "x^2" + sgn(-k * (r + t)) + "x" + sgn(k * r * t) + "=0|x";
        case 2:
            return "(x" + sgn(r) + ")(x" + sgn(t) + ")=0|x";
        case 3:
            return "x^2=" + s(std::abs(r * t) + 1) + "|x";
        default:
            return s(k) + "x^2" + sgn(a) + "x=" + s(b) + "|x";
        }
    }
    }
}

constexpr int kLinesPerKind = 40;

// One corpus: the fixed file (seed 0) or the lines a seed draws, kind by kind.
std::vector<std::string> corpusLines(int kind, quint32 seed)
{
    std::vector<std::string> lines;
    if (seed == 0) {
        std::ifstream in(KELBOR_REFERENCE_CORPUS);
        if (!in)
            throw std::runtime_error("no corpus at " KELBOR_REFERENCE_CORPUS "; run scripts/bench-corpus.py");
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            if (tab != std::string::npos && line.substr(0, tab) == kKindNames[kind])
                lines.push_back(line.substr(tab + 1));
        }
        return lines;
    }
    // Each kind its own stream, so that adding a shape to one kind leaves the others' lines alone.
    CorpusDraw d(seed * 16u + quint32(kind));
    for (int i = 0; i < kLinesPerKind; ++i)
        lines.push_back(drawLine(kind, d));
    return lines;
}

// The seeds of this run: KELBOR_CORPUS_SEEDS ("11 12 13 14 15") repeats a run; without it every run
// draws five new ones, so that no corpus is one the engine was tuned on.
const std::vector<quint32>& corpusSeeds()
{
    static const std::vector<quint32> seeds = [] {
        std::vector<quint32> out;
        if (const char* given = std::getenv("KELBOR_CORPUS_SEEDS")) {
            std::stringstream in(given);
            quint32 v = 0;
            while (in >> v)
                if (v)
                    out.push_back(v);
        }
        if (out.empty()) {
            std::random_device device;
            while (out.size() < 5)
                if (const quint32 v = device() % 1000000u)
                    out.push_back(v);
        }
        std::fprintf(stderr, "corpora: the fixed file and seeds");
        for (quint32 v : out)
            std::fprintf(stderr, " %u", v);
        std::fprintf(stderr, " (KELBOR_CORPUS_SEEDS repeats them)\n");
        return out;
    }();
    return seeds;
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

enum KindOperation {
    KindRead,
    KindExpand,
    KindDifferentiate,
    KindDifferentiateExpand,
    KindEquality,
    KindSolve
};
const char* const kKindOperationNames[] = {"reading", "expanded form", "derivative by x",
    "derivative in expanded form", "equality with the expanded copy", "solve"};

// One line of a corpus, read by both sides and checked equal: an expression with its expanded copies,
// or equations with their unknowns.
struct CorpusLine
{
    std::string text;
    quint32 seed = 0;
    int corpusIndex = 0; // 0 the file, 1.. the seeds in order
    MExpression ours, oursExpanded;
    std::string theirText;
    GiNaC::ex theirs, theirsExpanded;
    std::vector<std::string> equationTexts;
    std::vector<MEquation> equations;
    std::vector<std::pair<std::string, std::string>> theirSides;
    QByteArray letters;
    GiNaC::lst theirEquations, unknowns;
};

CorpusLine readLineChecked(int kind, const std::string& text, quint32 seed, Reference& ref, std::mt19937& rng)
{
    CorpusLine line;
    line.text = text;
    line.seed = seed;
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error(std::string(kKindNames[kind]) + " line " + text
            + (seed ? " (seed " + std::to_string(seed) + ")" : std::string(" (file)")) + ": " + why);
    };
    const auto check = [&](const MExpression& ours, const GiNaC::ex& theirs) {
        if (!ours.isValid())
            fail("the engine does not read it");
        const std::string problem = sameValueProblem(ours, theirs, ref, rng);
        if (!problem.empty())
            fail("the library's input " + theirText(ours) + " " + problem);
    };
    if (kind < kFirstRelationKind) {
        line.ours = MExpression(text.c_str());
        if (!line.ours.isValid())
            fail("the engine does not read it");
        line.theirText = theirText(line.ours);
        line.theirs = ref.read(line.theirText);
        check(line.ours, line.theirs);
        line.oursExpanded = line.ours;
        line.oursExpanded.transform(MTransformOp::ExpandedForm);
        line.theirsExpanded = line.theirs.expand();
        return line;
    }
    const std::vector<std::string> parts = split(text, '|');
    if (parts.size() != 2)
        fail("not equations|unknowns");
    line.letters = QByteArray(parts[1].c_str());
    for (const char c : parts[1])
        line.unknowns.append(ref.letter(c));
    for (const std::string& e : split(parts[0], ';')) {
        line.equationTexts.push_back(e);
        line.equations.emplace_back(e.c_str());
        const MEquation& q = line.equations.back();
        if (q.isIllegal())
            fail("the engine does not read " + e);
        line.theirSides.emplace_back(theirText(q.leftRef()), theirText(q.rightRef()));
        const GiNaC::ex left = ref.read(line.theirSides.back().first),
                        right = ref.read(line.theirSides.back().second);
        check(q.leftRef(), left);
        check(q.rightRef(), right);
        line.theirEquations.append(left == right);
    }
    return line;
}

CorpusLine readLine(int kind, const std::string& text, quint32 seed, Reference& ref, std::mt19937& rng)
{
    try {
        return readLineChecked(kind, text, seed, ref, rng);
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& problem) {
        // The library's reader and solver throw their own kinds.
        throw std::runtime_error(std::string(kKindNames[kind]) + " line " + text + ": " + problem.what());
    }
}

// Every corpus of the run, read and checked once: a line whose two inputs differ stops the run
// before anything is timed.
const std::vector<CorpusLine>& corpus(int kind)
{
    static std::map<int, std::vector<CorpusLine>> read;
    auto found = read.find(kind);
    if (found != read.end())
        return found->second;
    std::vector<CorpusLine>& lines = read[kind];
    Reference& ref = reference();
    std::mt19937 rng(7);
    std::vector<quint32> seeds {0};
    for (quint32 v : corpusSeeds())
        seeds.push_back(v);
    for (size_t c = 0; c < seeds.size(); ++c)
        for (const std::string& text : corpusLines(kind, seeds[c])) {
            lines.push_back(readLine(kind, text, seeds[c], ref, rng));
            lines.back().corpusIndex = int(c);
        }
    return lines;
}

void runOurs(int kind, KindOperation op, const CorpusLine& line)
{
    switch (op) {
    case KindRead:
        if (kind >= kFirstRelationKind) {
            for (const std::string& e : line.equationTexts)
                benchmark::DoNotOptimize(MEquation(e.c_str()).isIllegal());
        } else {
            benchmark::DoNotOptimize(MExpression(line.text.c_str()).kind());
        }
        break;
    case KindExpand: {
        MExpression e(line.ours);
        e.transform(MTransformOp::ExpandedForm);
        benchmark::DoNotOptimize(e.kind());
        break;
    }
    case KindDifferentiate: {
        MExpression d(line.ours);
        benchmark::DoNotOptimize(d.differentiate('x', 0));
        break;
    }
    case KindDifferentiateExpand: {
        MExpression d(line.ours);
        d.differentiate('x', 0);
        d.transform(MTransformOp::ExpandedForm);
        benchmark::DoNotOptimize(d.kind());
        break;
    }
    case KindEquality:
        benchmark::DoNotOptimize(line.ours == line.oursExpanded);
        break;
    case KindSolve:
        if (line.equations.size() == 1) {
            MSolutionSet out;
            benchmark::DoNotOptimize(line.equations[0].solve(out));
        } else {
            MLinearSystem system(line.letters);
            for (const MEquation& e : line.equations)
                system.addEquation(e);
            std::vector<MExpression> values;
            benchmark::DoNotOptimize(system.solve(values));
        }
        break;
    }
}

// The library marks each tree it has expanded, in place, and hands a marked tree back at once: timed
// over and over on one input, a line that does not change would cost it a look at the mark
// (sin(x)^2+cos(x)^2: 0.01 us marked, 0.35 unmarked) while the engine works each time, as it must
// for a teacher's tree, expanded once.  So each timed call of the library gets an input read on its
// own, read again before each window, and never handed to it before.  KELBOR_CORPUS_REUSED_INPUT
// hands it the one input of the line every time instead, to see what the marks are worth.
struct FreshInputs
{
    std::vector<GiNaC::ex> trees;
    std::vector<GiNaC::lst> equations;
    size_t next = 0;
    const bool reused = std::getenv("KELBOR_CORPUS_REUSED_INPUT") != nullptr;

    void refill(int kind, const CorpusLine& line, Reference& ref, int count)
    {
        trees.clear();
        equations.clear();
        next = 0;
        for (int k = 0; k < count; ++k) {
            if (reused) {
                trees.push_back(line.theirs);
                equations.push_back(line.theirEquations);
                continue;
            }
            if (kind < kFirstRelationKind) {
                trees.push_back(ref.read(line.theirText));
                continue;
            }
            GiNaC::lst system;
            for (const auto& sides : line.theirSides)
                system.append(ref.read(sides.first) == ref.read(sides.second));
            equations.push_back(system);
        }
    }
    // The next unused input: a tree, or for equations their system.
    size_t take() { return next++; }
};

void runTheirs(int kind, KindOperation op, const CorpusLine& line, Reference& ref, FreshInputs& fresh)
{
    const size_t k = op == KindRead ? 0 : fresh.take();
    const auto input = [&]() -> const GiNaC::ex& { return fresh.trees.at(k); };
    switch (op) {
    case KindRead:
        if (kind >= kFirstRelationKind) {
            for (const auto& sides : line.theirSides)
                benchmark::DoNotOptimize((ref.read(sides.first) == ref.read(sides.second)).nops());
        } else {
            benchmark::DoNotOptimize(ref.read(line.theirText).nops());
        }
        break;
    case KindExpand:
        benchmark::DoNotOptimize(input().expand().nops());
        break;
    case KindDifferentiate:
        benchmark::DoNotOptimize(input().diff(ref.x).nops());
        break;
    case KindDifferentiateExpand:
        benchmark::DoNotOptimize(input().diff(ref.x).expand().nops());
        break;
    case KindEquality:
        benchmark::DoNotOptimize((input() - line.theirsExpanded).expand().is_zero());
        break;
    case KindSolve:
        benchmark::DoNotOptimize(GiNaC::lsolve(fresh.equations.at(k), line.unknowns).nops());
        break;
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// Calls per window so that the quicker side's window is about 20 µs: the clock's own cost must not
// decide a line the library does in 0.03 µs.
template <typename A, typename B> int callsFor(A ours, B theirs)
{
    ours();
    theirs();
    const double quicker = std::min(cpuSecondsFor(1, ours), cpuSecondsFor(1, theirs));
    return std::clamp(int(20e-6 / std::max(quicker, 1e-8)), 2, 2000);
}

// One kind and operation over the fixed file and the seeded corpora, ours and theirs alternating line
// by line; each benchmark iteration is one round over every line, and a line's time is the median of
// its rounds.  Counters: ratio_file and ratio_seed1..5 (sum of ours over sum of theirs), ratio_max the
// largest of them, worst_line the largest ratio of one line, over_2x (over_1.5x) the lines more than
// that far behind; the "_read" ones count the reading on both sides (text in, result out).  The lines
// more than 2x behind are listed on stderr.
void BM_KindCorpus(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const KindOperation op = static_cast<KindOperation>(state.range(1));
    Reference& ref = reference();
    std::vector<CorpusLine> const* linesPtr = nullptr;
    try {
        linesPtr = &corpus(kind);
    } catch (const std::exception& problem) {
        state.SkipWithError(problem.what());
        for (auto _ : state) { }
        return;
    }
    const std::vector<CorpusLine>& lines = *linesPtr;
    const size_t n = lines.size();
    const bool withReading = op != KindRead && op != KindSolve;
    std::vector<int> calls(n), readCalls(n);
    FreshInputs fresh;
    for (size_t i = 0; i < n; ++i) {
        fresh.refill(kind, lines[i], ref, 2);
        calls[i] = callsFor(
            [&] { runOurs(kind, op, lines[i]); }, [&] { runTheirs(kind, op, lines[i], ref, fresh); });
        if (withReading)
            readCalls[i] = callsFor([&] { runOurs(kind, KindRead, lines[i]); },
                [&] { runTheirs(kind, KindRead, lines[i], ref, fresh); });
    }
    std::vector<std::vector<double>> oursT(n), theirsT(n), oursR(n), theirsR(n);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            const int c = calls[i];
            oursT[i].push_back(cpuSecondsFor(c, [&] { runOurs(kind, op, lines[i]); }) / c);
            if (op != KindRead)
                fresh.refill(kind, lines[i], ref, c);
            theirsT[i].push_back(cpuSecondsFor(c, [&] { runTheirs(kind, op, lines[i], ref, fresh); }) / c);
            if (withReading) {
                const int r = readCalls[i];
                oursR[i].push_back(cpuSecondsFor(r, [&] { runOurs(kind, KindRead, lines[i]); }) / r);
                theirsR[i].push_back(
                    cpuSecondsFor(r, [&] { runTheirs(kind, KindRead, lines[i], ref, fresh); }) / r);
            }
        }
    }
    std::map<int, std::pair<double, double>> perCorpus, perCorpusRead;
    double worst = 0.0, worstRead = 0.0;
    size_t worstAt = 0, worstReadAt = 0;
    int over2 = 0, over2Read = 0, over15Read = 0;
    std::vector<std::pair<double, size_t>> behind, behindRead;
    std::vector<std::array<double, 4>> lineTimes;
    for (size_t i = 0; i < n; ++i) {
        const double o = median(oursT[i]), t = median(theirsT[i]);
        const double ro = withReading ? median(oursR[i]) : 0.0, rt = withReading ? median(theirsR[i]) : 0.0;
        perCorpus[lines[i].corpusIndex].first += o;
        perCorpus[lines[i].corpusIndex].second += t;
        perCorpusRead[lines[i].corpusIndex].first += o + ro;
        perCorpusRead[lines[i].corpusIndex].second += t + rt;
        const double r = o / t, rr = (o + ro) / (t + rt);
        if (r > worst) {
            worst = r;
            worstAt = i;
        }
        if (withReading && rr > worstRead) {
            worstRead = rr;
            worstReadAt = i;
        }
        over2 += r > 2.0;
        over2Read += withReading && rr > 2.0;
        over15Read += withReading && rr > 1.5;
        if (r > 2.0)
            behind.push_back({r, i});
        if (withReading && rr > 1.5)
            behindRead.push_back({rr, i});
        lineTimes.push_back({o, t, ro, rt});
    }
    // The lines behind on stderr, worst first: every line over 1.5x with reading, and the worst of those
    // over 2x without (the library does most of its work while it reads, so those are many).
    const auto list = [&](std::vector<std::pair<double, size_t>>& which, size_t most, const char* title) {
        if (which.empty())
            return;
        std::sort(which.rbegin(), which.rend());
        std::fprintf(stderr, "%s, %s: %zu lines %s%s\n", kKindNames[kind], kKindOperationNames[op],
            which.size(), title, which.size() > most ? ", the worst" : "");
        for (size_t k = 0; k < std::min(most, which.size()); ++k) {
            const size_t i = which[k].second;
            const auto& [o, t, ro, rt] = lineTimes[i];
            std::fprintf(stderr, "    %-26s %8.3f us against %8.3f: %6.2fx", lines[i].text.c_str(), 1e6 * o,
                1e6 * t, o / t);
            if (withReading)
                std::fprintf(stderr, ", with reading %8.3f against %8.3f: %5.2fx", 1e6 * (o + ro),
                    1e6 * (t + rt), (o + ro) / (t + rt));
            if (lines[i].seed)
                std::fprintf(stderr, " (seed %u)\n", lines[i].seed);
            else
                std::fprintf(stderr, " (file)\n");
        }
    };
    // KELBOR_CORPUS_ALL_LINES lists every line, slowest of ours first, to see where a pair's time goes.
    if (std::getenv("KELBOR_CORPUS_ALL_LINES")) {
        std::vector<std::pair<double, size_t>> all;
        for (size_t i = 0; i < n; ++i)
            all.push_back({lineTimes[i][0], i});
        list(all, n, "by our time");
    }
    list(behind, 5, "over 2x without reading");
    list(behindRead, 40, "over 1.5x with reading");
    double largest = 0.0, largestRead = 0.0;
    for (const auto& [index, sums] : perCorpus) {
        const double ratio = sums.first / sums.second;
        const double ratioRead = perCorpusRead[index].first / perCorpusRead[index].second;
        state.counters[index ? "ratio_seed" + std::to_string(index) : std::string("ratio_file")] = ratio;
        largest = std::max(largest, ratio);
        largestRead = std::max(largestRead, ratioRead);
    }
    state.counters["ratio_max"] = largest;
    state.counters["worst_line"] = worst;
    state.counters["over_2x"] = over2;
    if (withReading) {
        state.counters["ratio_max_read"] = largestRead;
        state.counters["worst_line_read"] = worstRead;
        state.counters["over_2x_read"] = over2Read;
        state.counters["over_1.5x_read"] = over15Read;
    }
    state.SetLabel(std::string(kKindNames[kind]) + ", " + kKindOperationNames[op] + "; worst line "
        + lines[worstAt].text + (withReading ? "; with reading " + lines[worstReadAt].text : std::string()));
}

void kindCorpusArguments(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < kFirstRelationKind; ++kind)
        for (int op = KindRead; op <= KindEquality; ++op)
            b->Args({kind, op});
    for (int kind = kFirstRelationKind; kind < kindCount; ++kind) {
        b->Args({kind, KindRead});
        // The library's solver is linear only.
        if (kind != QuadraticEquations)
            b->Args({kind, KindSolve});
    }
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

// ---- Trees nobody chose: drawn from the grammar of each kind ----

// The seed of this run's trees: KELBOR_TREE_SEED repeats a run; without it every run draws one.
quint32 treeSeed()
{
    static const quint32 seed = [] {
        quint32 v = 0;
        if (const char* given = std::getenv("KELBOR_TREE_SEED"))
            v = quint32(std::strtoul(given, nullptr, 10));
        if (!v) {
            std::random_device device;
            while (!v)
                v = device() % 1000000u;
        }
        std::fprintf(stderr, "drawn trees: seed %u (KELBOR_TREE_SEED repeats it)\n", v);
        return v;
    }();
    return seed;
}

// A drawn tree read by both sides and checked equal; a tree the check cannot judge (no point where
// both have a value) is drawn again, one whose values differ is listed and left out.
struct DrawnTrees
{
    std::vector<CorpusLine> lines;
    std::vector<int> depth, width;
    int differing = 0;
};

bool drawChecked(int kind, randomtrees::Grammar& g, int depth, int width, size_t lengthFrom, size_t lengthTo,
    DrawnTrees& out, Reference& ref, std::mt19937& rng)
{
    for (int attempt = 0; attempt < 400; ++attempt) {
        const std::string text = g.tree(depth, width);
        if (text.size() < lengthFrom || text.size() > lengthTo)
            continue;
        try {
            out.lines.push_back(readLineChecked(kind, text, treeSeed(), ref, rng));
            out.depth.push_back(depth);
            out.width.push_back(width);
            return true;
        } catch (const std::exception& problem) {
            const std::string why = problem.what();
            if (why.find("has another value") != std::string::npos && out.differing++ < 5)
                std::fprintf(stderr, "drawn tree left out: %s\n", why.c_str());
        }
    }
    return false;
}

// The trees of one kind: four for every depth 1..3 and width 2..4.
const DrawnTrees& drawnTrees(int kind)
{
    static std::map<int, DrawnTrees> drawn;
    auto found = drawn.find(kind);
    if (found != drawn.end())
        return found->second;
    DrawnTrees& trees = drawn[kind];
    randomtrees::Grammar g(kind, treeSeed() * 8u + quint32(kind));
    std::mt19937 rng(7);
    for (int depth = 1; depth <= 3; ++depth)
        for (int width = 2; width <= 4; ++width)
            for (int k = 0; k < 4; ++k)
                drawChecked(kind, g, depth, width, 1, 400, trees, reference(), rng);
    return trees;
}

// The trees of one kind at 100, 200, ... 600 characters of text (within a tenth), five at each.
const DrawnTrees& sizedTrees(int kind)
{
    static std::map<int, DrawnTrees> drawn;
    auto found = drawn.find(kind);
    if (found != drawn.end())
        return found->second;
    DrawnTrees& trees = drawn[kind];
    randomtrees::Grammar g(kind, treeSeed() * 8u + 5u + quint32(kind));
    std::mt19937 rng(11);
    for (size_t length = 100; length <= 600; length += 100)
        for (int k = 0; k < 5; ++k) {
            bool found = false;
            for (int tries = 0; tries < 20 && !found; ++tries)
                found = drawChecked(kind, g, g.in(2, 4), g.in(2, 6), length * 9 / 10, length * 11 / 10, trees,
                    reference(), rng);
        }
    return trees;
}

// Our time and theirs for one line, CPU seconds a call: the median of rounds windows, each of calls
// calls; a line of ours over 20 ms is timed once, so that a slow tree cannot stop the run.
std::pair<double, double> timeLine(int kind, KindOperation op, const CorpusLine& line, int rounds)
{
    Reference& ref = reference();
    FreshInputs fresh;
    fresh.refill(kind, line, ref, 2);
    const double once = cpuSecondsFor(1, [&] { runOurs(kind, op, line); });
    if (once > 20e-3) {
        fresh.refill(kind, line, ref, 1);
        return {once, cpuSecondsFor(1, [&] { runTheirs(kind, op, line, ref, fresh); })};
    }
    const int calls
        = callsFor([&] { runOurs(kind, op, line); }, [&] { runTheirs(kind, op, line, ref, fresh); });
    std::vector<double> ours, theirs;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(cpuSecondsFor(calls, [&] { runOurs(kind, op, line); }) / calls);
        if (op != KindRead)
            fresh.refill(kind, line, ref, calls);
        theirs.push_back(cpuSecondsFor(calls, [&] { runTheirs(kind, op, line, ref, fresh); }) / calls);
    }
    return {median(ours), median(theirs)};
}

// One kind and operation over the drawn trees and, as one input among them, the kind's lines of the
// fixed file.  Counters: ratio_drawn and ratio_file (sum of ours over sum of theirs), worst_line the
// largest ratio of one tree, over_2x and over_10x the trees that far behind, and ratio_depth1..3
// per depth; the worst trees on stderr.
void BM_DrawnTrees(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const KindOperation op = static_cast<KindOperation>(state.range(1));
    const DrawnTrees& trees = drawnTrees(kind);
    std::vector<CorpusLine> file;
    try {
        for (const CorpusLine& line : corpus(kind))
            if (line.corpusIndex == 0)
                file.push_back(line);
    } catch (const std::exception& problem) {
        state.SkipWithError(problem.what());
        for (auto _ : state) { }
        return;
    }
    const size_t n = trees.lines.size();
    std::vector<std::pair<double, double>> times(n), fileTimes(file.size());
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i)
            times[i] = timeLine(kind, op, trees.lines[i], 5);
        for (size_t i = 0; i < file.size(); ++i)
            fileTimes[i] = timeLine(kind, op, file[i], 5);
    }
    double ours = 0.0, theirs = 0.0, fileOurs = 0.0, fileTheirs = 0.0, worst = 0.0;
    double depthOurs[4] = {}, depthTheirs[4] = {};
    size_t worstAt = 0;
    int over2 = 0, over10 = 0;
    std::vector<std::pair<double, size_t>> behind;
    for (size_t i = 0; i < n; ++i) {
        const auto [o, t] = times[i];
        ours += o;
        theirs += t;
        depthOurs[trees.depth[i]] += o;
        depthTheirs[trees.depth[i]] += t;
        const double r = o / t;
        if (r > worst) {
            worst = r;
            worstAt = i;
        }
        over2 += r > 2.0;
        over10 += r > 10.0;
        behind.push_back({r, i});
    }
    for (const auto& [o, t] : fileTimes) {
        fileOurs += o;
        fileTheirs += t;
    }
    std::sort(behind.rbegin(), behind.rend());
    for (size_t k = 0; k < std::min<size_t>(3, behind.size()) && behind[k].first > 2.0; ++k) {
        const size_t i = behind[k].second;
        std::fprintf(stderr, "%s, %s: %10.2f us against %9.2f: %7.2fx  %s\n", kKindNames[kind],
            kKindOperationNames[op], 1e6 * times[i].first, 1e6 * times[i].second, behind[k].first,
            trees.lines[i].text.c_str());
    }
    state.counters["ratio_drawn"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["ratio_file"] = fileTheirs > 0.0 ? fileOurs / fileTheirs : 0.0;
    for (int d = 1; d <= 3; ++d)
        if (depthTheirs[d] > 0.0)
            state.counters["ratio_depth" + std::to_string(d)] = depthOurs[d] / depthTheirs[d];
    state.counters["worst_line"] = worst;
    state.counters["over_2x"] = over2;
    state.counters["over_10x"] = over10;
    state.counters["trees"] = double(n);
    state.counters["left_out"] = trees.differing;
    state.SetLabel(std::string(kKindNames[kind]) + ", " + kKindOperationNames[op]
        + (n ? "; worst " + trees.lines[worstAt].text : std::string()));
}

// Least-squares slope of log time over log characters.
double lengthSlope(const std::vector<std::pair<double, double>>& points)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [length, seconds] : points) {
        const double lx = std::log(length), ly = std::log(seconds);
        sx += lx;
        sy += ly;
        sxx += lx * lx;
        sxy += lx * ly;
    }
    const double n = double(points.size()), d = n * sxx - sx * sx;
    return d != 0.0 ? (n * sxy - sx * sy) / d : 0.0;
}

// The growth of one kind and operation from 100 to 600 characters: the slopes of log time over log
// length of the text, ours and the library's, and the ratio at the largest size.
void BM_DrawnGrowth(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const KindOperation op = static_cast<KindOperation>(state.range(1));
    const DrawnTrees& trees = sizedTrees(kind);
    const size_t n = trees.lines.size();
    std::vector<std::pair<double, double>> ours, theirs;
    double largestOurs = 0.0, largestTheirs = 0.0, worst = 0.0;
    for (auto _ : state) {
        ours.clear();
        theirs.clear();
        for (size_t i = 0; i < n; ++i) {
            const auto [o, t] = timeLine(kind, op, trees.lines[i], 3);
            const double length = double(trees.lines[i].text.size());
            ours.push_back({length, o});
            theirs.push_back({length, t});
            worst = std::max(worst, o / t);
            if (length >= 540.0) {
                largestOurs += o;
                largestTheirs += t;
            }
        }
    }
    state.counters["growth_ours"] = lengthSlope(ours);
    state.counters["growth_theirs"] = lengthSlope(theirs);
    state.counters["growth_gap"] = lengthSlope(ours) - lengthSlope(theirs);
    state.counters["ratio_at_600"] = largestTheirs > 0.0 ? largestOurs / largestTheirs : 0.0;
    state.counters["worst_line"] = worst;
    state.counters["trees"] = double(n);
    state.SetLabel(std::string(kKindNames[kind]) + ", " + kKindOperationNames[op]);
}

void drawnArguments(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < randomtrees::kKindCount; ++kind)
        for (int op = KindExpand; op <= KindEquality; ++op)
            b->Args({kind, op});
}

} // namespace

BENCHMARK(BM_DrawnTrees)->Apply(drawnArguments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnGrowth)->Apply(drawnArguments)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeacherCorpus)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KindCorpus)->Apply(kindCorpusArguments)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalingFamily)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
