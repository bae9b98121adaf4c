// Derivatives of sums, products, term leaves, trigonometric functions and Leibniz nodes; the entry
// that picks the letter and keeps wrong answers wrong; the builders all rules share. A
// trigonometric node in degrees is a function of degrees: d/dx sin x = (pi/180) cos x there.

#include "expression/calculus/mdifferentiate.h"

#include "expression/mexpression.h"
#include "expression/mquotientfolding.h"
#include "expression/simplify/mworkbudget.h"
#include "foundation/numbers/mrandom.h"
#include "values/msymbolcode.h"
#include "values/mvariablelist.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr char kE = 'e';
constexpr char kI = 'i';
constexpr char kPi = char(SymbolPi);

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

MExpression integerLeaf(int n)
{
    return MExpression(MTerm(n));
}

MExpression node2(int kind, const MExpression& a, const MExpression& b)
{
    return MExpression(kind, new MExpression(a), new MExpression(b));
}

// Normalising adds the exponents of one letter: when their sizes add up to less than 2^30 none
// comes near the int range.
bool exponentsFarFromLimit(const MTerm& t)
{
    const MVariableList& vars = t.variables();
    long long total = 0;
    for (int i = 0; i < vars.count(); ++i)
        total += std::llabs(static_cast<long long>(vars.entryAt(i).exponent()));
    return total < (1LL << 30);
}

// A quotient of two small whole numbers, b not 0, whose value is not c: comparing it with c tells
// them apart by their values before anything is simplified, so the answer is known without it.
bool smallQuotientApart(const MExpression& e, int c)
{
    const auto smallWhole = [](const MExpression& leaf, int& n) {
        return leaf.kind() == MExpression::TermLeaf && leaf.term().isPlainInteger() && leaf.toInteger(n)
            && n >= -100 && n <= 100;
    };
    int a = 0, b = 0;
    return e.kind() == MExpression::Quotient && e.childCount() == 2 && smallWhole(*e.child(0), a)
        && smallWhole(*e.child(1), b) && b != 0 && a != c * b;
}

// The same quotient whose value is c: equal to the leaf c, which the comparison finds by simplifying
// it.  Not within a simplification, which counts the steps the comparison would take.
bool smallQuotientEqual(const MExpression& e, int c)
{
    const auto smallWhole = [](const MExpression& leaf, int& n) {
        return leaf.kind() == MExpression::TermLeaf && leaf.term().isPlainInteger() && leaf.toInteger(n)
            && n >= -100 && n <= 100;
    };
    int a = 0, b = 0;
    return e.kind() == MExpression::Quotient && e.childCount() == 2 && !MWorkBudget::running()
        && smallWhole(*e.child(0), a) && smallWhole(*e.child(1), b) && b != 0 && a == c * b;
}

// A tree without variables whose value is a number well away from c (the square of a logarithm
// against 1) is not c: told from the value instead of the simplifying comparison, outside a
// simplification as above.
bool valueApart(const MExpression& e, int c)
{
    double v = 0.0;
    return !MWorkBudget::running() && e.evaluate(v) && std::isfinite(v)
        && std::fabs(v - c) > 1e-6 * std::max(1.0, std::fabs(double(c)));
}

// hasVariables(false) without setting up the walk for the few levels the rules' operands mostly
// have; deeper down the walk takes over.
bool holdsVariables(const MExpression& e, int levels = 3)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.term().hasVariables(false);
    if (levels == 0)
        return e.hasVariables(false);
    for (int i = 0; i < e.childCount(); ++i) {
        if (holdsVariables(*e.child(i), levels - 1))
            return true;
    }
    return false;
}

// isConstantValue on one operand asked for several values: whether the tree holds a variable is
// looked up once.
class ConstancyProbe
{
public:
    explicit ConstancyProbe(const MExpression& e)
        : m_e(e)
    {
    }
    bool is(int c)
    {
        if (m_e.kind() == MExpression::TermLeaf)
            return m_e.term().equalsInteger(c);
        if (m_variables < 0)
            m_variables = holdsVariables(m_e) ? 1 : 0;
        if (m_variables != 0 || smallQuotientApart(m_e, c))
            return false;
        return smallQuotientEqual(m_e, c) || (!valueApart(m_e, c) && m_e == integerLeaf(c));
    }

    // Whether is() found a variable in the operand, which it looks for below a non-leaf only.
    bool foundVariables() const { return m_variables == 1; }

private:
    const MExpression& m_e;
    int m_variables = -1;
};

MExpression negated(const MExpression& a)
{
    return -a;
}

// The plain letters of the tree (no subscript, e, pi or i); subscripted marks a subscripted one.
void collectLetters(const MExpression& e, QByteArray& letters, bool& subscripted)
{
    if (e.kind() == MExpression::TermLeaf) {
        MTerm t = e.term();
        t.setNormalized(false);
        t.normalize();
        const MVariableList& vars = t.variables();
        for (int i = 0; i < vars.count(); ++i) {
            const MVariableEntry& v = vars.entryAt(i);
            if (v.exponent() == 0 || v.symbol() == kE || v.symbol() == kPi || v.symbol() == kI)
                continue;
            if (v.hasSubscript())
                subscripted = true;
            else if (!letters.contains(v.symbol()))
                letters.append(v.symbol());
        }
        return;
    }
    for (int i = 0; i < e.childCount(); ++i)
        collectLetters(*e.child(i), letters, subscripted);
}

// The integer leaf the wrong answer falls back to: from -10 to 10 and never equal to right.
MExpression differentInteger(const MExpression& right)
{
    int n = randomInt(-10, 10);
    if (right == integerLeaf(n))
        n = n == 10 ? -10 : n + 1;
    return integerLeaf(n);
}

// The derivative of the outer function of a trigonometric node of kind at u, without the chain
// factor; self is the node itself when its argument is u (sec and csc reuse it).
MExpression outerDerivative(int kind, const MExpression& u, const MExpression* self)
{
    // The parts of the inverse functions' rules are built only for them: a circular function, the
    // common case, needs none of them.
    const auto one = [] { return integerLeaf(1); };
    const auto minusOne = [&one] { return negated(one()); };
    const auto square = [&u] { return node2(MExpression::Power, u, integerLeaf(2)); };
    const auto sqrtOf = [](const MExpression& t) { return node2(MExpression::Root, integerLeaf(2), t); };
    const auto oneMinusSquare = [&] { return one() + negated(square()); };
    const auto squareMinusOne = [&] { return square() + minusOne(); };
    const auto absOfU = [&u] { return MExpression(MExpression::Absolute, new MExpression(u), nullptr); };
    switch (kind) {
    case MExpression::Sin:
        return makeCos(u);
    case MExpression::Cos:
        return negated(makeSin(u));
    case MExpression::Tan:
        return node2(MExpression::Power, makeSec(u), integerLeaf(2));
    case MExpression::Sec:
        return (self ? *self : makeSec(u)) * makeTan(u);
    case MExpression::Csc:
        return negated(self ? *self : makeCsc(u)) * makeCot(u);
    case MExpression::Cot:
        return negated(node2(MExpression::Power, makeCsc(u), integerLeaf(2)));
    case MExpression::ArcSin:
        return one() / sqrtOf(oneMinusSquare());
    case MExpression::ArcCos:
        return minusOne() / sqrtOf(oneMinusSquare());
    case MExpression::ArcTan:
        return one() / (square() + one());
    case MExpression::ArcSec:
        return one() / (absOfU() * sqrtOf(squareMinusOne()));
    case MExpression::ArcCsc:
        return minusOne() / (absOfU() * sqrtOf(squareMinusOne()));
    case MExpression::ArcCot:
        return minusOne() / (square() + one());
    default:
        return MExpression(MExpression::Illegal, nullptr, nullptr);
    }
}

// The chain factor of a node in degrees: a circular function takes u degrees as u pi/180 radians,
// an inverse one gives 180/pi degrees for every radian.
MExpression degreeFactor(int kind)
{
    const MExpression pi(MTerm(static_cast<int>(SymbolPi), 1, 1));
    const MExpression turn = integerLeaf(180);
    if (inRange(kind, MExpression::Sin, MExpression::Cot))
        return node2(MExpression::Quotient, pi, turn);
    return node2(MExpression::Quotient, turn, pi);
}

// A circular function of kind at the number u of degrees, defined there: its derivative times the
// chain factor 0 is 0. Told from the value, since comparing the product with 0 works out the exact
// value of the function first. Near a pole, or for a large or unusual argument, the rule decides.
bool definedAtNumberOfDegrees(int kind, const MExpression& u)
{
    if (!inRange(kind, MExpression::Sin, MExpression::Cot) || u.kind() != MExpression::TermLeaf)
        return false;
    // A typed whole number is its own normal form: it is read without the normalised copy.
    const MTerm& typed = u.term();
    const bool whole = typed.variables().count() == 0 && typed.coefficientRef().kind() == MNumber::Integer
        && !typed.coefficientRef().isImaginary();
    std::optional<MTerm> scratch;
    if (!whole) {
        scratch.emplace(typed);
        scratch->setNormalized(false);
        scratch->normalize();
    }
    const MTerm& t = whole ? typed : *scratch;
    const MNumber& c = t.coefficientRef();
    double degrees = 0.0;
    if (t.variables().count() != 0 || c.isImaginary() || c.isUndefined() || !t.evaluate(degrees, 0, 0.0)
        || !std::isfinite(degrees) || std::fabs(degrees) > 1e6)
        return false;
    if (kind == MExpression::Sin || kind == MExpression::Cos)
        return true;
    const double radians = std::fmod(degrees, 360.0) * (M_PI / 180.0);
    const double pole
        = kind == MExpression::Tan || kind == MExpression::Sec ? std::cos(radians) : std::sin(radians);
    return std::fabs(pole) > 1e-6;
}

bool isTrigRuleKind(int kind)
{
    return inRange(kind, MExpression::Sin, MExpression::ArcTan)
        || inRange(kind, MExpression::ArcSec, MExpression::ArcCot);
}

// Order and letter of a Leibniz node that can be worked out: an integer order from 1 to 9 and a
// variable that is one plain letter.
bool evaluableLeibniz(const MExpression& e, int& order, char& letter)
{
    const MExpression& orderNode = *e.child(0);
    const MExpression& variable = *e.child(2);
    if (orderNode.kind() != MExpression::TermLeaf || !orderNode.term().isPlainInteger()
        || !orderNode.toInteger(order) || order < 1 || order > 9)
        return false;
    if (variable.kind() != MExpression::TermLeaf)
        return false;
    MTerm t = variable.term();
    t.setNormalized(false);
    t.normalize();
    if (!t.coefficientRef().isInteger(1) || t.coefficientRef().isImaginary() || t.variables().count() != 1)
        return false;
    const MVariableEntry& v = t.variables().entryAt(0);
    if (v.hasSubscript() || v.exponent() != 1 || v.symbol() == kE || v.symbol() == kPi || v.symbol() == kI)
        return false;
    letter = v.symbol();
    return true;
}

// A circular function in degrees at a number where it is defined: the trigonometric rule gives
// the leaf 0 without looking further, so it need not run.
bool vanishesAtDegrees(const MExpression& e)
{
    return e.isDegrees() && e.childCount() == 1 && !MWorkBudget::running()
        && definedAtNumberOfDegrees(e.kind(), *e.child(0));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Builders

bool isConstantValue(const MExpression& e, int c)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.term().equalsInteger(c);
    if (holdsVariables(e) || smallQuotientApart(e, c))
        return false;
    return smallQuotientEqual(e, c) || (!valueApart(e, c) && e == integerLeaf(c));
}

MExpression& multiplySimplified(MExpression& out, const MExpression& a, const MExpression& b)
{
    ConstancyProbe pa(a), pb(b);
    if (pa.is(0) || pb.is(0))
        out = integerLeaf(0);
    else if (pa.is(1))
        out = pb.is(1) ? integerLeaf(1) : MExpression(b);
    else if (pb.is(1))
        out = MExpression(a);
    else
        out = a * b;
    return out;
}

MExpression& addSimplified(MExpression& out, const MExpression& a, const MExpression& b)
{
    ConstancyProbe pa(a), pb(b);
    if (pa.is(0))
        out = pb.is(0) ? integerLeaf(0) : MExpression(b);
    else if (pb.is(0))
        out = MExpression(a);
    else
        out = a + b;
    return out;
}

MExpression& subtractSimplified(MExpression& out, const MExpression& a, const MExpression& b)
{
    ConstancyProbe pa(a), pb(b);
    if (pa.is(0))
        out = pb.is(0) ? integerLeaf(0) : negated(b);
    else if (pb.is(0))
        out = MExpression(a);
    else
        out = a - b;
    return out;
}

MExpression& divideSimplified(MExpression& out, const MExpression& a, const MExpression& b)
{
    out = isConstantValue(b, 1) ? MExpression(a) : a / b;
    return out;
}

MExpression& powerSimplified(MExpression& out, const MExpression& a, const MExpression& b)
{
    if (isConstantValue(b, 1))
        out = MExpression(a);
    else if (isConstantValue(b, 0))
        out = integerLeaf(1);
    else
        out = a ^ b;
    return out;
}

// What a product, sum or power of two operands comes to by the constants 0 and 1 among them; the
// builders that take their operands over and those that adopt their nodes share these rules.
enum class Outcome { Zero, One, First, Second, Both };

Outcome productOutcome(const MExpression& a, const MExpression& b)
{
    ConstancyProbe pa(a), pb(b);
    if (pa.is(0) || pb.is(0))
        return Outcome::Zero;
    if (pa.is(1))
        return pb.is(1) ? Outcome::One : Outcome::Second;
    if (pb.is(1))
        return Outcome::First;
    return Outcome::Both;
}

Outcome sumOutcome(const MExpression& a, const MExpression& b)
{
    ConstancyProbe pa(a), pb(b);
    if (pa.is(0))
        return pb.is(0) ? Outcome::Zero : Outcome::Second;
    if (pb.is(0))
        return Outcome::First;
    return Outcome::Both;
}

Outcome powerOutcome(const MExpression& exponent)
{
    ConstancyProbe pb(exponent);
    if (pb.is(1))
        return Outcome::First;
    if (pb.is(0))
        return Outcome::One;
    return Outcome::Both;
}

MExpression taking(int kind, Outcome outcome, MExpression&& a, MExpression&& b)
{
    switch (outcome) {
    case Outcome::Zero:
        return integerLeaf(0);
    case Outcome::One:
        return integerLeaf(1);
    case Outcome::First:
        return std::move(a);
    case Outcome::Second:
        return std::move(b);
    case Outcome::Both:
        break;
    }
    return MExpression(kind, new MExpression(std::move(a)), new MExpression(std::move(b)));
}

MExpression* adopting(int kind, Outcome outcome, MExpression* a, MExpression* b)
{
    std::unique_ptr<MExpression> first(a), second(b);
    switch (outcome) {
    case Outcome::Zero:
        return new MExpression(integerLeaf(0));
    case Outcome::One:
        return new MExpression(integerLeaf(1));
    case Outcome::First:
        return first.release();
    case Outcome::Second:
        return second.release();
    case Outcome::Both:
        break;
    }
    return new MExpression(kind, first.release(), second.release());
}

// The product rule nests the derivative of the other factors one level deeper for every factor;
// copying it at each level made a product of n factors cost n^3.
MExpression productTaking(MExpression&& a, MExpression&& b)
{
    const Outcome outcome = productOutcome(a, b);
    return taking(MExpression::Product, outcome, std::move(a), std::move(b));
}

MExpression sumTaking(MExpression&& a, MExpression&& b)
{
    const Outcome outcome = sumOutcome(a, b);
    return taking(MExpression::Sum, outcome, std::move(a), std::move(b));
}

MExpression powerTaking(MExpression&& a, MExpression&& b)
{
    const Outcome outcome = powerOutcome(b);
    return taking(MExpression::Power, outcome, std::move(a), std::move(b));
}

MExpression* productAdopting(MExpression* a, MExpression* b)
{
    return adopting(MExpression::Product, productOutcome(*a, *b), a, b);
}

MExpression* sumAdopting(MExpression* a, MExpression* b)
{
    return adopting(MExpression::Sum, sumOutcome(*a, *b), a, b);
}

MExpression* powerAdopting(MExpression* a, MExpression* b)
{
    return adopting(MExpression::Power, powerOutcome(*b), a, b);
}

MExpression makeUnary(int kind, const MExpression& argument)
{
    MExpression e(kind, new MExpression(argument), nullptr);
    e.markRaw();
    return e;
}

MExpression makeSin(const MExpression& argument)
{
    return makeUnary(MExpression::Sin, argument);
}

MExpression makeCos(const MExpression& argument)
{
    return makeUnary(MExpression::Cos, argument);
}

MExpression makeTan(const MExpression& argument)
{
    return makeUnary(MExpression::Tan, argument);
}

MExpression makeSec(const MExpression& argument)
{
    return makeUnary(MExpression::Sec, argument);
}

MExpression makeCsc(const MExpression& argument)
{
    return makeUnary(MExpression::Csc, argument);
}

MExpression makeCot(const MExpression& argument)
{
    return makeUnary(MExpression::Cot, argument);
}

namespace {

// The product rule on a number times one factor g, right derivative: f' = 0 drops the term g·f',
// so the result is f·g' folded as productTaking folds it. g is differentiated where it stands and
// the product is made of the two nodes taken out, instead of moving both out twice. Kept out of
// the rule's frame, which a product of many factors nests once per factor.
__attribute__((noinline)) bool differentiateNumberTimes(MExpression& e, char variable)
{
    if (e.childCount() != 2 || variable == kI)
        return false;
    const MExpression& f = *e.child(0);
    const MExpression& g = *e.child(1);
    if (f.kind() != MExpression::TermLeaf || !f.term().variables().isEmpty())
        return false;
    // The rule's own condition for dropping g·f' without comparing g with 0.
    if (g.kind() != MExpression::TermLeaf && MWorkBudget::running() && !holdsVariables(g))
        return false;
    if (vanishesAtDegrees(g)) {
        e = integerLeaf(0);
        e.markRaw();
        return true;
    }
    std::unique_ptr<MExpression> fNode(e.takeChild(0));
    std::unique_ptr<MExpression> gNode(e.takeChild(0));
    differentiateNode(*gNode, variable, 0);
    MExpression first;
    // A product with a factor that holds a variable is not 0 without a comparison.
    bool nonZero = false;
    {
        ConstancyProbe pf(*fNode), pg(*gNode);
        if (pf.is(0) || pg.is(0)) {
            first = integerLeaf(0);
        } else if (pf.is(1)) {
            first = pg.is(1) ? integerLeaf(1) : std::move(*gNode);
        } else if (pg.is(1)) {
            first = std::move(*fNode);
        } else {
            nonZero = pg.foundVariables();
            first = MExpression(MExpression::Product, fNode.release(), gNode.release());
        }
    }
    if (!nonZero && isConstantValue(first, 0))
        e = integerLeaf(0);
    else
        e = std::move(first);
    e.markRaw();
    return true;
}

// The product rule on two factors, right derivative: the rule's own tree, f·g' + g·f' folded as
// sumTaking and productTaking fold it, or f·g' when f' is 0 and the rule drops the other term;
// built of the factors' nodes instead of moved copies of them.
__attribute__((noinline)) bool differentiateTwoFactors(MExpression& e, char variable)
{
    if (e.childCount() != 2)
        return false;
    std::unique_ptr<MExpression> f(e.takeChild(0));
    std::unique_ptr<MExpression> g(e.takeChild(0));
    // A number's derivative is the leaf 0, as the rule makes it.
    const bool fNumber
        = f->kind() == MExpression::TermLeaf && f->term().variables().isEmpty() && variable != kI;
    std::unique_ptr<MExpression> fp(new MExpression(fNumber ? integerLeaf(0) : *f));
    if (!fNumber)
        differentiateNode(*fp, variable, 0);
    const bool gDropped = fp->kind() == MExpression::TermLeaf && fp->term().equalsInteger(0)
        && (g->kind() == MExpression::TermLeaf || !MWorkBudget::running() || holdsVariables(*g));
    if (gDropped) {
        differentiateNode(*g, variable, 0);
        std::unique_ptr<MExpression> first(productAdopting(f.release(), g.release()));
        if (isConstantValue(*first, 0))
            e = integerLeaf(0);
        else
            e = std::move(*first);
        e.markRaw();
        return true;
    }
    auto* gp = new MExpression(*g);
    differentiateNode(*gp, variable, 0);
    MExpression* left = productAdopting(f.release(), gp);
    MExpression* right = productAdopting(g.release(), fp.release());
    std::unique_ptr<MExpression> result(sumAdopting(left, right));
    e = std::move(*result);
    e.markRaw();
    return true;
}

// Read once: the rules ask for it at every power and logarithm.
const MTerm& eulerTerm()
{
    static const MTerm e("e");
    return e;
}

} // namespace

MExpression makeNaturalLog(const MExpression& argument)
{
    MExpression e(MExpression::Log, new MExpression(eulerTerm()), new MExpression(argument));
    e.markRaw();
    return e;
}

bool isEulerLeaf(const MExpression& e)
{
    return e.kind() == MExpression::TermLeaf && e.term() == eulerTerm();
}

MExpression randomIntegerLeaf(int lo, int hi)
{
    return integerLeaf(randomInt(lo, hi));
}

// ---------------------------------------------------------------------------------------------
// Dispatch and entry

void differentiateNode(MExpression& e, char letter, int errorMode)
{
    const int arity = MExpression::storedArity(e.kind());
    if (arity > 0 && e.childCount() != arity) {
        e.clear();
        return;
    }
    switch (e.kind()) {
    case MExpression::Sum:
        e.differentiateSum(letter, errorMode);
        break;
    case MExpression::Product:
        e.differentiateProduct(letter, errorMode);
        break;
    case MExpression::TermLeaf:
        e.differentiateTerm(letter, errorMode);
        break;
    case MExpression::Quotient:
        e.differentiateQuotient(letter, errorMode);
        break;
    case MExpression::Power:
        e.differentiatePower(letter, errorMode);
        break;
    case MExpression::Root:
        e.differentiateRoot(letter, errorMode);
        break;
    case MExpression::Log:
        e.differentiateLog(letter, errorMode);
        break;
    case MExpression::LeibnizNotation:
        e.differentiateLeibniz(letter, errorMode);
        break;
    default:
        if (isTrigRuleKind(e.kind()))
            e.differentiateTrig(letter, errorMode);
        else
            e.clear();
        break;
    }
}

bool MExpression::differentiate(char variable, int errorMode)
{
    if (variable == kE || variable == kI)
        return false;
    if (variable == 0) {
        QByteArray letters;
        bool subscripted = false;
        collectLetters(*this, letters, subscripted);
        if (letters.size() != 1 || subscripted)
            return false;
        variable = letters.at(0);
    }
    const int unit = m_angleUnit;
    // The quotient rule copies each inner fraction into every level above it: a deep continued
    // fraction is differentiated folded.
    foldDeepQuotients(*this);
    if (errorMode == 0) {
        differentiateNode(*this, variable, 0);
    } else {
        // A mistake that happens to give the right derivative (or an undefined one) would offer a
        // second right answer among the wrong choices; it becomes an integer that is not it.
        MExpression right(*this);
        differentiateNode(right, variable, 0);
        differentiateNode(*this, variable, errorMode);
        if (right.isValid() && (!isValid() || *this == right))
            *this = differentInteger(right);
    }
    setDisplayOption(unit);
    return isValid();
}

bool MExpression::differentiate(char variable, int errorMode, int reserved)
{
    Q_UNUSED(reserved);
    return differentiate(variable, errorMode);
}

bool MExpression::containsVariable(char letter) const
{
    if (m_kind == TermLeaf)
        return m_term.hasPlainVariable(letter);
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->containsVariable(letter))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Rules

void MExpression::differentiateTerm(char variable, int errorMode)
{
    Q_UNUSED(errorMode);
    if (m_kind != TermLeaf)
        return;
    // A number: no letter comes out of normalising it (only i might, which is not differentiated by).
    if (m_term.variables().isEmpty() && variable != kI) {
        makeTermLeaf(MTerm(0));
        markRaw();
        return;
    }
    // The term is worked on in place when no exponent can reach INT_MIN: only that case leaves the
    // illegal node, which keeps the term as it was.
    if (exponentsFarFromLimit(m_term)) {
        m_term.setNormalized(false);
        m_term.normalize();
        const int n = m_term.exponentOf(variable);
        if (n == 0) {
            makeTermLeaf(MTerm(0));
        } else {
            m_term *= MTerm(n);
            m_term.setExponent(variable, n - 1);
            m_term.setNormalized(false);
        }
        markRaw();
        return;
    }
    MTerm t = m_term;
    t.setNormalized(false);
    t.normalize();
    const int n = t.exponentOf(variable);
    if (n == 0) {
        makeTermLeaf(MTerm(0));
    } else if (n == INT_MIN) {
        clear(); // x^(n-1) has no exponent to hold it
        return;
    } else {
        t *= MTerm(n);
        t.setExponent(variable, n - 1);
        t.setNormalized(false);
        makeTermLeaf(std::move(t));
    }
    markRaw();
}

void MExpression::differentiateSum(char variable, int errorMode)
{
    if (m_kind != Sum)
        return;
    for (int i = 0; i < childCount(); ++i)
        differentiateNode(*child(i), variable, errorMode);
    markRaw();
    if (childCount() >= 2) {
        for (int i = childCount() - 1; i >= 0; --i) {
            const MExpression* c = child(i);
            if (c->kind() == TermLeaf && c->equalsInteger(0)) {
                delete takeChild(i);
                break;
            }
        }
    }
    if (childCount() == 1) {
        MExpression* only = takeChild(0);
        *this = std::move(*only);
        delete only;
        markRaw();
    }
}

void MExpression::differentiateProduct(char variable, int errorMode)
{
    if (m_kind != Product)
        return;
    if (childCount() == 0) {
        *this = integerLeaf(0); // the empty product is 1
        return;
    }
    if (childCount() == 1) {
        MExpression* only = takeChild(0);
        *this = std::move(*only);
        delete only;
        differentiateNode(*this, variable, errorMode);
        return;
    }
    if (inRange(errorMode, 207, 299) || inRange(errorMode, 307, 399)) {
        *this = randomIntegerLeaf(-10, 10);
        return;
    }
    if (errorMode == 0
        && (differentiateNumberTimes(*this, variable) || differentiateTwoFactors(*this, variable)))
        return;
    // The mistakes of this rule are made here once, not again in the factors.
    const int inner = inRange(errorMode, 201, 299) ? 0 : errorMode;
    // f is factor 0 and g the rest; this node is replaced below, so both are taken out of it.
    MExpression* first = takeChild(0);
    MExpression f(std::move(*first));
    delete first;
    MExpression g(std::move(*this));
    g.markRaw();
    if (g.childCount() == 1) {
        MExpression* only = g.takeChild(0);
        g = std::move(*only);
        delete only;
    }
    // A number's derivative is the leaf 0, which only its being 0 is asked of: it is not copied.
    const bool fNumber = f.kind() == TermLeaf && f.term().variables().isEmpty() && variable != kI;
    MExpression fp = fNumber ? integerLeaf(0) : MExpression(f);
    if (!fNumber)
        differentiateNode(fp, variable, inner);
    // f' = 0 takes the term g·f' out of the right derivative: g need not be kept for it, unless
    // telling whether g is 0 would compare it within a simplification, which counts the steps.
    const bool gDropped = errorMode == 0 && fp.kind() == TermLeaf && fp.term().equalsInteger(0)
        && (g.kind() == TermLeaf || !MWorkBudget::running() || holdsVariables(g));
    MExpression gp(gDropped ? std::move(g) : MExpression(g));
    differentiateNode(gp, variable, inner);
    if (gDropped) {
        // f·g' + 0, as sumTaking leaves it.
        MExpression first = productTaking(std::move(f), std::move(gp));
        if (isConstantValue(first, 0))
            *this = integerLeaf(0);
        else
            *this = std::move(first);
        markRaw();
        return;
    }
    MExpression result;
    switch (errorMode) {
    case 201: // the product of the derivatives
        result = productTaking(std::move(fp), std::move(gp));
        break;
    case 202: // a minus sign between the two terms
        subtractSimplified(
            result, productTaking(std::move(f), std::move(gp)), productTaking(std::move(g), std::move(fp)));
        break;
    case 203: // the second term forgotten
        result = productTaking(std::move(f), std::move(gp));
        break;
    case 204: // the first term forgotten
        result = productTaking(std::move(g), std::move(fp));
        break;
    case 205: // the derivatives added as for a sum
        result = sumTaking(std::move(fp), std::move(gp));
        break;
    case 206: // each factor paired with its own derivative
        result = sumTaking(
            productTaking(std::move(f), std::move(fp)), productTaking(std::move(g), std::move(gp)));
        break;
    default:
        result = sumTaking(
            productTaking(std::move(f), std::move(gp)), productTaking(std::move(g), std::move(fp)));
        break;
    }
    *this = std::move(result);
    markRaw();
}

void MExpression::differentiateTrig(char variable, int errorMode)
{
    if (!isTrigRuleKind(m_kind) || childCount() != 1)
        return;
    if (inRange(errorMode, 306, 399)) {
        *this = randomIntegerLeaf(-10, 10);
        return;
    }
    // Not within a simplification, which counts the steps the comparison would take.
    if (errorMode == 0 && isDegrees() && !MWorkBudget::running()
        && definedAtNumberOfDegrees(m_kind, *child(0))) {
        *this = integerLeaf(0);
        markRaw();
        return;
    }
    const MExpression u(*child(0));
    MExpression up(u);
    differentiateNode(up, variable, inRange(errorMode, 301, 399) ? 0 : errorMode);
    const MExpression self(*this);
    MExpression result;
    switch (errorMode) {
    case 301: // the chain factor forgotten
        result = outerDerivative(m_kind, u, &self);
        break;
    case 302: // the sign of the outer derivative slipped
        result = negated(outerDerivative(m_kind, u, &self)) * up;
        break;
    case 303: // the outer derivative taken at the inner derivative
        result = outerDerivative(m_kind, up, nullptr);
        break;
    case 304: // the inner function as chain factor instead of its derivative
        result = outerDerivative(m_kind, u, &self) * u;
        break;
    case 305: // the function kept, only the chain factor added
        result = self * up;
        break;
    default:
        result = outerDerivative(m_kind, u, &self) * up;
        break;
    }
    if (isDegrees())
        result = productTaking(std::move(result), degreeFactor(m_kind));
    *this = std::move(result);
    markRaw();
}

void MExpression::differentiateLeibniz(char variable, int errorMode)
{
    Q_UNUSED(errorMode);
    if (m_kind != LeibnizNotation)
        return;
    if (childCount() == 3 && *child(2) == MExpression(MTerm(variable, 1))) {
        *child(0) += integerLeaf(1);
        markRaw();
        return;
    }
    // By another letter: 0 when the node does not hold the letter at all; a mixed derivative is
    // not something this program writes, so the rest cannot be differentiated.
    if (!containsVariable(variable))
        *this = integerLeaf(0);
    else
        clear();
}

// ---------------------------------------------------------------------------------------------
// Helpers of the quotient and root rules

bool MExpression::splitPower(MExpression& exponent)
{
    if (m_kind == TermLeaf) {
        MTerm t = m_term;
        t.setNormalized(false);
        t.normalize();
        if (!t.coefficientRef().isInteger(1) || t.coefficientRef().isImaginary()
            || t.variables().count() != 1)
            return false;
        MVariableEntry v = t.variables().entryAt(0);
        const int n = v.exponent();
        if (n == 1)
            return false;
        v.setExponent(1);
        exponent = integerLeaf(n);
        makeTermLeaf(MTerm(v));
        markRaw();
        return true;
    }
    if (m_kind == Power && childCount() == 2) {
        MExpression* e = takeChild(1);
        MExpression* base = takeChild(0);
        exponent = std::move(*e);
        delete e;
        *this = std::move(*base);
        delete base;
        markRaw();
        return true;
    }
    return false;
}

namespace {

// A base a power may move up with: the leaf i or one plain variable; and an exponent that is not a
// sum.
bool movablePower(const MExpression& p)
{
    return p.kind() == MExpression::Power && p.childCount() == 2 && p.child(0)->isPlainVariable(true, true)
        && p.child(1)->kind() != MExpression::Sum;
}

void negateExponent(MExpression& power)
{
    MExpression* exponent = power.takeChild(1);
    power.appendChild(new MExpression(negated(*exponent)));
    delete exponent;
    power.markRaw();
}

} // namespace

bool MExpression::moveDenominatorPowersUp(char letter)
{
    if (m_kind != Quotient || childCount() != 2 || child(0)->containsVariable(letter))
        return false;
    MExpression& numerator = *child(0);
    MExpression& denominator = *child(1);
    if (denominator.kind() == TermLeaf) {
        MTerm t = denominator.term();
        t.setNormalized(false);
        t.normalize();
        const int n = t.exponentOf(letter);
        if (n == INT_MIN)
            return false;
        t.setExponent(letter, 0);
        t.setNormalized(false);
        denominator.makeTermLeaf(std::move(t));
        // numerator *= letter^-n, with the power made where it goes instead of as a copy.
        auto* power = new MExpression(MExpression(MTerm(letter, 1)) ^ integerLeaf(-n));
        if (numerator.kind() != Product) {
            auto* inner = new MExpression;
            inner->takeOver(numerator);
            numerator.setKind(Product);
            numerator.appendChild(inner);
        }
        numerator.appendChild(power);
        numerator.markRaw();
        markRaw();
        if (denominator.equalsInteger(1)) {
            MExpression* top = takeChild(0);
            *this = std::move(*top);
            delete top;
            markRaw();
        }
        return true;
    }
    if (denominator.kind() == Power) {
        if (!movablePower(denominator))
            return false;
        MExpression power(denominator);
        negateExponent(power);
        MExpression* top = takeChild(0);
        *top *= power;
        *this = std::move(*top);
        delete top;
        markRaw();
        return true;
    }
    if (denominator.kind() == Product) {
        int found = -1;
        for (int i = 0; i < denominator.childCount(); ++i) {
            const MExpression& f = *denominator.child(i);
            if (f.kind() == Power && f.containsVariable(letter)) {
                if (found >= 0)
                    return false;
                found = i;
            } else if (f.kind() != TermLeaf || f.hasVariables(false) || f.term().isImaginary()) {
                return false;
            }
        }
        if (found < 0 || !movablePower(*denominator.child(found)))
            return false;
        MExpression* power = denominator.takeChild(found);
        if (denominator.childCount() == 1) {
            MExpression* only = denominator.takeChild(0);
            denominator = std::move(*only);
            delete only;
        }
        denominator.markRaw();
        negateExponent(*power);
        numerator *= *power;
        delete power;
        markRaw();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Leibniz nodes in the expanded normal form

bool MExpression::mergeNestedLeibniz()
{
    bool merged = false;
    // Every turn removes one level of nesting, so the loop ends.
    while (m_kind == LeibnizNotation && childCount() == 3) {
        MExpression* inner = child(1);
        if (inner->kind() != LeibnizNotation || inner->childCount() != 3 || !(*inner->child(2) == *child(2)))
            break;
        MExpression order = *child(0) + *inner->child(0);
        order.transform(MTransformOp::ExpandedForm);
        replaceChild(1, inner->takeChild(1));
        replaceChild(0, new MExpression(std::move(order)));
        markRaw();
        merged = true;
    }
    return merged;
}

bool MExpression::evaluateLeibniz(MTransformOptions* options)
{
    if (m_kind != LeibnizNotation || childCount() != 3)
        return false;
    for (int i = 0; i < childCount(); ++i)
        child(i)->simplifyExpanded(options);
    const bool merged = mergeNestedLeibniz();
    int order = 0;
    char letter = 0;
    if (!evaluableLeibniz(*this, order, letter))
        return merged;
    MExpression f(*child(1));
    for (int k = 1; k <= order; ++k) {
        // A function that cannot be differentiated keeps its notation rather than turning illegal.
        if (!f.differentiate(letter, 0))
            return merged;
        // Simplified between the steps: raw derivatives grow about fourfold per order.
        f.markRaw();
        f.simplifyExpanded(options);
        if (!f.isValid())
            return merged;
    }
    *this = std::move(f);
    return true;
}
