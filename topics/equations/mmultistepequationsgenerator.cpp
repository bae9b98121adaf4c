/*
 * Draws a multi-step equation, solves it exactly and turns it into a question with one right and
 * four wrong choices. generateQuestion fixes one letter, then asks buildEquation for pairs of
 * sides until one has an acceptable solution and a key that can be written. buildEquation has a
 * retry loop of its own for sides that do not read back as printed. The wrong choices come last
 * because they are compared with the exact solution. Settings that yield nothing end in a refusal,
 * since the loops are bounded.
 */
#include "mmultistepequationsgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"

KELBOR_IMPLEMENT_SERIAL(MMultiStepEquationsGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;

namespace {

constexpr int kKindNumber = 125;
// Bounds both the loop in buildEquation and the one in generateQuestion, so the worst case is 200
// * 200 = 40000 built equations.
constexpr int kEquationAttempts = 200;

// Number terms that are improper fractions written as mixed numbers at 66 %.
void mixSomeNumbers(Side& side)
{
    // The absolute value lets negative fractions take part: 7/3 and -7/3 may become mixed numbers,
    // while 2/3 and 4 stay as they are.
    for (equationkit::Term& t : side.terms)
        if (t.p.isZero() && !t.q.isInteger() && t.q.abs().num() > t.q.den() && percentChance(66))
            t = equationkit::numberTerm(t.q, equationkit::Fractions, true);
}

} // namespace

MMultiStepEquationsGenerator::MMultiStepEquationsGenerator()
{
    setStandardDirections("Solve each equation.");
    setDescription("Solving Multi-Step Equations");
}

bool MMultiStepEquationsGenerator::buildEquation(const MExpression& x, equationkit::SidePair& sides) const
{
    using namespace equationkit;
    const int a = numberBound();
    const int format = m_nNumberFormat;
    for (int attempt = 0; attempt < kEquationAttempts; ++attempt) {
        sides = SidePair {};
        bool built = false;
        if (m_nComplexity == 0)
            built = buildSidesNoDistributing(x, a, format, m_bBothSides, m_bIdentityNoSolution, sides);
        else if (m_nComplexity == 1)
            built = buildSidesDistributeOnce(x, a, format, m_bBothSides, m_bIdentityNoSolution, sides);
        else
            built = buildSidesDistributeTwice(x, a, format, m_bBothSides, m_bIdentityNoSolution, sides);
        // A builder that fails ends the search at once; another draw is made just for sides that
        // do not read back.
        if (!built)
            return false;
        if (format == Fractions) {
            mixSomeNumbers(sides.first);
            mixSomeNumbers(sides.second);
        }
        // Checked after the mixing, so that the text read back is the text the student will see.
        if (readsBack(sides.first, x) && readsBack(sides.second, x))
            return true;
    }
    return false;
}

MQuestion* MMultiStepEquationsGenerator::generateQuestion()
{
    using namespace equationkit;
    const int format = m_nNumberFormat;
    const int a = numberBound();
    const MExpression x = randomVariableExpression();
    // One limit of 2 or 3 decimal places is drawn per question and holds for the equation, its key
    // and the wrong numbers alike.
    const int limit = percentChanceFails(95) ? 2 : 3;
    SidePair sides;
    MEquation equation;
    MSolutionSet key;
    bool firstLeft = true;
    bool found = false;
    for (int attempt = 0; attempt < kEquationAttempts && !found; ++attempt) {
        // buildEquation has already done its own retries, so its failure leads straight to the
        // refusal below.
        if (!buildEquation(x, sides))
            break;
        const ExactSolution exact = exactSolution(sides.first, sides.second);
        // Without identities every equation has exactly one solution.
        if (!m_bIdentityNoSolution && exact.outcome != Outcome::One)
            continue;
        firstLeft = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
        const MExpression F = sides.first.expression();
        const MExpression S = sides.second.expression();
        equation = firstLeft ? MEquation(F, S) : MEquation(S, F);
        if (format == Decimals && (F.maxDecimalPlaces() > limit || S.maxDecimalPlaces() > limit))
            continue;
        found = solvedKey(equation, exact, format, false, limit, key);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    int k[6];
    // The sides go in as printed, left before right, so the duplicate key follows the layout
    // chosen above.
    termsKey(firstLeft ? sides.first : sides.second, firstLeft ? sides.second : sides.first, k);
    q->setDuplicateKey(kKindNumber, k[0], k[1], k[2], k[3], 0, 0);
    q->setInstruction("Solve: ");
    static const char* const formats[] = {"Integers", "Fractions", "Decimals"};
    setDescription(CString("Solving Multi-Step Equations Containing ") + formats[format]);
    q->setProblem(MMathList(MMathObject(equation)));
    q->setChoice(0, MMathObject(key), true);

    const ExactSolution exact = exactSolution(sides.first, sides.second);
    int index = 1;
    MSolutionSet none;
    // The index moves on only when setChoice accepts. If both special answers get in, two slots
    // are left for numbers; if neither does, four are.
    if (percentChance(20) && q->setChoice(index, MMathObject(none), false))
        index = 2;
    MSolutionSet all;
    all.setState(MSolutionSet::AllReals);
    if (percentChance(20) && q->setChoice(index, MMathObject(all), false))
        ++index;
    for (int draws = 0; index <= 4; ++draws) {
        if (draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        const Rational w = drawNumber(-2 * a, 2 * a, format, false);
        // An identity or an equation without solution has no value to avoid, so the comparison
        // needs the outcome first.
        if (exact.outcome == Outcome::One && w == exact.value)
            continue;
        if (format == Decimals && w.decimalPlaces() > limit)
            continue;
        // Written as the key is (improper): a lone mixed number among them would give the key away.
        if (q->setChoice(index, MMathObject(valueSet(w, format, false)), false))
            ++index;
    }
    // Shuffling comes last: until here slot 0 holds the key and the wrong choices are placed by
    // index.
    q->scrambleChoices(true);
    return q.release();
}
