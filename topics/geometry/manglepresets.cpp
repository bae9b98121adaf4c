// The presets over the angle, triangle and quadrilateral topics: catalogue entries that open a topic
// with a few settings fixed.  A row is a class of its own in documents; see
// framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/mquadrilateralgenerator.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

namespace {

using topickit::set;
using topickit::setRun;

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

// Finding the missing angle of trapezoids and general quadrilaterals; the size stays the topic's.
using Quadrilaterals = MQuadrilateralsGenerator::Settings;
const MPresetRecord<MQuadrilateralsGenerator> kQuadrilaterals[] = {
    {"MQuadrilateralAngleSumGenerator", "MQuadrilateralsGenerator", nullptr,
        {set(&Quadrilaterals::m_nComplexity, Quadrilaterals::MissingAngle),
            setRun(&Quadrilaterals::m_bUse, 0, 4, 0), setRun(&Quadrilaterals::m_bUse, 4, 2, 1)}},
};

} // namespace
