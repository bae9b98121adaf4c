// The presets of the inequality topics: catalogue entries that open a topic with a few settings
// fixed.  A row is a class of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/inequalities/mgraphinequalitiesgenerator.h"

namespace {

using topickit::set;

// Writing an inequality for a given graph; the topic names the set when it draws.
using Graphing = MGraphInequalitiesGenerator::Settings;
const MPresetRecord<MGraphInequalitiesGenerator> kGraphing[] = {
    {"MInequalityForGraphGenerator", "MGraphInequalitiesGenerator", nullptr,
        {set(&Graphing::m_nComplexity, MGraphInequalitiesSettings::WriteForGraph)}},
};

} // namespace
