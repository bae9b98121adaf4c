/*
 * Asks whether two ratios are equal, with Yes and No as the choices. A base ratio is drawn, and
 * the second is made by multiplying its parts by k and m, which are the same for a proportion and
 * differ otherwise. Terms are held as whole tenths, so the test by cross products is exact, and
 * decimals appear only when termExpression makes them for display.
 */
#include "mcheckproportiongenerator.h"

#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "values/mnumber.h"

#include <cmath>
#include <memory>
#include <utility>

KELBOR_IMPLEMENT_SERIAL(MCheckProportionGenerator, CObject, 1)

namespace {

// A term in tenths as the number it prints: whole values as integers.
MExpression termExpression(qint64 tenths)
{
    if (tenths % 10 == 0)
        return MExpression(int(tenths / 10));
    return MExpression(MNumber(double(tenths) / 10.0));
}

} // namespace

MCheckProportionGenerator::MCheckProportionGenerator()
{
    setStandardDirections("State if each pair of ratios forms a proportion.");
    setDescription("Testing for a Proportion");
}

// Base terms and multiplier are both bounded by s, so a proportion's products stay near the
// largest: 100 gives 10, and 10 * 10 is 100. For 8 the root rounds to 3 and is raised to 4.
int MCheckProportionGenerator::termBound(int largest)
{
    const int s = int(std::sqrt(float(largest)) + 0.5f);
    return s < 4 ? 4 : s;
}

qint64 MCheckProportionGenerator::randomTerm(int s) const
{
    // With s = 10 the decimal bounds are 50 and 100 tenths, so 5.7 can come up; integers are
    // scaled to tenths after the draw.
    if (m_nNumberFormat == 1)
        return randomInt((s / 2) * 10, s * 10, true);
    return qint64(randomInt(s / 2, s, true)) * 10;
}

void MCheckProportionGenerator::updateTexts()
{
    if (m_nNumberFormat == 0)
        setDescription("Testing for a Proportion Using Integers");
    else if (m_nNumberFormat == 1)
        setDescription("Testing for a Proportion Using Decimals");
}

MQuestion* MCheckProportionGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    q->setAvailableChoices(2);
    q->setChoiceCount(2);
    q->setInstruction("Is this a proportion? ");
    updateTexts();

    const int s = termBound(maxValue());
    const bool proportion = percentChance(50);
    Ratios r;
    int draws = 0;
    do {
        if (++draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        r.n1 = randomTerm(s);
        r.d1 = randomTerm(s);
    } while (r.n1 == r.d1);
    do {
        if (++draws > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // For a near miss, 3 : 4 with k = 2 and m = 3 gives 6 : 12, and the cross products 36 and
        // 24 differ. The loop repeats when both parts come out equal, as 6 : 4 does with the same
        // multipliers.
        qint64 k = randomInt(2, s, true);
        qint64 m = k;
        if (!proportion) {
            m = k + randomInt(1, 2, true);
            if (percentChance(50))
                std::swap(k, m);
        }
        r.n2 = r.n1 * k;
        r.d2 = r.d1 * m;
    } while (r.n2 == r.d2);
    q->setDuplicateKey(kKind, int(r.n1 * 100), int(r.d1 * 100), int(r.n2 * 100), int(r.d2 * 100), 0, 0);
    // The order of the two ratios is not part of the key.
    if (percentChance(50)) {
        std::swap(r.n1, r.n2);
        std::swap(r.d1, r.d2);
    }
    MMathList problem;
    problem.append(MMathObject(termExpression(r.n1) / termExpression(r.d1)));
    problem.append(MMathObject("  and  "));
    problem.append(MMathObject(termExpression(r.n2) / termExpression(r.d2)));
    q->setProblem(problem);
    const bool yes = isProportion(r);
    q->setChoice(0, MMathObject("Yes"), yes);
    q->setChoice(1, MMathObject("No"), !yes);
    q->scrambleChoices(true);
    return q.release();
}
