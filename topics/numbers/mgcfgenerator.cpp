/*
 * Draws two or three numbers or monomials from a base factor and cofactors, then asks for their
 * GCF with five choices. The operands are finished before the key, problem and answers are read
 * from them, and a question that cannot be completed goes back through refuse().
 */
#include "mgcfgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mcommonfactors.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MGCFGenerator, CObject, 1)

MGCFGenerator::MGCFGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MQuestion* MGCFGenerator::generateQuestion()
{
    using namespace commonfactors;
    const BuildRequest request {sizeLimit(m_nNumberSize), m_bThree != 0, m_bMonomials != 0};
    Numbers n;
    randomVariablePair(n.x, n.y);
    // Keeps the variants apart in the duplicate key: two numbers give 200, three monomials give
    // 301.
    const int shape = 100 * (request.three ? 3 : 2) + m_bMonomials;
    int d = 1;
    // The cofactors build on d, so they are drawn only when a base factor was found.
    const bool built = drawBaseFactor(request, n, d) && drawCofactors(request, d, n);
    std::unique_ptr<MExpQuestion> q = newQuestion();
    setStandardDirections("Find the GCF of each.");
    setDescription(CString("Finding the GCF of ") + (m_bThree ? "Three" : "Two")
        + (m_bMonomials ? " Monomials" : " Numbers"));
    q->setInstruction("Find the GCF: ");

    if (!built) {
        // Nothing to ask with these settings: an invalid question, which the set refuses.
        return topickit::refuse(std::move(q));
    }
    const MExpression gcf = gcfOf(n);
    const MExpression lcm = lcmOf(n);
    int m = 1;
    // The coefficient of the GCF, passed to makeWrongAnswer() along with the GCF itself.
    gcf.coefficientAsInteger(m);

    q->setDuplicateKey(kKind, shape, n.value[0], n.degree[0], n.value[1], n.degree[1], n.value[2]);
    q->setProblem(problemList(n));
    q->setChoice(0, MMathObject(withLettersInOrder(gcf)), true);
    // Mixing up the two terms.
    int index = q->setChoice(1, MMathObject(withLettersInOrder(lcm)), false) ? 2 : 1;
    // A refused choice leaves index where it is, so the same slot is tried again; the draw limit
    // ends the loop when too few distinct answers exist.
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws) {
            return topickit::refuse(std::move(q));
        }
        const MExpression wrong = makeWrongAnswer(gcf, m, request.monomials, n.x, n.y);
        if (q->setChoice(index, MMathObject(withLettersInOrder(wrong)), false))
            ++index;
    }
    // Comes last because the code above relies on the right answer being in slot 0.
    q->scrambleChoices(true);
    return q.release();
}
