// The equation solver, the isolation of one letter, the check of candidate roots, the values at
// which a side is undefined, and the linear inequality solver.
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mnumeric.h"
#include "objects/mbinaryrelation.h"
#include "objects/mexpressionsolvers.h"
#include "objects/minequality.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"
#include "values/mterm.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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

// The roots of e = 0 with the values where e is undefined taken out.
MSolutionSet rootsOf(const MExpression& e, const MRealInterval* domain)
{
    MSolutionSet roots;
    MEquation(e, MExpression(0)).solve(roots, domain, true);
    return roots;
}

// Where a denominator vanishes, and where base and exponent of a power both vanish (0^0).
void collectUndefinedPoints(const MExpression& e, const MRealInterval* domain, MSolutionSet& out)
{
    if (e.kind() == MExpression::TermLeaf || !e.isLegal())
        return;
    for (int i = 0; i < e.childCount(); ++i)
        collectUndefinedPoints(*e.child(i), domain, out);
    if (e.kind() == MExpression::Quotient && e.childCount() == 2) {
        if (hasVariableBesidesConstants(*e.child(1)))
            out.addAll(rootsOf(*e.child(1), domain));
    } else if (e.kind() == MExpression::Power && e.childCount() == 2) {
        // A side without a variable cannot take part in 0^0 at one value of the letter.
        if (hasVariableBesidesConstants(*e.child(0)) && hasVariableBesidesConstants(*e.child(1)))
            out.addAll(intersection(rootsOf(*e.child(0), domain), rootsOf(*e.child(1), domain)));
    }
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

// Both signs of the first absolute value in turn; each case's roots are checked by the caller.
bool solveAbsoluteValue(const MExpression& f, MSolutionSet& out)
{
    MExpression bars;
    if (!f.findKind(MExpression::Absolute, bars, false) || bars.childCount() != 1)
        return false;
    const MExpression argument(*bars.child(0));
    MSolutionSet work;
    work.setKeepMultiplicities(out.keepMultiplicities());
    bool solved = false;
    for (const MExpression& replacement : {argument, MExpression(-1) * argument}) {
        MExpression copy(f);
        copy.replaceAll(bars, replacement);
        MSolutionSet part;
        if (MEquation(copy, MExpression(0)).solve(part, nullptr, false)) {
            work.addAll(part);
            solved = true;
        }
    }
    if (solved)
        out = work;
    return solved;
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
        if (f.kind() == MExpression::Power && f.childCount() == 2 && f.child(1)->toInteger(n) && n >= 1)
            out.push_back({*f.child(0), n});
        else
            out.push_back({f, 1});
    }
    return out;
}

void addRepeated(MSolutionSet& out, const MSolutionSet& roots, int times)
{
    if (times == 1 || roots.state() != MSolutionSet::List) {
        out.addAll(roots);
        return;
    }
    MExpression value;
    int multiplicity = 1;
    for (int i = 0; roots.solutionAt(i, value, multiplicity); ++i)
        out.addSolution(value, std::max(multiplicity, 1) * times);
}

} // namespace

bool MEquation::solve(MSolutionSet& out, const MRealInterval* domain, bool excludeUndefined) const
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
    d.transform(MTransformOp::FactoredForm);
    if (!budget.ok())
        return false;
    if (d.kind() == MExpression::Quotient && d.childCount() == 2) {
        // The zeros of the denominator leave with the undefined values below.
        MExpression numerator(*d.child(0));
        d = std::move(numerator);
    }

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
            addRepeated(out, work, repeated.times);
            continue;
        }
        if (k == 2) {
            if (!solveQuadratic(f, work))
                return false;
            addRepeated(out, work, repeated.times);
            continue;
        }
        if (k > 2 && f.kind() == MExpression::TermLeaf) {
            out.addSolution(MExpression(0), k * repeated.times);
            continue;
        }
        if (k > 2 && f.countTerms() == 2) {
            if (!solveBinomial(f, work))
                return false;
            addRepeated(out, work, repeated.times);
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
            solved = solveAbsoluteValue(f, work);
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
            addRepeated(out, work, repeated.times);
            continue;
        } else
            return false;
        if (!solved)
            return false;
        // Squaring, exponentiating and dropping bars can bring in roots of another equation.
        checkSolutions(work, rejected);
        work.removeAll(rejected);
        addRepeated(out, work, repeated.times);
    }
    if (d == MExpression(0))
        out.setState(MSolutionSet::AllReals);
    if (excludeUndefined)
        out.removeAll(excludedValues());
    // Spent anywhere below, the set may lack roots or excluded values: refuse it.
    return budget.ok();
}

int MEquation::solveFor(char letter, MEquation& out, MTransformOp operation) const
{
    MExpression l(m_left);
    MExpression r(m_right);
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
    collectUndefinedPoints(m_left, nullptr, out);
    collectUndefinedPoints(m_right, nullptr, out);
    return out;
}

bool MInequality::solve(MInequality& out) const
{
    MExpression d = m_left - m_right;
    if (d.variableCount(true, true) != 1)
        return false;
    const QByteArray letters = variableLetters(true, true);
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
