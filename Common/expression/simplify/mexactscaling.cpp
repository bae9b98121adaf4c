// Exact values over a whole number scaled and added without the quotient rules: they would factor
// the finished roots of the top again only to find nothing to cancel.

#include "expression/simplify/mexactscaling.h"
#include "expression/mexpression.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/mquotientpasses.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mtransformoptions.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Kept small, so that products of two stay far inside an int.
constexpr int kMaxWhole = 1 << 14;

bool wholeLeaf(const MExpression& e, int& n)
{
    // A normalised term's coefficient is its value: nothing is left to reduce or fold in.
    int value = 0;
    if (!normalizedWholeNumber(e, value) || std::abs(value) > kMaxWhole)
        return false;
    n = value;
    return true;
}

// holdsLetter(e) || e.hasImaginary(), told in one walk: both look only at the leaves.
bool holdsLetterOrImaginary(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf) {
        for (int i = 0; i < e.childCount(); ++i)
            if (holdsLetterOrImaginary(*e.child(i)))
                return true;
        return false;
    }
    const MTerm& term = e.term();
    // A normalised term with entries is not zero, and its coefficient holds its i.
    if (term.isNormalized())
        return term.coefficientRef().isImaginary() || term.variables().count() > 0;
    return term.isImaginary() || passsteps::holdsLetter(e);
}

bool constantRoot(const MExpression& e)
{
    return e.kind() == MExpression::Root && e.childCount() == 2 && e.normalFormState() == MExpression::NormalA
        && !holdsLetterOrImaginary(e);
}

// One term of the top: a root, or a whole number times a root.
struct RootTerm
{
    const MExpression* term = nullptr;
    const MExpression* root = nullptr;
    int coefficient = 1;
    bool bare = true;
};

bool readRootTerm(const MExpression& e, RootTerm& out)
{
    if (constantRoot(e)) {
        out = {&e, &e, 1, true};
        return true;
    }
    int c = 0;
    if (e.kind() != MExpression::Product || e.childCount() != 2 || e.normalFormState() != MExpression::NormalA
        || !wholeLeaf(*e.child(0), c) || c == 0 || !constantRoot(*e.child(1)))
        return false;
    out = {&e, e.child(1), c, false};
    return true;
}

MExpression* leafInState(int n, int state)
{
    auto* leaf = new MExpression(n);
    leaf->setNormalFormState(state);
    return leaf;
}

// k times the root (owned): the root alone for k = 1.
MExpression* scaledNode(MExpression* root, int k, int leafState)
{
    if (k == 1)
        return root;
    auto* p = new MExpression(MExpression::Product, leafInState(k, leafState), root);
    p->setNormalFormState(MExpression::NormalA);
    return p;
}

// A part of the tree that the caller (holding it writable) replaces next: its nodes move into the
// new one rather than being copied, the roots of table values being the deepest part of it.
MExpression* movedOut(const MExpression& node)
{
    auto* n = new MExpression;
    n->takeOverDetached(const_cast<MExpression&>(node));
    return n;
}

// node, a child of parent (held writable and deleted next), leaves its slot empty for the caller:
// no new node takes over its fields and children, and no emptied one is deleted with the parent.
MExpression* takenOut(const MExpression& parent, const MExpression& node)
{
    MPointerArray<MExpression>& held = const_cast<MExpression&>(parent).childArrayRef();
    for (int i = 0; i < held.count(); ++i)
        if (held[i] == &node)
            return held.replaceAt(i, nullptr);
    return movedOut(node);
}

} // namespace

// A normalised leaf of one letter (not e, i or a subscripted one) to a positive power.
bool letterLeaf(const MExpression& e)
{
    if (e.kind() != MExpression::TermLeaf || !e.term().isNormalized())
        return false;
    const MTerm& t = e.term();
    const MNumber& c = t.coefficientRef();
    if (c.kind() != MNumber::Integer || c.isImaginary() || c.integer() != 1 || t.variables().count() != 1)
        return false;
    const MVariableEntry& v = t.variables().entryAt(0);
    return v.symbol() >= 'a' && v.symbol() <= 'z' && v.symbol() != 'e' && v.symbol() != 'i'
        && !v.hasSubscript() && v.exponent() >= 1;
}

namespace {

// The nodes these build look as new nodes do; a tree with another look anywhere is left to the
// rules, which keep it.
bool plainLookBelow(const MExpression& e);

// The look of the node alone but for its angle unit.
bool plainOptions(const MExpression& e)
{
    return e.quotientStyle() == MExpression::QuotientStacked && e.displayOption2() == MExpression::ProductDot
        && e.displayOption3() == MExpression::NegativeConstantsPlain
        && e.displayOption4() == MExpression::ImaginaryPlain;
}

bool plainLook(const MExpression& e)
{
    return plainOptions(e) && e.angleUnit() == MExpression::Degrees && plainLookBelow(e);
}

bool plainLookBelow(const MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        if (!plainLook(*e.child(i)))
            return false;
    return true;
}

} // namespace

namespace {

// The top N of a quotient N / d read for scaling, one root term or a sum of them, over a whole d.
struct QuotientTop
{
    int d = 0;
    std::vector<RootTerm> terms;
};

// n N / d read for scaling: the terms of N, and the number they share with d.
struct QuotientScaling
{
    int n = 0;
    const MExpression* letter = nullptr;
    const std::vector<RootTerm>* terms = nullptr;
    int g = 1;
    int bottom = 1;
};

// The checks of the scaling of n N / d on the quotient alone.
bool readQuotientTop(const MExpression& quotient, QuotientTop& out)
{
    int d = 0;
    if (quotient.kind() != MExpression::Quotient || quotient.childCount() != 2
        || quotient.normalFormState() != MExpression::NormalA || !wholeLeaf(*quotient.child(1), d) || d < 2)
        return false;
    const MExpression& top = *quotient.child(0);
    std::vector<RootTerm>& terms = out.terms;
    if (top.kind() == MExpression::Sum) {
        if (top.normalFormState() != MExpression::NormalA || top.childCount() < 2)
            return false;
        terms.resize(size_t(top.childCount()));
        for (int i = 0; i < top.childCount(); ++i)
            if (!readRootTerm(*top.child(i), terms[size_t(i)]))
                return false;
    } else {
        terms.resize(1);
        if (!readRootTerm(top, terms[0]))
            return false;
    }
    out.d = d;
    return true;
}

// The rest of the checks of that scaling, on the simplified n and letter and the read top.
bool readQuotientScaling(int n, const MExpression* letter, const QuotientTop& top, QuotientScaling& out)
{
    const std::vector<RootTerm>& terms = top.terms;
    // A letter beside the value joins the number of a lone term only.
    if (n == 0 || (letter && terms.size() != 1))
        return false;
    int g = top.d;
    for (const RootTerm& t : terms)
        g = std::gcd(g, std::abs(t.coefficient * n));
    // A lone root over a number, or a unit left alone, takes other ways through the rules.
    if (terms.size() == 1 && terms[0].coefficient * n / g == 1 && !letter)
        return false;
    out.n = n;
    out.letter = letter;
    out.terms = &terms;
    out.g = g;
    out.bottom = top.d / g;
    return true;
}

// product becomes the scaled quotient read into s; take gives the node of a term or root of it that
// the new tree holds, moved out of product or copied from a value outside it.
template <typename Take> void buildQuotientScaling(MExpression& product, const QuotientScaling& s, Take take)
{
    const std::vector<RootTerm>& terms = *s.terms;
    const int n = s.n, g = s.g, bottom = s.bottom;
    const MExpression* letter = s.letter;
    MExpression result;
    if (terms.size() == 1) {
        const int k = terms[0].coefficient * n / g;
        if (letter) {
            MTerm t(k);
            t *= letter->term();
            auto* leaf = new MExpression(std::move(t));
            leaf->setNormalFormState(bottom == 1 ? MExpression::NormalA : MExpression::NormalRaw);
            auto* p = new MExpression(MExpression::Product, leaf, take(*terms[0].root));
            p->setNormalFormState(MExpression::NormalA);
            if (bottom == 1) {
                // The new node replaces the product at once, not through the scratch result.
                product.takeOverDetached(*p);
                delete p;
                return;
            } else {
                result = MExpression(MExpression::Quotient, p, leafInState(bottom, MExpression::NormalRaw));
            }
        } else if (bottom == 1) {
            MExpression* p = scaledNode(take(*terms[0].root), k, MExpression::NormalA);
            p->setNormalFormState(MExpression::NormalA);
            product.takeOverDetached(*p);
            delete p;
            return;
        } else {
            result = MExpression(MExpression::Quotient,
                scaledNode(take(*terms[0].root), k, MExpression::NormalRaw),
                leafInState(bottom, MExpression::NormalRaw));
        }
    } else {
        auto* sum = new MExpression(MExpression::Sum, nullptr, nullptr);
        for (const RootTerm& t : terms) {
            // A term the scaling leaves as it was keeps its nodes; a changed number is a new leaf.
            const int k = t.coefficient * n / g;
            if (k == t.coefficient)
                sum->appendChild(take(*t.term));
            else
                sum->appendChild(
                    scaledNode(take(*t.root), k, t.bare ? MExpression::NormalA : MExpression::NormalRaw));
        }
        sum->setNormalFormState(MExpression::NormalA);
        if (bottom == 1) {
            product.takeOverDetached(*sum);
            delete sum;
            return;
        } else {
            result = MExpression(MExpression::Quotient, sum, leafInState(bottom, MExpression::NormalA));
        }
    }
    result.setNormalFormState(MExpression::NormalA);
    product.takeOverDetached(result);
}

} // namespace

namespace {

// What the scalings read of a kept value that does not depend on the number: its look, and the
// top of a quotient; made once per slot, from a value that never changes.
struct KeptReading
{
    bool plain = false;
    bool quotient = false;
    QuotientTop top;
    // readRootTerm and constantRoot of the value itself.
    bool rootTerm = false;
    RootTerm term;
    bool constant = false;
};

std::atomic<const KeptReading*> keptReadings[kExactTrigSlots] {};

const KeptReading& keptReading(int slot, const MExpression& kept)
{
    if (const KeptReading* known = keptReadings[slot].load(std::memory_order_acquire))
        return *known;
    auto* reading = new KeptReading;
    reading->plain = plainOptions(kept) && plainLookBelow(kept);
    reading->quotient = readQuotientTop(kept, reading->top);
    reading->rootTerm = readRootTerm(kept, reading->term);
    reading->constant = constantRoot(kept);
    const KeptReading* expected = nullptr;
    if (keptReadings[slot].compare_exchange_strong(expected, reading, std::memory_order_acq_rel))
        return *reading;
    delete reading;
    return *expected;
}

bool scaleExactSumBy(MExpression& product, int n, const MExpression& sum);
bool scaleNumberQuotientBy(
    MExpression& product, int n, const MExpression* letter, const MExpression& quotient);

enum class TableStep { Kept, Rules, Refused };

// The function's angle a level down, then its step: its value read where it is kept instead of
// being copied in, or else its own rules, so that the owner's rules find the function done.  An
// illegal tree or a spent budget refuses the whole owner.
// A typed number for the angle whose value is kept: the angle goes with the function, so its term
// is not put into normal form, only the nesting and the step of its simplification are taken.
bool keptForTypedAngle(
    MExpression& owner, const MExpression& trig, int& slot, const MExpression*& kept, bool& refused)
{
    kept = keptValueOfTypedAngle(trig, slot);
    if (!kept)
        return false;
    const MSimplifyNesting level;
    const MSimplifyNesting leafLevel;
    const bool spent = MWorkBudget::spend(1);
    refused = !leafLevel.ok() || !spent;
    if (refused)
        owner.clear();
    return true;
}

TableStep takeTableStep(
    MExpression& owner, MExpression& trig, MTransformOptions* options, int& slot, const MExpression*& kept)
{
    MExpression* angle = trig.child(0);
    bool refused = false;
    if (keptForTypedAngle(owner, trig, slot, kept, refused)) {
        if (refused)
            return TableStep::Refused;
        if (!MWorkBudget::spend(1)) {
            owner.clear();
            return TableStep::Refused;
        }
        return TableStep::Kept;
    }
    {
        const MSimplifyNesting level;
        angle->simplifyExpanded(options);
    }
    if (!angle->isLegal()) {
        owner.clear();
        return TableStep::Refused;
    }
    slot = exactTrigSlot(trig);
    kept = keptExactTrigValue(slot);
    if (!kept) {
        trig.simplifyExpanded(options);
        if (!trig.isLegal()) {
            owner.clear();
            return TableStep::Refused;
        }
        return TableStep::Rules;
    }
    if (!MWorkBudget::spend(1)) {
        owner.clear();
        return TableStep::Refused;
    }
    return TableStep::Kept;
}

// The kept value put in trig's place as the function's own rules leave it: raw, in its first state,
// in the function's angle unit.
void leaveKeptValue(MExpression& trig, const MExpression& kept)
{
    const int unit = trig.angleUnit();
    trig.copyDetached(kept);
    trig.setDisplayOption(unit, true);
    trig.markRaw();
    trig.setNormalFormState(MExpression::NormalA);
}

} // namespace

namespace {

// The letter leaf of n f(a) x taken out as the leaf k x the rules build: the letter's own normalised
// term with k for its coefficient, as multiplying x by the whole k leaves it.
MExpression* scaledLetter(MExpression& product, int k, int state)
{
    MExpression* letter = product.childArrayRef().replaceAt(2, nullptr);
    MTerm& term = letter->termRef();
    term.coefficientMutable() = MNumber(k);
    term.invalidateLayout();
    letter->markRaw();
    letter->setNormalFormState(state);
    return letter;
}

// The number leaf of n f(a) x taken out as a new leaf of the whole w.
MExpression* numberAs(MExpression& product, int w, int state)
{
    MExpression* number = product.childArrayRef().replaceAt(0, nullptr);
    number->termRef() = MTerm(w);
    number->markRaw();
    number->setNormalFormState(state);
    return number;
}

// The function's node of n f(a) x taken out as a copy of a part of its kept value: its angle goes,
// and it takes the part's fields and copies of its children, as a new copy would.
MExpression* functionAsCopyOf(MExpression& product, const MExpression& part)
{
    MExpression* f = product.childArrayRef().replaceAt(1, nullptr);
    f->copyDetached(part);
    return f;
}

// product becomes a node of kind over a and b, as a new one, its function and what is left of it
// dropped.
void rebuildScaled(MExpression& product, int kind, MExpression* a, MExpression* b)
{
    MPointerArray<MExpression>& held = product.childArrayRef();
    for (int i = 0; i < held.count(); ++i)
        delete held[i];
    held.clear();
    product.setKind(kind);
    held.append(a);
    held.append(b);
    product.markRaw();
    product.setNormalFormState(MExpression::NormalA);
}

// product becomes the leaf k x.
void becomeScaledLetter(MExpression& product, int k)
{
    MExpression* letter = scaledLetter(product, k, MExpression::NormalA);
    MTerm term(std::move(letter->termRef()));
    delete letter;
    product.makeTermLeaf(std::move(term));
    product.setNormalFormState(MExpression::NormalA);
}

// scaleTableValue's scalings of n f(a) x, read, with the value kept: the rules' trees in their
// order, made from the product's own leaves instead of new ones that take over their terms.  False,
// product untouched, where none of them applies.
bool scaleTableValueWithLetter(
    MExpression& product, int n, const MExpression& kept, const KeptReading& reading)
{
    if (n == 0)
        return false;
    QuotientScaling s;
    if (reading.quotient && readQuotientScaling(n, product.child(2), reading.top, s)) {
        const RootTerm& t = (*s.terms)[0];
        const int k = t.coefficient * n / s.g;
        if (s.bottom == 1) {
            rebuildScaled(product, MExpression::Product, scaledLetter(product, k, MExpression::NormalA),
                functionAsCopyOf(product, *t.root));
            return true;
        }
        auto* p = new MExpression(MExpression::Product, scaledLetter(product, k, MExpression::NormalRaw),
            functionAsCopyOf(product, *t.root));
        p->setNormalFormState(MExpression::NormalA);
        rebuildScaled(product, MExpression::Quotient, p, numberAs(product, s.bottom, MExpression::NormalRaw));
        return true;
    }
    int a = 0, d = 0;
    if (kept.kind() == MExpression::Quotient && kept.childCount() == 2
        && kept.normalFormState() == MExpression::NormalA && wholeLeaf(*kept.child(0), a) && a != 0
        && wholeLeaf(*kept.child(1), d) && d >= 2 && std::gcd(std::abs(a), d) == 1) {
        const int g = std::gcd(std::abs(n * a), d);
        if (d == g) {
            becomeScaledLetter(product, n * a / g);
            return true;
        }
        rebuildScaled(product, MExpression::Quotient,
            scaledLetter(product, n * a / g, MExpression::NormalRaw),
            numberAs(product, d / g, MExpression::NormalRaw));
        return true;
    }
    const RootTerm& t = reading.term;
    if (reading.rootTerm && !t.bare && n * t.coefficient != 1) {
        rebuildScaled(product, MExpression::Product,
            scaledLetter(product, n * t.coefficient, MExpression::NormalRaw),
            functionAsCopyOf(product, *t.root));
        return true;
    }
    int w = 0;
    if (wholeLeaf(kept, w)) {
        if (w == 0) {
            product.makeTermLeaf(MTerm(0));
            product.setNormalFormState(MExpression::NormalA);
        } else {
            becomeScaledLetter(product, n * w);
        }
        return true;
    }
    if (reading.constant) {
        rebuildScaled(product, MExpression::Product, scaledLetter(product, n, MExpression::NormalRaw),
            functionAsCopyOf(product, kept));
        return true;
    }
    return false;
}

// n times a root taken as the function's node of n f(a): k times it as scaledNode builds it.
MExpression* scaledRootOf(MExpression& product, const MExpression& root, int k, int leafState)
{
    MExpression* copy = functionAsCopyOf(product, root);
    if (k == 1)
        return copy;
    auto* p = new MExpression(MExpression::Product, leafInState(k, leafState), copy);
    p->setNormalFormState(MExpression::NormalA);
    return p;
}

// n times a kept value N / d, read as reading holds it.
bool scaleKeptQuotient(MExpression& product, int n, const KeptReading& reading)
{
    QuotientScaling s;
    // A number that cancels the bottom and leaves the lone root alone: the rules' tree is that
    // root as the value holds it.
    if (reading.top.terms.size() == 1) {
        const RootTerm& t = reading.top.terms[0];
        const int d = reading.top.d;
        if (t.coefficient * n == d) {
            product.copyDetached(*t.root);
            return true;
        }
        // A number that makes the root's own 1 (-1 times -sin 22.5): the root over the bottom,
        // settled, as the quotient rules leave it.
        if (t.coefficient * n == 1) {
            MExpression* root = functionAsCopyOf(product, *t.root);
            rebuildScaled(product, MExpression::Quotient, root, numberAs(product, d, MExpression::NormalA));
            return true;
        }
    }
    if (!readQuotientScaling(n, nullptr, reading.top, s))
        return false;
    const std::vector<RootTerm>& terms = *s.terms;
    if (s.bottom == 1 && terms.size() != 2) {
        if (terms.size() != 1)
            return false;
        // readQuotientScaling leaves a lone root to the rules, so k is not 1.
        const int k = terms[0].coefficient * n / s.g;
        MExpression* root = functionAsCopyOf(product, *terms[0].root);
        rebuildScaled(product, MExpression::Product, numberAs(product, k, MExpression::NormalA), root);
        return true;
    }
    if (terms.size() == 1) {
        const int k = terms[0].coefficient * n / s.g;
        MExpression* top = scaledRootOf(product, *terms[0].root, k, MExpression::NormalRaw);
        rebuildScaled(
            product, MExpression::Quotient, top, numberAs(product, s.bottom, MExpression::NormalRaw));
        return true;
    }
    // The function's node becomes the first term's copy; the others are new.
    bool functionUsed = false;
    auto term = [&](const RootTerm& t) {
        const int k = t.coefficient * n / s.g;
        const MExpression& part = k == t.coefficient ? *t.term : *t.root;
        MExpression* copy = functionUsed ? new MExpression(part) : functionAsCopyOf(product, part);
        functionUsed = true;
        return k == t.coefficient
            ? copy
            : scaledNode(copy, k, t.bare ? MExpression::NormalA : MExpression::NormalRaw);
    };
    if (s.bottom == 1) {
        MExpression* first = term(terms[0]);
        rebuildScaled(product, MExpression::Sum, first, term(terms[1]));
        return true;
    }
    auto* sum = new MExpression(MExpression::Sum, nullptr, nullptr);
    for (const RootTerm& t : terms)
        sum->appendChild(term(t));
    sum->setNormalFormState(MExpression::NormalA);
    rebuildScaled(product, MExpression::Quotient, sum, numberAs(product, s.bottom, MExpression::NormalA));
    return true;
}

// n times a kept value w + c R, w a whole number and R a root of a constant, n other than 1.
bool scaleKeptSum(MExpression& product, int n, const MExpression& kept)
{
    // scaleExactSumBy on a value outside the product.
    const int at = kept.child(0)->kind() == MExpression::TermLeaf ? 0 : 1;
    int w = 0;
    RootTerm t;
    if (!wholeLeaf(*kept.child(at), w) || w == 0 || !readRootTerm(*kept.child(1 - at), t))
        return false;
    MExpression* root = scaledRootOf(
        product, *t.root, n * t.coefficient, t.bare ? MExpression::NormalA : MExpression::NormalRaw);
    MExpression* whole = numberAs(product, n * w, MExpression::NormalA);
    rebuildScaled(product, MExpression::Sum, at == 0 ? whole : root, at == 0 ? root : whole);
    return true;
}

// n times a kept quotient a / d of whole numbers in lowest terms.
bool scaleKeptNumberQuotient(MExpression& product, int n, int a, int d)
{
    // scaleNumberQuotientBy on a value outside the product.
    const int k = n * a;
    const int g = std::gcd(std::abs(k), d);
    if (d == g) {
        product.makeTermLeaf(MTerm(k / g));
        product.setNormalFormState(MExpression::NormalA);
        return true;
    }
    rebuildScaled(product, MExpression::Quotient, numberAs(product, k / g, MExpression::NormalRaw),
        leafInState(d / g, MExpression::NormalRaw));
    return true;
}

// n times a kept root term, a bare root of a constant or a whole number.
bool scaleKeptTerm(MExpression& product, int n, const MExpression& kept, const KeptReading& reading)
{
    // The number multiplied into a root term's, or set before a bare root, or into a whole value.
    const RootTerm& t = reading.term;
    if (reading.rootTerm && !t.bare) {
        // The numbers multiply to 1 (-1 times -tan 67.5): the root alone, as the value holds it.
        if (n * t.coefficient == 1) {
            product.copyDetached(*t.root);
            return true;
        }
        MExpression* root = functionAsCopyOf(product, *t.root);
        rebuildScaled(product, MExpression::Product,
            numberAs(product, n * t.coefficient, MExpression::NormalRaw), root);
        return true;
    }
    if (n != 1 && reading.constant) {
        MExpression* root = functionAsCopyOf(product, kept);
        rebuildScaled(product, MExpression::Product, numberAs(product, n, MExpression::NormalA), root);
        return true;
    }
    int w = 0;
    if (wholeLeaf(kept, w)) {
        product.makeTermLeaf(MTerm(n * w));
        product.setNormalFormState(MExpression::NormalA);
        return true;
    }
    return false;
}

// The ways scaleTableValue takes for n f(a) without a letter, the value kept, that leave a node of
// two children: the same trees made in the product's own nodes, its number leaf and function's
// node reused, instead of new ones taken over through a scratch tree.  False, product untouched,
// for the other ways.
bool scaleTableValueWithoutLetter(
    MExpression& product, int n, const MExpression& kept, const KeptReading& reading)
{
    if (n == 0)
        return false;
    if (reading.quotient)
        return scaleKeptQuotient(product, n, reading);
    if (n != 1 && kept.kind() == MExpression::Sum && kept.normalFormState() == MExpression::NormalA
        && kept.childCount() == 2)
        return scaleKeptSum(product, n, kept);
    int a = 0, d = 0;
    if (kept.kind() == MExpression::Quotient && kept.childCount() == 2
        && kept.normalFormState() == MExpression::NormalA && wholeLeaf(*kept.child(0), a) && a != 0
        && wholeLeaf(*kept.child(1), d) && d >= 2 && std::gcd(std::abs(a), d) == 1)
        return scaleKeptNumberQuotient(product, n, a, d);
    return scaleKeptTerm(product, n, kept, reading);
}

} // namespace

namespace {

// What simplifying leaves of a raw leaf that is a whole number other than 0, or one plain letter to
// the power 1, as typed: normalising finds nothing to merge, reduce or fold and only sets the flags,
// for the step the leaf's node takes.  False, leaf untouched, for any other leaf.
bool settleTypedLeaf(MExpression& leaf)
{
    if (leaf.kind() != MExpression::TermLeaf || leaf.normalFormState() != MExpression::NormalRaw
        || leaf.term().isNormalized())
        return false;
    MTerm& term = leaf.termRef();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary())
        return false;
    const MVariableList& v = term.variables();
    if (v.count() == 0) {
        if (k.integer() == 0)
            return false;
    } else {
        if (k.integer() != 1 || v.count() != 1)
            return false;
        const MVariableEntry& entry = v.entryAt(0);
        const unsigned char c = static_cast<unsigned char>(entry.symbol());
        if (entry.exponent() != 1 || entry.hasSubscript()
            || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) || c == 'e' || c == 'i')
            return false;
    }
    if (!MWorkBudget::spend(1)) {
        leaf.clear();
        return true;
    }
    term.variablesRef().setNormalized(true);
    term.setNormalized(true);
    term.invalidateLayout();
    leaf.markRaw();
    leaf.setNormalFormState(MExpression::NormalA);
    return true;
}

} // namespace

namespace {

// n (R1 +- R2) / d times a plain letter x, the two roots bare or times -1 on top: product becomes
// (k1 x R1 + k2 x R2) / (d / g), or the sum alone where g is d, g the number n shares with d, each
// number joining x in a new leaf, raw where the kept term held one, as the distribution leaves it.
bool scaleRootPairByLetter(MExpression& product, int n, const MExpression& letter, const QuotientTop& top)
{
    if (n == 0 || top.terms.size() != 2)
        return false;
    for (const RootTerm& t : top.terms)
        if (std::abs(t.coefficient) != 1)
            return false;
    const int g = std::gcd(std::abs(n), top.d);
    const int bottom = top.d / g;
    MExpression* terms[2];
    for (int i = 0; i < 2; ++i) {
        const RootTerm& t = top.terms[i];
        MTerm leafTerm(n / g * t.coefficient);
        leafTerm *= letter.term();
        auto* leaf = new MExpression(std::move(leafTerm));
        leaf->setNormalFormState(t.bare ? MExpression::NormalA : MExpression::NormalRaw);
        terms[i] = new MExpression(MExpression::Product, leaf, new MExpression(*t.root));
        terms[i]->setNormalFormState(MExpression::NormalA);
    }
    auto* sum = new MExpression(MExpression::Sum, terms[0], terms[1]);
    sum->setNormalFormState(MExpression::NormalA);
    if (bottom == 1) {
        product.takeOverDetached(*sum);
        delete sum;
        return true;
    }
    MExpression result(MExpression::Quotient, sum, leafInState(bottom, MExpression::NormalA));
    result.setNormalFormState(MExpression::NormalA);
    product.takeOverDetached(result);
    return true;
}

// n f(a) x, or n f(a) with no letter and n other than 1, with the value kept as a sum of two terms
// without a bottom, each a root of a constant times +-1 or, beside a letter, a whole number
// (sec 15 = sqrt(6) - sqrt(2), tan 15 = 2 - sqrt(3)): the product rules distribute over the sum,
// and each root term becomes its number times n (and x) before the root, the leaf settled where
// the root was bare and raw where it was -1 times it, or the root alone where n times -1 is 1
// without a letter, and each whole number the settled leaf of n w x.  False, product untouched,
// for other values.
bool scaleRootSumBy(MExpression& product, int n, const MExpression* letter, const MExpression& kept)
{
    if (n == 0 || (!letter && n == 1) || kept.kind() != MExpression::Sum || kept.childCount() != 2
        || kept.normalFormState() != MExpression::NormalA)
        return false;
    RootTerm roots[2];
    int wholes[2] = {0, 0};
    int rootCount = 0;
    for (int i = 0; i < 2; ++i) {
        const MExpression& part = *kept.child(i);
        if (readRootTerm(part, roots[i])) {
            if (std::abs(roots[i].coefficient) != 1)
                return false;
            ++rootCount;
        } else if (!wholeLeaf(part, wholes[i]) || wholes[i] == 0 || std::abs(wholes[i]) > kMaxWhole) {
            return false;
        }
    }
    if (rootCount == 0 || (!letter && rootCount != 2) || std::abs(n) > kMaxWhole)
        return false;
    MExpression* terms[2];
    for (int i = 0; i < 2; ++i) {
        const bool root = roots[i].root != nullptr;
        // Without a letter a number that comes to 1 goes, and the root stands alone.
        if (root && !letter && n * roots[i].coefficient == 1) {
            terms[i] = new MExpression(*roots[i].root);
            continue;
        }
        MTerm leafTerm(n * (root ? roots[i].coefficient : wholes[i]));
        if (letter)
            leafTerm *= letter->term();
        auto* leaf = new MExpression(std::move(leafTerm));
        leaf->setNormalFormState(!root || roots[i].bare ? MExpression::NormalA : MExpression::NormalRaw);
        if (!root) {
            terms[i] = leaf;
            continue;
        }
        terms[i] = new MExpression(MExpression::Product, leaf, new MExpression(*roots[i].root));
        terms[i]->setNormalFormState(MExpression::NormalA);
    }
    MExpression sum(MExpression::Sum, terms[0], terms[1]);
    sum.setNormalFormState(MExpression::NormalA);
    product.takeOverDetached(sum);
    return true;
}

} // namespace

bool tableValueByLetterScales(int slot, int n)
{
    const MExpression* kept = keptExactTrigValue(slot);
    if (!kept || n == 0 || std::abs(n) > kMaxWhole)
        return false;
    const KeptReading& reading = keptReading(slot, *kept);
    if (!reading.plain)
        return false;
    // scaleTableValueWithLetter's ways in their order.
    if (reading.quotient)
        return reading.top.terms.size() == 1;
    int a = 0, d = 0;
    if (kept->kind() == MExpression::Quotient && kept->childCount() == 2
        && kept->normalFormState() == MExpression::NormalA && wholeLeaf(*kept->child(0), a) && a != 0
        && wholeLeaf(*kept->child(1), d) && d >= 2 && std::gcd(std::abs(a), d) == 1)
        return true;
    if (reading.rootTerm && !reading.term.bare && n * reading.term.coefficient != 1)
        return true;
    int w = 0;
    return wholeLeaf(*kept, w) || reading.constant;
}

namespace {

// n f(a), or n f(a) x, as typed: a number leaf, a function of a leaf not yet simplified and a letter
// leaf, in the look new nodes take, without a level budget.
bool typedScaledFunction(const MExpression& product, const MTransformOptions* options)
{
    const MExpression* number = product.child(0);
    const MExpression* trig = product.child(1);
    const MExpression* letter = product.childCount() == 3 ? product.child(2) : nullptr;
    if (product.kind() != MExpression::Product || product.childCount() > 3
        || number->kind() != MExpression::TermLeaf || (letter && letter->kind() != MExpression::TermLeaf)
        || trig->childCount() != 1 || trig->child(0)->kind() != MExpression::TermLeaf
        || trig->normalFormState() == MExpression::NormalA || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    // Simplifying leaves keeps their look; the function's node gives the value its unit only.
    return plainOptions(product) && product.angleUnit() == MExpression::Degrees && plainLook(*number)
        && (!letter || plainLook(*letter)) && trig->angleUnit() == MExpression::Degrees;
}

// The numbers, and a letter beside, multiplied into one new leaf before the node the product
// keeps, as the product rules leave them: the leaf raw, the product finished.
void leafBefore(MExpression& product, int k, const MExpression* letter, const MExpression& kept)
{
    MTerm leafTerm(k);
    if (letter)
        leafTerm *= letter->term();
    auto* leaf = new MExpression(std::move(leafTerm));
    leaf->setNormalFormState(MExpression::NormalRaw);
    MExpression p(MExpression::Product, leaf, new MExpression(kept));
    p.setNormalFormState(MExpression::NormalA);
    product.takeOverDetached(p);
}

// n times the kept value of a plain reading, and a letter beside: the product as its rules leave
// it, in their order; false where none of the ways reads it.
bool scaleKeptValue(MExpression& product, int n, const MExpression* letter, const MExpression& kept,
    const KeptReading& reading)
{
    if (letter && scaleTableValueWithLetter(product, n, kept, reading))
        return true;
    if (!letter && scaleTableValueWithoutLetter(product, n, kept, reading))
        return true;
    if (letter && reading.quotient && scaleRootPairByLetter(product, n, *letter, reading.top))
        return true;
    if (letter && scaleRootSumBy(product, n, letter, kept))
        return true;
    // The product rules' scalings in their order, on the value where it is kept.
    QuotientScaling s;
    if (reading.quotient && readQuotientScaling(n, letter, reading.top, s)) {
        buildQuotientScaling(product, s, [](const MExpression& e) { return new MExpression(e); });
        return true;
    }
    if ((!letter && scaleExactSumBy(product, n, kept)) || scaleNumberQuotientBy(product, n, letter, kept)
        || (!letter && scaleRootSumBy(product, n, nullptr, kept)))
        return true;
    // A number times a root of a constant: the numbers, and a letter beside, multiply into one new
    // leaf before the root.
    const RootTerm& t = reading.term;
    if (n != 0 && reading.rootTerm && !t.bare && n * t.coefficient != 1) {
        leafBefore(product, n * t.coefficient, letter, *t.root);
        return true;
    }
    // A bare root of a constant: the number stays before it, as the product rules leave it.
    if (!letter && n != 0 && n != 1 && reading.constant) {
        auto* p = scaledNode(new MExpression(kept), n, MExpression::NormalA);
        p->setNormalFormState(MExpression::NormalA);
        product.takeOverDetached(*p);
        delete p;
        return true;
    }
    // A whole number: the numbers, and a letter beside, multiply into one leaf, 0 whatever else.
    int w = 0;
    if (wholeLeaf(kept, w)) {
        MTerm leafTerm(n * w);
        if (letter && w != 0)
            leafTerm *= letter->term();
        MExpression leaf(std::move(leafTerm));
        leaf.setNormalFormState(MExpression::NormalA);
        product.takeOverDetached(leaf);
        return true;
    }
    // With a letter the number joins it in a new leaf.
    if (letter && n != 0 && reading.constant) {
        leafBefore(product, n, letter, kept);
        return true;
    }
    return false;
}

// A leaf as the rules simplify it; false with the product cleared where that spent the budget.
bool settleLeaf(MExpression& product, MExpression& leaf, MTransformOptions* options)
{
    if (!settleTypedLeaf(leaf))
        leaf.simplifyExpanded(options);
    if (leaf.isLegal())
        return true;
    product.clear();
    return false;
}

} // namespace

bool scaleTableValue(MExpression& product, MTransformOptions* options)
{
    if (product.childCount() < 2 || !product.child(1)->isTrigKind() || !typedScaledFunction(product, options))
        return false;
    MExpression* number = product.child(0);
    MExpression* trig = product.child(1);
    MExpression* letter = product.childCount() == 3 ? product.child(2) : nullptr;
    // The leaves as the rules simplify them, the function's angle a level down.  The order of the
    // steps tells only once the budget is spent, and then the whole tree is refused.
    if (!settleLeaf(product, *number, options))
        return true;
    int slot = 0;
    const MExpression* kept = nullptr;
    const TableStep step = takeTableStep(product, *trig, options, slot, kept);
    if (step != TableStep::Kept)
        return step == TableStep::Refused;
    if (letter && !settleLeaf(product, *letter, options))
        return true;
    int n = 0;
    const KeptReading& reading = keptReading(slot, *kept);
    if (wholeLeaf(*number, n) && (!letter || letterLeaf(*letter)) && reading.plain
        && scaleKeptValue(product, n, letter, *kept, reading))
        return true;
    // The value as the function's rules leave it, for the product's other rules.
    leaveKeptValue(*trig, *kept);
    return false;
}

namespace {

// !holdsLetterOrImaginary(e) && plainLook(e), told in one walk.
bool plainConstantTree(const MExpression& e)
{
    if (!plainOptions(e) || e.angleUnit() != MExpression::Degrees)
        return false;
    if (e.kind() != MExpression::TermLeaf) {
        for (int i = 0; i < e.childCount(); ++i)
            if (!plainConstantTree(*e.child(i)))
                return false;
        return true;
    }
    const MTerm& term = e.term();
    if (term.isNormalized())
        return !term.coefficientRef().isImaginary() && term.variables().count() == 0;
    return !term.isImaginary() && !passsteps::holdsLetter(e);
}

bool plainConstantRoot(const MExpression& e)
{
    return e.kind() == MExpression::Root && e.childCount() == 2 && e.normalFormState() == MExpression::NormalA
        && plainConstantTree(e);
}

// readRootTerm(e, out) && plainLook(e), the root walked once.
bool readPlainRootTerm(const MExpression& e, RootTerm& out)
{
    if (plainConstantRoot(e)) {
        out = {&e, &e, 1, true};
        return true;
    }
    int c = 0;
    if (e.kind() != MExpression::Product || e.childCount() != 2 || e.normalFormState() != MExpression::NormalA
        || !wholeLeaf(*e.child(0), c) || c == 0 || !plainOptions(e) || e.angleUnit() != MExpression::Degrees
        || !plainLook(*e.child(0)) || !plainConstantRoot(*e.child(1)))
        return false;
    out = {&e, e.child(1), c, false};
    return true;
}

} // namespace

namespace {

// A run of read terms held in place.
struct TermRun
{
    const RootTerm* first;
    const RootTerm* last;
    const RootTerm* begin() const { return first; }
    const RootTerm* end() const { return last; }
};

} // namespace

namespace {

// A whole leaf made in place the leaf leafInState(k, state) builds.
void remakeLeaf(MExpression& leaf, int k, int state)
{
    leaf.termRef() = MTerm(k);
    leaf.markRaw();
    leaf.setNormalFormState(state);
}

// scaledNode(root of term, k, leafState) for a term c R of parent (held writable and deleted next)
// and k other than 1: the term's product and leaf take the new number, as new nodes would hold it,
// instead of being dropped for new ones.
MExpression* rescaledTerm(const MExpression& parent, const MExpression& term, int k, int leafState)
{
    MExpression* p = takenOut(parent, term);
    remakeLeaf(*p->child(0), k, leafState);
    p->termRef() = MTerm();
    p->markRaw();
    p->setNormalFormState(MExpression::NormalA);
    return p;
}

} // namespace

namespace {

// A raw leaf anywhere under e.
bool holdsRawLeaf(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.normalFormState() == MExpression::NormalRaw;
    for (int i = 0; i < e.childCount(); ++i)
        if (holdsRawLeaf(*e.child(i)))
            return true;
    return false;
}

// The raw leaves under e settled, as simplifying e again leaves them.
void settleRawLeaves(MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf) {
        if (e.normalFormState() == MExpression::NormalRaw)
            e.setNormalFormState(MExpression::NormalA);
        return;
    }
    for (int i = 0; i < e.childCount(); ++i)
        settleRawLeaves(*e.child(i));
}

// A root of a sum whose whole numbers share a factor (sqrt(4 - 2 sqrt(2))): the rules take it out
// of a term holding the root and multiply it back in.
bool rootOfSharingSum(const MExpression& root)
{
    const MExpression& radicand = *root.child(1);
    if (radicand.kind() != MExpression::Sum)
        return false;
    int g = 0;
    for (int i = 0; i < radicand.childCount(); ++i) {
        const MExpression& t = *radicand.child(i);
        const MExpression& number = t.kind() == MExpression::Product ? *t.child(0) : t;
        if (number.kind() == MExpression::TermLeaf) {
            const MNumber& c = number.term().coefficientRef();
            if (c.kind() != MNumber::Integer || c.isImaginary())
                return false;
            g = std::gcd(g, std::abs(c.integer()));
        } else {
            g = 1;
        }
    }
    return g > 1;
}

} // namespace

namespace {

// The terms are held in place: a sum of more is left to the rules.
constexpr int kMostTermsBesideBottom = 8;

// What addOverExactBottom reads of a sum: the quotient, its bottom d, the terms on its top and the
// terms beside it.
struct OverExactBottom
{
    const MExpression* quotient = nullptr;
    int d = 0;
    RootTerm rest[kMostTermsBesideBottom];
    int restCount = 0;
    RootTerm above[kMostTermsBesideBottom];
    int aboveCount = 0;
    TermRun aboveTerms() const { return TermRun {above, above + aboveCount}; }
    TermRun restTerms() const { return TermRun {rest, rest + restCount}; }
};

// One quotient and, beside it, roots, numbers times roots and at most one whole number.
bool readTermsBeside(const MExpression& sum, OverExactBottom& r)
{
    bool wholeSeen = false;
    for (int i = 0; i < sum.childCount(); ++i) {
        const MExpression& c = *sum.child(i);
        if (c.kind() == MExpression::Quotient) {
            if (r.quotient)
                return false;
            r.quotient = &c;
            continue;
        }
        if (r.restCount == kMostTermsBesideBottom)
            return false;
        RootTerm t;
        int n = 0;
        if (wholeLeaf(c, n)) {
            if (wholeSeen || n == 0 || !plainLook(c))
                return false;
            wholeSeen = true;
            t.coefficient = n;
        } else if (!readPlainRootTerm(c, t)) {
            return false;
        }
        r.rest[r.restCount++] = t;
    }
    return r.quotient != nullptr;
}

// A finished quotient over a whole number d of at least 2, its top a root term or a finished sum of
// them.
bool readQuotientOverWhole(OverExactBottom& r)
{
    const MExpression& q = *r.quotient;
    if (q.childCount() != 2 || q.normalFormState() != MExpression::NormalA || !wholeLeaf(*q.child(1), r.d)
        || r.d < 2 || !plainOptions(q) || q.angleUnit() != MExpression::Degrees || !plainLook(*q.child(1)))
        return false;
    const MExpression& top = *q.child(0);
    if (top.kind() != MExpression::Sum) {
        r.aboveCount = 1;
        return readPlainRootTerm(top, r.above[0]);
    }
    if (top.normalFormState() != MExpression::NormalA || top.childCount() < 2
        || top.childCount() > kMostTermsBesideBottom || !plainOptions(top)
        || top.angleUnit() != MExpression::Degrees)
        return false;
    r.aboveCount = top.childCount();
    for (int i = 0; i < r.aboveCount; ++i)
        if (!readPlainRootTerm(*top.child(i), r.above[i]))
            return false;
    return true;
}

// No two terms over one root, which would merge, and no number the whole top shares with d, which
// would cancel.
bool rootsApartTopCoprime(const OverExactBottom& r)
{
    const MExpression* roots[2 * kMostTermsBesideBottom];
    int rootCount = 0;
    int g = r.d;
    for (const RootTerm& t : r.aboveTerms()) {
        roots[rootCount++] = t.root;
        g = std::gcd(g, std::abs(t.coefficient));
    }
    for (const RootTerm& t : r.restTerms())
        if (t.root)
            roots[rootCount++] = t.root;
    if (g != 1)
        return false;
    for (int i = 0; i < rootCount; ++i)
        for (int j = 0; j < i; ++j)
            if (roots[i]->isIdenticalTo(*roots[j]))
                return false;
    return true;
}

// The states the rules leave the new top's leaves in.
struct NewTopStates
{
    // The number one term beside a lone term on top shares with it.
    int shared = 1;
    // A lone root beside whose radicand holds raw numbers, which the rules settle.
    bool rawRestRoot = false;
    // That radicand shares a number, and is left as it is.
    bool sharingRoot = false;
    // A number the whole new top shares with several terms.
    int content = 0;
    // A lone term on top keeps a raw number.
    bool rawTop = false;
    int restState = MExpression::NormalA;
};

// The terms of a sum on top join the new top as they are, a lone term is simplified again.  A raw
// number there is made again or kept as the rules' sign steps go: mostly left to them.  One term
// beside a lone term on top sharing a number with it: the rules take that number out and multiply
// it back in.  A bare root left over takes a new number, any other term keeps its own, which the
// term beside, d times its number over the shared one, takes raw.  False where the way is not read.
bool readNewTopStates(const OverExactBottom& r, NewTopStates& s)
{
    // A lone root beside whose radicand holds raw numbers: the rules settle them as they multiply
    // its term by d.  Beside other terms they are left to the rules.
    for (const RootTerm& t : r.restTerms())
        if (t.root && holdsRawLeaf(*t.root)) {
            if (r.restCount > 1)
                return false;
            s.rawRestRoot = true;
        }
    // A radicand beside holding raw numbers and sharing a number is left as it is, raw numbers and
    // all, and a number before it leaves the numbers the rules multiply raw, as a shared one does.
    s.sharingRoot = s.rawRestRoot && rootOfSharingSum(*r.rest[0].root);
    const int d = r.d;
    if (r.restCount == 1 && r.aboveCount == 1) {
        s.shared = std::gcd(std::abs(r.rest[0].coefficient * d), std::abs(r.above[0].coefficient));
    } else if (r.restCount == 1 && r.rest[0].root) {
        for (const RootTerm& t : r.aboveTerms())
            if (std::gcd(std::abs(r.rest[0].coefficient * d), std::abs(t.coefficient)) != 1)
                return false;
    }
    if (s.sharingRoot && r.aboveCount > 1)
        return false;
    // A number the whole new top shares with several terms is taken out and multiplied back in,
    // which leaves the numbers of the terms on top raw but where they are that number; without one,
    // the terms of a sum on top keep their states.
    if (r.restCount > 1 || r.aboveCount > 1) {
        for (const RootTerm& t : r.restTerms())
            s.content = std::gcd(s.content, std::abs(t.coefficient * d));
        for (const RootTerm& t : r.aboveTerms())
            s.content = std::gcd(s.content, std::abs(t.coefficient));
    }
    // A raw number of a lone term on top is made again beside one other term; raw numbers of a
    // top of several terms are read only beside several terms, and a lone one beside one.
    for (const RootTerm& t : r.aboveTerms()) {
        if (t.bare)
            continue;
        const bool raw = t.term->child(0)->normalFormState() != MExpression::NormalA;
        if (raw && (r.aboveCount == 1) != (r.restCount == 1))
            return false;
        s.rawTop = (s.shared != 1 || s.sharingRoot) && t.coefficient != s.shared && raw;
    }
    // Several other terms are multiplied by d one by one, which leaves new leaves raw.
    s.restState
        = r.restCount > 1 || s.shared != 1 || s.sharingRoot ? MExpression::NormalRaw : MExpression::NormalA;
    return true;
}

// The new top: the terms beside times d, then the terms of the old top.  A term over a root keeps
// its product and leaf where the number changes: the old nodes take the new fields instead of going
// for new ones.
MExpression* newTop(MExpression& sum, const OverExactBottom& r, const NewTopStates& s)
{
    const MExpression& quotient = *r.quotient;
    const MExpression& top = *quotient.child(0);
    auto* numerator = new MExpression(MExpression::Sum, nullptr, nullptr);
    for (const RootTerm& t : r.restTerms()) {
        if (!t.root)
            numerator->appendChild(leafInState(t.coefficient * r.d, MExpression::NormalA));
        else if (!t.bare)
            numerator->appendChild(rescaledTerm(sum, *t.term, t.coefficient * r.d, s.restState));
        else
            numerator->appendChild(
                scaledNode(takenOut(sum, *t.root), t.coefficient * r.d, MExpression::NormalA));
    }
    for (const RootTerm& t : r.aboveTerms()) {
        const bool raw = !t.bare && t.term->child(0)->normalFormState() != MExpression::NormalA;
        if (r.aboveCount > 1 && s.content > 1 && (t.coefficient != s.content) != raw)
            numerator->appendChild(rescaledTerm(top, *t.term, t.coefficient,
                t.coefficient != s.content ? MExpression::NormalRaw : MExpression::NormalA));
        else if (r.aboveCount > 1)
            numerator->appendChild(takenOut(top, *t.term));
        else if (!t.bare && t.coefficient != 1)
            numerator->appendChild(rescaledTerm(
                quotient, *t.term, t.coefficient, s.rawTop ? MExpression::NormalRaw : MExpression::NormalA));
        else
            numerator->appendChild(scaledNode(
                takenOut(t.bare ? quotient : *t.term, *t.root), t.coefficient, MExpression::NormalA));
    }
    if (s.rawRestRoot && !s.sharingRoot) {
        MExpression& term = *numerator->child(0);
        settleRawLeaves(term.kind() == MExpression::Product ? *term.child(1) : term);
    }
    numerator->setNormalFormState(MExpression::NormalA);
    return numerator;
}

} // namespace

bool addOverExactBottom(MExpression& sum, MTransformOptions* options)
{
    // The look of every node is asked on the way: the roots' as they are read, the rest one by one.
    if (sum.kind() != MExpression::Sum || sum.childCount() < 2 || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules) || !plainOptions(sum)
        || sum.angleUnit() != MExpression::Degrees || sum.childCount() > kMostTermsBesideBottom + 1)
        return false;
    OverExactBottom r;
    NewTopStates states;
    if (!readTermsBeside(sum, r) || !readQuotientOverWhole(r) || !rootsApartTopCoprime(r)
        || !readNewTopStates(r, states))
        return false;
    MExpression* numerator = newTop(sum, r, states);
    MExpression* bottom = takenOut(*r.quotient, *r.quotient->child(1));
    remakeLeaf(*bottom, r.d, MExpression::NormalA);
    MExpression result(MExpression::Quotient, numerator, bottom);
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

// a + b sqrt(c), whole a, b and c, with a^2 - b^2 c not a square: the root of such a sum cannot
// be written as a sum of simpler roots, which the rules try for minus that root squared.
bool holdsNoSquareRoot(const MExpression& sum)
{
    int a = 0, c = 0, index = 0;
    RootTerm t;
    if (sum.childCount() != 2 || !wholeLeaf(*sum.child(0), a) || !readRootTerm(*sum.child(1), t)
        || !wholeLeaf(*t.root->child(0), index) || index != 2 || !wholeLeaf(*t.root->child(1), c) || c < 2)
        return false;
    const long long d = (long long)a * a - (long long)t.coefficient * t.coefficient * c;
    if (d < 0)
        return true;
    const long long r = (long long)std::llround(std::sqrt(double(d)));
    return r * r != d && (r + 1) * (r + 1) != d && (r - 1) * (r - 1) != d;
}

namespace {

// The square of the square root of a positive constant sum, or of -1 times one, once the power is
// read: base is its child, or a value outside it whose radicand is then copied.
bool squareOfExactRootOf(MExpression& power, const MExpression& base)
{
    RootTerm t;
    if (!readRootTerm(base, t) || (t.coefficient != 1 && t.coefficient != -1))
        return false;
    int index = 0;
    const MExpression& radicand = *t.root->child(1);
    double value = 0.0;
    if (!wholeLeaf(*t.root->child(0), index) || index != 2 || radicand.kind() != MExpression::Sum
        || radicand.normalFormState() != MExpression::NormalA || !radicand.evaluate(value) || !(value > 0.0)
        || (!t.bare && !holdsNoSquareRoot(radicand)))
        return false;
    // The radicand moves up rather than being copied; the rest of the power goes with the old
    // children.
    if (&base == power.child(0))
        power.takeOver(const_cast<MExpression&>(radicand));
    else
        power.copyDetached(radicand);
    return true;
}

} // namespace

namespace {

// The square of a sqrt(p) + b sqrt(q) once the power is read: base is its child or a value outside it.
bool squareOfRootPairOf(MExpression& power, const MExpression& base)
{
    if (base.kind() != MExpression::Sum || base.childCount() != 2
        || base.normalFormState() != MExpression::NormalA)
        return false;
    RootTerm t[2];
    int radicand[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        int index = 0;
        if (!readRootTerm(*base.child(i), t[i]) || !wholeLeaf(*t[i].root->child(0), index) || index != 2
            || !wholeLeaf(*t[i].root->child(1), radicand[i]) || radicand[i] < 2
            || std::abs(t[i].coefficient) > 1000)
            return false;
    }
    if (radicand[0] == radicand[1])
        return false;
    const long long a = t[0].coefficient, b = t[1].coefficient;
    const long long p = radicand[0], q = radicand[1];
    // p q = s^2 r with r free of squares.
    long long r = p * q, s = 1;
    for (long long f = 2; f * f <= r; ++f) {
        while (r % (f * f) == 0) {
            r /= f * f;
            s *= f;
        }
    }
    const long long whole = a * a * p + b * b * q, cross = 2 * a * b * s;
    if (r == 1 || whole > kMaxWhole * kMaxWhole || std::abs(cross) > kMaxWhole * kMaxWhole)
        return false;
    // New numbers are raw; the bare 2 of sqrt(p) + sqrt(q), and a root with nothing taken out, are not.
    const bool taken = s > 1;
    auto* root = new MExpression(MExpression::Root, new MExpression(2), new MExpression(int(r)));
    root->setNormalFormState(taken ? MExpression::NormalRaw : MExpression::NormalA);
    auto* product = new MExpression(MExpression::Product,
        leafInState(int(cross), a == 1 && b == 1 && !taken ? MExpression::NormalA : MExpression::NormalRaw),
        root);
    product->setNormalFormState(MExpression::NormalA);
    MExpression sum(MExpression::Sum, leafInState(int(whole), MExpression::NormalRaw), product);
    sum.setNormalFormState(MExpression::NormalA);
    power.takeOverDetached(sum);
    return true;
}

} // namespace

namespace {

// The squares of the kept values as squareOfExactRootOf and squareOfRootPairOf leave them, the illegal
// node where neither squares one; each made once, from a value that never changes.
std::atomic<const MExpression*> keptSquares[kExactTrigSlots] {};

const MExpression& keptSquare(int slot, const MExpression& kept)
{
    if (const MExpression* known = keptSquares[slot].load(std::memory_order_acquire))
        return *known;
    auto* square = new MExpression(MExpression::Power, new MExpression(kept), new MExpression(2));
    if (!plainOptions(kept) || !plainLookBelow(kept)
        || (!squareOfExactRootOf(*square, kept) && !squareOfRootPairOf(*square, kept)))
        square->clear();
    const MExpression* expected = nullptr;
    if (keptSquares[slot].compare_exchange_strong(expected, square, std::memory_order_acq_rel))
        return *square;
    delete square;
    return *expected;
}

// The squares the power's own rules made of the kept values that neither shortcut squares, each with
// the options record it was made under (or none): made once, from a value that never changes.
struct RuledSquare
{
    bool withOptions;
    MTransformOptions options;
    MExpression square;
};
std::atomic<const RuledSquare*> ruledSquares[kExactTrigSlots][2] {};

// Far inside the nesting bound, where the rules' depth cannot tell two calls apart.
bool roomForRuledSquare()
{
    return MSimplifyNesting::hasRoom(nestingroom::kQuotientRules);
}

const RuledSquare* ruledSquareFor(int slot, const MTransformOptions* options)
{
    const RuledSquare* kept = ruledSquares[slot][options ? 1 : 0].load(std::memory_order_acquire);
    return kept && (!options || kept->options == *options) ? kept : nullptr;
}

} // namespace

void keepRuledSquare(int slot, const MExpression& power, const MTransformOptions* options)
{
    if (slot < 0 || slot >= kExactTrigSlots || !power.isLegal() || !MWorkBudget::spend(0)
        || !roomForRuledSquare())
        return;
    auto* made = new RuledSquare {options != nullptr, options ? *options : MTransformOptions(), power};
    const RuledSquare* expected = nullptr;
    if (!ruledSquares[slot][options ? 1 : 0].compare_exchange_strong(
            expected, made, std::memory_order_acq_rel))
        delete made;
}

bool squareTableValue(MExpression& power, MTransformOptions* options, int& ruledSlot)
{
    ruledSlot = -1;
    if (power.childCount() != 2 || !power.child(0)->isTrigKind())
        return false;
    MExpression* trig = power.child(0);
    MExpression* exponent = power.child(1);
    if (power.kind() != MExpression::Power || exponent->kind() != MExpression::TermLeaf
        || trig->childCount() != 1 || trig->child(0)->kind() != MExpression::TermLeaf
        || trig->normalFormState() == MExpression::NormalA || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    if (!plainOptions(power) || power.angleUnit() != MExpression::Degrees || !plainLook(*exponent)
        || trig->angleUnit() != MExpression::Degrees)
        return false;
    // The base first, as the rules simplify the children: its angle a level down, then its step.
    int slot = 0;
    const MExpression* kept = nullptr;
    const TableStep step = takeTableStep(power, *trig, options, slot, kept);
    if (step != TableStep::Kept)
        return step == TableStep::Refused;
    exponent->simplifyExpanded(options);
    if (!exponent->isLegal()) {
        power.clear();
        return true;
    }
    int n = 0;
    if (wholeLeaf(*exponent, n) && n == 2) {
        const MExpression& square = keptSquare(slot, *kept);
        if (square.kind() != MExpression::Illegal) {
            power.copyDetached(square);
            return true;
        }
        // Squared by the rules once, as they square it every time.
        if (roomForRuledSquare()) {
            if (const RuledSquare* ruled = ruledSquareFor(slot, options)) {
                power.copyDetached(ruled->square);
                return true;
            }
            ruledSlot = slot;
        }
    }
    // The value as the function's rules leave it, for the power's other rules.
    leaveKeptValue(*trig, *kept);
    return false;
}

namespace {

// c f g ... + N / d, read: sum becomes (c d f g ... + N) / d from its own nodes, each in the place
// and state a new one would take, the top N as it is.  Its nodes move instead of new ones taking
// over their fields, which would make and drop as many again.
void putOverOneBottom(MExpression& sum, int at, int first, int d, int scaledNumber, int numberState)
{
    MPointerArray<MExpression>& terms = sum.childArrayRef();
    MExpression* quotient = terms[at];
    MExpression* other = terms[1 - at];
    terms.clear();
    MPointerArray<MExpression>& parts = quotient->childArrayRef();
    MExpression* top = parts[0];
    MExpression* bottom = parts[1];
    parts.clear();
    MExpression* scaled = other;
    if (other->kind() != MExpression::Product) {
        scaled = new MExpression(MExpression::Product, leafInState(scaledNumber, numberState), other);
    } else if (first == 1) {
        MExpression& number = *other->child(0);
        number.termRef() = MTerm(scaledNumber);
        number.markRaw();
        number.setNormalFormState(numberState);
    } else {
        MPointerArray<MExpression>& factors = other->childArrayRef();
        factors.append(leafInState(scaledNumber, numberState));
        factors.moveToFront(factors.count() - 1);
    }
    scaled->markRaw();
    scaled->setNormalFormState(MExpression::NormalA);
    // The quotient's node holds the new top, its bottom leaf the same number, as new nodes.
    quotient->setKind(MExpression::Sum);
    parts.append(scaled);
    parts.append(top);
    quotient->markRaw();
    quotient->setNormalFormState(MExpression::NormalA);
    bottom->termRef() = MTerm(d);
    bottom->markRaw();
    bottom->setNormalFormState(MExpression::NormalA);
    sum.setKind(MExpression::Quotient);
    terms.append(quotient);
    terms.append(bottom);
    sum.markRaw();
    sum.setNormalFormState(MExpression::NormalA);
}

} // namespace

namespace {

// A simplified trigonometric term: trigonometric nodes, after a whole number c other than 0 or
// none (c 1); first is where the nodes start.
bool readSettledTrigTerm(const MExpression& other, int& c, int& first)
{
    c = 1;
    first = 0;
    if (other.kind() == MExpression::Product) {
        if (other.normalFormState() != MExpression::NormalA || other.childCount() < 2)
            return false;
        if (wholeLeaf(*other.child(0), c))
            first = 1;
        if (c == 0 || first == other.childCount())
            return false;
    }
    const int count = other.kind() == MExpression::Product ? other.childCount() : 1;
    for (int i = first; i < count; ++i) {
        const MExpression& f = other.kind() == MExpression::Product ? *other.child(i) : other;
        if (!f.isTrigKind() || f.normalFormState() != MExpression::NormalA)
            return false;
    }
    return true;
}

// The trigonometric term of sum beside its exact value at, whose top is a sum of root terms, each
// a root or a leaf with a whole coefficient (letters allowed) times one: with c the term's number,
// a number that c d and the top's terms share the rules take out and multiply back in, leaving c d
// and the top's numbers other than that one, or with letters, raw.
bool addFunctionTermOverExactSum(MExpression& sum, int at, int d)
{
    const MExpression& quotient = *sum.child(at);
    const MExpression& other = *sum.child(1 - at);
    const MExpression& top = *quotient.child(0);
    constexpr int kMaxTerms = 4;
    if (top.normalFormState() != MExpression::NormalA || top.childCount() < 2 || top.childCount() > kMaxTerms)
        return false;
    int k[kMaxTerms];
    for (int i = 0; i < top.childCount(); ++i) {
        const MExpression& t = *top.child(i);
        k[i] = 1;
        if (t.kind() == MExpression::Product) {
            if (t.childCount() != 2 || t.normalFormState() != MExpression::NormalA
                || t.child(0)->kind() != MExpression::TermLeaf || !t.child(0)->term().isNormalized()
                || !constantRoot(*t.child(1)))
                return false;
            const MNumber& c = t.child(0)->term().coefficientRef();
            if (c.kind() != MNumber::Integer || c.isImaginary() || std::abs(c.integer()) > kMaxWhole)
                return false;
            k[i] = int(c.integer());
        } else if (!constantRoot(t)) {
            return false;
        }
    }
    int c = 1, first = 0;
    if (!readSettledTrigTerm(other, c, first))
        return false;
    int g = std::abs(c * d);
    for (int i = 0; i < top.childCount(); ++i)
        g = std::gcd(g, std::abs(k[i]));
    if (!plainLook(sum))
        return false;
    // The top's products and leaves stay, as new ones would be, with the leaves' own terms.
    for (int i = 0; i < top.childCount(); ++i) {
        MExpression& term = const_cast<MExpression&>(*top.child(i));
        if (term.kind() != MExpression::Product)
            continue;
        MExpression& leaf = *term.child(0);
        leaf.markRaw();
        const bool remade = g > 1 && (k[i] != g || leaf.term().variables().count() != 0);
        leaf.setNormalFormState(remade ? MExpression::NormalRaw : MExpression::NormalA);
        term.markRaw();
        term.setNormalFormState(MExpression::NormalA);
    }
    putOverOneBottom(sum, at, first, d, c * d, g == 1 ? MExpression::NormalA : MExpression::NormalRaw);
    // The top's terms join the new top, as the sum's flattening leaves them.
    MPointerArray<MExpression>& parts = sum.child(0)->childArrayRef();
    MExpression* scaled = parts[0];
    MExpression* oldTop = parts[1];
    parts.clear();
    parts.append(scaled);
    MPointerArray<MExpression>& inner = oldTop->childArrayRef();
    for (int i = 0; i < inner.count(); ++i)
        parts.append(inner[i]);
    inner.clear();
    delete oldTop;
    return true;
}

} // namespace

bool addFunctionTermOverExactBottom(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    const int at = sum.child(0)->kind() == MExpression::Quotient ? 0 : 1;
    const MExpression& quotient = *sum.child(at);
    const MExpression& other = *sum.child(1 - at);
    int d = 0;
    if (quotient.kind() != MExpression::Quotient || quotient.childCount() != 2
        || quotient.normalFormState() != MExpression::NormalA || !wholeLeaf(*quotient.child(1), d) || d < 2)
        return false;
    // The top: a root, or a leaf with a whole coefficient times one, or a sum of such terms.
    const MExpression& top = *quotient.child(0);
    if (top.kind() == MExpression::Sum)
        return addFunctionTermOverExactSum(sum, at, d);
    const MExpression* root = &top;
    const MExpression* leaf = nullptr;
    if (top.kind() == MExpression::Product) {
        if (top.childCount() != 2 || top.normalFormState() != MExpression::NormalA
            || top.child(0)->kind() != MExpression::TermLeaf || !top.child(0)->term().isNormalized())
            return false;
        leaf = top.child(0);
        root = top.child(1);
    }
    if (!constantRoot(*root))
        return false;
    int k = 1;
    if (leaf) {
        const MNumber& c = leaf->term().coefficientRef();
        if (c.kind() != MNumber::Integer || c.isImaginary() || std::abs(c.integer()) > kMaxWhole)
            return false;
        k = int(c.integer());
    }
    int c = 1, first = 0;
    if (!readSettledTrigTerm(other, c, first))
        return false;
    // A number both terms share the rules take out and multiply back in, making the numbers again.
    const int g = std::gcd(std::abs(c * d), std::abs(k));
    // The look last: the tree is walked only for a sum of the right shape.
    if (!plainLook(sum))
        return false;
    const int state = g == 1 ? MExpression::NormalA : MExpression::NormalRaw;
    // A top that was that number alone times the root keeps its own, unless it holds a letter,
    // which the rules' multiplying back makes again.
    const bool ownTop = k == g && leaf && leaf->term().variables().count() == 0;
    const int topState = g == 1 || ownTop ? MExpression::NormalA : MExpression::NormalRaw;
    // The top's product and its leaf stay, as new ones would be, with the leaf's own term.
    if (leaf) {
        MExpression& coefficient = const_cast<MExpression&>(*leaf);
        coefficient.markRaw();
        coefficient.setNormalFormState(topState);
        MExpression& above = const_cast<MExpression&>(top);
        above.markRaw();
        above.setNormalFormState(MExpression::NormalA);
    }
    putOverOneBottom(sum, at, first, d, c * d, state);
    return true;
}

bool addFunctionTermOverLetterBottom(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || !MSimplifyNesting::hasRoom(nestingroom::kNodeRules))
        return false;
    const int at = sum.child(0)->kind() == MExpression::Quotient ? 0 : 1;
    const MExpression& quotient = *sum.child(at);
    const MExpression& other = *sum.child(1 - at);
    int d = 0;
    if (quotient.kind() != MExpression::Quotient || quotient.childCount() != 2
        || quotient.normalFormState() != MExpression::NormalA || !wholeLeaf(*quotient.child(1), d) || d < 2)
        return false;
    // The top may be left raw by the product it came from; its term is already in normal form.
    const MExpression& top = *quotient.child(0);
    if (top.kind() != MExpression::TermLeaf || !top.term().isNormalized()
        || top.term().variables().count() == 0)
        return false;
    const MNumber& k = top.term().coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary() || k.integer() == 0
        || std::abs(k.integer()) > kMaxWhole)
        return false;
    int c = 1;
    int first = 0;
    if (!readSettledTrigTerm(other, c, first) || std::abs(c) > kMaxWhole)
        return false;
    // A number both terms share the rules take out and multiply back in: left to them.
    if (std::gcd(std::abs(c * d), std::abs(int(k.integer()))) != 1 || !plainLook(sum))
        return false;
    const_cast<MExpression&>(top).setNormalFormState(MExpression::NormalA);
    putOverOneBottom(sum, at, first, d, c * d, MExpression::NormalA);
    return true;
}

namespace {

// n (w + c R), whole n other than 0 and 1, w other than 0 and c, R a root of a constant, the sum
// simplified and maybe outside product: product becomes n w + n c R, as the rules distribute it.
bool scaleExactSumBy(MExpression& product, int n, const MExpression& sum)
{
    if (n == 0 || n == 1 || sum.kind() != MExpression::Sum || sum.normalFormState() != MExpression::NormalA
        || sum.childCount() != 2)
        return false;
    // A whole number and one root term, as the table writes 2 - sqrt(3), or the other way round,
    // as it writes sqrt(3) - 2: the terms keep their order.
    const int at = sum.child(0)->kind() == MExpression::TermLeaf ? 0 : 1;
    int w = 0;
    RootTerm t;
    if (!wholeLeaf(*sum.child(at), w) || w == 0 || !readRootTerm(*sum.child(1 - at), t))
        return false;
    auto* whole = leafInState(n * w, MExpression::NormalA);
    // n itself stays as it was before a bare root; a number multiplied into another is raw.
    // The root moves out of a sum in the product, and is copied from a value kept outside it.
    MExpression* moved
        = &sum == product.child(1) ? takenOut(t.bare ? sum : *t.term, *t.root) : new MExpression(*t.root);
    auto* root = scaledNode(moved, n * t.coefficient, t.bare ? MExpression::NormalA : MExpression::NormalRaw);
    MExpression result(MExpression::Sum, at == 0 ? whole : root, at == 0 ? root : whole);
    result.setNormalFormState(MExpression::NormalA);
    product.takeOverDetached(result);
    return true;
}

// n times quotient, a / d in lowest terms with whole a other than 0 and d above 1 (which may live
// outside product), times the letter if there is one: product becomes the quotient n a / d in
// lowest terms, or the whole number it is, as the quotient rules leave it.
bool scaleNumberQuotientBy(
    MExpression& product, int n, const MExpression* letter, const MExpression& quotient)
{
    int a = 0, d = 0;
    if (n == 0 || quotient.kind() != MExpression::Quotient || quotient.childCount() != 2
        || quotient.normalFormState() != MExpression::NormalA || !wholeLeaf(*quotient.child(0), a) || a == 0
        || !wholeLeaf(*quotient.child(1), d) || d < 2 || std::gcd(std::abs(a), d) != 1)
        return false;
    const int k = n * a;
    const int g = std::gcd(std::abs(k), d);
    MTerm top(k / g);
    if (letter)
        top *= letter->term();
    MExpression result;
    if (d == g) {
        result = letter ? MExpression(top) : MExpression(k / g);
        result.setNormalFormState(MExpression::NormalA);
    } else {
        auto* above = letter ? new MExpression(top) : new MExpression(k / g);
        above->setNormalFormState(MExpression::NormalRaw);
        result = MExpression(MExpression::Quotient, above, leafInState(d / g, MExpression::NormalRaw));
        result.setNormalFormState(MExpression::NormalA);
    }
    product.takeOverDetached(result);
    return true;
}

} // namespace
