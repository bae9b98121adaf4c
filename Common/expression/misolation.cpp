// Isolation of one node (the inverse functions undone on the other side) and the combination of
// logarithms that the logarithmic solver starts from.
#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "expression/simplify/mexactvalues.h"
#include "foundation/numbers/mnumeric.h"
#include "values/msymbolcode.h"

#include <cmath>

namespace {

// Letters tried for the integer parameter of general solutions; theta when all are taken.
const char* const kParameterLetters = "nmabdhrck";

} // namespace

// Tells whether target occurs in this tree, trying the node itself before descending into its
// children. For two term leaves the test is looser than equality, because isolate divides by the
// target and needs only its letters to be present.
bool MExpression::contains(const MExpression& target) const
{
    if (isIdenticalTo(target))
        return true;
    if (m_kind == TermLeaf && target.m_kind == TermLeaf) {
        // A target without variables has no letters to look for, so the loop below would accept it
        // in every leaf; it has to be equal instead.
        if (!target.hasVariables(false))
            return *this == target;
        // Only the presence of each letter counts, not its power or the coefficient: 5xy contains
        // 2x.
        const QByteArray wanted = target.term().symbols();
        const QByteArray have = m_term.symbols();
        for (const char symbol : wanted) {
            if (!have.contains(symbol))
                return false;
        }
        return true;
    }
    // Mathematical equality is costly; only nodes of the target's kind can be the target here.
    if (m_kind == target.m_kind && *this == target)
        return true;
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->contains(target))
            return true;
    }
    return false;
}

// Solves this = value for target by moving everything else to the other side. On 1, value holds
// what target equals; on 0 it may already have been changed by a quotient step, so a caller that
// still needs it keeps a copy.
int MExpression::isolate(const MExpression& target, MExpression& value) const
{
    switch (m_kind) {
    case Sum: {
        // Terms with the target add up to its coefficient, the others are subtracted from the
        // other side: 2x + 3 = 7 gives coefficient 2, rest 4 and value 2.
        MExpression coefficient(0);
        MExpression rest(value);
        bool found = false;
        for (int i = 0; i < childCount(); ++i) {
            const MExpression& c = *child(i);
            if (c.contains(target)) {
                MExpression share = c / target;
                share.simplifyQuotient(nullptr);
                coefficient = coefficient + share;
                found = true;
            } else {
                rest = rest - c;
            }
        }
        if (!found)
            return 0;
        value = rest / coefficient;
        return 1;
    }
    case Product:
    case TermLeaf:
        if (isIdenticalTo(target))
            return 1;
        if (contains(target)) {
            // What multiplies the target is divided out of the other side: with 3x = 12, d is 3
            // and value becomes 4.
            MExpression d = *this / target;
            d.simplifyQuotient(nullptr);
            value = value / d;
            return 1;
        }
        return *this == target ? 1 : 0;
    case Quotient: {
        if (childCount() != 2)
            return 0;
        const bool top = child(0)->contains(target);
        const bool bottom = child(1)->contains(target);
        // x/3 = 5 becomes x = 15, and 6/x = 2 becomes x = 6/2; the side holding the target is then
        // isolated in turn. A target on both sides of the fraction bar is not separated.
        if (top && !bottom) {
            value = value * *child(1);
            return child(0)->isolate(target, value);
        }
        if (bottom && !top) {
            value = *child(0) / value;
            return child(1)->isolate(target, value);
        }
        return *this == target ? 1 : 0;
    }
    default:
        return *this == target ? 1 : 0;
    }
}

// Works on a product or a sum. Factors go into the arguments first, so that 2 log_b(x) + log_b(y)
// becomes log_b(x^2) + log_b(y) and the pairwise pass can then form log_b(x^2 y).
bool MExpression::combineLogarithms()
{
    const auto combineProduct = [](MExpression& product) {
        if (product.m_kind != Product)
            return false;
        for (int i = 0; i < product.childCount(); ++i) {
            if (product.child(i)->m_kind != Log || product.child(i)->childCount() != 2)
                continue;
            // With the logarithm taken out, what is left of the product is the exponent; a single
            // remaining factor is used without its product node.
            std::unique_ptr<MExpression> log(product.takeChild(i));
            // k log_b(u) becomes log_b(u^k).
            MExpression k = product.childCount() == 1 ? *product.child(0) : product;
            MExpression combined;
            makeLog(combined, *log->child(0), *log->child(1) ^ k);
            product = combined;
            product.markRaw();
            return true;
        }
        return false;
    };
    if (m_kind == Product)
        return combineProduct(*this);
    if (m_kind != Sum)
        return false;
    bool changed = false;
    for (int i = 0; i < childCount(); ++i)
        changed = combineProduct(*child(i)) || changed;
    for (int i = 0; i < childCount(); ++i) {
        MExpression* first = child(i);
        if (first->m_kind != Log || first->childCount() != 2)
            continue;
        // Running backwards keeps the indices still to be visited valid when a merged term is
        // taken out.
        for (int j = childCount() - 1; j > i; --j) {
            MExpression* later = child(j);
            if (later->m_kind != Log || later->childCount() != 2 || !(*later->child(0) == *first->child(0)))
                continue;
            // log_b u + log_b v becomes log_b(u v).
            const MExpression argument = *first->child(1) * *later->child(1);
            first->replaceChild(1, new MExpression(argument));
            first->markRaw();
            delete takeChild(j);
            changed = true;
        }
    }
    // A sum left with one term is replaced by that term.
    if (childCount() == 1)
        hoistChild(0);
    if (changed)
        markRaw();
    return changed;
}
