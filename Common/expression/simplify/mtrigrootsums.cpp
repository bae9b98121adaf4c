// Sums of exact values in the field of sqrt(2), sqrt(3) and sqrt(6), as the trigonometric table
// gives them at odd multiples of 15 degrees.

#include "expression/simplify/mtrigrootsums.h"

#include "expression/mexpression.h"
#include "expression/simplify/mexactvalues.h"
#include "expression/simplify/msimplifynesting.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <cstdlib>
#include <numeric>

namespace {

// The levels the rules enter for a squared value beside a number: sum, power, function, value,
// its quotient, top and roots.
constexpr int kRuleLevels = 12;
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

// A leaf of a whole number, settled or not.
bool wholeOfAnyState(const MExpression& e, int& n)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& term = e.term();
    const MNumber& k = term.coefficientRef();
    if (k.kind() != MNumber::Integer || k.isImaginary() || term.variables().count() != 0)
        return false;
    n = k.integer();
    return true;
}

// A raw leaf that is a whole number and nothing else.
bool wholeNumberLeaf(const MExpression& e, int& n)
{
    return e.kind() == MExpression::TermLeaf && rawInLook(e) && wholeOfAnyState(e, n);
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
    return e.normalFormState() == MExpression::NormalA && wholeOfAnyState(e, n);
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

bool addWholeToSquaredTableValue(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || MSimplifyNesting::depth() + kRuleLevels > MSimplifyNesting::kMaxNesting || !rawInLook(sum))
        return false;
    // The number goes first once the two are over one bottom, whichever place it was typed in.
    const int at = sum.child(0)->kind() == MExpression::Power ? 0 : 1;
    const MExpression& power = *sum.child(at);
    int n = 0, exponent = 0, angle = 0;
    if (power.kind() != MExpression::Power || power.childCount() != 2 || !rawInLook(power)
        || !wholeNumberLeaf(*power.child(1), exponent) || exponent != 2
        || !wholeNumberLeaf(*sum.child(1 - at), n) || n == 0 || std::abs(n) > kMaxWhole)
        return false;
    const MExpression& f = *power.child(0);
    if ((f.kind() != MExpression::Sin && f.kind() != MExpression::Cos) || f.childCount() != 1 || !rawInLook(f)
        || !wholeNumberLeaf(*f.child(0), angle))
        return false;
    const int degrees = ((angle % 360) + 360) % 360;
    if (degrees % 30 != 15 || degrees % 45 == 0)
        return false;
    // sin^2 a = (2 - 2 cos 2a) / 4 and cos^2 a = (2 + 2 cos 2a) / 4, 2 cos 2a being +-sqrt(3).
    const int twice = 2 * degrees % 360;
    const bool cosinePositive = twice < 90 || twice > 270;
    const bool rootPositive = (f.kind() == MExpression::Cos) == cosinePositive;
    auto* top = new MExpression(MExpression::Sum, settledLeaf(2 + 4 * n), rootTerm(rootPositive ? 1 : -1, 3));
    top->setNormalFormState(MExpression::NormalA);
    MExpression result(MExpression::Quotient, top, settledLeaf(4));
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

bool addTableValuesOverFour(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || MSimplifyNesting::depth() + kRuleLevels > MSimplifyNesting::kMaxNesting || !rawInLook(sum))
        return false;
    RootPair a, b;
    if (!readScaledTableValue(*sum.child(0), a) || !readScaledTableValue(*sum.child(1), b))
        return false;
    const MExpression& f
        = sum.child(0)->kind() == MExpression::Product ? *sum.child(0)->child(1) : *sum.child(0);
    const MExpression& g
        = sum.child(1)->kind() == MExpression::Product ? *sum.child(1)->child(1) : *sum.child(1);
    // Values equal at two angles (sin 15, cos 75) are like terms to the rules.
    if (f.kind() == g.kind() || !f.child(0)->isIdenticalTo(*g.child(0)))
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
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || MSimplifyNesting::depth() + kRuleLevels > MSimplifyNesting::kMaxNesting || !rawInLook(sum))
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

// k sqrt(3) / d as the table keeps it: the root bare or times a whole k, over a whole d or nothing,
// the numbers read for their values whatever their states.
bool readRootThreeValue(const MExpression& kept, int& k, int& d)
{
    const MExpression* top = &kept;
    d = 1;
    if (kept.kind() == MExpression::Quotient) {
        if (kept.childCount() != 2 || !wholeOfAnyState(*kept.child(1), d) || d < 2)
            return false;
        top = kept.child(0);
    }
    const MExpression* root = top;
    k = 1;
    if (top->kind() == MExpression::Product) {
        if (top->childCount() != 2 || !wholeOfAnyState(*top->child(0), k))
            return false;
        root = top->child(1);
    }
    int index = 0, radicand = 0;
    return root->kind() == MExpression::Root && root->childCount() == 2
        && settledWhole(*root->child(0), index) && index == 2 && settledWhole(*root->child(1), radicand)
        && radicand == 3;
}

} // namespace

namespace {

// a / d as the table keeps it: a whole number, or a quotient of two, whatever their states.
bool readRationalValue(const MExpression& kept, int& a, int& d)
{
    d = 1;
    if (kept.kind() != MExpression::Quotient)
        return wholeOfAnyState(kept, a);
    return kept.childCount() == 2 && wholeOfAnyState(*kept.child(0), a) && wholeOfAnyState(*kept.child(1), d)
        && d >= 2;
}

// n times a table value of the 30-degree family, in lowest terms: top / bottom, times sqrt(3) or
// not.
struct ScaledThird
{
    long long top = 0;
    long long bottom = 1;
    bool root = false;
    int angle = 0;
};

bool readScaledThird(const MExpression& e, ScaledThird& out)
{
    int n = 0, k = 0, d = 0;
    const MExpression* f = nullptr;
    const MExpression* kept = nullptr;
    if (!readTypedValueTerm(e, n, f, kept) || !wholeNumberLeaf(*f->child(0), out.angle))
        return false;
    out.root = readRootThreeValue(*kept, k, d);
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

// k sqrt(3) over a whole number, or sqrt(3) alone for k = 1.
MExpression* rootThreeTerm(long long k, int kState)
{
    MExpression* root = rootOf(3);
    if (k == 1)
        return root;
    auto* leaf = new MExpression(int(k));
    leaf->setNormalFormState(kState);
    auto* p = new MExpression(MExpression::Product, leaf, root);
    p->setNormalFormState(MExpression::NormalA);
    return p;
}

// A number and a multiple of sqrt(3) over their common bottom d, the term that came without a
// bottom first, else as typed: the number settled, the root's number raw where the two share one
// other than itself, as the rules leave them after taking it out and back in.
bool addNumberToRootThree(MExpression& sum, const ScaledThird (&v)[2])
{
    for (const ScaledThird& t : v) {
        const int degrees = ((t.angle % 360) + 360) % 360;
        if (degrees % 30 != 0 || degrees % 90 == 0)
            return false;
    }
    const long long d = std::lcm(v[0].bottom, v[1].bottom);
    if (d == 1 || d > kMaxWhole)
        return false;
    const ScaledThird& number = v[0].root ? v[1] : v[0];
    const ScaledThird& root = v[0].root ? v[0] : v[1];
    const long long x = number.top * (d / number.bottom), y = root.top * (d / root.bottom);
    if (x == 0 || y == 0 || std::abs(x) > kMaxWhole || std::abs(y) > kMaxWhole)
        return false;
    const long long g = std::gcd(std::abs(x), std::abs(y));
    const bool numberFirst = v[0].bottom == 1 || v[1].bottom != 1 ? !v[0].root : v[0].root;
    MExpression* n = settledLeaf(int(x));
    MExpression* r = rootThreeTerm(y, g > 1 && y != g ? MExpression::NormalRaw : MExpression::NormalA);
    auto* top
        = numberFirst ? new MExpression(MExpression::Sum, n, r) : new MExpression(MExpression::Sum, r, n);
    top->setNormalFormState(MExpression::NormalA);
    MExpression result(MExpression::Quotient, top, settledLeaf(int(d)));
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

} // namespace

bool addRootThreeMultiples(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || MSimplifyNesting::depth() + kRuleLevels > MSimplifyNesting::kMaxNesting || !rawInLook(sum))
        return false;
    ScaledThird v[2];
    if (!readScaledThird(*sum.child(0), v[0]) || !readScaledThird(*sum.child(1), v[1]))
        return false;
    if (v[0].root != v[1].root)
        return addNumberToRootThree(sum, v);
    if (!v[0].root)
        return false;
    long long top = v[0].top * v[1].bottom + v[1].top * v[0].bottom, bottom = v[0].bottom * v[1].bottom;
    const long long g = std::gcd(std::abs(top), bottom);
    if (g == 0)
        return false;
    top /= g;
    bottom /= g;
    // Whole sums leave their numbers and roots settled or raw by ways not read here.
    if (top == 0 || bottom == 1 || std::abs(top) > kMaxWhole || bottom > kMaxWhole)
        return false;
    // The like roots merge over the product of the bottoms, and the quotient rules cancel it down
    // to new numbers, left raw but for the bottom under a bare root.
    MExpression* above = rootThreeTerm(top, MExpression::NormalRaw);
    auto* d = new MExpression(int(bottom));
    d->setNormalFormState(top == 1 ? MExpression::NormalA : MExpression::NormalRaw);
    MExpression result(MExpression::Quotient, above, d);
    result.setNormalFormState(MExpression::NormalA);
    sum.takeOverDetached(result);
    return true;
}

bool addRootPairsWithoutBottoms(MExpression& sum, MTransformOptions* options)
{
    if (sum.kind() != MExpression::Sum || sum.childCount() != 2 || (options && !options->isUnlimited())
        || MSimplifyNesting::depth() + kRuleLevels > MSimplifyNesting::kMaxNesting || !rawInLook(sum))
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
