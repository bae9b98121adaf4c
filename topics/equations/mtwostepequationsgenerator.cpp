#include "mtwostepequationsgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"

#include <cstdlib>

KELBOR_IMPLEMENT_SERIAL(MTwoStepEquationsGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;
using equationkit::Term;

namespace {

constexpr int kKindNumber = 124;
constexpr int kEquationAttempts = 200;

} // namespace

MTwoStepEquationsGenerator::MTwoStepEquationsGenerator()
{
    setStandardDirections("Solve each equation.");
    setDescription("Solving Two-Step Equations");
}

bool MTwoStepEquationsGenerator::buildEquation(
    const MExpression& x, Side& S, Side& R, Rational& s, int& type) const
{
    using namespace equationkit;
    const int a = numberBound();
    const int format = m_nNumberFormat;
    type = format == Fractions ? 1 : randomInt(1, m_bBigDivision ? 3 : 2);
    const int limit = percentChanceFails(95) ? 2 : 3;

    // The divisor of the running value r (integers), or a decimal in [2, a]; its sign at 30 %.
    auto divisor = [&](qint64 r, Rational& d) {
        if (format == Integers) {
            // A running value of 0 has only the divisor 1, and "x/1" is no step: drawn again.
            const int n = int(std::llabs(r));
            if (n == 0 || isPrime(n))
                return false;
            d = Rational(randomDivisor(n, false));
        } else {
            d = drawNumber(2, std::max(a, 2), format, true, {1});
        }
        if (m_bDivNeg && percentChance(30))
            d = -d;
        return true;
    };
    auto addTerm = [&](Side& side, const Rational& c) {
        if (percentChance(50))
            side.prepend(numberTerm(c, format));
        else
            side.append(numberTerm(c, format));
    };
    for (int attempt = 0; attempt < topickit::kMaxDraws; ++attempt) {
        s = drawNumber(-2 * a, 2 * a, format, false);
        qint64 r = s.num() / s.den();
        S = Side {};
        Rational d;
        if (type == 1) {
            const Rational c = drawNumber(-a, a, format, true, {1});
            S.append(letterTerm(x, c, format));
            addTerm(S, drawNumber(-a, a, format, true));
        } else if (type == 2) {
            if (!divisor(r, d))
                continue;
            const MExpression q = x / numberExpression(d, format);
            S.append(Term {q, Rational(1) / d, Rational()});
            addTerm(S, drawNumber(-a, a, format, true));
        } else {
            Side inner;
            inner.append(letterTerm(x, 1, format));
            const Rational c = drawNumber(-a, a, format, true);
            if (percentChance(50))
                inner.prepend(numberTerm(c, format));
            else
                inner.append(numberTerm(c, format));
            r += c.num() / c.den();
            if (!divisor(r, d))
                continue;
            const MExpression q = inner.expression() / numberExpression(d, format);
            S.append(Term {q, Rational(1) / d, c / d});
        }
        const Rational v = S.valueAt(s);
        if (format == Decimals && (v.decimalPlaces() < 0 || v.decimalPlaces() > limit))
            continue;
        if (format == Integers && !v.isInteger())
            continue;
        R = Side {};
        R.append(numberTerm(v, format, true));
        return true;
    }
    return false;
}

MQuestion* MTwoStepEquationsGenerator::generateQuestion()
{
    using namespace equationkit;
    const int format = m_nNumberFormat;
    const int a = numberBound();
    const MExpression x = randomVariableExpression();
    Side S;
    Side R;
    Rational s;
    int type = 1;
    MEquation equation;
    MSolutionSet key;
    bool letterFirst = true;
    bool found = false;
    for (int attempt = 0; attempt < kEquationAttempts && !found; ++attempt) {
        if (!buildEquation(x, S, R, s, type))
            continue;
        letterFirst = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
        const MExpression left = S.expression();
        const MExpression right = R.expression();
        equation = letterFirst ? MEquation(left, right) : MEquation(right, left);
        const ExactSolution exact = exactSolution(S, R);
        found = exact.outcome == Outcome::One && exact.value == s && readsBack(S, x)
            && solvedKey(equation, exact, format, format == Fractions, 3, key);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    int k[6];
    if (letterFirst)
        termsKey(S, R, k);
    else
        termsKey(R, S, k);
    q->setDuplicateKey(kKindNumber, k[0], k[1], k[2], k[3], 0, 0);
    q->setInstruction("Solve: ");
    static const char* const formats[] = {"Integers", "Fractions", "Decimals"};
    setDescription(CString("Solving Two-Step Equations Containing ") + formats[format]);
    q->setProblem(MMathList(MMathObject(equation)));
    q->setChoice(0, MMathObject(key), true);
    int index = 1;
    for (int draws = 0; index <= 4; ++draws) {
        if (draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        const Rational w = drawNumber(-2 * a, 2 * a, format, true);
        if (w == s)
            continue;
        if (q->setChoice(index, MMathObject(valueSet(w, format, true)), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
