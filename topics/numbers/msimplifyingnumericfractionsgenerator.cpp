/*
 * Builds multiple-choice questions that ask for a fraction in lowest terms. generateQuestion looks
 * up the size limit, then buildFraction draws a reduced fraction, multiplies both parts by the
 * same factors and leaves problem and answer in the members. For the wrong choices, wrongCandidate
 * proposes a pair from those members and addWrongChoice takes or refuses it against the pairs used
 * so far. The limit, the format in use and the four parts must be set before the texts and wrong
 * choices read them.
 */
#include "msimplifyingnumericfractionsgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/mexpquestion.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <memory>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MSimplifyingNumericFractionsGenerator, CObject, 1)

namespace {

MExpression quotient(int num, int den)
{
    return MExpression(MExpression::Quotient, new MExpression(num), new MExpression(den));
}

} // namespace

MSimplifyingNumericFractionsGenerator::MSimplifyingNumericFractionsGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

// The options form shows the same value beside its slider. An index outside 0 to 7 gives 13.
int MSimplifyingNumericFractionsGenerator::sizeLimit(int index)
{
    static const int limits[8] = {4, 6, 8, 10, 12, 15, 25, 50};
    return index >= 0 && index < 8 ? limits[index] : 13;
}

MMathList MSimplifyingNumericFractionsGenerator::fractionList(int num, int den, bool keepImproper)
{
    MExpression e = quotient(num, den);
    if (!keepImproper)
        e.makeMixedNumbers(100);
    return MMathList(MMathObject(e));
}

// Works backwards from the answer: first a fraction in lowest terms, then the factors that hide
// it. On false a search ran out of draws, and the members must not be used for a question.
bool MSimplifyingNumericFractionsGenerator::buildFraction()
{
    const int L = m_nLimit;
    // Setting 3 picks one of the formats 0 to 2 for each question; 4 has to be set directly.
    m_nFormatUsed = m_nFormat == 3 ? randomInt(0, 2) : m_nFormat;
    const int top = std::max(L, 6);
    bool found = false;
    for (int draws = 0; draws < topickit::kMaxDraws && !found; ++draws) {
        m_nNum = randomInt(1, top);
        m_nDen = randomInt(std::max(L / 3, 2), top);
        // The swap gives the wanted shape without another draw: 3 and 7 become 3/7 for format 0
        // and 7/3 for the others. The remainder test then drops whole values such as 6/2, so the
        // reduced denominator is at least 2.
        if (m_nFormatUsed == 0 ? m_nNum > m_nDen : m_nNum <= m_nDen)
            std::swap(m_nNum, m_nDen);
        found = m_nNum % m_nDen != 0;
    }
    if (!found)
        return false;
    reduceByGcd(m_nNum, m_nDen);

    int k = 1;
    switch (m_nComplexity) {
    case 0:
        k = weightedChoice(70, 30, 1, 2);
        break;
    case 1:
        k = weightedChoice(70, 30, 2, 3);
        break;
    case 2:
        k = weightedChoice(70, 30, 3, 4);
        break;
    default:
        break;
    }
    // Both parts grow by the same product, so this limits the product itself to 3 * 2^k whatever
    // the fraction: k = 2 allows up to 12, so 3 * 3 passes and 3 * 5 does not.
    const long long bound = 3LL * (1LL << k) * std::max(m_nNum, m_nDen);
    found = false;
    for (int draws = 0; draws < topickit::kMaxDraws && !found; ++draws) {
        long long bigNum = m_nNum;
        long long bigDen = m_nDen;
        for (int i = 0; i < k; ++i) {
            const int p = randomPrime(L);
            bigNum *= p;
            bigDen *= p;
        }
        // A multiplier of 10 is too easy to spot; it stays only now and then.
        found = bigNum <= bound && bigDen <= bound && !(bigNum / m_nNum == 10 && percentChance(94));
        m_nBigNum = int(bigNum);
        m_nBigDen = int(bigDen);
    }
    if (!found)
        return false;
    if (m_nFormatUsed == 1) {
        // Adding the same whole number to both keeps them equal and the answer reduced: 6/4 and
        // 3/2 with w = 2 become 14/4 and 7/2.
        const int w = randomInt(0, L - 1);
        m_nBigNum += w * m_nBigDen;
        m_nNum += w * m_nDen;
    }
    MExpression shown = quotient(m_nBigNum, m_nBigDen);
    if (m_nFormatUsed == 1)
        shown.makeMixedNumbers(100);
    m_problem = MMathList(MMathObject(shown));
    m_answer = fractionList(m_nNum, m_nDen, m_nFormatUsed == 4);
    return true;
}

// May hand back the answer's own pair when a search fails; addWrongChoice refuses it, because that
// pair is recorded first, and the caller draws again.
void MSimplifyingNumericFractionsGenerator::wrongCandidate(int& num, int& den)
{
    const int L = m_nLimit;
    int kind = threeWayPercentChoice(45, 10);
    if (kind == 0) {
        // An equivalent fraction short of lowest terms.
        for (int i = 0; i < 49; ++i) {
            const int p = randomPrime(L);
            // Keeps the denominator below the problem's. For 8/12 with answer 2/3, p = 2 gives
            // 4/6, while p = 5 would give 15 and is passed over. If the problem was only doubled,
            // no prime fits and the next kind is used.
            if (m_nDen * p < m_nBigDen) {
                num = m_nNum * p;
                den = m_nDen * p;
                return;
            }
        }
        kind = 1;
    }
    if (kind == 1) {
        // Parts somewhere between the answer's and the problem's.
        for (int i = 0; i < topickit::kMaxDraws; ++i) {
            num = randomInt(m_nNum, m_nBigNum);
            den = randomInt(m_nDen, m_nBigDen);
            // Gives the pair the same shape as the answer, proper or improper.
            if (m_nFormatUsed == 0 ? num > den : num < den)
                std::swap(num, den);
            if (num != den && den != 1)
                return;
        }
        num = m_nNum;
        den = m_nDen;
        return;
    }
    // One common factor divided out (the answer itself when the multiplier is one prime).
    for (int i = 0; i < topickit::kMaxDraws; ++i) {
        const int p = randomPrime(L);
        if (m_nBigNum % p == 0 && m_nBigDen % p == 0) {
            num = m_nBigNum / p;
            den = m_nBigDen / p;
            return;
        }
    }
    num = m_nNum;
    den = m_nDen;
}

// Compares pairs, not values, so 4/6 and 6/9 may both stand as wrong choices for 2/3. A refused
// pair is not recorded, so the caller can retry the same index.
bool MSimplifyingNumericFractionsGenerator::addWrongChoice(int index, MExpQuestion& q, int num, int den)
{
    for (int i = 0; i < m_nUsedCount; ++i)
        if (m_usedNum[i] == num && m_usedDen[i] == den)
            return false;
    // A whole number would show as a bare integer that other pairs can repeat (4/2 and 6/3 both
    // read 2), and no simplified fraction of this topic is whole.
    if (den == 0 || num % den == 0)
        return false;
    MMathList list = fractionList(num, den, m_nFormatUsed == 4);
    // The trailing spaces keep a value-equal fraction (4/6 for 2/3) apart from the answer, which
    // the list comparison would otherwise call equal.
    list.append(MMathObject(CString(QByteArray(m_nUsedCount, ' ').constData())));
    if (!q.setChoice(index, list, false))
        return false;
    m_usedNum[m_nUsedCount] = num;
    m_usedDen[m_nUsedCount] = den;
    ++m_nUsedCount;
    return true;
}

void MSimplifyingNumericFractionsGenerator::setTexts()
{
    static const char* const descriptions[] = {"Simplifying Numeric Proper Fractions",
        "Simplifying Numeric Mixed Numbers", "Simplifying Numeric Improper Fractions",
        "Simplifying Numeric Fractions", "Simplifying Numeric Improper Fractions"};
    static const char* const complexities[]
        = {" - Few Common Factors", " - Some Common Factors", " - Many Common Factors"};
    if (m_nFormatUsed == 4)
        setStandardDirections("Simplify each.  Leave your answer as an improper fraction.");
    else
        setStandardDirections("Simplify each.  Write your answer as a mixed number when possible.");
    // The title follows the setting and the directions follow the format drawn, so setting 3 keeps
    // one title across its questions.
    CString description(descriptions[std::clamp(int(m_nFormat), 0, 4)]);
    if (m_nComplexity >= 0 && m_nComplexity <= 2)
        description += complexities[m_nComplexity];
    setDescription(description);
}

MQuestion* MSimplifyingNumericFractionsGenerator::generateQuestion()
{
    m_nLimit = sizeLimit(m_nNumberSize);
    const bool built = buildFraction();
    std::unique_ptr<MExpQuestion> q = newQuestion();
    if (!built) {
        // Settings with nothing to ask: an invalid question, which the set refuses.
        return topickit::refuse(std::move(q));
    }
    q->setDuplicateKey(kKind, m_nFormatUsed, m_nBigNum, m_nBigDen, 0, 0, 0);
    setTexts();
    q->setInstruction(
        m_nFormatUsed == 4 ? "Simplify.  Leave answer as an improper fraction: " : "Simplify: ");
    q->setProblem(m_problem);
    q->setChoice(0, m_answer, true);
    m_usedNum[0] = m_nNum;
    m_usedDen[0] = m_nDen;
    m_nUsedCount = 1;
    for (int index = 1; index < 5; ++index) {
        bool placed = false;
        for (int draws = 0; draws < topickit::kMaxDraws && !placed; ++draws) {
            int num = 0, den = 1;
            wrongCandidate(num, den);
            placed = addWrongChoice(index, *q, num, den);
        }
        if (!placed) {
            return topickit::refuse(std::move(q));
        }
    }
    if (m_nQuestionType == 1)
        setSpacing(400);
    q->setSpace(spacing());
    q->scrambleChoices(true);
    return q.release();
}
