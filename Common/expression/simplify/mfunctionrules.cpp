// Node rules for absolute values, greatest integers, counting functions, norms and exact
// trigonometric values, the steps the root and log rules are built from, and the tree-wide
// absolute-value operations that equation solving and graphing use.

#include "expression/mexpression.h"
#include "expression/mtermsteps.h"
#include "expression/mtreeedits.h"
#include "expression/simplify/mexactvalues.h"
#include "foundation/numbers/mnumeric.h"
#include "values/mtransformoptions.h"

#include <cmath>

namespace {

// The factored simplifier's child step; an illegal child makes the node illegal, as in the
// expanded one.
bool simplifyChildrenFactored(MExpression& node, MTransformOptions* options)
{
    if (!node.isLegal())
        return false;
    for (int i = 0; i < node.childCount(); ++i) {
        node.child(i)->simplifyFactored(options);
        if (!node.child(i)->isLegal()) {
            node.clear();
            return false;
        }
    }
    return true;
}

// The node becomes result but keeps reading its angles in its own unit.
void replaceKeepingUnit(MExpression& node, MExpression& result)
{
    const int unit = node.angleUnit();
    node.takeOver(result);
    node.setDisplayOption(unit, false);
    node.markRaw();
}

// The node takes over its only child, which is already simplified and keeps its normal-form state.
void becomeSimplifiedChild(MExpression& node)
{
    const int state = node.child(0)->normalFormState();
    node.hoistChild(0);
    node.setNormalFormState(state);
}

// The child's value with the sign made positive: the argument times -1, left for the caller to
// simplify.
void appendMinusOne(MExpression& e)
{
    e *= MExpression(-1);
    e.markRaw();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Absolute values

void MExpression::simplifyAbsA(MTransformOptions* options)
{
    if (m_kind != Absolute || childCount() != 1)
        return;
    collapseNestedAbs();
    // An even root counts as non-negative, but its simplified form may carry i (sqrt(-x) is
    // i sqrt(x)); the bars then stay, or the value would change.
    const bool nonNegative = child(0)->isNonNegative();
    if (!simplifyChildrenA(options))
        return;
    if (nonNegative && !child(0)->hasImaginary()) {
        becomeSimplifiedChild(*this);
        return;
    }
    double value = 0.0;
    if (!child(0)->evaluate(value)) {
        if (child(0)->isNonNegative())
            becomeSimplifiedChild(*this);
        return;
    }
    if (value < 0) {
        appendMinusOne(*child(0));
        child(0)->simplifyExpanded(options);
    }
    becomeSimplifiedChild(*this);
}

void MExpression::simplifyAbsB(MTransformOptions* options)
{
    if (m_kind != Absolute || childCount() != 1)
        return;
    collapseNestedAbs();
    // The factored product step already gathers equal factors into powers.
    if (!simplifyChildrenFactored(*this, options))
        return;
    double value = 0.0;
    if (child(0)->evaluate(value)) {
        if (value < 0) {
            appendMinusOne(*child(0));
            child(0)->simplifyExpanded(options);
        }
        becomeSimplifiedChild(*this);
    } else if (child(0)->isNonNegative()) {
        becomeSimplifiedChild(*this);
    }
}

void MExpression::collapseNestedAbs()
{
    // Each turn removes one level, so the loop ends.
    while (m_kind == Absolute && childCount() == 1 && child(0)->m_kind == Absolute)
        hoistChild(0);
}

void MExpression::removeAbsoluteValues()
{
    for (int i = 0; i < childCount(); ++i)
        child(i)->removeAbsoluteValues();
    if (m_kind == Absolute && childCount() == 1)
        hoistChild(0);
    markRaw();
}

bool MExpression::resolveAbsAt(char letter, double value)
{
    if (m_kind == Absolute && childCount() == 1) {
        double v = 0.0;
        if (!child(0)->evaluate(v, letter, value))
            return false;
        hoistChild(0);
        // Absolute values inside the argument have a sign at the point too; the caller wants none left.
        resolveAbsAt(letter, value);
        if (v < 0)
            appendMinusOne(*this);
        return true;
    }
    bool changed = false;
    for (int i = 0; i < childCount(); ++i)
        changed = child(i)->resolveAbsAt(letter, value) || changed;
    if (changed)
        markRaw();
    return changed;
}

// ---------------------------------------------------------------------------------------------
// Greatest integer, factorial, permutations, combinations, norm

bool MExpression::evaluateGreatestInteger()
{
    if (m_kind != GreatestInteger || childCount() != 1)
        return false;
    double value = 0.0;
    // Beyond the int range roundToInt saturates: such a value keeps its bracket rather than a
    // wrong integer.
    if (evaluate(value) && std::fabs(value) < 2147483647.0) {
        makeTermLeaf(MTerm(roundToInt(value)));
        return true;
    }
    if (child(0)->isIntegerValued()) {
        becomeSimplifiedChild(*this);
        return true;
    }
    return false;
}

void MExpression::simplifyGreatestIntegerA(MTransformOptions* options)
{
    if (simplifyChildrenA(options))
        evaluateGreatestInteger();
}

void MExpression::simplifyGreatestIntegerB(MTransformOptions* options)
{
    if (simplifyChildrenFactored(*this, options))
        evaluateGreatestInteger();
}

bool MExpression::foldFactorial()
{
    int n = 0;
    if (m_kind != Factorial || childCount() != 1 || !child(0)->toInteger(n))
        return false;
    // 0 stands for a bad argument or a value beyond 32 bits.
    const int value = factorial(n);
    if (value <= 0)
        return false;
    makeTermLeaf(MTerm(value));
    return true;
}

bool MExpression::foldPermutations()
{
    int n = 0, k = 0;
    if (m_kind != Permutations || childCount() != 2 || !child(0)->toInteger(n) || !child(1)->toInteger(k))
        return false;
    const int value = permutationCount(n, k);
    if (value <= 0)
        return false;
    makeTermLeaf(MTerm(value));
    return true;
}

bool MExpression::foldCombinations()
{
    int n = 0, k = 0;
    if (m_kind != Combinations || childCount() != 2 || !child(0)->toInteger(n) || !child(1)->toInteger(k))
        return false;
    const int value = binomial(n, k);
    if (value <= 0)
        return false;
    makeTermLeaf(MTerm(value));
    return true;
}

void MExpression::simplifyFactorialA(MTransformOptions* options)
{
    if (!foldFactorial())
        simplifyChildrenA(options);
}

void MExpression::simplifyFactorialB(MTransformOptions* options)
{
    if (!foldFactorial())
        simplifyChildrenFactored(*this, options);
}

void MExpression::simplifyPermutationsA(MTransformOptions* options)
{
    if (!foldPermutations())
        simplifyChildrenA(options);
}

void MExpression::simplifyPermutationsB(MTransformOptions* options)
{
    if (!foldPermutations())
        simplifyChildrenFactored(*this, options);
}

void MExpression::simplifyCombinationsA(MTransformOptions* options)
{
    if (!foldCombinations())
        simplifyChildrenA(options);
}

void MExpression::simplifyCombinationsB(MTransformOptions* options)
{
    if (!foldCombinations())
        simplifyChildrenFactored(*this, options);
}

bool MExpression::evaluateNorm()
{
    if (m_kind != Norm || childCount() != 1)
        return false;
    const int k = child(0)->m_kind;
    if (k != Vector2D && k != Vector3D)
        return false;
    // A vector node would hand over its magnitude, but the vector objects are not attached to
    // trees yet (the reader turns them into the illegal node), so a vector here carries nothing.
    return false;
}

void MExpression::simplifyNormA(MTransformOptions* options)
{
    bool applied = evaluateNorm();
    if (!applied) {
        if (!simplifyChildrenA(options))
            return;
        applied = evaluateNorm();
    }
    if (applied) {
        markRaw();
        simplifyExpanded(options);
    }
}

void MExpression::simplifyNormB(MTransformOptions* options)
{
    if (evaluateNorm()) {
        markRaw();
        simplifyFactored(options);
    } else {
        simplifyChildrenFactored(*this, options);
    }
}

// ---------------------------------------------------------------------------------------------
// Exact trigonometric values

void MExpression::simplifyTrigB()
{
    if (!isTrigKind() || childCount() != 1)
        return;
    if (!child(0)->isLegal()) {
        clear();
        return;
    }
    // Asked of this node, so that pi counts as a constant exactly when this node reads radians.
    if (!isConstantInAngleUnit())
        return;
    double angle = 0.0;
    if (!child(0)->evaluate(angle))
        return;
    if (m_angleUnit == Radians)
        angle = radiansToDegrees(angle);
    MExpression exact;
    if (!exactTrigValue(trigNameIndex(m_kind), exact, angle, true))
        return;
    // tan 90 and its kind come back as 1/0: the function is undefined there.
    double check = 0.0;
    if (!exact.isValid() || !exact.evaluate(check)) {
        clear();
        return;
    }
    replaceKeepingUnit(*this, exact);
}

void MExpression::simplifyInverseTrigB()
{
    if (!isInverseTrigKind() || childCount() != 1)
        return;
    if (!child(0)->isLegal()) {
        clear();
        return;
    }
    if (child(0)->hasVariables(false))
        return;
    double degrees = 0.0;
    if (!exactInverseTrig(trigNameIndex(m_kind), degrees, *child(0), nullptr))
        return;
    if (m_angleUnit == Degrees) {
        makeTermLeaf(MTerm(MNumber(degrees)));
    } else if (m_angleUnit == Radians) {
        MExpression angle = degreesAsPiMultiple(degrees);
        replaceKeepingUnit(*this, angle);
    }
}

// ---------------------------------------------------------------------------------------------
// Logs

bool MExpression::applyLogIdentities()
{
    if (m_kind != Log || childCount() != 2)
        return false;
    double base = 0.0, argument = 0.0;
    const bool badBase = child(0)->evaluate(base) && (approxEqual(base, 1.0, 4) || base <= 0);
    const bool badArgument = child(1)->evaluate(argument) && argument <= 0;
    if (badBase || badArgument) {
        clear();
        return true;
    }
    if (*child(1) == MExpression(1)) {
        makeTermLeaf(MTerm(0));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Roots

void MExpression::mergeNestedRoots(MTransformOptions* options)
{
    bool changed = false;
    // Each turn removes one level of nesting, so the loop ends.
    while (m_kind == Root && childCount() == 2 && child(1)->m_kind == Root && child(1)->childCount() == 2) {
        MExpression* inner = takeChild(1);
        *child(0) *= *inner->child(0);
        appendChild(inner->takeChild(1));
        delete inner;
        changed = true;
    }
    if (changed) {
        markRaw();
        simplifyExpanded(options);
    }
}

bool MExpression::applyRootIdentities(MTransformOptions* options)
{
    if (m_kind != Root || childCount() != 2)
        return false;
    const MExpression zero(0), one(1);
    if (*child(0) == zero) {
        clear();
        return true;
    }
    if (*child(0) == one) {
        hoistChild(1);
        simplifyExpanded(options);
        return true;
    }
    if (*child(1) == zero) {
        // A negative index puts the 0 in a denominator.
        double index = 0.0;
        if (child(0)->evaluate(index) && index < 0)
            clear();
        else
            makeTermLeaf(MTerm(0));
        return true;
    }
    if (*child(1) == one) {
        makeTermLeaf(MTerm(1));
        return true;
    }
    return false;
}

bool MExpression::splitRootOfQuotient(int mode, MTransformOptions* options)
{
    if (m_kind != Root || childCount() != 2)
        return false;
    // Worked on a copy: a radicand that does not turn out a quotient leaves the node as it was.
    MExpression radicand(*child(1));
    radicand.fractionLeavesToQuotients();
    if (radicand.m_kind != Quotient || radicand.childCount() != 2)
        return false;
    int index = 0;
    const bool even = child(0)->toInteger(index) && index % 2 == 0;
    MExpression* numerator = radicand.child(0);
    MExpression* denominator = radicand.child(1);
    // Under an even root the parts split only where the denominator is positive: -1/(5x) is
    // 1/(-5x), real for x < 0, not i/root(5x).  When neither part's sign is known the radicand is
    // a b^(n-1) / b^n, whose root is root(a b^(n-1)) / |b|.
    MExpression top, bottom;
    if (even && !denominator->isNonNegative() && !numerator->isNonNegative()) {
        if (numerator->isNonPositive() || denominator->isNonPositive()) {
            *numerator *= MExpression(-1);
            *denominator *= MExpression(-1);
            makeRoot(top, *child(0), *numerator);
            makeRoot(bottom, *child(0), *denominator);
        } else {
            MExpression raised(Power, new MExpression(*denominator), new MExpression(index - 1));
            raised.markRaw();
            MExpression merged = *numerator * raised;
            makeRoot(top, *child(0), merged);
            makeAbs(bottom, *denominator);
        }
    } else {
        makeRoot(top, *child(0), *numerator);
        makeRoot(bottom, *child(0), *denominator);
    }
    MExpression split(Quotient, new MExpression(std::move(top)), new MExpression(std::move(bottom)));
    split.markRaw();
    takeOver(split);
    if (mode == FactoredMode)
        simplifyFactored(options);
    else
        simplifyExpanded(options);
    return true;
}

void MExpression::extractRoot(
    int n, MExpression& outside, MExpression& inside, MTransformOptions* options) const
{
    MExpression copy(*this);
    if (copy.m_kind == TermLeaf) {
        extractTermRoot(copy.m_term, n, outside, inside, options);
        return;
    }
    int e = 0;
    // A negative exponent would give 1 outside and 1 inside: such powers stay whole under the root.
    if (n >= 1 && copy.m_kind == Power && copy.childCount() == 2 && copy.child(1)->toInteger(e) && e >= 0) {
        const MExpression& base = *copy.child(0);
        const int q = e / n;
        const int r = e % n;
        MExpression out = q <= 0 ? MExpression(1) : q == 1 ? MExpression(base) : base ^ MExpression(q);
        // An odd power of the base taken out of an even root keeps its sign only under bars.
        if (n % 2 == 0 && q % 2 != 0 && (!options || options->absForEvenRoots)) {
            MExpression bare(std::move(out));
            makeAbs(out, bare);
        }
        MExpression in = r <= 0 ? MExpression(1) : r == 1 ? MExpression(base) : base ^ MExpression(r);
        outside = std::move(out);
        inside = std::move(in);
        return;
    }
    outside = MExpression(1);
    inside = std::move(copy);
}

// ---------------------------------------------------------------------------------------------
// Signs

void MExpression::negateAndTransform(MTransformOp operation, MTransformOptions* options)
{
    *this *= MExpression(-1);
    markRaw();
    transform(operation, options);
}
