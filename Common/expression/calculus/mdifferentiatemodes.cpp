// Derivatives of quotients, powers, roots and logarithms, with the error modes that make the
// typical wrong answers: 101-199 the quotient rule, 301-399 the power and chain rules, 601-699
// passed on to inner derivatives. Modes a rule does not know give its right derivative.

#include "expression/calculus/mdifferentiate.h"

#include "expression/mexpression.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"

#include <climits>
#include <memory>
#include <numeric>
#include <utility>

namespace {

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

MExpression integerLeaf(int n)
{
    return MExpression(MTerm(n));
}

MExpression derivativeOf(const MExpression& e, char letter, int errorMode)
{
    MExpression d(e);
    differentiateNode(d, letter, errorMode);
    return d;
}

MExpression squared(const MExpression& h)
{
    return h ^ integerLeaf(2);
}

// -b, b^2, subtractSimplified and divideSimplified taking their operands over: the quotient rule
// hands each part it made on once instead of copying it.
MExpression negatedTaking(MExpression&& b)
{
    return MExpression(MExpression::Product, new MExpression(-1), new MExpression(std::move(b)));
}

MExpression squaredTaking(MExpression&& h)
{
    return MExpression(MExpression::Power, new MExpression(std::move(h)), new MExpression(integerLeaf(2)));
}

MExpression differenceTaking(MExpression&& a, MExpression&& b)
{
    if (isConstantValue(a, 0))
        return isConstantValue(b, 0) ? integerLeaf(0) : negatedTaking(std::move(b));
    if (isConstantValue(b, 0))
        return std::move(a);
    return MExpression(
        MExpression::Sum, new MExpression(std::move(a)), new MExpression(negatedTaking(std::move(b))));
}

MExpression quotientTaking(MExpression&& a, MExpression&& b)
{
    if (isConstantValue(b, 1))
        return std::move(a);
    return MExpression(MExpression::Quotient, new MExpression(std::move(a)), new MExpression(std::move(b)));
}

// (h·g' - g·h') with zero products taken out.
MExpression quotientNumerator(
    const MExpression& g, const MExpression& h, const MExpression& gp, const MExpression& hp)
{
    MExpression a, b, out;
    return subtractSimplified(out, multiplySimplified(a, h, gp), multiplySimplified(b, g, hp));
}

// Modes 101 to 104: the quotient rule remembered wrongly.
MExpression quotientMistake(
    int mode, const MExpression& g, const MExpression& h, const MExpression& gp, const MExpression& hp)
{
    MExpression out, t;
    switch (mode) {
    case 101: // the numerator squared below the bar
        return divideSimplified(out, quotientNumerator(g, h, gp, hp), squared(g));
    case 102: // the denominator forgotten
        return quotientNumerator(g, h, gp, hp);
    case 103: // the denominator not squared
        return divideSimplified(out, quotientNumerator(g, h, gp, hp), h);
    default: // 104: the derivatives subtracted over h^2
        return divideSimplified(out, subtractSimplified(t, gp, hp), squared(h));
    }
}

// toInteger of a term without letters whose coefficient is a real whole number: normalising it
// leaves the coefficient as it is, so it is read without the normalised copy.
bool wholeCoefficient(const MTerm& t, int& n)
{
    MNumber c(t.coefficientRef());
    return c.reduce(n);
}

// The options of a default node, which the expanded form of a number keeps.
bool defaultLooks(const MExpression& v)
{
    // Read only, for its options.
    static const MExpression defaults;
    return v.quotientStyle() == defaults.quotientStyle() && v.displayOption2() == defaults.displayOption2()
        && v.displayOption3() == defaults.displayOption3() && v.displayOption4() == defaults.displayOption4()
        && v.angleUnit() == defaults.angleUnit();
}

// A plain integer exponent with the default options: v - 1 expands to the integer leaf below it.
bool plainIntegerExponent(const MExpression& v, int& n)
{
    return v.kind() == MExpression::TermLeaf && v.term().variables().isEmpty()
        && v.term().coefficientRef().kind() == MNumber::Integer && !v.term().coefficientRef().isImaginary()
        && defaultLooks(v) && wholeCoefficient(v.term(), n) && n > INT_MIN;
}

// A quotient of two whole numbers, the bottom not 0, as a root's exponent 1/n is: its derivative is
// the constant 0, which is all the power rule asks of it.
bool wholeQuotientExponent(const MExpression& v)
{
    int top = 0, bottom = 0;
    return v.kind() == MExpression::Quotient && v.childCount() == 2 && plainIntegerExponent(*v.child(0), top)
        && plainIntegerExponent(*v.child(1), bottom) && bottom != 0;
}

// The letter itself, or a power of it to the plain exponent 1: its right derivative has the value
// 1 whatever leaf it is written as.
bool unitDerivative(const MExpression& e, char letter)
{
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        return t.variables().count() == 1 && c.isInteger(1) && !c.isImaginary()
            && t.variables().entryAt(0).isPlain(letter) && t.variables().entryAt(0).exponent() == 1;
    }
    int n = 0;
    return e.kind() == MExpression::Power && e.childCount() == 2 && plainIntegerExponent(*e.child(1), n)
        && n == 1 && unitDerivative(*e.child(0), letter);
}

// negatedTaking, differenceTaking and quotientTaking on nodes, as productAdopting is productTaking.
MExpression* negatedAdopting(MExpression* b)
{
    return new MExpression(MExpression::Product, new MExpression(-1), b);
}

MExpression* differenceAdopting(MExpression* a, MExpression* b)
{
    std::unique_ptr<MExpression> first(a), second(b);
    if (isConstantValue(*a, 0))
        return isConstantValue(*b, 0) ? new MExpression(integerLeaf(0)) : negatedAdopting(second.release());
    if (isConstantValue(*b, 0))
        return first.release();
    return new MExpression(MExpression::Sum, first.release(), negatedAdopting(second.release()));
}

MExpression* quotientAdopting(MExpression* a, MExpression* b)
{
    std::unique_ptr<MExpression> first(a), second(b);
    if (isConstantValue(*b, 1))
        return first.release();
    return new MExpression(MExpression::Quotient, first.release(), second.release());
}

// The right derivative of a part, as a node of the caller's; a part whose derivative has the value
// 1 and is only tested for it gets the leaf 1.
MExpression* derivativeNode(const MExpression& e, char letter, bool unit)
{
    if (unit)
        return new MExpression(integerLeaf(1));
    auto* d = new MExpression(e);
    differentiateNode(*d, letter, 0);
    return d;
}

// The right quotient rule on parts of which at least one holds the letter: the rule's own tree,
// built of the parts' nodes instead of moved copies of them.
__attribute__((noinline)) void rightQuotientRule(MExpression& e, char variable, bool gDepends, bool hDepends)
{
    MExpression* g = e.takeChild(0);
    MExpression* h = e.takeChild(0);
    MExpression* result = nullptr;
    if (!hDepends) {
        differentiateNode(*g, variable, 0);
        result = quotientAdopting(g, h);
    } else if (!gDepends) {
        // h' is kept where g is 1 or -1, and only tested for 1 otherwise.
        const bool unit = g->kind() == MExpression::TermLeaf && !g->term().equalsInteger(1)
            && !g->term().equalsInteger(-1) && unitDerivative(*h, variable);
        MExpression* hp = derivativeNode(*h, variable, unit);
        MExpression* below = new MExpression(MExpression::Power, h, new MExpression(integerLeaf(2)));
        if (isConstantValue(*g, 1)) {
            delete g;
            result = quotientAdopting(negatedAdopting(hp), below);
        } else if (isConstantValue(*g, -1)) {
            delete g;
            result = quotientAdopting(hp, below);
        } else if (isConstantValue(*hp, 1)) {
            delete hp;
            result = quotientAdopting(negatedAdopting(g), below);
        } else {
            result = quotientAdopting(negatedAdopting(productAdopting(g, hp)), below);
        }
    } else {
        // A derivative of value 1 is not made: the rule takes the branch it tests it for, and g,
        // which holds the letter, times h' = 1 is g.
        const bool gUnit = unitDerivative(*g, variable);
        const bool hUnit = unitDerivative(*h, variable);
        MExpression* gp = gUnit ? nullptr : derivativeNode(*g, variable, false);
        MExpression* hp = hUnit ? nullptr : derivativeNode(*h, variable, false);
        MExpression* below
            = new MExpression(MExpression::Power, new MExpression(*h), new MExpression(integerLeaf(2)));
        MExpression* top = nullptr;
        if (gUnit || isConstantValue(*gp, 1)) {
            delete gp;
            top = differenceAdopting(h, hUnit ? g : productAdopting(g, hp));
        } else if (hUnit || isConstantValue(*hp, 1)) {
            delete hp;
            top = differenceAdopting(productAdopting(h, gp), g);
        } else if (isConstantValue(*hp, -1)) {
            delete hp;
            top = sumAdopting(productAdopting(h, gp), g);
        } else {
            MExpression* left = productAdopting(h, gp);
            top = differenceAdopting(left, productAdopting(g, hp));
        }
        result = quotientAdopting(top, below);
    }
    std::unique_ptr<MExpression> owned(result);
    e = std::move(*owned);
    e.markRaw();
}

// The right power rule for a plain integer exponent n other than 1: n·u^(n-1)·u', built of the
// power's own nodes.
__attribute__((noinline)) void rightPowerRule(MExpression& e, char variable, int n)
{
    MExpression* up = derivativeNode(*e.child(0), variable, unitDerivative(*e.child(0), variable));
    MExpression* u = e.takeChild(0);
    MExpression* v = e.takeChild(0);
    std::unique_ptr<MExpression> result(
        productAdopting(productAdopting(v, powerAdopting(u, new MExpression(n - 1))), up));
    e = std::move(*result);
    e.markRaw();
}

// p/q - 1 for a quotient of two small whole numbers with the default looks, q > 0, that is not
// whole: the expanded form gives the reduced quotient (p - q)/q, its parts raw and itself in normal
// form A. Only outside a simplification, which counts the expanded form's steps.
bool smallQuotientLessOne(const MExpression& v, MExpression& out)
{
    int p = 0, q = 0;
    if (v.kind() != MExpression::Quotient || v.childCount() != 2 || !defaultLooks(v)
        || !plainIntegerExponent(*v.child(0), p) || !plainIntegerExponent(*v.child(1), q) || q <= 0
        || q > 1000 || p < -1000 || p > 1000 || MWorkBudget::running())
        return false;
    const int r = p - q;
    const int g = std::gcd(r, q);
    if (r == 0 || q / g == 1)
        return false;
    out = MExpression(MExpression::Quotient, new MExpression(MTerm(r / g)), new MExpression(MTerm(q / g)));
    out.setNormalFormState(MExpression::NormalA);
    return true;
}

// v - 1 in its expanded form, for an exponent that is not a plain integer.
MExpression exponentLessOne(const MExpression& v)
{
    MExpression quick;
    if (smallQuotientLessOne(v, quick))
        return quick;
    MExpression out = v - integerLeaf(1);
    out.transform(MTransformOp::ExpandedForm);
    return out;
}

} // namespace

void MExpression::differentiateQuotient(char variable, int errorMode)
{
    if (m_kind != Quotient || childCount() != 2)
        return;
    const bool gDepends = child(0)->containsVariable(variable);
    const bool hDepends = child(1)->containsVariable(variable);
    const int inner = inRange(errorMode, 301, 399) || inRange(errorMode, 601, 699) ? errorMode : 0;
    const bool randomMode
        = inRange(errorMode, 105, 199) || inRange(errorMode, 307, 399) || inRange(errorMode, 606, 699);
    if (!gDepends && !hDepends) {
        if (inRange(errorMode, 101, 199) || inRange(errorMode, 301, 399))
            *this = randomIntegerLeaf(-10, 10);
        else if (isConstantValue(*child(1), 0))
            clear();
        else
            *this = integerLeaf(0);
        return;
    }
    // Powers move up only over a numerator without the letter.
    if (hDepends && !gDepends && moveDenominatorPowersUp(variable)) {
        differentiateNode(*this, variable, errorMode);
        return;
    }
    if (errorMode == 0) {
        rightQuotientRule(*this, variable, gDepends, hDepends);
        return;
    }
    // The node is replaced by the result below: its parts are read in place instead of copied,
    // and the right derivative takes them over.
    MExpression quotient(std::move(*this));
    MExpression& g = *quotient.child(0);
    MExpression& h = *quotient.child(1);
    MExpression gp = gDepends ? derivativeOf(g, variable, inner) : integerLeaf(0);
    MExpression hp = hDepends ? derivativeOf(h, variable, inner) : integerLeaf(0);
    MExpression result;
    if (inRange(errorMode, 101, 104)) {
        result = quotientMistake(errorMode, g, h, gp, hp);
    } else if (randomMode) {
        result = randomIntegerLeaf(-10, 10);
    } else if (!hDepends) {
        result = quotientTaking(std::move(gp), std::move(h));
    } else if (!gDepends) {
        MExpression below = squaredTaking(std::move(h));
        if (isConstantValue(g, 1))
            result = quotientTaking(negatedTaking(std::move(hp)), std::move(below));
        else if (isConstantValue(g, -1))
            result = quotientTaking(std::move(hp), std::move(below));
        else if (isConstantValue(hp, 1))
            result = quotientTaking(negatedTaking(std::move(g)), std::move(below));
        else
            result
                = quotientTaking(negatedTaking(productTaking(std::move(g), std::move(hp))), std::move(below));
    } else {
        MExpression below = squaredTaking(MExpression(h));
        MExpression top;
        if (isConstantValue(gp, 1))
            top = differenceTaking(std::move(h), productTaking(std::move(g), std::move(hp)));
        else if (isConstantValue(hp, 1))
            top = differenceTaking(productTaking(std::move(h), std::move(gp)), std::move(g));
        else if (isConstantValue(hp, -1))
            top = sumTaking(productTaking(std::move(h), std::move(gp)), std::move(g));
        else
            top = differenceTaking(
                productTaking(std::move(h), std::move(gp)), productTaking(std::move(g), std::move(hp)));
        result = quotientTaking(std::move(top), std::move(below));
    }
    *this = std::move(result);
    markRaw();
}

void MExpression::differentiatePower(char variable, int errorMode)
{
    if (m_kind != Power || childCount() != 2)
        return;
    // u^1: the rule's factors 1 and u^0 both fold away and leave u', as the builders give it.
    int n = 0;
    const bool plainExponent = plainIntegerExponent(*child(1), n);
    if (errorMode == 0 && plainExponent && n == 1) {
        if (unitDerivative(*child(0), variable)) {
            *this = integerLeaf(1);
            markRaw();
            return;
        }
        MExpression* base = takeChild(0);
        MExpression up(std::move(*base));
        delete base;
        differentiateNode(up, variable, 0);
        if (isConstantValue(up, 0))
            *this = integerLeaf(0);
        else if (isConstantValue(up, 1))
            *this = integerLeaf(1);
        else
            *this = std::move(up);
        markRaw();
        return;
    }
    if (errorMode == 0 && plainExponent) {
        rightPowerRule(*this, variable, n);
        return;
    }
    // A base whose right derivative has the value 1 is only tested for it before the rule drops it.
    MExpression up = errorMode == 0 && unitDerivative(*child(0), variable)
        ? integerLeaf(1)
        : derivativeOf(*child(0), variable, inRange(errorMode, 601, 699) ? errorMode : 0);
    // Only whether v' is 0 is asked of it when it is: the derivative of a plain integer is not worked
    // out.
    const MExpression vp = plainExponent || wholeQuotientExponent(*child(1))
        ? integerLeaf(0)
        : derivativeOf(*child(1), variable, 0);
    if (inRange(errorMode, 307, 399)) {
        *this = randomIntegerLeaf(-10, 10);
        return;
    }
    // The node is replaced by the result below: the power moves out of it instead of being copied,
    // and its base and exponent are read in place (the right derivative takes them over).
    MExpression power(std::move(*this));
    MExpression& u = *power.child(0);
    MExpression& v = *power.child(1);
    MExpression vMinusOne = plainExponent ? MExpression(n - 1) : exponentLessOne(v);
    MExpression result, a, b, c;
    if (isConstantValue(vp, 0)) {
        // v·u^(v-1)·u' and its mistakes.
        switch (errorMode) {
        case 301: // the exponent not lowered
            multiplySimplified(result, multiplySimplified(a, v, power), up);
            break;
        case 302: // u·u' in place of the power
            multiplySimplified(result, multiplySimplified(a, v, up), u);
            break;
        case 303: // the factor v forgotten
            multiplySimplified(result, powerSimplified(a, u, vMinusOne), up);
            break;
        case 304: // v - 1 in front as well
            multiplySimplified(
                result, multiplySimplified(a, vMinusOne, powerSimplified(b, u, vMinusOne)), up);
            break;
        case 305: // the chain factor forgotten
            multiplySimplified(result, v, powerSimplified(a, u, vMinusOne));
            break;
        case 306: // only the chain factor
            result = up;
            break;
        default:
            // The builders copy their operands; here each part is built once and handed on.
            result = productTaking(
                productTaking(std::move(v), powerTaking(std::move(u), std::move(vMinusOne))), std::move(up));
            break;
        }
    } else {
        const bool euler = isEulerLeaf(u);
        const MExpression lnU = makeNaturalLog(u);
        switch (errorMode) {
        case 301: // v' forgotten
            if (euler)
                result = power;
            else
                multiplySimplified(result, power, lnU);
            break;
        case 302: // only the exponent's derivative
            result = vp;
            break;
        case 303: // the power rule applied to a variable exponent
            if (euler)
                multiplySimplified(result, powerSimplified(a, u, vMinusOne), vp);
            else
                multiplySimplified(result, powerSimplified(a, u, multiplySimplified(b, vMinusOne, lnU)), vp);
            break;
        case 304:
            if (euler)
                multiplySimplified(result, powerSimplified(a, u, vMinusOne), v);
            else
                multiplySimplified(result, powerSimplified(a, u, multiplySimplified(b, vMinusOne, lnU)), v);
            break;
        case 305: // the base's own derivative forgotten
        case 306:
            if (euler)
                multiplySimplified(result, power, vp);
            else
                multiplySimplified(result, multiplySimplified(a, power, lnU), vp);
            break;
        default:
            if (isConstantValue(up, 0)) {
                if (euler)
                    multiplySimplified(result, power, vp);
                else
                    multiplySimplified(result, multiplySimplified(a, power, lnU), vp);
            } else {
                // u^v·(v'·ln u + v·u'/u); with u' = 1 the quotient is v/u.
                MExpression d;
                if (isConstantValue(up, 1))
                    divideSimplified(d, v, u);
                else
                    divideSimplified(d, multiplySimplified(c, v, up), u);
                multiplySimplified(result, power, addSimplified(a, multiplySimplified(b, vp, lnU), d));
            }
            break;
        }
    }
    *this = std::move(result);
    markRaw();
}

namespace {

// root(n, b^k) is b^(k/n) for every real b only when n is odd or k is not even: the square root of
// x^2 is |x|, not x.
bool exponentSplitsOff(const MExpression& k, const MExpression& n)
{
    int ki = 0, ni = 0;
    const bool evenK
        = k.kind() == MExpression::TermLeaf && k.term().isPlainInteger() && k.toInteger(ki) && ki % 2 == 0;
    const bool oddN
        = n.kind() == MExpression::TermLeaf && n.term().isPlainInteger() && n.toInteger(ni) && ni % 2 != 0;
    return !evenK || oddN;
}

// A leaf that is a whole number above 0, read as it stands: its derivative is 0 and 0 over it is 0.
bool positiveWholeLeaf(const MExpression& e)
{
    int n = 0;
    return storedWholeNumber(e, n) && n > 0;
}

} // namespace

void MExpression::differentiateRoot(char variable, int errorMode)
{
    if (m_kind != Root || childCount() != 2)
        return;
    // A constant root is told from its parts before they are copied.
    if (!child(0)->containsVariable(variable) && !child(1)->containsVariable(variable)) {
        if (inRange(errorMode, 306, 399)) {
            *this = randomIntegerLeaf(-10, 10);
            return;
        }
        if (errorMode == 0) {
            *this = integerLeaf(0);
            return;
        }
    }
    // The node is replaced below: its index and radicand move out of it. Only a leaf or a power
    // splits, and only its radicand is kept to go back to.
    MExpression n(std::move(*child(0)));
    MExpression base(std::move(*child(1)));
    MExpression k = integerLeaf(1);
    if (base.kind() == TermLeaf || base.kind() == Power) {
        const MExpression r(base);
        MExpression split;
        if (base.splitPower(split) && exponentSplitsOff(split, n))
            k = std::move(split);
        else
            base = r;
    }
    MExpression power(Power, new MExpression(std::move(base)),
        new MExpression(Quotient, new MExpression(std::move(k)), new MExpression(std::move(n))));
    power.flatten();
    power.markRaw();
    // The root of the variable itself, as typed roots mostly are: the power rule's outcomes are
    // known for x^(1/n) (x' = 1, 1/n and 1/n - 1 neither 0 nor 1), so its (1/n) x^(1/n - 1) is built
    // at once, node for node as the rule builds it.
    int top = 0, index = 0;
    MExpression lessOne;
    if (errorMode == 0 && power.kind() == Power && power.childCount() == 2
        && power.child(0)->kind() == TermLeaf && unitDerivative(*power.child(0), variable)
        && power.child(1)->kind() == Quotient && power.child(1)->childCount() == 2
        && plainIntegerExponent(*power.child(1)->child(0), top) && top == 1
        && plainIntegerExponent(*power.child(1)->child(1), index) && index >= 2
        && smallQuotientLessOne(*power.child(1), lessOne)) {
        MExpression* u = power.takeChild(0);
        MExpression* v = power.takeChild(0);
        MExpression result(Product, v, new MExpression(Power, u, new MExpression(std::move(lessOne))));
        *this = std::move(result);
        markRaw();
        return;
    }
    *this = std::move(power);
    differentiatePower(variable, errorMode);
}

void MExpression::differentiateLog(char variable, int errorMode)
{
    if (m_kind != Log || childCount() != 2)
        return;
    const MExpression u(*child(0));
    const MExpression v(*child(1));
    const bool uDepends = u.containsVariable(variable);
    const bool vDepends = v.containsVariable(variable);
    const bool euler = isEulerLeaf(u);
    const MExpression one = integerLeaf(1);
    MExpression result, a, b, c;
    if (errorMode != 0 && !(vDepends && !uDepends && inRange(errorMode, 301, 304))) {
        *this = randomIntegerLeaf(1, 10);
        return;
    }
    const MExpression lnU = makeNaturalLog(u);
    if (uDepends && !vDepends) {
        // A variable base: -u'·ln v / (u·(ln u)^2).
        const MExpression up = derivativeOf(u, variable, 0);
        divideSimplified(
            result, multiplySimplified(a, -up, makeNaturalLog(v)), multiplySimplified(b, u, squared(lnU)));
    } else if (vDepends && !uDepends) {
        const MExpression vp = derivativeOf(v, variable, 0);
        switch (errorMode) {
        case 301: // the argument's derivative below the bar
            result = euler ? one / vp : lnU / vp;
            break;
        case 302: // the argument itself
            result = v;
            break;
        case 303: // the chain factor forgotten, ln u on the wrong side
            result = euler ? one / v : lnU / v;
            break;
        case 304: // only the chain factor
            result = vp;
            break;
        default:
            // Plain products: the unit chain factor of ln x stays visible as (1/x)·1.
            result = euler ? (one / v) * vp : (one / (v * lnU)) * vp;
            break;
        }
    } else if (!uDepends && positiveWholeLeaf(u) && positiveWholeLeaf(v) && !MWorkBudget::running()) {
        // Two numbers: both products of the numerator below are 0, so it is the leaf 0, as the
        // builders fold it; within a simplification they compare, which spends the steps.
        divideSimplified(result, integerLeaf(0), squared(lnU));
    } else {
        // Both parts or neither: ((v'·ln u)/v - (u'·ln v)/u) / (ln u)^2.
        const MExpression up = derivativeOf(u, variable, 0);
        const MExpression vp = derivativeOf(v, variable, 0);
        MExpression first, second, top;
        divideSimplified(first, multiplySimplified(a, vp, lnU), v);
        divideSimplified(second, multiplySimplified(b, up, makeNaturalLog(v)), u);
        subtractSimplified(top, first, second);
        divideSimplified(result, top, squared(lnU));
    }
    *this = std::move(result);
    markRaw();
}
