/*
 * Generates a multiple-choice division question. One loop draws a divisor and a dividend and
 * evaluates their quotient until the pair meets the settings and the answer has few enough decimal
 * places. A second loop fills the four wrong choices, mostly from typical mistakes with the same
 * two operands, and filters out those that would look out of place. If either loop runs out of
 * draws, the question is handed back through refuse.
 */
#include "mdividerationalgenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mrandombuilders.h"
#include "framework/helpers/mrandomchoice.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mrationaloperands.h"
#include "values/mtransformop.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MDivideRationalGenerator, CObject, 1)

using rationaloperands::drawOperand;
using rationaloperands::valueOf;

namespace {

// The finite test comes first because an infinite value equals its own truncation and would
// otherwise count as whole.
bool isWhole(const MExpression& e)
{
    const double v = valueOf(e);
    return std::isfinite(v) && v == std::trunc(v);
}

// A quotient of decimals reads better as the decimal it is.
void toDecimalLeaf(MExpression& e)
{
    const double v = valueOf(e);
    if (std::isfinite(v))
        e = MExpression(v);
}

int keyOf(const MExpression& e)
{
    return rationaloperands::keyOf(e, 1000);
}

} // namespace

MDivideRationalGenerator::MDivideRationalGenerator()
{
    setStandardDirections("Find each quotient.");
    setDescription("Dividing Rational Numbers");
}

int MDivideRationalGenerator::sizeLimit(int index)
{
    static const int limits[9] = {2, 5, 8, 10, 15, 20, 30, 50, 100};
    return index >= 0 && index < 9 ? limits[index] : 13;
}

MQuestion* MDivideRationalGenerator::generateQuestion()
{
    const int L = sizeLimit(m_nNumberSize);
    const int kind = fourWayNumberKind(m_nNumberFormat);
    const bool integers = kind == IntegerKind;
    const bool decimals = kind == DecimalKind;
    // Chosen once per question, so every redraw below is held to the same number of decimal
    // places.
    const int places = percentChanceFails(95) ? 3 : 2;

    MExpression divisor, dividend, shownDividend, problem, answer;
    bool built = false;
    for (int attempt = 0; attempt < topickit::kMaxDraws && !built; ++attempt) {
        // The divisor is drawn as nonzero whatever m_bAllowZero says; that setting affects the
        // dividend alone.
        drawOperand(divisor, L, m_bOnlyPositive, m_nNumberFormat, true, 1);
        drawOperand(dividend, L, m_bOnlyPositive, m_nNumberFormat, !m_bAllowZero);
        double first = valueOf(dividend);
        // For integers the value drawn is the quotient, and multiplying it by the divisor gives a
        // dividend that divides evenly: quotient 6 and divisor 4 make 24 / 4. The dividend can
        // therefore be larger than L. A quotient of 1 is redrawn, as both operands would then be
        // equal.
        if (integers) {
            for (int i = 0; i < topickit::kMaxDraws && first == 1; ++i) {
                drawOperand(dividend, L, m_bOnlyPositive, m_nNumberFormat, !m_bAllowZero);
                first = valueOf(dividend);
            }
            if (first == 1)
                continue;
            dividend = dividend * divisor;
            dividend.transform(MTransformOp::ExpandedForm);
        }
        // For integers, first still holds the quotient. With a positive divisor it has the same
        // sign as the dividend, so the test works for every format.
        if (m_bAvoidAllPositive && first > 0 && valueOf(divisor) > 0)
            continue;
        // From format 2 on, at least one operand has to be something other than a whole number, or
        // the question would be plain integer division.
        if (m_nNumberFormat > 1 && isWhole(dividend) && isWhole(divisor))
            continue;
        shownDividend = m_nDivisionStyle == 0 ? MExpression(1) * dividend : dividend;
        problem = shownDividend / divisor;
        // The answer is a copy, so evaluating it leaves the problem in its unworked form.
        answer = problem;
        answer.transform(MTransformOp::ExpandedForm);
        toMixedNumber(answer, kind);
        if (decimals && answer.kind() == MExpression::Quotient)
            toDecimalLeaf(answer);
        // Long decimals are redrawn here: 1 / 8 is 0.125, which passes only when three places are
        // allowed.
        built = answer.isValid() && answer.maxDecimalPlaces() <= places;
    }
    if (built && m_nDivisionStyle == 1)
        problem.setDisplayOption(integers || decimals ? 102 : 103);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    // Set before the check on built, so a refused question carries its key as well.
    q->setDuplicateKey(kKind, keyOf(dividend), keyOf(divisor), 0, 0, 0, 0);
    q->setInstruction("Find the quotient: ");
    static const char* const descriptions[] = {"Dividing Integers", "Dividing Decimals", "Dividing Fractions",
        "Dividing Mixed Numbers", "Dividing Improper Fractions"};
    // The range test guards the five-entry array against a format outside it.
    if (m_nNumberFormat >= 0 && m_nNumberFormat <= 4)
        setDescription(descriptions[m_nNumberFormat]);
    if (!built)
        return topickit::refuse(std::move(q));
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    for (int index = 1; index < 5;) {
        bool placed = false;
        for (int attempt = 1; attempt <= topickit::kMaxDraws && !placed; ++attempt) {
            MExpression wrong;
            // From attempt 101 on, small integers replace the modelled mistakes, in case those
            // keep being turned down. They still have to pass the filters below.
            if (attempt > 100) {
                wrong = MExpression(randomInt(-5, 5, true));
            } else {
                // Values 1, 8, 9 and 10 have no case of their own, so 4 of the 11 outcomes draw a
                // fresh operand. With 24 / 4 the other cases give 4 / 24, -6, 96, 28, 20, -96 and
                // -4 / 24.
                switch (randomInt(0, 10)) {
                case 0:
                    // The wrong way round.
                    wrong = divisor / dividend;
                    break;
                case 2:
                    wrong = -answer;
                    break;
                case 3:
                    wrong = dividend * divisor;
                    break;
                case 4:
                    wrong = dividend + divisor;
                    break;
                case 5:
                    wrong = dividend - divisor;
                    break;
                case 6:
                    wrong = (-dividend) * divisor;
                    break;
                case 7:
                    wrong = (-divisor) / dividend;
                    break;
                default:
                    drawOperand(wrong, L, m_bOnlyPositive, m_nNumberFormat, true);
                    break;
                }
                wrong.transform(MTransformOp::ExpandedForm);
                if ((integers || decimals) && wrong.kind() == MExpression::Quotient)
                    toDecimalLeaf(wrong);
            }
            toMixedNumber(wrong, kind);
            // A dividend of 0 makes cases 0 and 7 divide by zero; such results have to be dropped
            // before their value is compared.
            if (!wrong.isValid() || !std::isfinite(valueOf(wrong)) || wrong.maxDecimalPlaces() > 3)
                continue;
            if (m_bOnlyPositive && valueOf(wrong) < 0)
                continue;
            // A choice of another kind than the key's (a decimal among integers or fractions)
            // gives the key away.
            if ((integers && (rationaloperands::hasDecimal(wrong) || wrong.kind() == MExpression::Quotient))
                || (m_nNumberFormat >= 2 && rationaloperands::hasDecimal(wrong)))
                continue;
            // When setChoice returns false, the slot stays open and another candidate is drawn for
            // it.
            placed = q->setChoice(index, MMathObject(wrong), false);
        }
        if (!placed)
            return topickit::refuse(std::move(q));
        ++index;
    }
    // The correct answer was put in slot 0, so the choices have to be mixed before the question is
    // returned.
    q->scrambleChoices(true);
    return q.release();
}
