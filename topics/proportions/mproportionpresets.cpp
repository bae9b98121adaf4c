// The presets of the proportion and percent topics: catalogue entries that open a topic with a few
// settings fixed (one conversion of fractions, decimals and percents; compound interest).  A row is
// a class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/proportions/minterestgenerator.h"

namespace {

using topickit::set;

// The topic names the set from the complexity, so no row gives a description.
using Interest = MInterestGenerator::Settings;
const MPresetRecord<MInterestGenerator> kInterest[] = {
    {"MCompoundInterestGenerator", "MInterestGenerator", nullptr,
        {set(&Interest::m_nComplexity, 1), set(&Interest::m_bWholeYears, 1), set(&Interest::m_bWholePercents, 1),
            set(&Interest::m_bAnnually, 1), set(&Interest::m_bSemiannually, 1), set(&Interest::m_bQuarterly, 0),
            set(&Interest::m_bMonthly, 0), set(&Interest::m_bDaily, 0)}},
};

} // namespace
