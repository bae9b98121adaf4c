// The exact solvers of linear, quadratic and two-term polynomials, and the discontinuities of a
// function.  Solutions are built with the arithmetic builders and brought to the expanded normal
// form (ExpandedForm); nothing here searches numerically.
#include "objects/mexpressionsolvers.h"

#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "expression/simplify/mworkbudget.h"
#include "objects/mbinaryrelation.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"
#include "values/msymbolcode.h"

#include <algorithm>

namespace {

// The solution, unless it came out illegal (a zero leading coefficient divides by 0).
bool addIfValid(MSolutionSet& out, MExpression value)
{
    value.transform(MTransformOp::ExpandedForm);
    if (!value.isValid())
        return false;
    out.addSolution(value, 1);
    return true;
}

bool isSumOrLeaf(const MExpression& e)
{
    return e.kind() == MExpression::Sum || e.kind() == MExpression::TermLeaf;
}

// Most copies a power of a factor is written as; a larger exponent stays one power factor.
constexpr int kMaxRepeatedFactors = 64;

// The roots of e = 0, restricted to the domain when one is given: false when they cannot be found.
bool solveZero(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    MSolutionSet found;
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

bool undefinedPoints(const MExpression& e, MSolutionSet& out, const MRealInterval* domain);

// Common zeros of a power's base and exponent (0^0), the zeros of a denominator; false when some
// cannot be listed.
bool undefinedPointsOfNode(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    if (e.kind() == MExpression::Quotient && e.childCount() == 2
        && e.child(1)->variableCount(true, true) == 1) {
        MSolutionSet zeros;
        if (!solveZero(*e.child(1), zeros, domain) || zeros.state() != MSolutionSet::List)
            return false;
        out.addAll(zeros);
    }
    if (e.kind() == MExpression::Power && e.childCount() == 2 && e.child(0)->variableCount(true, true) == 1
        && e.child(1)->variableCount(true, true) == 1) {
        MSolutionSet baseZeros, exponentZeros;
        if (!solveZero(*e.child(0), baseZeros, domain) || !solveZero(*e.child(1), exponentZeros, domain)
            || baseZeros.state() != MSolutionSet::List || exponentZeros.state() != MSolutionSet::List)
            return false;
        out.addAll(intersection(baseZeros, exponentZeros));
    }
    return true;
}

bool undefinedPoints(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    if (e.kind() == MExpression::TermLeaf)
        return true;
    if (!undefinedPointsOfNode(e, out, domain))
        return false;
    for (int i = 0; i < e.childCount(); ++i) {
        if (!undefinedPoints(*e.child(i), out, domain))
            return false;
    }
    return true;
}

} // namespace

int solveLinear(const MExpression& e, MSolutionSet& out)
{
    if (!isSumOrLeaf(e) || e.degree(false, false) != 1)
        return 0;
    MExpression c0, c1;
    e.coefficientOfDegree(c0, 0, true, true);
    e.coefficientOfDegree(c1, 1, true, true);
    if (!addIfValid(out, (-c0) / c1))
        return 0;
    c1.simplifyExpanded(nullptr);
    const bool negative = c1.kind() == MExpression::TermLeaf && c1.term().isConstant(true, true)
        && c1.term().coefficientRef().isReal() && c1.term().coefficientRef().isNegative();
    return negative ? 2 : 1;
}

bool solveQuadratic(const MExpression& e, MSolutionSet& out)
{
    if (!isSumOrLeaf(e) || e.degree(false, false) != 2)
        return false;
    MExpression c, b, a;
    e.coefficientOfDegree(c, 0, false, false);
    e.coefficientOfDegree(b, 1, false, false);
    e.coefficientOfDegree(a, 2, false, false);
    c.normalizeTree();
    b.normalizeTree();
    a.normalizeTree();
    MExpression d = b * b - (MExpression(4) * a) * c;
    d.simplifyExpanded(nullptr);
    MExpression root;
    makeRoot(root, MExpression(2), d);
    const MExpression twoA = MExpression(2) * a;
    MSolutionSet found(out);
    if (!addIfValid(found, (-b + root) / twoA) || !addIfValid(found, (-b - root) / twoA))
        return false;
    out = found;
    return true;
}

bool solveBinomial(const MExpression& e, MSolutionSet& out)
{
    if (e.kind() != MExpression::Sum || e.childCount() < 2 || e.countTerms() != 2)
        return false;
    const int d0 = e.child(0)->degree(false, false);
    const int d1 = e.child(1)->degree(false, false);
    const int n = std::max(d0, d1);
    if (std::min(d0, d1) != 0 || n < 1)
        return false;
    MExpression c, a;
    e.coefficientOfDegree(c, 0, false, false);
    e.coefficientOfDegree(a, n, false, false);
    MExpression r;
    makeRoot(r, MExpression(n), (-c) / a);
    r.transform(MTransformOp::ExpandedForm);
    if (!r.isValid())
        return false;
    MSolutionSet found(out);
    found.addSolution(r, 1);
    if (n % 2 == 0 && !addIfValid(found, -r))
        return false;
    out = found;
    return true;
}

bool findDiscontinuities(
    const MExpression& e, MSolutionSet& removable, MSolutionSet& nonRemovable, const MRealInterval* domain)
{
    // One budget for every denominator solved below.
    const MWorkBudget budget;
    double constant = 0.0;
    if (e.evaluate(constant))
        return true;
    MExpression f(e);
    f.transform(MTransformOp::FactoredForm);
    MExpression n, m;
    splitFraction(f, n, m);

    MSolutionSet z;
    if (m.variableCount(true, true) == 1 && !solveZero(m, z, domain))
        return false;
    if (z.state() != MSolutionSet::List)
        return false;
    MSolutionSet u;
    if (!undefinedPoints(e, u, domain) || u.state() != MSolutionSet::List)
        return false;
    if (z.isEmpty() && u.isEmpty())
        return true;

    MSolutionSet zn;
    if (n.variableCount(true, true) > 0 && !solveZero(n, zn, domain)) {
        // The numerator has no solver: test each undefined point in it.
        zn.clear();
        const MSolutionSet points = z.unionWith(u);
        for (int i = 0; i < points.count(); ++i) {
            MExpression at = n.applyTo(*points.solution(i));
            at.transform(MTransformOp::ExpandedForm);
            if (at.equalsInteger(0))
                zn.addSolution(*points.solution(i), 1);
        }
    }
    if (zn.state() != MSolutionSet::List)
        return false;

    zn.removeImaginary();
    z.removeImaginary();
    u.removeImaginary();
    z = intersection(z, u);
    nonRemovable = z.difference(zn);
    removable = u.difference(nonRemovable);
    nonRemovable.setDisplayText("None");
    removable.setDisplayText("None");
    return budget.ok();
}
