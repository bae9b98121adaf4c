#pragma once
// "Markup, Discount, and Tax": the selling price of an item after a markup, a discount and a sales
// tax in any combination, keyed in whole cents.
#include "framework/topic/mtopicgenerator.h"
#include "topics/proportions/mmarkupdiscounttaxoptions.h"

#include <QtGlobal>

class MMarkupDiscountTaxGenerator
    : public MTopicGenerator<MMarkupDiscountTaxSettings, MMarkupDiscountTaxOptions>
{
    KELBOR_DECLARE_SERIAL(MMarkupDiscountTaxGenerator)
public:
    static constexpr int kKind = 168;

    MMarkupDiscountTaxGenerator();
    MQuestion* generateQuestion() override;

    // The price in cents drawn for an item priced lowest to highest dollars: round amounts by the
    // width of the range, and whole prices below $1000 mostly ending in .99, .95 or .50.
    static qint64 drawPriceCents(int lowest, int highest);
    // cents (100 + m)(100 + t)(100 - d) / 10^6, half up: the selling price after the three percents.
    static qint64 sellingCents(qint64 cents, int markup, int discount, int tax);

    void updateTexts();
};
