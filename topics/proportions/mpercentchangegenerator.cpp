/*
 * Asks for the percent change between two amounts, with its direction, and offers one right and
 * four wrong choices. Amounts are integers in tenths, which lets changeText round the key exactly;
 * fractionChangeText serves wrong answers that start from floating-point fractions.
 * generateQuestion draws pairs until the settings accept one, then draws wrong answers until four
 * are taken. Either loop refuses the question when its kMaxDraws tries are used up.
 */
#include "mpercentchangegenerator.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/proportions/mproportiontexts.h"

#include <cmath>
#include <cstdlib>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MPercentChangeGenerator, CObject, 1)

using proportionkit::divideRounded;

MPercentChangeGenerator::MPercentChangeGenerator()
{
    setStandardDirections("Find each percent change.  State if it is an increase or a decrease.");
    setDescription("Finding Percent Change");
}

CString MPercentChangeGenerator::changeText(qint64 from, qint64 to, int roundTo)
{
    const qint64 diff = std::llabs(to - from);
    // The rounding is done on integers: 40 to 50 gives 1000 / 40 = 25%, and 30 to 40 in tenths of
    // a percent gives 10000 / 30, rounded to 333, or 33.3%. from is the divisor and must not be 0.
    const CString percent = roundTo == 0
        ? proportionkit::percentText(double(divideRounded(100 * diff, from)), 0)
        : proportionkit::percentText(double(divideRounded(1000 * diff, from)) / 10.0, 1);
    return percent + (to > from ? " increase" : " decrease");
}

CString MPercentChangeGenerator::fractionChangeText(double fraction, bool increase, int roundTo)
{
    const double p = fraction * 100;
    const double r = roundTo == 0 ? std::floor(p + 0.5) : std::floor((p + 0.05) * 10) / 10;
    return proportionkit::percentText(r, 1) + (increase ? " increase" : " decrease");
}

void MPercentChangeGenerator::updateTexts()
{
    setStandardDirections(m_nRoundTo == 0 ? "Find each percent change.  Round to the nearest percent.  State "
                                            "if it is an increase or decrease."
                                          : "Find each percent change.  Round to the nearest tenth of a "
                                            "percent.  State if it is an increase or "
                                            "decrease.");
}

MQuestion* MPercentChangeGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    q->setInstruction("Find the percent change: ");

    // Amounts in tenths.
    auto draw = [&] {
        // The smallest amount is 10, meaning 1.0, so neither amount can be a zero divisor. One
        // draw in twenty adds a tenths digit, as in 73 for 7.3.
        qint64 v = qint64(randomInt(1, maxValue())) * 10;
        if (percentChance(5))
            v += randomInt(1, 9);
        return v;
    };
    qint64 from = 0;
    qint64 to = 0;
    bool drawn = false;
    for (int draws = 0; draws < topickit::kMaxDraws && !drawn; ++draws) {
        from = draw();
        to = draw();
        const qint64 diff = std::llabs(to - from);
        // 50 * diff < from means a change under 2%. Changes above 400% are dropped whatever the
        // settings, while one of exactly 100% passes without m_bAbove100.
        if (diff == 0 || (!m_bAbove100 && diff > from) || (!m_bBelow1 && 50 * diff < from) || diff > 4 * from)
            continue;
        // A change that rounds to 0% has no direction to state.
        const qint64 rounded
            = m_nRoundTo == 0 ? divideRounded(100 * diff, from) : divideRounded(1000 * diff, from);
        // From 300 to 301 is 0.33%: it rounds to 0 in whole percents and is redrawn, but to 0.3%
        // in tenths.
        drawn = rounded > 0;
    }
    if (!drawn)
        return topickit::refuse(std::move(q));

    const CString answer = changeText(from, to, m_nRoundTo);
    CString problem;
    if (m_bUseUnits) {
        // The unit is drawn on the final amount, so a final amount with a tenth is never money.
        int unit = -1;
        const CString final = proportionkit::quantityText(to * 10, unit);
        problem = CString("From ") + proportionkit::quantityText(from * 10, unit) + " to " + final;
    } else {
        problem = CString("From ") + proportionkit::numberText(double(from) / 10.0, 1) + " to "
            + proportionkit::numberText(double(to) / 10.0, 1);
    }
    q->setDuplicateKey(kKind, int(from * 100), int(to * 100), 0, 0, 0, 0);
    q->setProblem(MMathList(MMathObject(problem)));
    q->setChoice(0, MMathObject(answer), true);

    const double f = double(from) / 10.0;
    const double t = double(to) / 10.0;
    const double d = std::fabs(t - f);
    for (int i = 1, draws = 0; i < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        CString wrong;
        // For 4 to 5 (key 25% increase) the cases give, in order: 20% decrease from swapped
        // amounts, 25% decrease with the direction flipped, 20% increase measured on the final
        // amount, 1% decrease and 1% increase from the bare difference, a random 0.1% to 99.9%,
        // 120% increase, and by default 125% increase from the ratio.
        switch (randomInt(0, 15)) {
        case 0:
        case 1:
            wrong = changeText(to, from, m_nRoundTo);
            break;
        case 2:
            wrong = changeText(from, 2 * from - to, m_nRoundTo);
            break;
        case 3:
        case 4:
            wrong = changeText(to, 2 * to - from, m_nRoundTo);
            break;
        case 5:
        case 6:
            wrong = fractionChangeText(d / 100, to < from, m_nRoundTo);
            break;
        case 7:
        case 8:
        case 11:
            wrong = fractionChangeText(d / 100, to > from, m_nRoundTo);
            break;
        case 9:
            wrong = fractionChangeText(randomInt(1, 999) / 1000.0, randomInt(0, 1) != 0, m_nRoundTo);
            break;
        case 12:
        case 13:
            wrong = fractionChangeText(d / t + 1, to > from, m_nRoundTo);
            break;
        default:
            wrong = fractionChangeText(t / f, to > from, m_nRoundTo);
            break;
        }
        // A rejected choice keeps i while draws still counts up, so the loop ends even when no new
        // text turns up.
        if (q->setChoice(i, MMathObject(wrong), false))
            ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
