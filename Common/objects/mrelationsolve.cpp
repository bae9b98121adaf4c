// The equation solver, the isolation of one letter, the check of candidate roots, the values at
// which a side is undefined, and the linear inequality solver.
#include "expression/mquotientfolding.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mnumeric.h"
#include "objects/mbinaryrelation.h"
#include "objects/mexactdecimals.h"
#include "objects/mexpressionsolvers.h"
#include "objects/minequality.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"
#include "values/mvariablelist.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// An exact rational with 128-bit parts, the denominator positive; kept reduced by the steps that
// build it.
struct Ratio
{
    __int128 n = 0;
    __int128 d = 1;
};

__int128 gcd128(__int128 a, __int128 b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// What the exact elimination met: parts past 32 bits (the root then needs wide numbers) or past
// the bound of its 128-bit steps.  Per thread, reset before each elimination, which ends before
// any inner solve starts.
struct RatioReach
{
    bool wide = false;
    bool overflow = false;
};
thread_local RatioReach g_reach;

// False once a part leaves 62 bits, where the products of two parts and their sums still fit 128
// bits (the root, the last step, may take all 63); parts past 32 bits are noted, since only wide
// numbers hold them.
bool reduced(__int128 n, __int128 d, Ratio& out, __int128 kBound = __int128(1) << 62)
{
    constexpr __int128 kNarrow = std::numeric_limits<int>::max();
    if (d == 0)
        return false;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 g = gcd128(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    if (n < -kBound || n > kBound || d > kBound) {
        g_reach.overflow = true;
        return false;
    }
    if (n < -kNarrow || n > kNarrow || d > kNarrow)
        g_reach.wide = true;
    out = {n, d};
    return true;
}

bool addRatio(const Ratio& x, const Ratio& y, Ratio& out)
{
    return reduced(x.n * y.d + y.n * x.d, x.d * y.d, out);
}

bool multiplyRatio(const Ratio& x, const Ratio& y, Ratio& out)
{
    return reduced(x.n * y.n, x.d * y.d, out);
}

// The unreduced quotient of whole coefficients must fit 32 bits as well; fractions give the reduced
// root, which reduced() has bounded.
bool fitsWholeQuotient(const Ratio& la, const Ratio& lb, const Ratio& ra, const Ratio& rb)
{
    constexpr __int128 kBound = std::numeric_limits<int>::max();
    if (la.d != 1 || lb.d != 1 || ra.d != 1 || rb.d != 1)
        return true;
    const __int128 top = rb.n - lb.n, bottom = la.n - ra.n;
    return top >= -kBound && top <= kBound && bottom >= -kBound && bottom <= kBound;
}

// e as a x + b in one plain letter with exact rational a and b (parts within 62 bits), through sums,
// products with one factor holding the letter and quotients over a nonzero number; false for
// anything else: a letter below the bar, a power, a product of two terms with the letter, a
// constant, a decimal or another number.  Whole numbers throughout keep every denominator 1.
bool rationalLinear(const MExpression& e, char& letter, Ratio& a, Ratio& b)
{
    switch (e.kind()) {
    case MExpression::TermLeaf: {
        const MNumber& c = e.term().coefficientRef();
        if (c.isImaginary() || c.isUndefined())
            return false;
        Ratio value;
        qint64 wn = 0, wd = 1;
        if (c.kind() == MNumber::Integer)
            value = {c.integer(), 1};
        else if (c.isFractionKind()) {
            if (!reduced(c.numerator(), c.denominator(), value))
                return false;
        } else if (c.wholeValue(wn) || c.wideFraction(wn, wd)) {
            if (!reduced(wn, wd, value))
                return false;
        } else {
            return false;
        }
        const MVariableList& vars = e.term().variables();
        if (vars.count() == 0) {
            a = {};
            b = value;
            return true;
        }
        const MVariableEntry& v = vars.entryAt(0);
        if (vars.count() != 1 || v.hasSubscript() || v.exponent() != 1 || v.symbol() == 'e'
            || static_cast<unsigned char>(v.symbol()) == SymbolPi || (letter && v.symbol() != letter))
            return false;
        letter = v.symbol();
        a = value;
        b = {};
        return true;
    }
    case MExpression::Sum:
    case MExpression::Product: {
        if (e.childCount() == 0)
            return false;
        const bool sum = e.kind() == MExpression::Sum;
        Ratio ta, tb {sum ? 0 : 1, 1};
        for (int i = 0; i < e.childCount(); ++i) {
            Ratio ca, cb;
            if (!rationalLinear(*e.child(i), letter, ca, cb))
                return false;
            if (sum) {
                if (!addRatio(ta, ca, ta) || !addRatio(tb, cb, tb))
                    return false;
                continue;
            }
            if (ta.n != 0 && ca.n != 0)
                return false;
            Ratio p, q;
            if (!multiplyRatio(ta, cb, p) || !multiplyRatio(ca, tb, q) || !addRatio(p, q, ta)
                || !multiplyRatio(tb, cb, tb))
                return false;
        }
        a = ta;
        b = tb;
        return true;
    }
    case MExpression::Quotient: {
        if (e.childCount() != 2)
            return false;
        Ratio na, nb, da, db;
        if (!rationalLinear(*e.child(0), letter, na, nb) || !rationalLinear(*e.child(1), letter, da, db)
            || da.n != 0 || db.n == 0)
            return false;
        const Ratio inverse {db.n < 0 ? -db.d : db.d, db.n < 0 ? -db.n : db.n};
        return multiplyRatio(na, inverse, a) && multiplyRatio(nb, inverse, b);
    }
    default:
        return false;
    }
}

// Candidates whose substituted sides differ by this much are rejected; scaled by the size of the
// values, so a right root in the thousands is not lost to rounding.
constexpr double kCheckTolerance = 1e-11;
// More powers of the letter than any typed exponent holds; a bound on the division loop.
constexpr int kMaxLetterPower = 256;

MExpression letterExpression(char letter)
{
    return MExpression(MTerm(letter, 1));
}

bool hasVariableBesidesConstants(const MExpression& e)
{
    return e.variableCount(true, true) > 0;
}

// The roots of e in the domain, its own undefined points not taken out: where e is undefined, so is
// every expression it is part of, and those points are collected from e's own quotients.  Taking
// them out here would solve every inner denominator once more for each level above it.
bool rootsWithinDomain(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    MSolutionSet found;
    if (!MEquation(e, MExpression(0)).solve(found, domain, false))
        return false;
    if (domain && found.state() == MSolutionSet::List)
        return found.restrictToInterval(
            domain->low, domain->lowClosed != 0, domain->high, domain->highClosed != 0, out);
    out = found;
    return true;
}

// Where a denominator vanishes, and where base and exponent of a power both vanish (0^0); real
// points only (1/(x^2 + 1) is defined for every real x).
void collectUndefinedPoints(const MExpression& e, const MRealInterval* domain, MSolutionSet& out)
{
    if (e.kind() == MExpression::TermLeaf || !e.isLegal())
        return;
    for (int i = 0; i < e.childCount(); ++i)
        collectUndefinedPoints(*e.child(i), domain, out);
    MSolutionSet roots;
    if (e.kind() == MExpression::Quotient && e.childCount() == 2) {
        if (!hasVariableBesidesConstants(*e.child(1)) || !rootsWithinDomain(*e.child(1), roots, domain))
            return;
    } else if (e.kind() == MExpression::Power && e.childCount() == 2) {
        // A side without a variable cannot take part in 0^0 at one value of the letter.
        MSolutionSet exponentRoots;
        if (!hasVariableBesidesConstants(*e.child(0)) || !hasVariableBesidesConstants(*e.child(1))
            || !rootsWithinDomain(*e.child(0), roots, domain)
            || !rootsWithinDomain(*e.child(1), exponentRoots, domain))
            return;
        roots = intersection(roots, exponentRoots);
    } else {
        return;
    }
    roots.removeImaginary();
    out.addAll(roots);
}

// A sine or cosine of something with a variable, or any of the other four functions.
bool isTrigonometric(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::Sin:
    case MExpression::Cos:
        if (hasVariableBesidesConstants(e))
            return true;
        break;
    case MExpression::Tan:
    case MExpression::Cot:
    case MExpression::Sec:
    case MExpression::Csc:
        return true;
    default:
        break;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (isTrigonometric(*e.child(i)))
            return true;
    return false;
}

// The argument's value at a root, where it has one.
bool valueAt(const MExpression& argument, char letter, const MExpression& root, double& out)
{
    MExpression at(argument);
    at.substitute(letter, root, true);
    return !at.hasVariables(false) && at.evaluate(out) && std::isfinite(out);
}

// The sign the argument keeps on all the reals: 1 or -1, 0 when it changes sign or vanishes
// somewhere (or this cannot be told).
int constantSign(const MExpression& argument, char letter)
{
    MSolutionSet zeros;
    if (!MEquation(argument, MExpression(0)).solve(zeros, nullptr, false)
        || zeros.state() != MSolutionSet::List)
        return 0;
    zeros.removeImaginary();
    if (!zeros.isEmpty())
        return 0;
    // Without a real zero a continuous argument keeps the sign it has at any point.
    for (const int at : {0, 1, -1, 2, -2}) {
        double v = 0.0;
        if (valueAt(argument, letter, MExpression(at), v) && v != 0.0)
            return v > 0.0 ? 1 : -1;
    }
    return 0;
}

// The case of the bars that assumed the argument to have the given sign: the roots where it has
// that sign.  A case that holds for every real needs the sign everywhere; where the sign changes
// the answer is a half-line, which no solution set holds: false.
bool keepAssumedSign(MSolutionSet& roots, const MExpression& argument, char letter, int sign)
{
    if (roots.state() != MSolutionSet::List) {
        const int s = constantSign(argument, letter);
        if (s == 0)
            return false;
        if (s != sign)
            roots.clear();
        return true;
    }
    MSolutionSet wrongSign;
    MExpression root;
    for (int i = 0; roots.solutionAt(i, root); ++i) {
        double v = 0.0;
        // A root without a real value (complex, or a family) is left to the caller's check.
        if (valueAt(argument, letter, root, v) && sign * v < -kCheckTolerance * std::max(1.0, std::fabs(v)))
            wrongSign.addSolution(root, 1);
    }
    roots.removeAll(wrongSign);
    return true;
}

bool sidesAgree(const MExpression& left, const MExpression& right)
{
    if (left == right)
        return true;
    double a = 0.0;
    double b = 0.0;
    if (!left.evaluate(a) || !right.evaluate(b))
        return false;
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return withinTolerance(a, b, kCheckTolerance * scale);
}

// A factor base^n with a positive integer n stands for n equal factors: its roots count n times.
// times is 0 for an exponent too large for an int (x^2147483648): the roots are those of the base,
// their multiplicity cannot be written.
struct RepeatedFactor
{
    MExpression base;
    int times;
};

std::vector<RepeatedFactor> repeatedFactors(const std::vector<MExpression>& factors)
{
    std::vector<RepeatedFactor> out;
    for (const MExpression& f : factors) {
        int n = 0;
        double big = 0.0;
        if (f.kind() != MExpression::Power || f.childCount() != 2)
            out.push_back({f, 1});
        else if (f.child(1)->toInteger(n) && n >= 1)
            out.push_back({*f.child(0), n});
        else if (!f.child(1)->hasVariables(true) && f.child(1)->evaluate(big) && std::isfinite(big)
            && big > double(std::numeric_limits<int>::max()) && big == std::floor(big))
            out.push_back({*f.child(0), 0});
        else
            out.push_back({f, 1});
    }
    return out;
}

// a * b, or 0 when an int cannot hold it (or either is 0).
int multiplicityProduct(int a, int b)
{
    int product = 0;
    return a > 0 && b > 0 && !__builtin_mul_overflow(a, b, &product) ? product : 0;
}

// False when a multiplicity out of the int range would have to be recorded.
bool addRepeated(MSolutionSet& out, const MSolutionSet& roots, int times)
{
    if (times == 1 || roots.state() != MSolutionSet::List || !out.keepMultiplicities()) {
        if (times == 0 && out.keepMultiplicities() && roots.state() != MSolutionSet::List)
            return false;
        out.addAll(roots);
        return true;
    }
    MExpression value;
    int multiplicity = 1;
    for (int i = 0; roots.solutionAt(i, value, multiplicity); ++i) {
        const int m = multiplicityProduct(std::max(multiplicity, 1), times);
        if (m == 0)
            return false;
        out.addSolution(value, m);
    }
    return true;
}

} // namespace

bool solveRoots(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    MSolutionSet found;
    found.setKeepMultiplicities(out.keepMultiplicities());
    if (!MEquation(e, MExpression(0)).solve(found, domain, true))
        return false;
    // The equation solver restricts only general solutions to the domain.
    if (domain && found.state() == MSolutionSet::List) {
        MSolutionSet inside;
        if (!found.restrictToInterval(
                domain->low, domain->lowClosed != 0, domain->high, domain->highClosed != 0, inside))
            return false;
        found = inside;
    }
    out = found;
    return true;
}

MSolutionSet& undefinedPoints(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    out.clear();
    collectUndefinedPoints(e, domain, out);
    return out;
}

bool solveWithAbsoluteValue(const MExpression& e, MSolutionSet& out)
{
    MExpression bars;
    if (!e.findKind(MExpression::Absolute, bars, false) || bars.childCount() != 1)
        return false;
    const QByteArray letters = e.variableLetters(true, true);
    if (letters.size() != 1)
        return false;
    const MExpression argument(*bars.child(0));
    MSolutionSet work;
    work.setKeepMultiplicities(out.keepMultiplicities());
    for (const int sign : {1, -1}) {
        MExpression copy(e);
        copy.replaceAll(bars, sign > 0 ? argument : MExpression(-1) * argument);
        MSolutionSet part;
        part.setKeepMultiplicities(out.keepMultiplicities());
        // A case that cannot be solved may hold roots: the answer would be short of them.
        if (!MEquation(copy, MExpression(0)).solve(part, nullptr, false)
            || !keepAssumedSign(part, argument, letters.at(0), sign))
            return false;
        work.addAll(part);
    }
    out = work;
    return true;
}

bool MEquation::solve(MSolutionSet& out, const MRealInterval* domain, bool excludeUndefined) const
{
    // Exact fractions suit polynomial equations; a method that has no exact way (a fitted
    // exponential model such as 2155.3 = 98.2 * 1.0471^x) still solves in the typed decimals.
    MSolutionSet exact;
    exact.setKeepMultiplicities(out.keepMultiplicities());
    if (solveWith(exact, domain, excludeUndefined, true)) {
        out = exact;
        return true;
    }
    return solveWith(out, domain, excludeUndefined, false);
}

bool MEquation::solveWith(
    MSolutionSet& out, const MRealInterval* domain, bool excludeUndefined, bool exactDecimals) const
{
    // The inner solves (undefined points, cases, isolated powers) share the outermost one's budget.
    const MWorkBudget budget;
    if (!budget.ok() || isIllegal())
        return false;
    MSolutionSet work;
    MSolutionSet rejected;
    work.setKeepMultiplicities(out.keepMultiplicities());
    rejected.setKeepMultiplicities(out.keepMultiplicities());

    MExpression d = m_left - m_right;
    // Counted before simplifying: x + 1 = x + 1 still has its one variable.
    if (d.variableCount(true, true) != 1)
        return false;
    out.clear();
    // From here a refusal leaves a cleared or partial set: marked, so that it never reads as the
    // solutions (an empty one as "NO SOLUTIONS").
    struct RefusedUnlessSolved
    {
        MSolutionSet& set;
        bool solved = false;
        ~RefusedUnlessSolved()
        {
            if (!solved)
                set.markRefused();
        }
    } refusal {out};
    // Typed decimals name fractions: 0.3x = 1 has the root 10/3, not a rounded one.
    // Rational multiples of one letter and numbers, as the topics' linear equations hold them (x/4 + 3
    // = 5 too): the one root comes from the collected coefficients by exact elimination, as the one
    // linear factor of the factored form would give it, without simplifying either side.
    {
        char letter = 0;
        Ratio la, lb, ra, rb, top, bottom;
        g_reach = {};
        const bool linear = rationalLinear(m_left, letter, la, lb) && rationalLinear(m_right, letter, ra, rb)
            && addRatio(rb, {-lb.n, lb.d}, top) && addRatio(la, {-ra.n, ra.d}, bottom) && bottom.n != 0
            && reduced(top.n * bottom.d, top.d * bottom.n, top, std::numeric_limits<qint64>::max());
        // Exact numbers past what 128-bit steps hold: the other methods would go on in doubles and
        // pass a rounded root off as exact, so the equation is refused.
        if (!linear && g_reach.overflow)
            return false;
        if (linear && g_reach.wide) {
            // The root of wide numbers: a whole number, or the quotient of two, both exact; a root
            // within 32 bits is the fraction it always was.
            constexpr __int128 kNarrow = std::numeric_limits<int>::max();
            MExpression value(MNumber::wholeNumber(qint64(top.n)));
            if (top.d != 1 && top.n >= -kNarrow && top.n <= kNarrow && top.d <= kNarrow) {
                value = MExpression(int(top.n)) / MExpression(int(top.d));
                value.transform(MTransformOp::ExpandedForm);
            } else if (top.d != 1) {
                value = MExpression(MExpression::Quotient, new MExpression(std::move(value)),
                    new MExpression(MNumber::wholeNumber(qint64(top.d))));
            }
            work.addSolution(value, 1);
            out.addAll(work);
            if (excludeUndefined)
                out.removeAll(excludedValues());
            refusal.solved = budget.ok();
            return refusal.solved;
        }
        if (linear && fitsWholeQuotient(la, lb, ra, rb)) {
            // Whole coefficients give the quotient unreduced, as it always did; the expanded form
            // reduces it either way.
            const bool whole = la.d == 1 && lb.d == 1 && ra.d == 1 && rb.d == 1;
            MExpression value = whole ? MExpression(int(rb.n - lb.n)) / MExpression(int(la.n - ra.n))
                                      : MExpression(int(top.n)) / MExpression(int(top.d));
            value.transform(MTransformOp::ExpandedForm);
            if (value.isValid()) {
                work.addSolution(value, 1);
                out.addAll(work);
                if (excludeUndefined)
                    out.removeAll(excludedValues());
                refusal.solved = budget.ok();
                return refusal.solved;
            }
        }
    }
    if (exactDecimals)
        makeDecimalsExact(d);
    foldDeepQuotients(d);
    d.transform(MTransformOp::FactoredForm);
    if (!budget.ok())
        return false;
    if (d.kind() == MExpression::Quotient && d.childCount() == 2) {
        // The zeros of the denominator leave with the undefined values below.
        MExpression numerator(*d.child(0));
        d = std::move(numerator);
    }

    // Walks the factors; false when one of them has no method.
    const auto walkFactors = [&]() -> bool {
        std::vector<MExpression> factors;
        d.factors(factors);
        const bool degrees = m_left.angleUnit() == MExpression::Degrees && m_right.angleUnit() != 0;
        for (const RepeatedFactor& repeated : repeatedFactors(factors)) {
            const MExpression& f = repeated.base;
            work.clear();
            // Pi and e count as numbers: pi x = 1 is linear in x.
            const int k = f.degree(true, true);
            if (k == 0)
                continue;
            if (k == 1) {
                // A factor the linear solver cannot take must not pass for one without roots.
                if (solveLinear(f, work) == 0)
                    return false;
                if (!addRepeated(out, work, repeated.times))
                    return false;
                continue;
            }
            if (k == 2) {
                if (!solveQuadratic(f, work))
                    return false;
                if (!addRepeated(out, work, repeated.times))
                    return false;
                continue;
            }
            if (k > 2 && f.kind() == MExpression::TermLeaf) {
                const int m = multiplicityProduct(k, repeated.times);
                if (m == 0 && out.keepMultiplicities())
                    return false;
                out.addSolution(MExpression(0), m);
                continue;
            }
            if (k > 2 && f.countTerms() == 2) {
                if (!solveBinomial(f, work))
                    return false;
                if (!addRepeated(out, work, repeated.times))
                    return false;
                continue;
            }
            MExpression node;
            bool solved = false;
            if (f.findKind(MExpression::Log, node, true) && node.variableCount(true, true) > 0)
                solved = solveLogarithmic(f, work);
            else if (f.findKind(MExpression::Power, node, true))
                solved = solveExponential(f, work);
            else if (f.findKind(MExpression::Root, node, true))
                solved = solveRadical(f, work);
            else if (f.findKind(MExpression::Absolute, node, true))
                solved = solveWithAbsoluteValue(f, work);
            else if (isTrigonometric(f)) {
                if (!solveTrigonometric(f, work, degrees))
                    return false;
                if (domain)
                    work.restrictToInterval(
                        domain->low, domain->lowClosed != 0, domain->high, domain->highClosed != 0);
                // A general solution such as 30 + 360n cannot be put in; only plain values are checked.
                MSolutionSet plain;
                MExpression value;
                for (int i = 0; work.solutionAt(i, value); ++i)
                    if (value.variableCount(true, true) == 0)
                        plain.append(value, 1);
                checkSolutions(plain, rejected);
                work.removeAll(rejected);
                if (!addRepeated(out, work, repeated.times))
                    return false;
                continue;
            } else
                return false;
            if (!solved)
                return false;
            // Squaring, exponentiating and dropping bars can bring in roots of another equation.
            checkSolutions(work, rejected);
            work.removeAll(rejected);
            if (!addRepeated(out, work, repeated.times))
                return false;
        }
        return true;
    };
    if (!walkFactors()) {
        // a x^n + c whose factors over the rationals leave one of degree 3 or more without a method
        // (x^5 - 243 = (x - 3)(x^4 + 3x^3 + ...)): its real roots are the n-th roots.
        MExpression binomial(m_left - m_right);
        makeDecimalsExact(binomial);
        binomial.transform(MTransformOp::ExpandedForm);
        MSolutionSet roots;
        if (!budget.ok() || !solveBinomial(binomial, roots))
            return false;
        out.clear();
        out.addAll(roots);
    }
    if (d == MExpression(0))
        out.setState(MSolutionSet::AllReals);
    if (excludeUndefined)
        out.removeAll(excludedValues());
    // Spent anywhere below, the set may lack roots or excluded values: refuse it.
    refusal.solved = budget.ok();
    return refusal.solved;
}

int MEquation::solveFor(char letter, MEquation& out, MTransformOp operation) const
{
    MExpression l(m_left);
    MExpression r(m_right);
    makeDecimalsExact(l);
    makeDecimalsExact(r);
    l.transform(MTransformOp::ExpandedForm);
    r.transform(MTransformOp::ExpandedForm);
    // Cross-multiplied: nL / dL = nR / dR becomes nL dR = dL nR.
    MExpression nl = l;
    MExpression dl(1);
    MExpression nr = r;
    MExpression dr(1);
    if (l.kind() == MExpression::Quotient && l.childCount() == 2) {
        nl = *l.child(0);
        dl = *l.child(1);
    }
    if (r.kind() == MExpression::Quotient && r.childCount() == 2) {
        nr = *r.child(0);
        dr = *r.child(1);
    }
    MExpression g = nl * dr - dl * nr;
    g.transform(MTransformOp::ExpandedForm);
    MExpression withLetter;
    MExpression rest;
    if (!g.hasVariable(letter) || !g.splitByVariable(letter, withLetter, rest))
        return 0;
    const MTerm divisor(letter, 1);
    MExpression cofactor;
    if (!withLetter.divideTermsBy(divisor, cofactor))
        return 0;
    int k = 1;
    MExpression next;
    while (k < kMaxLetterPower && cofactor.divideTermsBy(divisor, next)) {
        cofactor = std::move(next);
        ++k;
    }
    // Two powers of the letter, as in 3x + 2x^2, leave it in the cofactor.
    if (cofactor.hasVariable(letter))
        return 0;
    MExpression right = rest / cofactor;
    right.transform(operation);
    MExpression left(MExpression::Power, new MExpression(letterExpression(letter)), new MExpression(k));
    left.transform(MTransformOp::ExpandedForm);
    out.setSides(left, right);
    return 1;
}

bool MEquation::checkSolutions(const MSolutionSet& candidates, MSolutionSet& rejected) const
{
    rejected.clear();
    const MSolutionSet copy(candidates);
    if (copy.state() != MSolutionSet::List || variableCount(true, true) != 1)
        return false;
    const char letter = variableLetters(true, true).at(0);
    for (int i = 0; i < copy.count(); ++i) {
        const MExpression& c = *copy.solution(i);
        MExpression left(m_left);
        MExpression right(m_right);
        left.substitute(letter, c, true);
        right.substitute(letter, c, true);
        if (!sidesAgree(left, right))
            rejected.addSolution(c, 1);
    }
    return true;
}

MSolutionSet MEquation::excludedValues() const
{
    MSolutionSet out;
    MSolutionSet right;
    undefinedPoints(m_left, out, nullptr);
    out.addAll(undefinedPoints(m_right, right, nullptr));
    return out;
}

bool MInequality::solve(MInequality& out) const
{
    MExpression d = m_left - m_right;
    if (d.variableCount(true, true) != 1)
        return false;
    const QByteArray letters = variableLetters(true, true);
    makeDecimalsExact(d);
    d.transform(MTransformOp::ExpandedForm);
    bool flip = false;
    if (d.kind() == MExpression::Quotient && d.childCount() == 2) {
        const MExpression& denominator = *d.child(1);
        if (hasVariableBesidesConstants(denominator))
            return false;
        // Multiplying through by a negative denominator turns the relation round.
        double value = 0.0;
        if (!denominator.evaluate(value) || value == 0.0)
            return false;
        flip = value < 0.0;
        MExpression numerator(*d.child(0));
        d = std::move(numerator);
    }
    if (d.degree(true, true) != 1)
        return false;
    MSolutionSet scratch;
    const int r = solveLinear(d, scratch);
    MExpression solution;
    if (r == 0 || !scratch.solutionAt(0, solution))
        return false;
    out = MInequality(MExpression(letters.constData()), m_relation, solution);
    out.m_relation = m_relation;
    if ((r == 2) != flip)
        out.reverse();
    return true;
}
