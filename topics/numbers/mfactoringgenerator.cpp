/*
 * Generates questions that ask for the factors of a number or for the prime factorization of a
 * number or monomial. randomTarget draws the term, and m_nComplexity decides what is asked: 0 for
 * a list of divisors, 1 for primes without exponents, otherwise prime powers. Wrong lists are each
 * made afresh from n, while wrong factorizations alter a running term and its coefficient
 * together. Keys hold the coefficient times 1000, so the code divides by 1000 to get it back.
 * questionCapacity repeats the rules of the draw, so a change to one needs the same change in the
 * other.
 */
#include "mfactoringgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mletters.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mvaluetexts.h"
#include "notation/mmathobject.h"
#include "values/mtransformop.h"

#include <cstdlib>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MFactoringGenerator, CObject, 1)

MFactoringGenerator::MFactoringGenerator()
    : m_x(1)
    , m_y(1)
    , m_z(1)
{
    // Both texts are replaced by generateQuestion, which sets them according to the complexity.
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

int MFactoringGenerator::sizeLimit(int index)
{
    static const int limits[10] = {10, 15, 20, 25, 30, 50, 75, 100, 400, 1000};
    return index >= 0 && index < 10 ? limits[index] : 13;
}

int MFactoringGenerator::questionCapacity(const MFactoringSettings& settings)
{
    // Monomials to be factored are not counted one by one, as their letters and exponents add too
    // many combinations.
    if (settings.m_nFactorKind != 0 && settings.m_nComplexity != 0)
        return kManyQuestions;
    // The numbers randomTarget accepts, each one question (its duplicate key is the number).
    const int L = sizeLimit(settings.m_nNumberSize);
    // With limit 10 the range is 5 to 10. Numbers below 6 and the prime 7 drop out, leaving 6, 8,
    // 9 and 10, so a factorization has 4 questions. Negatives widen the range to -10 to 10 and
    // make it 8, as each sign counts separately.
    const int lo = settings.m_bUseNegatives ? -L : L / 2;
    int count = 0;
    for (int n = lo; n <= L; ++n) {
        const int a = std::abs(n);
        if (a < 6 || (!settings.m_bIncludePrimes && isPrime(a)))
            continue;
        // Matches the length test in generateQuestion, which redraws numbers whose divisor list is
        // too long.
        if (settings.m_nComplexity == 0 && divisorListText(n).length() > kLongestList)
            continue;
        ++count;
    }
    return count;
}

CString MFactoringGenerator::factorListWithIntruder(int n)
{
    const int a = std::abs(n);
    if (a <= 1)
        return CString("0");
    // Mostly the intruder stays within two thirds of a, where it falls among the divisors;
    // otherwise it can be as large as a - 1. For 12 the upper bound is 8 or 11.
    const int m = percentChance(90) ? 2 * a / 3 : a - 1;
    int c = randomInt(2, m);
    for (int i = 0; i < topickit::kMaxDraws && a % c == 0; ++i)
        c = randomInt(2, m);
    CString text("1");
    // If every draw hit a divisor, c counts as placed already, so it is not listed twice and the
    // plain divisor list results.
    bool placed = a % c == 0;
    for (int d = 2; d <= a; ++d) {
        if (a % d != 0)
            continue;
        // Puts c in front of the first larger divisor: 12 with c = 5 gives 1, 2, 3, 4, 5, 6, 12.
        // As c is less than a, it goes in before a at the latest.
        if (!placed && d > c) {
            text += CString(", ") + intText(c);
            placed = true;
        }
        text += CString(", ") + intText(d);
    }
    return text;
}

bool MFactoringGenerator::randomTarget(MExpression& out, int& key, int& degree)
{
    const int L = sizeLimit(m_nNumberSize);
    if (m_nFactorKind == 0) {
        const int lo = m_bUseNegatives ? -L : L / 2;
        for (int i = 0; i < topickit::kMaxDraws; ++i) {
            randomNumberWithKey(out, lo, L, IntegerKind, key, true, 1);
            const int n = std::abs(key / 1000);
            if (n >= 6 && (m_bIncludePrimes || !isPrime(n))) {
                degree = 0;
                return true;
            }
        }
        return false;
    }
    // Reset to 1 so that letters from the previous question do not linger; wrongFactorization
    // checks m_y for a variable before using it.
    m_x = MExpression(1);
    m_y = MExpression(1);
    m_z = MExpression(1);
    // About 60 percent of the terms get a pair of letters. The second chance applies to the
    // remaining 40, so 16 percent get a triple and 24 percent a single letter.
    if (percentChance(60))
        randomVariablePair(m_x, m_y);
    else if (percentChance(40))
        randomVariableTriple(m_x, m_y, m_z, "xyzabcmnppqrmpqxyzxyzxyz");
    else
        m_x = randomVariableExpression("xxxxnnnabmvrp");
    // For monomials this setting does not lead to negative coefficients. With prime powers it
    // raises the lower bound to half the limit, 25 for a limit of 50, and otherwise the bound
    // stays 2.
    const int lo = m_bUseNegatives && m_nComplexity == 2 ? std::max(L / 2, 2) : 2;
    for (int i = 0; i < topickit::kMaxDraws; ++i) {
        MExpression coefficient;
        randomMonomial(out, m_x, m_y, key, coefficient, lo, L, IntegerKind, false, false, randomInt(2, 3));
        // A prime coefficient before letters with exponents is already its own prime-power
        // factorization ("67m³"), and before single letters its factorization without exponents.
        const int c = std::abs(key / 1000);
        // Without exponents, 7xy has degree 2 and two letters, so nothing is left to write out and
        // it is rejected. 7x² has degree 2 but one letter, so it still has x times x to show.
        const bool alreadyFactored = (c == 1 || isPrime(c))
            && (m_nComplexity == 2 || out.degree() <= int(out.variableLetters(true, true).size()));
        if (out.hasVariables(false) && (m_bIncludePrimes || !isPrime(key / 1000))
            && !(m_nComplexity != 0 && alreadyFactored)) {
            degree = out.degree();
            return true;
        }
    }
    return false;
}

CString MFactoringGenerator::wrongList(int n) const
{
    if (percentChance(5))
        return CString("1, ") + intText(n);
    // The mistakes are a missing factor, a number that is not a factor, or a mix of both. For 12,
    // case 1 could leave out the 6 and give 1, 2, 3, 4, 12.
    switch (randomInt(1, 5)) {
    case 1:
        return removeRandomListItem(divisorListText(n));
    case 2:
        return factorListWithIntruder(n);
    case 3:
        return removeRandomListItem(factorListWithIntruder(n));
    case 4:
        return removeRandomListItem(removeRandomListItem(factorListWithIntruder(n)));
    default:
        return removeRandomListItem(removeRandomListItem(divisorListText(n)));
    }
}

// Alters work and n in place and writes the factorization of the result to out. Changes 0 and 1
// adjust the coefficient, 2 adds a letter and 3 removes one; plain numbers have no letters, so
// they use the first kind only.
bool MFactoringGenerator::wrongFactorization(MExpression& work, int& n, MExpression& out)
{
    const int change = m_nFactorKind == 0 ? 0 : randomInt(0, 3);
    auto times = [this](MExpression& e) {
        const bool useY = m_y.hasVariables(false) && percentChance(50);
        e = e * (useY ? m_y : m_x);
    };
    if (change <= 1) {
        // A factor slightly changed.
        int i = 0;
        do {
            // Replaces one divisor by a nearby number: from 12, d = 4 changed to 3 gives 12 / 4 *
            // 3 = 9. The same steps are applied to n and work, because the next call picks its
            // divisor from n and divides work by it.
            const int d = randomDivisor(n, false);
            n /= d;
            work = work / MExpression(d);
            int changed = d + randomInt(-2, 2, true);
            // A small d can drop to 0 or below, as 1 - 2 does. Multiplying by 0 would wipe out the
            // term for all later candidates, so a value from 3 to 10 is used instead.
            if (changed < 1)
                changed = randomInt(3, 10);
            n *= changed;
            // Repeats while n is 1 or a prime, since such a coefficient has nothing to factor.
            work = work * MExpression(changed);
        } while (isPrime(n) && ++i < topickit::kMaxDraws);
    } else if (change == 2) {
        times(work);
    } else {
        const QByteArray letters = work.variableLetters(true, true);
        if (!letters.isEmpty()) {
            const char letter = letters.at(randomInt(0, letters.size() - 1));
            work = work / MExpression(QByteArray(1, letter).constData());
            work.transform(MTransformOp::ExpandedForm);
        }
        // Removing the only letter would leave a bare number, so one is multiplied back in.
        if (work.degree() == 0)
            times(work);
    }
    work.transform(MTransformOp::ExpandedForm);
    // Written with its letters in order: one multiplied in last would stand after the others ("5vu").
    return withLettersInOrder(work).primeFactorization(out, m_nComplexity == 2);
}

MQuestion* MFactoringGenerator::generateQuestion()
{
    MExpression problem;
    int key = 0;
    int degree = 0;
    CString listAnswer;
    MExpression answer;
    bool built = false;
    // Draws again when the divisor list is too long or the factorization fails. If randomTarget
    // itself finds nothing, the loop stops at once and built stays false.
    for (int i = 0; i < topickit::kMaxDraws && !built; ++i) {
        if (!randomTarget(problem, key, degree))
            break;
        if (m_nComplexity == 0) {
            listAnswer = divisorListText(key / 1000);
            built = listAnswer.length() <= kLongestList;
        } else {
            built = withLettersInOrder(problem).primeFactorization(answer, m_nComplexity == 2);
        }
    }
    // A changeable copy: wrongFactorization updates it along with work, while key keeps the
    // original for the duplicate check.
    int n = key / 1000;

    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Complexity and kind belong to the key because the same number makes a different question
    // under each.
    q->setDuplicateKey(kKind, m_nComplexity, m_nFactorKind, key, degree, 0, 0);
    switch (m_nComplexity) {
    case 0:
        q->setInstruction("List all positive factors: ");
        setStandardDirections("List all positive factors of each.");
        setDescription("Finding All Factors of a Number");
        break;
    case 1:
        q->setInstruction("Write the prime factorization, without exponents: ");
        setStandardDirections("Write the prime factorization of each.  Do not use exponents.");
        setDescription(CString("Prime Factorization ") + (m_nFactorKind ? "of Monomials " : "of Numbers ")
            + "Without Exponents");
        break;
    default:
        q->setInstruction("Write the prime-power factorization: ");
        setStandardDirections("Write the prime-power factorization of each.");
        setDescription(
            CString("Prime-Power Factorization ") + (m_nFactorKind ? "with Monomials" : "with Numbers"));
        break;
    }
    if (!built) {
        return topickit::refuse(std::move(q));
    }
    q->setProblem(MMathList(MMathObject(withLettersInOrder(problem))));
    if (m_nComplexity == 0)
        q->setChoice(0, MMathObject(listAnswer), true);
    else
        q->setChoice(0, MMathObject(answer), true);

    // The changes pile up: each candidate starts from the term the last one left.
    MExpression work = problem;
    for (int index = 1; index < 5; ++index) {
        bool placed = false;
        for (int draws = 0; draws < topickit::kMaxDraws && !placed; ++draws) {
            if (m_nComplexity == 0) {
                placed = q->setChoice(index, MMathObject(wrongList(n)), false);
            } else {
                MExpression candidate;
                // A candidate that cannot be factored or is not accepted still leaves its change
                // in work and n, so the next draw starts from a different term.
                placed = wrongFactorization(work, n, candidate)
                    && q->setChoice(index, MMathObject(candidate), false);
            }
        }
        if (!placed) {
            // One unfilled slot is enough to give up the whole question.
            return topickit::refuse(std::move(q));
        }
    }
    q->scrambleChoices(true);
    // Gives up ownership, so the caller becomes responsible for the question.
    return q.release();
}
