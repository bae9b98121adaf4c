/*
 * Rewrites a root or a trigonometric function as an exact expression, or returns false and leaves
 * the output untouched when it cannot. Roots are split by dividing each exponent by the index.
 * Trigonometric arguments are first reduced to whole degrees from 0 to 359, then looked up in a
 * sine table; the other functions are derived from two sine lookups as fractions times a square
 * root, and only the final value is turned into a tree.
 */
#include "expression/mexactvalues.h"

#include "expression/mexpression.h"
#include "values/mvariablelist.h"

#include <cstdlib>
#include <numeric>

bool extractRootFactors(const MExpression& node, bool absoluteValues, MExpression& out)
{
    int index = 0;
    // Child 0 is the index and child 1 the radicand.
    if (node.kind() != MExpression::Root || node.childCount() != 2 || !node.child(0)->toInteger(index)
        || index < 2 || index > 64)
        return false;
    const MExpression& radicand = *node.child(1);
    if (radicand.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& t = radicand.term();
    const MNumber& c = t.coefficientRef();
    // An even root of a negative number is refused, while an odd one goes on with its sign handled
    // separately.
    if (c.isImaginary() || c.kind() == MNumber::Real || c.isUndefined() || (c.isNegative() && index % 2 == 0))
        return false;
    MNumber magnitude = c.isNegative() ? -c : c;
    MNumber outsideNumber, insideNumber;
    magnitude.extractRoot(index, outsideNumber, insideNumber);
    // An odd root passes the sign outside, so the inner radicand stays positive and a second pass
    // does not pull out -1 again.
    if (c.isNegative())
        outsideNumber = -outsideNumber;
    MTerm outside(outsideNumber);
    MTerm inside(insideNumber);
    std::vector<MExpression*> guarded;
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        const int e = v.exponent();
        if (e < 0)
            return false;
        // For a square root, x^5 gives 2 outside and 1 inside, so x^2·√x; x^3 gives 1 and 1, and
        // that odd outside power becomes |x| when absolute values are asked for.
        const int out_ = e / index;
        const int in_ = e % index;
        if (in_ > 0) {
            MVariableEntry kept(v);
            kept.setExponent(in_);
            inside *= MTerm(MNumber(1), kept);
        }
        if (out_ > 0) {
            MVariableEntry taken(v);
            taken.setExponent(out_);
            // The even root of x^2 is |x|: an odd power taken out may be negative.
            if (absoluteValues && index % 2 == 0 && out_ % 2 == 1)
                guarded.push_back(new MExpression(
                    MExpression::Absolute, new MExpression(MTerm(MNumber(1), taken)), nullptr));
            else
                outside *= MTerm(MNumber(1), taken);
        }
    }
    // Nothing came out, so the caller keeps its root; a lone -1 from an odd root does count as a
    // change.
    if (outside.equalsInteger(1) && guarded.empty())
        return false;
    MExpression result(MExpression::Product, new MExpression(outside), nullptr);
    for (MExpression* g : guarded)
        result.appendChild(g);
    if (!inside.equalsInteger(1))
        result.appendChild(
            new MExpression(MExpression::Root, new MExpression(index), new MExpression(inside)));
    // The result shares nothing with node and node is no longer read, so out may be the same
    // expression. The product can have a single factor or a leading 1, hence the raw mark.
    out = std::move(result);
    out.markRaw();
    return true;
}

namespace {

// r·√k with k 1, 2 or 3.
struct Surd
{
    // The value is num/den·√k, so {1, 2, 3} is √3/2.
    int num;
    int den;
    int k;
};

// sin at 0, 30, 45, 60, 90, ... 330 degrees.
const int kAngles[] = {0, 30, 45, 60, 90, 120, 135, 150, 180, 210, 225, 240, 270, 300, 315, 330};
// Entry i belongs to kAngles[i]; the two tables must keep the same order and length.
const Surd kSine[] = {{0, 1, 1}, {1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}, {1, 2, 2}, {1, 2, 1},
    {0, 1, 1}, {-1, 2, 1}, {-1, 2, 2}, {-1, 2, 3}, {-1, 1, 1}, {-1, 2, 3}, {-1, 2, 2}, {-1, 2, 1}};

bool sineAt(int degrees, Surd& out)
{
    for (size_t i = 0; i < sizeof kAngles / sizeof kAngles[0]; ++i) {
        if (kAngles[i] == degrees) {
            out = kSine[i];
            return true;
        }
    }
    return false;
}

// a/b: (r1/(r2·k2))·√(k1·k2); false for division by zero.
bool divide(const Surd& a, const Surd& b, Surd& out)
{
    if (b.num == 0)
        return false;
    // Multiplying above and below by √k2 clears the root from the denominator. For tan 30°, 1/2
    // over √3/2 gives k 3, num 2 and den 6, reduced to √3/3; for tan 45°, k 4 becomes an outer
    // factor 2 and the result is 1.
    int k = a.k * b.k;
    int outer = 1;
    for (int f : {2, 3}) {
        if (k % (f * f) == 0) {
            k /= f * f;
            outer *= f;
        }
    }
    int num = a.num * b.den * outer;
    int den = a.den * b.num * b.k;
    // The sign is kept in num, which surdTree relies on when it tests for a denominator of 1.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const int g = std::gcd(std::abs(num), den);
    out = Surd {num / (g ? g : 1), den / (g ? g : 1), k};
    return true;
}

// The angle in whole degrees: c in degrees, or c·π in radians; false for anything else.
bool angleInDegrees(const MExpression& arg, bool degrees, int& out)
{
    qint64 num = 0, den = 1;
    bool pi = false;
    const MExpression* top = &arg;
    if (arg.kind() == MExpression::Quotient) {
        int d = 0;
        if (!arg.child(1)->toInteger(d) || d == 0 || !arg.child(1)->term().isPlainInteger())
            return false;
        den = d;
        top = arg.child(0);
    }
    if (top->kind() != MExpression::TermLeaf)
        return false;
    const MTerm& t = top->term();
    const MNumber& c = t.coefficientRef();
    if (c.isImaginary() || c.kind() == MNumber::Real || c.isUndefined())
        return false;
    // A fractional coefficient multiplies any quotient's denominator, so π/6 and (1/6)·π both
    // reach 180/6 = 30.
    if (c.isFractionKind()) {
        num = c.numerator();
        den *= c.denominator();
    } else {
        num = c.integer();
    }
    const MVariableList& vars = t.variables();
    if (vars.count() == 1 && vars.entryAt(0).isPlain(SymbolPi) && vars.entryAt(0).exponent() == 1)
        pi = true;
    else if (vars.count() != 0)
        return false;
    if (pi == degrees)
        return false; // π in degrees or a bare number in radians: no table value
    if (pi)
        num *= 180;
    // Angles that are not whole degrees stop here: π/7 leaves a remainder of 5.
    if (num % den != 0)
        return false;
    // The remainder takes the sign of the dividend, so -π/3 gives -60 and then 300.
    qint64 d = (num / den) % 360;
    if (d < 0)
        d += 360;
    out = int(d);
    return true;
}

// Builds (num·√k)/den without simplifying, leaving out a root of 1 and a denominator of 1.
MExpression surdTree(const Surd& s)
{
    MExpression top(MTerm(s.num));
    if (s.k != 1 && s.num != 0)
        top = top * MExpression(MExpression::Root, new MExpression(2), new MExpression(s.k));
    if (s.den == 1)
        return top;
    return top / MExpression(s.den);
}

} // namespace

bool exactTrigValue(const MExpression& node, MExpression& out)
{
    if (!node.isTrigKind() || node.childCount() != 1)
        return false;
    int d = 0;
    if (!angleInDegrees(*node.child(0), node.isDegrees(), d))
        return false;
    Surd s, c, one {1, 1, 1}, value;
    // The cosine is the sine 90° further on; the table is closed under that step, so only an angle
    // missing from it, such as 75°, fails here.
    if (!sineAt(d, s) || !sineAt((d + 90) % 360, c))
        return false;
    bool defined = true;
    switch (node.kind()) {
    case MExpression::Sin:
        value = s;
        break;
    case MExpression::Cos:
        value = c;
        break;
    case MExpression::Tan:
        defined = divide(s, c, value);
        break;
    case MExpression::Cot:
        defined = divide(c, s, value);
        break;
    case MExpression::Sec:
        defined = divide(one, c, value);
        break;
    default:
        defined = divide(one, s, value);
        break;
    }
    // A zero divisor is still an answer: true with an illegal node says undefined, whereas false
    // says not in the table.
    if (!defined) {
        out = MExpression();
        out.clear();
        return true;
    }
    out = surdTree(value);
    return true;
}
