/*
 * Builds a chain of two to four random numbers joined by plus or minus and asks for its value with
 * five choices. buildExpression redraws the whole chain until it passes the option filters and
 * records the numbers and operations as keys. generateQuestion evaluates a copy for the answer and
 * makes wrong choices by moving that answer up or down by another random number. A question is
 * refused when either kind of draw runs out of attempts.
 */
#include "maddrationalgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mrationaloperands.h"
#include "values/mtransformop.h"

#include <algorithm>
#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MAddRationalGenerator, CObject, 1)

using rationaloperands::valueOf;

namespace {

// This topic keys its numbers by hundredths.
int keyOf(const MExpression& e)
{
    return rationaloperands::keyOf(e, 100);
}

} // namespace

MAddRationalGenerator::MAddRationalGenerator()
{
    setStandardDirections("Add or subtract...which one?");
    setDescription("Adding and Subtracting Rational Numbers");
}

// The two lists part at position 6, where integers reach 100 and fractions 75. Formats 2 and 3 use
// the fraction list, other formats the whole one, and a position outside 0 to 8 gives 13.
int MAddRationalGenerator::sizeLimit(int index, int format)
{
    static const int wholeLimits[9] = {5, 8, 12, 16, 25, 50, 100, 500, 1000};
    static const int fractionLimits[9] = {5, 8, 12, 16, 25, 50, 75, 100, 200};
    if (index < 0 || index > 8)
        return 13;
    return format == 2 || format == 3 ? fractionLimits[index] : wholeLimits[index];
}

void MAddRationalGenerator::randomOperand(MExpression& out, int denominator) const
{
    // A shared denominator is passed on for the fraction formats alone; 0 stands for none, as in
    // buildExpression.
    const bool fractions = m_nNumberFormat >= 2;
    rationaloperands::drawOperand(out, sizeLimit(m_nNumberSize, m_nNumberFormat), m_bOnlyPositive,
        m_nNumberFormat, !m_bAllowZero, 0, fractions ? denominator : 0);
}

// The keys alternate: numbers in the even slots, operations in the odd ones, 10 for plus and 20
// for minus. An m_nComplexity of 2 gives four numbers and fills all seven slots, so a larger value
// would need a longer array. On false, e holds a rejected chain and must not be shown.
bool MAddRationalGenerator::buildExpression(MExpression& e, int keys[7])
{
    const int L = sizeLimit(m_nNumberSize, m_nNumberFormat);
    // Drawn once, so the whole chain and its redraws share it. With L = 16 the lower end is 5;
    // with L = 5 the division gives 1, which is raised to 2 to avoid a denominator of 1.
    const int d = m_bLikeDenominators ? randomInt(std::max(2, L / 3), L, true) : 0;
    for (int attempt = 0; attempt < topickit::kMaxDraws; ++attempt) {
        std::fill(keys, keys + 7, 0);
        randomOperand(e, d);
        keys[0] = keyOf(e);
        bool allPositiveAddition = valueOf(e) >= 0;
        bool nonNegative = allPositiveAddition;
        bool wholeNumbers = true;
        for (int i = 1; i <= m_nComplexity + 1; ++i) {
            MExpression n;
            randomOperand(n, d);
            const double v = valueOf(n);
            if (v < 0)
                allPositiveAddition = false;
            if (v != std::trunc(v))
                wholeNumbers = false;
            const bool add = m_nOperations == 0 || (m_nOperations == 2 && percentChance(50));
            if (add) {
                e += MExpression(1) * n;
                keys[2 * i - 1] = 10;
            } else {
                e = e - n;
                keys[2 * i - 1] = 20;
                allPositiveAddition = false;
            }
            keys[2 * i] = keyOf(n);
            // Tests the running value after each step, not just the final one: 3 - 5 + 4 fails at
            // -2 although it ends at 2.
            if (valueOf(e) < 0)
                nonNegative = false;
        }
        // One subtraction or one negative number is enough to pass: 5 + 2 is drawn again, while 5
        // - 2 and 5 + -2 stay.
        if (m_bAvoidAllPositive && allPositiveAddition)
            continue;
        if (m_nNumberFormat > 0 && wholeNumbers)
            continue;
        if (m_bOnlyPositive && !nonNegative)
            continue;
        e.transform(MTransformOp::TidyLeaves);
        return true;
    }
    return false;
}

MQuestion* MAddRationalGenerator::generateQuestion()
{
    const int kind = fourWayNumberKind(m_nNumberFormat);
    MExpression problem;
    int keys[7] = {};
    const bool built = buildExpression(problem, keys);

    // Evaluates a copy, because the problem itself must be printed with its operations still
    // standing.
    MExpression answer = problem;
    answer.transform(MTransformOp::ExpandedForm);
    if (m_nNumberFormat == 2 || m_nNumberFormat == 3)
        toMixedNumber(answer, kind);
    // Set after the answer was copied, so it affects the problem alone.
    if (m_bParenthesizeNegatives)
        problem.setDisplayOption(301);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setDuplicateKey(kKind, keys[0], keys[1], keys[2], keys[3], keys[4], keys[5]);
    static const char* const operations[] = {"Adding ", "Subtracting ", "Adding + Subtracting "};
    static const char* const formats[]
        = {"Integers", "Decimals", "Fractions", "Mixed Numbers", "Improper Fractions"};
    static const char* const directions[]
        = {"Find each sum.", "Find each difference.", "Evaluate each expression."};
    static const char* const instructions[] = {"Add ", "Subtract ", "Evaluate "};
    setDescription(CString(operations[m_nOperations]) + formats[m_nNumberFormat]);
    setStandardDirections(directions[m_nOperations]);
    q->setInstruction(instructions[m_nOperations]);
    // Checked this late so that a refused question still leaves the description and directions
    // matching the current options.
    if (!built)
        return topickit::refuse(std::move(q));
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    // The index moves on only when a choice is accepted, while every try counts towards the limit,
    // so the loop cannot run forever.
    for (int index = 1, attempt = 0; index < 5; ++attempt) {
        if (attempt >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        MExpression near;
        // Drawn without the shared denominator. With an answer of 7 and a draw of 3, the wrong
        // choice is 10 or 4.
        randomOperand(near, 0);
        MExpression wrong = percentChance(50) ? answer + near : answer - near;
        wrong.transform(MTransformOp::ExpandedForm);
        // With positive numbers only, a negative choice could be ruled out at a glance.
        if (m_bOnlyPositive && valueOf(wrong) < 0)
            continue;
        if (m_nNumberFormat >= 2 && rationaloperands::hasDecimal(wrong))
            continue;
        toMixedNumber(wrong, kind);
        if (wrong.isValid() && q->setChoice(index, MMathObject(wrong), false))
            ++index;
    }
    // Must follow the loop, which fills the choices by index after the answer at 0.
    q->scrambleChoices(true);
    return q.release();
}
