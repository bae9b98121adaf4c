/*
 * Builds multiple-choice questions on the final balance of an investment with simple or compound
 * interest. drawInvestment picks principal, rate, compounding and time; finalCents works out the
 * key; mistakeCents derives balances from typical errors, which generateQuestion offers as wrong
 * choices before filling up with nearby amounts. Principals are whole dollars, rates are
 * thousandths (45 is 4.5%), times are reduced fractions of years and results are whole cents.
 * Growth is computed in exact integers where they fit, so that rounding to the cent is exact.
 */
#include "minterestgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/proportions/mproportiontexts.h"
#include "values/mnumber.h"

#include <cmath>
#include <memory>
#include <numeric>

KELBOR_IMPLEMENT_SERIAL(MInterestGenerator, CObject, 1)

using proportionkit::centsText;

namespace {

// Runs parallel to kPeriodsPerYear, entry by entry. Compound interest uses entries 1 to 5; the
// empty entry 0 stands for no compounding.
const char* const kCompoundingNames[6] = {"", "annually", "semiannually", "quarterly", "monthly", "daily"};
const int kPeriodsPerYear[6] = {1, 1, 2, 4, 12, 365};

// A wrong choice more than ten thousand million dollars away is no believable balance.
constexpr qint64 kLargestCents = qint64(100000000000LL);

using u128 = unsigned __int128;

bool mulFits(u128 a, u128 b, u128& out)
{
    // Leaves the top two bits free, because growthCents later forms 2 * top + bn, which then stays
    // below 2^128.
    const u128 limit = ~u128(0) >> 2;
    // Tests by division, since the product itself might already have wrapped around.
    if (a != 0 && b > limit / a)
        return false;
    out = a * b;
    return true;
}

bool powFits(u128 base, qint64 exponent, u128& out)
{
    // An exponent of 0 gives 1. After a false result out holds only a partial product.
    out = 1;
    for (qint64 i = 0; i < exponent; ++i)
        if (!mulFits(out, base, out))
            return false;
    return true;
}

} // namespace

MInterestGenerator::MInterestGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

qint64 MInterestGenerator::growthCents(qint64 principal, qint64 a, qint64 b, qint64 num, qint64 den)
{
    // Reducing the factor keeps the powers small and the exact path open longer: 1050 / 1000
    // becomes 21 / 20.
    const qint64 g = std::gcd(a, b);
    a /= g;
    b /= g;
    // Only whole exponents can be done exactly; three quarters of a year at yearly compounding
    // needs a root and goes to the floating point path.
    if (den == 1 && num >= 0) {
        u128 an = 0;
        u128 bn = 0;
        u128 top = 0;
        if (powFits(u128(a), num, an) && powFits(u128(b), num, bn)
            && mulFits(u128(principal) * 100, an, top)) {
            // Rounds top / bn half up. For 200 dollars at 5% over 2 years, top is 20000 * 441 and
            // bn is 400, giving 22050 cents.
            const u128 q = (2 * top + bn) / (2 * bn);
            return q > u128(kLargestCents) ? kLargestCents : qint64(q);
        }
    }
    // Too large for exact integers: a tie at half a cent cannot arise without a denominator that
    // divides the cents, so the long double value rounds the same way.
    const long double v = (long double)principal * 100.0L
        * std::pow((long double)a / (long double)b, (long double)num / (long double)den);
    // Written as a negated comparison so that an infinite or NaN result also ends at the cap and
    // is not converted to an integer.
    if (!(v < (long double)kLargestCents))
        return kLargestCents;
    return qint64(std::floor(v + 0.5L));
}

qint64 MInterestGenerator::finalCents(const Investment& inv)
{
    // Only the interest is rounded. 500 dollars at 4.5% for 3 / 2 years earn 500 * 45 * 3 / 20 =
    // 3375 cents, so the balance is 53375.
    if (!inv.compound) {
        // 100 P + P (r / 1000) (k / d) 100 cents.
        return inv.principal * 100
            + proportionkit::divideRounded(
                inv.principal * inv.rateThousandths * inv.timeNum, 10 * qint64(inv.timeDen));
    }
    // drawInvestment takes timeDen from a divisor of n, so the division below is exact: 15 months
    // is 5 / 4 years, and 12 * 5 / 4 = 15.
    const qint64 n = inv.periodsPerYear;
    // n t periods: t = k / d years, a whole number of periods by construction.
    const qint64 periods = n * inv.timeNum / inv.timeDen;
    // The factor for one period is 1 + r / (1000 n). At 6% monthly it is 12060 / 12000, or 1.005.
    return growthCents(inv.principal, n * 1000 + inv.rateThousandths, n * 1000, periods, 1);
}

void MInterestGenerator::mistakeCents(const Investment& inv, qint64 out[5])
{
    const qint64 p = inv.principal;
    const qint64 r = inv.rateThousandths;
    const qint64 n = inv.periodsPerYear;
    const qint64 k = inv.timeNum;
    const qint64 d = inv.timeDen;
    // -1 marks an entry without a mistake; the caller's offer drops anything not above zero.
    for (int i = 0; i < 5; ++i)
        out[i] = -1;
    if (!inv.compound) {
        // Compounded yearly instead; one year's interest; the interest alone; compound interest
        // alone; one year's interest alone.
        out[0] = growthCents(p, 1000 + r, 1000, k, d);
        out[1] = p * 100 + proportionkit::divideRounded(p * r, 10);
        out[2] = proportionkit::divideRounded(p * r * k, 10 * d);
        out[3] = out[0] - p * 100;
        out[4] = proportionkit::divideRounded(p * r, 10);
        return;
    }
    // Simple interest instead; compounded once a year; the rate not divided by n; the exponent
    // not multiplied by n.
    out[0] = p * 100 + proportionkit::divideRounded(p * r * k, 10 * d);
    // With yearly compounding, n = 1, this and the next two equal the key, and the caller leaves
    // them out.
    out[1] = growthCents(p, 1000 + r, 1000, k, d);
    const qint64 undivided = growthCents(p, 1000 + r, 1000, n * k / d, 1);
    // The bound is the cap of growthCents, so a capped amount becomes -1 and is not offered as a
    // balance.
    out[2] = undivided < qint64(100000000000LL) ? undivided : -1;
    out[3] = growthCents(p, n * 1000 + r, n * 1000, k, d);
}

bool MInterestGenerator::drawInvestment(Investment& inv) const
{
    inv = Investment();
    if (percentChance(40))
        inv.principal = randomInt(1, 600) * 100;
    else if (percentChance(40))
        inv.principal = randomInt(1, 60) * 1000;
    else if (percentChance(60))
        inv.principal = randomInt(5, 200) * 10;
    else
        inv.principal = randomInt(5, 100) * 5;

    // Tenths run from 1.0% to 16.0%. Whole percents still turn up now and then when they are not
    // demanded.
    if (!m_bWholePercents && !percentChance(20))
        inv.rateThousandths = randomInt(10, 160);
    else
        inv.rateThousandths = randomInt(1, 16) * 10;

    inv.compound = m_nComplexity == 1;
    int index = 0;
    if (inv.compound) {
        for (int draws = 0; !compoundingAllowed(index); ++draws) {
            // Gives up when no permitted compounding turns up, so settings that allow none cannot
            // loop for ever.
            if (draws >= topickit::kMaxDraws)
                return false;
            index = randomInt(1, 5);
        }
        inv.periodsPerYear = kPeriodsPerYear[index];
    }

    for (int draws = 0;; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return false;
        if (m_bWholeYears || percentChance(25)) {
            // The sum of two draws favours the middle: results run from -4 to 10 and cluster
            // around 3. Zero and below become 2 years.
            int years = randomInt(1, 8) + randomInt(1, 8) - 6;
            if (years <= 0)
                years = 2;
            inv.timeNum = years;
            inv.timeDen = 1;
        } else {
            // Time is drawn in compounding periods, or in quarters of a year for simple interest.
            // That keeps the number of periods whole.
            const int d = inv.compound ? inv.periodsPerYear : 4;
            int k = randomInt(0, 8 * d) + randomInt(0, 8 * d) - 6 * d;
            if (k <= 0)
                k = randomInt(1, 2 * d);
            // The reduced denominator still divides d, which finalCents and mistakeCents rely on:
            // 15 of 12 months is stored as 5 / 4.
            const int g = std::gcd(k, d);
            inv.timeNum = k / g;
            inv.timeDen = d / g;
        }
        // Exactly one year is asked only when the interest is compounded more than once in it.
        if (!(inv.timeNum == 1 && inv.timeDen == 1 && inv.periodsPerYear == 1))
            break;
    }
    return true;
}

void MInterestGenerator::updateTexts()
{
    if (m_nComplexity == 1) {
        setStandardDirections("Find the total value of the investment after the time given.");
        setDescription("Compound Interest");
    } else {
        setStandardDirections("Use simple interest to find the ending balance.");
        setDescription("Simple Interest");
    }
}

MQuestion* MInterestGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    q->setInstruction(m_nComplexity == 1 ? "Find the final amount using compound interest: "
                                         : "Find the final amount using simple interest: ");
    Investment inv;
    if (!drawInvestment(inv))
        return topickit::refuse(std::move(q));

    int index = 0;
    // Finds the name again from the number of periods. The search starts at 1 because entry 0 also
    // has one period.
    for (int i = 1; i <= 5; ++i)
        if (kPeriodsPerYear[i] == inv.periodsPerYear)
            index = i;
    const qint64 answer = finalCents(inv);
    const MExpression time = inv.timeDen == 1 ? MExpression(inv.timeNum)
                                              : MExpression(MNumber(inv.timeNum, inv.timeDen, true, false));
    // The time is reduced, so equal parts mean exactly one year.
    const char* unit = inv.timeNum == inv.timeDen ? " year" : " years";
    const CString principal = proportionkit::dollarsText(inv.principal);
    const CString rate = proportionkit::percentText(inv.rateThousandths / 10.0, 1);

    MMathList problem;
    if (!inv.compound) {
        problem.append(MMathObject(principal + " at " + rate + " for "));
        problem.append(MMathObject(time));
        problem.append(MMathObject(unit));
    } else {
        MVerticalList block;
        block.addLine(MMathObject(principal + " at " + rate + " compounded"));
        MMathList second;
        second.append(MMathObject(CString(kCompoundingNames[index]) + " for "));
        second.append(MMathObject(time));
        second.append(MMathObject(unit));
        block.addLine(second);
        problem.append(MMathObject(block));
    }
    q->setDuplicateKey(kKind, m_nComplexity, int(inv.principal), inv.rateThousandths,
        proportionkit::keyOf(double(inv.timeNum) / inv.timeDen, 1000), inv.periodsPerYear * 1000, 0);
    q->setProblem(problem);
    q->setChoice(0, MMathObject(centsText(answer)), true);

    // A candidate a cent from the key would pass for it; one ten times the balance or more (the
    // daily rate left undivided) is ruled out at a glance.
    auto offer = [&](int& i, qint64 cents) {
        // Some mistakes coincide with the key, such as one year's simple interest when the time is
        // one year; the one cent margin catches them.
        if (i > 4 || cents <= 0 || std::llabs(cents - answer) <= 1 || cents >= 10 * answer)
            return;
        if (q->setChoice(i, MMathObject(centsText(cents)), false))
            ++i;
    };
    qint64 mistakes[5];
    mistakeCents(inv, mistakes);
    int i = 1;
    // The percent chance for each mistake, simple interest in the first row and compound in the
    // second. The final 0 belongs to the entry that compound interest leaves at -1.
    const int chances[2][5] = {{90, 90, 60, 50, 50}, {90, 90, 90, 90, 0}};
    for (int m = 0; m < 5; ++m)
        if (percentChance(chances[inv.compound ? 1 : 0][m]))
            offer(i, mistakes[m]);
    for (int draws = 0; i < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        // Fills the open slots with amounts 5 to 20 dollars above or below the key.
        const qint64 c = randomInt(500, 2000);
        offer(i, percentChance(50) ? answer + c : answer - c);
    }
    q->scrambleChoices(true);
    return q.release();
}
