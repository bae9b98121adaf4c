#include "expression/simplify/mradicalshortcuts.h"

#include "expression/mexpression.h"
#include "expression/simplify/msimplifynesting.h"
#include "expression/simplify/mwholeleaf.h"
#include "expression/simplify/mworkbudget.h"
#include "values/mterm.h"
#include "values/mtransformoptions.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <numeric>
#include <utility>

namespace {

// Fewest steps the quotient rules took on k / root(m) in any of its shapes.
constexpr long kRationalizedRootSteps = 32;
// Steps the factored form and the root rules take on c x^2 and on x^2 beyond those of its nodes.
constexpr long kLetterSquareSteps = 17;
constexpr long kSquareSteps = 14;
// Steps of the distribution and the product rules on (a + root(n))(c - root(n)) up to the sum of
// its four terms, its leaves raw; a of 1 leaves a unit factor that takes fewer.
constexpr long kRootBinomialSteps = 46;
constexpr long kUnitRootBinomialSteps = 38;
// Steps of the product rules on root(p) root(q) that come to a whole number, beyond those of the
// roots, the factored radicand known.
constexpr long kWholeRootProductSteps = 6;
// Largest size of the numbers multiplyRootBinomials takes.
constexpr int kRootBinomialRange = 1 << 15;
// Largest size of a number in a radicand that reduceWholeNumberSumRoot adds up.
constexpr long long kSumRootRange = 1 << 20;

// Other records change what the root and quotient rules do; a deep nesting could end inside them.
bool plainOptions(const MTransformOptions* options)
{
    return (!options || *options == MTransformOptions())
        && MSimplifyNesting::hasRoom(nestingroom::kRadicalRules);
}

// The options a new node starts with: the rules hand them on to the nodes they build.
bool defaultLook(const MExpression& e)
{
    return e.quotientStyle() == MExpression::QuotientStacked && e.displayOption2() == MExpression::ProductDot
        && e.displayOption3() == MExpression::NegativeConstantsPlain
        && e.displayOption4() == MExpression::ImaginaryPlain && e.angleUnit() == MExpression::Degrees;
}

// A term leaf read as it stands or, when raw, as normalising would leave it: normalising leaves a
// raw whole number or 1x as it stands, so only other raw leaves need the copy.
template <class Read> bool readSettledTerm(const MExpression& e, Read read)
{
    if (e.kind() != MExpression::TermLeaf || !defaultLook(e))
        return false;
    if (read(e.term()))
        return true;
    if (e.term().isNormalized())
        return false;
    MTerm t(e.term());
    t.normalize(MTransformOp::ShortestForm);
    return read(t);
}

// One letter to the first power without a subscript; symbols (pi, infinity, a blank) and the
// letters read as numbers take the rules' way.
bool isPlainLetter(const MVariableEntry& v)
{
    const char x = v.symbol();
    return !v.hasSubscript() && v.exponent() == 1 && ((x >= 'a' && x <= 'z') || (x >= 'A' && x <= 'Z'))
        && x != 'e' && x != 'i';
}

// A leaf of a whole real number once normalised, looking as a new leaf does.
bool wholeLeaf(const MExpression& e, int& value)
{
    const auto read = [&value](const MTerm& t) {
        const MNumber& c = t.coefficientRef();
        if (t.variables().count() != 0 || c.kind() != MNumber::Integer || c.isImaginary() || c.isUndefined())
            return false;
        value = c.integer();
        return true;
    };
    return readSettledTerm(e, read);
}

// A number leaf as simplifying a new one leaves it, without the step.
MExpression* simplifiedLeaf(int n)
{
    return new MExpression(n);
}

MExpression* rawLeaf(int n)
{
    return new MExpression(MTerm(n));
}

// The square root of a whole number split as MNumber::extractRoot splits it, by the same trial
// squares, without building its numbers: a^2 b = m and b free of squares, m itself below 4.
void splitSquare(int m, int& a, int& b)
{
    a = 1;
    b = m;
    for (long long k = 2; k * k <= b; ++k) {
        while (b % (k * k) == 0) {
            b = int(b / (k * k));
            a *= int(k);
        }
    }
}

// The square root of m >= 2 as the root rules leave it: a times the root of b, a^2 b = m, b free
// of squares; false when b is 1.
bool splitSquareRoot(int m, int& a, int& b)
{
    splitSquare(m, a, b);
    return b > 1;
}

MExpression* squareRootOf(int b)
{
    auto* root = new MExpression(MExpression::Root, simplifiedLeaf(2), simplifiedLeaf(b));
    root->setNormalFormState(MExpression::NormalA);
    return root;
}

// The root turned, in its own node, into the product of factors as takeOver of a new product
// leaves it (the root looks as a new node does and keeps its term), without the product node.
void becomeProduct(MExpression& root, std::initializer_list<MExpression*> factors)
{
    while (root.childCount() > 0)
        delete root.takeChild(root.childCount() - 1);
    root.setKind(MExpression::Product);
    for (MExpression* f : factors)
        root.appendChild(f);
    root.markRaw();
}

// The root's whole index n >= 2, the root looking as a new node does, under the plain options.
bool indexedRoot(const MExpression& root, const MTransformOptions* options, int& n)
{
    return root.kind() == MExpression::Root && root.childCount() == 2 && plainOptions(options)
        && defaultLook(root) && wholeLeaf(*root.child(0), n) && n >= 2;
}

// The root of a whole number m >= 2 under the index n read by indexedRoot.
bool reduceWholeNumberRootAt(MExpression& root, int n, MTransformOptions* options)
{
    int m = 0;
    if (!wholeLeaf(*root.child(1), m) || m < 2)
        return false;
    int a = 1, b = 1;
    if (n == 2) {
        splitSquare(m, a, b);
    } else {
        MNumber outside, inside;
        MNumber(m).extractRoot(n, outside, inside);
        if (outside.kind() != MNumber::Integer || inside.kind() != MNumber::Integer)
            return false;
        a = outside.integer();
        b = inside.integer();
    }
    // The rules simplify the number taken out before they look at it.
    MWorkBudget::spend(1);
    if (a == 1) {
        root.child(1)->simplifyExpanded(options);
        return true;
    }
    // And the number left inside.
    MWorkBudget::spend(1);
    if (b == 1) {
        root.makeTermLeaf(MTerm(a));
        return true;
    }
    // The index leaf moves into the new root: the copy would be the same, field for field.
    auto* reduced = new MExpression(MExpression::Root, root.takeChild(0), simplifiedLeaf(b));
    becomeProduct(root, {simplifiedLeaf(a), reduced});
    return true;
}

} // namespace

namespace {

// The value of sums, products and powers (exponent 1 and above) of whole-number leaves alone, of
// a few nodes, every partial result of a size the factored form takes apart in as many steps as
// the nodes counted (near the end of the whole-number range it takes fewer).
bool wholeNumberValue(const MExpression& e, long long& value, int& nodes)
{
    if (++nodes > 32 || !defaultLook(e))
        return false;
    if (e.kind() == MExpression::TermLeaf) {
        int n = 0;
        if (!wholeLeaf(e, n))
            return false;
        value = n;
        return std::llabs(value) <= kSumRootRange;
    }
    const bool power = e.kind() == MExpression::Power;
    if ((e.kind() != MExpression::Sum && e.kind() != MExpression::Product && !power) || e.childCount() < 2
        || (power && e.childCount() != 2))
        return false;
    const auto fits = [](long long v) { return std::llabs(v) <= kSumRootRange; };
    long long part = 0;
    if (!wholeNumberValue(*e.child(0), value, nodes))
        return false;
    if (power) {
        if (!wholeNumberValue(*e.child(1), part, nodes) || part < 1 || part > 31)
            return false;
        const long long base = value;
        for (long long k = 1; k < part; ++k) {
            value *= base;
            if (!fits(value))
                return false;
        }
        return true;
    }
    for (int i = 1; i < e.childCount(); ++i) {
        if (!wholeNumberValue(*e.child(i), part, nodes))
            return false;
        value = e.kind() == MExpression::Sum ? value + part : value * part;
        if (!fits(value))
            return false;
    }
    return true;
}

} // namespace

namespace {

// The root of a sum of whole numbers under the index n read by indexedRoot.
bool reduceWholeNumberSumRootAt(MExpression& root, int n, MTransformOptions* options)
{
    int nodes = 0;
    long long m = 0;
    if (root.child(1)->kind() != MExpression::Sum || !wholeNumberValue(*root.child(1), m, nodes) || m < 0)
        return false;
    // The rules factor the radicand, entering each of its nodes, and take the root of the number
    // that comes out as of a leaf; the root of 0 is 0 (two equal points are 0 apart), of 1 is 1.
    MWorkBudget::spend(nodes);
    if (m <= 1) {
        root.makeTermLeaf(MTerm(int(m)));
        return true;
    }
    root.replaceChild(1, rawLeaf(int(m)));
    return reduceWholeNumberRootAt(root, n, options);
}

} // namespace

namespace {

// A leaf of one plain letter to the first power, coefficient 1, looking as a new leaf does.
bool plainLetterLeaf(const MExpression& e, char& letter)
{
    const auto read = [&letter](const MTerm& t) {
        const MNumber& c = t.coefficientRef();
        if (t.variables().count() != 1 || c.kind() != MNumber::Integer || c.isImaginary() || c.integer() != 1)
            return false;
        const MVariableEntry& v = t.variables().entryAt(0);
        if (!isPlainLetter(v))
            return false;
        letter = v.symbol();
        return true;
    };
    return readSettledTerm(e, read);
}

// x^2 of a plain letter x as typed.
bool letterSquare(const MExpression& e, char& letter)
{
    int two = 0;
    return e.kind() == MExpression::Power && e.childCount() == 2 && defaultLook(e)
        && plainLetterLeaf(*e.child(0), letter) && wholeLeaf(*e.child(1), two) && two == 2;
}

} // namespace

namespace {

// A leaf of a whole nonzero multiple of one plain letter to the first power once normalised (2x,
// -x), looking as a new leaf does.
bool letterMultipleLeaf(const MExpression& e, int& coefficient, char* letter = nullptr)
{
    const auto read = [&coefficient, letter](const MTerm& t) {
        const MNumber& c = t.coefficientRef();
        if (t.variables().count() != 1 || c.kind() != MNumber::Integer || c.isImaginary() || c.integer() == 0)
            return false;
        if (!isPlainLetter(t.variables().entryAt(0)))
            return false;
        coefficient = c.integer();
        if (letter)
            *letter = t.variables().entryAt(0).symbol();
        return true;
    };
    return readSettledTerm(e, read);
}

} // namespace

namespace {

// a x + b as typed, a and b whole and nonzero within the shortcut's range, x a plain letter, in
// either order; letterFirst tells which.
bool linearRadicand(const MExpression& e, int& a, int& b, char& letter, bool& letterFirst)
{
    if (e.kind() != MExpression::Sum || e.childCount() != 2 || !defaultLook(e))
        return false;
    // The letter is read from the term the coefficient was read from, raw or normalised.
    letterFirst = letterMultipleLeaf(*e.child(0), a, &letter);
    return (letterFirst ? wholeLeaf(*e.child(1), b)
                        : wholeLeaf(*e.child(0), b) && letterMultipleLeaf(*e.child(1), a, &letter))
        && b != 0 && std::abs(a) <= kSumRootRange && std::abs(b) <= kSumRootRange;
}

// The quotient p/q of two whole leaves as typed, looking as new nodes do.
bool wholeQuotient(const MExpression& e, int p, int q)
{
    int top = 0, bottom = 0;
    return e.kind() == MExpression::Quotient && e.childCount() == 2 && defaultLook(e)
        && wholeLeaf(*e.child(0), top) && wholeLeaf(*e.child(1), bottom) && top == p && bottom == q;
}

// A simplified leaf of c x (x alone for 1) or of the whole number c.
MExpression* settledLeaf(int c, char letter)
{
    MTerm t = letter ? MTerm(MNumber(c), MVariableEntry(letter, 1)) : MTerm(c);
    t.normalize(MTransformOp::ShortestForm);
    auto* leaf = new MExpression(std::move(t));
    leaf->setNormalFormState(MExpression::NormalA);
    return leaf;
}

// The simplified sum of the letter's and the number's terms in the typed order.
MExpression* settledLinearSum(int a, int b, char letter, bool letterFirst)
{
    MExpression* first = letterFirst ? settledLeaf(a, letter) : settledLeaf(b, 0);
    MExpression* second = letterFirst ? settledLeaf(b, 0) : settledLeaf(a, letter);
    auto* sum = new MExpression(MExpression::Sum, first, second);
    sum->setNormalFormState(MExpression::NormalA);
    return sum;
}

// p root(c x) / (q x) as the rules leave the derivative of a root of c x times a number: p and q
// whole and nonzero, c free of squares.
MExpression rootOverLetter(int p, int q, int c, char letter)
{
    auto* root = new MExpression(MExpression::Root, simplifiedLeaf(2), settledLeaf(c, letter));
    root->setNormalFormState(MExpression::NormalA);
    MExpression* top = root;
    if (p != 1) {
        top = new MExpression(MExpression::Product, rawLeaf(p), root);
        top->setNormalFormState(MExpression::NormalA);
    }
    // Beside a number above, the rules leave the bottom leaf raw, as the number.
    MExpression* bottom = settledLeaf(q, letter);
    if (p != 1)
        bottom->markRaw();
    MExpression result(MExpression::Quotient, top, bottom);
    result.setNormalFormState(MExpression::NormalA);
    return result;
}

// Fewest steps the product, power and quotient rules took on the chain rule's (1/2) R^(-1/2) a.
constexpr long kSquareRootChainSteps = 40;
// Fewest steps the factored form and the root rules took on the square root of s^2 (a x + b).
constexpr long kLinearSquareRootSteps = 4;
// Fewest steps the product, power, root and quotient rules took on (1/2) (a^2 x^2)^(-1/2) (a^2 (2 x)).
constexpr long kLetterSquareChainSteps = 100;

// The chain rule's (1/2) (c x^2)^(-1/2) (c (2 x)), or (1/2) (x^2)^(-1/2) (2 x), c = a^2 a whole
// square: product becomes a x / |x|, as the rules leave it once the power is the root a |x| below.
bool expandLetterSquareRootChain(MExpression& product, const MExpression& half, const MExpression& power)
{
    const MExpression& radicand = *power.child(0);
    const MExpression& chain = *product.child(1);
    if (!wholeQuotient(half, 1, 2) || !wholeQuotient(*power.child(1), -1, 2) || chain.childCount() != 2
        || !defaultLook(chain))
        return false;
    char letter = 0, again = 0;
    int c = 1, two = 0, repeated = 0;
    const MExpression* doubled = &chain;
    if (radicand.kind() == MExpression::Product) {
        if (radicand.childCount() != 2 || !defaultLook(radicand) || !wholeLeaf(*radicand.child(0), c) || c < 2
            || c > kSumRootRange || !letterSquare(*radicand.child(1), letter)
            || !wholeLeaf(*chain.child(0), repeated) || repeated != c
            || chain.child(1)->kind() != MExpression::Product)
            return false;
        doubled = chain.child(1);
        if (doubled->childCount() != 2 || !defaultLook(*doubled))
            return false;
    } else if (!letterSquare(radicand, letter)) {
        return false;
    }
    if (!wholeLeaf(*doubled->child(0), two) || two != 2 || !plainLetterLeaf(*doubled->child(1), again)
        || again != letter)
        return false;
    int a = 1, b = 1;
    splitSquare(c, a, b);
    if (b != 1)
        return false;
    auto* bar = new MExpression(MExpression::Absolute, settledLeaf(1, letter), nullptr);
    bar->setNormalFormState(MExpression::NormalA);
    MExpression result(MExpression::Quotient, settledLeaf(a, letter), bar);
    result.setNormalFormState(MExpression::NormalA);
    product.takeOver(result);
    MWorkBudget::spend(kLetterSquareChainSteps);
    return true;
}

} // namespace

namespace {

// The chain rule's product as the derivative of k root(R) leaves it: k (1/2) R^(-1/2) a, a the
// chain factor, with k or a left out where they are 1.
struct SquareRootChain
{
    long long k = 1;
    int chain = 1;
    const MExpression* radicand = nullptr;
};

enum class ChainShape { None, LetterSquare, Chain };

ChainShape readSquareRootChain(
    const MExpression& product, const MTransformOptions* options, SquareRootChain& out)
{
    if (product.kind() != MExpression::Product || product.childCount() != 2)
        return ChainShape::None;
    // The kinds first: (1/2) R^(-1/2), that times its chain factor, or a number times either.
    const int first = product.child(0)->kind(), second = product.child(1)->kind();
    if (!(first == MExpression::Quotient && second == MExpression::Power)
        && !(first == MExpression::Product
            && (second == MExpression::TermLeaf || second == MExpression::Product))
        && !(first == MExpression::TermLeaf && second == MExpression::Product))
        return ChainShape::None;
    if (!plainOptions(options) || !defaultLook(product))
        return ChainShape::None;
    // A whole number k before the chain rule's product, as the derivative of k root(R) leaves it,
    // is multiplied into the number of the quotient.
    out = SquareRootChain {};
    const MExpression* chained = &product;
    if (product.child(0)->kind() == MExpression::TermLeaf
        && product.child(1)->kind() == MExpression::Product) {
        int typed = 0;
        chained = product.child(1);
        if (!wholeLeaf(*product.child(0), typed) || typed == 0 || std::abs(typed) > kRootBinomialRange
            || chained->childCount() != 2 || !defaultLook(*chained))
            return ChainShape::None;
        out.k = typed;
    }
    // (1/2) R^(-1/2) times the chain factor, or alone where that factor is 1.
    const MExpression* pair = chained;
    if (out.k == 1 && product.child(0)->kind() == MExpression::Product
        && product.child(1)->kind() == MExpression::Product) {
        const MExpression& inner = *product.child(0);
        return inner.childCount() == 2 && defaultLook(inner) && inner.child(1)->kind() == MExpression::Power
                && inner.child(1)->childCount() == 2 && defaultLook(*inner.child(1))
            ? ChainShape::LetterSquare
            : ChainShape::None;
    }
    if (chained->child(0)->kind() == MExpression::Product) {
        pair = chained->child(0);
        if (pair->childCount() != 2 || !defaultLook(*pair) || !wholeLeaf(*chained->child(1), out.chain))
            return ChainShape::None;
    }
    const MExpression& half = *pair->child(0);
    const MExpression& power = *pair->child(1);
    if (!wholeQuotient(half, 1, 2) || power.kind() != MExpression::Power || power.childCount() != 2
        || !defaultLook(power) || !wholeQuotient(*power.child(1), -1, 2))
        return ChainShape::None;
    out.radicand = power.child(0);
    return ChainShape::Chain;
}

// The chain of a x, a x = s^2 c x: a / (2 root(a x)) = (s / 2) root(c x) / x, k s / 2 reduced to
// p / q, as rootOverLetter takes them.
bool letterChainParts(const SquareRootChain& chain, int& p, int& q, int& c, char& letter)
{
    int a = 0;
    const MExpression& radicand = *chain.radicand;
    if (radicand.kind() != MExpression::TermLeaf || !letterMultipleLeaf(radicand, a)
        || std::abs(a) > kSumRootRange || chain.chain != a)
        return false;
    MTerm t(radicand.term());
    t.normalize(MTransformOp::ShortestForm);
    letter = t.variables().entryAt(0).symbol();
    int square = 1, rest = 1;
    splitSquare(std::abs(a), square, rest);
    const long long ks = chain.k * square, half2 = std::gcd(ks, 2LL);
    if (std::llabs(ks) > INT_MAX)
        return false;
    p = int(ks / half2);
    q = int(2 / half2);
    c = a / (square * square);
    return true;
}

} // namespace

bool expandSquareRootChain(MExpression& product, MTransformOptions* options)
{
    SquareRootChain read;
    switch (readSquareRootChain(product, options, read)) {
    case ChainShape::None:
        return false;
    case ChainShape::LetterSquare:
        return expandLetterSquareRootChain(product, *product.child(0)->child(0), *product.child(0)->child(1));
    case ChainShape::Chain:
        break;
    }
    const long long k = read.k;
    const int chain = read.chain;
    int a = 0, b = 0;
    char letter = 0;
    bool letterFirst = true;
    const MExpression& radicand = *read.radicand;
    if (radicand.kind() == MExpression::TermLeaf) {
        int p = 0, q = 0, c = 0;
        if (!letterChainParts(read, p, q, c, letter))
            return false;
        MExpression result = rootOverLetter(p, q, c, letter);
        product.takeOver(result);
        MWorkBudget::spend(kSquareRootChainSteps);
        return true;
    }
    if (!linearRadicand(radicand, a, b, letter, letterFirst) || chain != a)
        return false;
    // R = s^2 R' with R' of content c free of squares: a / (2 root(R)) = (a / (2sc)) root(R') / (R' / c),
    // its number reduced to p / q, q taken into the bottom.
    int s = 1, content = 1;
    splitSquare(std::gcd(std::abs(a), std::abs(b)), s, content);
    const int ra = a / (s * s), rb = b / (s * s);
    const long long ka = k * a, common = std::gcd(ka, 2LL * s * content);
    if (std::llabs(ka) > INT_MAX)
        return false;
    const int p = int(ka / common), q = int(2LL * s * content / common);
    auto* root = new MExpression(
        MExpression::Root, simplifiedLeaf(2), settledLinearSum(ra, rb, letter, letterFirst));
    root->setNormalFormState(MExpression::NormalA);
    MExpression* top = root;
    if (p != 1) {
        top = new MExpression(MExpression::Product, simplifiedLeaf(p), root);
        top->setNormalFormState(MExpression::NormalA);
    }
    MExpression result(MExpression::Quotient, top,
        settledLinearSum(ra / content * q, rb / content * q, letter, letterFirst));
    result.setNormalFormState(MExpression::NormalA);
    product.takeOver(result);
    MWorkBudget::spend(kSquareRootChainSteps);
    return true;
}

namespace {

// Steps the sum rules take on a x + b as typed, a and b whole and nonzero.
constexpr long kLinearSumSteps = 1;

// a x + b as typed, linearRadicand's shape, left as the sum rules leave it: the leaves normalised in
// the typed order, all simplified.
void settleLinearSum(MExpression& sum)
{
    for (int i = 0; i < 2; ++i) {
        MExpression& leaf = *sum.child(i);
        if (!leaf.term().isNormalized())
            leaf.termRef().normalize(MTransformOp::ShortestForm);
        leaf.markRaw();
        leaf.setNormalFormState(MExpression::NormalA);
    }
    sum.markRaw();
    sum.setNormalFormState(MExpression::NormalA);
    MWorkBudget::spend(kLinearSumSteps);
}

// The square root of a x + b or a x read by indexedRoot: reduced where the content of a and b has
// a square in it, or, where it has none, kept as it stands, which the root rules may go on with.
bool reduceLinearSquareRootAt(MExpression& root, bool& keepsRadicand)
{
    const MExpression& radicand = *root.child(1);
    int a = 0, b = 0;
    char letter = 0;
    bool letterFirst = true;
    if (radicand.kind() == MExpression::TermLeaf) {
        if (!letterMultipleLeaf(radicand, a, &letter) || std::abs(a) > kSumRootRange)
            return false;
    } else if (!linearRadicand(radicand, a, b, letter, letterFirst)) {
        return false;
    }
    int outside = 1, inside = 1;
    splitSquare(std::gcd(std::abs(a), std::abs(b)), outside, inside);
    if (outside == 1) {
        keepsRadicand = true;
        if (b != 0 && radicand.normalFormState() == MExpression::NormalRaw)
            settleLinearSum(*root.child(1));
        return false;
    }
    const int s2 = outside * outside;
    MExpression* rest
        = b == 0 ? settledLeaf(a / s2, letter) : settledLinearSum(a / s2, b / s2, letter, letterFirst);
    // The rules leave the root they build inside raw.
    auto* reduced = new MExpression(MExpression::Root, simplifiedLeaf(2), rest);
    reduced->markRaw();
    becomeProduct(root, {simplifiedLeaf(outside), reduced});
    MWorkBudget::spend(kLinearSquareRootSteps);
    return true;
}

// The square root of c x^2 read by indexedRoot.
bool reduceLetterSquareRootAt(MExpression& root)
{
    int c = 1;
    char letter = 0;
    const MExpression& radicand = *root.child(1);
    if (radicand.kind() == MExpression::Product) {
        if (radicand.childCount() != 2 || !defaultLook(radicand) || !wholeLeaf(*radicand.child(0), c) || c < 2
            || !letterSquare(*radicand.child(1), letter))
            return false;
    } else if (!letterSquare(radicand, letter)) {
        return false;
    }
    int a = 1, b = 1;
    splitSquare(c, a, b);
    if (c != 1 && b == 1) {
        // a |x|, in the typed nodes: c takes a, left raw as the rules' new leaf is, and the square
        // becomes the bar around its letter.
        MExpression* radicandProduct = root.takeChild(1);
        delete root.takeChild(0);
        MExpression* number = radicandProduct->takeChild(0);
        MExpression* bar = radicandProduct->takeChild(0);
        delete radicandProduct;
        // New terms are moved in; setTerm would copy each.
        number->termRef() = MTerm(a);
        number->markRaw();
        delete bar->takeChild(1);
        bar->setKind(MExpression::Absolute);
        bar->termRef() = MTerm();
        bar->markRaw();
        bar->setNormalFormState(MExpression::NormalA);
        MExpression& x = *bar->child(0);
        x.termRef() = MTerm(letter, 1);
        x.markRaw();
        x.setNormalFormState(MExpression::NormalA);
        root.setKind(MExpression::Product);
        root.appendChild(number);
        root.appendChild(bar);
        root.markRaw();
        MWorkBudget::spend(kLetterSquareSteps);
        return true;
    }
    auto* x = new MExpression(MTerm(letter, 1));
    x->setNormalFormState(MExpression::NormalA);
    auto* bar = new MExpression(MExpression::Absolute, x, nullptr);
    bar->setNormalFormState(MExpression::NormalA);
    if (c == 1) {
        root.takeOver(*bar);
        delete bar;
        MWorkBudget::spend(kSquareSteps);
        return true;
    }
    if (b == 1) {
        becomeProduct(root, {rawLeaf(a), bar});
    } else {
        auto* rest = new MExpression(MExpression::Root, simplifiedLeaf(2), simplifiedLeaf(b));
        if (a != 1)
            becomeProduct(root, {simplifiedLeaf(a), bar, rest});
        else
            becomeProduct(root, {bar, rest});
    }
    MWorkBudget::spend(kLetterSquareSteps);
    return true;
}

} // namespace

bool reduceRootAtOnce(MExpression& root, MTransformOptions* options, bool& keepsLinearRadicand)
{
    keepsLinearRadicand = false;
    int n = 0;
    if (!indexedRoot(root, options, n))
        return false;
    // Each shortcut takes radicands of its own kinds.
    switch (root.child(1)->kind()) {
    case MExpression::TermLeaf:
        // A raw leaf with a letter is read as a multiple of it first: as such it is no whole number,
        // which the whole-number root would learn only from a normalised copy.
        if (n == 2 && root.child(1)->term().variables().count() != 0
            && (reduceLinearSquareRootAt(root, keepsLinearRadicand) || keepsLinearRadicand))
            return !keepsLinearRadicand;
        if (reduceWholeNumberRootAt(root, n, options))
            return true;
        break;
    case MExpression::Product:
    case MExpression::Power:
        return n == 2 && reduceLetterSquareRootAt(root);
    case MExpression::Sum:
        // A linear radicand is no sum of whole numbers: told first, its leaves are read once.
        if (n == 2 && (reduceLinearSquareRootAt(root, keepsLinearRadicand) || keepsLinearRadicand))
            return !keepsLinearRadicand;
        return reduceWholeNumberSumRootAt(root, n, options);
    default:
        return false;
    }
    return n == 2 && reduceLinearSquareRootAt(root, keepsLinearRadicand);
}

bool mergeWholeNumberRoots(MExpression& a, const MExpression& b, MTransformOptions* options)
{
    const auto read = [](const MExpression& root, int& index, int& radicand) {
        return root.kind() == MExpression::Root && root.childCount() == 2 && defaultLook(root)
            && root.child(0)->normalFormState() == MExpression::NormalA
            && root.child(1)->normalFormState() == MExpression::NormalA && wholeLeaf(*root.child(0), index)
            && index >= 2 && wholeLeaf(*root.child(1), radicand) && radicand >= 2;
    };
    int n = 0, k = 0, p = 0, q = 0;
    // Equal roots are left to the rules, which square them for fewer steps than the merge.
    if (!plainOptions(options) || !read(a, n, p) || !read(b, k, q) || n != k || p == q
        || static_cast<long long>(p) * q > INT_MAX)
        return false;
    a.replaceChild(1, new MExpression(MTerm(p * q)));
    a.markRaw();
    // The product node and its factored form, which the leaf does not take.
    MWorkBudget::spend(2);
    return true;
}

bool rationalizeNumberOverRoot(MExpression& quotient, MTransformOptions* options)
{
    if (quotient.kind() != MExpression::Quotient || quotient.childCount() != 2 || !plainOptions(options)
        || !defaultLook(quotient))
        return false;
    const MExpression& bottom = *quotient.child(1);
    int k = 0, n = 0, m = 0, a = 0, b = 0;
    if (!wholeLeaf(*quotient.child(0), k) || k == 0 || bottom.kind() != MExpression::Root
        || bottom.childCount() != 2 || !defaultLook(bottom) || !wholeLeaf(*bottom.child(0), n) || n != 2
        || !wholeLeaf(*bottom.child(1), m) || m < 2)
        return false;
    // The rules' products k a and a^2 b stay in the whole-number range.
    const long long size = std::llabs(k);
    if (size * m > INT_MAX || !splitSquareRoot(m, a, b))
        return false;
    // k / (a root(b)) = k root(b) / (a b), over their common factor.
    const long long below = static_cast<long long>(a) * b;
    const long long common = std::gcd(size, below);
    const int p = int(k / common), q = int(below / common);
    MExpression* root = squareRootOf(b);
    MExpression result;
    if (q == 1) {
        if (p == 1) {
            result = std::move(*root);
            delete root;
        } else {
            result = MExpression(MExpression::Product, simplifiedLeaf(p), root);
        }
    } else if (p == 1) {
        result = MExpression(MExpression::Quotient, root, simplifiedLeaf(q));
    } else {
        auto* top = new MExpression(MExpression::Product, rawLeaf(p), root);
        top->setNormalFormState(MExpression::NormalA);
        result = MExpression(MExpression::Quotient, top, rawLeaf(q));
    }
    quotient.takeOver(result);
    MWorkBudget::spend(kRationalizedRootSteps);
    return true;
}

namespace {

// A whole leaf that the rules enter once on the way, or not at all when it is already simplified
// (counted in settled): a simplified leaf whose term is raw would stay so.
bool enteredWholeLeaf(const MExpression& e, int& value, int& settled)
{
    if (!wholeLeaf(e, value) || std::abs(value) > kRootBinomialRange)
        return false;
    if (e.normalFormState() == MExpression::NormalRaw)
        return true;
    ++settled;
    return e.term().isNormalized();
}

// The raw square root of a whole number n >= 2, its index simplified as a new leaf is.
bool rawTypedSquareRoot(const MExpression& e, int& n, int& settled)
{
    int index = 0;
    if (e.kind() != MExpression::Root || e.childCount() != 2 || e.normalFormState() != MExpression::NormalRaw
        || !defaultLook(e))
        return false;
    const MExpression& i = *e.child(0);
    return wholeLeaf(i, index) && index == 2 && i.normalFormState() == MExpression::NormalA
        && i.term().isNormalized() && enteredWholeLeaf(*e.child(1), n, settled) && n >= 2;
}

bool freeOfSquares(int n)
{
    int a = 1, b = 1;
    splitSquare(n, a, b);
    return a == 1;
}

// A raw sum or product of two children, looking as a new node does.
bool rawPair(const MExpression& e, int kind)
{
    return e.kind() == kind && e.childCount() == 2 && e.normalFormState() == MExpression::NormalRaw
        && defaultLook(e);
}

MExpression* simplifiedProduct(MExpression* coefficient, MExpression* root)
{
    auto* product = new MExpression(MExpression::Product, coefficient, root);
    product->setNormalFormState(MExpression::NormalA);
    return product;
}

// A typed leaf taking the whole number value as a new simplified leaf has it.
void settleLeaf(MExpression& leaf, int value)
{
    leaf.termRef() = MTerm(value);
    leaf.markRaw();
    leaf.setNormalFormState(MExpression::NormalA);
}

// A typed square root of n, a whole number free of squares, as the root rules leave it: the
// radicand the leaf of n, both simplified.
void settleSquareRoot(MExpression& root, int n)
{
    settleLeaf(*root.child(1), n);
    root.markRaw();
    root.setNormalFormState(MExpression::NormalA);
}

} // namespace

bool multiplyRootBinomials(MExpression& product, MTransformOptions* options)
{
    // The kinds first: comparing the options record costs more than most products take to refuse.
    if (!rawPair(product, MExpression::Product) || product.child(0)->kind() != MExpression::Sum
        || product.child(1)->kind() != MExpression::Sum || !plainOptions(options))
        return false;
    const MExpression& first = *product.child(0);
    const MExpression& second = *product.child(1);
    if (!rawPair(first, MExpression::Sum) || !rawPair(second, MExpression::Sum)
        || !rawPair(*second.child(1), MExpression::Product))
        return false;
    const MExpression& minusRoot = *second.child(1);
    int a = 0, c = 0, minusOne = 0, n = 0, m = 0, settled = 0;
    if (!enteredWholeLeaf(*first.child(0), a, settled) || a == 0
        || !rawTypedSquareRoot(*first.child(1), n, settled) || !enteredWholeLeaf(*second.child(0), c, settled)
        || c == 0 || !enteredWholeLeaf(*minusRoot.child(0), minusOne, settled) || minusOne != -1
        || !rawTypedSquareRoot(*minusRoot.child(1), m, settled) || m != n || !freeOfSquares(n))
        return false;
    // The typed nodes are kept where a term has one of their kind: the leaves take the numbers,
    // the roots their simplified radicands.
    MExpression* minusSum = product.takeChild(1);
    MExpression* plusSum = product.takeChild(0);
    MExpression* aLeaf = plusSum->takeChild(0);
    MExpression* plusRoot = plusSum->takeChild(0);
    MExpression* cLeaf = minusSum->takeChild(0);
    MExpression* byA = minusSum->takeChild(0);
    delete plusSum;
    delete minusSum;
    settleSquareRoot(*plusRoot, n);
    settleSquareRoot(*byA->child(1), n);
    settleLeaf(*aLeaf, a * c);
    // a times the second sum: its leaf product is raw where it is built, and -1 a of 1 is the root.
    if (a == -1) {
        MExpression* root = byA->takeChild(1);
        delete byA;
        byA = root;
    } else {
        settleLeaf(*byA->child(0), -a);
        if (a != 1)
            byA->child(0)->markRaw();
        byA->markRaw();
        byA->setNormalFormState(MExpression::NormalA);
    }
    MExpression* byRoot = plusRoot;
    if (c == 1) {
        delete cLeaf;
    } else {
        settleLeaf(*cLeaf, c);
        byRoot = simplifiedProduct(cLeaf, plusRoot);
    }
    product.setKind(MExpression::Sum);
    for (MExpression* term : {aLeaf, byA, byRoot, simplifiedLeaf(-n)})
        product.appendChild(term);
    product.markRaw();
    MWorkBudget::spend((a == 1 ? kUnitRootBinomialSteps : kRootBinomialSteps) - settled);
    return true;
}

namespace {

// The raw square root of a whole number m >= 2 that is no square, its index simplified as a new
// leaf is, and the steps the root rules take on it: one, and one more for a radicand they reduce or
// enter.
bool rawSquareRoot(const MExpression& e, int& m, long& steps)
{
    int index = 0, settled = 0;
    if (e.kind() != MExpression::Root || e.childCount() != 2 || e.normalFormState() != MExpression::NormalRaw
        || !defaultLook(e))
        return false;
    const MExpression& i = *e.child(0);
    if (!wholeLeaf(i, index) || index != 2 || i.normalFormState() != MExpression::NormalA
        || !i.term().isNormalized() || !enteredWholeLeaf(*e.child(1), m, settled) || m < 2)
        return false;
    int a = 1, b = 1;
    splitSquare(m, a, b);
    if (b == 1)
        return false;
    steps = a != 1 || settled == 0 ? 2 : 1;
    return true;
}

} // namespace

bool multiplySquareRootsToWhole(MExpression& product, MTransformOptions* options)
{
    int p = 0, q = 0;
    long first = 0, second = 0;
    if (!rawPair(product, MExpression::Product) || product.child(0)->kind() != MExpression::Root
        || product.child(1)->kind() != MExpression::Root || !plainOptions(options)
        || !rawSquareRoot(*product.child(0), p, first) || !rawSquareRoot(*product.child(1), q, second))
        return false;
    const long long square = static_cast<long long>(p) * q;
    if (square > INT_MAX)
        return false;
    int a = 1, b = 1;
    splitSquare(int(square), a, b);
    if (b != 1)
        return false;
    product.makeTermLeaf(MTerm(a));
    MWorkBudget::spend(kWholeRootProductSteps + first + second);
    return true;
}

namespace {

// Radicands this small keep two nested roots that differ more than ten times the plain values'
// tolerance apart, as |p + q sqrt(c)| >= 1 / (|p| + |q| sqrt(c)) for whole p, q and a c that is no
// square.
constexpr int kNestedRootBound = 16;

// A leaf that the plain value reads as a whole number: normalised, real, without letters.
bool plainWholeLeaf(const MExpression& e, int& v)
{
    return normalizedWholeNumber(e, v);
}

bool smallWhole(int v)
{
    return v >= -kNestedRootBound && v <= kNestedRootBound;
}

// root(2, c) with a small whole c that is no square.
bool plainSquareRoot(const MExpression& e, int& c)
{
    int index = 0, a = 1, b = 1;
    if (e.kind() != MExpression::Root || e.childCount() != 2 || !plainWholeLeaf(*e.child(0), index)
        || index != 2 || !plainWholeLeaf(*e.child(1), c) || c < 2 || c > kNestedRootBound)
        return false;
    splitSquare(c, a, b);
    return b != 1;
}

struct NestedRoot
{
    int a = 0, b = 0, c = 0;
};

// root(2, a + b root(2, c)), its sum in either order, b 1 where the inner root stands alone: small
// whole a and b other than 0, and the radicand positive, so that the plain value reads it.
bool readNestedRoot(const MExpression& e, NestedRoot& out)
{
    // The kinds first: most roots beside one another are roots of whole numbers.
    int index = 0;
    if (e.kind() != MExpression::Root || e.childCount() != 2 || e.child(1)->kind() != MExpression::Sum
        || e.child(1)->childCount() != 2 || !plainWholeLeaf(*e.child(0), index) || index != 2)
        return false;
    const MExpression& sum = *e.child(1);
    const int at = sum.child(0)->kind() == MExpression::TermLeaf ? 0 : 1;
    const MExpression& scaled = *sum.child(1 - at);
    if (!plainWholeLeaf(*sum.child(at), out.a) || out.a == 0 || !smallWhole(out.a))
        return false;
    if (scaled.kind() == MExpression::Product) {
        if (scaled.childCount() != 2 || !plainWholeLeaf(*scaled.child(0), out.b) || out.b == 0
            || !smallWhole(out.b) || !plainSquareRoot(*scaled.child(1), out.c))
            return false;
    } else {
        out.b = 1;
        if (!plainSquareRoot(scaled, out.c))
            return false;
    }
    // a + b sqrt(c) > 0, told in whole numbers.
    const int aa = out.a * out.a, bbc = out.b * out.b * out.c;
    return (out.a > 0 && (out.b > 0 || aa > bbc)) || (out.a < 0 && out.b > 0 && bbc > aa);
}

// The nested root of a term k R or R, k a whole leaf.
bool readNestedRootTerm(const MExpression& t, NestedRoot& out)
{
    int k = 0;
    if (t.kind() == MExpression::Product)
        return t.childCount() == 2 && readNestedRoot(*t.child(1), out) && plainWholeLeaf(*t.child(0), k);
    return readNestedRoot(t, out);
}

} // namespace

bool nestedRootTermsApart(const MExpression& a, const MExpression& b)
{
    NestedRoot p, q;
    return readNestedRootTerm(a, p) && readNestedRootTerm(b, q) && p.c == q.c && (p.a != q.a || p.b != q.b);
}

NestedRootTermKey nestedRootTermKey(const MExpression& t)
{
    NestedRoot p;
    if (!readNestedRootTerm(t, p))
        return {};
    return {p.a, p.b, p.c};
}
