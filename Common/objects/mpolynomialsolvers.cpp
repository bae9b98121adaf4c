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
#include <vector>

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

// The coefficients of the given degrees, none of which may hold the variable.  Pi and e are read as
// numbers, as the degree reads them: with e as a letter, e x^2 would have the coefficient 1.  A factor
// as the factored form leaves it (x - ((x - 3)/2)^2) may hide its coefficients in an unexpanded term:
// it is read again multiplied out.  False when even that leaves the variable in a coefficient.
bool readCoefficients(const MExpression& e, const std::vector<int>& degrees, std::vector<MExpression>& out)
{
    const auto read = [&](const MExpression& from) {
        out.assign(degrees.size(), MExpression());
        for (size_t i = 0; i < degrees.size(); ++i) {
            from.coefficientOfDegree(out[i], degrees[i], true, true);
            if (out[i].variableCount(true, true) > 0)
                return false;
        }
        return true;
    };
    if (read(e))
        return true;
    MExpression expanded(e);
    expanded.transform(MTransformOp::ExpandedForm);
    // Multiplied out over a positive constant denominator: the numerator has the same roots, and the
    // sign of its leading coefficient is the factor's.
    double denominator = 0.0;
    if (expanded.kind() == MExpression::Quotient && expanded.childCount() == 2
        && !expanded.child(1)->hasVariables(true) && expanded.child(1)->evaluate(denominator)
        && denominator > 0.0) {
        MExpression numerator(*expanded.child(0));
        expanded = std::move(numerator);
    }
    return expanded.isValid() && isSumOrLeaf(expanded) && read(expanded);
}

// Most copies a power of a factor is written as; a larger exponent stays one power factor.
constexpr int kMaxRepeatedFactors = 64;

bool listUndefinedPoints(const MExpression& e, MSolutionSet& out, const MRealInterval* domain);

// Common zeros of a power's base and exponent (0^0), the zeros of a denominator; false when some
// cannot be listed.
bool undefinedPointsOfNode(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    if (e.kind() == MExpression::Quotient && e.childCount() == 2
        && e.child(1)->variableCount(true, true) == 1) {
        MSolutionSet zeros;
        if (!solveRoots(*e.child(1), zeros, domain) || zeros.state() != MSolutionSet::List)
            return false;
        out.addAll(zeros);
    }
    if (e.kind() == MExpression::Power && e.childCount() == 2 && e.child(0)->variableCount(true, true) == 1
        && e.child(1)->variableCount(true, true) == 1) {
        MSolutionSet baseZeros, exponentZeros;
        if (!solveRoots(*e.child(0), baseZeros, domain) || !solveRoots(*e.child(1), exponentZeros, domain)
            || baseZeros.state() != MSolutionSet::List || exponentZeros.state() != MSolutionSet::List)
            return false;
        out.addAll(intersection(baseZeros, exponentZeros));
    }
    return true;
}

// As undefinedPoints, but false when some of the points cannot be listed.
bool listUndefinedPoints(const MExpression& e, MSolutionSet& out, const MRealInterval* domain)
{
    if (e.kind() == MExpression::TermLeaf)
        return true;
    if (!undefinedPointsOfNode(e, out, domain))
        return false;
    for (int i = 0; i < e.childCount(); ++i) {
        if (!listUndefinedPoints(*e.child(i), out, domain))
            return false;
    }
    return true;
}

} // namespace

int solveLinear(const MExpression& e, MSolutionSet& out)
{
    if (!isSumOrLeaf(e) || e.degree(true, true) != 1)
        return 0;
    std::vector<MExpression> c;
    if (!readCoefficients(e, {0, 1}, c))
        return 0;
    MExpression& c0 = c[0];
    MExpression& c1 = c[1];
    if (!addIfValid(out, (-c0) / c1))
        return 0;
    c1.simplifyExpanded(nullptr);
    const bool negative = c1.kind() == MExpression::TermLeaf && c1.term().isConstant(true, true)
        && c1.term().coefficientRef().isReal() && c1.term().coefficientRef().isNegative();
    return negative ? 2 : 1;
}

bool solveQuadratic(const MExpression& e, MSolutionSet& out)
{
    if (!isSumOrLeaf(e) || e.degree(true, true) != 2)
        return false;
    std::vector<MExpression> coefficients;
    if (!readCoefficients(e, {0, 1, 2}, coefficients))
        return false;
    MExpression& c = coefficients[0];
    MExpression& b = coefficients[1];
    MExpression& a = coefficients[2];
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
    const int d0 = e.child(0)->degree(true, true);
    const int d1 = e.child(1)->degree(true, true);
    const int n = std::max(d0, d1);
    if (std::min(d0, d1) != 0 || n < 1)
        return false;
    std::vector<MExpression> coefficients;
    if (!readCoefficients(e, {0, n}, coefficients))
        return false;
    const MExpression& c = coefficients[0];
    const MExpression& a = coefficients[1];
    // x^n = a negative number has no real root for even n; root(100, -3) would pass for one.
    double value = 0.0;
    const MExpression power = (-c) / a;
    if (n % 2 == 0 && !power.hasVariables(true) && power.evaluate(value) && value < 0.0)
        return true;
    MExpression r;
    makeRoot(r, MExpression(n), power);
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
    if (m.variableCount(true, true) == 1 && !solveRoots(m, z, domain))
        return false;
    if (z.state() != MSolutionSet::List)
        return false;
    MSolutionSet u;
    if (!listUndefinedPoints(e, u, domain) || u.state() != MSolutionSet::List)
        return false;
    if (z.isEmpty() && u.isEmpty())
        return true;

    MSolutionSet zn;
    if (n.variableCount(true, true) > 0 && !solveRoots(n, zn, domain)) {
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
