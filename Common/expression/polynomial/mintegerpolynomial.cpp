/*
 * Factors polynomials in one variable with int coefficients, stored lowest power first. The
 * extract methods divide the polynomial in place and hand back or append each factor as a new
 * object, so the factors times what is left in the object equal the original; the caller must
 * collect that remainder. factor() runs the steps in order: content, a split by substitution for
 * a·x^2h + b·x^h + c, then linear and quadratic searches. Arithmetic is done in 64 bits or wider
 * and range-checked before it is narrowed to int, and a polynomial without coefficients stands for
 * input that could not be read.
 */
#include "expression/polynomial/mintegerpolynomial.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/clists.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>

namespace {

using i64 = std::int64_t;

bool inRange(i64 v)
{
    // The range is symmetric, so a value that passes can be negated and still pass.
    return v >= -MIntegerPolynomial::kRange && v <= MIntegerPolynomial::kRange;
}

// Each candidate test walks the coefficients, so the work of a search grows with the degree too:
// a thousand-term polynomial must not get the candidate count a quadratic gets.
bool searchTooLong(i64 candidates, int degree)
{
    // Up to degree 3 the plain count decides. Beyond that the second test is stricter: at degree 7
    // each candidate costs 8 coefficients, so only half of kSearchLimit candidates are allowed.
    return candidates > MIntegerPolynomial::kSearchLimit
        || candidates * (static_cast<i64>(degree) + 1) > MIntegerPolynomial::kSearchLimit * 4;
}

} // namespace

// count is the number of coefficients, not the degree: 4 gives a zero polynomial with m_degree 3.
// The degree is not trimmed here, so the caller has to fill the top slot itself, as extractContent
// does.
MIntegerPolynomial::MIntegerPolynomial(int count)
{
    if (count <= 0)
        return;
    m_coefficients.assign(static_cast<size_t>(count), 0);
    m_degree = count - 1;
}

// Arguments run from the highest power down while storage runs up, hence the reversed list. The
// degree skips leading zeros, so (0, 5) is the constant 5 of degree 0.
MIntegerPolynomial::MIntegerPolynomial(int a, int b)
    : m_coefficients {b, a}
    , m_degree(a != 0 ? 1 : 0)
{
}

MIntegerPolynomial::MIntegerPolynomial(int a, int b, int c)
    : m_coefficients {c, b, a}
    , m_degree(a != 0  ? 2
              : b != 0 ? 1
                       : 0)
{
}

MIntegerPolynomial::MIntegerPolynomial(int a, int b, int c, int d)
    : m_coefficients {d, c, b, a}
    , m_degree(a != 0  ? 3
              : b != 0 ? 2
              : c != 0 ? 1
                       : 0)
{
}

// Takes the coefficients lowest power first. The degree is read from the member because the
// parameter has already been moved from, which relies on m_coefficients being declared before
// m_degree.
MIntegerPolynomial::MIntegerPolynomial(std::vector<int> coefficients)
    : m_coefficients(std::move(coefficients))
    , m_degree(static_cast<int>(m_coefficients.size()) - 1)
{
    trim();
}

// Reads a sum of terms, or a single term when minTerms allows it. The first pass checks each term
// and finds the highest power, the second adds up like powers: 3x² + x² - 1 becomes {-1, 0, 4}.
// Members are assigned at the very end, so every early return leaves the coefficients empty.
MIntegerPolynomial::MIntegerPolynomial(const MExpression& e, int minTerms)
{
    std::vector<const MExpression*> terms;
    if (e.kind() == MExpression::Sum && e.childCount() >= minTerms) {
        for (int i = 0; i < e.childCount(); ++i)
            terms.push_back(e.child(i));
    } else if (e.kind() == MExpression::TermLeaf && minTerms <= 1) {
        terms.push_back(&e);
    } else {
        return;
    }
    QByteArray letters;
    int top = 0;
    for (const MExpression* t : terms) {
        if (t->kind() != MExpression::TermLeaf)
            return;
        const MTerm& term = t->term();
        const MNumber& k = term.coefficientRef();
        if (k.kind() != MNumber::Integer || k.isImaginary() || term.isImaginary())
            return;
        for (const char symbol : term.symbols())
            if (!letters.contains(symbol))
                letters.append(symbol);
        const int power = term.degree(false);
        // A negative power has no slot, and the upper limit bounds the dense array allocated
        // below.
        if (power < 0 || power > kMaxDegree)
            return;
        top = std::max(top, power);
    }
    // Two different letters are refused; no letter at all is fine and gives a constant.
    if (letters.size() > 1)
        return;
    std::vector<i64> sums(static_cast<size_t>(top) + 1, 0);
    for (const MExpression* t : terms) {
        const int k = t->term().coefficientRef().integer();
        i64& slot = sums[static_cast<size_t>(t->term().degree(false))];
        slot += k;
        // Checked after each addition, so a running sum that leaves the range is refused even if a
        // later term would bring it back.
        if (!inRange(slot))
            return;
    }
    m_coefficients.assign(sums.begin(), sums.end());
    m_degree = top;
}

// Lowers the degree past leading zeros but stops at 0, so the zero polynomial has degree 0. The
// vector keeps its size and may be longer than m_degree + 1.
void MIntegerPolynomial::trim()
{
    while (m_degree > 0 && m_coefficients[static_cast<size_t>(m_degree)] == 0)
        --m_degree;
}

int MIntegerPolynomial::termCount() const
{
    int count = 0;
    for (int i = 0; i <= m_degree; ++i)
        count += m_coefficients[static_cast<size_t>(i)] != 0 ? 1 : 0;
    return count;
}

// Powers outside 0..m_degree read as 0, which lets callers index past the end, as the shift in
// extractContent does.
int MIntegerPolynomial::coefficient(int power) const
{
    return power >= 0 && power <= m_degree ? m_coefficients[static_cast<size_t>(power)] : 0;
}

void MIntegerPolynomial::setCoefficient(int power, int value)
{
    if (power < 0)
        return;
    if (power >= static_cast<int>(m_coefficients.size()))
        m_coefficients.resize(static_cast<size_t>(power) + 1, 0);
    if (power > m_degree) {
        // The slots between the old degree and the new one become visible now, so they must be
        // zero.
        for (int i = m_degree + 1; i <= power; ++i)
            m_coefficients[static_cast<size_t>(i)] = 0;
        m_degree = power;
    }
    m_coefficients[static_cast<size_t>(power)] = value;
    // Writing 0 to the top power lowers the degree to the next nonzero coefficient.
    trim();
}

// INT_MIN has no int negative. All coefficients are checked before the first is changed, so false
// means the polynomial is untouched.
bool MIntegerPolynomial::negate()
{
    for (int i = 0; i <= m_degree; ++i)
        if (m_coefficients[static_cast<size_t>(i)] == INT_MIN)
            return false;
    for (int i = 0; i <= m_degree; ++i)
        m_coefficients[static_cast<size_t>(i)] = -m_coefficients[static_cast<size_t>(i)];
    return true;
}

// Strict on both sides: a bound of 10 accepts -9 to 9.
bool MIntegerPolynomial::coefficientsBelow(int bound) const
{
    for (int i = 0; i <= m_degree; ++i) {
        const int c = m_coefficients[static_cast<size_t>(i)];
        if (!(c > -bound && c < bound))
            return false;
    }
    return true;
}

// Horner's scheme: 2x² - 3x + 1 at 2 runs through 2, 1, 3. It fails when any intermediate value
// leaves the range, even if the result would fit, and then leaves out unwritten.
bool MIntegerPolynomial::evaluate(int x, int& out) const
{
    if (!isValid())
        return false;
    i64 value = coefficient(m_degree);
    if (!inRange(value))
        return false;
    for (int i = m_degree - 1; i >= 0; --i) {
        // |value|, |x| < 2^31, so the product fits in 64 bits before the range check.
        value = value * x + coefficient(i);
        if (!inRange(value))
            return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Tests the divisor a·x - b, so b has the sign of the root b/a. Synthetic division must stay
// integral at every step: for 6x² - x - 2 with a = 3, b = 2, q is 6/3 = 2, then (2·2 - 1)/3 = 1,
// and the remainder 2·1 - 2 is 0.
bool MIntegerPolynomial::hasLinearFactor(int a, int b) const
{
    if (a == 0 || !isValid() || m_degree < 1)
        return false;
    const i64 lc = coefficient(m_degree);
    if (lc % a != 0)
        return false;
    i64 q = lc / a;
    if (!inRange(q))
        return false;
    for (int i = m_degree - 1; i >= 1; --i) {
        const i64 t = static_cast<i64>(b) * q + coefficient(i);
        if (t % a != 0 || !inRange(t / a))
            return false;
        q = t / a;
    }
    return static_cast<i64>(b) * q + coefficient(0) == 0;
}

// Divides by x - r and returns that factor, owned by the caller; on nullptr nothing has changed,
// since the root is proved before any write.
MIntegerPolynomial* MIntegerPolynomial::divideByRoot(int r)
{
    int value = 0;
    if (!isValid() || m_degree == 0 || !inRange(r) || !evaluate(r, value) || value != 0)
        return nullptr;
    // The running Horner values are the quotient's coefficients, all range-checked by evaluate.
    std::vector<int> quotient(static_cast<size_t>(m_degree), 0);
    i64 carry = 0;
    // For x² - 5x + 6 and r = 2 the carry is 1, then -3, which gives the quotient x - 3.
    for (int i = m_degree; i >= 1; --i) {
        carry = carry * r + coefficient(i);
        quotient[static_cast<size_t>(i - 1)] = static_cast<int>(carry);
    }
    for (int i = 0; i < m_degree; ++i)
        m_coefficients[static_cast<size_t>(i)] = quotient[static_cast<size_t>(i)];
    m_coefficients[static_cast<size_t>(m_degree)] = 0;
    --m_degree;
    return new MIntegerPolynomial(1, -r);
}

// As in hasLinearFactor, the divisor is a·x - b, and b is the numerator of the root. The division
// is tested in full first, so a failed attempt leaves the polynomial as it was.
MIntegerPolynomial* MIntegerPolynomial::extractLinearFactor(int a, int b)
{
    if (a == 1)
        return divideByRoot(b);
    if (a == 0 || !isValid() || m_degree == 0 || !inRange(b) || !hasLinearFactor(a, b))
        return nullptr;
    std::vector<int> quotient(static_cast<size_t>(m_degree), 0);
    i64 q = coefficient(m_degree) / a;
    quotient[static_cast<size_t>(m_degree - 1)] = static_cast<int>(q);
    for (int i = m_degree - 1; i >= 1; --i) {
        const i64 t = static_cast<i64>(b) * q + coefficient(i);
        q = t / a;
        // hasLinearFactor has already run this same recurrence; the two must be changed together.
        assert(t % a == 0 && inRange(q));
        quotient[static_cast<size_t>(i - 1)] = static_cast<int>(q);
    }
    for (int i = 0; i < m_degree; ++i)
        m_coefficients[static_cast<size_t>(i)] = quotient[static_cast<size_t>(i)];
    m_coefficients[static_cast<size_t>(m_degree)] = 0;
    --m_degree;
    return new MIntegerPolynomial(a, -b);
}

namespace {

// Long division by a·x² + b·x + c; the quotient, or empty when it is not exact or leaves the range.
std::vector<int> quadraticQuotient(const MIntegerPolynomial& p, i64 a, i64 b, i64 c)
{
    // Callers guarantee degree 2 or more and a nonzero a. An exact quotient has n - 1 entries, at
    // least one, so an empty result can't be mistaken for it.
    const int n = p.degree();
    std::vector<i64> work(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        work[static_cast<size_t>(i)] = p.coefficient(i);
    std::vector<int> quotient(static_cast<size_t>(n) - 1, 0);
    // x⁴ + 4 by x² + 2x + 2 gives q = 1, -2, 2 and leaves work[1] = work[0] = 0, so the quotient
    // is x² - 2x + 2. The range check in each step keeps the next products within 64 bits.
    for (int k = n; k >= 2; --k) {
        const i64 top = work[static_cast<size_t>(k)];
        if (top % a != 0 || !inRange(top / a))
            return {};
        const i64 q = top / a;
        quotient[static_cast<size_t>(k - 2)] = static_cast<int>(q);
        work[static_cast<size_t>(k - 1)] -= b * q;
        work[static_cast<size_t>(k - 2)] -= c * q;
        if (!inRange(work[static_cast<size_t>(k - 1)]) || !inRange(work[static_cast<size_t>(k - 2)]))
            return {};
    }
    if (work[1] != 0 || work[0] != 0)
        return {};
    return quotient;
}

} // namespace

bool MIntegerPolynomial::hasQuadraticFactor(int a, int b, int c) const
{
    if (!isValid() || m_degree <= 1)
        return false;
    // With a = 0 the divisor is b·x + c, whose root side is -c; the range test keeps that negation
    // valid.
    if (a == 0)
        return inRange(c) && hasLinearFactor(b, -c);
    return !quadraticQuotient(*this, a, b, c).empty();
}

MIntegerPolynomial* MIntegerPolynomial::extractQuadraticFactor(int a, int b, int c)
{
    // Handled before the degree test, unlike in hasQuadraticFactor, so a linear divisor can also
    // be taken from a polynomial of degree 1.
    if (a == 0)
        return inRange(c) ? extractLinearFactor(b, -c) : nullptr;
    if (!isValid() || m_degree <= 1)
        return nullptr;
    const std::vector<int> quotient = quadraticQuotient(*this, a, b, c);
    if (quotient.empty())
        return nullptr;
    for (int i = 0; i <= m_degree; ++i)
        m_coefficients[static_cast<size_t>(i)] = i < m_degree - 1 ? quotient[static_cast<size_t>(i)] : 0;
    m_degree -= 2;
    return new MIntegerPolynomial(a, b, c);
}

// Ascending order from one pass up to the square root: 12 collects 1, 2, 3 and 12, 6, 4, and the
// second list is appended reversed. A square root is listed once, and 0 gives an empty list.
std::vector<std::int64_t> MIntegerPolynomial::positiveDivisors(std::int64_t n)
{
    const i64 m = n < 0 ? -n : n;
    std::vector<i64> low;
    std::vector<i64> high;
    for (i64 d = 1; d * d <= m; ++d) {
        if (m % d != 0)
            continue;
        low.push_back(d);
        if (d != m / d)
            high.push_back(m / d);
    }
    low.insert(low.end(), high.rbegin(), high.rend());
    return low;
}

// All positive divisors come first, then their negatives in the same order.
std::vector<std::int64_t> MIntegerPolynomial::signedDivisors(std::int64_t n)
{
    std::vector<i64> list = positiveDivisors(n);
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
        list.push_back(-list[i]);
    return list;
}

// Takes out c·x^j, the positive gcd of the coefficients times the lowest power present: 6x⁴ - 4x²
// gives 2x² and leaves 3x² - 2. A constant term of ±1 rules out both parts at once, and a single
// term is left whole.
bool MIntegerPolynomial::extractContent(CPtrList& factors)
{
    if (!isValid() || m_degree == 0 || coefficient(0) == 1 || coefficient(0) == -1 || termCount() <= 1)
        return false;
    int c = 0;
    for (int i = m_degree; i >= 0; --i) {
        const int k = coefficient(i);
        if (k == 0)
            continue;
        c = c == 0 ? (k == INT_MIN ? 0 : std::abs(k)) : gcd(c, k);
        if (c == 0) // INT_MIN leading: no positive int content to speak of
            return false;
        if (c == 1)
            break;
    }
    int j = 0;
    while (j < m_degree && coefficient(j) == 0)
        ++j;
    if (c == 1 && j == 0)
        return false;
    auto* monomial = new MIntegerPolynomial(j + 1);
    monomial->m_coefficients[static_cast<size_t>(j)] = c;
    factors.append(monomial);
    // Shifts down by j while dividing. Going upwards reads each slot before it is overwritten, and
    // m_degree must keep its old value until the loop ends because coefficient() checks against
    // it.
    for (int i = 0; i <= m_degree; ++i)
        m_coefficients[static_cast<size_t>(i)] = i + j <= m_degree ? coefficient(i + j) / c : 0;
    m_degree -= j;
    return true;
}

// Tries q·x - p with q dividing the leading coefficient and p the constant term, as the rational
// root theorem requires. A zero constant yields no candidates, so the content has to come out
// first. False means there are no real roots or the search was too long.
bool MIntegerPolynomial::extractLinearFactors(CPtrList& factors)
{
    if (!isValid() || m_degree <= 1)
        return true;
    if (m_degree == 2) {
        // 4·a·c can reach 2^64, too much for 64 bits.
        const __int128 a = coefficient(2), b = coefficient(1), c = coefficient(0);
        if (b * b - 4 * a * c < 0)
            return false;
    }
    // The lists stay valid while the polynomial shrinks: the end coefficients of a quotient divide
    // the original ones.
    const std::vector<i64> qs = positiveDivisors(coefficient(m_degree));
    const std::vector<i64> ps = positiveDivisors(coefficient(0));
    if (searchTooLong(static_cast<i64>(qs.size()) * static_cast<i64>(ps.size()) * 2, m_degree))
        return false;
    // A quadratic with all coefficients positive has no positive root.
    const bool skipPositive = m_degree == 2 && coefficient(0) > 0 && coefficient(1) > 0 && coefficient(2) > 0;
    for (int sign = skipPositive ? -1 : 1; sign >= -1; sign -= 2) {
        for (const i64 q : qs) {
            for (auto p = ps.rbegin(); p != ps.rend(); ++p) {
                const i64 root = sign * *p;
                if (!inRange(q) || !inRange(root))
                    continue;
                // Repeats the same candidate for multiple roots. Once degree 1 is reached, the
                // remainder is itself the last linear factor and stays in the object.
                while (MIntegerPolynomial* f
                    = extractLinearFactor(static_cast<int>(q), static_cast<int>(root))) {
                    factors.append(f);
                    if (m_degree < 2)
                        return true;
                }
            }
        }
    }
    return true;
}

// Kronecker's method: a factor αx² + βx + γ takes values at -1, 0 and 1 that divide the
// polynomial's own values there. Each triple of divisors w, γ, v fixes one candidate. If one of
// the three values is 0 its divisor list is empty and nothing is found, so linear factors should
// be removed first.
bool MIntegerPolynomial::extractQuadraticFactors(CPtrList& factors, int allowMiddleTerm)
{
    if (!isValid() || m_degree < 3)
        return true;
    int atMinusOne = 0;
    int atOne = 0;
    if (!evaluate(-1, atMinusOne) || !evaluate(1, atOne))
        return false;
    // Positive divisors suffice at -1, since flipping the sign of a factor flips its value there.
    const std::vector<i64> ws = positiveDivisors(atMinusOne);
    const std::vector<i64> gs = signedDivisors(coefficient(0));
    const std::vector<i64> vs = signedDivisors(atOne);
    if (searchTooLong(static_cast<i64>(ws.size()) * static_cast<i64>(gs.size()) * static_cast<i64>(vs.size()),
            m_degree))
        return false;
    for (const i64 w : ws) {
        for (const i64 gamma : gs) {
            for (const i64 v : vs) {
                // From w = α - β + γ and v = α + β + γ: α = (w + v)/2 - γ and β = (v - w)/2. For
                // x⁴ + 4, w = 1, γ = 2, v = 5 give x² + 2x + 2.
                const i64 twiceA = 2 * gamma - w - v;
                if (twiceA == 0 || twiceA % 2 != 0)
                    continue;
                const i64 alpha = -twiceA / 2;
                if (!inRange(alpha) || coefficient(m_degree) % alpha != 0)
                    continue;
                // v = w means β = 0, so without middle terms just αx² + γ is tried.
                if (allowMiddleTerm == 0 && v != w)
                    continue;
                if ((w - v) % 2 != 0)
                    continue;
                const i64 beta = (v - w) / 2;
                if (!inRange(beta) || !inRange(gamma))
                    continue;
                while (MIntegerPolynomial* f = extractQuadraticFactor(
                           static_cast<int>(alpha), static_cast<int>(beta), static_cast<int>(gamma))) {
                    factors.append(f);
                    if (m_degree < 3)
                        return true;
                }
            }
        }
    }
    return true;
}

namespace {

void deleteAll(CPtrList& list)
{
    while (!list.isEmpty())
        delete static_cast<MIntegerPolynomial*>(list.takeFirst());
}

// r1·x^half + r0.
MIntegerPolynomial* spread(int r1, int r0, int half)
{
    // Starts as the zero polynomial with degree 0; setting the x^half coefficient raises the
    // degree.
    auto* p = new MIntegerPolynomial(std::vector<int>(static_cast<size_t>(half) + 1, 0));
    p->setCoefficient(half, r1);
    p->setCoefficient(0, r0);
    return p;
}

} // namespace

// Substitutes y = x^(n/2) and splits the quadratic in y: x⁴ - 5x² + 4 becomes (y - 4)(y - 1), and
// then x² - 4 and x² - 1 are factored in turn. The search works on a copy, so false leaves both
// this polynomial and factors unchanged.
bool MIntegerPolynomial::factorQuadraticInForm(CPtrList& factors, int coefficientBound, int allowMiddleTerm)
{
    const int n = m_degree;
    if (!isValid() || n < 4 || n % 2 != 0)
        return false;
    const int half = n / 2;
    for (int i = 1; i < n; ++i)
        if (i != half && coefficient(i) != 0)
            return false;
    MIntegerPolynomial q(coefficient(n), coefficient(half), coefficient(0));
    CPtrList found;
    q.extractContent(found);
    if (q.degree() >= 2 && (coefficientBound <= 0 || q.coefficientsBelow(coefficientBound))) {
        q.factorQuadraticInForm(found, coefficientBound, allowMiddleTerm);
        q.extractLinearFactors(found);
        q.extractQuadraticFactors(found, allowMiddleTerm);
    }
    // The content comes out as a constant or c·y; the first factor in y carries the split.
    MIntegerPolynomial* first = nullptr;
    for (ListPosition pos = found.headPosition(); pos;) {
        auto* f = static_cast<MIntegerPolynomial*>(found.nextValue(pos));
        if (f->degree() == 1) {
            first = f;
            break;
        }
    }
    // A split needs two linear pieces in y: one found and one left over in q.
    if (!first || q.degree() != 1) {
        deleteAll(found);
        return false;
    }
    // A constant content goes straight to the caller's list, while first is kept alive until its
    // coefficients have been read below.
    while (!found.isEmpty()) {
        auto* f = static_cast<MIntegerPolynomial*>(found.takeFirst());
        if (f->degree() == 0)
            factors.append(f);
        else if (f != first)
            delete f; // cannot happen: the search stops once y is linear
    }
    MIntegerPolynomial* parts[2] = {spread(first->coefficient(1), first->coefficient(0), half),
        spread(q.coefficient(1), q.coefficient(0), half)};
    delete first;
    for (MIntegerPolynomial* part : parts) {
        part->factor(factors, coefficientBound, allowMiddleTerm);
        // A constant left over is 1 unless a sign stayed behind; keep it then so nothing is lost.
        if (part->degree() >= 1 || part->coefficient(0) != 1)
            factors.append(part);
        else
            delete part;
    }
    // Everything has moved into factors, so the remainder becomes 1.
    m_coefficients.assign(m_coefficients.size(), 0);
    m_coefficients[0] = 1;
    m_degree = 0;
    return true;
}

// Appends the factors found and leaves the rest in the object: 2x³ - 2x appends 2x and x - 1 and
// leaves x + 1. A bound of 0 or less means no limit; otherwise larger coefficients stop the work
// after the content. A search that gives up just leaves a bigger remainder, and the return value
// is true in every case.
bool MIntegerPolynomial::factor(CPtrList& factors, int coefficientBound, int allowMiddleTerm)
{
    if (!isValid())
        return true;
    extractContent(factors);
    if (termCount() < 2)
        return true;
    // When the substitution succeeds it has done the whole job, so the direct searches run only if
    // it returns false.
    if (m_degree > 1 && (coefficientBound <= 0 || coefficientsBelow(coefficientBound))
        && !factorQuadraticInForm(factors, coefficientBound, allowMiddleTerm)) {
        extractLinearFactors(factors);
        extractQuadraticFactors(factors, allowMiddleTerm);
    }
    return true;
}

// No factors give the constant 1, and a single factor is returned as the same object, without a
// product around it.
MExpression* productOfFactors(const MPointerArray<MExpression>& factors)
{
    if (factors.count() == 0)
        return new MExpression(1);
    if (factors.count() == 1)
        return factors.at(0);
    auto* product = new MExpression();
    product->setKind(MExpression::Product);
    for (int i = 0; i < factors.count(); ++i)
        product->appendChild(factors.at(i));
    product->markRaw();
    return product;
}
