#include "monestepequationsgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"

KELBOR_IMPLEMENT_SERIAL(MOneStepEquationsGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;

namespace {

constexpr int kKindNumber = 122;
// Equations drawn for one question before it is refused (a solve the check refuses is one).
constexpr int kEquationAttempts = 200;

int typeFor(int complexity)
{
    switch (complexity) {
    case 0:
        return randomInt(0, 1);
    case 1:
        return randomInt(2, 3);
    case 2:
        return randomInt(0, 3);
    default:
        return 0;
    }
}

// A wrong value worth showing: of the answer's kind and short (fewer than three digits).
bool plausible(const Rational& v, int format)
{
    if (format == equationkit::Integers && !v.isInteger())
        return false;
    if (format == equationkit::Decimals && (v.decimalPlaces() < 0 || v.decimalPlaces() > 3))
        return false;
    return equationkit::numberExpression(v, format, true).maxDigitCount() < 3;
}

} // namespace

MOneStepEquationsGenerator::MOneStepEquationsGenerator()
{
    setStandardDirections("Solve each equation.");
    setDescription("Solving One-Step Equations");
}

void MOneStepEquationsGenerator::buildEquation(const MExpression& x, Built& out) const
{
    using namespace equationkit;
    const int N = numberBound();
    const int format = m_nNumberFormat;
    out = Built {};
    out.type = typeFor(m_nComplexity);
    const bool scaling = out.type == Multiplying || out.type == Dividing;
    Rational a
        = drawNumber(-N, N, format, true, scaling ? std::vector<Rational> {1, -1} : std::vector<Rational> {});
    Rational b = drawNumber(-N, N, format, false);
    MExpression L;
    Side side;
    Rational c;
    switch (out.type) {
    case Adding:
        if (percentChance(50) && (!a.isNegative() || m_bNegPlusVar)) {
            L = numberExpression(a, format) + x;
            side.append(numberTerm(a, format));
            side.append(letterTerm(x, 1, format));
        } else {
            if (a.isNegative() && !m_bAddNeg)
                a = -a;
            // A negative number stays a number with its own sign: "x + (-4)", not "x - 4".
            L = a.isNegative() ? x + MExpression(1) * numberExpression(a, format)
                               : x + numberExpression(a, format);
            if (m_bNegInParen)
                L.setDisplayOption(MExpression::NegativeConstantsParenthesized);
            side.append(letterTerm(x, 1, format));
            side.append(numberTerm(a, format));
        }
        c = b + a;
        break;
    case Subtracting:
        if ((m_bSubNeg && percentChance(15)) || (m_bSubVar && percentChance(40))) {
            L = numberExpression(a, format) - x;
            side.append(numberTerm(a, format));
            side.append(letterTerm(x, -1, format));
            c = a - b;
        } else {
            if (a.isNegative() && !m_bSubNeg)
                a = -a;
            L = x - numberExpression(a, format);
            if (m_bNegInParen)
                L.setDisplayOption(MExpression::NegativeConstantsParenthesized);
            side.append(letterTerm(x, 1, format));
            side.append(numberTerm(-a, format));
            c = b - a;
        }
        break;
    case Multiplying:
        if (format == Decimals) {
            for (int i = 0; i < topickit::kMaxDraws && a.decimalPlaces() + b.decimalPlaces() > 3; ++i) {
                a = drawNumber(-N, N, format, true, {1, -1});
                b = drawNumber(-N, N, format, true);
            }
        }
        side.append(letterTerm(x, a, format));
        L = side.terms.front().expr;
        c = a * b;
        break;
    default: {
        const bool fraction = format == Fractions && !a.isInteger();
        if (a.isNegative() && !fraction)
            a = -a;
        if (format == Decimals) {
            Rational q;
            for (int i = 0; i < topickit::kMaxDraws; ++i) {
                q = drawNumber(-N, N, format, true, {1}, 1);
                a = drawNumber(0, N, format, true, {1}, 1);
                if (!(q.isInteger() && a.isInteger()) && q != Rational(-1))
                    break;
            }
            b = a * q;
        }
        if (fraction) {
            side.append(letterTerm(x, Rational(1) / a, format));
            L = side.terms.front().expr;
        } else {
            L = x / numberExpression(a, format);
            side.append(equationkit::Term {L, Rational(1) / a, Rational()});
        }
        // Whole quotients for most integer problems: b = r s a.
        if (percentChance(80) && format == Integers) {
            const int r = randomInt(2, N);
            int s = 0;
            while (s == 0)
                s = randomInt(-1, 1);
            b = Rational(r) * Rational(s) * a;
        }
        c = b / a;
        break;
    }
    }
    out.a = a;
    out.b = b;
    out.c = c;
    out.letterExpression = L;
    out.letterSide = side;
    out.mixedRight = format == Fractions && percentChance(60);
    out.letterFirst = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
}

MQuestion* MOneStepEquationsGenerator::generateQuestion()
{
    using namespace equationkit;
    const int format = m_nNumberFormat;
    const int N = numberBound();
    const MExpression x = randomVariableExpression();
    Built built;
    MEquation equation;
    MSolutionSet key;
    Side right;
    bool found = false;
    for (int attempt = 0; attempt < kEquationAttempts && !found; ++attempt) {
        buildEquation(x, built);
        right = Side {};
        right.append(numberTerm(built.c, format, built.mixedRight));
        const MExpression R = right.terms.front().expr;
        equation
            = built.letterFirst ? MEquation(built.letterExpression, R) : MEquation(R, built.letterExpression);
        const ExactSolution exact = exactSolution(built.letterSide, right);
        found = exact.outcome == Outcome::One && exact.value == built.b && readsBack(built.letterSide, x)
            && solvedKey(equation, exact, format, true, 3, key);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    int k[6];
    if (built.letterFirst)
        termsKey(built.letterSide, right, k);
    else
        termsKey(right, built.letterSide, k);
    q->setDuplicateKey(kKindNumber, k[0], k[1], k[2], k[3], 0, 0);
    q->setInstruction("Solve: ");
    static const char* const complexities[]
        = {" By Adding/Subtracting", " By Multiplying/Dividing", " Containing"};
    static const char* const formats[] = {" Integers", " Fractions", " Decimals"};
    setDescription(CString("Solving One-Step Equations") + complexities[m_nComplexity] + formats[format]);
    q->setProblem(MMathList(MMathObject(equation)));
    q->setChoice(0, MMathObject(key), true);

    // The wrong inverses first, then random numbers of the answer's kind.
    const Rational& a = built.a;
    const Rational& c = built.c;
    std::vector<Rational> modelled {c + a, c - a, c * a};
    modelled.insert(modelled.begin() + 2, c / a);
    int index = 1;
    for (const Rational& w : modelled) {
        if (index > 4)
            break;
        if (w == built.b || !plausible(w, format))
            continue;
        if (q->setChoice(index, MMathObject(valueSet(w, format, true)), false))
            ++index;
    }
    for (int draws = 0; index <= 4; ++draws) {
        if (draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        const Rational w = drawNumber(-N, N, format, true);
        if (w == built.b)
            continue;
        if (q->setChoice(index, MMathObject(valueSet(w, format, true)), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
