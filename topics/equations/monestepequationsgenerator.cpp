/*
 * Draws a one-step equation, confirms its solution by exact arithmetic and offers it with four
 * wrong answers. buildEquation fills a Built with the letter's side, the numbers and the layout
 * choices; generateQuestion adds the other side and accepts the draw when solving it gives back
 * the solution the builder intended. The first wrong answers come from applying a wrong operation
 * to the equation's own numbers, and random numbers fill the slots that remain.
 */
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

// First number of the duplicate key. It differs from the 124 and 125 of the two-step and
// multi-step topics, so their keys stay apart.
constexpr int kKindNumber = 122;
// Equations drawn for one question before it is refused (a solve the check refuses is one).
constexpr int kEquationAttempts = 200;

// A wrong value worth showing: of the answer's kind and short (fewer than three digits).
bool plausible(const Rational& v, int format)
{
    if (format == equationkit::Integers && !v.isInteger())
        return false;
    if (format == equationkit::Decimals && (v.decimalPlaces() < 0 || v.decimalPlaces() > 3))
        return false;
    // The digits are counted on the written form: 12 passes, 120 does not.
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
    // Clears the inherited part too, so nothing of a rejected draw stays in the object that the
    // caller reuses.
    out = Built {};
    equationkit::OneStepForms forms;
    forms.negPlusVar = m_bNegPlusVar;
    forms.addNeg = m_bAddNeg;
    forms.subVar = m_bSubVar;
    forms.subNeg = m_bSubNeg;
    forms.negInParen = m_bNegInParen;
    equationkit::buildOneStep(x, numberBound(), m_nNumberFormat, m_nComplexity, forms, true, out);
    out.mixedRight = m_nNumberFormat == equationkit::Fractions && percentChance(60);
    // Side 0 puts the letter on the left, 1 on the right, and 2 tosses a coin for each equation.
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
        // The right side consists of the one term just appended, so its expression is the whole
        // side.
        const MExpression R = right.terms.front().expr;
        equation
            = built.letterFirst ? MEquation(built.letterExpression, R) : MEquation(R, built.letterExpression);
        const ExactSolution exact = exactSolution(built.letterSide, right);
        // The order matters: the value is compared only once there is exactly one solution, and
        // the key is written last, for an equation that passed the other checks.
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
    // The parts bring their own leading spaces: complexity 0 with format 0 gives "Solving One-Step
    // Equations By Adding/Subtracting Integers".
    setDescription(CString("Solving One-Step Equations") + complexities[m_nComplexity] + formats[format]);
    q->setProblem(MMathList(MMathObject(equation)));
    q->setChoice(0, MMathObject(key), true);

    // The wrong inverses first, then random numbers of the answer's kind.
    const Rational& a = built.a;
    const Rational& c = built.c;
    std::vector<Rational> modelled {c + a, c - a, c * a};
    // Puts the quotient third, giving the order c + a, c - a, c / a, c * a. With a = 4, c = 10 and
    // b = 6 these are 14, 6, 5/2 and 40; 6 is the solution and 5/2 is no integer, so an integer
    // question keeps 14 and 40 and draws two random numbers.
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
    // Goes on from the slot the modelled values reached. A refused choice leaves the index alone,
    // and too many draws give up the question.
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
