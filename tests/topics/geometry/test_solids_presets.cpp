// The presets of the solids: a class of their own in documents, one question and a few kinds fixed
// when they are made, the kinds they draw, and the class kept through storing.
#include "archivesupport.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/mexpquestion.h"
#include "topics/geometry/msolidsgenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace test_solids_presets {

// Each row is checked in three stages on one object: the fixed settings, the kinds that 40
// questions draw, then a store and reload. The ASSERT lines end the whole test, so rows after a
// failed one are not reached.
TEST(SolidsPresets, FixTheirQuestionAndKindsAndKeepTheirClassThroughStoring)
{
    using S = MSolidsSettings;
    struct Row
    {
        const char* name;
        int ask;
        std::set<int> kinds;
    };
    const std::set<int> volumes = {S::TriangularPrism, S::SquarePrism, S::RectangularPrism,
        S::TriangularPyramid, S::SquarePyramid, S::RectangularPyramid, S::Cylinder, S::Cone, S::Sphere};
    std::set<int> areas = volumes;
    // Surface area leaves out the rectangular pyramid, which is why the area pyramids row below
    // lists two kinds where the volume row lists three.
    areas.erase(S::RectangularPyramid);
    const std::set<int> prisms = {S::TriangularPrism, S::SquarePrism, S::RectangularPrism};
    const Row rows[] = {
        {"MVolumeSphereGenerator", S::Volume, {S::Sphere}},
        {"MVolumeSolidsGenerator", S::Volume, volumes},
        {"MVolumePyramidsGenerator", S::Volume,
            {S::TriangularPyramid, S::SquarePyramid, S::RectangularPyramid}},
        {"MVolumePrismsGenerator", S::Volume, prisms},
        {"MVolumeCylindersGenerator", S::Volume, {S::Cylinder}},
        {"MVolumeConesGenerator", S::Volume, {S::Cone}},
        {"MSurfaceAreaSphereGenerator", S::SurfaceArea, {S::Sphere}},
        {"MSurfaceAreaSolidsGenerator", S::SurfaceArea, areas},
        {"MSurfaceAreaPyramidsGenerator", S::SurfaceArea, {S::TriangularPyramid, S::SquarePyramid}},
        {"MSurfaceAreaPrismsGenerator", S::SurfaceArea, prisms},
        {"MSurfaceAreaCylindersGenerator", S::SurfaceArea, {S::Cylinder}},
        {"MSurfaceAreaConesGenerator", S::SurfaceArea, {S::Cone}},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CObject> object(createObjectByName(r.name));
        auto* set = dynamic_cast<MSolidsGenerator*>(object.get());
        ASSERT_NE(set, nullptr) << r.name;
        EXPECT_EQ(set->m_nComplexity, r.ask) << r.name;
        EXPECT_EQ(set->m_nGiven, S::Diagram) << r.name;
        EXPECT_EQ(set->m_nSize, 4) << r.name;
        // Kinds count from 1 and the flags from 0, so kind k sits at k - 1. Comparing both set and
        // cleared flags catches an extra kind as well as a missing one.
        for (int k = 1; k <= S::KindCount; ++k)
            EXPECT_EQ(set->m_bFigures[k - 1], r.kinds.count(k) ? 1 : 0) << r.name << " kind " << k;

        // Seeding again for each row keeps its 40 questions the same whatever rows come before it.
        seedRandom(13);
        std::set<int> drawn;
        for (int i = 0; i < 40; ++i) {
            std::unique_ptr<MQuestion> q(set->generateQuestion());
            auto* e = dynamic_cast<MExpQuestion*>(q.get());
            ASSERT_NE(e, nullptr) << r.name;
            ASSERT_FALSE(e->hasInvalidContent()) << r.name;
            // The kind is the ten-thousands part of the key's second entry: with integer division,
            // 30002 would give kind 3.
            drawn.insert(q->duplicateKey()[1] / 10000);
        }
        // This direction alone is checked: a drawn kind must be allowed, but an allowed kind may
        // stay undrawn, since 40 random questions need not reach all of them.
        for (int k : drawn)
            EXPECT_EQ(r.kinds.count(k), 1u) << r.name << " drew kind " << k;
        EXPECT_EQ(std::string(set->description().constData()),
            r.ask == S::Volume ? "Finding the Volume of Solids Given a Diagram"
                               : "Finding the Surface Area of Solids Given a Diagram")
            << r.name;

        // The size 8 differs from the preset's own 4 checked above, so a reload that merely built
        // a fresh preset would fail here.
        set->m_nSize = 8;
        std::unique_ptr<CObject> loaded = testsupport::loadObject(testsupport::storeObject(set));
        ASSERT_NE(loaded, nullptr) << r.name;
        EXPECT_STREQ(loaded->runtimeClass()->name(), r.name);
        EXPECT_EQ(static_cast<MSolidsGenerator*>(loaded.get())->m_nSize, 8) << r.name;
    }
}

} // namespace test_solids_presets
