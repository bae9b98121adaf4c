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

// The first case of the cancellation rules that applies to N (numerators[i]) and D (denominators[j]).
CaseResult cancelPair(MPointerArray<MExpression>& numerators, int i, MPointerArray<MExpression>& denominators,
    int j, MTransformOp operation, int variant, MTransformOptions* options, int& sign, bool& deletedD)
{
    using passsteps::isOpposite;
    using passsteps::sameValue;
    MExpression* n = numerators.at(i);
    MExpression* d = denominators.at(j);
    deletedD = false;
    const bool nPower = isPower(n);
    const bool dPower = isPower(d);

    if (nPower && dPower) {
        const MExpression& nb = *n->child(0);
        const MExpression& db = *d->child(0);
        const bool equal = sameValue(nb, db);
        const bool opposite = !equal && isOpposite(nb, db);
        if (variant == 1) {
            if (equal || (opposite && isIntegerLeaf(*d->child(1)))) {
                if (opposite)
                    sign += parityOf(*d->child(1));
                const MExpression ne(*n->child(1));
                setExponentDifference(*n, ne, *d->child(1), operation, options);
                denominators.deleteAt(j);
                deletedD = true;
                return CaseResult::KeptN;
            }
            if (opposite && isIntegerLeaf(*n->child(1))) {
                sign += parityOf(*n->child(1));
                const MExpression de(*d->child(1));
                setExponentDifference(*d, de, *n->child(1), operation, options);
                numerators.deleteAt(i);
                return CaseResult::DeletedN;
            }
        } else if (equal || (opposite && isIntegerLeaf(*n->child(1)))) {
            if (opposite)
                sign += parityOf(*n->child(1));
            const MExpression de(*d->child(1));
            setExponentDifference(*d, de, *n->child(1), operation, options);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
        return CaseResult::None;
    }

    if (nPower && isLeaf(n->child(0)) && isLeaf(d)) {
        MTerm rest(d->term());
        const int m = extractPower(rest, n->child(0)->term());
        if (m > 0) {
            d->setTerm(rest);
            d->markRaw();
            if (variant == 1) {
                const MExpression e(*n->child(1));
                setExponentDifference(*n, e, MExpression(m), operation, options);
                return CaseResult::KeptN;
            }
            auto* power = powerOf(new MExpression(*n->child(0)), nullptr);
            power->appendChild(new MExpression(MExpression(m) - *n->child(1)));
            power->child(1)->transform(operation, options);
            denominators.append(power);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
    }

    if (isLeaf(n) && dPower && isLeaf(d->child(0))) {
        MTerm rest(n->term());
        const int m = extractPower(rest, d->child(0)->term());
        if (m > 0) {
            n->setTerm(rest);
            n->markRaw();
            if (variant == 2) {
                const MExpression e(*d->child(1));
                setExponentDifference(*d, e, MExpression(m), operation, options);
                return CaseResult::KeptN;
            }
            auto* power = powerOf(new MExpression(*d->child(0)), nullptr);
            power->appendChild(new MExpression(MExpression(m) - *d->child(1)));
            power->child(1)->transform(operation, options);
            numerators.append(power);
            denominators.deleteAt(j);
            deletedD = true;
            return CaseResult::KeptN;
        }
    }

    if (dPower) {
        const MExpression& base = *d->child(0);
        const bool equal = sameValue(*n, base);
        if (equal || isOpposite(*n, base)) {
            if (!equal)
                ++sign;
            if (variant == 1) {
                auto* power = powerOf(new MExpression(base), nullptr);
                power->appendChild(new MExpression(MExpression(1) - *d->child(1)));
                power->child(1)->transform(operation, options);
                delete numerators.replaceAt(i, power);
                denominators.deleteAt(j);
                deletedD = true;
                return CaseResult::KeptN;
            }
            const MExpression e(*d->child(1));
            setExponentDifference(*d, e, MExpression(1), operation, options);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
    }

    if (nPower) {
        const MExpression& base = *n->child(0);
        const bool equal = sameValue(*d, base);
        if (equal || isOpposite(*d, base)) {
            if (!equal)
                ++sign;
            if (variant == 1) {
                const MExpression e(*n->child(1));
                setExponentDifference(*n, e, MExpression(1), operation, options);
                denominators.deleteAt(j);
                deletedD = true;
                return CaseResult::KeptN;
            }
            auto* power = powerOf(new MExpression(base), nullptr);
            power->appendChild(new MExpression(MExpression(1) - *n->child(1)));
            power->child(1)->transform(operation, options);
            delete denominators.replaceAt(j, power);
            numerators.deleteAt(i);
            return CaseResult::DeletedN;
        }
    }

    if (!nPower && !dPower) {
        const bool equal = sameValue(*n, *d);
        if (equal || isOpposite(*n, *d)) {
            if (!equal)
                ++sign;
            denominators.deleteAt(j);
            numerators.deleteAt(i);
            deletedD = true;
            return CaseResult::DeletedN;
        }
    }
    return CaseResult::None;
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
