/*
 * Makes random linear equations as pairs of sides whose values are known exactly. A term holds a
 * printable expression beside its letter coefficient p and constant q as exact fractions, so sums,
 * solutions and range checks work on p and q and the expression is for showing. A typical builder
 * draws one side, picks a number for the letter, and fits the other side so that both agree there;
 * a candidate with unfit values is dropped and drawn again, up to a fixed number of attempts.
 * Afterwards solvedKey and readsBack compare the printed form with the exact values, and termsKey
 * reduces a pair to numbers by which repeats can be found.
 */
#include "framework/helpers/mequationsides.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mlineartext.h"
#include "objects/mbinaryrelation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>

namespace equationkit {

namespace {

// Rebuilds of one pair of sides before a builder gives up; the slowest settings (one side, one
// distribution, decimals at the smallest size) need a few thousand.
constexpr int kBuildAttempts = 20000;
// Limit for the inner loops: tries for one number, for a numerator in lowest terms, or for a
// letter value that suits a side already drawn.
constexpr int kDraws = 1000;
// Draws of one step builder before it settles or gives up (as many as a topic allows).
constexpr int kStepDraws = 10000;

qint64 absolute(qint64 v)
{
    return v < 0 ? -v : v;
}

Rational numberOf(int format, int a, bool nonZero)
{
    return drawNumber(-a, a, format, nonZero);
}

// The constant n added to the side: into its last number term when it has one, else a new term.
void addConstant(Side& side, const Rational& n, int format)
{
    // The search runs from the back, and a term counts as a number only when its letter
    // coefficient is 0. A product such as 2(x + 3) holds the constant 6 but is left alone; n then
    // becomes a term of its own.
    for (auto it = side.terms.rbegin(); it != side.terms.rend(); ++it) {
        if (it->p.isZero()) {
            const Rational q = it->q + n;
            *it = numberTerm(q, format);
            // A number that came to 0 is dropped unless it is the only term, so the side does not
            // end up empty. std::next(it).base() is the forward iterator to the same term as it.
            // Erasing invalidates it, hence the return straight after.
            if (q.isZero() && side.terms.size() > 1)
                side.terms.erase(std::next(it).base());
            return;
        }
    }
    side.append(numberTerm(n, format));
}

// A number a student can read as a whole side: fractions with denominators up to 100.
bool readable(const Rational& v)
{
    // The test is on the reduced denominator, for decimals too: 0.125 is 1/8 and passes, 0.001 is
    // 1/1000 and does not.
    return v.den() <= 100;
}

Side numberSide(const Rational& v, int format)
{
    Side s;
    s.append(numberTerm(v, format));
    return s;
}

Side letterSide(const MExpression& x, const Rational& c, int format)
{
    Side s;
    s.append(letterTerm(x, c, format));
    return s;
}

// d before or after the letter's term (70 % before), nothing for 0.
void addDifference(Side& s, const Rational& d, int format)
{
    if (d.isZero())
        return;
    if (percentChance(70))
        s.prepend(numberTerm(d, format));
    else
        s.append(numberTerm(d, format));
}

qint32 hashSide(const Side& s)
{
    // The hash covers the exact p and q of the terms in their order, so x + 3 and 3 + x differ.
    // The expressions themselves take no part.
    quint32 h = 2166136261u;
    for (const Term& t : s.terms)
        for (qint64 v : {t.p.num(), t.p.den(), t.q.num(), t.q.den()}) {
            h ^= quint32(quint64(v) & 0xffffffffu);
            h *= 16777619u;
        }
    // Clearing the top bit keeps the result from being negative as a qint32.
    return qint32(h & 0x7fffffff);
}

} // namespace

// ---- Rational ----

Rational::Rational(qint64 num, qint64 den)
    : m_num(num)
    , m_den(den)
{
    // Puts the fraction into one standard form: positive denominator, lowest terms, zero as 0/1.
    // So 6/-4 becomes -6/4 and then -3/2. Comparison by cross products, decimalPlaces() and the
    // maps keyed by numerator and denominator in buildSpecialSides all rely on this form.
    if (m_den < 0) {
        m_num = -m_num;
        m_den = -m_den;
    }
    const qint64 g = std::gcd(absolute(m_num), m_den);
    if (g > 1) {
        m_num /= g;
        m_den /= g;
    }
    if (m_num == 0)
        m_den = 1;
}

// Whole numbers stay whole under + and *, so their sums and products need no gcd.
Rational operator+(const Rational& a, const Rational& b)
{
    if (a.m_den == 1 && b.m_den == 1)
        return Rational(a.m_num + b.m_num);
    if (a.m_den == b.m_den)
        return Rational(a.m_num + b.m_num, a.m_den);
    // The constructor reduces the result: 1/6 + 1/3 is (3 + 6)/18, stored as 1/2. The cross
    // products are plain 64-bit, so numerators and denominators have to stay small enough for them
    // to fit.
    return Rational(a.m_num * b.m_den + b.m_num * a.m_den, a.m_den * b.m_den);
}

Rational operator*(const Rational& a, const Rational& b)
{
    if (a.m_den == 1 && b.m_den == 1)
        return Rational(a.m_num * b.m_num);
    return Rational(a.m_num * b.m_num, a.m_den * b.m_den);
}

Rational operator/(const Rational& a, const Rational& b)
{
    // b must not be zero. A negative b makes the denominator negative here, and the constructor
    // moves the sign to the numerator.
    return Rational(a.m_num * b.m_den, a.m_den * b.m_num);
}

bool operator<(const Rational& a, const Rational& b)
{
    // Cross multiplying keeps the direction of the comparison because both denominators are
    // positive.
    return a.m_num * b.m_den < b.m_num * a.m_den;
}

int Rational::decimalPlaces() const
{
    // A fraction in lowest terms ends as a decimal only if its denominator has no prime factors
    // but 2 and 5; the larger of the two powers is the number of places. For 3/40, 40 is 2·2·2·5,
    // so 3 places (0.075). For 1/3 a factor 3 is left over and the result is -1.
    qint64 d = m_den;
    int twos = 0;
    int fives = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++twos;
    }
    while (d % 5 == 0) {
        d /= 5;
        ++fives;
    }
    return d == 1 ? std::max(twos, fives) : -1;
}

int Rational::key() const
{
    // The value in thousandths, cut toward zero: 7/3 gives 2333 and -1/8 gives -125. Values that
    // differ by less than a thousandth can share a key, and very large ones are held at the limits
    // of int.
    const qint64 k = m_num * 1000 / m_den;
    return int(std::clamp<qint64>(k, INT32_MIN, INT32_MAX));
}

// ---- Draws ----

qint64 wideRandom(qint64 lo, qint64 hi)
{
    // An empty or one-value range returns lo without using a random number.
    if (lo >= hi)
        return lo;
    // Three draws of 15 bits are joined into a number below 2^45, so the range may hold at most
    // 2^45 values. Numbers from limit up are drawn again, because the remainder would otherwise
    // favour small results: with 32 possible numbers and a span of 10, 30 and 31 would give 0 and
    // 1 an extra chance.
    const quint64 span = quint64(hi - lo) + 1;
    const quint64 range = quint64(1) << 45;
    const quint64 limit = range - range % span;
    quint64 v = 0;
    for (int i = 0; i < 64; ++i) {
        v = (quint64(programRand()) << 30) | (quint64(programRand()) << 15) | quint64(programRand());
        if (v < limit)
            break;
    }
    // After 64 refused draws the last one is used. The remainder still puts it within lo .. hi.
    return lo + qint64(v % span);
}

MExpression numberExpression(const Rational& r, int format, bool mixed)
{
    // Whole values are written as integers in every format, so 3 does not become a decimal or a
    // fraction. The numerator, and below it the denominator, must fit an int.
    if (r.isInteger())
        return MExpression(int(r.num()));
    // A value that does not end as a decimal, such as 1/3, goes on to the fraction below even when
    // decimals were asked for.
    if (format == Decimals && r.decimalPlaces() >= 0)
        return MExpression(MNumber(r.value()));
    return MExpression(MNumber(int(r.num()), int(r.den()), mixed, false));
}

Rational drawNumber(int lo, int hi, int format, bool nonZero, std::vector<Rational> excluded, int places)
{
    // A value is refused if it is a forbidden zero or one of the excluded numbers. The comparison
    // is exact, so excluding 1 also excludes 4/4 and 1.0.
    auto refused = [&](const Rational& v) {
        return (nonZero && v.isZero()) || std::find(excluded.begin(), excluded.end(), v) != excluded.end();
    };
    Rational v;
    for (int i = 0; i < kDraws; ++i) {
        if (format == Decimals) {
            // Without a fixed number of places, 85 % of the decimals get one place, 66 % of the
            // remaining 15 % (about 10 %) get two, and about 5 % get three.
            int p = places;
            if (p <= 0)
                p = percentChance(85) ? 1 : (percentChance(66) ? 2 : 3);
            // The draw is a whole number of the smallest decimal unit: from -5 to 5 with one place
            // it is -50 .. 50 divided by 10. So 30 gives the whole number 3, and a result can have
            // fewer places than p.
            qint64 scale = 1;
            for (int k = 0; k < p; ++k)
                scale *= 10;
            v = Rational(wideRandom(qint64(lo) * scale, qint64(hi) * scale), scale);
        } else if (format == Fractions && percentChance(50)) {
            // A quotient of integers near 0, its numerator within twice its denominator.
            const qint64 c = wideRandom(2, std::clamp(hi, 2, 10));
            // The numerator may share factors with c, so whole values such as 4/2 come up here
            // too, and 0 when lo is negative.
            const qint64 g = lo < 0 ? wideRandom(-2 * c, 2 * c) : wideRandom(1, 2 * c);
            v = Rational(g, c);
            // The quotient can reach 2 in size whatever the bounds are, so it is checked against
            // them; leaving the range costs one of the kDraws tries.
            if (v < Rational(lo) || Rational(hi) < v)
                continue;
        } else if (format == Fractions && !percentChance(5)) {
            // A whole part and a proper fraction in lowest terms.
            const int c = int(wideRandom(2, std::clamp(hi, 2, 10)));
            qint64 g = 1;
            for (int k = 0; k < kDraws; ++k) {
                // Drawn again until g/c is in lowest terms: for c = 6 only 1 and 5 will do. c is
                // at least 2, so the range 1 .. c - 1 is not empty.
                g = wideRandom(1, c - 1);
                if (std::gcd(g, qint64(c)) == 1)
                    break;
            }
            // The whole part goes no lower than -3. Its upper end is half of hi, at most 100, when
            // hi is above 5, and otherwise 2; for hi = 12 and lo = -12 it is drawn from -3 .. 6.
            const qint64 low = std::max(lo, -3);
            const qint64 w = hi > 5 ? wideRandom(low, std::max(low, qint64(std::min(hi / 2, 100))))
                                    : wideRandom(low, std::max(low, qint64(2)));
            // A whole part of 0 has no sign to pass on, so the sign is drawn separately. Otherwise
            // the fraction takes the sign of the whole part: w = -2 with 1/3 gives (-6 - 1)/3 =
            // -7/3, which is -2 1/3, while adding g would give -5/3.
            if (w == 0)
                v = Rational(lo < 0 && percentChance(50) ? -g : g, c);
            else
                v = Rational(w * c + (w > 0 ? g : -g), c);
            // The added fraction can push the value past a bound: with lo = -3, a whole part of -3
            // gives -3 1/3 and is drawn again.
            if (v < Rational(lo) || Rational(hi) < v)
                continue;
        } else {
            // Integers come here, and also about 2.5 % of the fractions (5 % of the half left over
            // by the quotients), so a fraction problem can contain a plain whole number.
            v = Rational(wideRandom(lo, hi));
        }
        if (!refused(v))
            return v;
    }
    // When every try was refused, the last value drawn is returned as it is. A caller whose range
    // leaves hardly anything but excluded numbers has to reckon with that.
    return v;
}

// ---- Terms and sides ----

Rational Side::p() const
{
    Rational s;
    for (const Term& t : terms)
        s = s + t.p;
    return s;
}

Rational Side::q() const
{
    Rational s;
    for (const Term& t : terms)
        s = s + t.q;
    return s;
}

MExpression Side::expression() const
{
    // A side without terms is written as 0, in agreement with p() and q(), which are both 0 for
    // it.
    if (terms.empty())
        return MExpression(0);
    MExpression e = terms.front().expr;
    for (size_t i = 1; i < terms.size(); ++i)
        e = e + terms[i].expr;
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

void Side::append(const Side& other)
{
    // other must not be this same side: a vector may not insert a range of its own elements.
    terms.insert(terms.end(), other.terms.begin(), other.terms.end());
}

Term letterTerm(const MExpression& x, const Rational& c, int format)
{
    // c is kept in the term beside the expression it produced, so later sums use the exact
    // coefficient however the expression is rearranged here.
    MExpression e = numberExpression(c, format) * x;
    e.transform(MTransformOp::ExpandedForm);
    e.splitConstantDenominators(false);
    return Term {e, c, Rational()};
}

Term numberTerm(const Rational& n, int format, bool mixed)
{
    return Term {numberExpression(n, format, mixed), Rational(), n};
}

Side binomialSide(const MExpression& x, const Rational& c1, const Rational& c2, bool letterFirst, int format)
{
    // c1 and c2 are in reading order, so letterFirst decides which of them multiplies the letter:
    // 5 and 2 give 5x + 2 when it is true and 5 + 2x when it is false.
    Side s;
    if (letterFirst) {
        s.append(letterTerm(x, c1, format));
        s.append(numberTerm(c2, format));
    } else {
        s.append(numberTerm(c1, format));
        s.append(letterTerm(x, c2, format));
    }
    return s;
}

Term productTerm(const MExpression& x, const Rational& m, const Side& binomial, int format)
{
    (void)x;
    // The expression stays an undistributed product for the student to work out, while p and q
    // hold the distributed values: 3 times (x - 4) has p = 3 and q = -12.
    MExpression inner = binomial.expression();
    MExpression e = numberExpression(m, format) * inner;
    return Term {e, m * binomial.p(), m * binomial.q()};
}

namespace {

// The numbers and choices of the sides below, drawn in the order they always were before any of
// their expressions is built (building draws nothing): a side a builder throws away for its values
// then costs only its draws.
struct BinomialDraw
{
    // c1 and c2 are kept in the order they are read. letter() and number() say which is which, so
    // that values can be worked out without building an expression.
    bool letterFirst = true;
    Rational c1;
    Rational c2;
    Rational letter() const { return letterFirst ? c1 : c2; }
    Rational number() const { return letterFirst ? c2 : c1; }
};

BinomialDraw drawBinomial(int a, int format, int& key1, int& key2, int percentUnit)
{
    BinomialDraw d;
    // All three chances are drawn even when unitFirst makes positiveFirst irrelevant. Skipping one
    // would shift the draws that follow and change the problems a given random sequence produces.
    d.letterFirst = percentChance(60);
    const bool unitFirst = percentChance(percentUnit);
    const bool positiveFirst = percentChance(50);
    // The first number is 1 in percentUnit % of the cases. Otherwise half of the time it is drawn
    // from 1 .. a and half of the time from the full range, so positive leading numbers are more
    // frequent.
    d.c1 = unitFirst ? Rational(1) : drawNumber(positiveFirst ? 1 : -a, a, format, true);
    d.c2 = numberOf(format, a, true);
    key1 = d.c1.key();
    key2 = d.c2.key();
    return d;
}

struct ProductDraw
{
    BinomialDraw binomial;
    Rational m;
};

ProductDraw drawProduct(int a, int format, int* k)
{
    ProductDraw d;
    d.binomial = drawBinomial(a, format, k[0], k[1], 35);
    // A factor of 1 would leave nothing to distribute, so it is excluded; -1 is allowed.
    d.m = drawNumber(-a, a, format, true, {Rational(1)});
    k[2] = d.m.key();
    return d;
}

// A distributive side of form 1 (one product), 2 (a product and a term) or 3 (two products), and
// its letter's coefficient p and constant q.
struct DistributiveDraw
{
    int form = 1;
    ProductDraw first;
    ProductDraw second;
    // Used by form 2 only, where nIsNumber tells a plain number from a letter term and nFirst puts
    // it before the product. Form 3 uses second instead.
    Rational n;
    bool nIsNumber = false;
    bool nFirst = false;
    Rational p;
    Rational q;
    Rational valueAt(const Rational& x) const { return p * x + q; }
};

DistributiveDraw drawDistributive(int form, int a, int format, int keys[6])
{
    DistributiveDraw d;
    d.form = form;
    // Keys 0 to 2 belong to the first product. Form 2 adds key 3 for its extra term, and form 3
    // fills keys 3 to 5 from the second product. Slots a form does not use are not written, so the
    // caller clears the array first.
    d.first = drawProduct(a, format, keys);
    // p and q are gathered while drawing, as if the brackets were multiplied out: 3(2x - 5) + 4
    // gives p = 6 and q = -15 + 4 = -11. A caller can then test valueAt() and drop the side before
    // any expression is built.
    d.p = d.first.m * d.first.binomial.letter();
    d.q = d.first.m * d.first.binomial.number();
    if (form == 2) {
        d.n = numberOf(format, a, true);
        keys[3] = d.n.key();
        d.nIsNumber = percentChance(50);
        d.nFirst = percentChance(50);
        if (d.nIsNumber)
            d.q = d.q + d.n;
        else
            d.p = d.p + d.n;
    } else if (form != 1) {
        d.second = drawProduct(a, format, keys + 3);
        d.p = d.p + d.second.m * d.second.binomial.letter();
        d.q = d.q + d.second.m * d.second.binomial.number();
    }
    return d;
}

Side productSide(const MExpression& x, const ProductDraw& d, int format)
{
    const BinomialDraw& b = d.binomial;
    Side s;
    s.append(productTerm(x, d.m, binomialSide(x, b.c1, b.c2, b.letterFirst, format), format));
    return s;
}

Side buildDistributive(const MExpression& x, const DistributiveDraw& d, int format)
{
    // Must follow the same form numbers as drawDistributive, or the printed side would no longer
    // match the p and q worked out there.
    Side s = productSide(x, d.first, format);
    if (d.form == 2) {
        const Term t = d.nIsNumber ? numberTerm(d.n, format) : letterTerm(x, d.n, format);
        if (d.nFirst)
            s.prepend(t);
        else
            s.append(t);
    } else if (d.form != 1) {
        s.append(productSide(x, d.second, format));
    }
    return s;
}

} // namespace

Side randomBinomial(const MExpression& x, int a, int format, int& key1, int& key2, int percentUnit)
{
    const BinomialDraw d = drawBinomial(a, format, key1, key2, percentUnit);
    return binomialSide(x, d.c1, d.c2, d.letterFirst, format);
}

Side likeTerms(const MExpression& x, int a, int format, int keys[4], bool twoBinomials)
{
    // Half of the sides are two letter terms such as 3x + 5x. The rest are a binomial with one
    // more term or, if twoBinomials allows it, two binomials in half of those cases. keys[2] and
    // keys[3] are written only by the shapes that need them, so callers pass the array zeroed.
    if (percentChance(50)) {
        const Rational c1 = numberOf(format, a, true);
        const Rational c2 = numberOf(format, a, true);
        keys[0] = c1.key();
        keys[1] = c2.key();
        Side s = letterSide(x, c1, format);
        s.append(letterTerm(x, c2, format));
        return s;
    }
    if (!twoBinomials || percentChance(50)) {
        Side s = randomBinomial(x, a, format, keys[0], keys[1]);
        const Rational n = numberOf(format, a, true);
        keys[2] = n.key();
        s.append(percentChance(50) ? letterTerm(x, n, format) : numberTerm(n, format));
        return s;
    }
    Side s = randomBinomial(x, a, format, keys[0], keys[1]);
    s.append(randomBinomial(x, a, format, keys[2], keys[3]));
    return s;
}

Side distributiveSide(const MExpression& x, int form, int a, int format, int keys[6])
{
    // Form 0 has nothing to distribute. This lets the callers choose the kind of side by one
    // number from 0 to 3.
    if (form == 0)
        return likeTerms(x, a, format, keys, false);
    return buildDistributive(x, drawDistributive(form, a, format, keys), format);
}

// ---- Builders ----

void buildOneStep(const MExpression& x, int N, int format, int complexity, const OneStepForms& forms,
    bool nonZeroProduct, OneStep& out)
{
    out = OneStep {};
    // The types are 0 for adding a, 1 for subtracting, 2 for multiplying by a and 3 for dividing
    // by it. Complexity 0 allows the first two, 1 the last two and 2 all four; other values give
    // addition.
    switch (complexity) {
    case 0:
        out.type = randomInt(0, 1);
        break;
    case 1:
        out.type = randomInt(2, 3);
        break;
    case 2:
        out.type = randomInt(0, 3);
        break;
    default:
        out.type = 0;
        break;
    }
    // Multiplying or dividing by 1 or -1 is hardly a step, so both are excluded for types 2 and 3.
    const bool scaling = out.type >= 2;
    Rational a
        = drawNumber(-N, N, format, true, scaling ? std::vector<Rational> {1, -1} : std::vector<Rational> {});
    // b is the solution in every type. The right side c is worked out from a and b at the end of
    // each case, after the last change to either.
    Rational b = drawNumber(-N, N, format, false);
    MExpression L;
    Side side;
    Rational c;
    switch (out.type) {
    case 0:
        // A negative number in front of the letter needs forms.negPlusVar. Without it the number
        // goes behind the letter.
        if (percentChance(50) && (!a.isNegative() || forms.negPlusVar)) {
            L = numberExpression(a, format) + x;
            side.append(numberTerm(a, format));
            side.append(letterTerm(x, 1, format));
        } else {
            if (a.isNegative() && !forms.addNeg)
                a = -a;
            // A negative number stays a number with its own sign: "x + (-4)", not "x - 4".
            L = a.isNegative() ? x + MExpression(1) * numberExpression(a, format)
                               : x + numberExpression(a, format);
            if (forms.negInParen)
                L.setDisplayOption(MExpression::NegativeConstantsParenthesized);
            side.append(letterTerm(x, 1, format));
            side.append(numberTerm(a, format));
        }
        // a may have lost its sign above, so c is taken only now: a = -4 and b = 9 give x + (-4) =
        // 5.
        c = b + a;
        break;
    case 1:
        // The letter is the part taken away here, so its coefficient is -1 and c is a - b: a = 7
        // and b = 3 give 7 - x = 4.
        if ((forms.subNeg && percentChance(15)) || (forms.subVar && percentChance(40))) {
            L = numberExpression(a, format) - x;
            side.append(numberTerm(a, format));
            side.append(letterTerm(x, -1, format));
            c = a - b;
        } else {
            if (a.isNegative() && !forms.subNeg)
                a = -a;
            L = x - numberExpression(a, format);
            if (forms.negInParen)
                L.setDisplayOption(MExpression::NegativeConstantsParenthesized);
            side.append(letterTerm(x, 1, format));
            // The term holds the value added to the letter, the opposite of the number printed
            // after the minus sign. x - (-4) has the constant 4, and with b = 9 the right side is
            // 13.
            side.append(numberTerm(-a, format));
            c = b - a;
        }
        break;
    case 2:
        if (format == Decimals) {
            // A product has at most as many decimal places as its factors together, so a sum of 3
            // keeps c to three places: 0.25 · 1.5 = 0.375. Both numbers are drawn again together.
            for (int i = 0; i < kStepDraws && a.decimalPlaces() + b.decimalPlaces() > 3; ++i) {
                a = drawNumber(-N, N, format, true, {1, -1});
                b = drawNumber(-N, N, format, nonZeroProduct);
            }
        }
        side.append(letterTerm(x, a, format));
        L = side.terms.front().expr;
        c = a * b;
        break;
    default: {
        // Dividing by a fraction is written as multiplying by its reciprocal: a = 3/2 gives the
        // letter the coefficient 2/3. Such an a keeps its sign, while other divisors are made
        // positive.
        const bool fraction = format == Fractions && !a.isInteger();
        if (a.isNegative() && !fraction)
            a = -a;
        if (format == Decimals) {
            // The quotient is drawn first and b follows from it, because dividing two drawn
            // decimals would seldom end. a = 2.5 and q = 1.6 give b = 4, that is x / 2.5 = 1.6. At
            // least one of the two must have a decimal part.
            Rational q;
            for (int i = 0; i < kStepDraws; ++i) {
                q = drawNumber(-N, N, format, true, {1}, 1);
                a = drawNumber(0, N, format, true, {1}, 1);
                if (!(q.isInteger() && a.isInteger()) && q != Rational(-1))
                    break;
            }
            b = a * q;
        }
        if (fraction) {
            side.append(letterTerm(x, Rational(1) / a, format));
            L = side.terms.front().expr;
        } else {
            L = x / numberExpression(a, format);
            side.append(Term {L, Rational(1) / a, Rational()});
        }
        // Whole quotients for most integer problems: b = r s a.
        if (percentChance(80) && format == Integers) {
            // r is the size of the quotient and s its sign, drawn again while it is 0. For a = 4,
            // r = 3 and s = -1, b is -12 and c is -3. The remaining problems keep the b drawn at
            // the start, and their quotient may be a fraction.
            const int r = randomInt(2, N);
            int s = 0;
            while (s == 0)
                s = randomInt(-1, 1);
            b = Rational(r) * Rational(s) * a;
        }
        c = b / a;
        break;
    }
    }
    out.a = a;
    out.b = b;
    out.c = c;
    out.letterExpression = L;
    out.letterSide = side;
}

bool buildTwoStep(const MExpression& x, int a, int format, bool bigDivision, bool divNeg, Side& S, Side& R,
    Rational& s, int& type)
{
    // Type 1 is a multiple of the letter plus a number, type 2 the letter over a divisor plus a
    // number, and type 3 a sum with the letter over a divisor. Fractions use type 1 only. The type
    // is fixed for the whole call, and the attempts change only the numbers.
    type = format == Fractions ? 1 : randomInt(1, bigDivision ? 3 : 2);
    const int limit = percentChanceFails(95) ? 2 : 3;

    // The divisor of the running value r (integers), or a decimal in [2, a]; its sign at 30 %.
    auto divisor = [&](qint64 r, Rational& d) {
        if (format == Integers) {
            // A running value of 0 has only the divisor 1, and "x/1" is no step: drawn again.
            const int n = int(std::llabs(r));
            // A prime offers no divisors but 1 and itself, so it is refused together with 0, and
            // the caller draws a new solution.
            if (n == 0 || isPrime(n))
                return false;
            d = Rational(randomDivisor(n, false));
        } else {
            // The upper end is at least 2, which keeps the range from being empty for a small a.
            d = drawNumber(2, std::max(a, 2), format, true, {1});
        }
        if (divNeg && percentChance(30))
            d = -d;
        return true;
    };
    auto addTerm = [&](Side& side, const Rational& c) {
        if (percentChance(50))
            side.prepend(numberTerm(c, format));
        else
            side.append(numberTerm(c, format));
    };
    for (int attempt = 0; attempt < kStepDraws; ++attempt) {
        // The solution s comes first and the right side is computed from it, so the equation has
        // the intended answer without being solved.
        s = drawNumber(-2 * a, 2 * a, format, false);
        // The whole part of the number about to be divided, cut toward zero. For integers it is s
        // itself, and a divisor of it makes the quotient whole.
        qint64 r = s.num() / s.den();
        S = Side {};
        Rational d;
        if (type == 1) {
            const Rational c = drawNumber(-a, a, format, true, {1});
            S.append(letterTerm(x, c, format));
            addTerm(S, drawNumber(-a, a, format, true));
        } else if (type == 2) {
            if (!divisor(r, d))
                continue;
            const MExpression q = x / numberExpression(d, format);
            S.append(Term {q, Rational(1) / d, Rational()});
            addTerm(S, drawNumber(-a, a, format, true));
        } else {
            Side inner;
            inner.append(letterTerm(x, 1, format));
            const Rational c = drawNumber(-a, a, format, true);
            if (percentChance(50))
                inner.prepend(numberTerm(c, format));
            else
                inner.append(numberTerm(c, format));
            // In type 3 the sum is divided, not the letter alone, so the divisor has to suit s +
            // c. With s = 7 and c = 5 the running value is 12, and d = 4 gives (x + 5)/4 = 3.
            r += c.num() / c.den();
            if (!divisor(r, d))
                continue;
            const MExpression q = inner.expression() / numberExpression(d, format);
            // The division is spread over both parts of the sum: (x + 5)/4 has p = 1/4 and q =
            // 5/4, which at x = 7 gives 7/4 + 5/4 = 3.
            S.append(Term {q, Rational(1) / d, c / d});
        }
        // Putting the solution into the left side gives the right side. A decimal that does not
        // end or has more than limit places is dropped, and so is a value that is not whole among
        // integers.
        const Rational v = S.valueAt(s);
        if (format == Decimals && (v.decimalPlaces() < 0 || v.decimalPlaces() > limit))
            continue;
        if (format == Integers && !v.isInteger())
            continue;
        R = Side {};
        R.append(numberTerm(v, format, true));
        return true;
    }
    // S, R and s still hold parts of the last attempt here, so they mean something only after a
    // true result.
    return false;
}

int twoStepSizeValue(int size)
{
    static const int sizes[] = {3, 5, 8, 10, 12, 14, 20, 40, 100};
    // A size outside the table gives 13, as in multiStepSizeValue.
    return size >= 0 && size <= 8 ? sizes[size] : 13;
}

int multiStepSizeValue(int size)
{
    static const int sizes[] = {3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 20, 40, 75, 100};
    return size >= 0 && size <= 13 ? sizes[size] : 13;
}

bool buildSidesNoDistributing(
    const MExpression& x, int a, int format, bool bothSides, bool allowSpecial, SidePair& out)
{
    // Both choices are made once, before the attempts. If they were drawn again each time, the
    // kind that is easier to build would come up more often than intended.
    const bool special = allowSpecial && percentChance(10);
    const bool noSolution = percentChance(50);
    for (int attempt = 0; attempt < kBuildAttempts; ++attempt) {
        std::fill(std::begin(out.key), std::end(out.key), 0);
        Side F;
        Side S;
        bool built = false;
        if (bothSides) {
            F = percentChance(60) ? randomBinomial(x, a, format, out.key[0], out.key[1])
                                  : likeTerms(x, a, format, out.key, false);
            // Each value of the letter gets 11 tries at a second side before another value is
            // drawn. F stays the same during this loop.
            for (int draw = 0; draw < kDraws && !built; ++draw) {
                const Rational s = numberOf(format, a, false);
                const Rational f = F.valueAt(s);
                for (int tries = 0; tries < 11 && !built; ++tries) {
                    int t[4] = {0, 0, 0, 0};
                    if (percentChance(70)) {
                        const Rational m = numberOf(format, a, true);
                        t[0] = m.key();
                        S = letterSide(x, m, format);
                    } else {
                        S = likeTerms(x, a, format, t, false);
                    }
                    // d is what S lacks to equal F at s. For F = 3x + 4 and s = 2, f is 10; with S
                    // = x, d is 8 and the equation is 3x + 4 = x + 8. A d beyond 2a in size is
                    // refused to keep the numbers near the chosen size.
                    const Rational d = f - S.valueAt(s);
                    if ((d.abs() - Rational(2 * a)).num() > 0)
                        continue;
                    addDifference(S, d, format);
                    out.key[3] = t[0];
                    out.key[4] = t[1];
                    out.key[5] = t[2];
                    built = true;
                }
            }
        } else {
            F = likeTerms(x, a, format, out.key, false);
            for (int draw = 0; draw < kDraws && !built; ++draw) {
                const Rational s = numberOf(format, a, false);
                out.key[4] = s.key();
                const Rational v = F.valueAt(s);
                // One side is a plain number here. It may reach three times the chosen size,
                // because it is the result of adding several terms.
                if (v.truncatedAbs() <= 3 * a && readable(v)) {
                    S = numberSide(v, format);
                    built = true;
                }
            }
        }
        if (!built)
            continue;
        const Rational p = F.p() - S.p();
        const Rational q = F.q() - S.q();
        // Different letter coefficients mean exactly one solution; equal ones mean none or all
        // numbers. A pair of the kind not wanted in this call is dropped.
        if (!p.isZero()) {
            if (special)
                continue;
            out.first = F;
            out.second = S;
            out.special = false;
            return true;
        }
        if (!special)
            continue;
        // Both sides agree at s, so equal letter coefficients mean equal constants as well and the
        // equation holds for all numbers. To have no solution it needs a non-zero constant more on
        // one side: 2x + 3 = 2x + 3 with 5 added becomes 2x + 3 = 2x + 8.
        if (noSolution) {
            if (q.isZero())
                addConstant(S, numberOf(format, a, true), format);
        } else if (!q.isZero()) {
            addConstant(S, q, format);
            if (hashSide(F) == hashSide(S))
                continue;
        }
        out.first = F;
        out.second = S;
        out.special = true;
        return true;
    }
    return false;
}

bool buildSidesDistributeOnce(
    const MExpression& x, int a, int format, bool bothSides, bool allowSpecial, SidePair& out)
{
    for (int attempt = 0; attempt < kBuildAttempts; ++attempt) {
        std::fill(std::begin(out.key), std::end(out.key), 0);
        // Most of these are thrown away at the smallest sizes: the side is built only once kept.
        const DistributiveDraw drawn = drawDistributive(percentChance(60) ? 1 : 2, a, format, out.key);
        Side S;
        bool built = false;
        int counter = 0;
        if (bothSides) {
            // At most 20 values of the letter are tried for one drawn side. After that the side
            // itself is given up and the next attempt draws another.
            while (!built && counter < 20) {
                const Rational s = numberOf(format, a, false);
                const Rational f = drawn.valueAt(s);
                for (int tries = 0; tries < 11 && !built; ++tries) {
                    const Rational m = numberOf(format, a, true);
                    out.key[4] = m.key();
                    S = letterSide(x, m, format);
                    // The same fitting as in buildSidesNoDistributing, but the difference may
                    // reach 5a, since multiplying out brackets gives larger numbers.
                    const Rational d = f - m * s;
                    if ((d.abs() - Rational(5 * a)).num() > 0)
                        continue;
                    addDifference(S, d, format);
                    built = true;
                }
                if (!built)
                    ++counter;
            }
        } else {
            // Its value at any x within a stays within |p|·a + |q|: a side that cannot pass 10·a there
            // is drawn again without drawing x for it.
            if ((drawn.p.abs() * Rational(a) + drawn.q.abs()).truncatedAbs() <= 10 * a)
                continue;
            while (!built && counter < 20) {
                const Rational v = drawn.valueAt(numberOf(format, a, false));
                ++counter;
                if (v.truncatedAbs() > 10 * a && readable(v)) {
                    S = numberSide(v, format);
                    built = true;
                }
            }
        }
        if (!built)
            continue;
        // For an equation with a plain number on the right S.p() is 0, so p is zero only if the
        // extra letter term cancels the product's, as in 2(x + 3) - 2x.
        const Rational p = drawn.p - S.p();
        if (!p.isZero()) {
            out.first = buildDistributive(x, drawn, format);
            out.second = S;
            out.special = false;
            return true;
        }
        // Special equations are not sought here, only taken when the letter happens to cancel. The
        // sides agree at one value and so everywhere; adding a non-zero constant in half of the
        // cases turns all numbers into no solution.
        if (!allowSpecial)
            continue;
        if (percentChance(50))
            addConstant(S, numberOf(format, a, true), format);
        out.first = buildDistributive(x, drawn, format);
        out.second = S;
        out.special = true;
        return true;
    }
    return false;
}

bool buildSidesDistributeTwice(
    const MExpression& x, int a, int format, bool bothSides, bool allowSpecial, SidePair& out)
{
    if (allowSpecial && percentChance(10))
        return buildSpecialSides(x, a, format, bothSides, percentChance(50), out);
    for (int attempt = 0; attempt < kBuildAttempts; ++attempt) {
        std::fill(std::begin(out.key), std::end(out.key), 0);
        Side F;
        Side S;
        if (bothSides) {
            int g = 0;
            // Usually a side of form 1 or 2 faces another of form 1 or 2. In the other 20 % the
            // first side has two products and g stays 0, so the second is like terms and the
            // equation does not grow too long.
            if (percentChance(80)) {
                F = distributiveSide(x, percentChance(60) ? 1 : 2, a, format, out.key);
                g = randomInt(1, 2);
            } else {
                F = distributiveSide(x, 3, a, format, out.key);
            }
            int t[6] = {0, 0, 0, 0, 0, 0};
            S = distributiveSide(x, g, a, format, t);
            // Only two numbers of the second side fit into the key. If the first side has two
            // products, they replace its last two numbers.
            out.key[4] = t[0];
            out.key[5] = t[1];
            const Rational p = F.p() - S.p();
            if (p.isZero())
                continue;
            // Both sides are drawn freely here, so the solution is worked out from them and tested
            // afterwards. From p·x + q = 0 it follows that x = -q/p, which needs the check for p =
            // 0 before it.
            const Rational e = -(F.q() - S.q()) / p;
            if (format == Integers && !e.isInteger())
                continue;
            if ((e.abs() - Rational(2 * a)).num() > 0)
                continue;
            if (format == Decimals && (e.decimalPlaces() < 0 || e.decimalPlaces() > 3))
                continue;
        } else {
            F = distributiveSide(x, 3, a, format, out.key);
            bool built = false;
            for (int tries = 0; tries < 49 && !built; ++tries) {
                const Rational v = F.valueAt(numberOf(format, a, false));
                if (v.truncatedAbs() <= 10 * a && readable(v)) {
                    S = numberSide(v, format);
                    built = true;
                }
            }
            // Without a letter coefficient the equation would have no single solution, so such a
            // side is dropped even when a readable value was found.
            if (!built || F.p().isZero())
                continue;
        }
        out.first = F;
        out.second = S;
        out.special = false;
        return true;
    }
    return false;
}

bool buildSpecialSides(
    const MExpression& x, int a, int format, bool bothSides, bool noSolution, SidePair& out)
{
    double bound = a;
    for (int attempt = 0; attempt < kBuildAttempts; ++attempt) {
        std::fill(std::begin(out.key), std::end(out.key), 0);
        Side F;
        Side S;
        if (!bothSides) {
            F = distributiveSide(x, 3, a, format, out.key);
            const Rational c = F.p();
            if (!c.isZero()) {
                // Each refusal raises the bound by 10 %, so a search that starts too strict for
                // the chosen numbers loosens step by step: 5, 5.5, 6.05 and so on. The bound is
                // kept from one attempt to the next.
                if (c.abs().value() > bound) {
                    bound *= 1.1;
                    continue;
                }
                const int places = c.decimalPlaces();
                if (format == Decimals && (places < 0 || places >= 2))
                    continue;
                // The added letter term cancels the rest, so the side has one value for all
                // numbers. 2(x + 3) - 3(x - 1) has p = -1 and q = 9; with x added it is 9
                // throughout.
                F.append(letterTerm(x, -c, format));
            }
            // Setting the side equal to its own constant makes every number a solution, and
            // setting it equal to any other number makes none.
            const Rational C = F.q();
            if (noSolution)
                S = numberSide(drawNumber(-a, a, format, false, {C}), format);
            else
                S = numberSide(C, format);
        } else {
            // Sides of each form stored by their letter's coefficient until two forms share one.
            std::map<std::pair<qint64, qint64>, std::pair<Side, std::vector<int>>> firsts;
            std::map<std::pair<qint64, qint64>, Side> seconds;
            // The forms stay fixed for one attempt, so the two maps hold sides of one kind each. A
            // first side with two products faces like terms.
            const int t = threeWayPercentChoice(48, 32);
            const int formF = t + 1;
            const int g = formF == 3 ? 0 : randomInt(1, 2);
            bool found = false;
            for (int pass = 0; pass < 4000 && !found; ++pass) {
                int k1[6] = {0, 0, 0, 0, 0, 0};
                const Side f = distributiveSide(x, formF, a, format, k1);
                const auto fk = std::make_pair(f.p().num(), f.p().den());
                // emplace keeps the side already stored under a coefficient. The maps can be keyed
                // by numerator and denominator because equal fractions have the same reduced form.
                firsts.emplace(fk, std::make_pair(f, std::vector<int>(k1, k1 + 6)));
                int k2[6] = {0, 0, 0, 0, 0, 0};
                const Side s = distributiveSide(x, g, a, format, k2);
                const auto sk = std::make_pair(s.p().num(), s.p().den());
                seconds.emplace(sk, s);
                // A new side is compared with all earlier ones of the other kind, not just with
                // its partner from this pass, which finds equal coefficients far sooner than
                // waiting for both to match at once.
                auto i1 = firsts.find(sk);
                auto i2 = seconds.find(fk);
                if (i1 != firsts.end() && seconds.count(sk)) {
                    F = i1->second.first;
                    S = seconds.at(sk);
                } else if (i2 != seconds.end()) {
                    F = firsts.at(fk).first;
                    S = i2->second;
                } else {
                    continue;
                }
                const Rational d = F.q() - S.q();
                // d will be added to the second side to make the two equal, so it should not be
                // much larger than the other numbers. The bound grows by 5 % with each refusal.
                // With no solution wanted, d is not added and its size does not matter.
                if (!noSolution && d.abs().value() > bound) {
                    bound *= 1.05;
                    continue;
                }
                found = true;
            }
            if (!found)
                continue;
            const Rational d = F.q() - S.q();
            if (noSolution) {
                // Differing constants already rule out a solution; only equal ones need a non-zero
                // number added.
                if (d.isZero())
                    addConstant(S, numberOf(format, a, true), format);
            } else if (!d.isZero()) {
                addConstant(S, d, format);
            }
            // The two sides may come from different passes, so the key is made from the finished
            // sides instead of the numbers drawn last.
            int h1 = hashSide(F);
            int h2 = hashSide(S);
            orderPair(h1, h2);
            out.key[0] = h1;
            out.key[1] = h2;
            for (int i = 2; i < 6; ++i)
                out.key[i] = 765432;
        }
        // The outcome is worked out again from the finished sides, after the added terms, and a
        // pair of the wrong kind is dropped.
        const ExactSolution e = exactSolution(F, S);
        if (e.outcome != (noSolution ? Outcome::None : Outcome::AllReals))
            continue;
        out.first = F;
        out.second = S;
        out.special = true;
        return true;
    }
    return false;
}

// ---- Keys ----

ExactSolution exactSolution(const Side& left, const Side& right)
{
    // Everything is moved to the left, leaving p·x + q = 0. For 3x + 4 = x + 10, p is 2, q is -6
    // and the solution is 3. With p = 0 only q decides: all numbers if it is 0, none if not.
    const Rational p = left.p() - right.p();
    const Rational q = left.q() - right.q();
    if (p.isZero())
        return ExactSolution {q.isZero() ? Outcome::AllReals : Outcome::None, Rational()};
    return ExactSolution {Outcome::One, -q / p};
}

MSolutionSet valueSet(const Rational& v, int format, bool mixed)
{
    MSolutionSet s;
    s.addSolution(numberExpression(v, format, mixed));
    return s;
}

bool solvedKey(const MEquation& printed, const ExactSolution& exact, int format, bool mixed, int maxPlaces,
    MSolutionSet& key)
{
    // The printed equation is solved separately and must give the same result as the exact
    // fractions. key is assigned only together with a true result; otherwise the caller's value
    // stays as it was.
    MSolutionSet solved;
    if (!printed.solve(solved))
        return false;
    if (exact.outcome == Outcome::AllReals)
        return solved.state() == MSolutionSet::AllReals && (key = solved, true);
    // The empty set written as every choice writes it.
    if (exact.outcome == Outcome::None)
        return solved.isEmpty() && (key = MSolutionSet(), true);
    if (solved.state() != MSolutionSet::List || solved.count() != 1)
        return false;
    if (format == Decimals) {
        // The exact value decides whether the solution can be written as a decimal, since the
        // solver's answer may already be rounded.
        const int places = exact.value.decimalPlaces();
        if (places < 0 || places > maxPlaces)
            return false;
        solved.toDecimals();
    } else if (mixed) {
        solved.toMixedNumbers();
    }
    // Read after the conversion above, so the value checked is the one that goes into the key.
    const MExpression* value = solved.solution(0);
    double v = 0;
    if (!value || value->hasVariables(true) || !value->evaluate(v) || !std::isfinite(v))
        return false;
    // The allowed difference is 1e-9 for values up to 1 in size and grows in proportion for larger
    // ones, where a double has fewer places after the point.
    if (std::fabs(v - exact.value.value()) > 1e-9 * std::max(1.0, std::fabs(v)))
        return false;
    // A decimal key as printed must be the exact decimal a student writes (no 1.9999999).
    if (format == Decimals && toLinearText(*value) != toLinearText(numberExpression(exact.value, format)))
        return false;
    key = solved;
    return true;
}

void termsKey(const Side& left, const Side& right, int key[6], bool* negated)
{
    std::vector<std::array<qint64, 4>> terms;
    for (const Term& t : left.terms)
        terms.push_back({t.p.num(), t.p.den(), t.q.num(), t.q.den()});
    // Terms of the right side are negated, as if moved to the left. x + 3 = 7 and x = 7 - 3
    // therefore give the same list. A product counts as one term, so 2(x + 3) stays different from
    // 2x + 6.
    for (const Term& t : right.terms)
        terms.push_back({-t.p.num(), t.p.den(), -t.q.num(), t.q.den()});
    // Swapping the sides of an equation reverses all signs in the list. Of the list and its
    // opposite the smaller one is used, so 2x = 6 and 6 = 2x get one key. Both must be sorted
    // before they are compared, which also removes the order of the terms.
    auto opposite = terms;
    for (auto& t : opposite) {
        t[0] = -t[0];
        t[2] = -t[2];
    }
    std::sort(terms.begin(), terms.end());
    std::sort(opposite.begin(), opposite.end());
    const bool turned = opposite < terms;
    if (negated)
        *negated = turned;
    const auto& chosen = turned ? opposite : terms;
    // Two different mixes of the same numbers make it unlikely that two lists agree in all parts
    // of the key. The number of terms is stored as well.
    quint64 h1 = 1469598103934665603ull;
    quint64 h2 = 7809847782465536322ull;
    for (const auto& t : chosen)
        for (qint64 v : t) {
            h1 = (h1 ^ quint64(v)) * 1099511628211ull;
            h2 = (h2 + quint64(v)) * 6364136223846793005ull + 1442695040888963407ull;
        }
    // The masks keep each part within the non-negative range of an int.
    key[0] = int(h1 & 0x7fffffff);
    key[1] = int((h1 >> 32) & 0x7fffffff);
    key[2] = int(h2 & 0x7fffffff);
    key[3] = int(chosen.size());
    key[4] = 0;
    key[5] = 0;
}

bool readsBack(const Side& side, const MExpression& x)
{
    // The side is written as text, parsed again and compared with the exact p and q, which shows
    // whether the text still means the same. The letter must be a single character, as only the
    // first one of its text is passed on.
    const CString letter = toLinearText(x);
    const MExpression back(toLinearText(side.expression()).constData());
    if (!back.isLegal())
        return false;
    // Two points settle a straight line. The third can expose a text that was read as something
    // else, and the negative point a misplaced sign.
    for (int point : {2, -3, 7}) {
        double v = 0;
        if (!back.evaluate(v, letter.constData()[0], double(point)) || !std::isfinite(v))
            return false;
        const double want = side.valueAt(Rational(point)).value();
        if (std::fabs(v - want) > 1e-9 * std::max(1.0, std::fabs(want)))
            return false;
    }
    return true;
}

} // namespace equationkit
