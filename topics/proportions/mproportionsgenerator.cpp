/*
 * Makes questions on a proportion with one unknown letter. makeTerms() draws four sides,
 * generateQuestion() rearranges them and changes signs, and solve() accepts the result only if it
 * has exactly one valid solution; otherwise everything is drawn again. Each side carries both its
 * printed expression and the exact coefficients p and q of p x + q, and the two must stay in step,
 * because solving uses the coefficients alone. Wrong choices are random values in the format of
 * the key.
 */
#include "mproportionsgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/msolutionset.h"
#include "topics/proportions/mproportiontexts.h"

#include <memory>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MProportionsGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;

namespace {

// Limit on redraws, after which the question is refused.
constexpr int kAttempts = 2000;

Side numberSide(const Rational& v, int format)
{
    Side s;
    s.append(equationkit::numberTerm(v, format));
    return s;
}

// solve() reads p and q while the equation prints expr, so all three change sign together. A plain
// number is rebuilt from -q; a term with the letter is multiplied by -1 and expanded.
Side negated(const Side& s, int format)
{
    Side out;
    for (const equationkit::Term& t : s.terms) {
        equationkit::Term n = t;
        n.p = -t.p;
        n.q = -t.q;
        n.expr = t.p.isZero() ? equationkit::numberTerm(-t.q, format).expr : MExpression(-1) * t.expr;
        n.expr.transform(MTransformOp::ExpandedForm);
        out.append(n);
    }
    return out;
}

} // namespace

MProportionsGenerator::MProportionsGenerator()
{
    setStandardDirections("Solve each proportion.");
    setDescription("Solving Proportions");
}

Rational MProportionsGenerator::roundedHundredths(const Rational& v)
{
    // 1/3 becomes 100 / 3, which rounds to 33, so the result is 33/100. divideRounded() counts on
    // a positive denominator.
    return Rational(proportionkit::divideRounded(v.num() * 100, v.den()), 100);
}

MProportionsGenerator::Solved MProportionsGenerator::solve(const Terms& t, Rational& x)
{
    // (pa x + qa)(pd x + qd) - (pb x + qb)(pc x + qc): the x^2 parts must cancel.
    const Rational a2 = t.a.p() * t.d.p() - t.b.p() * t.c.p();
    // For x / (x + 3) = 2 / 5, a1 is 5 - 2 = 3 and a0 is -6, so x is 2.
    const Rational a1 = t.a.p() * t.d.q() + t.a.q() * t.d.p() - t.b.p() * t.c.q() - t.b.q() * t.c.p();
    const Rational a0 = t.a.q() * t.d.q() - t.b.q() * t.c.q();
    // With a1 at 0 either no value fits or every value does, and the division below would have no
    // meaning.
    if (!a2.isZero() || a1.isZero())
        return Solved::NotOne;
    x = -a0 / a1;
    // x is already written at this point, so a caller may use it only when the result is One.
    if (t.b.valueAt(x).isZero() || t.d.valueAt(x).isZero())
        return Solved::DenominatorZero;
    return Solved::One;
}

void MProportionsGenerator::makeTerms(const MExpression& x, Terms& t, int k[6]) const
{
    using namespace equationkit;
    const int L = maxValue();
    const int format = m_nNumberFormat == 1 ? Decimals : Integers;
    // Adds 1 to the values the caller wants left out.
    auto number = [&](std::vector<Rational> excluded = {}) {
        excluded.push_back(Rational(1));
        return drawNumber(1, L, format, true, excluded);
    };
    // The letter's coefficient is 1 unless prime coefficients are on, and even then in about 60%
    // of the draws. The constant can be negative, so a binomial can lead to a negative solution
    // with m_bIncludeNegatives off.
    auto binomial = [&](int& k1, int& k2) {
        Rational c1(1);
        if (m_bPrimeCoefficients && !percentChance(60))
            c1 = Rational(randomPrime(L));
        const Rational c2 = drawNumber(-L, L, format, true);
        k1 = c1.key();
        k2 = c2.key();
        return binomialSide(x, c1, c2, true, format);
    };
    for (int i = 0; i < 6; ++i)
        k[i] = 0;
    if (m_nBinomialTerms == 1 || m_nBinomialTerms == 3) {
        t.a = binomial(k[0], k[1]);
    } else {
        const Rational c = percentChance(5) ? number() : Rational(1);
        k[0] = c.key();
        t.a = Side();
        t.a.append(letterTerm(x, c, format));
    }
    if (m_nBinomialTerms == 2 || m_nBinomialTerms == 3) {
        t.b = binomial(k[2], k[3]);
    } else {
        const Rational b = number();
        k[3] = b.key();
        t.b = numberSide(b, format);
    }
    const Rational c = number();
    k[4] = c.key();
    t.c = numberSide(c, format);
    // d must differ from c: a ratio of 1 is trivial, and x / (x + 3) = 1 has no solution. It must
    // differ from a plain b too, since the answer to x / 5 = 3 / 5 can be read off.
    std::vector<Rational> excluded {c};
    if (t.b.p().isZero())
        excluded.push_back(t.b.q());
    const Rational d = number(excluded);
    k[5] = d.key();
    t.d = numberSide(d, format);
}

void MProportionsGenerator::updateTexts()
{
    setDescription(
        m_nNumberFormat == 1 ? "Solving Proportions Of Decimals" : "Solving Proportions Of Integers");
    // A rounded key needs the rounding in the directions.
    setStandardDirections(m_nNumberFormat == 1 || m_nAnswerNumberFormat == 1
            ? "Solve each proportion.  Round to the nearest hundredth."
            : "Solve each proportion.");
}

MQuestion* MProportionsGenerator::generateQuestion()
{
    using namespace equationkit;
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    q->setInstruction("Solve: ");
    const int format = m_nNumberFormat == 1 ? Decimals : Integers;
    // Decimal terms call for decimal answers even when the stored answer format says fractions, a
    // combination that files may hold.
    const bool decimalAnswer = m_nNumberFormat == 1 || m_nAnswerNumberFormat == 1;
    const MExpression x = randomVariableExpression();
    Terms t;
    int k[6];
    Rational solution;
    bool found = false;
    for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
        makeTerms(x, t, k);
        // The three swaps exchange the ratios, turn both over, and exchange b with c. Each leaves
        // a multiplied by d and b by c as the two cross products, so the linear equation keeps its
        // root while the letter can land in any of the four places.
        if (percentChance(50)) {
            std::swap(t.a, t.c);
            std::swap(t.b, t.d);
        }
        if (percentChance(50)) {
            std::swap(t.a, t.b);
            std::swap(t.c, t.d);
        }
        if (percentChance(50))
            std::swap(t.b, t.c);
        // Only sides of one term are negated. This can change the root, and the swaps change which
        // sides are denominators, so solve() has to run after both.
        if (m_bIncludeNegatives) {
            if (percentChance(30) && t.a.terms.size() == 1) {
                t.a = negated(t.a, format);
                k[0] = -k[0];
            }
            if (percentChance(30) && t.c.terms.size() == 1) {
                t.c = negated(t.c, format);
                k[5] = -k[5];
            }
        }
        found = solve(t, solution) == Solved::One;
        // A key that rounds to 0 reads as if the proportion had no letter.
        if (found && decimalAnswer)
            found = !roundedHundredths(solution).isZero();
    }
    if (!found)
        return topickit::refuse(std::move(q));

    // From here on the key is the value as shown, so wrong choices are compared with what the
    // student reads.
    const Rational key = decimalAnswer ? roundedHundredths(solution) : solution;
    const int keyFormat = decimalAnswer ? Decimals : Fractions;
    // Improper fractions as mixed numbers in half of the questions whose key is one, the choices
    // written alike, so that no form gives the key away (a proper key among mixed numbers would).
    const bool mixed = !decimalAnswer && Rational(1) < (key.isNegative() ? -key : key) && percentChance(50);
    const MEquation equation(t.a.expression() / t.b.expression(), t.c.expression() / t.d.expression());
    // The four terms where they are printed: two proportions that read alike are one problem.
    const Side* printed[4] = {&t.a, &t.b, &t.c, &t.d};
    for (int i = 0; i < 4; ++i)
        k[i] = printed[i]->p().key() * 31 + printed[i]->q().key();
    k[4] = k[5] = 0;
    q->setDuplicateKey(kKind, k[0], k[1], k[2], k[3], k[4], k[5]);
    q->setProblem(MMathList(MMathObject(equation)));
    q->setChoice(0, MMathObject(valueSet(key, keyFormat, mixed)), true);

    const int L = maxValue();
    // Wrong values start on the key's side of 0. Their sign is flipped below only if the settings
    // allow negative answers; otherwise a negative choice would stand out as impossible.
    const bool negative = key.isNegative();
    const int lo = negative ? -L : 1;
    const int hi = negative ? -1 : L;
    for (int i = 1, draws = 0; i < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        Rational w;
        // Some whole numbers are mixed in whatever the format. The rest are drawn in the key's
        // format, decimals rounded to hundredths as the key is.
        if (percentChance(30))
            w = drawNumber(lo, hi, Integers, false);
        else if (decimalAnswer)
            w = roundedHundredths(drawNumber(lo, hi, Decimals, false));
        else
            w = drawNumber(lo, hi, Fractions, false);
        if ((m_nBinomialTerms > 0 || m_bIncludeNegatives) && percentChance(40))
            w = -w;
        // A second copy of the key would make two choices right.
        if (w == key || w.isZero())
            continue;
        if (q->setChoice(i, MMathObject(valueSet(w, keyFormat, mixed)), false))
            ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
