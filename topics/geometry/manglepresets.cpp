// The presets over the angle, triangle and quadrilateral topics: catalogue entries that open a topic
// with a few settings fixed.  A row is a class of its own in documents; see
// framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/geometry/manglemeasuregenerator.h"

namespace {

using topickit::set;

// Measuring a 2-inch angle; the step and the angle types stay the topic's.
using Angles = MAngleMeasureGenerator::Settings;
const MPresetRecord<MAngleMeasureGenerator> kAngles[] = {
    {"MMeasuringAnglesGenerator", "MAngleMeasureGenerator", nullptr,
        {set(&Angles::m_nComplexity, Angles::Measure), set(&Angles::m_nRay, 1)}},
};

} // namespace
