/*
 * Draws two or three polynomials, joins them by plus or minus and offers the simplified result
 * with four wrong ones. The polynomials take their monomials from one shared pool, which is what
 * gives them like terms to combine. Whether two expressions are equal is decided by their values
 * at two fixed points, both for checking the answer and for keeping the choices different.
 * buildTermPool sets the letters m_x and m_y that these evaluations read, so it runs before the
 * problem is built. Wrong choices are sign mistakes first, then results with stray terms.
 */
#include "maddpolynomialgenerator.h"

#include "expression/mrandomexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "values/mnumber.h"
#include "values/mterm.h"

#include <algorithm>
#include <cmath>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MAddPolynomialGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 110;
constexpr int kProblemDraws = 200;
constexpr int kChoiceDraws = 2000;
constexpr int kPoolDraws = 1000;

// Two points at which no two different polynomials of this topic agree by chance.
bool valuesAt(const MExpression& e, const MExpression& x, const MExpression& y, double out[2])
{
    // The points are fixed, so the values of different expressions can be compared with one
    // another later.
    const double xs[] = {1.37, -0.71};
    const double ys[] = {0.53, 1.91};
    for (int i = 0; i < 2; ++i) {
        MExpression at = e;
        // In a one-letter problem y is the constant 1, has no letter, and its substitution is
        // skipped.
        if (const char letter = x.singleVariable())
            at.substitute(letter, MExpression(xs[i]), false);
        if (const char letter = y.singleVariable())
            at.substitute(letter, MExpression(ys[i]), false);
        if (!at.evaluate(out[i]) || !std::isfinite(out[i]))
            return false;
    }
    return true;
}

bool sameValues(const double a[2], const double b[2])
{
    // The tolerance is relative with a floor: 1e-7 for values up to 1 in size, but 5e-4 for a
    // value of 5000.
    for (int i = 0; i < 2; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-7 * std::max(1.0, std::fabs(a[i])))
            return false;
    return true;
}

// The terms of a flat sum (a single term is its own list).
std::vector<MExpression> termsOf(const MExpression& p)
{
    std::vector<MExpression> terms;
    if (p.kind() == MExpression::Sum)
        for (int i = 0; i < p.childCount(); ++i)
            terms.push_back(*p.child(i));
    else
        terms.push_back(p);
    return terms;
}

MExpression sumOf(const std::vector<MExpression>& terms)
{
    // Needs at least one term; the callers test for an empty list before they come here.
    MExpression s = terms.front();
    for (size_t i = 1; i < terms.size(); ++i)
        s += terms[i];
    return s;
}

// Sums of decimals in doubles leave noise (10.7 - 10.4 + 0.7 printed as "1y^2"): every decimal
// coefficient is rounded to the millionths the drawn numbers cannot go below, and a term that
// rounds to 0 is dropped.
void roundDecimalCoefficients(MExpression& e)
{
    // Stays false for polynomials without decimal coefficients, which are then left untouched
    // instead of being rebuilt.
    bool changed = false;
    std::vector<MExpression> kept;
    for (MExpression t : termsOf(e)) {
        if (t.kind() == MExpression::TermLeaf && t.term().coefficientRef().kind() == MNumber::Real) {
            const double v = std::round(t.term().coefficientRef().value() * 1e6) / 1e6;
            MTerm term = t.term();
            term.setCoefficient(MNumber(v));
            t.setTerm(term);
            changed = true;
            // The exact comparison works because the value has been rounded: a remainder such as
            // 1e-16 has become 0 by now.
            if (v == 0)
                continue;
        }
        kept.push_back(t);
    }
    if (!changed)
        return;
    // If all terms cancelled there is nothing to add up, and the result is the number 0.
    e = kept.empty() ? MExpression(0) : sumOf(kept);
    e.transform(MTransformOp::TidyLeaves);
}

} // namespace

MAddPolynomialGenerator::MAddPolynomialGenerator()
{
    setStandardDirections("Simplify each expression.");
    setDescription("Adding and Subtracting Polynomials");
}

CString MAddPolynomialGenerator::directionsFor(int operations)
{
    switch (operations) {
    case AdditionOnly:
        return "Simplify each sum.";
    case SubtractionOnly:
        return "Simplify each difference.";
    default:
        return "Simplify each expression.";
    }
}

CString MAddPolynomialGenerator::descriptionFor(int operations, int numberFormat)
{
    CString d = operations == AdditionOnly ? "Adding Polynomials"
        : operations == SubtractionOnly    ? "Subtracting Polynomials"
                                           : "Adding + Subtracting Polynomials";
    d += numberFormat == 1  ? " Containing Fractions"
        : numberFormat == 2 ? " Containing Decimals"
                            : " Containing Integers";
    return d;
}

const char* MAddPolynomialGenerator::instructionFor(int operations)
{
    return operations == AdditionOnly ? "Add: " : operations == SubtractionOnly ? "Subtract: " : "Simplify: ";
}

// Brings the answer and the wrong choices into the same written form, so that none stands out by
// its style. Like terms are merged first, rounding then removes those that were mere noise, and
// only the terms left are sorted; mixed numbers are made at the end, when the coefficients are
// final.
MExpression MAddPolynomialGenerator::simplified(const MExpression& e)
{
    MExpression a = e;
    a.transform(MTransformOp::ExpandedFormWithDivision);
    roundDecimalCoefficients(a);
    a.sortByDegree();
    a.splitConstantDenominators(false);
    a.makeMixedNumbers(100);
    return a;
}

// Chooses how many different monomials the polynomials share; the fewer there are, the more like
// terms meet. The settings are stored as offsets: 0 means two terms for the first two polynomials,
// none for the third, and degree 3.
int MAddPolynomialGenerator::termPoolSize() const
{
    const int t1 = m_nTerms1 + 2;
    const int t2 = m_nTerms2 + 2;
    const int t3 = m_nTerms3 > 0 ? m_nTerms3 + 1 : 0;
    const int d = m_nMaxDegree + 3;
    // With two monomials both polynomials have the same ones; with three, two pairs still have at
    // least one in common.
    if (t1 == 2 && t2 == 2 && t3 == 0)
        return percentChance(75) ? 2 : 3;
    // The second chance applies to the remaining 60 %, so sizes 2, 3 and 4 come at about 40, 40
    // and 20 %. Even with four monomials, three pairs cannot all be disjoint.
    if (t1 == 2 && t2 == 2 && t3 == 2)
        return percentChance(40) ? 2 : percentChance(67) ? 3 : 4;
    if (t1 + t2 == 5 && t3 == 0)
        return 3;
    if (t1 == 3 && t2 == 3 && t3 == 0)
        return randomInt(3, 4);
    // The longest polynomial needs this many different monomials. With one letter the pool cannot
    // exceed d + 1, the number of powers from 0 to d: four for degree 3.
    const int m = std::max({t1, t2, t3});
    return m_bTwoVariables ? randomInt(m, t1 + t2 + t3 - 3) : randomInt(m, d + 1);
}

void MAddPolynomialGenerator::buildTermPool(std::vector<MExpression>& pool)
{
    const int k = termPoolSize();
    const int d = m_nMaxDegree + 3;
    pool.clear();
    if (m_bTwoVariables) {
        randomVariablePair(m_x, m_y);
    } else {
        m_x = randomVariableExpression();
        // A constant in place of the second letter lets the evaluation code treat both cases
        // alike.
        m_y = MExpression(1);
    }
    if (!m_bTwoVariables) {
        std::vector<int> exponents;
        for (int e = 0; e <= d; ++e)
            exponents.push_back(e);
        // A full shuffle of the exponents 0 to d; taking the first k then gives different powers
        // without any redraws.
        for (int i = 0; i < d; ++i)
            std::swap(exponents[size_t(i)], exponents[size_t(randomInt(i, d))]);
        for (int i = 0; i < k; ++i) {
            MExpression m = m_x ^ MExpression(exponents[size_t(i)]);
            m.transform(MTransformOp::ExpandedForm);
            pool.push_back(m);
        }
        return;
    }
    // The pool is at most six of the (d + 1)^2 >= 16 monomials, so a repeat is soon drawn again.
    for (int draws = 0; int(pool.size()) < k && draws < kPoolDraws; ++draws) {
        // The exponents are drawn independently, so d limits each letter and not their sum: with d
        // = 3, both can be 3.
        const int ey = randomInt(0, d);
        const int ex = randomInt(0, d);
        MExpression m = (m_x ^ MExpression(ex)) * (m_y ^ MExpression(ey));
        // Expanded before the comparison, so that equal monomials meet in the same form.
        m.transform(MTransformOp::ExpandedForm);
        if (std::none_of(pool.begin(), pool.end(), [&](const MExpression& p) { return p == m; }))
            pool.push_back(m);
    }
}

MExpression MAddPolynomialGenerator::buildPolynomial(
    int n, const std::vector<MExpression>& pool, std::vector<int>& keys) const
{
    // Pointers are shuffled so that the shared pool keeps its order; they stay valid because the
    // pool does not change here.
    std::vector<const MExpression*> order;
    for (const MExpression& m : pool)
        order.push_back(&m);
    const int k = int(order.size());
    for (int i = 0; i + 1 < k; ++i)
        std::swap(order[size_t(i)], order[size_t(randomInt(i, k - 1))]);
    const int b = numberBound();
    const int kind = threeWayNumberKind(m_nNumberFormat);
    MExpression p;
    // The first n of the shuffled monomials are different, so one polynomial has no like terms
    // within itself. A pool smaller than n gives a shorter polynomial.
    for (int i = 0; i < n && i < k; ++i) {
        MExpression c;
        // The positive lead concerns the first term drawn, whose degree is random; it need not be
        // the highest.
        randomNumberExpression(c, i == 0 && m_bLeadCoefPositive ? 0 : -b, b, kind, true, 0, 0, 0);
        // Keys are appended across calls, so they follow the order in which the polynomials are
        // built.
        keys.push_back(coefficientKey(c));
        MExpression term = c * *order[size_t(i)];
        term.transform(MTransformOp::ExpandedForm);
        term.splitConstantDenominators(false);
        if (i == 0)
            p = term;
        else
            p += term;
    }
    p.transform(MTransformOp::TidyLeaves);
    return p;
}

MAddPolynomialGenerator::Problem MAddPolynomialGenerator::buildProblem(
    const std::vector<MExpression>& pool, std::vector<int>& keys) const
{
    Problem pr;
    // Turns the stored offsets into term counts: 0, 1, 0 means two terms and three terms, and no
    // third polynomial.
    const int counts[] = {m_nTerms1 + 2, m_nTerms2 + 2, m_nTerms3 > 0 ? m_nTerms3 + 1 : 0};
    for (int n : counts)
        if (n > 0)
            pr.polynomials.push_back(buildPolynomial(n, pool, keys));
    const MExpression one(1);
    MExpression& e = pr.expression;
    // The factor 1 keeps the polynomial a product, and this branch expands nothing, so the group
    // survives as a unit.
    e = m_bUseParentheses ? one * pr.polynomials[0] : pr.polynomials[0];
    for (size_t i = 1; i < pr.polynomials.size(); ++i) {
        const bool subtract
            = m_nOperations == SubtractionOnly || (m_nOperations == MixedOperations && !percentChance(50));
        // Entry i - 1 belongs to polynomial i, since the first one has no sign; signSlips relies
        // on this shift.
        pr.subtracted.push_back(subtract);
        // The sign change is made on a copy, because signSlips needs the polynomial as it was
        // drawn.
        MExpression p = pr.polynomials[i];
        if (m_bUseParentheses) {
            e = subtract ? e + MExpression(-1) * p : e + one * p;
            continue;
        }
        if (subtract) {
            // Without parentheses the student sees the signs already changed.
            p *= MExpression(-1);
            p.transform(MTransformOp::ExpandedFormWithDivision);
            p.splitConstantDenominators(false);
        }
        e += p;
        e.transform(MTransformOp::TidyLeaves);
    }
    return pr;
}

std::vector<MExpression> MAddPolynomialGenerator::signSlips(const Problem& pr, const MExpression& answer)
{
    std::vector<MExpression> out;
    for (size_t i = 0; i < pr.subtracted.size(); ++i) {
        if (!pr.subtracted[i])
            continue;
        const MExpression& p = pr.polynomials[i + 1];
        // Adding the subtracted polynomial twice turns the minus into a plus. For (5x + 3) - (2x +
        // 1) the answer is 3x + 2, and this gives 7x + 4, the sum.
        out.push_back(simplified(answer + MExpression(2) * p));
        std::vector<MExpression> rest = termsOf(p);
        // The second slip changes the sign of the first term alone: the same example gives 3x + 2
        // + 2 * 1 = 3x + 4. A single term would leave no rest to add.
        if (rest.size() > 1) {
            rest.erase(rest.begin());
            out.push_back(simplified(answer + MExpression(2) * sumOf(rest)));
        }
    }
    return out;
}

MQuestion* MAddPolynomialGenerator::generateQuestion()
{
    std::vector<MExpression> pool;
    std::vector<int> keys;
    Problem pr;
    MExpression answer;
    double answerValues[2] = {};
    bool found = false;
    for (int attempt = 0; attempt < kProblemDraws && !found; ++attempt) {
        // buildPolynomial only appends, so keys of a rejected attempt would otherwise come first
        // in the duplicate key.
        keys.clear();
        buildTermPool(pool);
        if (pool.empty())
            break;
        pr = buildProblem(pool, keys);
        // Done before the answer is derived, so that the values compared below belong to the
        // problem as it is shown.
        pr.expression.makeMixedNumbers(100);
        answer = simplified(pr.expression);
        double problemValues[2] = {};
        // A difference of equal polynomials (0) asks nothing.
        found = answer.isLegal() && valuesAt(answer, m_x, m_y, answerValues)
            && valuesAt(pr.expression, m_x, m_y, problemValues) && sameValues(answerValues, problemValues)
            && std::fabs(answerValues[0]) + std::fabs(answerValues[1]) > 1e-9;
    }
    std::unique_ptr<MExpQuestion> q = newQuestion();
    if (!found)
        return topickit::refuse(std::move(q));
    // Two polynomials of two terms give four keys and two zeros. Keys after the sixth are not
    // used.
    keys.resize(std::max<size_t>(keys.size(), 6), 0);
    q->setDuplicateKey(kKindNumber, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    setStandardDirections(directionsFor(m_nOperations));
    setDescription(descriptionFor(m_nOperations, m_nNumberFormat));
    q->setInstruction(instructionFor(m_nOperations));
    q->setProblem(MMathList {MMathObject(pr.expression)});
    q->setChoice(0, MMathObject(answer), true);

    // Values of the choices in place, the right one first, so a wrong choice equal to the answer
    // is turned away like any repeat.
    std::vector<std::pair<double, double>> taken {{answerValues[0], answerValues[1]}};
    int accepted = 1;
    auto offer = [&](const MExpression& candidate) {
        const MExpression w = simplified(candidate);
        double v[2] = {};
        // 0 is no polynomial a student would offer.
        if (!w.isLegal() || !valuesAt(w, m_x, m_y, v) || std::fabs(v[0]) + std::fabs(v[1]) < 1e-9)
            return;
        for (const auto& t : taken) {
            const double tv[2] = {t.first, t.second};
            if (sameValues(v, tv))
                return;
        }
        // Both are updated only on acceptance, so a candidate that setChoice refuses uses no slot
        // and blocks no later one.
        if (q->setChoice(accepted, MMathObject(w), false)) {
            taken.push_back({v[0], v[1]});
            ++accepted;
        }
    };

    // A problem with additions only has no such slips, and its four wrong choices all come from
    // the loop below.
    for (const MExpression& slip : signSlips(pr, answer))
        if (accepted < 5)
            offer(slip);

    // Then a running expression that gains one stray like term at each attempt: a term of the
    // problem, either sign, so that its numbers stay the problem's (no fraction with a new
    // denominator).
    std::vector<MExpression> strays;
    for (const MExpression& p : pr.polynomials)
        for (const MExpression& t : termsOf(p))
            strays.push_back(t);
    MExpression w = answer;
    for (int draws = 0; accepted < 5; ++draws) {
        if (draws > kChoiceDraws)
            return topickit::refuse(std::move(q));
        MExpression c = strays[size_t(randomInt(0, int(strays.size()) - 1))];
        if (percentChance(50))
            c *= MExpression(-1);
        // The stray stays in w even when the offer is refused, so the walk moves on: 3x + 2 with
        // the stray -2x becomes x + 2. Should it come back to the answer, offer turns it away and
        // the next term leads off again.
        w += c;
        w = simplified(w);
        offer(w);
    }
    q->scrambleChoices(true);
    return q.release();
}
