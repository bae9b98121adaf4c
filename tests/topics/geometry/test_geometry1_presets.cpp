// The presets over the angle topics: a class of their own in documents, with the topic's dialog,
// storing and questions, and a few settings fixed when they are made.
#include "geometry1topicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "topics/geometry/manglemeasuregenerator.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_geometry1_presets {

TEST(Geometry1Presets, MeasuringAnglesFixesMeasureAndTwoInches)
{
    std::unique_ptr<CObject> object(createObjectByName("MMeasuringAnglesGenerator"));
    auto* set = dynamic_cast<MAngleMeasureGenerator*>(object.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->className(), CString("MMeasuringAnglesGenerator"));
    EXPECT_EQ(set->m_nComplexity, MAngleMeasureSettings::Measure);
    EXPECT_EQ(set->m_nRay, 1);
    EXPECT_EQ(set->m_nAnglesAre, 2) << "the topic's own default stays";
    EXPECT_EQ(set->m_nAngleTypes, 2);

    seedRandom(5);
    std::unique_ptr<MExpQuestion> q = geometry1test::generated(*set);
    ASSERT_NE(q->workShape(), nullptr) << "a printed angle to measure";
    EXPECT_EQ(geometry1test::text(set->standardDirections()),
        "Find the measure of each angle to the nearest degree.");

    // Stored settings win over the fixed ones, and the copy is the preset again.
    set->m_nComplexity = MAngleMeasureSettings::Draw;
    const QByteArray bytes = testsupport::storeObject(set);
    std::unique_ptr<CObject> loaded = testsupport::loadObject(bytes);
    auto* again = dynamic_cast<MAngleMeasureGenerator*>(loaded.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->className(), CString("MMeasuringAnglesGenerator"));
    EXPECT_EQ(again->m_nComplexity, MAngleMeasureSettings::Draw);

    // Easy keeps measuring, Medium and Hard draw.
    const std::pair<geometry1test::Preset, int> rows[] = {{geometry1test::Preset::Easy, 1},
        {geometry1test::Preset::Medium, 0}, {geometry1test::Preset::Hard, 0}};
    for (const auto& [preset, complexity] : rows) {
        geometry1test::applyPreset(*set, preset);
        EXPECT_EQ(set->m_nComplexity, complexity);
    }
}

} // namespace test_geometry1_presets
