// Random lines through integer points, systems of two lines with a chosen kind of solution, scrambled
// equivalent forms and wrong-answer variants of a line.
#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "foundation/numbers/mrandom.h"
#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"
#include "objects/mlinearequation.h"
#include "objects/morderedpair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Far above what any sound range needs; the loops end by this bound, never by luck.
constexpr int kMaxDraws = 1000;

// Draws work on plain integers, so comparing coordinates is exact and cheap; pairOf turns a point
// into expressions once it is settled.
struct IntPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint& o) const { return x == o.x && y == o.y; }
};

MOrderedPair pairOf(const IntPoint& p)
{
    return MOrderedPair(MExpression(p.x), MExpression(p.y));
}

// A value of lo ... hi other than avoid, drawn again a bounded number of times, then stepped away.
int drawOtherThan(int lo, int hi, int avoid)
{
    // Needs lo < hi: with lo == hi == avoid, the final step would leave the range. The step goes
    // up unless avoid is already hi, so for -3 ... 3 avoiding 3 it gives 2.
    int v = randomInt(lo, hi);
    for (int i = 0; v == avoid && i < kMaxDraws; ++i)
        v = randomInt(lo, hi);
    if (v == avoid)
        v = avoid < hi ? avoid + 1 : avoid - 1;
    return v;
}

// Inclination in whole degrees from the slope -a/b, cut toward zero: a = 1, b = -2 has slope 0.5,
// about 26.57 degrees, and gives 26. The vertical case comes first because it would divide by 0.
int lineAngle(const MLinearEquation& line)
{
    if (line.b() == 0)
        return 90;
    if (line.a() == 0)
        return 0;
    return int(std::trunc(std::atan(-double(line.a()) / double(line.b())) * 180.0 / M_PI));
}

} // namespace

MExpression randomSlope(int specialPercent)
{
    MExpression slope;
    if (!percentChance(specialPercent)) {
        MExpression top, bottom;
        randomNumberExpression(top, -5, 5, 3, true, 0, 0, 0);
        randomNumberExpression(bottom, -5, 5, 3, true, 0, 0, 0);
        slope = top / bottom;
    } else if (percentChance(50)) {
        // The quotient 1/0 stands for the slope of a vertical line; the other special case is the
        // horizontal slope 0.
        slope = MExpression(1) / MExpression(0);
    } else {
        slope = MExpression(0);
    }
    slope.transform(MTransformOp::ExpandedForm);
    return slope;
}

int angleBetweenLines(const MLinearEquation& first, const MLinearEquation& second)
{
    const int e = std::abs(lineAngle(first) - lineAngle(second));
    // Two lines meet at two supplementary angles and the smaller one is returned: inclinations 60
    // and -45 differ by 105, which gives 75. The result never exceeds 90.
    return e > 90 ? 180 - e : e;
}

MLinearEquation randomLineThroughPoints(
    MOrderedPair& p, MOrderedPair& q, int specialPercent, bool firstOnYAxis, int range)
{
    const int r = std::max(range, 1);
    const bool special = percentChance(specialPercent);
    IntPoint a, b;
    if (firstOnYAxis)
        a = {0, randomInt(-r, r)};
    else
        a = {randomInt(-r, r), randomInt(-r, r)};
    // An ordinary line needs points that differ in both coordinates, otherwise it would be
    // vertical or horizontal. If the draws run out, b is set one step from a in each direction,
    // turning back at r so that it stays in range.
    if (!special) {
        b = {randomInt(-r, r), randomInt(-r, r)};
        for (int i = 0; (b.x == a.x || b.y == a.y) && i < kMaxDraws; ++i)
            b = {randomInt(-r, r), randomInt(-r, r)};
        if (b.x == a.x || b.y == a.y)
            b = {a.x < r ? a.x + 1 : a.x - 1, a.y < r ? a.y + 1 : a.y - 1};
    } else if (percentChance(50)) {
        // A vertical line through a point with x = 0 would be the y-axis itself, so the first
        // point is drawn again with a free x. In this case p need not lie on the y-axis even
        // though firstOnYAxis is set.
        if (firstOnYAxis)
            a = {randomInt(-r, r), randomInt(-r, r)};
        b = {a.x, drawOtherThan(-r, r, a.y)};
    } else {
        b = {drawOtherThan(-r, r, a.x), a.y};
    }
    p = pairOf(a);
    q = pairOf(b);
    return MLinearEquation(p, q);
}

MLinearEquation randomLine(int specialPercent, bool firstOnYAxis, int range)
{
    MOrderedPair p, q;
    return randomLineThroughPoints(p, q, specialPercent, firstOnYAxis, range);
}

void randomLinearSystem(MLinearEquation& first, MLinearEquation& second, int& outcome, MOrderedPair& solution,
    int parallelPercent, int sameLinePercent, int axisPercent, bool pointsOnYAxis, int range,
    int minimumAngle)
{
    // Two points off the solution's row need three values besides 0 on the y-axis.
    const int r = std::max(range, 3);
    // One less than r on each side, so that the neighbours s.x + 1 and s.y + 1 used below still
    // lie within r.
    const int lo = 1 - r, hi = r - 1;
    IntPoint s;
    s.y = randomInt(lo, hi, true);
    s.x = randomInt(lo, hi, pointsOnYAxis);
    solution = pairOf(s);
    const MOrderedPair sp = pairOf(s);
    // Drawn once, before the loop, so a rejected attempt cannot change the kind of system. When
    // both hold, parallel wins because it is tested first.
    const bool parallel = percentChance(parallelPercent);
    const bool same = percentChance(sameLinePercent);

    for (int attempt = 0;; ++attempt) {
        const bool lastAttempt = attempt + 1 >= kMaxDraws;
        IntPoint p1, p2;
        for (int i = 0; i < kMaxDraws; ++i) {
            if (pointsOnYAxis) {
                p1 = {0, randomInt(lo, hi, true)};
                p2 = {0, randomInt(lo, hi, true)};
            } else {
                p1 = {randomInt(lo, hi, true), randomInt(lo, hi, true)};
                p2 = {randomInt(lo, hi, true), randomInt(lo, hi, true)};
            }
            // Points off the solution's row keep both lines from being horizontal and from being
            // built from two equal points. Horizontal lines come from the axis step below.
            if (!(p1 == p2) && p1.y != s.y && p2.y != s.y)
                break;
        }
        const bool toAxis = percentChance(axisPercent);
        if (toAxis && !parallel && !same) {
            IntPoint& replaced = percentChance(50) ? p1 : p2;
            // Sharing x with the solution makes that line vertical, sharing y makes it horizontal;
            // both still pass through the solution.
            replaced = percentChance(50) ? IntPoint {s.x, s.y + 1} : IntPoint {s.x + 1, s.y};
        }
        first = MLinearEquation(pairOf(p1), sp);
        if (parallel) {
            // A second point on the first line would make the "parallel" pair one line.
            if (first.passesThrough(p2.x, p2.y) && !lastAttempt)
                continue;
            second = MLinearEquation(pairOf(p2), first.slope());
            // The last attempt may keep a point on the first line, so the outcome is read from the
            // lines themselves and not from the request.
            outcome = second == first ? SameLine : ParallelLines;
            return;
        }
        if (same) {
            second = first;
            outcome = SameLine;
            return;
        }
        second = MLinearEquation(pairOf(p2), sp);
        // Happens when p1, p2 and the solution are collinear.
        if (second == first) {
            if (!lastAttempt)
                continue;
            outcome = SameLine;
            return;
        }
        // The last attempt is accepted whatever its angle, so a minimum that cannot be met, such
        // as one above 90, still ends the loop.
        if (angleBetweenLines(first, second) < minimumAngle && !lastAttempt)
            continue;
        outcome = OneSolution;
        return;
    }
}

int randomInequalitySign()
{
    static const int codes[]
        = {MInequality::Less, MInequality::LessOrEqual, MInequality::Greater, MInequality::GreaterOrEqual};
    return codes[randomInt(0, 3)];
}

MLinearInequality randomLinearInequality(int specialPercent, bool firstOnYAxis, int range)
{
    MOrderedPair p, q;
    return MLinearInequality(p, q, specialPercent, firstOnYAxis, range);
}

void MLinearEquation::toScrambledForm(MEquation& out) const
{
    // The line a x + b y = c as three terms whose sum is 0. Every later step treats all three
    // alike or only reorders them, so the equation stays equivalent.
    MExpression t[3]
        = {MExpression(m_a) * MExpression("x"), MExpression(m_b) * MExpression("y"), -MExpression(m_c)};
    if (percentChance(40))
        for (MExpression& term : t)
            term = -term;
    const int divisors[3] = {m_a, m_b, m_c};
    for (int d : divisors) {
        if (!percentChance(7))
            continue;
        if (d == 0)
            continue;
        for (MExpression& term : t)
            term /= MExpression(d);
        // At most one division is made, by the first nonzero coefficient chosen.
        break;
    }
    if (percentChance(20)) {
        const MExpression k(randomInt(2, 3));
        for (MExpression& term : t)
            term *= k;
    }
    for (int i = 0; i < 3; ++i) {
        t[i].transform(MTransformOp::ExpandedForm);
        // Done before the shuffle, while index 2 is still the constant term.
        if (i < 2)
            t[i].splitConstantDenominators(false);
    }
    // Any term may come first and the other two may then swap, so all six orders can occur.
    const int i = randomInt(0, 2);
    if (i != 0)
        std::swap(t[0], t[i]);
    if (randomInt(1, 2) == 2)
        std::swap(t[1], t[2]);
    MExpression left(0), right(0);
    if (percentChance(50))
        right = -t[0];
    else
        left = t[0];
    // A term sent to the right changes sign. For 2x + 3y = 6 in the order -6, 2x, 3y, sending the
    // first and last right gives 2x = 6 - 3y. All three may land on one side, leaving 0 on the
    // other.
    for (int k = 1; k < 3; ++k) {
        if (percentChance(50))
            right -= t[k];
        else
            left += t[k];
    }
    left.transform(MTransformOp::ExpandedFormWithDivision);
    right.transform(MTransformOp::ExpandedFormWithDivision);
    left.splitConstantDenominators(false);
    right.splitConstantDenominators(false);
    out = MEquation(left, right);
}

MLinearEquation MLinearEquation::randomVariant(bool mild) const
{
    bool negA = false, negB = false, negC = false, cFromB = false, newA = false, swapAB = false,
         swapAC = false, swapBC = false;
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        if (!mild) {
            swapAB = percentChance(20);
            negA = percentChance(50);
            negB = percentChance(50);
            negC = percentChance(50);
            swapAC = percentChance(10);
            swapBC = percentChance(10);
            cFromB = percentChance(30);
            newA = percentChance(30);
        } else {
            // Exchanges a horizontal and a vertical line: 3y = 6 becomes 3x = 6.
            if (m_a == 0 || m_b == 0)
                swapAB = percentChance(50);
            if (percentChance(30)) {
                newA = true;
            } else if (percentChance(47)) {
                // Mirrors the line in the y-axis: 2x + 3y = 6 becomes 2x - 3y = -6, which still
                // crosses at y = 2 but has the opposite slope.
                negB = negC = true;
            } else if (percentChance(80)) {
                // Signs change before the swap, so 2x + 3y = 6 becomes -6x + 3y = -2.
                negA = negC = swapAC = true;
            }
        }
        if (!(negA || negB || negC || cFromB || newA || swapAB || swapAC || swapBC))
            continue;
        // 64-bit while the signs change, so INT_MIN coefficients cannot overflow.
        qint64 a = m_a, b = m_b, c = m_c;
        if (negA)
            a = -a;
        if (negB)
            b = -b;
        if (negC)
            c = -c;
        if (cFromB)
            c = qint64(randomInt(-5, 5)) * b;
        if (newA)
            a = randomInt(-5, 5, true);
        if (swapAB)
            std::swap(a, b);
        if (swapAC)
            std::swap(a, c);
        if (swapBC)
            std::swap(b, c);
        // With both coefficients 0 there is no line, so another attempt is made.
        if (a == 0 && b == 0)
            continue;
        auto fits = [](qint64 v) { return v > -2147483647LL && v <= 2147483647LL; };
        if (!fits(a) || !fits(b) || !fits(c))
            continue;
        return MLinearEquation(int(a), int(b), int(c), true);
    }
    // When no attempt yields a usable variant, the caller gets this line itself, normalized.
    MLinearEquation same(*this);
    same.normalize();
    return same;
}
