// Polynomial degree, coefficients and factors, and the function queries that graphs use (horizontal
// asymptote, substitution of the one variable, evaluation at a value).
#include "expression/mexpression.h"
#include "expression/mtreeedits.h"
#include "values/msymbolcode.h"

#include <algorithm>
#include <limits>

namespace {

const char kEulerLetter = 'e';
const char kPiSymbol = static_cast<char>(SymbolPi);

// Pi or e as a factor of every term leaf becomes 1: the constant treated as a number.  Only where
// the constant is a factor: e as the base or exponent of a power that holds the variable, or as the
// base of a logarithm, is not the number 1 (e^(x - 1) would read as 1).  A node without the variable
// is a constant as a whole and becomes 1 itself.
void dropConstantLetters(MExpression& e, bool pi, bool euler)
{
    const int kind = e.kind();
    if (kind != MExpression::TermLeaf && kind != MExpression::Sum && kind != MExpression::Product
        && kind != MExpression::Quotient) {
        if (e.variableCount(euler, pi) == 0) {
            if (e.variableCount(false, false) > 0)
                e = MExpression(1);
            e.markRaw();
            return;
        }
        // A power of the variable to a constant exponent: only its base holds factors to drop.
        if (kind == MExpression::Power && e.childCount() == 2 && e.child(1)->variableCount(euler, pi) == 0) {
            dropConstantLetters(*e.child(0), pi, euler);
            e.markRaw();
        }
        return;
    }
    if (kind == MExpression::TermLeaf) {
        MTerm term = e.term();
        bool changed = false;
        MVariableList& list = term.variablesRef();
        for (int i = list.count() - 1; i >= 0; --i) {
            const MVariableEntry& entry = list.entryAt(i);
            if ((pi && entry.isPlain(kPiSymbol)) || (euler && entry.isPlain(kEulerLetter))) {
                list.removeAt(i);
                changed = true;
            }
        }
        if (changed) {
            term.setNormalized(false);
            e.setTerm(term);
            e.markRaw();
        }
        return;
    }
    for (int i = 0; i < e.childCount(); ++i)
        dropConstantLetters(*e.child(i), pi, euler);
    e.markRaw();
}

// Most copies a power of a factor is written as; a larger exponent stays one power factor.
constexpr int kMaxRepeatedFactors = 64;

// Powers first, children before parents; term leaves hold no power nodes.  A power with a positive
// integer exponent n (base not an absolute value) becomes the product of n copies of its base.  The
// copies are not simplified again: the factored simplifier would gather them back into the power.
void expandPowers(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return;
    for (int i = 0; i < e.childCount(); ++i)
        expandPowers(*e.child(i));
    int n = 0;
    if (e.kind() != MExpression::Power || e.childCount() != 2 || e.child(0)->kind() == MExpression::Absolute
        || !e.child(1)->toInteger(n) || n < 1 || n > kMaxRepeatedFactors)
        return;
    const MExpression base(*e.child(0));
    MExpression product(MExpression::Product, new MExpression(base), nullptr);
    for (int i = 1; i < n; ++i)
        product.appendCopy(base);
    e = product;
    e.markRaw();
}

void expandPowersToProducts(MExpression& e)
{
    expandPowers(e);
    e.flatten();
}

} // namespace

void splitFraction(const MExpression& e, MExpression& numerator, MExpression& denominator)
{
    if (e.kind() == MExpression::Quotient && e.childCount() == 2) {
        numerator = *e.child(0);
        denominator = *e.child(1);
    } else {
        numerator = e;
        denominator = MExpression(1);
    }
}

int MExpression::degree(bool piIsConstant, bool eIsConstant) const
{
    if (!hasVariables(false))
        return 0;
    MExpression copy(*this);
    if (piIsConstant || eIsConstant)
        dropConstantLetters(copy, piIsConstant, eIsConstant);
    copy.simplifyExpanded(nullptr);
    if (!copy.isPolynomialForm())
        return -1;
    switch (copy.kind()) {
    case Sum: {
        // A term that is no polynomial (x^2147483648, x^(1/2)) makes the sum none either.
        int d = 0;
        for (int i = 0; i < copy.childCount(); ++i) {
            const int t = copy.child(i)->degree(false, false);
            if (t < 0)
                return -1;
            d = std::max(d, t);
        }
        return d;
    }
    case Product: {
        int d = 0;
        for (int i = 0; i < copy.childCount(); ++i) {
            const int f = copy.child(i)->degree(false, false);
            if (f < 0)
                return -1;
            d += f;
        }
        return d;
    }
    case Quotient:
        return copy.childCount() == 2 ? copy.child(0)->degree(false, false) : -1;
    case TermLeaf:
        return copy.term().degree(true);
    case Power: {
        // Large powers stay power nodes (x^65): n times the base's degree, as long as an int holds it.
        int n = 0;
        if (copy.childCount() != 2 || !copy.child(1)->toInteger(n) || n < 0)
            return -1;
        const qint64 d = qint64(copy.child(0)->degree(false, false)) * n;
        return d < 0 || d > std::numeric_limits<int>::max() ? -1 : int(d);
    }
    case Root:
    case Log:
        return 0;
    default:
        return -1;
    }
}

MExpression& MExpression::coefficientOfDegree(
    MExpression& out, int degree, bool piIsConstant, bool eIsConstant) const
{
    if (degree < 0) {
        out = MExpression(0);
        return out;
    }
    const auto leafCoefficient = [&](const MExpression& leaf) {
        return MExpression(leaf.term().constantFactors(!piIsConstant, !eIsConstant));
    };
    // A term of a sum that the reader left as a product (3 * x^2, sqrt(2) * x): its factors without
    // variables times the coefficients of its leaves; the whole term when a factor with a variable
    // is not a leaf.
    // A power of a polynomial that stays a power node (x^65): the leading coefficient of its base to
    // the power; false for anything else.
    const auto powerCoefficient = [&](const MExpression& f, MExpression& out) {
        int n = 0;
        if (f.kind() != Power || f.childCount() != 2 || !f.child(1)->toInteger(n) || n < 1)
            return false;
        const MExpression& base = *f.child(0);
        const int d = base.degree(piIsConstant, eIsConstant);
        if (d < 0)
            return false;
        MExpression lead;
        base.coefficientOfDegree(lead, d, piIsConstant, eIsConstant);
        out = n == 1 ? lead : lead ^ MExpression(n);
        return true;
    };
    const auto termCoefficient = [&](const MExpression& c) {
        if (c.kind() == TermLeaf)
            return leafCoefficient(c);
        MExpression copy(c);
        copy.simplifyExpanded(nullptr);
        if (copy.kind() == TermLeaf)
            return leafCoefficient(copy);
        MExpression power;
        if (powerCoefficient(copy, power))
            return power;
        if (copy.kind() != Product)
            return c;
        MExpression product(1);
        for (int i = 0; i < copy.childCount(); ++i) {
            const MExpression& f = *copy.child(i);
            if (f.kind() == TermLeaf)
                product = product * leafCoefficient(f);
            else if (f.degree(piIsConstant, eIsConstant) == 0)
                product = product * f;
            else if (powerCoefficient(f, power))
                product = product * power;
            else
                return c;
        }
        return product;
    };
    switch (m_kind) {
    case TermLeaf:
        out = this->degree(piIsConstant, eIsConstant) == degree ? leafCoefficient(*this) : MExpression(0);
        return out;
    case Sum: {
        MExpression sum(0);
        for (int i = 0; i < childCount(); ++i) {
            const MExpression& c = *child(i);
            if (c.degree(piIsConstant, eIsConstant) == degree)
                sum = sum + termCoefficient(c);
        }
        out = sum;
        return out;
    }
    default:
        // A product or quotient of that degree is its own coefficient.
        out = this->degree(piIsConstant, eIsConstant) == degree ? *this : MExpression(0);
        return out;
    }
}

int MExpression::factorCount() const
{
    MExpression copy(*this);
    expandPowersToProducts(copy);
    return copy.kind() == Product ? copy.childCount() : 1;
}

void MExpression::factors(std::vector<MExpression>& out)
{
    expandPowersToProducts(*this);
    out.clear();
    if (m_kind != Product) {
        out.push_back(*this);
        return;
    }
    out.reserve(size_t(childCount()));
    for (int i = 0; i < childCount(); ++i)
        out.push_back(*child(i));
}

int MExpression::horizontalAsymptote(MExpression& out) const
{
    MExpression copy(*this);
    copy.transform(MTransformOp::ExpandedForm);
    MExpression numerator, denominator;
    splitFraction(copy, numerator, denominator);
    if (!numerator.isPolynomialForm() || !denominator.isPolynomialForm())
        return 0;
    // Measured with pi and e as numbers, as the leading coefficients are: (pi x + 1)/(2x) has the
    // asymptote pi/2.
    const int dn = numerator.degree(true, true);
    const int dd = denominator.degree(true, true);
    if (dn < 0 || dd < 0)
        return 0;
    if ((dn == 0 && dd == 0) || dd < dn)
        return -1;
    if (dn < dd) {
        out = MExpression(0);
        return 1;
    }
    MExpression top, bottom;
    numerator.coefficientOfDegree(top, dn, true, true);
    denominator.coefficientOfDegree(bottom, dd, true, true);
    MExpression ratio = top / bottom;
    ratio.transform(MTransformOp::ExpandedForm);
    out = ratio;
    return 1;
}

MExpression MExpression::applyTo(const MExpression& argument) const
{
    const int n = variableCount(true, true);
    if (n == 0)
        return *this;
    if (n >= 2)
        return MExpression(0);
    MExpression copy(*this);
    copy.substitute(singleVariable(), argument, false);
    return copy;
}

bool MExpression::evaluateAt(double value, double& out, char variable) const
{
    char letter = variable;
    if (letter == 0) {
        const int n = variableCount(true, true);
        if (n >= 2)
            return false;
        if (n == 1) {
            letter = singleVariable();
            if (letter == 0)
                return false;
        }
    }
    return evaluate(out, letter, value);
}
