/*
 * Keeps a line ax + by = c as three integers and, for an inequality, a relation code beside them.
 * Expressions, slopes and points pass through setFromExpressions(), which brings exact fractions
 * to a common denominator and then calls normalize(). The output methods work the other way,
 * computing slope and intercept from the integers and building equations. MLinearInequality reuses
 * those equations for its two sides and puts its own sign between them, reversed where the
 * division behind the form was by a negative number.
 */
#include "objects/mlinearequation.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "objects/mbinaryrelation.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"

#include <cmath>
#include <cstdlib>
#include <limits>

KELBOR_IMPLEMENT_SERIAL(MLinearEquation, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MLinearInequality, MLinearEquation, 1)

namespace {

// Stands for a value that does not exist, such as the slope of a vertical line. Callers test for
// it with isLegal().
MExpression illegalNode()
{
    MExpression e;
    e.setKind(MExpression::Illegal);
    return e;
}

// The argument is taken by value, so the transformation works on a copy and the caller's
// expression is kept.
MExpression expanded(MExpression e)
{
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

MExpression letterX()
{
    return MExpression("x");
}

MExpression letterY()
{
    return MExpression("y");
}

// Functions, roots and logarithms can hold irrational values that a double would pass as a fraction.
bool onlyRationalOperations(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return true;
    case MExpression::Sum:
    case MExpression::Product:
    case MExpression::Quotient:
        break;
    case MExpression::Power: {
        int n = 0;
        // A power passes only with an integer exponent: (2/3)^2 is rational, 2^(1/2) is not. Its
        // base is checked by the loop below.
        if (e.childCount() != 2 || !e.child(1)->toInteger(n))
            return false;
        break;
    }
    default:
        return false;
    }
    for (int i = 0; i < e.childCount(); ++i)
        if (!onlyRationalOperations(*e.child(i)))
            return false;
    return true;
}

// The exact parts of a number leaf without letters: an integer, a fraction or a wide number.
bool exactLeafParts(const MExpression& e, __int128& numerator, __int128& denominator)
{
    if (e.kind() != MExpression::TermLeaf || e.term().hasVariables(true))
        return false;
    const MNumber& c = e.term().coefficientRef();
    qint64 n = 0, d = 1;
    if (c.isImaginary() || c.isUndefined())
        return false;
    if (c.kind() == MNumber::Integer)
        n = c.integer();
    else if (c.isFractionKind()) {
        n = c.numerator();
        d = c.denominator();
    } else if (!c.wholeValue(n) && !c.wideFraction(n, d)) {
        return false;
    }
    numerator = n;
    denominator = d;
    return true;
}

// The exact fraction an expression without variables stands for.
bool exactFraction(const MExpression& source, qint64& numerator, qint64& denominator)
{
    if (source.variableCount(false, false) != 0 || source.hasImaginary())
        return false;
    MExpression e = expanded(source);
    if (!e.isValid() || !onlyRationalOperations(e))
        return false;
    // Exact numbers are read as they are: a double near a whole number is not one.
    __int128 n = 0, d = 1, n2 = 0, d2 = 1;
    const bool leaf = exactLeafParts(e, n, d);
    // A leaf is a fraction already; a quotient of two leaves becomes one by cross multiplication.
    // (2/3)/(4/5) gives 2*5 = 10 over 3*4 = 12, reduced below to 5/6. Products of two 64-bit
    // values fit into 128 bits.
    if (leaf
        || (e.kind() == MExpression::Quotient && e.childCount() == 2 && exactLeafParts(*e.child(0), n, d)
            && exactLeafParts(*e.child(1), n2, d2) && n2 != 0)) {
        if (!leaf) {
            n *= d2;
            d *= n2;
        }
        if (d < 0) {
            n = -n;
            d = -d;
        }
        // Euclid's algorithm on the absolute numerator. For n = 0 it ends with a = d, so zero is
        // reduced to 0/1.
        __int128 a = n < 0 ? -n : n, b = d;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            n /= a;
            d /= a;
        }
        // The bound is symmetric, so the smallest qint64, which has no positive counterpart, is
        // refused as well.
        constexpr __int128 kMax = std::numeric_limits<qint64>::max();
        if (n > kMax || n < -kMax || d > kMax)
            return false;
        numerator = qint64(n);
        denominator = qint64(d);
        return true;
    }
    // Forms that are neither a leaf nor a quotient of leaves go through a double and back to a
    // fraction, which is why irrational operations had to be refused before.
    double v = 0;
    if (!e.evaluate(v))
        return false;
    if (v == 0) {
        numerator = 0;
        denominator = 1;
        return true;
    }
    int p = 0, q = 1;
    if (!toFraction(v, p, q) || q <= 0)
        return false;
    numerator = p;
    denominator = q;
    return true;
}

bool fitsInt(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

qint64 gcd64(qint64 a, qint64 b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b) {
        const qint64 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Exchanges the direction and keeps the "or equal" part. NotEqual and unknown codes become Invalid
// here, whereas MInequality::reversedCode() returns them unchanged.
int reversedRelation(int code)
{
    switch (code) {
    case MInequality::Less:
        return MInequality::Greater;
    case MInequality::Greater:
        return MInequality::Less;
    case MInequality::LessOrEqual:
        return MInequality::GreaterOrEqual;
    case MInequality::GreaterOrEqual:
        return MInequality::LessOrEqual;
    default:
        return MInequality::Invalid;
    }
}

bool isLineRelation(int code)
{
    return code == MInequality::Less || code == MInequality::Greater || code == MInequality::LessOrEqual
        || code == MInequality::GreaterOrEqual;
}

// Bounds every redraw loop of the random makers: far above what a sound range ever needs.
constexpr int kMaxDraws = 1000;

} // namespace

// ---- MLinearEquation ----

MLinearEquation::MLinearEquation() = default;

// With normalizeNow false the coefficients 2, 4, 6 stay as they are; otherwise they become 1, 2,
// 3.
MLinearEquation::MLinearEquation(int a, int b, int c, bool normalizeNow)
    : m_a(a)
    , m_b(b)
    , m_c(c)
{
    if (normalizeNow)
        normalize();
}

MLinearEquation::MLinearEquation(const MExpression& a, const MExpression& b, const MExpression& c)
{
    setFromExpressions(a, b, c);
}

// Rearranges y = mx + k to -mx + y = k. Slope 2/3 and intercept 1 give -2/3, 1, 1, which become
// -2, 3, 3 and, with the sign rule of normalize(), 2, -3, -3.
MLinearEquation::MLinearEquation(const MExpression& slope, const MExpression& intercept)
{
    const MExpression m = expanded(slope);
    if (!m.isLegal()) {
        // An illegal slope means a vertical line. No x position is given here, so only this
        // coefficient is set.
        m_a = 1;
        return;
    }
    if (!setFromExpressions(-m, MExpression(1), intercept))
        m_a = m_b = m_c = 0;
}

// The constant is y - mx taken at the point: (2, 5) with slope 3 gives -3x + y = -1, stored as 3,
// -1, 1. An illegal slope gives the vertical line through the point's x.
MLinearEquation::MLinearEquation(const MOrderedPair& point, const MExpression& slope)
{
    const MExpression m = expanded(slope);
    if (!m.isLegal()) {
        setFromExpressions(MExpression(1), MExpression(0), point.x());
        return;
    }
    if (!setFromExpressions(-m, MExpression(1), point.y() - m * point.x()))
        m_a = m_b = m_c = 0;
}

MLinearEquation::MLinearEquation(const MOrderedPair& p, const MOrderedPair& q)
{
    // If the quotient comes out illegal, as for points one above the other, the constructor called
    // next makes the vertical line through p.
    const MExpression m = expanded((q.y() - p.y()) / (q.x() - p.x()));
    *this = MLinearEquation(p, m);
}

void MLinearEquation::normalize()
{
    // Zeros are left out of the divisor. It stays 1 when c alone is non-zero, so 0 = 6 is not
    // reduced.
    int d = 1;
    const int nonZero = (m_a != 0) + (m_b != 0) + (m_c != 0);
    if (nonZero == 3)
        d = gcd(m_a, gcd(m_b, m_c));
    else if (nonZero == 2)
        d = m_a == 0 ? gcd(m_b, m_c) : (m_b == 0 ? gcd(m_a, m_c) : gcd(m_a, m_b));
    else if (nonZero == 1 && m_c == 0)
        // A lone x or y term reduces to a unit one whatever its sign (-6y = 0 is -y = 0): |v|.
        d = gcd(m_a != 0 ? m_a : m_b, m_a != 0 ? m_a : m_b);
    if (d > 1) {
        m_a /= d;
        m_b /= d;
        m_c /= d;
    }
    // One sign per line: A > 0, or A = 0 and B > 0, so that -y = -3 and y = 3 compare equal.
    const bool negative = m_a < 0 || (m_a == 0 && m_b < 0);
    // The smallest 32-bit value cannot be negated without overflow, so a line containing it keeps
    // its sign.
    if (negative && m_a != std::numeric_limits<qint32>::min() && m_b != std::numeric_limits<qint32>::min()
        && m_c != std::numeric_limits<qint32>::min()) {
        m_a = -m_a;
        m_b = -m_b;
        m_c = -m_c;
    }
}

bool MLinearEquation::setFromExpressions(const MExpression& a, const MExpression& b, const MExpression& c)
{
    qint64 num[3], den[3];
    if (!exactFraction(a, num[0], den[0]) || !exactFraction(b, num[1], den[1])
        || !exactFraction(c, num[2], den[2]))
        return false;
    // The least common multiple of the denominators makes the three integers.
    qint64 k = 1;
    for (qint64 d : den) {
        // Dividing before multiplying keeps the intermediate value small. For 1/2, 1/3 and 5/6 k
        // runs through 2, 6, 6, and the integers become 3, 2, 5.
        k = k / gcd64(k, d) * d;
        if (!fitsInt(k))
            return false;
    }
    qint64 v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = num[i] * (k / den[i]);
        if (!fitsInt(v[i]))
            return false;
    }
    // The members are written only after all three values are known to fit, so a false result
    // leaves the line as it was.
    m_a = qint32(v[0]);
    m_b = qint32(v[1]);
    m_c = qint32(v[2]);
    normalize();
    return true;
}

void MLinearEquation::coefficients(int& a, int& b, int& c) const
{
    a = m_a;
    b = m_b;
    c = m_c;
}

bool MLinearEquation::passesThrough(int x, int y) const
{
    // Widened before multiplying, since a product such as 100000 * 100000 exceeds 32 bits.
    return qint64(m_a) * x + qint64(m_b) * y == qint64(m_c);
}

// Solving ax + by = c for y gives slope -a/b and intercept c/b: 2x + 3y = 6 has -2/3 and 2. With b
// = 0 neither exists, and both methods return the illegal node.
MExpression MLinearEquation::slope() const
{
    if (m_b == 0)
        return illegalNode();
    return expanded(-MExpression(m_a) / MExpression(m_b));
}

MExpression MLinearEquation::yIntercept() const
{
    if (m_b == 0)
        return illegalNode();
    return expanded(MExpression(m_c) / MExpression(m_b));
}

void MLinearEquation::toStandardForm(MEquation& out) const
{
    out = MEquation(expanded(MExpression(m_a) * letterX() + MExpression(m_b) * letterY()), MExpression(m_c));
}

void MLinearEquation::toSlopeInterceptForm(MEquation& out, const MExpression* xReplacement) const
{
    const MExpression x = xReplacement ? *xReplacement : letterX();
    const MExpression m = slope();
    if (!m.isLegal()) {
        // A vertical line is written as x = c/a, so 3x = 6 gives x = 2. If a is zero too there is
        // no line, and the right side is illegal.
        MExpression value = m_a == 0 ? illegalNode() : expanded(MExpression(m_c) / MExpression(m_a));
        out = MEquation(x, value);
        return;
    }
    const MExpression b = yIntercept();
    // The separate cases keep a zero slope or a zero intercept from being written out as 0x or +
    // 0.
    if (m.equalsInteger(0))
        out = MEquation(letterY(), b);
    else if (b.equalsInteger(0))
        out = MEquation(letterY(), m * x);
    else
        out = MEquation(letterY(), m * x + b);
}

// The slope comes from the line and the offsets from the point; whether the point lies on the line
// is not checked here.
void MLinearEquation::toPointSlopeForm(MEquation& out, const MOrderedPair& point) const
{
    const MExpression m = slope();
    MExpression left = letterY() - point.y();
    MExpression right = letterX() - point.x();
    left.transform(MTransformOp::ExpandedFormWithDivision);
    right.transform(MTransformOp::ExpandedFormWithDivision);
    if (!m.isLegal()) {
        // A vertical line has no slope to write, so the form shrinks to 0 = x - px; a horizontal
        // one becomes y - py = 0 below.
        out = MEquation(MExpression(0), right);
        return;
    }
    if (m.equalsInteger(0)) {
        out = MEquation(left, MExpression(0));
        return;
    }
    if (!m.equalsInteger(1))
        right = m * right;
    out = MEquation(left, right);
}

void MLinearEquation::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_a);
        ar.writeInt32(m_b);
        ar.writeInt32(m_c);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // Read into locals first, so a record that ends early raises before any coefficient of this
    // line changes.
    const qint32 a = ar.readInt32(), b = ar.readInt32(), c = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_a = a;
    m_b = b;
    m_c = c;
}

// ---- MLinearInequality ----

MLinearInequality::MLinearInequality() = default;

MLinearInequality::MLinearInequality(const MLinearEquation& line, int relation)
    : MLinearEquation(line)
{
    setRelation(relation);
}

// The line is made before the sign, because the base is initialised first. Both points are passed
// on as modifiable references, so the maker can change the caller's points.
MLinearInequality::MLinearInequality(
    MOrderedPair& p, MOrderedPair& q, int specialPercent, bool firstOnYAxis, int range)
    : MLinearEquation(randomLineThroughPoints(p, q, specialPercent, firstOnYAxis, range))
    , m_relation(randomInequalitySign())
{
}

void MLinearInequality::setRelation(int relation)
{
    // NotEqual, Invalid and unknown codes are replaced by Less.
    m_relation = isLineRelation(relation) ? relation : MInequality::Less;
}

void MLinearInequality::toStandardForm(MInequality& out) const
{
    MEquation e;
    MLinearEquation::toStandardForm(e);
    // Neither side is divided in this form, so the sign is taken over unchanged.
    out = MInequality(e.leftRef(), m_relation, e.rightRef());
}

void MLinearInequality::toSlopeInterceptForm(MInequality& out) const
{
    MEquation e;
    MLinearEquation::toSlopeInterceptForm(e);
    // The form divides by b, or by a for a vertical line, and a negative divisor reverses the
    // sign: 2x - 3y < 6 becomes y > 2/3 x - 2.
    const bool reverse = m_b < 0 || (m_b == 0 && m_a < 0);
    out = MInequality(e.leftRef(), reverse ? reversedRelation(m_relation) : m_relation, e.rightRef());
}

// The line's record comes first with its own version, followed by a second version number for the
// relation. Reading must keep that order.
void MLinearInequality::Serialize(CArchive& ar)
{
    MLinearEquation::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_relation);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    const qint32 relation = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // A stored code outside the four is kept: it reads back as written and prints as invalid.
    m_relation = relation;
}
