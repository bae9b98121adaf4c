/*
 * Generates multiple-choice questions on evaluating arithmetic expressions, or algebraic ones with
 * given values. generateQuestion draws random trees from one of two recursive builders, drops
 * those whose value or printed form is unsuitable, and turns a copy of the accepted tree into the
 * answer. Trees of decimals are also recomputed in exact rationals, so that the key is free of
 * rounding error. Wrong choices are the answer shifted by random numbers, then small integers if
 * that takes too long. Redraw loops are bounded: the builders fall back to something simple, while
 * generateQuestion refuses the question. The letters and m_nVariableCount are fixed before the
 * first algebraic draw, since the leaves depend on them.
 */
#include "morderofopgenerator.h"

#include "expression/mrandomexpression.h"
#include "expression/mtreeedits.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mexpressionmarkup.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MOrderOfOpGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 102;
// Redraws of one operand or operator; each succeeds with a fixed positive chance, so the bound is
// only met by settings that cannot be satisfied, and then a plain fallback keeps the tree sound.
constexpr int kRedraws = 200;
// Whole expressions drawn for one question before it is refused.
constexpr int kExpressionAttempts = 3000;
// Wrong choices shifted from the answer before the small integers take over.
constexpr int kShiftedChoices = 500;
// Counts the draws for all four wrong choices together, not for each one.
constexpr int kChoiceDraws = 2000;

// False for a tree that can't be evaluated and also for an infinite or NaN result, so callers need
// one test to reject both.
bool valueOf(const MExpression& e, double& v)
{
    return e.evaluate(v) && std::isfinite(v);
}

// Drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2, so anything strictly between -1
// and 1 becomes 0.
int truncated(double v)
{
    return int(v);
}

double valueOr(const MExpression& e, double fallback)
{
    double v = 0;
    return valueOf(e, v) ? v : fallback;
}

// A product printed without a sign before an inner product ("|a| -2 · 2") reads as a subtraction
// when that product starts negative; one flat product puts a sign between every factor.
MExpression productAsPrinted(const MExpression& l, const MExpression& r)
{
    MExpression p = l * r;
    if (r.kind() == MExpression::Product && r.isNegative()
        && !MExpressionMarkup::needsProductSign(l, r, 0, false))
        p.flatten();
    return p;
}

// An exact rational, for the value of a tree of decimals: the engine computes decimals in doubles,
// and 233.58 - 3.4e-12 prints as 233.58.
struct ExactValue
{
    // The default is zero. Values that pass through normalised have a positive denominator and no
    // common factor, which the sign handling below relies on.
    __int128 num = 0;
    __int128 den = 1;
};

// Stored parts stay below 2^100, well inside the 127 value bits of the type, which leaves room for
// one sum of two checked products.
constexpr __int128 kExactLimit = __int128(1) << 100;

__int128 absOf(__int128 v)
{
    return v < 0 ? -v : v;
}

// Euclid's method on absolute values. Two zeros give 1, so the result can be divided by without a
// check; 0 and 7 give 7, which reduces 0/7 to 0/1.
__int128 gcdOf(__int128 a, __int128 b)
{
    a = absOf(a);
    b = absOf(b);
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

// Reduces a fraction and moves its sign to the numerator: 6/-4 becomes -6/4 and then -3/2. The
// inputs are passed by value, so out may be the very object they were computed from. False means a
// zero denominator or a part too large to go on with; in the second case out has already been
// overwritten.
bool normalised(__int128 num, __int128 den, ExactValue& out)
{
    if (den == 0)
        return false;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 g = gcdOf(num, den);
    out.num = num / g;
    out.den = den / g;
    return absOf(out.num) < kExactLimit && out.den < kExactLimit;
}

// Tests before multiplying, because signed overflow is undefined and could not be detected
// afterwards. It divides instead: the product may reach 2^101 at most, so adding two such products
// still fits.
bool fitsProduct(__int128 a, __int128 b)
{
    return a == 0 || absOf(b) < kExactLimit * 2 / absOf(a) + 1;
}

// Reads a constant leaf as a fraction. Leaves with variables and imaginary coefficients fail,
// which makes the whole exact evaluation fail.
bool exactLeaf(const MTerm& term, ExactValue& out)
{
    if (term.variableCount() != 0 || !term.isConstant(false, false))
        return false;
    const MNumber& c = term.coefficientRef();
    if (c.isImaginary())
        return false;
    switch (c.kind()) {
    case MNumber::Integer:
        return normalised(c.integer(), 1, out);
    case MNumber::Fraction:
    case MNumber::Mixed:
        return normalised(c.numerator(), c.denominator(), out);
    case MNumber::Real: {
        const double v = c.value();
        // With up to six places the scaled value stays within about 1e18, far inside the integer
        // type.
        if (!std::isfinite(v) || std::fabs(v) > 1e12)
            return false;
        // The decimal the generator drew: the fewest places that give the same double back.
        double scale = 1;
        for (int places = 0; places <= 6; ++places, scale *= 10) {
            // For 2.75 the rounds try 3, then 28/10, then 275/100, which gives the same double
            // back and is stored as 11/4. A number that needs more than six places fails.
            const double scaled = std::round(v * scale);
            if (scaled / scale == v)
                return normalised(__int128(scaled), __int128(scale), out);
        }
        return false;
    }
    default:
        return false;
    }
}

// Evaluates the tree bottom up without rounding. An unsupported node, a zero divisor or a number
// that grows too large gives false, and the caller then draws another expression instead of
// trusting a double.
bool exactValueOf(const MExpression& e, ExactValue& out)
{
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return exactLeaf(e.term(), out);
    case MExpression::Sum:
    case MExpression::Product: {
        const bool sum = e.kind() == MExpression::Sum;
        ExactValue acc;
        // Start from the neutral value, 0 for a sum and 1 for a product, so children can be folded
        // in one by one.
        acc.num = sum ? 0 : 1;
        for (int i = 0; i < e.childCount(); ++i) {
            ExactValue v;
            if (!exactValueOf(*e.child(i), v))
                return false;
            if (sum) {
                // The three products of the cross-multiplied sum are each checked before they are
                // formed. For 1/2 + 1/3 they are 1*3, 1*2 and 2*3, giving 5/6.
                if (!fitsProduct(acc.num, v.den) || !fitsProduct(v.num, acc.den)
                    || !fitsProduct(acc.den, v.den))
                    return false;
                if (!normalised(acc.num * v.den + v.num * acc.den, acc.den * v.den, acc))
                    return false;
            } else {
                if (!fitsProduct(acc.num, v.num) || !fitsProduct(acc.den, v.den))
                    return false;
                if (!normalised(acc.num * v.num, acc.den * v.den, acc))
                    return false;
            }
        }
        out = acc;
        return true;
    }
    case MExpression::Quotient: {
        ExactValue a, b;
        if (e.childCount() != 2 || !exactValueOf(*e.child(0), a) || !exactValueOf(*e.child(1), b)
            || b.num == 0)
            return false;
        if (!fitsProduct(a.num, b.den) || !fitsProduct(a.den, b.num))
            return false;
        // Multiplies by the reciprocal; a negative divisor puts a minus sign in the denominator,
        // which normalised moves back up.
        return normalised(a.num * b.den, a.den * b.num, out);
    }
    case MExpression::Power: {
        ExactValue base, exponent;
        // Whole exponents up to 64 in size are accepted, which bounds the multiplication loop;
        // fractional ones would need roots.
        if (e.childCount() != 2 || !exactValueOf(*e.child(0), base) || !exactValueOf(*e.child(1), exponent)
            || exponent.den != 1 || absOf(exponent.num) > 64)
            return false;
        ExactValue acc;
        acc.num = 1;
        for (int i = 0; i < int(absOf(exponent.num)); ++i) {
            if (!fitsProduct(acc.num, base.num) || !fitsProduct(acc.den, base.den))
                return false;
            if (!normalised(acc.num * base.num, acc.den * base.den, acc))
                return false;
        }
        // A negative exponent inverts the finished power: (2/3)^-2 first gives 4/9, then 9/4. A
        // zero base has no inverse and fails.
        if (exponent.num < 0)
            return acc.num != 0 && normalised(acc.den, acc.num, out);
        out = acc;
        return true;
    }
    case MExpression::Absolute: {
        if (e.childCount() != 1 || !exactValueOf(*e.child(0), out))
            return false;
        // The denominator is already positive, so the numerator carries the whole sign.
        out.num = absOf(out.num);
        return true;
    }
    default:
        return false;
    }
}

// The value as a decimal of at most places places, when it is one exactly.
bool shortDecimal(const ExactValue& v, int places, double& out)
{
    // Tries 0, 1, 2 and more places until the scaled value is whole. 11/4 leaves a remainder at 11
    // and 110 but not at 1100, so it becomes 275/100 = 2.75; 1/3 leaves one at any number of
    // places and gives false.
    __int128 scale = 1;
    for (int p = 0; p <= places; ++p, scale *= 10) {
        if (!fitsProduct(v.num, scale))
            return false;
        if ((v.num * scale) % v.den == 0) {
            out = double(v.num * scale / v.den) / double(scale);
            return true;
        }
    }
    return false;
}

// The key as a student writes it: one integer, decimal, fraction or mixed number.
bool isPlainNumber(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return !e.hasVariables(false);
    return e.isSignedConstantFraction();
}

// A quotient the builders make is a division; one drawn as an operand is a fraction.  The mark
// lets the division sign, when asked, stand for every division while fractions stay stacked.
MExpression division(const MExpression& dividend, const MExpression& divisor)
{
    MExpression q = dividend / divisor;
    q.setDisplayOption(MExpression::QuotientInline, true);
    return q;
}

// Walks the whole tree. Quotients marked by division keep the division sign, and the others take
// the style passed in fractions, so the mark has to be read before the option is set.
void styleQuotients(MExpression& e, int fractions)
{
    if (e.kind() == MExpression::Quotient) {
        const bool marked = e.quotientStyle() == MExpression::QuotientInline;
        e.setDisplayOption(marked ? int(MExpression::QuotientInline) : fractions, true);
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (MExpression* child = e.child(i))
            styleQuotients(*child, fractions);
}

// "y x 1 -: y": a later factor written with the division sign and a numerator 1, which reads as
// a factor 1.
bool showsUnitQuotientFactor(const MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        if (!c)
            continue;
        if (e.kind() == MExpression::Product && i > 0 && c->kind() == MExpression::Quotient
            && !c->isStackedQuotient() && c->child(0) && c->child(0)->equalsInteger(1))
            return true;
        // The same pattern may sit deeper, for instance inside a sum or a power, so each child is
        // searched too.
        if (showsUnitQuotientFactor(*c))
            return true;
    }
    return false;
}

MExpression squareOrCube(const MExpression& base)
{
    return base ^ MExpression(percentChance(70) ? 2 : 3);
}

} // namespace

MOrderOfOpGenerator::MOrderOfOpGenerator()
{
    // A placeholder: generateQuestion sets the real directions once it knows whether the question
    // is algebraic.
    setStandardDirections("DIRECTIONS NOT INITIALIZED (MOrderOfOpGenerator)");
    setDescription("Order of Operations");
    setSpacing(800);
}

// ---- Builders ----

void MOrderOfOpGenerator::numberRangeFor(int size, bool avoidNegatives, int& lo, int& hi)
{
    // Size 2 gives -10 to 10, or 1 to 10 when negatives are avoided, which also leaves out 0. A
    // size outside the table uses 10.
    static const int largest[] = {4, 6, 10, 15, 20, 30};
    hi = size >= 0 && size <= 5 ? largest[size] : 10;
    lo = avoidNegatives ? 1 : -hi;
}

void MOrderOfOpGenerator::numberRange(int& lo, int& hi) const
{
    numberRangeFor(m_nNumberSize, m_bAvoidNegatives != 0, lo, hi);
}

int MOrderOfOpGenerator::numberKind() const
{
    switch (m_nNumberFormat) {
    case Integers:
        return IntegerKind;
    case Decimals:
        return DecimalKind;
    case AnyFractions:
        return FractionOrMixedKind;
    case MixedNumbers:
        return MixedNumberKind;
    case ImproperFractions:
        return FractionKind;
    default:
        // Zero stands for an unknown format; randomNumber tests for it and returns kNoChoice.
        return 0;
    }
}

// Draws one operand in the chosen format. An hi of 0 means the upper limit of the size setting;
// another value replaces the upper limit alone and leaves the lower one as it is.
MExpression MOrderOfOpGenerator::randomNumber(int hi) const
{
    int lo = 0;
    int largest = 0;
    numberRange(lo, largest);
    const int kind = numberKind();
    if (kind == 0)
        return MExpression(kNoChoice);
    MExpression out;
    randomNumberExpression(out, lo, hi == 0 ? largest : hi, kind, true, 0, 0, 0);
    return out;
}

// Builds a tree for n operations. A t of 0 leaves the value free; any other t is a value the tree
// has to reach, which the Integers division needs for its dividend. Because 0 means free, it can't
// be asked for as a target. insideAbs stops bars from standing directly inside bars, and
// noDivision is passed down to the free subtrees.
MExpression MOrderOfOpGenerator::buildNumericExpression(int n, int t, bool noDivision, bool insideAbs) const
{
    if (n > 20 || n < 0)
        return MExpression(1);
    if (n == 0)
        return t != 0 ? MExpression(t) : randomNumber(0);
    // Small trees sometimes become a power. With a target this works for perfect squares alone: 36
    // becomes 6^2, and any operations still left are not used.
    if (n <= 2 && percentChance(10)) {
        if (t == 0)
            return squareOrCube(buildNumericExpression(n - 1, 0, noDivision, false));
        if (isPerfectSquare(t))
            return MExpression(int(std::sqrt(double(t)))) ^ MExpression(2);
    }
    // This node takes one operation and the two sides share the rest: with n = 3 the sides get 0
    // and 2, 1 and 1, or 2 and 0.
    const int p = randomInt(0, n - 1);
    const int q = n - 1 - p;
    int lo = 0;
    int hi = 0;
    numberRange(lo, hi);

    if (t == 0) {
        if (m_bUseAbsoluteValue && n <= 2 && percentChance(15) && !insideAbs) {
            MExpression bars;
            return makeAbs(bars, buildNumericExpression(n - 1, 0, noDivision, true));
        }
        const int op = noDivision ? randomInt(0, 2) : randomInt(0, 3);
        switch (op) {
        case 0: {
            // The left side is stored first so that the random draws happen in a fixed order; C++
            // does not say which operand of + is evaluated first.
            const MExpression l = buildNumericExpression(p, 0, noDivision, false);
            return l + buildNumericExpression(q, 0, noDivision, false);
        }
        case 1: {
            const MExpression l = buildNumericExpression(p, 0, noDivision, false);
            const MExpression r = buildNumericExpression(q, 0, noDivision, false);
            // Swapping the sides keeps the difference from going negative: 3 - 8 becomes 8 - 3.
            if (m_bAvoidNegatives && valueOr(r, 0) > valueOr(l, 0))
                return r - l;
            return l - r;
        }
        case 2: {
            MExpression l = buildNumericExpression(p, 0, noDivision, false);
            // A bare factor 1 or -1 on the left, or 1 on the right, makes the multiplication idle,
            // so single numbers are redrawn. Larger subtrees that happen to be worth 1 are kept.
            for (int i = 0; i < kRedraws && p == 0 && approxEqual(std::fabs(valueOr(l, 0)), 1.0); ++i)
                l = buildNumericExpression(p, 0, noDivision, false);
            MExpression r = buildNumericExpression(q, 0, noDivision, false);
            for (int i = 0; i < kRedraws && q == 0 && approxEqual(valueOr(r, 0), 1.0); ++i)
                r = buildNumericExpression(q, 0, noDivision, false);
            return productAsPrinted(l, r);
        }
        default: {
            // A divisor worth 0 would make the question undefined, whatever its tree looks like.
            auto unusable = [](const MExpression& r) {
                double v = 0;
                return !valueOf(r, v) || std::fabs(v) < 1e-9 || r.equalsInteger(0) || r.equalsInteger(1);
            };
            if (m_nNumberFormat == Integers) {
                MExpression r = buildNumericExpression(q, 0, true, false);
                // With integers the divisor must also lie within the number range and not be worth
                // 1.
                auto outOfRange = [&](const MExpression& e) {
                    const int v = truncated(valueOr(e, 0));
                    return v < lo || v > hi || approxEqual(valueOr(e, 0), 1.0);
                };
                int i = 0;
                while ((unusable(r) || outOfRange(r)) && ++i < kRedraws)
                    r = buildNumericExpression(q, 0, true, false);
                // The redraws may run out; 2 lies within the range of every size, so it can stand
                // in.
                if (unusable(r) || outOfRange(r))
                    r = MExpression(2);
                // Chooses the quotient first and works back to the dividend, so that the division
                // comes out whole: a divisor worth 4 and a quotient of -3 ask for a dividend worth
                // -12.
                const MExpression quotient = randomNumber(0);
                const int target = truncated(valueOr(quotient, 1)) * truncated(valueOr(r, 2));
                return division(buildNumericExpression(p, target, true, false), r);
            }
            // Other formats allow a quotient that isn't whole, so the dividend is left free and
            // the divisor just has to be usable.
            MExpression r = buildNumericExpression(q, 0, true, false);
            for (int i = 0; i < kRedraws && unusable(r); ++i)
                r = buildNumericExpression(q, 0, true, false);
            if (unusable(r))
                r = MExpression(2);
            return division(buildNumericExpression(p, 0, true, false), r);
        }
        }
    }

    // From here on the tree must be worth t, reached by a product, a sum or a difference.
    int branch = randomInt(0, 2);
    if (branch == 0) {
        for (int d : {2, 3, 5, 7, 11, 13}) {
            // Takes the smallest listed prime that divides t: 12 becomes a tree worth 6, times 2.
            // A t equal to d or -d is passed over, as the other factor would be 1 or -1. If no
            // prime fits, the sum below is used.
            if (t % d == 0 && t != d && t != -d)
                return buildNumericExpression(p, t / d, false, false) * MExpression(d);
        }
        branch = 1;
    }
    // A target of 1 can't be split into two positive whole parts, and t - 1 would be 0, which
    // randomNumber takes to mean the full range. The difference below handles that case.
    if (branch == 1 && !(t == 1 && m_bAvoidNegatives)) {
        MExpression part;
        if (m_bAvoidNegatives) {
            // Limits the part to at most t - 1, so the other part, t - k, stays at least 1.
            part = randomNumber(t - 1);
        } else {
            part = randomNumber(0);
            // A part equal to t would leave 0 for the other side, and 0 would be read as a free
            // value.
            for (int i = 0; i < kRedraws && truncated(valueOr(part, 0)) == t; ++i)
                part = randomNumber(0);
        }
        const int k = truncated(valueOr(part, 0));
        const MExpression r = buildNumericExpression(q, k, false, false);
        return buildNumericExpression(p, t - k, false, false) + r;
    }
    // Writes t as (t + k) - k: for t = 5 and k = 3 it is 8 - 3. A part of -t is redrawn because it
    // would make the left target 0.
    MExpression part = randomNumber(0);
    for (int i = 0; i < kRedraws && truncated(valueOr(part, 0)) == -t; ++i)
        part = randomNumber(0);
    const int k = truncated(valueOr(part, 0));
    const MExpression r = buildNumericExpression(q, k, false, false);
    return buildNumericExpression(p, t + k, false, false) - r;
}

// All three letters get a value, even when fewer are used; the question text later lists just
// those that occur.
void MOrderOfOpGenerator::chooseVariables(Variable (&variables)[3]) const
{
    randomVariableTriple(variables[0].letter, variables[1].letter, variables[2].letter, nullptr);
    for (Variable& v : variables)
        v.value = randomNumber(0);
}

// Three leaves in four are letters, taken from the first m_nVariableCount of the three. The rest
// are integers whatever the number format, so fractions and decimals enter through the values of
// the letters.
MExpression MOrderOfOpGenerator::randomLeaf(const Variable (&variables)[3]) const
{
    if (percentChance(75))
        return variables[randomInt(1, qBound(1, m_nVariableCount, 3)) - 1].letter;
    int lo = 0;
    int hi = 0;
    numberRange(lo, hi);
    return MExpression(randomInt(lo, hi, true));
}

// Works on its own copy of the expression, so the caller's tree keeps its letters. False means the
// expression has no finite value for these numbers.
bool MOrderOfOpGenerator::evaluateWithValues(MExpression e, double& out, const Variable (&variables)[3])
{
    for (const Variable& v : variables) {
        const CString letter = toLinearText(v.letter);
        if (!letter.isEmpty())
            e.substitute(letter.constData()[0], v.value, false);
    }
    e.transform(MTransformOp::ExpandedForm);
    return valueOf(e, out);
}

// The algebraic counterpart of buildNumericExpression. It has no target value; instead it
// evaluates candidate parts with the chosen values and redraws the unsuitable ones. Once noAbs is
// set, by bars or by a power, it is handed down, so no bars appear anywhere below.
MExpression MOrderOfOpGenerator::buildAlgebraicExpression(
    int n, const Variable (&variables)[3], bool noDivision, bool noAbs) const
{
    if (n <= 0 || n > 20)
        return randomLeaf(variables);
    if (m_bUseAbsoluteValue && n <= 2 && !noAbs && percentChance(15)) {
        MExpression bars;
        return makeAbs(bars, buildAlgebraicExpression(n - 1, variables, noDivision, true));
    }
    if (n <= 2 && percentChance(15))
        return squareOrCube(buildAlgebraicExpression(n - 1, variables, noDivision, true));
    const int p = randomInt(0, n - 1);
    const int q = n - 1 - p;
    auto build
        = [&](int steps, bool noDiv) { return buildAlgebraicExpression(steps, variables, noDiv, noAbs); };
    auto value = [&](const MExpression& e, double& v) { return evaluateWithValues(e, v, variables); };

    // A continue inside the switch lands here and draws a new operation, which is how a division
    // that can't be made is dropped.
    for (int attempt = 0; attempt < kRedraws; ++attempt) {
        int op = randomInt(0, 5);
        while (op > 3)
            op = randomInt(0, 5);
        switch (op) {
        case 0: {
            const MExpression l = build(p, noDivision);
            return l + build(q, noDivision);
        }
        case 1: {
            MExpression l, r;
            // Both sides need a value, and when negatives are avoided the right may not exceed the
            // left. If the redraws run out, the last pair is used.
            for (int i = 0; i < kRedraws; ++i) {
                l = build(p, noDivision);
                r = build(q, noDivision);
                double lv = 0;
                double rv = 0;
                if (value(l, lv) && value(r, rv) && !(m_bAvoidNegatives && rv > lv))
                    break;
            }
            return l - r;
        }
        case 2: {
            MExpression l, r;
            for (int i = 0; i < kRedraws; ++i) {
                l = build(p, noDivision);
                r = build(q, noDivision);
                double lv = 0;
                double rv = 0;
                // A printed factor 1 ("x · 1") is as idle as one worth 1.
                // With the division sign "y x 1 -: y" shows a factor 1 as plainly, on either side
                // once the products are tidied.
                auto unitQuotient = [this](const MExpression& f) {
                    return m_nDivisionStyle != 0 && f.kind() == MExpression::Quotient && f.child(0)
                        && f.child(0)->equalsInteger(1);
                };
                // Truncation makes this test broad: a factor worth 1.5 is redrawn as well as one
                // worth exactly 1.
                const bool unitLeft
                    = (value(l, lv) && truncated(lv) == 1) || l.equalsInteger(1) || unitQuotient(l);
                const bool unitRight
                    = (value(r, rv) && truncated(rv) == 1) || r.equalsInteger(1) || unitQuotient(r);
                if (!unitLeft && !unitRight)
                    break;
            }
            return l * r;
        }
        default: {
            if (noDivision)
                continue;
            // The divisor is a plain digit here, so the split must have left no operations for the
            // right side.
            if (m_nNumberFormat == Integers) {
                if (q != 0)
                    continue;
                const MExpression l = build(p, true);
                double lv = 0;
                if (!value(l, lv))
                    continue;
                const int c = truncated(lv);
                // The first digit in this order that divides the value wins: 12 gives 6, 8 gives 4
                // and 10 gives 2. For 7 none fits, and another operation is drawn.
                for (int d : {6, 3, 4, 2, 5})
                    if (c % d == 0)
                        return division(l, MExpression(d));
                continue;
            }
            const MExpression l = build(p, true);
            return division(l, build(q, true));
        }
        }
    }
    // Reached when every attempt was dropped; a sum puts no condition on its sides.
    const MExpression l = build(p, noDivision);
    return l + build(q, noDivision);
}

void MOrderOfOpGenerator::applyDisplayOptions(MExpression& e) const
{
    // With integers or decimals each quotient is a division, so one style suits the whole tree.
    // With fractions the two kinds have to be told apart by their mark, which styleQuotients does.
    if (m_nDivisionStyle == 0)
        e.setDisplayOption(MExpression::QuotientStacked);
    else if (m_nNumberFormat == Integers || m_nNumberFormat == Decimals)
        e.setDisplayOption(MExpression::QuotientInline);
    else
        styleQuotients(e, MExpression::QuotientStackedLeaves);
    static const int products[]
        = {MExpression::ProductCross, MExpression::ProductParenthesized, MExpression::ProductDot};
    // The index is clamped, so a stored style outside the list still picks a valid entry.
    e.setDisplayOption(products[qBound(0, int(m_nMultiplicationStyle), 2)]);
    if (m_bParenthesizeNegatives)
        e.setDisplayOption(MExpression::NegativeConstantsParenthesized);
}

// ---- Questions ----

namespace {

// The key's node kinds: the first child that is not a term leaf, 14 when all are, 0 without children.
int firstInnerKind(const MExpression* e, const MExpression** inner)
{
    *inner = nullptr;
    if (!e || e->childCount() == 0)
        return 0;
    for (int i = 0; i < e->childCount(); ++i) {
        if (e->child(i)->kind() != MExpression::TermLeaf) {
            *inner = e->child(i);
            return e->child(i)->kind();
        }
    }
    return MExpression::TermLeaf;
}

} // namespace

MQuestion* MOrderOfOpGenerator::generateQuestion()
{
    int lo = 0;
    int hi = 0;
    numberRange(lo, hi);
    // One question in twenty allows three decimal places; the limit applies to the operands and to
    // the answer.
    const int places = percentChance(5) ? 3 : 2;
    const int kind = fourWayNumberKind(m_nNumberFormat);
    const bool algebraic = m_nComplexity == 1;

    // Keeps answers moderate: with numbers up to 10, a value of 101 is too large. Values closer to
    // zero than 0.1 are dropped too, and 0 with them.
    auto valueTooFar = [&](double v) {
        return truncated(v) > 10 * hi || std::fabs(v) < 0.1 || truncated(v) < -10 * std::abs(lo);
    };
    auto finishAnswer = [&](MExpression& a, double v) {
        toMixedNumber(a, kind);
        a.setDisplayOption(MExpression::NegativeConstantsPlain);
        // The key is a number: a division mark left on its root would print it as one.
        if (m_nDivisionStyle != 0 && m_nNumberFormat != Integers && m_nNumberFormat != Decimals)
            a.setDisplayOption(MExpression::QuotientStackedLeaves);
        const bool realLeaf
            = a.kind() == MExpression::TermLeaf && a.term().coefficientRef().kind() == MNumber::Real;
        // In decimal questions v already holds the exact short decimal, so the answer is rebuilt
        // from it instead of showing a quotient or a rounded double.
        if (m_nNumberFormat == Decimals && (a.kind() == MExpression::Quotient || realLeaf))
            a = MExpression(v);
    };

    MExpression e;
    MExpression answer;
    double v = 0;
    Variable variables[3];
    bool found = false;
    // Letters and values are drawn once for the question; the attempts below change just the
    // expression. The count must be set before the loop because randomLeaf reads it.
    if (algebraic) {
        chooseVariables(variables);
        m_nVariableCount = percentChance(75) ? 2 : 3;
    }
    for (int attempt = 0; attempt < kExpressionAttempts && !found; ++attempt) {
        if (!algebraic) {
            e = buildNumericExpression(m_nNumberOfSteps + 2, 0, false, false);
            double largest = 0;
            // Working back from a target can produce operands beyond the size setting, so numbers
            // up to three times the limit are accepted: with a limit of 10, 30 passes and 31 does
            // not.
            if (!valueOf(e, v) || valueTooFar(v) || !e.largestNumber(largest) || largest > 3 * hi
                || e.maxDecimalPlaces() > places)
                continue;
            applyDisplayOptions(e);
            answer = e;
            if (m_nNumberFormat == Decimals) {
                // The key is the exact value, so a draw whose value is no short decimal is drawn again.
                ExactValue exact;
                // On success this overwrites the double from valueOf with the exact value, which
                // finishAnswer then uses.
                if (!exactValueOf(e, exact) || !shortDecimal(exact, places, v))
                    continue;
            }
            answer.transform(MTransformOp::FactoredForm);
        } else {
            e = buildAlgebraicExpression(m_nNumberOfSteps + 2, variables, false, false);
            if (!evaluateWithValues(e, v, variables) || e.variableCount(true, true) < 2 || valueTooFar(v))
                continue;
            // The order matters: tidying can move factors, and the check for a factor 1 looks at
            // how quotients are displayed, so it has to follow both steps.
            e.transform(MTransformOp::TidyProducts);
            applyDisplayOptions(e);
            if (showsUnitQuotientFactor(e))
                continue;
            // The values go into a copy; e keeps its letters for the problem text.
            answer = e;
            for (const Variable& var : variables) {
                const CString letter = toLinearText(var.letter);
                answer.substitute(letter.constData()[0], var.value, false);
            }
            if (m_nNumberFormat == Decimals) {
                ExactValue exact;
                if (!exactValueOf(answer, exact) || !shortDecimal(exact, places, v))
                    continue;
            }
            answer.transform(MTransformOp::ExpandedForm);
        }
        finishAnswer(answer, v);
        // An answer that did not reduce to one number, or has too many places, sends the loop on
        // to another expression.
        found = isPlainNumber(answer) && answer.maxDecimalPlaces() <= places;
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    MMathList problem {MMathObject(e)};
    if (algebraic) {
        // Lists just the letters that occur in the expression, so no unused value is given.
        std::vector<const Variable*> used;
        for (const Variable& var : variables)
            if (e.containsVariableLetter(toLinearText(var.letter).constData()[0]))
                used.push_back(&var);
        problem.append(MMathObject(CString("; use ")));
        // Two letters are joined by ", and "; with three, the first gap gets ", " and the second
        // ", and ".
        for (size_t i = 0; i < used.size(); ++i) {
            problem.append(MMathObject(MEquation(used[i]->letter, used[i]->value)));
            if (i + 2 < used.size())
                problem.append(MMathObject(CString(", ")));
            else if (i + 2 == used.size())
                problem.append(MMathObject(CString(", and ")));
        }
    }

    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Keyed by the shape a student sees: "(6 + 2) - 1" built as a sum in a sum prints as the flat
    // "6 + 2 - 1".
    MExpression shape = e;
    // Flattens a copy, so the printed problem keeps its own structure.
    shape.flatten();
    const MExpression* inner = nullptr;
    const MExpression* innerInner = nullptr;
    const int childKind = firstInnerKind(&shape, &inner);
    const int grandchildKind = inner ? firstInnerKind(inner, &innerInner) : 0;
    // The last part of the key is the code of the first letter for algebraic questions, and the
    // whole part of the value otherwise.
    const int last = algebraic ? int(toLinearText(variables[0].letter).constData()[0]) : truncated(v);
    q->setDuplicateKey(
        kKindNumber, truncated(valueOr(answer, 0)), shape.kind(), childKind, grandchildKind, last, 0);

    // Indexed directly by m_nNumberFormat, so the order must match the format values, and a new
    // format needs an entry here.
    static const char* const formats[] = {" with Integers", " with Decimals", " with Fractions",
        " with Mixed Numbers", " with Improper Fractions"};
    setDescription(
        CString(algebraic ? "Evaluating Expressions" : "Order of Operations") + formats[m_nNumberFormat]);
    q->setInstruction(algebraic ? "Evaluate using the values given: " : "Evaluate: ");
    setStandardDirections(algebraic ? "Evaluate each using the values given." : "Evaluate each expression.");

    q->setProblem(problem);
    // The right answer goes in slot 0 and is shuffled among the others at the end.
    q->setChoice(0, MMathObject(answer), true);
    // Runs on across all four wrong choices: after 500 draws in total the shifts give way to
    // integers from 0 to 12, and past 2000 the question is refused.
    int draws = 0;
    for (int i = 1; i <= 4; ++i) {
        for (;;) {
            if (++draws > kChoiceDraws)
                return topickit::refuse(std::move(q));
            MExpression w;
            if (draws <= kShiftedChoices) {
                const MExpression shift = randomNumber(0);
                w = percentChance(50) ? answer + shift : answer - shift;
                w.transform(MTransformOp::ExpandedForm);
                toMixedNumber(w, kind);
            } else {
                w = MExpression(randomInt(0, 12));
            }
            double wv = 0;
            // A wrong choice must look like the key, a single number, and must not be negative
            // when negatives are avoided, or its form alone would rule it out.
            if (!isPlainNumber(w) || !valueOf(w, wv) || (m_bAvoidNegatives && wv < 0))
                continue;
            // A shift too large for exact fractions comes back as a double: no decimal among fractions.
            if (m_nNumberFormat != Decimals && w.maxDecimalPlaces() > 0)
                continue;
            // When setChoice turns a value down, the inner loop draws another for the same slot.
            if (q->setChoice(i, MMathObject(w), false))
                break;
        }
    }
    q->setSpace(spacing());
    q->scrambleChoices(true);
    return q.release();
}
