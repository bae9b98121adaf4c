// Sums of exact values in the field of sqrt(2), sqrt(3) and sqrt(6), as the trigonometric table
// gives them at odd multiples of 15 degrees.

#include "expression/simplify/mtrigrootsums.h"

#include "expression/mexpression.h"
#include "expression/simplify/mexactscaling.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <cstdlib>
#include <numeric>

namespace {

// Whole numbers beyond this would not keep 2 + 4n within an int.
constexpr int kMaxWhole = 1 << 20;

bool newNodeLook(const MExpression& e)
{
    return e.quotientStyle() == MExpression::QuotientStacked && e.displayOption2() == MExpression::ProductDot
        && e.displayOption3() == MExpression::NegativeConstantsPlain
        && e.displayOption4() == MExpression::ImaginaryPlain && e.angleUnit() == MExpression::Degrees;
}

bool rawInLook(const MExpression& e)
{
    return e.normalFormState() == MExpression::NormalRaw && newNodeLook(e);
}

// A raw sum of two terms as typed, in the new nodes' look, with no level budget and room for the
// levels the rules would enter: what every shortcut here reads before its terms.
bool typedPairInReach(const MExpression& sum, const MTransformOptions* options)
{
    return sum.kind() == MExpression::Sum && sum.childCount() == 2 && (!options || options->isUnlimited())
        && MSimplifyNesting::hasRoom(nestingroom::kTableValueSums) && rawInLook(sum);
}

// A raw leaf that is a whole number and nothing else.
bool wholeNumberLeaf(const MExpression& e, int& n)
{
    return e.kind() == MExpression::TermLeaf && rawInLook(e) && storedWholeNumber(e, n);
}

MExpression* settledLeaf(int n)
{
    return new MExpression(n);
}

MExpression* rootOf(int radicand)
{
    auto* root = new MExpression(MExpression::Root, settledLeaf(2), settledLeaf(radicand));
    root->setNormalFormState(MExpression::NormalA);
    return root;
}

// k sqrt(radicand), the root alone for k = 1.
MExpression* rootTerm(int k, int radicand)
{
    if (k == 1)
        return rootOf(radicand);
    auto* p = new MExpression(MExpression::Product, settledLeaf(k), rootOf(radicand));
    p->setNormalFormState(MExpression::NormalA);
    return p;
}

// A settled leaf of a whole number.
bool settledWhole(const MExpression& e, int& n)
{
    return e.normalFormState() == MExpression::NormalA && storedWholeNumber(e, n);
}

// sqrt(2) or sqrt(6), bare or times a whole number, as the table leaves them.
bool readRootTerm(const MExpression& e, int& k, int& radicand)
{
    const MExpression* root = &e;
    k = 1;
    if (e.kind() == MExpression::Product) {
        if (e.childCount() != 2 || !settledWhole(*e.child(0), k))
            return false;
        root = e.child(1);
    }
    int index = 0;
    return root->kind() == MExpression::Root && root->childCount() == 2
        && settledWhole(*root->child(0), index) && index == 2 && settledWhole(*root->child(1), radicand)
        && (radicand == 2 || radicand == 6);
}

// A value of the 15-degree family in quarters, (six sqrt(6) + two sqrt(2)) / 4, and which root its
// top holds first.
struct RootPair
{
    int six = 0;
    int two = 0;
    int firstRadicand = 0;
};

// The kept value of n f(a) as typed, f at a whole angle whose value is a sum of sqrt(6) and sqrt(2)
// terms, over 4 or over nothing: n times it, in quarters.
bool readScaledTableValue(const MExpression& e, RootPair& out)
{
    const MExpression* f = &e;
    int n = 1;
    if (e.kind() == MExpression::Product) {
        // An even n other than 2 and 4 scales the value to a bottom of 2 or none by ways that leave
        // some merged numbers raw.
        if (e.childCount() != 2 || !rawInLook(e) || !wholeNumberLeaf(*e.child(0), n) || n == 0
            || std::abs(n) > kMaxWhole || (n % 2 == 0 && std::abs(n) != 2 && std::abs(n) != 4))
            return false;
        f = e.child(1);
    }
    int angle = 0;
    // Values kept without a bottom (sec, csc) leave some merged numbers raw, by ways not read here.
    if ((f->kind() != MExpression::Sin && f->kind() != MExpression::Cos) || f->childCount() != 1
        || !rawInLook(*f) || !wholeNumberLeaf(*f->child(0), angle))
        return false;
    int slot = -1;
    const MExpression* kept = keptValueOfTypedAngle(*f, slot);
    if (!kept || !kept->isLegal())
        return false;
    int bottom = 0;
    if (kept->kind() != MExpression::Quotient || kept->childCount() != 2
        || !settledWhole(*kept->child(1), bottom) || bottom != 4)
        return false;
    const MExpression* top = kept->child(0);
    if (top->kind() != MExpression::Sum || top->childCount() != 2)
        return false;
    int k[2], radicands[2];
    for (int i = 0; i < 2; ++i)
        if (!readRootTerm(*top->child(i), k[i], radicands[i]))
            return false;
    if (radicands[0] == radicands[1])
        return false;
    const int six = radicands[0] == 6 ? 0 : 1;
    out.six = n * k[six];
    out.two = n * k[1 - six];
    out.firstRadicand = radicands[0];
    return true;
}

} // namespace

namespace {

// A rational number top / bottom, bottom above 0 and the two sharing nothing: a settled whole
// number, or the quotient of two raw ones.
void putRational(MExpression& sum, long long top, long long bottom)
{
    if (bottom == 1) {
        MExpression whole {static_cast<int>(top)};
        sum.takeOverDetached(whole);
        return;
    }
    auto* t = settledLeaf(int(top));
    auto* d = settledLeaf(int(bottom));
    t->setNormalFormState(MExpression::NormalRaw);
    d->setNormalFormState(MExpression::NormalRaw);
    MExpression result(MExpression::Quotient, t, d);
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
}

} // namespace

bool addTableValuesOverFour(MExpression& sum, MTransformOptions* options)
{
    if (!typedPairInReach(sum, options))
        return false;
    RootPair a, b;
    if (!readScaledTableValue(*sum.child(0), a) || !readScaledTableValue(*sum.child(1), b))
        return false;
    const MExpression& f
        = sum.child(0)->kind() == MExpression::Product ? *sum.child(0)->child(1) : *sum.child(0);
    const MExpression& g
        = sum.child(1)->kind() == MExpression::Product ? *sum.child(1)->child(1) : *sum.child(1);
    // Like functions, too, add up to the value scaled by the sum of their numbers.
    if (!f.child(0)->isIdenticalTo(*g.child(0)))
        return false;
    const int six = a.six + b.six, two = a.two + b.two;
    if (six == 0 || two == 0)
        return false;
    const int shared = std::gcd(std::gcd(std::abs(six), std::abs(two)), 4);
    const int bottom = 4 / shared;
    if (bottom == 1)
        return false;
    // A value that n scales to a bottom of 1 goes first when the other keeps one, as the rules put
    // it over that bottom.
    const bool wholeA = a.six % 4 == 0 && a.two % 4 == 0, wholeB = b.six % 4 == 0 && b.two % 4 == 0;
    if (wholeA && wholeB)
        return false;
    const bool sixFirst = (wholeB ? b : a).firstRadicand == 6;
    const int p = (sixFirst ? six : two) / shared, q = (sixFirst ? two : six) / shared;
    MExpression* first = rootTerm(p, sixFirst ? 6 : 2);
    MExpression* second = rootTerm(q, sixFirst ? 2 : 6);
    // A number the two share is taken out and multiplied back in, which leaves theirs raw but where
    // it is that number.
    const int content = std::gcd(std::abs(p), std::abs(q));
    if (content > 1) {
        if (p != content)
            first->child(0)->setNormalFormState(MExpression::NormalRaw);
        if (q != content)
            second->child(0)->setNormalFormState(MExpression::NormalRaw);
    }
    auto* top = new MExpression(MExpression::Sum, first, second);
    top->setNormalFormState(MExpression::NormalA);
    MExpression result(MExpression::Quotient, top, settledLeaf(bottom));
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

namespace {

// n f(a) as typed, bare or times a raw whole n, f a circular function at a raw whole angle: n, the
// function and its kept value.
bool readTypedValueTerm(const MExpression& e, int& n, const MExpression*& f, const MExpression*& kept)
{
    f = &e;
    n = 1;
    if (e.kind() == MExpression::Product) {
        if (e.childCount() != 2 || !rawInLook(e) || !wholeNumberLeaf(*e.child(0), n) || n == 0
            || std::abs(n) > kMaxWhole)
            return false;
        f = e.child(1);
    }
    int angle = 0, slot = -1;
    if (!f->isTrigKind() || f->childCount() != 1 || !rawInLook(*f) || !wholeNumberLeaf(*f->child(0), angle))
        return false;
    kept = keptValueOfTypedAngle(*f, slot);
    return kept && kept->isLegal();
}

// k0 sqrt(r0) + k1 sqrt(r1), sqrt(6) beside sqrt(2), over a whole bottom or over nothing (bottom 1).
bool readRootPairValue(const MExpression& kept, int& bottom, int (&k)[2], int (&radicands)[2])
{
    const MExpression* top = &kept;
    bottom = 1;
    if (kept.kind() == MExpression::Quotient) {
        if (kept.childCount() != 2 || !settledWhole(*kept.child(1), bottom) || bottom < 2)
            return false;
        top = kept.child(0);
    }
    if (top->kind() != MExpression::Sum || top->childCount() != 2)
        return false;
    for (int i = 0; i < 2; ++i)
        if (!readRootTerm(*top->child(i), k[i], radicands[i]))
            return false;
    return radicands[0] != radicands[1];
}

} // namespace

bool addRootPairToValueOverFour(MExpression& sum, MTransformOptions* options)
{
    if (!typedPairInReach(sum, options))
        return false;
    int n[2], bottom[2], k[2][2], radicands[2][2];
    const MExpression* f[2];
    const MExpression* kept[2];
    for (int i = 0; i < 2; ++i)
        if (!readTypedValueTerm(*sum.child(i), n[i], f[i], kept[i])
            || !readRootPairValue(*kept[i], bottom[i], k[i], radicands[i]))
            return false;
    if (!f[0]->child(0)->isIdenticalTo(*f[1]->child(0)))
        return false;
    // The pair without a bottom, its terms in their order, and the value over 4.
    const int p = bottom[0] == 1 ? 0 : 1, q = 1 - p;
    if (bottom[p] != 1 || bottom[q] != 4)
        return false;
    const int shared = std::gcd(std::abs(n[q]), 4);
    const int d = 4 / shared;
    if (d == 1)
        return false;
    const int otherAt = radicands[q][0] == radicands[p][0] ? 0 : 1;
    int c[2];
    for (int i = 0; i < 2; ++i)
        c[i] = n[p] * k[p][i] * d + n[q] / shared * k[q][i == 0 ? otherAt : 1 - otherAt];
    // A number the two merged terms share is taken out and multiplied back in, which leaves
    // theirs raw but where it is that number.
    const int g = std::gcd(std::abs(c[0]), std::abs(c[1]));
    MExpression* terms[2];
    for (int i = 0; i < 2; ++i) {
        terms[i] = rootTerm(c[i], radicands[p][i]);
        if (c[i] != 1 && g > 1 && c[i] != g)
            terms[i]->child(0)->setNormalFormState(MExpression::NormalRaw);
    }
    auto* top = new MExpression(MExpression::Sum, terms[0], terms[1]);
    top->setNormalFormState(MExpression::NormalA);
    MExpression result(MExpression::Quotient, top, settledLeaf(d));
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

namespace {

// k sqrt(r) / d as the table keeps it, r being 2 or 3: the root bare or times a whole k, over a
// whole d or nothing, the numbers read for their values whatever their states.
bool readRootMultipleValue(const MExpression& kept, int& k, int& d, int& radicand)
{
    const MExpression* top = &kept;
    d = 1;
    if (kept.kind() == MExpression::Quotient) {
        if (kept.childCount() != 2 || !storedWholeNumber(*kept.child(1), d) || d < 2)
            return false;
        top = kept.child(0);
    }
    const MExpression* root = top;
    k = 1;
    if (top->kind() == MExpression::Product) {
        if (top->childCount() != 2 || !storedWholeNumber(*top->child(0), k))
            return false;
        root = top->child(1);
    }
    int index = 0;
    return root->kind() == MExpression::Root && root->childCount() == 2
        && settledWhole(*root->child(0), index) && index == 2 && settledWhole(*root->child(1), radicand)
        && (radicand == 2 || radicand == 3);
}

} // namespace

namespace {

// a / d as the table keeps it: a whole number, or a quotient of two, whatever their states.
bool readRationalValue(const MExpression& kept, int& a, int& d)
{
    d = 1;
    if (kept.kind() != MExpression::Quotient)
        return storedWholeNumber(kept, a);
    return kept.childCount() == 2 && storedWholeNumber(*kept.child(0), a)
        && storedWholeNumber(*kept.child(1), d) && d >= 2;
}

// n times a table value of the 30- or 45-degree family, in lowest terms: top / bottom, times
// sqrt(radicand) or not.
struct ScaledValue
{
    long long top = 0;
    long long bottom = 1;
    bool root = false;
    int radicand = 0;
    int angle = 0;
};

bool readScaledValue(const MExpression& e, ScaledValue& out)
{
    int n = 0, k = 0, d = 0;
    const MExpression* f = nullptr;
    const MExpression* kept = nullptr;
    if (!readTypedValueTerm(e, n, f, kept) || !wholeNumberLeaf(*f->child(0), out.angle))
        return false;
    out.root = readRootMultipleValue(*kept, k, d, out.radicand);
    if (!out.root && !readRationalValue(*kept, k, d))
        return false;
    out.top = (long long)n * k;
    const long long g = std::gcd(std::abs(out.top), (long long)d);
    if (g == 0)
        return false;
    out.top /= g;
    out.bottom = d / g;
    return true;
}

// k sqrt(radicand), or the root alone for k = 1.
MExpression* rootMultipleTerm(long long k, int radicand, int kState)
{
    MExpression* root = rootOf(radicand);
    if (k == 1)
        return root;
    auto* leaf = new MExpression(int(k));
    leaf->setNormalFormState(kState);
    auto* p = new MExpression(MExpression::Product, leaf, root);
    p->setNormalFormState(MExpression::NormalA);
    return p;
}

// n f(a) and m g(a) as typed, a whole value and a whole multiple of a root: each is scaled as the
// product rules scale it, and the sum's scans find nothing to merge between a leaf and a root.
bool scaleWholeBesideRootMultiple(MExpression& sum, MTransformOptions* options)
{
    // A typed 1 the product rules take out before the value.
    int n = 0;
    for (int i = 0; i < 2; ++i)
        if (sum.child(i)->kind() != MExpression::Product || !wholeNumberLeaf(*sum.child(i)->child(0), n)
            || n == 1)
            return false;
    // Should a scaling be refused on the way, the rules go on from the scaled term.
    for (int i = 0; i < 2; ++i) {
        MExpression& term = *sum.child(i);
        bool scaled = false;
        {
            // The level the product's own simplification would take.
            const MSimplifyNesting level;
            scaled = scaleTableValue(term, options);
        }
        if (!scaled || !term.isLegal())
            return false;
    }
    const int at = sum.child(0)->kind() == MExpression::TermLeaf ? 0 : 1;
    const MExpression& other = *sum.child(1 - at);
    if (sum.child(at)->kind() != MExpression::TermLeaf || sum.child(at)->equalsInteger(0)
        || (other.kind() != MExpression::Product && other.kind() != MExpression::Root))
        return false;
    // The like-term scans count the leaf once each and the merge the pair.
    MWorkBudget::spend(3);
    return true;
}

// A number and a multiple of sqrt(3) or sqrt(2) over their common bottom d, the term that came without a
// bottom first, else as typed: the number settled, the root's number raw where the two share one
// other than itself, as the rules leave them after taking it out and back in.  Without a bottom the
// two are scaled apart.
bool addNumberToRootMultiple(MExpression& sum, const ScaledValue (&v)[2], MTransformOptions* options)
{
    const ScaledValue& number = v[0].root ? v[1] : v[0];
    const ScaledValue& root = v[0].root ? v[0] : v[1];
    // Both angles of the root's family: a whole value at another angle is added by other ways.
    const int family = root.radicand == 3 ? 30 : 45;
    for (const ScaledValue& t : v) {
        const int degrees = ((t.angle % 360) + 360) % 360;
        if (degrees % family != 0 || degrees % 90 == 0)
            return false;
    }
    const long long d = std::lcm(v[0].bottom, v[1].bottom);
    if (d == 1)
        return scaleWholeBesideRootMultiple(sum, options);
    if (d > kMaxWhole)
        return false;
    const long long x = number.top * (d / number.bottom), y = root.top * (d / root.bottom);
    if (x == 0 || y == 0 || std::abs(x) > kMaxWhole || std::abs(y) > kMaxWhole)
        return false;
    const long long g = std::gcd(std::abs(x), std::abs(y));
    const bool numberFirst = v[0].bottom == 1 || v[1].bottom != 1 ? !v[0].root : v[0].root;
    MExpression* n = settledLeaf(int(x));
    MExpression* r
        = rootMultipleTerm(y, root.radicand, g > 1 && y != g ? MExpression::NormalRaw : MExpression::NormalA);
    auto* top
        = numberFirst ? new MExpression(MExpression::Sum, n, r) : new MExpression(MExpression::Sum, r, n);
    top->setNormalFormState(MExpression::NormalA);
    MExpression result(MExpression::Quotient, top, settledLeaf(int(d)));
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

} // namespace

bool addRootMultiples(MExpression& sum, MTransformOptions* options)
{
    if (!typedPairInReach(sum, options))
        return false;
    ScaledValue v[2];
    if (!readScaledValue(*sum.child(0), v[0]) || !readScaledValue(*sum.child(1), v[1]))
        return false;
    if (v[0].root != v[1].root)
        return addNumberToRootMultiple(sum, v, options);
    if (v[0].root && v[0].radicand != v[1].radicand)
        return false;
    long long top = v[0].top * v[1].bottom + v[1].top * v[0].bottom, bottom = v[0].bottom * v[1].bottom;
    const long long g = std::gcd(std::abs(top), bottom);
    if (g == 0)
        return false;
    top /= g;
    bottom /= g;
    if (std::abs(top) > kMaxWhole || bottom > kMaxWhole)
        return false;
    // Two rational values add up to a rational number, and roots that cancel to 0.
    if (!v[0].root || top == 0) {
        putRational(sum, top, bottom);
        return true;
    }
    // Whole multiples of a root leave their numbers and roots settled or raw by ways not read here.
    if (bottom == 1)
        return false;
    // The like roots merge over the product of the bottoms, and the quotient rules cancel it down
    // to new numbers, left raw but for the bottom under a bare root.
    MExpression* above = rootMultipleTerm(top, v[0].radicand, MExpression::NormalRaw);
    auto* d = new MExpression(int(bottom));
    d->setNormalFormState(top == 1 ? MExpression::NormalA : MExpression::NormalRaw);
    MExpression result(MExpression::Quotient, above, d);
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

bool addTypedTableValues(MExpression& sum, MTransformOptions* options)
{
    // Each of the four reads both terms as typed values first and refuses without them.
    if (!typedPairInReach(sum, options))
        return false;
    int n = 0;
    const MExpression* f = nullptr;
    const MExpression* kept[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
        if (!readTypedValueTerm(*sum.child(i), n, f, kept[i]))
            return false;
    // Sums of sqrt(6) and sqrt(2) terms for the first three; rational numbers and multiples of one
    // root for the last.
    int bottom = 0, k[2], radicands[2];
    bool pairs = true, multiples = true;
    for (const MExpression* value : kept) {
        pairs = pairs && readRootPairValue(*value, bottom, k, radicands);
        int a = 0, d = 0, r = 0;
        multiples = multiples && (readRootMultipleValue(*value, a, d, r) || readRationalValue(*value, a, d));
    }
    if (pairs)
        return addTableValuesOverFour(sum, options) || addRootPairToValueOverFour(sum, options)
            || addRootPairsWithoutBottoms(sum, options);
    return multiples && addRootMultiples(sum, options);
}

bool addRootPairsWithoutBottoms(MExpression& sum, MTransformOptions* options)
{
    if (!typedPairInReach(sum, options))
        return false;
    int n[2], bottom[2], k[2][2], radicands[2][2];
    const MExpression* f[2];
    const MExpression* kept[2];
    for (int i = 0; i < 2; ++i) {
        if (!readTypedValueTerm(*sum.child(i), n[i], f[i], kept[i])
            || !readRootPairValue(*kept[i], bottom[i], k[i], radicands[i]) || n[i] % bottom[i] != 0)
            return false;
        n[i] /= bottom[i];
    }
    if (!f[0]->child(0)->isIdenticalTo(*f[1]->child(0)))
        return false;
    // Each root's two numbers a and b merge to a + b: a number they share is taken out and back in,
    // which leaves the merged number raw, as it does for -1 beside -1; 1 beside 1 doubles it in a
    // new product; other numbers go into the root and out again, which leaves the root raw.
    const int otherAt = radicands[1][0] == radicands[0][0] ? 0 : 1;
    MExpression* terms[2] = {nullptr, nullptr};
    bool unlike[2] = {false, false};
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        const int a = n[0] * k[0][i], b = n[1] * k[1][i == 0 ? otherAt : 1 - otherAt];
        const int c = a + b;
        if (c == 0)
            continue;
        const bool shared = std::gcd(std::abs(a), std::abs(b)) > 1 || (a == -1 && b == -1);
        MExpression* term = nullptr;
        if (shared || a == b) {
            term = rootTerm(c, radicands[0][i]);
            term->child(0)->setNormalFormState(shared ? MExpression::NormalRaw : MExpression::NormalA);
            unlike[count] = shared && a != b;
        } else {
            MExpression* root = rootOf(radicands[0][i]);
            root->setNormalFormState(MExpression::NormalRaw);
            term = root;
            if (c != 1) {
                term = new MExpression(MExpression::Product, settledLeaf(c), root);
                term->setNormalFormState(MExpression::NormalA);
            }
        }
        terms[count++] = term;
    }
    if (count == 0)
        return false;
    if (count == 1) {
        sum.takeOverDetached(*terms[0]);
        delete terms[0];
        return true;
    }
    // Beside each other the products stay raw, and the roots of unlike numbers that shared one are
    // left in the second state.
    for (int i = 0; i < 2; ++i) {
        if (terms[i]->kind() == MExpression::Product)
            terms[i]->setNormalFormState(MExpression::NormalRaw);
        if (unlike[i])
            terms[i]->child(1)->setNormalFormState(MExpression::NormalB);
    }
    MExpression result(MExpression::Sum, terms[0], terms[1]);
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}
