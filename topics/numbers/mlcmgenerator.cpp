#include "mlcmgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mcommonfactors.h"
#include "values/mtransformop.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MLCMGenerator, CObject, 1)

MLCMGenerator::MLCMGenerator()
{
    // A smaller start than the GCF: the multiples grow fast.
    m_nNumberSize = 2;
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MQuestion* MLCMGenerator::generateQuestion()
{
    using namespace commonfactors;
    const BuildRequest request {sizeLimit(m_nNumberSize), m_bThree != 0, m_bMonomials != 0};
    Numbers n;
    randomVariablePair(n.x, n.y);
    const int shape = 100 * (request.three ? 3 : 2) + m_bMonomials;
    // Now and then one number is a multiple of all the others, so the LCM is one of them.
    const bool lcmMayBeANumber = percentChance(request.three ? 13 : 8);
    int d = 1;
    bool built = drawBaseFactor(request, n, d);
    MExpression lcm;
    for (int draws = 0; built; ++draws) {
        built = draws < topickit::kMaxDraws && drawCofactors(request, d, n);
        if (!built)
            break;
        lcm = lcmOf(n);
        bool isANumber = false;
        for (int i = 0; i < n.count; ++i)
            isANumber = isANumber || lcm == n.number[i];
        if (lcmMayBeANumber || !isANumber)
            break;
    }
    std::unique_ptr<MExpQuestion> q = newQuestion();
    setStandardDirections("Find the LCM of each.");
    setDescription(CString("Finding the LCM of ") + (m_bThree ? "Three" : "Two")
        + (m_bMonomials ? " Monomials" : " Numbers"));
    q->setInstruction("Find the LCM: ");

    if (!built) {
        // Nothing to ask with these settings: an invalid question, which the set refuses.
        return topickit::refuse(std::move(q));
    }
    const MExpression gcf = gcfOf(n);
    MExpression product = n.number[0] * n.number[1];
    if (n.count == 3)
        product = product * n.number[2];
    product.transform(MTransformOp::ExpandedForm);
    int m = 1;
    lcm.coefficientAsInteger(m);

    q->setDuplicateKey(kKind, shape, n.value[0], n.degree[0], n.value[1], n.degree[1], n.value[2]);
    q->setProblem(problemList(n));
    q->setChoice(0, MMathObject(withLettersInOrder(lcm)), true);
    // Mixing up the two terms.
    int index = q->setChoice(1, MMathObject(withLettersInOrder(gcf)), false) ? 2 : 1;
    // Multiplying the numbers; the same as the LCM when no two share a factor, then refused.
    if (q->setChoice(index, MMathObject(withLettersInOrder(product)), false))
        ++index;
    for (int draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws) {
            return topickit::refuse(std::move(q));
        }
        const MExpression wrong = makeWrongAnswer(lcm, m, request.monomials, n.x, n.y);
        if (q->setChoice(index, MMathObject(withLettersInOrder(wrong)), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
