/*
 * Makes an expression to simplify and carries its exact polynomial beside the printed form.
 * buildProblem supplies the terms with their values; generateQuestion joins and expands them, and
 * keeps the result only if the expansion matches the summed values and the printed text reads back
 * with the same value. The wrong answers come from a walk over the coefficients that starts at the
 * right polynomial, and polynomialExpression writes them out. The answer stays in choice 0 until
 * the final scrambling.
 */
#include "mdistributivepropgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "notation/mlineartext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MDistributivePropGenerator, CObject, 1)

using equationkit::Rational;

namespace {

constexpr int kKindNumber = 123;
constexpr int kProblemAttempts = 200;
constexpr int kChoiceAttempts = 2000;

using Poly = MDistributivePropGenerator::Poly;
using PolyTerm = MDistributivePropGenerator::PolyTerm;

Poly sum(const Poly& a, const Poly& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Poly valueOf(const std::vector<PolyTerm>& terms)
{
    Poly p {};
    for (const PolyTerm& t : terms)
        p = sum(p, t.value);
    return p;
}

int nonZeroCount(const Poly& p)
{
    return int(std::count_if(p.begin(), p.end(), [](const Rational& r) { return !r.isZero(); }));
}

double at(const Poly& p, double v)
{
    return p[0].value() + p[1].value() * v + p[2].value() * v * v;
}

// The simplified expression agrees with the exact polynomial at three points and has one term per
// power.
bool matches(const MExpression& e, const Poly& p, char letter)
{
    // Three distinct points are enough: two polynomials of degree 2 or less that agree at three
    // points are the same.
    for (double v : {2.0, -3.0, 5.0}) {
        double got = 0;
        if (!e.evaluate(got, letter, v) || !std::isfinite(got))
            return false;
        const double want = at(p, v);
        // The tolerance is relative for values above 1 in size and absolute below, so large
        // coefficients do not fail through rounding alone.
        if (std::fabs(got - want) > 1e-9 * std::max(1.0, std::fabs(want)))
            return false;
    }
    // 3x + 5 is a sum of two children for two nonzero coefficients and passes; 2x + 3x has the
    // right value but two terms for one coefficient and fails. The zero polynomial is still
    // printed as one term, hence the minimum of 1.
    const int terms = e.kind() == MExpression::Sum ? e.childCount() : 1;
    return terms == std::max(1, nonZeroCount(p));
}

PolyTerm fromTerm(const equationkit::Term& t)
{
    // A Term has p for the letter's coefficient and q for the constant, while Poly runs from the
    // constant upwards, so q goes first.
    return PolyTerm {t.expr, {t.q, t.p, Rational()}};
}

} // namespace

MDistributivePropGenerator::MDistributivePropGenerator()
{
    setStandardDirections("Simplify each expression.");
    setDescription("Using The Distributive Property");
}

MExpression MDistributivePropGenerator::polynomialExpression(const MExpression& x, const Poly& p, int format)
{
    MExpression e;
    bool any = false;
    auto add = [&](const MExpression& t) {
        e = any ? e + t : t;
        any = true;
    };
    if (!p[2].isZero()) {
        MExpression t = equationkit::numberExpression(p[2], format) * x * x;
        t.transform(MTransformOp::ExpandedForm);
        t.splitConstantDenominators(false);
        add(t);
    }
    if (!p[1].isZero())
        add(equationkit::letterTerm(x, p[1], format).expr);
    // The zero polynomial has no nonzero part to add, so a 0 is written rather than leaving e
    // empty.
    if (!p[0].isZero() || !any)
        add(equationkit::numberExpression(p[0], format));
    e.transform(MTransformOp::TidyLeaves);
    return e;
}

std::vector<PolyTerm> MDistributivePropGenerator::buildProblem(const MExpression& x, int keys[6]) const
{
    using namespace equationkit;
    const int N = numberBound();
    const int format = m_nNumberFormat;
    // Makes one factor times a binomial. It writes three keys, two for the binomial and one for
    // the factor, so k needs room for three.
    auto product = [&](int* k) {
        const Side b = equationkit::randomBinomial(x, N, format, k[0], k[1]);
        const bool letterFactor = m_bDistVar && percentChance(40);
        Rational m;
        bool withLetter = false;
        // m_bNeg wins over letterFactor: the factor is then a plain negative number, even when
        // distributing a letter is allowed.
        if (m_bNeg) {
            m = drawNumber(-N, -1, format, true);
        } else if (!letterFactor) {
            m = drawNumber(-N, N, format, true, {1});
        } else {
            m = drawNumber(-N, N, format, true);
            withLetter = true;
        }
        k[2] = m.key();
        MExpression factor = withLetter ? letterTerm(x, m, format).expr : numberExpression(m, format);
        const MExpression inner = b.expression();
        const bool right = !m_bLeftOnly && percentChance(35);
        // A negative factor after the binomial stands in parentheses: "(x + 3)(-4)".
        if (right && m.isNegative())
            factor.setDisplayOption(MExpression::NegativeConstantsParenthesized);
        PolyTerm t;
        t.expr = right ? inner * factor : factor * inner;
        // A letter factor raises each power by one. For 2x + 5, a factor of 3x gives {0, 15, 6}
        // and a factor of 3 gives {15, 6, 0}.
        if (withLetter)
            t.value = {Rational(), m * b.q(), m * b.p()};
        else
            t.value = {m * b.q(), m * b.p(), Rational()};
        return t;
    };
    std::vector<PolyTerm> terms;
    switch (m_nComplexity) {
    case 0: {
        int k[4] = {0, 0, 0, 0};
        const Side s = likeTerms(x, N, format, k, true);
        std::copy(k, k + 4, keys);
        for (const Term& t : s.terms)
            terms.push_back(fromTerm(t));
        break;
    }
    case 1:
        terms.push_back(product(keys));
        break;
    case 2: {
        const PolyTerm p = product(keys);
        const Rational k = drawNumber(-N, N, format, true);
        keys[3] = k.key();
        // The extra term is picked so that it has something to combine with. A plain product such
        // as 6x + 15 gets a number or an x term; a product with a letter factor, such as 6x^2 +
        // 15x, has no constant and gets an x or an x^2 term.
        const bool linear = p.value[2].isZero();
        const bool first = percentChance(50);
        PolyTerm t;
        if (linear && first) {
            t = fromTerm(numberTerm(k, format));
        } else if (linear || first) {
            t = fromTerm(letterTerm(x, k, format));
        } else {
            MExpression e = numberExpression(k, format) * x * x;
            e.transform(MTransformOp::ExpandedForm);
            e.splitConstantDenominators(false);
            t = PolyTerm {e, {Rational(), Rational(), k}};
        }
        if (percentChance(50)) {
            terms.push_back(t);
            terms.push_back(p);
        } else {
            terms.push_back(p);
            terms.push_back(t);
        }
        break;
    }
    default: {
        // The second product uses keys 3 to 5 and the first keys 0 to 2, so together they fill the
        // array. The second is drawn first, but the printed order is first, then second.
        const PolyTerm second = product(keys + 3);
        const PolyTerm first = product(keys);
        terms.push_back(first);
        terms.push_back(second);
        break;
    }
    }
    return terms;
}

MQuestion* MDistributivePropGenerator::generateQuestion()
{
    const int format = m_nNumberFormat;
    const int N = numberBound();
    const MExpression x = randomVariableExpression();
    // Only the first character of the printed variable is kept; the numeric checks below use it to
    // say which letter gets the value.
    const char letter = toLinearText(x).constData()[0];
    int keys[6] = {0, 0, 0, 0, 0, 0};
    std::vector<PolyTerm> terms;
    MExpression problem;
    MExpression answer;
    Poly value {};
    bool found = false;
    for (int attempt = 0; attempt < kProblemAttempts && !found; ++attempt) {
        // The problem forms fill different numbers of keys, so leftovers of a rejected attempt are
        // cleared.
        std::fill(keys, keys + 6, 0);
        terms = buildProblem(x, keys);
        problem = terms.front().expr;
        for (size_t i = 1; i < terms.size(); ++i)
            problem = problem + terms[i].expr;
        problem.transform(MTransformOp::TidyLeaves);
        value = valueOf(terms);
        answer = problem;
        answer.transform(MTransformOp::ExpandedFormWithDivision);
        answer.splitConstantDenominators(false);
        // Highest power first, as the wrong answers are written.
        answer.sortByDegree();
        // The problem is read again from its own printed text. If the text would be understood
        // differently from the intended expression, the attempt is rejected and another is drawn.
        const MExpression back(toLinearText(problem).constData());
        found = matches(answer, value, letter) && back.isLegal() && [&] {
            for (double v : {2.0, -3.0}) {
                double got = 0;
                if (!back.evaluate(got, letter, v)
                    || std::fabs(got - at(value, v)) > 1e-9 * std::max(1.0, std::fabs(got)))
                    return false;
            }
            return true;
        }();
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Keyed by the printed terms in any order and the letter ignored.
    std::vector<std::array<qint64, 6>> sorted;
    // Terms enter by value, not by wording: 2(3x + 6) and 3(2x + 4) both count as 12, 6, 0.
    // Sorting then makes a product followed by a number equal to the same two the other way round.
    for (const PolyTerm& t : terms)
        sorted.push_back({t.value[0].num(), t.value[0].den(), t.value[1].num(), t.value[1].den(),
            t.value[2].num(), t.value[2].den()});
    std::sort(sorted.begin(), sorted.end());
    quint64 h1 = 1469598103934665603ull;
    quint64 h2 = 88172645463325252ull;
    for (const auto& t : sorted)
        for (qint64 v : t) {
            // Two different running hashes lower the chance that unlike problems share a key. The
            // arithmetic is unsigned, so overflow simply wraps, and the masks below cut out 31-bit
            // parts that fit a non-negative int.
            h1 = (h1 ^ quint64(v)) * 1099511628211ull;
            h2 = (h2 + quint64(v)) * 6364136223846793005ull + 1442695040888963407ull;
        }
    q->setDuplicateKey(kKindNumber, int(h1 & 0x7fffffff), int((h1 >> 32) & 0x7fffffff), int(h2 & 0x7fffffff),
        int(sorted.size()), m_nComplexity, 0);
    q->setInstruction("Simplify: ");
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    // A wrong answer walks away from the answer: a changed coefficient or constant, or the answer of
    // another problem; the walk is not reset between attempts.
    Poly w = value;
    int index = 1;
    for (int attempt = 0; index <= 4; ++attempt) {
        if (attempt > kChoiceAttempts)
            return topickit::refuse(std::move(q));
        const int t = randomInt(0, 3);
        if (t <= 1) {
            bool letterTerm = true;
            // When no letter is distributed and there is a product, three changes in four go to
            // the constant; otherwise this branch always changes the x coefficient. The x^2
            // coefficient changes only when another problem's answer is taken.
            if (!m_bDistVar && m_nComplexity != 0)
                letterTerm = percentChance(25);
            const Rational r = equationkit::drawNumber(-N, N, format, true);
            w[letterTerm ? 1 : 0] = w[letterTerm ? 1 : 0] + r;
        } else {
            // A separate array keeps the keys of the question being built from being overwritten.
            int scratch[6] = {0, 0, 0, 0, 0, 0};
            w = valueOf(buildProblem(x, scratch));
        }
        // The walk can return to its start, for example by adding 2 and later -2, and the right
        // answer must not be offered as a wrong one.
        if (w == value)
            continue;
        // Each wrong answer goes through the same expansion, splitting and sorting as the right
        // one, so its layout does not give it away.
        MExpression shown = polynomialExpression(x, w, format);
        shown.transform(MTransformOp::ExpandedFormWithDivision);
        shown.splitConstantDenominators(false);
        shown.sortByDegree();
        // A rejected choice leaves index where it is, but the attempt still counts towards the
        // limit.
        if (q->setChoice(index, MMathObject(shown), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
