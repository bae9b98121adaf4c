// The presets of the equation topics: catalogue entries that open a topic with a few settings
// fixed.  A row is a class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/equations/mdistributivepropgenerator.h"

namespace {

using topickit::set;

// "Combining like terms": adding like terms only, under a name of its own that the topic never
// rewrites.
using Distributive = MDistributivePropGenerator::Settings;
const MPresetRecord<MDistributivePropGenerator> kDistributive[] = {
    {"MSimplifyVariableExpressionsGenerator", "MDistributivePropGenerator",
        "Simplifying Variable Expressions", {set(&Distributive::m_nComplexity, 0)}},
};

} // namespace
