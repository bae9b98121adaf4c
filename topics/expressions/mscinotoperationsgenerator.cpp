/*
 * Makes multiple-choice questions on multiplying, dividing or raising numbers in scientific
 * notation. One method draws the operands, works out the result and records the operation in a
 * key; the other uses that key both to recognise duplicates and to choose wrong answers that fit
 * the operation. Wrong answers are compared by the hash of their value, and a question that cannot
 * find four within a fixed number of draws is refused.
 */
#include "mscinotoperationsgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

KELBOR_IMPLEMENT_SERIAL(MSciNotOperationsGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 148;
// The limit covers the four wrong choices of a question together, not each one.
constexpr int kChoiceDraws = 2000;

// A wrong answer a student might write: the mantissa within two places of normal form, the
// exponent within a few of the key's.
bool plausible(const MSciNumber& w, const MSciNumber& key)
{
    // The sign is ignored, so -17 passes and 0.005 does not. The exponents are subtracted in 64
    // bits so that the difference cannot overflow.
    const double m = std::fabs(w.mantissa());
    return w.isFinite() && m >= 0.01 && m < 1000 && std::abs(qint64(w.exponent()) - key.exponent()) <= 12;
}

} // namespace

MSciNotOperationsGenerator::MSciNotOperationsGenerator()
{
    setStandardDirections("Simplify.  Write each answer in scientific notation.");
    setDescription("Multiplying Numbers in Scientific Notation");
}

// Both operands and the power are drawn whichever operation is chosen. key[0] tells the caller
// which one it was: 1 product, 2 quotient, 3 power. m_nOperation cannot tell, as it may be
// AnyOperation.
void MSciNotOperationsGenerator::makeProblemAndAnswer(MExpression& problem, MMathObject& answer,
    MSciNumber& a, MSciNumber& b, MSciNumber& result, int& n, int key[3]) const
{
    const int e = maxExponent();
    const int p = m_bUnsimplified ? 12 : 0;
    randomSciNumber(a, p, e);
    randomSciNumber(b, p, e);
    // A power of 1 is drawn again, since it would leave the number unchanged.
    do
        n = randomInt(-e, e, true);
    while (n == 1);
    // For AnyOperation the chances are nearly equal: 34% product, then half of the remaining 66%,
    // or 33%, for the quotient and 33% for the power.
    if (m_nOperation == Multiplication || (m_nOperation == AnyOperation && percentChance(34))) {
        result = a.multiply(b);
        key[0] = 1;
        key[1] = a.hash();
        key[2] = b.hash();
        problem = a.toExpression() * b.toExpression();
        problem.setDisplayOption(MExpression::ProductParenthesized, true);
    } else if (m_nOperation == Division || (m_nOperation == AnyOperation && percentChance(50))) {
        result = a.divide(b);
        key[0] = 2;
        key[1] = a.hash();
        key[2] = b.hash();
        problem = a.toExpression() / b.toExpression();
    } else {
        result = a.power(n);
        key[0] = 3;
        key[1] = a.hash();
        // The power takes the place of b, which plays no part here, so questions that differ only
        // in b count as the same.
        key[2] = n;
        problem = a.toExpression() ^ MExpression(n);
    }
    answer = MMathObject(result.toExpression());
}

MQuestion* MSciNotOperationsGenerator::generateQuestion()
{
    MExpression problem;
    MMathObject answer;
    MSciNumber a;
    MSciNumber b;
    MSciNumber result;
    int n = 0;
    int key[3] = {};
    makeProblemAndAnswer(problem, answer, a, b, result, n, key);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKindNumber, key[0], key[1], key[2], 0, 0, 0);
    q->setInstruction("Simplify.  Write in scientific notation: ");
    q->setProblem(MMathList {MMathObject(problem)});
    q->setChoice(0, answer, true);

    // One number takes every change; a candidate equal in value to the answer or an earlier
    // choice is drawn again.
    std::set<qint32> values {result.hash()};
    MSciNumber w = result;
    int draws = 0;
    for (int i = 1; i <= 4;) {
        if (++draws > kChoiceDraws)
            return topickit::refuse(std::move(q));
        // The first wrong choice is a near miss in about 97 draws of 100 (66 plus 90% of the other
        // 34), later ones in 66. The rest use the wrong operation.
        if (percentChance(66) || (i == 1 && percentChance(90))) {
            w.makeNearMiss();
        } else if (key[0] == 1) {
            w = a.divide(b);
        } else if (key[0] == 2) {
            w = a.multiply(b);
        } else {
            // Only the power of ten raised.
            MSciNumber normal = a;
            // Normalised on a copy, because a is needed unchanged in later draws. For (3 x 10^2)^2
            // = 9 x 10^4 this gives 3 x 10^4.
            normal.normalize();
            w = MSciNumber(normal.mantissa(), result.exponent());
        }
        if (!plausible(w, result)) {
            // Slips pile up past anything a student writes (0.00017 x 10^8): start again from the key.
            w = result;
            // The draw still counts towards the limit, and i stays, so the same choice is tried
            // again.
            continue;
        }
        if (values.count(w.hash()))
            continue;
        // The value is recorded and the next choice begun only once the question accepts the
        // candidate.
        if (q->setChoice(i, MMathObject(w.toExpression()), false)) {
            values.insert(w.hash());
            ++i;
        }
    }
    // Scrambling waits until the choices are filled, as the loop addresses them by number with the
    // answer at 0.
    q->scrambleChoices(true);
    return q.release();
}
