/*
 * Makes multiple-choice percent questions. generateQuestion() has makeProblem() draw two of
 * percent, part and whole, work out the third in integer hundredths and write the sentence and its
 * answer; it then fills choices 1 to 4 with typical slips. The kind and unit settled by the first
 * problem are handed on to redraws, so the choices are all of one sort. Key and wrong answers
 * follow matching rounding rules, which have to change together.
 */
#include "mpercentgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/proportions/mproportiontexts.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MPercentGenerator, CObject, 1)

using proportionkit::divideRounded;

namespace {

// Hundredths of a percent as "25.5%".
CString percentWords(qint64 percent)
{
    return proportionkit::percentText(double(percent) / 100.0, 2);
}

// A value rounded the way the answers are: tenths above 2 when allowed, else hundredths.
double roundedValue(double v, bool tenthsAllowed)
{
    // The counterpart on doubles of percentOf(), partOf() and wholeOf(): 166.67 becomes 166.7
    // while 1.666 becomes 1.67. As there, the limit of 2 is tested before rounding.
    if (std::fabs(v) > 2 && tenthsAllowed)
        return std::floor(v * 10 + 0.5) / 10;
    return std::floor(v * 100 + 0.5) / 100;
}

} // namespace

MPercentGenerator::MPercentGenerator()
{
    setStandardDirections("Solve each problem.");
    setDescription("Percents");
}

qint64 MPercentGenerator::percentOf(qint64 part, qint64 whole)
{
    // The limit is tested on the exact ratio, cross-multiplied to stay in integers. For 1 out of
    // 3, held as 100 and 300, 10000 exceeds 600, so 100000 / 300 rounds to 333 and the result is
    // 3330, or 33.3%. whole must not be 0.
    if (100 * part > 2 * whole)
        return divideRounded(1000 * part, whole) * 10;
    return divideRounded(10000 * part, whole);
}

// 25.5% of 10 is held as 2550 and 1000. The product 2550000 passes the limit of 2000000, so it
// rounds to 26 tenths, or 260. With unit 0, dollars, it stays 255, or $2.55.
qint64 MPercentGenerator::partOf(qint64 percent, qint64 whole, int unit)
{
    // percent / 10000 * whole hundredths.
    if (percent * whole > 2 * 100 * 10000 && unit != 0)
        return divideRounded(percent * whole, 100000) * 10;
    return divideRounded(percent * whole, 10000);
}

// Undoes partOf(): if 5 is 30% of the whole, 500 * 1000 / 3000 rounds to 167 tenths, or 1670.
// percent is the divisor and must not be 0; randomPercent() returns at least 1.
qint64 MPercentGenerator::wholeOf(qint64 percent, qint64 part, int unit)
{
    // part * 10000 / percent hundredths.
    if (part * 10000 > 2 * 100 * percent && unit != 0)
        return divideRounded(part * 1000, percent) * 10;
    return divideRounded(part * 10000, percent);
}

qint64 MPercentGenerator::randomPercent() const
{
    // 101% to 200% in steps of 1, or more often 110% to 400% in steps of 10.
    if (m_bAbove100 && percentChance(20))
        return percentChance(30) ? randomInt(101, 200) * 100 : randomInt(11, 40) * 1000;
    // Reached only when no percent above 100% was drawn: 0.1% to 0.9% in tenths, or more often
    // 0.01% to 0.99%.
    if (m_bBelow1 && percentChance(15))
        return percentChance(30) ? randomInt(1, 9) * 10 : randomInt(1, 99);
    qint64 p = randomInt(1, 99) * 100;
    if (percentChance(10))
        p += randomInt(1, 9) * 10;
    return p;
}

CString MPercentGenerator::amountText(qint64 hundredths, int& unit) const
{
    if (m_bUseUnits)
        return proportionkit::quantityText(hundredths, unit);
    return proportionkit::numberText(double(hundredths) / 100.0, 2);
}

qint64 MPercentGenerator::randomQuantity(CString& text, int& unit) const
{
    // Starts at 1, so a quantity is never 0 and can serve as the divisor in percentOf().
    qint64 v = qint64(randomInt(1, maxValue())) * 100;
    if (percentChance(18))
        v += randomInt(1, 9) * 10;
    text = amountText(v, unit);
    return v;
}

bool MPercentGenerator::makeProblem(Problem& p) const
{
    // A kind that is already set is kept; generateQuestion() relies on this when it redraws for
    // wrong choices.
    if (p.kind < 0)
        p.kind = m_nComplexity >= 3 ? randomInt(0, 2) : m_nComplexity;
    // Without units the amounts are plain numbers; rounding then allows tenths like any unit.
    const int roundingUnit = m_bUseUnits ? p.unit : -1;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        CString a;
        CString b;
        if (p.kind == 0) {
            qint64 part = randomQuantity(a, p.unit);
            qint64 whole = randomQuantity(b, p.unit);
            // Values and texts are swapped together, or the sentence would no longer match the
            // numbers. With percents above 100% off, the smaller amount always becomes the part.
            if (whole < part && (percentChance(70) || !m_bAbove100)) {
                std::swap(part, whole);
                std::swap(a, b);
            }
            // Ratios of 1% or less are drawn again when small percents are off, ratios above 800%
            // in every case.
            if ((!m_bBelow1 && part * 100 <= whole) || part > 8 * whole)
                continue;
            p.part = part;
            p.whole = whole;
            p.percent = percentOf(part, whole);
            p.sentence = percentChance(50) ? a + " is what percent of " + b + "?"
                                           : CString("What percent of ") + b + " is " + a + "?";
            p.answer = percentWords(p.percent);
            return true;
        }
        p.percent = randomPercent();
        if (p.kind == 1) {
            p.whole = randomQuantity(b, p.unit);
            // The whole has to be drawn first: with units on, randomQuantity() settles p.unit, and
            // the rounding depends on whether that is dollars.
            p.part = partOf(p.percent, p.whole, m_bUseUnits ? p.unit : roundingUnit);
            // A part that rounds away to nothing is no question.
            if (p.part == 0)
                continue;
            const CString percent = percentWords(p.percent);
            p.sentence = percentChance(50) ? CString("What is ") + percent + " of " + b + "?"
                                           : percent + " of " + b + " is what?";
            p.answer = amountText(p.part, p.unit);
            return true;
        }
        p.part = randomQuantity(a, p.unit);
        p.whole = wholeOf(p.percent, p.part, m_bUseUnits ? p.unit : roundingUnit);
        const CString percent = percentWords(p.percent);
        p.sentence
            = percentChance(50) ? percent + " of what is " + a + "?" : a + " is " + percent + " of what?";
        p.answer = amountText(p.whole, p.unit);
        return true;
    }
    return false;
}

void MPercentGenerator::updateTexts()
{
    static const char* const kNames[4]
        = {"Percent Problems, Finding The Percent", "Percent Problems, Finding The Part",
            "Percent Problems, Finding The Whole", "Percent Problems, Any Kind"};
    if (m_nComplexity >= 0 && m_nComplexity <= 3)
        setDescription(kNames[m_nComplexity]);
}

MQuestion* MPercentGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    Problem p;
    if (!makeProblem(p))
        return topickit::refuse(std::move(q));
    q->setDuplicateKey(kKind, p.kind, proportionkit::keyOf(double(p.part), 10),
        proportionkit::keyOf(double(p.whole), 10), 0, 0, 0);
    q->setProblem(MMathList(MMathObject(p.sentence)));
    q->setChoice(0, MMathObject(p.answer), true);

    // The key's own rule, under which only dollars keep cents above 2. With another rule the
    // number of decimals could point to the right choice.
    const bool tenths = !m_bUseUnits || p.unit != 0;
    Problem current = p;
    for (int i = 1, draws = 0; i < 5; ++draws) {
        // Gives the question up when four wrong choices can't be found, so the loop is sure to
        // end.
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // One problem offers at most three slip values, or two when the part or whole is asked,
        // for four wrong choices. A new problem of the same kind and unit now and then supplies
        // other numbers.
        if (percentChance(10)) {
            Problem again;
            again.kind = p.kind;
            again.unit = p.unit;
            if (makeProblem(again))
                current = again;
        }
        const double percent = double(current.percent) / 100.0;
        const double part = double(current.part) / 100.0;
        const double whole = double(current.whole) / 100.0;
        CString wrong;
        int unit = current.unit;
        // Tested once rounded: a slip that rounds to 0 is no amount or percent to offer.
        double shown = 0;
        if (current.kind == 0) {
            // The ratio turned over, the hundred forgotten, or both.
            const int r = randomInt(0, 5);
            // For 5 out of 20, with key 25%, the slips are 400%, 0.25% and 4%.
            const double v = r <= 3 ? 100 * whole / part : r == 4 ? part / whole : whole / part;
            shown = roundedValue(v, true);
            wrong = proportionkit::percentText(shown, 2);
        } else {
            // Divides where it should multiply, or the reverse, or forgets the hundred: 30% of 20
            // gives 66.7 or 600 in place of 6.
            const double v = current.kind == 1
                ? (randomInt(0, 3) <= 2 ? 100 * whole / percent : percent * whole)
                : (randomInt(0, 3) <= 2 ? percent * part / 100 : percent * part);
            shown = roundedValue(v, tenths);
            wrong = amountText(qint64(std::floor(shown * 100 + 0.5)), unit);
        }
        if (shown > 0 && q->setChoice(i, MMathObject(wrong), false))
            ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
