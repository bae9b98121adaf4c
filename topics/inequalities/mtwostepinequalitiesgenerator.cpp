/*
 * Draws a two-step inequality and turns it into a multiple-choice question, with number lines in
 * the graph mode. A draw is accepted when its exact solution equals the boundary it was built from
 * and the later checks pass too. The accepted draw then feeds the duplicate key, the right choice,
 * the blank line and the wrong choices. Choice 0 is set before the wrong ones, and scrambling
 * comes last.
 */
#include "mtwostepinequalitiesgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "graphs/mlinegraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

KELBOR_IMPLEMENT_SERIAL(MTwoStepInequalitiesGenerator, CObject, 1)

using equationkit::Rational;
using equationkit::Side;

namespace {

// Goes first into the duplicate key and differs from the one-step topic's 126, so questions of the
// two topics keep apart.
constexpr int kKindNumber = 127;
// Inequalities drawn for one question before it is refused (a solve the check refuses is one).
constexpr int kInequalityAttempts = 200;
constexpr double kAnswerLineInches = 1.3;
constexpr double kWorkLineInches = 2.0;

} // namespace

MTwoStepInequalitiesGenerator::MTwoStepInequalitiesGenerator()
{
    setStandardDirections("Solve each inequality and graph its solution.");
    setDescription("Solving Two-Step Inequalities");
    setSpacing(800);
}

MQuestion* MTwoStepInequalitiesGenerator::generateQuestion()
{
    using namespace equationkit;
    using namespace inequalitykit;
    const int format = m_nNumberFormat;
    const int a = numberBound();
    const bool graphing = m_nDirections == SolveAndGraph;
    // Passed both to the key and to the wrong choices, so that the answer is not given away by a
    // different way of writing fractions.
    const bool mixed = format == Fractions;
    const MExpression x = randomVariableExpression();
    Side S;
    Side R;
    Rational s;
    int type = 1;
    int relation = MInequality::Less;
    bool letterFirst = true;
    MInequality problem;
    MInequality key;
    Exact exact;
    bool found = false;
    for (int attempt = 0; attempt < kInequalityAttempts && !found; ++attempt) {
        // A failed build uses up one of the attempts as well, so the loop ends even if no build
        // succeeds.
        if (!buildTwoStep(x, a, format, m_bBigDivision, m_bDivNeg, S, R, s, type))
            continue;
        relation = randomRelation();
        letterFirst = m_nVariableSide == 0 || (m_nVariableSide == 2 && percentChance(50));
        const MExpression left = S.expression();
        const MExpression right = R.expression();
        // The relation sign is not turned when the sides swap, so the meaning is: with Less, 2x +
        // 1 < 7 gives x < 3, but 7 < 2x + 1 gives x > 3. That is why exactSolution is also told
        // letterFirst.
        problem = letterFirst ? MInequality(left, relation, right) : MInequality(right, relation, left);
        // A refused or differing solve is drawn again: it never becomes the key.
        found = inequalitykit::exactSolution(S, R.q(), relation, letterFirst, exact) && exact.value == s
            && readsBack(S, x) && readsBack(R, x) && solvedKey(problem, x, exact, format, key, mixed);
    }
    if (!found)
        return topickit::refuse(std::make_unique<MExpQuestion>());

    std::unique_ptr<MExpQuestion> q = newQuestion();
    int k[6];
    termsKey(S, R, k);
    q->setDuplicateKey(kKindNumber, type, s.key(), k[0], k[1], relation, 0);
    static const char* const formats[] = {"Integers", "Fractions", "Decimals"};
    setDescription(CString("Solving Two-Step Inequalities Containing ") + formats[format]);
    if (graphing) {
        q->setInstruction("Solve and graph: ");
        setStandardDirections("Solve each inequality and graph its solution.");
    } else {
        q->setInstruction("Solve: ");
        setStandardDirections("Solve each inequality.");
    }
    q->setProblem(MMathList(MMathObject(problem)));
    // One margin serves the answer's line and the blank line, so the boundary falls at the same
    // place on both scales and a picture of the answer fits over the blank.
    const int margin = randomInt(2, 8);
    const MLineGraph answerLine = numberLine(exact, margin, kAnswerLineInches);
    // Without graphing the null pointer leaves the number line out of the choice.
    q->setChoice(0, choiceLine(key, graphing ? &answerLine : nullptr), true);
    if (graphing && m_bGiveGraph) {
        // The student's blank line; the key lays the answer's intervals over it in red.
        MLineGraph blank = numberLine(exact, margin, kWorkLineInches);
        blank.deleteIntervals();
        q->setNumberLine(new MLineGraph(blank));
    }
    // New boundaries lean negative, as a wrong sign in the second step does.
    if (!addWrongRays(*q, 1, x, exact, -5 * a, a, format, mixed, graphing))
        return topickit::refuse(std::move(q));
    q->setSpace(spacing());
    // Last, because the choices above are addressed by index and the right one sits at 0 until
    // now.
    q->scrambleChoices(true);
    return q.release();
}
