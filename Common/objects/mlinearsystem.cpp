/*
 * Turns each equation into a row of exact fractions, the coefficients in letter order and then the
 * constant, and solves the rows by Gauss-Jordan elimination. A row is read straight from integer
 * terms where possible, otherwise from the expanded difference of the two sides. The fraction
 * helpers report failure instead of rounding, and solving passes that failure on as a refusal. An
 * equation that cannot be read refuses the system for good: later equations are rejected and
 * solving gives no values. Solving reduces a copy of the rows, so equations may still be added
 * after it.
 */
#include "objects/mlinearsystem.h"

#include "objects/mbinaryrelation.h"
#include "objects/mexactdecimals.h"
#include "values/mnumber.h"
#include "values/mterm.h"
#include "values/mvariablelist.h"

#include <limits>

namespace {

// The result is never negative whatever the signs of the remainders, and it is 0 when both
// arguments are 0, so callers must guard before dividing by it.
qint64 gcd64(qint64 a, qint64 b)
{
    while (b != 0) {
        const qint64 t = a % b;
        a = b;
        b = t;
    }
    return a < 0 ? -a : a;
}

// The lowest 64-bit value is left out on purpose: every accepted number can then be negated
// without overflow, which divide and the elimination rely on.
bool fits64(__int128 v)
{
    return v >= std::numeric_limits<qint64>::min() + 1 && v <= std::numeric_limits<qint64>::max();
}

bool isZero(qint64 numerator)
{
    return numerator == 0;
}

} // namespace

MLinearSystem::MLinearSystem(const QByteArray& letters)
    : m_letters(letters)
{
}

bool MLinearSystem::add(const Fraction& a, const Fraction& b, Fraction& out)
{
    // Products of two 64-bit numbers and their sum fit in 128 bits, so the range is tested only
    // after reduction. For 1/2 + 1/3 this gives n = 5 and d = 6.
    const __int128 n = __int128(a.numerator) * b.denominator + __int128(b.numerator) * a.denominator;
    const __int128 d = __int128(a.denominator) * b.denominator;
    __int128 g = 1;
    {
        __int128 x = n < 0 ? -n : n, y = d;
        while (y != 0) {
            const __int128 t = x % y;
            x = y;
            y = t;
        }
        // With n = 0 the loop ends with x = d, so a zero sum is stored as 0/1.
        g = x == 0 ? 1 : x;
    }
    if (!fits64(n / g) || !fits64(d / g))
        return false;
    // Written only after all reads, so out may be the same object as a or b; the row updates
    // depend on this.
    out.numerator = qint64(n / g);
    out.denominator = qint64(d / g);
    return true;
}

bool MLinearSystem::multiply(const Fraction& a, const Fraction& b, Fraction& out)
{
    // Cross-cancelled first, so a product that fits is never refused for its unreduced size.
    const qint64 g1 = gcd64(a.numerator, b.denominator);
    // For 2/3 * 3/4, g1 = gcd(2, 4) = 2 and g2 = gcd(3, 3) = 3, which leaves 1 * 1 over 1 * 2,
    // that is 1/2. Operands in lowest terms therefore give a product in lowest terms.
    const qint64 g2 = gcd64(b.numerator, a.denominator);
    const __int128 n = __int128(a.numerator / (g1 ? g1 : 1)) * (b.numerator / (g2 ? g2 : 1));
    const __int128 d = __int128(a.denominator / (g2 ? g2 : 1)) * (b.denominator / (g1 ? g1 : 1));
    if (!fits64(n) || !fits64(d))
        return false;
    out.numerator = qint64(n);
    out.denominator = n == 0 ? 1 : qint64(d);
    return true;
}

// Multiplies by the inverse with the sign moved to its numerator, so denominators stay positive:
// dividing by -2/3 multiplies by -3/2. A zero divisor returns false.
bool MLinearSystem::divide(const Fraction& a, const Fraction& b, Fraction& out)
{
    if (isZero(b.numerator))
        return false;
    Fraction inverse;
    inverse.numerator = b.numerator < 0 ? -b.denominator : b.denominator;
    inverse.denominator = b.numerator < 0 ? -b.numerator : b.numerator;
    return multiply(a, inverse, out);
}

bool MLinearSystem::readConstant(const MExpression& e, Fraction& out)
{
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MNumber& c = e.term().coefficientRef();
    if (c.isUndefined() || c.isImaginary())
        return false;
    switch (c.kind()) {
    case MNumber::Integer:
        out.numerator = c.integer();
        out.denominator = 1;
        break;
    case MNumber::Fraction:
    case MNumber::Mixed:
        out.numerator = c.numerator();
        out.denominator = c.denominator();
        break;
    case MNumber::Real:
        if (!decimalAsFraction(c.real(), out.numerator, out.denominator))
            return false;
        break;
    default:
        return false;
    }
    // The sign goes to the numerator before reduction, because the other helpers expect a positive
    // denominator: 2/-4 becomes -2/4 here and -1/2 below.
    if (out.denominator < 0) {
        out.numerator = -out.numerator;
        out.denominator = -out.denominator;
    }
    const qint64 g = gcd64(out.numerator, out.denominator);
    if (g > 1) {
        out.numerator /= g;
        out.denominator /= g;
    }
    return out.denominator != 0;
}

bool MLinearSystem::addEquation(const MEquation& equation)
{
    return addEquation(equation.leftRef(), equation.rightRef());
}

// Called once per side on the same row, with negate set for the right side. For 2x + 3 = 7 the
// left gives 2 in the x column and -3 in the constant column; the right then adds +7, because
// negate and the constant's own change of side cancel. The row reads 2x = 4.
bool MLinearSystem::readIntegerTerms(const MExpression& side, bool negate, Row& row) const
{
    const int terms = side.kind() == MExpression::Sum ? side.childCount() : 1;
    for (int i = 0; i < terms; ++i) {
        const MExpression& t = side.kind() == MExpression::Sum ? *side.child(i) : side;
        if (t.kind() != MExpression::TermLeaf)
            return false;
        const MNumber& c = t.term().coefficientRef();
        if (c.kind() != MNumber::Integer || c.isImaginary() || c.isUndefined())
            return false;
        const MVariableList& vars = t.term().variables();
        size_t column = 0;
        if (!columnOf(vars, column))
            return false;
        // A constant moves to the other side of the row.
        const bool minus = negate != (vars.count() == 0);
        // Only the numerator is summed, since every denominator in this row is still 1. Each
        // partial sum is held within 32 bits, so the next addition cannot overflow 64 bits.
        qint64& sum = row[column].numerator;
        sum += minus ? -qint64(c.integer()) : qint64(c.integer());
        // Past 32 bits the expanded form's own numbers decide; the general reading handles that.
        if (sum > std::numeric_limits<int>::max() || sum < -qint64(std::numeric_limits<int>::max()))
            return false;
    }
    return true;
}

bool MLinearSystem::columnOf(const MVariableList& vars, size_t& column) const
{
    // A term without letters belongs to the last column, whose index equals the number of letters.
    if (vars.count() == 0) {
        column = size_t(m_letters.size());
        return true;
    }
    if (vars.count() != 1)
        return false;
    const MVariableEntry& v = vars.entryAt(0);
    const int index = m_letters.indexOf(v.symbol());
    if (v.hasSubscript() || v.exponent() != 1 || index < 0)
        return false;
    column = size_t(index);
    return true;
}

bool MLinearSystem::addEquation(const MExpression& left, const MExpression& right)
{
    if (m_refused)
        return false;
    // Integer multiples of the letters and integers, the equations the topics write, are read
    // straight off their terms: their expanded difference is the same row, collected.
    {
        // This row lives only in the inner block, so one left half-written by a failed quick
        // reading is dropped and the general reading starts from a fresh row.
        Row row(size_t(m_letters.size()) + 1);
        if (readIntegerTerms(left, false, row) && readIntegerTerms(right, true, row)) {
            m_rows.push_back(std::move(row));
            return true;
        }
    }
    // Set before the general reading so that every early return leaves the system refused; it is
    // cleared only once the row is stored.
    m_refused = true;
    MExpression d = left - right;
    // Done before the expansion, so that like terms are collected as fractions and not as
    // decimals.
    makeDecimalsExact(d);
    d.transform(MTransformOp::ExpandedForm);
    if (!d.isValid())
        return false;
    // One common denominator: a constant one does not change where the numerator is 0.
    if (d.kind() == MExpression::Quotient && d.childCount() == 2) {
        Fraction denominator;
        if (!readConstant(*d.child(1), denominator) || isZero(denominator.numerator))
            return false;
        // The numerator is copied out first because it is a child of d, which the assignment
        // replaces.
        MExpression numerator(*d.child(0));
        d = std::move(numerator);
    }
    Row row(size_t(m_letters.size()) + 1);
    const int terms = d.kind() == MExpression::Sum ? d.childCount() : 1;
    for (int i = 0; i < terms; ++i) {
        const MExpression& t = d.kind() == MExpression::Sum ? *d.child(i) : d;
        if (t.kind() != MExpression::TermLeaf)
            return false;
        const MVariableList& vars = t.term().variables();
        size_t column = 0;
        Fraction c;
        // The coefficient is wrapped alone in a term so readConstant can judge it, while columnOf
        // judges the letters.
        if (!readConstant(MExpression(MTerm(t.term().coefficientRef())), c) || !columnOf(vars, column))
            return false;
        // The constant moves to the right side.
        if (vars.count() == 0)
            c.numerator = -c.numerator;
        // Added rather than assigned, so several terms falling in the same column accumulate.
        if (!add(row[column], c, row[column]))
            return false;
    }
    m_rows.push_back(std::move(row));
    m_refused = false;
    return true;
}

MExpression MLinearSystem::toExpression(const Fraction& f)
{
    if (f.denominator == 1 && f.numerator >= std::numeric_limits<int>::min()
        && f.numerator <= std::numeric_limits<int>::max())
        return MExpression(int(f.numerator));
    // The casts to int need a value already accepted by the fits test in solve; a larger one would
    // be cut off.
    MExpression e = MExpression(MTerm(MNumber(int(f.numerator), int(f.denominator), false, false)));
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

// For x + y = 3 and x - y = 1, the first pivot turns the second row into -2y = -2. Dividing by -2
// gives y = 1, and clearing y from the first row leaves x = 2.
MLinearSystem::Outcome MLinearSystem::solve(std::vector<MExpression>& values) const
{
    values.clear();
    m_free.clear();
    if (m_refused)
        return Refused;
    const int n = m_letters.size();
    std::vector<Row> rows = m_rows;
    std::vector<int> pivotColumn;
    int r = 0;
    for (int col = 0; col < n && r < int(rows.size()); ++col) {
        // The first non-zero entry will do as pivot: the arithmetic is exact, so its size has no
        // effect on accuracy.
        int pivot = -1;
        for (int i = r; i < int(rows.size()); ++i) {
            if (!isZero(rows[size_t(i)][size_t(col)].numerator)) {
                pivot = i;
                break;
            }
        }
        // A column without a pivot leaves r unchanged, so the same row is tried for the next
        // letter, and this letter becomes free.
        if (pivot < 0)
            continue;
        std::swap(rows[size_t(r)], rows[size_t(pivot)]);
        Row& p = rows[size_t(r)];
        // Copied, because the loop overwrites this very entry with 1 while the remaining entries
        // still need the old value.
        const Fraction lead = p[size_t(col)];
        for (Fraction& f : p)
            if (!divide(f, lead, f))
                return Refused;
        // Rows above the pivot are cleared as well as those below, so no back substitution is
        // needed.
        for (int i = 0; i < int(rows.size()); ++i) {
            if (i == r || isZero(rows[size_t(i)][size_t(col)].numerator))
                continue;
            Row& other = rows[size_t(i)];
            // Also a copy, since the entry it comes from becomes 0 partway through the row.
            const Fraction factor = other[size_t(col)];
            for (size_t j = 0; j < other.size(); ++j) {
                Fraction product;
                if (!multiply(factor, p[j], product))
                    return Refused;
                product.numerator = -product.numerator;
                if (!add(other[j], product, other[j]))
                    return Refused;
            }
        }
        // Entry i of pivotColumn names the letter that row i solves for; the loop building the
        // values relies on this pairing.
        pivotColumn.push_back(col);
        ++r;
    }
    // A row 0 = c with c not 0: the equations contradict each other.
    for (size_t i = size_t(r); i < rows.size(); ++i)
        if (!isZero(rows[i][size_t(n)].numerator))
            return NoSolution;

    // Every number of the answer must be an exact 32-bit fraction.
    const auto fits = [](const Fraction& f) {
        return f.numerator >= std::numeric_limits<int>::min()
            && f.numerator <= std::numeric_limits<int>::max()
            && f.denominator <= std::numeric_limits<int>::max();
    };
    std::vector<bool> isPivot(size_t(n), false);
    for (const int c : pivotColumn)
        isPivot[size_t(c)] = true;
    for (int c = 0; c < n; ++c)
        if (!isPivot[size_t(c)])
            m_free.append(m_letters.at(c));

    std::vector<MExpression> out(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        if (!isPivot[size_t(c)])
            out[size_t(c)] = MExpression(MTerm(m_letters.at(c), 1));
    // Each pivot row gives its letter as the constant minus the free terms: x + 2y = 5 with y free
    // becomes x = 5 + (-2)y.
    for (size_t i = 0; i < pivotColumn.size(); ++i) {
        const Row& row = rows[i];
        if (!fits(row[size_t(n)]))
            return Refused;
        MExpression value = toExpression(row[size_t(n)]);
        for (int c = 0; c < n; ++c) {
            if (isPivot[size_t(c)] || isZero(row[size_t(c)].numerator))
                continue;
            Fraction minus = row[size_t(c)];
            minus.numerator = -minus.numerator;
            // Tested after the negation, because -2147483648 fits in 32 bits but its opposite does
            // not.
            if (!fits(minus))
                return Refused;
            value = value + toExpression(minus) * MExpression(MTerm(m_letters.at(c), 1));
        }
        value.transform(MTransformOp::ExpandedForm);
        if (!value.isValid())
            return Refused;
        out[size_t(pivotColumn[i])] = std::move(value);
    }
    // Handed over only when every letter has a value, so a refusal midway leaves values empty.
    values = std::move(out);
    return m_free.isEmpty() ? OneSolution : InfinitelyMany;
}
