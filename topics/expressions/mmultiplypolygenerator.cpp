/*
 * Generates multiplication questions for a monomial or binomial times a binomial or trinomial,
 * with one right and four wrong choices. generateQuestion() picks the letters, has buildProduct()
 * draw the factors, and simplifies the product into the answer. It then offers the modelled
 * mistakes from slips() and fills the remaining places with products of other draws. Polynomials
 * are compared by their values at two fixed points, which catches equal choices written
 * differently. Draws are bounded, and a question that cannot be completed is refused.
 */
#include "mmultiplypolygenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/expressions/maddpolynomialgenerator.h"

#include <algorithm>
#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MMultiplyPolyGenerator, CObject, 1)

namespace {

// Leads the duplicate key, ahead of the six coefficient keys.
constexpr int kKindNumber = 108;
constexpr int kProductDraws = 200;
// Far more draws than the four wrong choices need, because draws equal to an earlier choice are
// thrown away.
constexpr int kChoiceDraws = 2000;
constexpr int kFractionSpace = 800;

// Evaluates e at (1.37, 0.53) and (-0.71, 1.91). On false, out may be only partly filled and must
// not be used.
bool valuesAt(const MExpression& e, const MExpression& x, const MExpression& y, double out[2])
{
    const double xs[] = {1.37, -0.71};
    const double ys[] = {0.53, 1.91};
    for (int i = 0; i < 2; ++i) {
        MExpression at = e;
        // Substitution is skipped when there is no letter, as for m_y in one-letter questions,
        // where it is the number 1.
        if (const char letter = x.singleVariable())
            at.substitute(letter, MExpression(xs[i]), false);
        if (const char letter = y.singleVariable())
            at.substitute(letter, MExpression(ys[i]), false);
        if (!at.evaluate(out[i]) || !std::isfinite(out[i]))
            return false;
    }
    return true;
}

// The tolerance is relative to a but never below 1e-7: for a value of 500 it is 0.00005. This
// absorbs rounding from the different orders of evaluation.
bool sameValues(const double a[2], const double b[2])
{
    for (int i = 0; i < 2; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-7 * std::max(1.0, std::fabs(a[i])))
            return false;
    return true;
}

// Anything that is not a sum comes back as a single term, so a monomial can be handled like the
// longer factors.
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

// The list must not be empty, since the first term starts the sum.
MExpression sumOf(const std::vector<MExpression>& terms)
{
    MExpression s = terms.front();
    for (size_t i = 1; i < terms.size(); ++i)
        s += terms[i];
    return s;
}

// The factor with its last term's sign changed.
MExpression lastSignChanged(const MExpression& factor)
{
    std::vector<MExpression> terms = termsOf(factor);
    // For example, x + 3 becomes x - 3. A monomial has only one term, so its whole sign flips.
    terms.back() = MExpression(-1) * terms.back();
    return sumOf(terms);
}

} // namespace

MMultiplyPolyGenerator::MMultiplyPolyGenerator()
{
    setStandardDirections("Find each product.");
    setDescription("Multiplying Polynomials");
    setSpacing(kFractionSpace);
}

CString MMultiplyPolyGenerator::descriptionFor(int factor1, int factor2, int numberFormat)
{
    CString d = "Multiplying ";
    d += factor1 == Monomial ? "Monomials x " : "Binomials x ";
    d += factor2 == SecondBinomial ? "Binomials" : "Trinomials";
    d += numberFormat == 1  ? " Containing Fractions"
        : numberFormat == 2 ? " Containing Decimals"
                            : " Containing Integers";
    return d;
}

// Fills all three keys; buildProduct() passes the upper half of its key array.
void MMultiplyPolyGenerator::randomTrinomial(MExpression& out, int keys[3]) const
{
    const int r = numberBound();
    MExpression c1;
    MExpression c2;
    MExpression c3;
    randomQuadraticForm(out, m_x, m_y, keys[0], keys[1], keys[2], c1, c2, c3, -r, r,
        threeWayNumberKind(m_nNumberFormat), m_bLeadCoefPositive != 0, false);
    out.sortByDegree();
}

// Returns false only when every draw gave conjugate binomials that the settings exclude. The
// letters m_x and m_y must be set beforehand.
bool MMultiplyPolyGenerator::buildProduct(Product& out) const
{
    const int r = numberBound();
    const int kind = threeWayNumberKind(m_nNumberFormat);
    const bool positive = m_bLeadCoefPositive != 0;
    for (int draw = 0; draw < kProductDraws; ++draw) {
        // Smaller factors leave some slots unwritten, so these must be zero or an earlier draw
        // would leak into the duplicate key. The first factor uses slots 0 and 1, a second
        // binomial 4 and 5, and a trinomial 3 to 5.
        std::fill(std::begin(out.keys), std::end(out.keys), 0);
        MExpression c1;
        MExpression c2;
        if (m_nFactor1 == Monomial) {
            randomMonomial(out.first, m_x, m_y, out.keys[0], c1, -r, r, kind, positive, false, 6);
        } else {
            randomBinomial(
                out.first, m_x, m_y, out.keys[0], out.keys[1], c1, c2, -r, r, kind, positive, false, false);
            out.first.sortByDegree();
        }
        if (m_nFactor2 == SecondBinomial) {
            randomBinomial(
                out.second, m_x, m_y, out.keys[4], out.keys[5], c1, c2, -r, r, kind, positive, false, false);
            out.second.sortByDegree();
        } else {
            randomTrinomial(out.second, out.keys + 3);
        }
        const bool binomials = m_nFactor1 == FirstBinomial && m_nFactor2 == SecondBinomial;
        // Keys 2, 3 against 2, -3 count as conjugates, and are redrawn unless m_bDiffOfSquares is
        // set.
        const bool conjugates = binomials && out.keys[0] == out.keys[4] && out.keys[5] == -out.keys[1];
        if (conjugates && !m_bDiffOfSquares)
            continue;
        const bool equal = binomials && out.keys[0] == out.keys[4] && out.keys[1] == out.keys[5];
        // Equal binomials are written as a square only if the setting allows it. Both factors stay
        // filled in either way, because slips() works from them.
        out.problem = equal && m_bPerfectSquares ? out.first ^ MExpression(2) : out.first * out.second;
        return true;
    }
    return false;
}

// For (x + 3)(x + 5) the slips are x² + 15, x² + 2x - 15 and x² - 2x - 15, against the right x² +
// 8x + 15. They pass through the same simplification as the answer, so the form of a choice does
// not give it away.
std::vector<MExpression> MMultiplyPolyGenerator::slips(const MExpression& first, const MExpression& second)
{
    const std::vector<MExpression> f = termsOf(first);
    const std::vector<MExpression> g = termsOf(second);
    std::vector<MExpression> out;
    // Cross terms missed: first times first, last times last, and for a monomial the last term of
    // the second factor left unmultiplied.
    if (f.size() >= 2) {
        out.push_back(MAddPolynomialGenerator::simplified(f.front() * g.front() + f.back() * g.back()));
    } else {
        // For 2x times x + 3 this gives 2x² + 3 instead of 2x² + 6x.
        std::vector<MExpression> partial;
        for (size_t j = 0; j + 1 < g.size(); ++j)
            partial.push_back(f.front() * g[j]);
        partial.push_back(g.back());
        out.push_back(MAddPolynomialGenerator::simplified(sumOf(partial)));
    }
    // Left out for a monomial, which therefore yields two slips instead of three.
    if (f.size() >= 2)
        out.push_back(MAddPolynomialGenerator::simplified(lastSignChanged(first) * second));
    out.push_back(MAddPolynomialGenerator::simplified(first * lastSignChanged(second)));
    return out;
}

MQuestion* MMultiplyPolyGenerator::generateQuestion()
{
    // The letters are fixed before any draw, because the factors, the fillers and the value checks
    // all use them.
    if (m_bTwoVariables) {
        randomVariablePair(m_x, m_y);
    } else {
        m_x = randomVariableExpression();
        m_y = MExpression(1);
    }
    std::unique_ptr<MExpQuestion> q = newQuestion();
    Product product;
    if (!buildProduct(product))
        return topickit::refuse(std::move(q));
    // Converted before simplifying, so the check below tests the problem in the form the student
    // sees.
    product.problem.makeMixedNumbers(100);
    const MExpression answer = MAddPolynomialGenerator::simplified(product.problem);
    double answerValues[2] = {};
    double problemValues[2] = {};
    // The answer must agree with the problem at both points; otherwise the question is refused
    // rather than shown with a wrong key.
    if (!answer.isLegal() || !valuesAt(answer, m_x, m_y, answerValues)
        || !valuesAt(product.problem, m_x, m_y, problemValues) || !sameValues(answerValues, problemValues))
        return topickit::refuse(std::move(q));
    const int* k = product.keys;
    q->setDuplicateKey(kKindNumber, k[0], k[1], k[2], k[3], k[4], k[5]);
    q->setInstruction("Multiply: ");
    setDescription(descriptionFor(m_nFactor1, m_nFactor2, m_nNumberFormat));
    q->setProblem(MMathList {MMathObject(product.problem)});
    q->setChoice(0, MMathObject(answer), true);

    // Starting with the answer's values keeps an equivalent expression from being offered as a
    // wrong choice.
    std::vector<std::pair<double, double>> taken {{answerValues[0], answerValues[1]}};
    // Counts the choices so far and is also the next free slot. The right answer holds slot 0, so
    // 5 means that four wrong ones are in.
    int accepted = 1;
    auto offer = [&](const MExpression& w) {
        double v[2] = {};
        // Values near zero at both points indicate a product that has vanished, which would stand
        // out as a choice.
        if (!w.isLegal() || !valuesAt(w, m_x, m_y, v) || std::fabs(v[0]) + std::fabs(v[1]) < 1e-9)
            return;
        for (const auto& t : taken) {
            const double tv[2] = {t.first, t.second};
            if (sameValues(v, tv))
                return;
        }
        // The count moves on only when the question takes the choice, so a rejected one leaves its
        // slot for the next.
        if (q->setChoice(accepted, MMathObject(w), false)) {
            taken.push_back({v[0], v[1]});
            ++accepted;
        }
    };
    std::vector<MExpression> modelled = slips(product.first, product.second);
    // The slips in a drawn order, so that each takes every place among the choices.
    for (size_t i = 0; i + 1 < modelled.size(); ++i)
        std::swap(modelled[i], modelled[size_t(randomInt(int(i), int(modelled.size()) - 1))]);
    // There are at most three slips, so at least one place is left for the loop below.
    for (const MExpression& w : modelled)
        if (accepted < 5)
            offer(w);
    // Then products of other numbers of the same shape and letters.
    for (int draws = 0; accepted < 5; ++draws) {
        // Each pass counts, including those whose product was rejected, so the loop ends even when
        // few distinct products exist.
        if (draws > kChoiceDraws)
            return topickit::refuse(std::move(q));
        Product other;
        if (!buildProduct(other))
            return topickit::refuse(std::move(q));
        MExpression w = other.problem;
        w.makeMixedNumbers(100);
        offer(MAddPolynomialGenerator::simplified(w));
    }
    // Must come after the last choice is set, since the slots are filled by index with the answer
    // in slot 0.
    q->scrambleChoices(true);
    if (m_nNumberFormat == 1)
        q->setSpace(spacing());
    return q.release();
}
