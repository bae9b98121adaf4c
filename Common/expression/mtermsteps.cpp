// Algebra steps on a single term that produce expression trees: roots split into an outside and an
// inside part, rationalising factors, powers, logarithms to a term base, substitution and the
// prime-factor form. Results are built, never simplified, unless a step says so.
//
// A subscripted variable is a variable of its own: x_1 is carried through every step as the entry
// it is, never looked up by its letter alone and never dropped.

#include "expression/mtermsteps.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "values/msymbolcode.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

MExpression* leafOf(const MTerm& t)
{
    return new MExpression(t);
}

// Builds a node from heap-allocated children, b being null for one-child kinds, and marks it raw
// so that a later simplification does not take it as finished.
MExpression node(int kind, MExpression* a, MExpression* b)
{
    MExpression n(kind, a, b);
    n.markRaw();
    return n;
}

// Copying the entry rather than its letter keeps the subscript; the coefficient of the source term
// is not carried over, so callers handle it separately.
MTerm unitTermOf(const MVariableEntry& entry, int exponent)
{
    MVariableEntry e(entry);
    e.setExponent(exponent);
    MTerm t(MNumber(1), e);
    t.setNormalized(false);
    return t;
}

MTerm normalizedCopy(const MTerm& t)
{
    MTerm n(t);
    n.normalize();
    return n;
}

// The exponent of the same variable (symbol and subscript) in list, 0 when absent.
int exponentOfEntry(const MVariableList& list, const MVariableEntry& entry)
{
    int index = -1;
    return list.findEntry(entry, index) ? list.entryAt(index).exponent() : 0;
}

// Appends factor to e, which becomes a product unless it already is one.
void multiplyInPlace(MExpression& e, const MExpression& factor)
{
    e *= factor;
}

} // namespace

// Divides each exponent by the index: the quotient goes outside and the remainder stays inside.
// The cube root of x^7 gives q = 2 and r = 1, so x^2 outside and x inside.
void extractTermRoot(
    const MTerm& term, int index, MExpression& outside, MExpression& inside, const MTransformOptions* options)
{
    const MTerm t = normalizedCopy(term);
    MNumber c = t.coefficient();
    // The imaginary mark is taken off so the root is extracted from a real number; it is put back
    // on the inside number below.
    c.clearImaginary();
    const bool negative = c.isNegative();
    // The sign of the whole term is known only when its letters cannot be negative (pi, e, even
    // powers): the even root of -3x is not i·root(3x) where x < 0.  Otherwise the sign stays inside.
    bool signKnown = true;
    for (int i = 0; i < t.variables().count(); ++i) {
        const MVariableEntry& v = t.variables().entryAt(i);
        if (!v.isPlain(SymbolPi) && !v.isPlain('e') && v.exponent() % 2 != 0)
            signKnown = false;
    }
    if (negative)
        c *= MNumber(-1);
    MNumber outNumber, inNumber;
    c.extractRoot(index, outNumber, inNumber);
    if (t.coefficientRef().isImaginary())
        inNumber.setImaginary();
    outside = MExpression(outNumber);
    inside = MExpression(inNumber);
    if (negative) {
        // An odd root of -1 is -1 and can leave the root. A square root turns it into the factor i
        // when the sign is known, and in the remaining cases -1 stays under the root.
        if (index % 2 != 0)
            multiplyInPlace(outside, MExpression(-1));
        else if (index == 2 && signKnown)
            multiplyInPlace(outside, MExpression(MTerm(MNumber(1, true))));
        else
            multiplyInPlace(inside, MExpression(-1));
    }
    const bool wrap = !options || options->absForEvenRoots != 0;
    const MVariableList& vars = t.variables();
    // The index > 0 condition protects the division and remainder below.
    for (int i = 0; i < vars.count() && index > 0; ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        const int e = v.exponent();
        const int q = e / index;
        const int r = e % index;
        if (q != 0) {
            MExpression factor(unitTermOf(v, q));
            // An even root of an even power is not negative, so an odd q needs the absolute value:
            // the square root of x^6 is |x^3|, while that of x^4 is plain x^2.
            if (q % 2 != 0 && index % 2 == 0 && wrap)
                factor = node(MExpression::Absolute, new MExpression(factor), nullptr);
            multiplyInPlace(outside, factor);
        }
        if (r != 0)
            multiplyInPlace(inside, MExpression(unitTermOf(v, r)));
    }
}

// Completes each prime of an integer coefficient to a multiple of index. Example: 20 = 2^2 * 5
// with index 3 needs one more 2 and two more 5s, so k = 50 and 20 * 50 = 1000 = 10^3.
MExpression termRationalizingFactor(const MTerm& term, int index)
{
    const MTerm t = normalizedCopy(term);
    const MNumber& c = t.coefficientRef();
    // A coefficient without a prime factorisation gives a Root node over t^(index - 1) instead of
    // a plain term; multiplied by the index-th root of t it yields t.
    if (c.kind() != MNumber::Integer || c.isImaginary()) {
        MExpression radicand = node(MExpression::Power, leafOf(t), new MExpression(index - 1));
        return node(MExpression::Root, new MExpression(index), new MExpression(radicand));
    }
    // Widening before taking the absolute value keeps the smallest int from overflowing. A zero
    // coefficient skips the loop and leaves k at 1.
    qint64 n = std::llabs(qint64(c.integer()));
    qint64 k = 1;
    for (int p = 2; n > 1; p = nextPrime(p)) {
        if (qint64(p) * p > n)
            p = int(n); // what is left is prime
        int m = 0;
        while (n % p == 0) {
            n /= p;
            ++m;
        }
        if (m == 0)
            continue;
        for (int j = 0; j < index - (m % index); ++j) {
            k *= p;
            // Tested after every multiplication: k and p each fit in about 31 bits beforehand, so
            // the 64-bit product cannot overflow before the Root form takes over.
            if (k > 2147483647)
                return node(MExpression::Root, new MExpression(index),
                    new MExpression(node(MExpression::Power, leafOf(t), new MExpression(index - 1))));
        }
    }
    MTerm result {MNumber(static_cast<int>(k))};
    result.variablesRef() = t.variables().complementExponents(index);
    result.setNormalized(false);
    return MExpression(result);
}

// Spreads the exponent over the coefficient and each variable, leaving the products unevaluated:
// 3x^2 raised to n becomes 3^n times x^(2 * n).
MExpression raiseTerm(const MTerm& term, const MExpression& exponent)
{
    const MTerm t = normalizedCopy(term);
    MExpression result(1);
    MNumber c(t.coefficientRef());
    c.clearImaginary();
    // Under a fractional exponent a negative number is not split from letters of unknown sign:
    // (-5x)^(1/2) is 5^(1/2) (-x)^(1/2), real for x < 0.  The sign joins the first odd power.
    int signedLetter = -1;
    // A whole exponent needs no such care, since (-5x)^2 equals (-5)^2 x^2 for every x.
    if (c.isReal() && !c.isUndefined() && c.isNegative() && !exponent.isIntegerValued()) {
        for (int i = 0; i < t.variables().count() && signedLetter < 0; ++i) {
            const MVariableEntry& v = t.variables().entryAt(i);
            if (!v.isPlain(SymbolPi) && !v.isPlain('e') && v.exponent() % 2 != 0)
                signedLetter = i;
        }
        if (signedLetter >= 0)
            c *= MNumber(-1);
    }
    if (!c.isInteger(1)) {
        result = node(MExpression::Power, new MExpression(c), new MExpression(exponent));
    }
    // The imaginary unit is counted once, as its own factor i^E.
    if (t.isImaginary())
        multiplyInPlace(result,
            node(MExpression::Power, new MExpression(MTerm(MNumber(1, true))), new MExpression(exponent)));
    for (int i = 0; i < t.variables().count(); ++i) {
        const MVariableEntry& v = t.variables().entryAt(i);
        MExpression e = node(MExpression::Product, new MExpression(v.exponent()), new MExpression(exponent));
        MTerm base = unitTermOf(v, 1);
        // The sign removed from the coefficient returns here, inside the base of exactly one
        // power, so it is neither lost nor counted twice.
        if (i == signedLetter)
            base.setCoefficient(MNumber(-1));
        multiplyInPlace(result, node(MExpression::Power, new MExpression(base), new MExpression(e)));
    }
    return result;
}

// A logarithm exists when all exponents stand in one ratio and the coefficients agree with it.
// Example: 8x^3 to the base 4x^2 has ratio 3/2, and log 8 / log 4 is 1.5 as well.
bool termLogToBase(const MTerm& term, const MTerm& base, MExpression& out)
{
    const MTerm t = normalizedCopy(term);
    const MTerm b = normalizedCopy(base);
    // Equal counts matter because the loop walks only the variables of the base; an extra variable
    // in t would otherwise go unnoticed.
    if (t.isImaginary() || b.isImaginary() || t.variables().count() != b.variables().count())
        return false;
    const double c = t.coefficientRef().value();
    const double k = b.coefficientRef().value();
    const bool cOne = t.coefficientRef().isInteger(1);
    const bool kOne = b.coefficientRef().isInteger(1);
    MNumber ratio(1);
    if (b.variables().count() > 0) {
        bool first = true;
        for (int i = 0; i < b.variables().count(); ++i) {
            const MVariableEntry& v = b.variables().entryAt(i);
            const int f = v.exponent();
            const int g = exponentOfEntry(t.variables(), v);
            if (f == 0 || g == 0)
                return false;
            MNumber r(g, f, false, false);
            r.reduce();
            if (!first && r != ratio)
                return false;
            ratio = r;
            first = false;
        }
    } else {
        // Two constants: log_2 8 is 3, a whole number of powers of the base, or no exact value.
        if (cOne || kOne || !(c > 0.0) || !(k > 0.0))
            return cOne && kOne ? (out = MExpression(1), true) : false;
        // The quotient may be negative: 8 to the base 1/2 gives -3. The logarithms are floating
        // point, so a tolerance decides whether it is whole.
        const double n = std::log(c) / std::log(k);
        if (!std::isfinite(n) || !isNearInteger(n, 400) || roundToInt(n) == 0)
            return false;
        out = MExpression(roundToInt(n));
        return true;
    }
    // A coefficient of 1 on one side only rules out a common ratio: 2x is no rational power of x.
    if (cOne != kOne)
        return false;
    if (!cOne && !(c > 0.0 && k > 0.0 && approxEqual(std::log(c) / std::log(k), ratio.value(), 4)))
        return false;
    out = MExpression(ratio);
    out.transform(MTransformOp::ExpandedForm);
    return true;
}

// Turns x^5 into x and sets out to 5. On false, out is untouched, but term has still been
// normalised.
bool takeTermExponent(MTerm& term, MExpression& out)
{
    term.normalize();
    if (!term.coefficientRef().isInteger(1) || term.variablesRef().count() != 1
        || term.variablesRef().entryAt(0).exponent() == 1)
        return false;
    out = MExpression(term.variablesRef().entryAt(0).exponent());
    term.variablesRef().entryAt(0).setExponent(1);
    term.markRaw();
    return true;
}

// Replaces a plain variable by a power of value beside the remaining term: 3x^2 with 5 for x gives
// 3 * 5^2, unevaluated. A term without the letter comes back as its normalised copy.
MExpression substituteInTerm(const MTerm& term, char letter, const MExpression& value, bool dropUnitFactor)
{
    MTerm copy = normalizedCopy(term);
    copy.variablesRef().substituteInSubscripts(letter, value, dropUnitFactor);
    // Looked up after the subscripts are substituted, so that the index fits the list as that step
    // leaves it.
    const int index = copy.variablesRef().indexOfPlain(letter);
    const int d = index >= 0 ? copy.variablesRef().entryAt(index).exponent() : 0;
    if (d != 0) {
        copy.variablesRef().removeAt(index);
        copy.markRaw();
        // Once the variable is removed, a remaining 1 can be dropped on request, so x^2 gives
        // value^2 rather than 1 * value^2.
        const bool unit = copy == MTerm(1);
        // value^d for every exponent but 1: x^-1 at 2 is 1/2, not 2.
        MExpression power = d == 1 ? MExpression(value)
                                   : node(MExpression::Power, new MExpression(value), new MExpression(d));
        if (unit && dropUnitFactor)
            return power;
        return node(MExpression::Product, leafOf(copy), new MExpression(power));
    }
    // The imaginary unit is a mark on the coefficient, not an entry in the variable list, so
    // replacing i clears that mark: 4i becomes 4 * value.
    if (letter == 'i' && copy.isImaginary()) {
        MNumber unit = copy.coefficient();
        unit.clearImaginary();
        copy.setCoefficient(unit);
        copy.markRaw();
        if (dropUnitFactor && copy == MTerm(1))
            return MExpression(value);
        return node(MExpression::Product, leafOf(copy), new MExpression(value));
    }
    return MExpression(copy);
}

void termFactorForm(const MTerm& term, MExpression& out, bool usePowers)
{
    const MTerm t = normalizedCopy(term);
    const MNumber& c = t.coefficientRef();
    // Zero, imaginary and non-integer coefficients have no prime form here and leave as one leaf.
    if (c.kind() != MNumber::Integer || c.isImaginary() || c.isZero()) {
        out = MExpression(t);
        return;
    }
    std::vector<MExpression> groups;
    auto addGroup = [&groups](MExpression group) { groups.push_back(std::move(group)); };
    // Gathers m equal factors into one group: three 2s become 2^3 with powers, or (2 * 2) * 2
    // without.
    auto groupOf = [usePowers](const MExpression& factor, int m) {
        if (usePowers && m > 1)
            return node(MExpression::Power, new MExpression(factor), new MExpression(m));
        MExpression g(factor);
        for (int j = 1; j < m; ++j)
            g = node(MExpression::Product, new MExpression(g), new MExpression(factor));
        return g;
    };
    qint64 n = std::llabs(qint64(c.integer()));
    for (int p = 2; n > 1; p = nextPrime(p)) {
        // Once p * p exceeds n, the remainder has no smaller divisor and is itself prime: 35 loses
        // its 5, and the 7 left over is taken directly.
        if (qint64(p) * p > n)
            p = int(n);
        int m = 0;
        while (n % p == 0) {
            n /= p;
            ++m;
        }
        if (m > 0)
            addGroup(groupOf(MExpression(p), m));
    }
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        // A negative exponent cannot be written as repeated factors, so x^-2 stays a single leaf.
        const int e = vars.entryAt(i).exponent();
        if (e > 0)
            addGroup(groupOf(MExpression(unitTermOf(vars.entryAt(i), 1)), e));
        else
            addGroup(MExpression(unitTermOf(vars.entryAt(i), e)));
    }
    // Only the constants 1 and -1 arrive here without a group, and the leaf already carries their
    // sign.
    if (groups.empty()) {
        out = MExpression(t);
        return;
    }
    // The sign joins the first group only, since the prime factors were taken from the absolute
    // value. The loop then nests to the left, so every product has exactly two children.
    MExpression result = c.isNegative()
        ? node(MExpression::Product, new MExpression(-1), new MExpression(groups.front()))
        : groups.front();
    for (size_t i = 1; i < groups.size(); ++i)
        result = node(MExpression::Product, new MExpression(result), new MExpression(groups[i]));
    out = std::move(result);
}
