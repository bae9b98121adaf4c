/*
 * Draws a two-step equation with a known solution, checks it by solving it again and offers it
 * with four random wrong numbers. buildEquation hands the settings to the shared helper and
 * returns the two sides with their intended solution. generateQuestion chooses the layout,
 * compares the solved value with the intended one and writes the key. The wrong choices are then
 * drawn against that same value.
 */
#include "mtwostepequationsgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"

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
    return equationkit::buildTwoStep(
        x, numberBound(), m_nNumberFormat, m_bBigDivision, m_bDivNeg, S, R, s, type);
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
        // A failed build costs one attempt and is tried again, whereas the multi-step generator
        // gives up at this point.
        if (!buildEquation(x, S, R, s, type))
            continue;
        letterFirst = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
        const MExpression left = S.expression();
        const MExpression right = R.expression();
        equation = letterFirst ? MEquation(left, right) : MEquation(right, left);
        const ExactSolution exact = exactSolution(S, R);
        // The solved value is compared only after the outcome is known to be a single solution.
        // solvedKey stands last because it fills the key that the question will use.
        found = exact.outcome == Outcome::One && exact.value == s && readsBack(S, x)
            && solvedKey(equation, exact, format, format == Fractions, 3, key);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    int k[6];
    // The key takes the sides as printed, left one first.
    if (letterFirst)
        termsKey(S, R, k);
    else
        termsKey(R, S, k);
    q->setDuplicateKey(kKindNumber, k[0], k[1], k[2], k[3], 0, 0);
    q->setInstruction("Solve: ");
    static const char* const formats[] = {"Integers", "Fractions", "Decimals"};
    // Replaces the general description of the constructor; the format is the index, so it has to
    // be 0, 1 or 2.
    setDescription(CString("Solving Two-Step Equations Containing ") + formats[format]);
    q->setProblem(MMathList(MMathObject(equation)));
    q->setChoice(0, MMathObject(key), true);
    int index = 1;
    for (int draws = 0; index <= 4; ++draws) {
        if (draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // Wrong numbers spread over twice the bound: a bound of 10 gives -20 to 20.
        const Rational w = drawNumber(-2 * a, 2 * a, format, true);
        if (w == s)
            continue;
        if (q->setChoice(index, MMathObject(valueSet(w, format, true)), false))
            ++index;
    }
    // Has to follow the loop, which relies on the key being in slot 0 and fills slots 1 to 4.
    q->scrambleChoices(true);
    return q.release();
}
