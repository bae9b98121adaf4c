// Cancelling factors across the fraction bar by their exponents, and reducing the coefficients of a
// quotient.

#include "expression/simplify/mquotientpasses.h"

#include "values/msymbolcode.h"
#include "values/mtransformoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

using namespace passsteps;

namespace {

// Cases one cancellation may carry out in one quotient; each one shrinks the lists or a term, so
// this only guards against a rule that would not.
constexpr int kMaxCancellations = 10000;

// ---------------------------------------------------------------------------------------------
// Cancellation helpers

// exponent of power becomes first - second (both copied), transformed with the pass's operation.
void setExponentDifference(MExpression& power, const MExpression& first, const MExpression& second,
    MTransformOp operation, MTransformOptions* options)
{
    auto* difference = new MExpression(first - second);
    difference->flatten();
    difference->transform(operation, options);
    power.replaceChild(1, difference);
    power.markRaw();
}

// Only the parity of the sign counter matters; |INT_MIN| and long sums would overflow.
int parityOf(const MExpression& e)
{
    int n = 0;
    return e.toInteger(n) ? (n & 1) : 0;
}

bool isIntegerLeaf(const MExpression& e)
{
    int n = 0;
    return e.toInteger(n);
}

// The lists after the cases: x^1 becomes x, 1 and x^0 (x not 0) go.
void cleanFactorList(MPointerArray<MExpression>& list)
{
    for (int i = list.count() - 1; i >= 0; --i) {
        MExpression* f = list.at(i);
        if (isPower(f) && f->child(1)->equalsInteger(1)) {
            MExpression* base = f->takeChild(0);
            delete list.replaceAt(i, base);
            f = base;
        }
        if (f->equalsInteger(1)
            || (isPower(f) && f->child(1)->equalsInteger(0) && !f->child(0)->equalsInteger(0)))
            list.deleteAt(i);
    }
}

enum class CaseResult { None, KeptN, DeletedN };

// One pair of the cancellation: N (numerators[i]) and D (denominators[j]), the pass's operation and
// variant, and what a case changes besides the lists.
struct PairCase
{
    MPointerArray<MExpression>& numerators;
    int i;
    MPointerArray<MExpression>& denominators;
    int j;
    MTransformOp operation;
    int variant;
    MTransformOptions* options;
    int& sign;
    bool& deletedD;

    MExpression& n() const { return *numerators.at(i); }
    MExpression& d() const { return *denominators.at(j); }
    // Deletes N (above) or D from its list.
    CaseResult drop(bool above)
    {
        if (above) {
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
        denominators.deleteAt(j);
        deletedD = true;
        return CaseResult::KeptN;
    }
    // base^(k - exponent), its exponent transformed with the pass's operation.
    MExpression* powerWithExponent(const MExpression& base, int k, const MExpression& exponent) const
    {
        auto* power = powerOf(new MExpression(base), nullptr);
        power->appendChild(new MExpression(MExpression(k) - exponent));
        power->child(1)->transform(operation, options);
        return power;
    }
};

// The power kept (N where keepAbove) takes the difference of the two exponents; the other goes.
CaseResult keepExponentDifference(PairCase& c, bool keepAbove, bool opposite)
{
    MExpression& kept = keepAbove ? c.n() : c.d();
    const MExpression& gone = keepAbove ? c.d() : c.n();
    if (opposite)
        c.sign += parityOf(*gone.child(1));
    const MExpression e(*kept.child(1));
    setExponentDifference(kept, e, *gone.child(1), c.operation, c.options);
    return c.drop(!keepAbove);
}

// Two powers of equal bases, or of opposite bases under a whole exponent of the power that goes.
CaseResult cancelTwoPowers(PairCase& c)
{
    const MExpression& nb = *c.n().child(0);
    const MExpression& db = *c.d().child(0);
    const bool equal = passsteps::sameValue(nb, db);
    const bool opposite = !equal && passsteps::isOpposite(nb, db);
    if (c.variant == 1 && (equal || (opposite && isIntegerLeaf(*c.d().child(1)))))
        return keepExponentDifference(c, true, opposite);
    if (equal || (opposite && isIntegerLeaf(*c.n().child(1))))
        return keepExponentDifference(c, false, opposite);
    return CaseResult::None;
}

// A power of a leaf (N where powerAbove) against a leaf holding that leaf m times over: the leaf
// gives them up, and the power's exponent goes down by m, or the power moves across as base^(m - e).
CaseResult cancelPowerOfLeaf(PairCase& c, bool powerAbove)
{
    MExpression& power = powerAbove ? c.n() : c.d();
    MExpression& leaf = powerAbove ? c.d() : c.n();
    MTerm rest(leaf.term());
    const int m = extractPower(rest, power.child(0)->term());
    if (m <= 0)
        return CaseResult::None;
    leaf.setTerm(rest);
    leaf.markRaw();
    if (c.variant == (powerAbove ? 1 : 2)) {
        const MExpression e(*power.child(1));
        setExponentDifference(power, e, MExpression(m), c.operation, c.options);
        return CaseResult::KeptN;
    }
    MExpression* moved = c.powerWithExponent(*power.child(0), m, *power.child(1));
    (powerAbove ? c.denominators : c.numerators).append(moved);
    return c.drop(powerAbove);
}

// A factor equal or opposite to the base of a power (N where powerAbove) across the bar: the
// power's exponent goes down by 1 and the factor goes, or the factor becomes base^(1 - e) and the
// power goes.
CaseResult cancelPowerOfFactor(PairCase& c, bool powerAbove)
{
    MExpression& power = powerAbove ? c.n() : c.d();
    const MExpression& factor = powerAbove ? c.d() : c.n();
    const MExpression& base = *power.child(0);
    const bool equal = passsteps::sameValue(factor, base);
    if (!equal && !passsteps::isOpposite(factor, base))
        return CaseResult::None;
    if (!equal)
        ++c.sign;
    if ((c.variant == 1) != powerAbove) {
        MExpression* replacement = c.powerWithExponent(base, 1, *power.child(1));
        if (powerAbove)
            delete c.denominators.replaceAt(c.j, replacement);
        else
            delete c.numerators.replaceAt(c.i, replacement);
        return c.drop(powerAbove);
    }
    const MExpression e(*power.child(1));
    setExponentDifference(power, e, MExpression(1), c.operation, c.options);
    return c.drop(!powerAbove);
}

// The first case of the cancellation rules that applies to N (numerators[i]) and D (denominators[j]).
CaseResult cancelPair(MPointerArray<MExpression>& numerators, int i, MPointerArray<MExpression>& denominators,
    int j, MTransformOp operation, int variant, MTransformOptions* options, int& sign, bool& deletedD)
{
    PairCase c {numerators, i, denominators, j, operation, variant, options, sign, deletedD};
    MExpression* n = numerators.at(i);
    MExpression* d = denominators.at(j);
    deletedD = false;
    const bool nPower = isPower(n);
    const bool dPower = isPower(d);
    if (nPower && dPower)
        return cancelTwoPowers(c);
    if (nPower || dPower) {
        const MExpression* power = nPower ? n : d;
        const MExpression* other = nPower ? d : n;
        if (isLeaf(power->child(0)) && isLeaf(other)) {
            const CaseResult result = cancelPowerOfLeaf(c, nPower);
            if (result != CaseResult::None)
                return result;
        }
        return cancelPowerOfFactor(c, nPower);
    }
    const bool equal = passsteps::sameValue(*n, *d);
    if (!equal && !passsteps::isOpposite(*n, *d))
        return CaseResult::None;
    if (!equal)
        ++sign;
    c.drop(false);
    return c.drop(true);
}

// Puts taken factors back into their shell (a product keeps its own node).
MExpression* restoreShell(MExpression* shell, MPointerArray<MExpression>& factors)
{
    if (shell->kind() == MExpression::Product) {
        shell->childArrayRef().appendAll(factors);
        factors.clear();
        return shell;
    }
    // Not a product: the shell is the one factor itself.
    factors.clear();
    return shell;
}

} // namespace

bool MExpression::reduceCoefficients()
{
    if (m_kind != Quotient || childCount() != 2)
        return false;
    auto coefficientTerm = [](MExpression* part) -> MExpression* {
        if (isLeaf(part))
            return part;
        if (part->kind() == Product) {
            for (int i = 0; i < part->childCount(); ++i) {
                if (isLeaf(part->child(i)))
                    return part->child(i);
            }
        }
        return nullptr;
    };
    MExpression* top = coefficientTerm(child(0));
    MExpression* bottom = coefficientTerm(child(1));
    if (!top || !bottom)
        return false;
    MTerm a(top->term()), b(bottom->term());
    ::cancelCommonFactors(a, b);
    top->setTerm(a);
    top->markRaw();
    bottom->setTerm(b);
    bottom->markRaw();
    markRaw();
    child(0)->normalizeTree();
    child(1)->normalizeTree();
    return true;
}

bool MExpression::cancelCommonFactors(MTransformOp operation, int variant, MTransformOptions* options)
{
    bool any = false;
    for (int i = 0; i < childCount(); ++i)
        any = child(i)->cancelCommonFactors(operation, variant, options) || any;
    if (m_kind != Quotient || childCount() != 2)
        return any;
    MExpression* topShell = takeChild(0);
    MExpression* bottomShell = takeChild(0);
    MPointerArray<MExpression> numerators, denominators;
    // A shell that is no product is itself the one factor of its list, owned by that list.
    const bool topIsProduct = topShell->kind() == Product;
    const bool bottomIsProduct = bottomShell->kind() == Product;
    if (topIsProduct) {
        while (topShell->childCount() > 0)
            numerators.append(topShell->takeChild(0));
    } else {
        numerators.append(topShell);
    }
    if (bottomIsProduct) {
        while (bottomShell->childCount() > 0)
            denominators.append(bottomShell->takeChild(0));
    } else {
        denominators.append(bottomShell);
    }

    int sign = 0;
    int carried = 0;
    for (int i = 0; i < numerators.count() && carried < kMaxCancellations;) {
        bool deletedN = false;
        for (int j = 0; j < denominators.count() && carried < kMaxCancellations;) {
            bool deletedD = false;
            const CaseResult result
                = cancelPair(numerators, i, denominators, j, operation, variant, options, sign, deletedD);
            if (result == CaseResult::None) {
                ++j;
                continue;
            }
            ++carried;
            if (result == CaseResult::DeletedN) {
                deletedN = true;
                break;
            }
            if (!deletedD)
                ++j;
        }
        if (!deletedN)
            ++i;
    }

    if (carried == 0) {
        appendChild(restoreShell(topShell, numerators));
        appendChild(restoreShell(bottomShell, denominators));
        return any;
    }
    if (topIsProduct)
        delete topShell;
    if (bottomIsProduct)
        delete bottomShell;
    cleanFactorList(numerators);
    if (sign % 2 != 0)
        negateFactorList(numerators);
    cleanFactorList(denominators);
    rebuildQuotient(*this, numerators, denominators);
    if (sign % 2 != 0)
        reduceCoefficients();
    return true;
}
