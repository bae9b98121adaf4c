// The expanded form of sums and products of trigonometric functions of a letter, which its rules
// leave in the shape typed.

#include "expression/simplify/mtrigshortcuts.h"

#include "expression/mexpression.h"
#include "expression/simplify/mexactscaling.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace {

constexpr int kMaxTerms = 8;
constexpr int kMaxFactors = 6;

// Every display option a new node's: the rules rebuild powers as new nodes.
bool newNodeLook(const MExpression& e)
{
    return e.quotientStyle() == MExpression::QuotientStacked && e.displayOption2() == MExpression::ProductDot
        && e.displayOption3() == MExpression::NegativeConstantsPlain
        && e.displayOption4() == MExpression::ImaginaryPlain && e.angleUnit() == MExpression::Degrees;
}

bool rawLeafInLook(const MExpression& e)
{
    return e.kind() == MExpression::TermLeaf && e.normalFormState() == MExpression::NormalRaw
        && newNodeLook(e);
}

// A raw leaf that is one plain letter to the power 1.
bool plainLetterLeaf(const MExpression& e, char& letter)
{
    if (!rawLeafInLook(e))
        return false;
    const MTerm& term = e.term();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary() || k.integer() != 1)
        return false;
    const MVariableList& v = term.variables();
    if (v.count() != 1)
        return false;
    const MVariableEntry& entry = v.entryAt(0);
    const unsigned char c = static_cast<unsigned char>(entry.symbol());
    if (entry.exponent() != 1 || entry.hasSubscript() || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        || c == 'e' || c == 'i')
        return false;
    letter = entry.symbol();
    return true;
}

// A raw leaf that is a whole number and nothing else.
bool wholeNumberLeaf(const MExpression& e, int& n)
{
    return rawLeafInLook(e) && storedWholeNumber(e, n);
}

// A function, its letter and its power, by which the rules' like-term scan tells terms apart; set
// by the reading below and unset before it, as a sum makes room for every term it may read.
struct Factor
{
    int kind;
    char letter;
    int power;
};

bool readFunction(const MExpression& e, Factor& out)
{
    if (e.kind() < MExpression::Sin || e.kind() > MExpression::Cot || e.childCount() != 1
        || e.normalFormState() != MExpression::NormalRaw || !newNodeLook(e))
        return false;
    out.kind = e.kind();
    out.power = 1;
    return plainLetterLeaf(*e.child(0), out.letter);
}

// f(x) or f(x)^n, n 2 to 4: the power rules turn the power into its copies and collecting turns
// them back, a new power node; higher powers and 0 and 1 take other rules.
bool readFactor(const MExpression& e, Factor& out)
{
    if (e.kind() != MExpression::Power)
        return readFunction(e, out);
    int n = 0;
    if (e.childCount() != 2 || e.normalFormState() != MExpression::NormalRaw || !newNodeLook(e)
        || !readFunction(*e.child(0), out) || !wholeNumberLeaf(*e.child(1), n) || n < 2 || n > 4)
        return false;
    out.power = n;
    return true;
}

struct TermShape
{
    Factor factors[kMaxFactors];
    int count = 0;
    bool hasPower = false;
};

bool sameFunction(const Factor& a, const Factor& b)
{
    return a.kind == b.kind && a.letter == b.letter;
}

// A term of the sum: a function or its power, or a product of a whole number other than 0 (or none)
// and distinct functions or powers of them, which no rule merges or moves.  A 1 before a single
// function or power is read only where unitAlone is set: the product rules drop it and the factor
// takes the product's place, which a term of a sum may do but a product its caller marks may not.
bool readTerm(const MExpression& e, TermShape& shape, bool unitAlone = false)
{
    if (e.kind() != MExpression::Product) {
        if (!readFactor(e, shape.factors[0]))
            return false;
        shape.count = 1;
        shape.hasPower = shape.factors[0].power > 1;
        return true;
    }
    const int n = e.childCount();
    if (n < 2 || e.normalFormState() != MExpression::NormalRaw || !newNodeLook(e))
        return false;
    int c = 0;
    const bool coefficient = e.child(0)->kind() == MExpression::TermLeaf;
    // A unit coefficient goes; the one function it would leave takes the place of the product.
    if (coefficient && (!wholeNumberLeaf(*e.child(0), c) || c == 0 || (c == 1 && n < 3 && !unitAlone)))
        return false;
    if (n - int(coefficient) > kMaxFactors)
        return false;
    for (int i = int(coefficient); i < n; ++i) {
        Factor& f = shape.factors[shape.count];
        if (!readFactor(*e.child(i), f))
            return false;
        for (int k = 0; k < shape.count; ++k)
            if (sameFunction(shape.factors[k], f))
                return false;
        shape.hasPower = shape.hasPower || f.power > 1;
        ++shape.count;
    }
    return true;
}

// The kinds alone, told before any leaf is read: most sums beside such terms hold a function of a
// number or a term of another kind.
bool functionOfLetterKinds(const MExpression& e)
{
    const MExpression* f = e.kind() == MExpression::Power && e.childCount() == 2 ? e.child(0) : &e;
    return f->kind() >= MExpression::Sin && f->kind() <= MExpression::Cot && f->childCount() == 1
        && f->child(0)->kind() == MExpression::TermLeaf && f->child(0)->term().variables().count() == 1;
}

bool functionsOfLeaves(const MExpression& term)
{
    if (term.kind() != MExpression::Product)
        return functionOfLetterKinds(term);
    const int n = term.childCount();
    for (int i = n > 0 && term.child(0)->kind() == MExpression::TermLeaf ? 1 : 0; i < n; ++i)
        if (!functionOfLetterKinds(*term.child(i)))
            return false;
    return true;
}

// Alike for the like-term scan: the same functions to the same powers, in any order.
bool alike(const TermShape& a, const TermShape& b)
{
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i) {
        bool found = false;
        for (int k = 0; k < b.count && !found; ++k)
            found = sameFunction(a.factors[i], b.factors[k]) && a.factors[i].power == b.factors[k].power;
        if (!found)
            return false;
    }
    return true;
}

// What the expanded form leaves of a raw leaf: its term in normal form, the node in the state
// given (851, or 850 for the exponent of a power that collecting rebuilt).
void settleLeaf(MExpression& leaf, int state)
{
    // A whole number other than 0 or one plain letter to the power 1, as read above: normalising
    // finds nothing to merge, reduce or fold and only sets the flags.
    MTerm& term = leaf.termRef();
    if (!term.isNormalized()) {
        term.variablesRef().setNormalized(true);
        term.setNormalized(true);
        term.invalidateLayout();
    }
    leaf.markRaw();
    leaf.setNormalFormState(state);
}

void settleFunction(MExpression& f)
{
    settleLeaf(*f.child(0), MExpression::NormalA);
    f.setNormalFormState(MExpression::NormalA);
}

// A power is made again by collecting its copies: a raw node with a raw exponent leaf.
void settleFactor(MExpression& e)
{
    if (e.kind() != MExpression::Power) {
        settleFunction(e);
        return;
    }
    settleFunction(*e.child(0));
    settleLeaf(*e.child(1), MExpression::NormalRaw);
    e.markRaw();
}

void settleTerm(MExpression& e)
{
    // 1 times one factor: the factor alone, as the product rules leave it.
    if (e.kind() == MExpression::Product && e.childCount() == 2 && e.child(0)->kind() == MExpression::TermLeaf
        && e.child(0)->term().coefficientRef().integer() == 1)
        e.hoistChild(1);
    if (e.kind() != MExpression::Product) {
        settleFactor(e);
        return;
    }
    bool hasPower = false;
    for (int i = 0; i < e.childCount(); ++i) {
        MExpression& c = *e.child(i);
        if (c.kind() == MExpression::TermLeaf) {
            // The coefficient 1 is dropped as the product rules drop unit factors.
            if (c.term().coefficientRef().integer() == 1) {
                delete e.takeChild(i--);
                continue;
            }
            settleLeaf(c, MExpression::NormalA);
            continue;
        }
        hasPower = hasPower || c.kind() == MExpression::Power;
        settleFactor(c);
    }
    // Collecting marks the product it rebuilt a power in raw.
    if (hasPower)
        e.markRaw();
    else
        e.setNormalFormState(MExpression::NormalA);
}

// A simplified function of a letter, or a product of a number or none and such functions: its
// non-algebraic parts are all functions, which no root or quotient shares.
bool settledFunctionOfLetter(const MExpression& f)
{
    return f.kind() >= MExpression::Sin && f.kind() <= MExpression::Cot && f.childCount() == 1
        && f.normalFormState() == MExpression::NormalA && f.child(0)->kind() == MExpression::TermLeaf
        && f.child(0)->term().variables().count() > 0;
}

bool settledTrigTerm(const MExpression& e)
{
    if (e.kind() != MExpression::Product)
        return settledFunctionOfLetter(e);
    const int n = e.childCount();
    if (n < 2 || e.normalFormState() != MExpression::NormalA)
        return false;
    const int first = e.child(0)->kind() == MExpression::TermLeaf ? 1 : 0;
    if (first == n)
        return false;
    for (int i = first; i < n; ++i)
        if (!settledFunctionOfLetter(*e.child(i)))
            return false;
    return true;
}

// A letter term times a root of a constant, as a scaled table value leaves it.
bool scaledRootTerm(const MExpression& e)
{
    if (e.kind() != MExpression::Product || e.childCount() != 2
        || e.normalFormState() != MExpression::NormalA)
        return false;
    const MExpression& leaf = *e.child(0);
    const MExpression& root = *e.child(1);
    if (leaf.kind() != MExpression::TermLeaf || !leaf.term().isNormalized() || leaf.equalsInteger(0)
        || root.kind() != MExpression::Root || root.normalFormState() != MExpression::NormalA)
        return false;
    // No function below the root, which the merge would compare with the term's.
    const MExpression* pending[16];
    int top = 0;
    pending[top++] = &root;
    while (top > 0) {
        const MExpression& node = *pending[--top];
        if (node.kind() >= MExpression::Sin && node.kind() <= MExpression::Cot)
            return false;
        for (int i = 0; i < node.childCount(); ++i) {
            if (top == 16)
                return false;
            pending[top++] = node.child(i);
        }
    }
    return true;
}

// n f(a) x as typed: a whole n other than 0, a function at an angle that is a number, and a plain
// small letter, as the table value's scaling takes it; the slot of the kept value is read from the
// angle as it stands.
bool readTypedTableValueTerm(const MExpression& e, int& n, int& slot)
{
    char letter = 0;
    if (e.kind() != MExpression::Product || e.childCount() != 3
        || e.normalFormState() != MExpression::NormalRaw || !newNodeLook(e)
        || !wholeNumberLeaf(*e.child(0), n) || n == 0 || !plainLetterLeaf(*e.child(2), letter) || letter < 'a'
        || letter > 'z')
        return false;
    const MExpression& f = *e.child(1);
    if (f.kind() < MExpression::Sin || f.kind() > MExpression::Cot || f.childCount() != 1
        || f.normalFormState() != MExpression::NormalRaw || !newNodeLook(f) || !rawLeafInLook(*f.child(0)))
        return false;
    // A fraction leaf is split into a quotient before the rules see the angle.
    const MTerm& angle = f.child(0)->term();
    const MNumber& value = angle.coefficientRef();
    if (angle.variables().count() != 0 || value.isImaginary()
        || (value.isFractionKind() && value.denominator() != 1))
        return false;
    slot = exactTrigSlot(f);
    return slot >= 0;
}

// c f g ... + n f(a) x as typed, the value of f(a) kept and scaling to a quotient, one leaf or a
// letter term times a root: the first term settled as the product rules leave it, the second scaled as
// they scale it, and the sum finished as its rules finish it, none of which the passes around the
// simplifier change.  False where any of that is not so; the tree is then untouched, or, should the
// budget run out on the way, left for the rules to refuse.
bool expandTrigTermBesideTableValue(MExpression& sum, MTransformOptions* options)
{
    if (sum.childCount() != 2)
        return false;
    int n = 0, slot = -1;
    const int at = readTypedTableValueTerm(*sum.child(0), n, slot) ? 0 : 1;
    if (at == 1 && !readTypedTableValueTerm(*sum.child(1), n, slot))
        return false;
    // The value first: most of the 15-degree family scales to a sum, which this does not take.
    if (!tableValueByLetterScales(slot, n))
        return false;
    MExpression& term = *sum.child(1 - at);
    TermShape shape;
    if (!functionsOfLeaves(term) || !readTerm(term, shape) || shape.hasPower)
        return false;
    settleTerm(term);
    MExpression& value = *sum.child(at);
    bool scaled = false;
    {
        // The level the product's own simplification would take.
        const MSimplifyNesting level;
        scaled = scaleTableValue(value, options);
    }
    return scaled && value.isLegal() && MWorkBudget::spend(0) && finishTrigTermBesideValue(sum, options);
}

// The whole number every term of a value's top holds, as a whole number scaling it meets: 0 where
// a term is of a shape not read here.
int wholeContent(const MExpression& e)
{
    int n = 0;
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return e.term().variables().count() == 0 && e.term().coefficientRef().kind() == MNumber::Integer
                && !e.term().coefficientRef().isImaginary()
            ? std::abs(e.term().coefficientRef().integer())
            : 0;
    case MExpression::Root:
        return 1;
    case MExpression::Product:
        if (e.childCount() != 2 || e.child(1)->kind() != MExpression::Root)
            return 0;
        return wholeContent(*e.child(0));
    case MExpression::Sum:
        for (int i = 0; i < e.childCount(); ++i) {
            const int k = wholeContent(*e.child(i));
            if (k == 0)
                return 0;
            n = std::gcd(n, k);
        }
        return n;
    default:
        return 0;
    }
}

bool holdsState(const MExpression& e, int state)
{
    if (e.normalFormState() == state)
        return true;
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsState(*e.child(i), state))
            return true;
    return false;
}

// The states the factored form leaves in a square radicand without a shared number: every node
// of it in its state but the leaves of the inner root.
void settleSquareRadicand(MExpression& radicand)
{
    radicand.setNormalFormState(MExpression::NormalB);
    for (int i = 0; i < radicand.childCount(); ++i) {
        MExpression& child = *radicand.child(i);
        if (child.kind() == MExpression::Root)
            child.setNormalFormState(MExpression::NormalB);
        else
            settleSquareRadicand(child);
    }
}

} // namespace

namespace {

// A value of the 15-degree family times the letter, simplified: two terms, each a letter term
// times a root of a constant or a letter term alone (tan 255 x = 2x + x sqrt(3)).  Beside a
// trigonometric term the sum's rules flatten it and find nothing alike: the two terms take its
// place, in its order.
bool flattenValueBesideTrigTerm(MExpression& sum, int at)
{
    const MExpression& value = *sum.child(at);
    if (value.childCount() != 2 || value.normalFormState() != MExpression::NormalA)
        return false;
    int leaves = 0;
    for (int i = 0; i < 2; ++i) {
        const MExpression& term = *value.child(i);
        // A normalised term with a letter is never 0: normalising 0 drops the letters.
        const bool leaf = term.kind() == MExpression::TermLeaf && term.term().isNormalized()
            && term.term().variables().count() != 0;
        if (!leaf && !scaledRootTerm(term))
            return false;
        leaves += leaf ? 1 : 0;
    }
    // Two letter terms are no table value; the sum's rules compare them their own way.
    if (leaves == 2)
        return false;
    // The merge compares the three pairs of the flattened sum, and the two like-term scans count
    // each leaf once.
    MWorkBudget::spend(3 + 2 * leaves);
    MExpression* taken[3] = {sum.takeChild(0), sum.takeChild(0), nullptr};
    MExpression* inner = taken[at];
    taken[at] = inner->takeChild(0);
    taken[2] = inner->takeChild(0);
    delete inner;
    // The value's second term follows its first, wherever the value stood.
    if (at == 0)
        std::swap(taken[1], taken[2]);
    for (MExpression* t : taken)
        sum.appendChild(t);
    return true;
}

} // namespace

bool finishTrigTermBesideValue(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited()))
        return false;
    // The trigonometric term is read once, whichever place it takes.
    int at = 1;
    if (!settledTrigTerm(*sum.child(0))) {
        if (!settledTrigTerm(*sum.child(1)))
            return false;
        at = 0;
    }
    const MExpression& other = *sum.child(at);
    if (other.kind() == MExpression::TermLeaf) {
        // The two like-term scans count the leaf once each and the merge counts the pair, which
        // holds one non-algebraic part only; a 0 then goes and the term takes the sum's place.
        MWorkBudget::spend(3);
        if (other.equalsInteger(0)) {
            delete sum.takeChild(at);
            sum.markRaw();
            sum.unwrapSingleChild();
        }
        return true;
    }
    // No leaf for the like-term scans to count, and one pair for the merge, which it passes over.
    if (other.kind() == MExpression::Quotient) {
        MWorkBudget::spend(1);
        // The fractions' ways before these take two quotients, or roots and whole numbers beside
        // one: none takes a trigonometric term.
        const bool room = MSimplifyNesting::hasRoom(nestingroom::kQuotientRules);
        if (!room
            || (!addFunctionTermOverExactBottom(sum, options)
                && !addFunctionTermOverLetterBottom(sum, options)))
            sum.addFractions(MExpression::ExpandedMode, options);
        sum.unwrapSingleChild();
        return true;
    }
    if (other.kind() == MExpression::Sum)
        return flattenValueBesideTrigTerm(sum, at);
    if (!scaledRootTerm(other))
        return false;
    MWorkBudget::spend(1);
    return true;
}

bool expandTrigTermsAtOnce(MExpression& e, MTransformOptions* options)
{
    // An exponent operation of the record would rewrite the rebuilt powers' exponents its own way.
    if ((options && (!options->isUnlimited() || options->exponentOperation != 0))
        || !MSimplifyNesting::hasRoom(nestingroom::kTrigRules) || !newNodeLook(e)
        || e.normalFormState() != MExpression::NormalRaw)
        return false;
    if (e.kind() == MExpression::Product) {
        // The root is left in state 851, which a product that rebuilt a power is not.
        TermShape shape;
        if (!readTerm(e, shape) || shape.hasPower)
            return false;
        settleTerm(e);
        return true;
    }
    const int n = e.childCount();
    if (e.kind() != MExpression::Sum || n < 2 || n > kMaxTerms)
        return false;
    if (expandTrigTermBesideTableValue(e, options))
        return true;
    for (int i = 0; i < n; ++i)
        if (!functionsOfLeaves(*e.child(i)))
            return false;
    TermShape shapes[kMaxTerms];
    for (int i = 0; i < n; ++i) {
        if (!readTerm(*e.child(i), shapes[i], true))
            return false;
        for (int k = 0; k < i; ++k)
            if (alike(shapes[k], shapes[i]))
                return false;
    }
    for (int i = 0; i < n; ++i)
        settleTerm(*e.child(i));
    return true;
}

namespace {

constexpr int kMaxDegreeFactors = 2 * kMaxFactors;

// The factors of raw products nested in one another, as the derivative builds them, in the order
// flattening leaves them.
bool nestedFactors(const MExpression& e, const MExpression** out, int& count, int depth)
{
    if (e.kind() != MExpression::Product) {
        if (count == kMaxDegreeFactors)
            return false;
        out[count++] = &e;
        return true;
    }
    if (depth > 4 || e.normalFormState() != MExpression::NormalRaw || !newNodeLook(e) || e.childCount() == 0)
        return false;
    for (int i = 0; i < e.childCount(); ++i)
        if (!nestedFactors(*e.child(i), out, count, depth + 1))
            return false;
    return true;
}

// pi / b, b a whole number above 1.
bool degreeFactor(const MExpression& q, int& bottom)
{
    if (q.kind() != MExpression::Quotient || q.childCount() != 2
        || q.normalFormState() != MExpression::NormalRaw || !newNodeLook(q) || !rawLeafInLook(*q.child(0))
        || !wholeNumberLeaf(*q.child(1), bottom) || bottom < 2)
        return false;
    const MTerm& pi = q.child(0)->term();
    const MVariableList& v = pi.variables();
    return pi.coefficientRef().kind() == MNumber::Integer && !pi.coefficientRef().isImaginary()
        && pi.coefficientRef().integer() == 1 && v.count() == 1 && v.entryAt(0).symbol() == SymbolPi
        && v.entryAt(0).exponent() == 1 && !v.entryAt(0).hasSubscript();
}

// A whole number, raw or settled: the product merges it into pi either way.
bool wholeFactor(const MExpression& e, int& k)
{
    if (e.kind() != MExpression::TermLeaf || !newNodeLook(e) || e.term().variables().count() != 0
        || e.term().coefficientRef().kind() != MNumber::Integer || e.term().coefficientRef().isImaginary()
        || (e.normalFormState() != MExpression::NormalRaw && e.normalFormState() != MExpression::NormalA))
        return false;
    k = e.term().coefficientRef().integer();
    return true;
}

// f(x)^n, n 2 to 4, its exponent raw or settled, as the chain rule leaves it.
bool degreePower(const MExpression& e)
{
    Factor f;
    int n = 0;
    return e.kind() == MExpression::Power && e.childCount() == 2
        && e.normalFormState() == MExpression::NormalRaw && newNodeLook(e) && readFunction(*e.child(0), f)
        && wholeFactor(*e.child(1), n) && n >= 2 && n <= 4;
}

} // namespace

bool multiplyTrigFactorsByDegree(MExpression& e, MTransformOptions* options)
{
    if (e.kind() != MExpression::Product || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kTrigRules))
        return false;
    const MExpression* factors[kMaxDegreeFactors];
    int n = 0;
    int bottom = 0;
    if (!nestedFactors(e, factors, n, 0) || n < 2 || !degreeFactor(*factors[n - 1], bottom))
        return false;
    long long top = 1;
    int functions = 0;
    for (int i = 0; i < n - 1; ++i) {
        int k = 0;
        Factor f;
        if (wholeFactor(*factors[i], k)) {
            top *= k;
            if (top == 0 || top > 1000000 || top < -1000000)
                return false;
        } else if (readFunction(*factors[i], f) || degreePower(*factors[i])) {
            ++functions;
        } else {
            return false;
        }
    }
    const long long g = std::gcd(top, static_cast<long long>(bottom));
    const int d = static_cast<int>(bottom / g);
    if (functions == 0 || d < 2)
        return false;
    // The numbers merge into pi, in front of the functions in their order; the product absorbs the
    // quotient last, so pi and the bottom come out as new leaves.
    const MExpression& degree = *factors[n - 1];
    MExpression* product = new MExpression(MExpression::Product, nullptr, nullptr);
    MExpression* piLeaf = new MExpression(*degree.child(0));
    MTerm t(degree.child(0)->term());
    t.setCoefficient(MNumber(static_cast<int>(top / g)));
    t.normalize(MTransformOp::ShortestForm);
    piLeaf->setTerm(t);
    piLeaf->markRaw();
    product->appendChild(piLeaf);
    // A power is taken apart into its copies, which the product keeps side by side.
    for (int i = 0; i < n - 1; ++i) {
        const MExpression& factor = *factors[i];
        if (factor.kind() == MExpression::TermLeaf)
            continue;
        const bool power = factor.kind() == MExpression::Power;
        const int copies = power ? factor.child(1)->term().coefficientRef().integer() : 1;
        for (int c = 0; c < copies; ++c) {
            MExpression* f = new MExpression(power ? *factor.child(0) : factor);
            settleFunction(*f);
            product->appendChild(f);
        }
    }
    product->setNormalFormState(MExpression::NormalA);
    MExpression* rest = new MExpression(*degree.child(1));
    rest->setTerm(MTerm(d));
    rest->termRef().normalize(MTransformOp::ShortestForm);
    rest->markRaw();
    MExpression quotient(MExpression::Quotient, product, rest);
    e.takeOver(quotient);
    return true;
}

namespace {

bool trigOfLetter(const MExpression& e)
{
    return e.kind() >= MExpression::Sin && e.kind() <= MExpression::Cot && e.childCount() == 1
        && e.child(0)->kind() == MExpression::TermLeaf && e.child(0)->term().variables().count() > 0;
}

bool wholeCoefficient(const MExpression& leaf)
{
    const MNumber& k = leaf.term().coefficientRef();
    return k.kind() == MNumber::Integer && !k.isImaginary();
}

// Numbers, sums, products and roots of them, as an exact table value holds them.
bool constantTree(const MExpression& e, int depth)
{
    if (depth > 8)
        return false;
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return e.term().variables().count() == 0 && !e.term().coefficientRef().isImaginary();
    case MExpression::Sum:
    case MExpression::Product:
    case MExpression::Root:
        for (int i = 0; i < e.childCount(); ++i)
            if (!constantTree(*e.child(i), depth + 1))
                return false;
        return e.childCount() > 0;
    default:
        return false;
    }
}

// Only sums, products, whole powers, whole-number leaves and functions of letters, at least one
// function among them: the trees the factored form takes apart and the expanded form rebuilds.
bool plainTrigTree(const MExpression& e, bool& anyFunction, int depth)
{
    if (depth > 8)
        return false;
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return wholeCoefficient(e);
    case MExpression::Sum:
    case MExpression::Product:
        for (int i = 0; i < e.childCount(); ++i)
            if (!plainTrigTree(*e.child(i), anyFunction, depth + 1))
                return false;
        return e.childCount() > 0;
    case MExpression::Power:
        return e.childCount() == 2 && e.child(1)->kind() == MExpression::TermLeaf
            && e.child(1)->term().variables().count() == 0 && wholeCoefficient(*e.child(1))
            && plainTrigTree(*e.child(0), anyFunction, depth + 1);
    case MExpression::Root:
        return constantTree(e, depth);
    default:
        if (!trigOfLetter(e))
            return false;
        anyFunction = true;
        return true;
    }
}

bool settledTrigFactor(const MExpression& e)
{
    if (e.kind() == MExpression::Root)
        return e.normalFormState() == MExpression::NormalA && constantTree(e, 0);
    if (e.kind() == MExpression::Power)
        return e.childCount() == 2 && settledFunctionOfLetter(*e.child(0))
            && e.child(1)->kind() == MExpression::TermLeaf && e.child(1)->term().variables().count() == 0;
    return settledFunctionOfLetter(e);
}

// A term of the expanded top: its whole coefficient (1 for none) and its leaf, if any.
bool readSettledTerm(MExpression& e, MExpression*& leaf, int& k)
{
    leaf = nullptr;
    k = 1;
    if (e.kind() == MExpression::TermLeaf) {
        if (!wholeCoefficient(e))
            return false;
        leaf = &e;
        k = e.term().coefficientRef().integer();
        return true;
    }
    if (e.kind() != MExpression::Product)
        return settledTrigFactor(e);
    const int n = e.childCount();
    int first = 0;
    if (n > 0 && e.child(0)->kind() == MExpression::TermLeaf) {
        leaf = e.child(0);
        if (!wholeCoefficient(*leaf))
            return false;
        k = leaf->term().coefficientRef().integer();
        first = 1;
    }
    if (n - first < 1)
        return false;
    for (int i = first; i < n; ++i)
        if (!settledTrigFactor(*e.child(i)))
            return false;
    return true;
}

// pi alone, or -pi.
bool unitPiLeaf(const MExpression& leaf, int k)
{
    const MVariableList& v = leaf.term().variables();
    return (k == 1 || k == -1) && v.count() == 1 && v.entryAt(0).symbol() == SymbolPi
        && v.entryAt(0).exponent() == 1 && !v.entryAt(0).hasSubscript();
}

bool wholeLeaf(const MExpression& e, int& n)
{
    return storedWholeNumber(e, n);
}

// A whole number, or a product of two, as adding quotients over unlike bottoms leaves it.
bool wholeBottom(const MExpression& bottom, int& d)
{
    int a = 0, b = 0;
    if (wholeLeaf(bottom, d))
        return true;
    if (bottom.kind() != MExpression::Product || bottom.childCount() != 2 || !wholeLeaf(*bottom.child(0), a)
        || !wholeLeaf(*bottom.child(1), b) || a < -46340 || a > 46340 || b < -46340 || b > 46340)
        return false;
    d = a * b;
    return true;
}

// The pi terms' sum, already simplified, times a whole number beside one other term, as adding quotients over
// one bottom leaves them: the rules pass over that sum and keep its leaves.  After a number term
// the sum may come in bare, and is then flattened into the top and read anew; typed side by side,
// the factored form takes the terms its own way.
const MExpression* settledPiSum(const MExpression& top, bool& flattened, int& scale)
{
    if (top.kind() != MExpression::Sum || top.childCount() != 2)
        return nullptr;
    const auto settledPair = [](const MExpression& e) {
        return e.kind() == MExpression::Sum && e.normalFormState() == MExpression::NormalA
            && e.childCount() == 2;
    };
    const MExpression& second = *top.child(1);
    flattened = settledPair(second) && top.child(0)->kind() != MExpression::Sum;
    scale = 1;
    if (flattened)
        return &second;
    // The pair holding pi, where the other term is a settled pair too (a value of two roots).
    const auto holdsPi = [](const MExpression& pair) {
        const MExpression& t = *pair.child(0);
        const MExpression* leaf
            = t.kind() == MExpression::Product && t.childCount() > 0 ? t.child(0) : nullptr;
        return leaf && leaf->kind() == MExpression::TermLeaf && leaf->term().variables().count() == 1
            && leaf->term().variables().entryAt(0).symbol() == SymbolPi;
    };
    const MExpression* found = nullptr;
    int pairs = 0;
    for (int i = 0; i < 2; ++i) {
        const MExpression& t = *top.child(i);
        int k = 0;
        if (t.kind() == MExpression::Product && t.childCount() == 2 && settledPair(*t.child(0))
            && wholeLeaf(*t.child(1), k) && k != 0) {
            ++pairs;
            if (!found || (holdsPi(*t.child(0)) && !holdsPi(*found))) {
                found = t.child(0);
                scale = k;
            }
        }
    }
    return pairs == 1 || (found && holdsPi(*found)) ? found : nullptr;
}

// The incoming leaf of the pi sum's term j, if it holds k pi.
const MExpression* incomingPiLeaf(const MExpression& piSum, int j, int k)
{
    const MExpression& t = *piSum.child(j);
    const MExpression* leaf = t.kind() == MExpression::Product && t.childCount() > 0 ? t.child(0) : nullptr;
    return leaf && leaf->kind() == MExpression::TermLeaf && unitPiLeaf(*leaf, k)
            && leaf->term().coefficientRef().integer() == k
        ? leaf
        : nullptr;
}

// A radicand the factored form can read: a number, or a sum of whole numbers and whole numbers
// times roots of numbers, as the 22.5-degree values hold them.  It takes a shared number out of
// such a sum and, beside a term below 0, the sign too; its search then tries that root's term
// with the term after it and rebuilds both.
bool plainRadicand(const MExpression& radicand, bool& rebuilds)
{
    if (radicand.kind() == MExpression::TermLeaf)
        return true;
    if (radicand.kind() != MExpression::Sum)
        return false;
    int shared = 0;
    bool negative = false;
    for (int i = 0; i < radicand.childCount(); ++i) {
        const MExpression& t = *radicand.child(i);
        const MExpression* number = &t;
        const MExpression* root = nullptr;
        if (t.kind() == MExpression::Root) {
            number = nullptr;
            root = &t;
        } else if (t.kind() == MExpression::Product && t.childCount() == 2) {
            number = t.child(0);
            root = t.child(1);
        }
        int k = 1;
        if ((number && !wholeLeaf(*number, k)) || (root && root->kind() != MExpression::Root))
            return false;
        for (int r = 0; root && r < root->childCount(); ++r)
            if (root->child(r)->kind() != MExpression::TermLeaf)
                return false;
        shared = std::gcd(shared, k);
        negative = negative || k < 0;
    }
    rebuilds = rebuilds || (shared > 1 && negative);
    return true;
}

// Every root in the top has a radicand the factored form can read; rebuilds, where one of them
// makes its search rebuild two terms.
bool plainRoots(const MExpression& top, bool& rebuilds)
{
    rebuilds = false;
    for (int i = 0; i < top.childCount(); ++i) {
        const MExpression& t = *top.child(i);
        for (int c = 0; c < (t.kind() == MExpression::Product ? t.childCount() : 1); ++c) {
            const MExpression& f = t.kind() == MExpression::Product ? *t.child(c) : t;
            if (f.kind() != MExpression::Root)
                continue;
            for (int r = 0; r < f.childCount(); ++r)
                if (!plainRadicand(*f.child(r), rebuilds))
                    return false;
        }
    }
    return true;
}

// The factored form enters every node of a root of a sum, and the expanded form after it, so even
// a leaf the table value left raw comes out simplified.
void settleRootsOfSums(MExpression& top)
{
    for (int i = 0; i < top.childCount(); ++i) {
        MExpression& t = *top.child(i);
        for (int c = 0; c < (t.kind() == MExpression::Product ? t.childCount() : 1); ++c) {
            MExpression& f = t.kind() == MExpression::Product ? *t.child(c) : t;
            if (f.kind() == MExpression::Root && f.childCount() == 2
                && f.child(1)->kind() == MExpression::Sum)
                f.setNormalFormState(MExpression::NormalA, false);
        }
    }
}

// The pi leaves keep the states they came with; the number term's whole number, rebuilt where
// the pi sum leads, stays read alone where it divides the bottom.
int piGroupLeafState(const MExpression& top, int i, const MExpression& leaf, const MExpression* incoming,
    int scale, int k, int d)
{
    // Scaled, the pi leaves are new products of the scale and the leaves, left raw.
    if (incoming)
        return scale == 1 ? incoming->normalFormState() : MExpression::NormalRaw;
    const MExpression* first = top.child(0);
    const MExpression* firstLeaf = first->kind() == MExpression::Product ? first->child(0) : first;
    const bool piLeads
        = firstLeaf->kind() == MExpression::TermLeaf && !firstLeaf->term().variables().isEmpty();
    const bool alone = &leaf == top.child(i);
    // Two number terms before pi's: those the group's quotient rebuilds (not alone, not dividing the
    // bottom) are left raw, and so is the first pi term's leaf after them.
    if (!piLeads && top.childCount() == 4) {
        if (!leaf.term().variables().isEmpty())
            return i == 2 ? MExpression::NormalRaw : MExpression::NormalA;
        return alone || (k > 0 && d % k == 0) ? MExpression::NormalA : MExpression::NormalRaw;
    }
    return !piLeads || alone || (k > 0 && d % k == 0) ? MExpression::NormalA : MExpression::NormalRaw;
}

// The one of two terms whose leaf holds letters, where the other's holds none; -1 otherwise.
int letteredTerm(MExpression* const* leaves)
{
    const bool first = leaves[0] && !leaves[0]->term().variables().isEmpty();
    const bool second = leaves[1] && !leaves[1]->term().variables().isEmpty();
    return first == second ? -1 : (first ? 0 : 1);
}

} // namespace

namespace {

// What divideTrigSumByWhole reads of the top's terms: each term's leaf and whole number, and how the
// factored form would take out what they share.
struct TrigSumTerms
{
    int n = 0;
    MExpression* leaves[kMaxTerms] = {};
    int k[kMaxTerms] = {};
    // The whole numbers' gcd.
    int whole = 0;
    // Every leaf holds the same letters.
    bool sameLetters = false;
    // Pi alone in two terms beside one number term, as a derivative in degrees leaves it.
    int piTerms = 0;
    bool piGroup = false;
    bool flattened = false;
    int scale = 1;
    const MExpression* incoming[kMaxTerms] = {};
    // The one of two terms whose leaf holds letters, where the other's holds none; -1 otherwise.
    int lettered = -1;
    // The number term's leaf leads the sum.
    bool piLeads = false;
    // The pair of roots is rebuilt.
    bool rebuilds = false;
};

// A whole number times a sum, as a product takes a quotient in, is the same top multiplied out.
bool isScaledSum(const MExpression& top)
{
    return top.kind() == MExpression::Product && top.childCount() == 2
        && top.child(0)->kind() == MExpression::TermLeaf && top.child(0)->term().variables().isEmpty()
        && top.child(1)->kind() == MExpression::Sum;
}

// The terms' leaves and numbers, and whether every leaf holds the same letters.
bool readTermLeaves(const MExpression& top, TrigSumTerms& r)
{
    bool fits = true;
    for (int i = 0; fits && i < r.n; ++i) {
        fits = readSettledTerm(*top.child(i), r.leaves[i], r.k[i]);
        r.whole = std::gcd(r.whole, r.k[i]);
    }
    // The factored form takes out what all terms share: the whole numbers' gcd, the letters of
    // leaves that all hold the same, and functions, which are not read here.
    r.sameLetters = fits && r.leaves[0] && !r.leaves[0]->term().variables().isEmpty();
    for (int i = 1; fits && r.sameLetters && i < r.n; ++i)
        r.sameLetters = r.leaves[i] && r.leaves[i]->term().variables() == r.leaves[0]->term().variables();
    return fits;
}

// Letters in some leaves only are taken out by groups, whose way is read here only for pi alone in
// two terms beside one number term; of two terms, letters in one alone are no group: only the whole
// numbers come out.
bool readLetterGroups(
    const MExpression& typedTop, const MExpression& top, const MExpression& bottom, TrigSumTerms& r)
{
    bool fits = true;
    const MExpression* piSum = settledPiSum(typedTop, r.flattened, r.scale);
    r.lettered = !r.sameLetters && !piSum && r.n == 2 ? letteredTerm(r.leaves) : -1;
    for (int i = 0; fits && !r.sameLetters && i < r.n; ++i) {
        if (!r.leaves[i] || r.leaves[i]->term().variables().isEmpty() || i == r.lettered)
            continue;
        r.incoming[i] = piSum && r.piTerms < 2 && r.k[i] % r.scale == 0
            ? incomingPiLeaf(*piSum, r.piTerms, r.k[i] / r.scale)
            : nullptr;
        fits = r.incoming[i] && ++r.piTerms;
        // A flattened sum's leaves are read anew, as those of a new sum.
        if (r.flattened)
            r.incoming[i] = nullptr;
    }
    // Only the pi terms' way is read over a product of bottoms.
    fits = fits && (r.piTerms > 0 || bottom.kind() == MExpression::TermLeaf);
    r.piGroup = r.piTerms > 0;
    // The flattened sum keeps the number term's lead, as it came; after the number term, the sum
    // times a number leaves that number's state as its own way goes.
    r.piLeads = r.leaves[0] && !r.leaves[0]->term().variables().isEmpty();
    fits = fits && (!r.piGroup || r.flattened != r.piLeads);
    // The rebuilt pair is read only for the number term leading the flattened sum.
    fits = fits
        && (!r.piGroup
            || ((r.n == 3 || r.n == 4) && r.piTerms == 2 && plainRoots(top, r.rebuilds)
                && (!r.rebuilds || (r.flattened && !r.piLeads))));
    // Beside a letter's term the rebuilt pair is not read.
    return fits && (r.lettered < 0 || (plainRoots(top, r.rebuilds) && !r.rebuilds));
}

// A factor of a term: the term itself where it is no product, null past its factors.
const MExpression* factorAt(const MExpression& term, int f)
{
    if (term.kind() == MExpression::Product)
        return f < term.childCount() ? term.child(f) : nullptr;
    return f == 0 ? &term : nullptr;
}

// Some term holds no function of base's kind and letters, as a factor or a power's base.
bool someTermLacks(const MExpression& top, int n, const MExpression& base)
{
    for (int i = 1; i < n; ++i) {
        const MExpression& t = *top.child(i);
        bool found = false;
        for (int c = 0; !found && c < (t.kind() == MExpression::Product ? t.childCount() : 1); ++c) {
            const MExpression& o = *factorAt(t, c);
            const MExpression& ob = o.kind() == MExpression::Power ? *o.child(0) : o;
            found = ob.kind() == base.kind() && ob.kind() != MExpression::TermLeaf
                && ob.child(0)->term().variables() == base.child(0)->term().variables();
        }
        if (!found)
            return true;
    }
    return false;
}

// No function that every term holds: the factored form would take it out.
bool noFunctionInEveryTerm(const MExpression& top, int n)
{
    const MExpression& t0 = *top.child(0);
    for (int f = 0; f < t0.childCount() + 1; ++f) {
        const MExpression* factor = factorAt(t0, f);
        if (!factor || factor->kind() == MExpression::TermLeaf)
            continue;
        const MExpression& base = factor->kind() == MExpression::Power ? *factor->child(0) : *factor;
        if (!someTermLacks(top, n, base))
            return false;
    }
    return true;
}

// The leaves the division by g leaves as this way reads them: the number term's leaf read alone
// in a pi group, never dropped; no -1 left where the whole gcd cancels a negative factor; a unit
// leaf that goes leaving a bare function, whose state is known, not a bare power.
bool divisionLeavesFit(const MExpression& top, const TrigSumTerms& r, int g, int sign, bool unitFactor)
{
    for (int i = 0; r.piGroup && i < r.n; ++i)
        if (g != 1 || (r.leaves[i] && r.leaves[i]->term().variables().isEmpty() && r.k[i] == 1))
            return false;
    if (unitFactor && sign < 0)
        return false;
    for (int i = 0; unitFactor && i < r.n; ++i) {
        const bool bare
            = r.leaves[i] && r.leaves[i] != top.child(i) && r.leaves[i]->term().variables().isEmpty();
        if (bare
            && (r.k[i] / g == -1
                || (r.k[i] == g && top.child(i)->childCount() <= 2
                    && top.child(i)->child(1)->kind() == MExpression::Power)))
            return false;
    }
    return true;
}

// The terms divided by g, each leaf in the state the rules leave it.
void divideTerms(MExpression& top, const TrigSumTerms& r, int g, int d, int sign, bool unitFactor)
{
    for (int i = 0; i < r.n; ++i) {
        MExpression& term = *top.child(i);
        MExpression* leaf = r.leaves[i];
        if (!leaf)
            continue;
        if (unitFactor && r.k[i] == g && leaf != &term && leaf->term().variables().isEmpty()) {
            // The quotient by the common factor drops a unit leaf.
            delete term.takeChild(0);
            if (term.unwrapSingleChild())
                term.setNormalFormState(MExpression::NormalA);
            continue;
        }
        if (g > 1) {
            MTerm t(leaf->term());
            t.setCoefficient(MNumber(r.k[i] / g));
            t.normalize(MTransformOp::ShortestForm);
            leaf->setTerm(t);
        }
        if (r.piGroup) {
            // Rebuilt, the number's leaf stays read alone where it divides the bottom.
            const int rebuilt
                = i == 0 && r.k[i] > 0 && d % r.k[i] == 0 ? MExpression::NormalA : MExpression::NormalRaw;
            leaf->setNormalFormState(r.rebuilds && i < 2
                    ? rebuilt
                    : piGroupLeafState(top, i, *leaf, r.incoming[i], r.scale, r.k[i], d));
            continue;
        }
        // Expanding the common factor back rebuilds every leaf of a product it is not alone in, and
        // a letter's leaf even where the factor is all its number.
        leaf->setNormalFormState(unitFactor || (r.k[i] == sign * r.whole && i != r.lettered) || leaf == &term
                ? MExpression::NormalA
                : MExpression::NormalRaw);
    }
}

// The top of a quotient by a whole number divided as its factored form and the quotient rules
// would: true with quotient finished.
bool divideSettledTop(MExpression& quotient, MExpression& top, int d, int sign)
{
    TrigSumTerms r;
    r.n = top.isLegal() && top.kind() == MExpression::Sum ? top.childCount() : 0;
    if (r.n < 2 || r.n > kMaxTerms)
        return false;
    const MExpression& typedTop = *quotient.child(0);
    bool fits = readTermLeaves(top, r) && readLetterGroups(typedTop, top, *quotient.child(1), r)
        && noFunctionInEveryTerm(top, r.n);
    const int g = fits ? std::gcd(r.whole, d) : d;
    const bool unitFactor = r.whole == g && !r.sameLetters;
    fits = fits && divisionLeavesFit(top, r, g, sign, unitFactor);
    if (!fits || g >= d)
        return false;
    divideTerms(top, r, g, d, sign, unitFactor);
    // A rebuilt root is the expanded form of its factored radicand again, as the table built it.
    if ((r.piGroup || r.lettered >= 0) && !r.rebuilds)
        settleRootsOfSums(top);
    quotient.replaceChild(0, new MExpression(std::move(top)));
    if (quotient.child(1)->kind() != MExpression::TermLeaf)
        quotient.replaceChild(1, new MExpression(MTerm(d / g)));
    MExpression& rest = *quotient.child(1);
    rest.setTerm(MTerm(d / g));
    rest.termRef().normalize(MTransformOp::ShortestForm);
    rest.setNormalFormState(MExpression::NormalA);
    return true;
}

} // namespace

bool divideTrigSumByWhole(MExpression& quotient, MTransformOptions* options)
{
    if (quotient.kind() != MExpression::Quotient || quotient.childCount() != 2
        || (options && !options->isUnlimited()) || !MSimplifyNesting::hasRoom(nestingroom::kQuotientRules))
        return false;
    int d = 0;
    if (!wholeBottom(*quotient.child(1), d))
        return false;
    bool anyFunction = false;
    const MExpression& typedTop = *quotient.child(0);
    const bool scaledSum = isScaledSum(typedTop);
    // The factored form keeps that number, sign and all, as the factor it takes out.
    const int sign = scaledSum && typedTop.child(0)->term().coefficientRef().integer() < 0 ? -1 : 1;
    if (d < 2 || (typedTop.kind() != MExpression::Sum && !scaledSum)
        || !plainTrigTree(typedTop, anyFunction, 0) || !anyFunction)
        return false;
    const long before = MWorkBudget::steps();
    MExpression top(typedTop);
    top.simplifyExpanded(options);
    // Terms that cancel, as a derivative's may: 0 over a whole number is 0.
    if (top.isLegal() && top.kind() == MExpression::TermLeaf && top.equalsInteger(0)) {
        quotient.takeOver(top);
        return true;
    }
    if (divideSettledTop(quotient, top, d, sign))
        return true;
    // The rules take it from the start, as though nothing was tried.
    MWorkBudget::spend(before - MWorkBudget::steps());
    return false;
}
