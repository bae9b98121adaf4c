// The presets over the angle, triangle and quadrilateral topics: catalogue entries that open a topic
// with a few settings fixed.  A row is a class of its own in documents; see
// framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

namespace {

using topickit::set;

// Measuring a 2-inch angle; the step and the angle types stay the topic's.
using Angles = MAngleMeasureGenerator::Settings;
const MPresetRecord<MAngleMeasureGenerator> kAngles[] = {
    {"MMeasuringAnglesGenerator", "MAngleMeasureGenerator", nullptr,
        {set(&Angles::m_nComplexity, Angles::Measure), set(&Angles::m_nRay, 1)}},
};

// Finding the missing angle of a triangle; the size and the way of classifying stay the topic's.
using Triangles = MTriangleClassificationsGenerator::Settings;
const MPresetRecord<MTriangleClassificationsGenerator> kTriangles[] = {
    {"MTriangleAngleSumGenerator", "MTriangleClassificationsGenerator", nullptr,
        {set(&Triangles::m_nComplexity, Triangles::MissingAngle)}},
};

} // namespace
