// The presets of the proportion and percent topics: catalogue entries that open a topic with a few
// settings fixed (one conversion between fractions, decimals and percents; compound interest).  A row is
// a class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/proportions/mfractionsdecimalspercentsgenerator.h"
#include "topics/proportions/minterestgenerator.h"

namespace {

using topickit::set;

// One conversion each, with every box stated: the topic names the set and writes its directions
// from the conversion and the accuracy.
using Fdp = MFractionsDecimalsPercentsGenerator::Settings;
topickit::AssignList conversion(
    qint32 from, qint32 into, qint32 accuracy, qint32 big, qint32 small, qint32 special)
{
    return {set(&Fdp::m_nChangeFrom, from), set(&Fdp::m_nChangeInto, into), set(&Fdp::m_nAccuracy, accuracy),
        set(&Fdp::m_bBigPercents, big), set(&Fdp::m_bSmallPercents, small), set(&Fdp::m_bSpecial, special)};
}
const MPresetRecord<MFractionsDecimalsPercentsGenerator> kConversions[] = {
    {"MFractionToDecimalGenerator", "MFractionsDecimalsPercentsGenerator", nullptr,
        conversion(Fdp::Fractions, Fdp::Decimals, Fdp::Repeating, 1, 1, 1)},
    {"MPercentToFractionGenerator", "MFractionsDecimalsPercentsGenerator", nullptr,
        conversion(Fdp::Percents, Fdp::Fractions, Fdp::Repeating, 0, 0, 1)},
    {"MPercentToDecimalGenerator", "MFractionsDecimalsPercentsGenerator", nullptr,
        conversion(Fdp::Percents, Fdp::Decimals, Fdp::RoundTenths, 1, 1, 0)},
    {"MDecimalToPercentGenerator", "MFractionsDecimalsPercentsGenerator", nullptr,
        conversion(Fdp::Decimals, Fdp::Percents, Fdp::RoundTenths, 1, 1, 0)},
    {"MDecimalToFractionGenerator", "MFractionsDecimalsPercentsGenerator", nullptr,
        conversion(Fdp::Decimals, Fdp::Fractions, Fdp::Repeating, 0, 1, 0)},
};

// The topic names the set from the complexity, so no row gives a description.
using Interest = MInterestGenerator::Settings;
const MPresetRecord<MInterestGenerator> kInterest[] = {
    {"MCompoundInterestGenerator", "MInterestGenerator", nullptr,
        {set(&Interest::m_nComplexity, 1), set(&Interest::m_bWholeYears, 1),
            set(&Interest::m_bWholePercents, 1), set(&Interest::m_bAnnually, 1),
            set(&Interest::m_bSemiannually, 1), set(&Interest::m_bQuarterly, 0),
            set(&Interest::m_bMonthly, 0), set(&Interest::m_bDaily, 0)}},
};

} // namespace
