/*
 * Builds questions that ask for a selling price after markup, discount and tax, with one right and
 * four wrong choices. generateQuestion picks an item, draws a price from its range and a percent
 * for each modifier that is on, and sellingCents gives the key. Money stays in whole cents and
 * percents are integer factors over 100, so rounding waits for one final division. Wrong answers
 * run the same price through randomly altered steps, and the question is refused if too many tries
 * fail.
 */
#include "mmarkupdiscounttaxgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mpurchases.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/proportions/mproportiontexts.h"

#include <cstdlib>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MMarkupDiscountTaxGenerator, CObject, 1)

using proportionkit::centsText;
using proportionkit::divideRounded;

MMarkupDiscountTaxGenerator::MMarkupDiscountTaxGenerator()
{
    setStandardDirections("Find the selling price of each item.");
    setDescription("DESCRIPTION NOT SET");
}

qint64 MMarkupDiscountTaxGenerator::drawPriceCents(int lo, int hi)
{
    const int w = hi - lo;
    // Each rule the width passes draws again, so the widest one decides; steps in cents.
    qint64 cents = 0;
    // Draws a whole number of steps, so the bounds are scaled to the step: 20 * lo steps of 5
    // cents are again lo dollars.
    auto pick = [&](int a, int b, qint64 step) { cents = qint64(randomInt(a, b, true)) * step; };
    if (w < 10) {
        if (percentChance(33))
            pick(lo, hi, 100);
        else if (percentChance(50))
            pick(2 * lo, 2 * hi, 50);
        else
            pick(20 * lo, 20 * hi, 5);
    }
    const int thresholds[4] = {10, 100, 1000, 10000};
    // Steps in whole dollars. A range of 50 to 200 has width 150 and passes two rows; the second
    // decides, and its 50-dollar step gives pick(1, 4, 5000), which is $50 to $200.
    const int steps[4][3] = {{5, 1, 0}, {50, 10, 5}, {500, 100, 50}, {1000, 500, 100}};
    for (int r = 0; r < 4; ++r) {
        if (w <= thresholds[r])
            continue;
        // The smallest step here is half a dollar, which the whole-dollar table cannot hold; the 0
        // in row 0 would become a divisor below.
        if (r == 0) {
            if (percentChance(33))
                pick(lo / 5, hi / 5, 500);
            else if (percentChance(50))
                pick(lo, hi, 100);
            else
                pick(2 * lo, 2 * hi, 50);
            continue;
        }
        const int* s = steps[r];
        if (percentChance(33))
            pick(lo / s[0], hi / s[0], qint64(s[0]) * 100);
        else if (percentChance(50))
            pick(lo / s[1], hi / s[1], qint64(s[1]) * 100);
        else
            pick(lo / s[2], hi / s[2], qint64(s[2]) * 100);
    }
    // Shaves four in five whole-dollar prices under $1000: 2500 becomes 2499, 2495 or 2450, with
    // nearly equal chances.
    if (cents % 100 == 0 && cents < 100000 && percentChance(80)) {
        if (percentChance(33))
            cents -= 1;
        else if (percentChance(50))
            cents -= 5;
        else
            cents -= 50;
    }
    return cents;
}

qint64 MMarkupDiscountTaxGenerator::sellingCents(qint64 cents, int markup, int discount, int tax)
{
    // cents comes first so that the whole product is 64-bit. With 2000 cents, 50% markup, 20%
    // discount and 5% tax: 2000 * 150 * 105 * 80 / 1000000 = 2520. A rate of 0 contributes 100,
    // which cancels.
    return divideRounded(cents * (100 + markup) * (100 + tax) * (100 - discount), 1000000);
}

void MMarkupDiscountTaxGenerator::updateTexts()
{
    const char* name = "Discount Problems";
    // Combinations are tested before single modifiers, which would otherwise match first.
    if (m_bMarkup && m_bDiscount && m_bTax)
        name = "Markup, Discount, and Tax";
    else if (m_bMarkup && m_bDiscount)
        name = "Markup and Discount";
    else if (m_bMarkup && m_bTax)
        name = "Markup and Tax";
    else if (m_bMarkup)
        name = "Markup Problems";
    else if (m_bDiscount && m_bTax)
        name = "Discounts and Tax";
    else if (m_bTax)
        name = "Sales Tax Problems";
    setDescription(name);
}

MQuestion* MMarkupDiscountTaxGenerator::generateQuestion()
{
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    q->setInstruction("Find the selling price: ");

    const MPurchaseItem& item = purchaseItemRow(randomInt(1, kPurchaseItemCount) - 1);
    const qint64 price = drawPriceCents(item.lowestPrice, item.highestPrice);
    int rates[3] = {0, 0, 0}; // markup, discount, tax in percent
    // Multiples of ten come up 45% of the time, multiples of five 33% (60% of the rest) and any
    // whole percent from 5 to 95 the other 22%.
    if (m_bMarkup)
        rates[0] = percentChance(45) ? randomInt(1, 9) * 10
            : percentChance(60)      ? randomInt(1, 19) * 5
                                     : randomInt(5, 95);
    if (m_bDiscount)
        rates[1] = percentChance(45) ? randomInt(1, 5) * 10
            : percentChance(60)      ? randomInt(1, 12) * 5
                                     : randomInt(5, 60);
    if (m_bTax)
        rates[2] = randomInt(1, 6);
    const qint64 answer = sellingCents(price, rates[0], rates[1], rates[2]);

    CString priceLine(m_bMarkup ? "Cost" : "Original price");
    if (m_bUseNames)
        priceLine = priceLine + " of " + item.item;
    priceLine = priceLine + ": " + centsText(price);
    MVerticalList block;
    block.addLine(MMathObject(priceLine));
    const char* labels[3] = {"Markup: ", "Discount: ", "Tax: "};
    const qint32 on[3] = {m_bMarkup, m_bDiscount, m_bTax};
    for (int m = 0; m < 3; ++m)
        if (on[m])
            block.addLine(MMathObject(CString(labels[m]) + proportionkit::percentText(rates[m])));
    MMathList problem;
    problem.append(MMathObject(block));

    // The item name is not in the key, so the same price and rates for another item give the same
    // key.
    q->setDuplicateKey(kKind, int(price), rates[0], rates[1], rates[2], 0, 0);
    q->setProblem(problem);
    q->setChoice(0, MMathObject(centsText(answer)), true);

    // Each step of the path taken, skipped or turned the wrong way, exactly in cents over a power
    // of 100; a candidate within a cent of the key would pass for it.
    int attempts = 0;
    for (int i = 1; i < 5;) {
        if (++attempts > topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        qint64 num = price;
        qint64 den = 1;
        for (int m = 0; m < 3; ++m) {
            if (!on[m])
                continue;
            const int r = rates[m];
            // With 2000 cents and a 25% rate the four cases give 500, 2500, 1500 and the unchanged
            // 2000.
            switch (randomInt(1, 4)) {
            case 1:
                num *= r;
                den *= 100;
                break;
            case 2:
                num *= 100 + r;
                den *= 100;
                break;
            case 3:
                num *= 100 - r;
                den *= 100;
                break;
            default:
                break;
            }
        }
        // A path that ends at the starting price, as when each step is skipped or +25% meets -20%,
        // is scaled by 80% to 120%. After 20 tries every candidate is, which opens new amounts
        // once the paths repeat.
        if (attempts > 20 || num == price * den) {
            num *= 100 + 5 * randomInt(-4, 4, true);
            den *= 100;
        }
        const qint64 cents = divideRounded(num, den);
        if (cents <= 0 || std::llabs(cents - answer) <= 1)
            continue;
        // A rejected choice leaves i alone, so the slot is drawn again at the cost of one attempt.
        if (q->setChoice(i, MMathObject(centsText(cents)), false))
            ++i;
    }
    q->scrambleChoices(true);
    return q.release();
}
