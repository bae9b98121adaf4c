#include "mscientificnotationgenerator.h"

#include "expression/mexpression.h"
#include "notation/mmathlist.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

KELBOR_IMPLEMENT_SERIAL(MScientificNotationGenerator, CObject, 1)

namespace {

constexpr int kKindNumber = 147;
// Near misses drawn for the wrong choices of one question before it is refused.
constexpr int kChoiceDraws = 2000;

// A wrong answer a student might write: the mantissa within two places of normal form, the
// exponent within a few of the key's.
bool plausible(const MSciNumber& w, const MSciNumber& key)
{
    const double m = std::fabs(w.mantissa());
    return w.isFinite() && m >= 0.01 && m < 1000 && std::abs(qint64(w.exponent()) - key.exponent()) <= 12;
}

} // namespace

MScientificNotationGenerator::MScientificNotationGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("Writing Using Scientific Notation");
}

void MScientificNotationGenerator::makeProblemAndAnswer(
    MMathObject& problem, MMathObject& answer, MSciNumber& number, int key[2]) const
{
    const bool almost = randomSciNumber(number, m_bUnsimplified ? 16 : 0, maxExponent());
    if (m_nNotation == Scientific) {
        problem = almost ? MMathObject(number.toExpression()) : number.toDecimalObject();
        number.normalize();
        answer = MMathObject(number.toExpression());
    } else {
        problem = MMathObject(number.toExpression());
        // The decimal is the exact value of the number shown, normal or not.
        answer = number.toDecimalObject();
        number.normalize();
    }
    key[0] = m_nNotation;
    key[1] = number.hash();
}

MQuestion* MScientificNotationGenerator::generateQuestion()
{
    MMathObject problem;
    MMathObject answer;
    MSciNumber number;
    int key[2] = {};
    makeProblemAndAnswer(problem, answer, number, key);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKindNumber, key[0], key[1], 0, 0, 0, 0);
    const bool scientific = m_nNotation == Scientific;
    q->setInstruction(scientific ? "Write in scientific notation: " : "Write in standard notation: ");
    setStandardDirections(
        scientific ? "Write each number in scientific notation." : "Write each number in standard notation.");
    setDescription(scientific ? "Writing Numbers in Scientific Notation"
                              : "Changing Scientific Notation To Decimal Notation");
    q->setProblem(MMathList {problem});
    q->setChoice(0, answer, true);

    // The near misses add up from one draw to the next.  A candidate equal in value to the answer
    // or an earlier choice (17 x 10^2 beside 1.7 x 10^3) is no wrong choice.
    std::set<qint32> values {number.hash()};
    MSciNumber w = number;
    int draws = 0;
    for (int i = 1; i <= 4;) {
        if (++draws > kChoiceDraws)
            return topickit::refuse(std::move(q));
        w.makeNearMiss();
        if (!plausible(w, number)) {
            // Slips pile up past anything a student writes (0.00017 x 10^8): start again from the key.
            w = number;
            continue;
        }
        if (values.count(w.hash()))
            continue;
        const MMathObject candidate = scientific ? MMathObject(w.toExpression()) : w.toDecimalObject();
        if (q->setChoice(i, candidate, false)) {
            values.insert(w.hash());
            ++i;
        }
    }
    q->scrambleChoices(true);
    return q.release();
}
