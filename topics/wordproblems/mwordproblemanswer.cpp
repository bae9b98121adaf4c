/*
 * Holds the state a story leaves behind and turns it into four wrong choices, with page widths and
 * size limits for stories alongside. Prepared wrong answers are offered first, then generated
 * fillers take the slots still open. A slot number advances only when the question accepts a
 * choice, so a refused one costs a draw but leaves no gap.
 */
#include "mwordproblemanswer.h"

#include "expression/mrandomexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mtextutil.h"
#include "framework/helpers/mvaluetexts.h"
#include "framework/helpers/mvocabulary.h"
#include "framework/mexpquestion.h"
#include "framework/mpagecontext.h"
#include "framework/topic/mtopicgenerator.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <cmath>

// Assigning a fresh object restores every default member value, so a field added later is covered
// too.
void MWordProblemAnswer::reset()
{
    *this = MWordProblemAnswer();
}

void MWordProblemAnswer::drawPerson()
{
    randomPersonName(personName, pronoun, possessive);
    pronounCapitalized = capitalizeFirst(pronoun);
    possessiveCapitalized = capitalizeFirst(possessive);
}

bool MWordProblemAnswer::fillWrongChoices(MExpQuestion& q)
{
    int next = 1;
    if (expressionAnswer) {
        for (const MExpression& wrong : wrongAnswerExpressions)
            if (wrong != MExpression(0) && q.setChoice(next, MMathObject(wrong), false))
                ++next;
        for (int draws = 0; next <= 4; ++draws) {
            // Bounds the loop when the range yields too few acceptable fractions. Choices already
            // set stay in the question on failure.
            if (draws >= topickit::kMaxDraws)
                return false;
            MExpression fraction;
            randomNumberExpression(fraction, fillerMin, fillerMax, 4, true, 0, 0, 0);
            MMathList list;
            if (!answerPrefix.isEmpty())
                list.append(MMathObject(answerPrefix));
            list.append(MMathObject(fraction));
            if (!answerSuffix.isEmpty())
                list.append(MMathObject(answerSuffix));
            if (q.setChoice(next, list, false))
                ++next;
        }
        return true;
    }

    if (answerNumberKind == 3)
        roundingScale = 1;
    // Whole-number money keeps scale 1; other money rounds to hundredths. Without money, a
    // non-integer story keeps the scale it set itself.
    if (moneyAnswer)
        roundingScale = answerNumberKind == 3 ? 1 : 100;
    // These texts go in as they stand, so a story must already have put any prefix and suffix into
    // them.
    for (const CString& wrong : wrongAnswerTexts)
        if (!wrong.isEmpty() && q.setChoice(next, MMathObject(wrong), false))
            ++next;
    // Each filler steps on from the one before, accepted or not, so they walk away from the answer.
    for (int draws = 0; next <= 4; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return false;
        // A percentage step can vanish in rounding: 3 at 115% is 3.45, which is 3 again at scale
        // 1. Small values are therefore shifted first, and repeated until positive.
        if ((answerValue < 8 && roundingScale == 1) || (answerValue < 1 && roundingScale > 1)) {
            do
                answerValue = std::fabs(answerValue + randomInt(-2, 2, true));
            while (answerValue <= 0);
        }
        const int p = percentChance(50) ? randomInt(105, 115) : randomInt(85, 95);
        // Overwrites the member, so it no longer holds the true answer afterwards. From 40 at
        // scale 1, two steps of 110% give 44, then 48.4 rounded to 48.
        answerValue = roundToScale(answerValue * p / 100.0, roundingScale);
        const CString text = moneyAnswer
            ? answerPrefix + moneyFormat(answerValue) + answerSuffix
            : formatString("%s%g%s", answerPrefix.constData(), answerValue, answerSuffix.constData());
        if (q.setChoice(next, MMathObject(text), false))
            ++next;
    }
    return true;
}

namespace wordproblems {

int maxValue(int numRange)
{
    static const int kLargest[10] = {5, 10, 15, 20, 25, 30, 50, 100, 200, 500};
    return numRange >= 0 && numRange <= 9 ? kLargest[numRange] : 13;
}

int twoColumnQuestionWidth()
{
    // The floor applies before the margin comes off, so the result is never below 3168.
    return std::max(currentPageContext().printableSize().x / 2, 4320) - 1152;
}

int oneColumnQuestionWidth()
{
    return std::max(currentPageContext().printableSize().x, 4320) - 1152;
}

} // namespace wordproblems
