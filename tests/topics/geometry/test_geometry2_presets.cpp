// The presets of the measurement topics: a class of their own in documents with the topic's dialog,
// storing and questions, the shapes fixed when they are made and the topic's description.
#include "archivesupport.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/mexpquestion.h"
#include "topics/geometry/msimpleareasgenerator.h"
#include "topics/geometry/mtransformationsgenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test_geometry2_presets {

// Creates the preset generators by class name and checks the settings they start with, the
// questions they draw and the descriptions they give. Each object is held through its base class
// and cast to the topic's generator, and the kind of a generated question is read from its
// duplicate key. The area presets are also changed, stored and loaded again, to show that neither
// the change nor the class name is lost. Seeding precedes each question, so the draws are
// repeatable.
TEST(Geometry2Presets, AreaPresetsFixTheirShapesAndKeepTheirClassThroughStoring)
{
    struct Row
    {
        const char* name;
        // One flag for each shape, in the order of m_bShapes, since the two arrays are compared
        // element by element.
        int shapes[MSimpleAreasSettings::ShapeCount];
        const char* description;
    };
    const Row rows[] = {
        {"MAreaTrianglesGenerator", {1, 0, 0, 0, 0}, "Finding Areas of Triangles"},
        {"MAreaSquaresGenerator", {0, 1, 0, 0, 0}, "Finding Areas of Squares"},
        {"MAreaRectanglesGenerator", {0, 0, 1, 0, 0}, "Finding Areas of Rectangles"},
        {"MAreaParallelogramsGenerator", {0, 0, 0, 1, 0}, "Finding Areas of Parallelograms"},
        {"MAreaTrapezoidsGenerator", {0, 0, 0, 0, 1}, "Finding Areas of Trapezoids"},
        {"MQuadrilateralAreaGenerator", {0, 1, 1, 1, 1},
            "Finding Areas of Squares, Rectangles, Parallelograms, Trapezoids"},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CObject> object(createObjectByName(r.name));
        auto* set = dynamic_cast<MSimpleAreasGenerator*>(object.get());
        // The assertion ends the test on a null pointer, because the lines below dereference set.
        // It stays owned by object throughout.
        ASSERT_NE(set, nullptr) << r.name;
        EXPECT_TRUE(std::equal(std::begin(r.shapes), std::end(r.shapes), set->m_bShapes)) << r.name;
        EXPECT_EQ(set->m_nSize, 4) << r.name;
        EXPECT_EQ(set->m_nMixUnits, MSimpleAreasSettings::Never) << r.name;
        seedRandom(9);
        std::unique_ptr<MQuestion> q(set->generateQuestion());
        // The second entry of the key serves as an index into the row's flags. In the last row 1
        // to 4 pass, while 0 meets a flag of 0 and fails.
        EXPECT_EQ(r.shapes[q->duplicateKey()[1]], 1) << r.name;
        EXPECT_EQ(std::string(set->description().constData()), r.description) << r.name;

        // Changed settings survive storing, and the class name with them.
        set->m_bShapes[MSimpleAreasSettings::Triangle] = 1;
        // In every row but the first, the flag just set was 0 in the fresh preset. Finding 1 after
        // loading thus shows that the stored value wins over the one the class starts with.
        std::unique_ptr<CObject> loaded = testsupport::loadObject(testsupport::storeObject(set));
        ASSERT_NE(loaded, nullptr) << r.name;
        EXPECT_STREQ(loaded->runtimeClass()->name(), r.name);
        EXPECT_EQ(
            static_cast<MSimpleAreasGenerator*>(loaded.get())->m_bShapes[MSimpleAreasSettings::Triangle], 1)
            << r.name;
    }
}

TEST(Geometry2Presets, TransformationPresetsGraphOneKindCounterclockwise)
{
    struct Row
    {
        const char* name;
        int kind;
    };
    const Row rows[] = {{"MTransformationTranslationGenerator", MTransformationsGenerator::Translation},
        {"MTransformationRotationGenerator", MTransformationsGenerator::Rotation},
        {"MTransformationReflectionGenerator", MTransformationsGenerator::Reflection}};
    for (const Row& r : rows) {
        std::unique_ptr<CObject> object(createObjectByName(r.name));
        auto* set = dynamic_cast<MTransformationsGenerator*>(object.get());
        ASSERT_NE(set, nullptr) << r.name;
        EXPECT_EQ(set->m_nComplexity, MTransformationSettings::GraphImage) << r.name;
        EXPECT_EQ(set->m_nRotate, MTransformationSettings::Counterclockwise) << r.name;
        EXPECT_EQ(set->m_bPoint, 0) << r.name;
        for (unsigned seed = 1; seed <= 5; ++seed) {
            seedRandom(seed);
            std::unique_ptr<MQuestion> q(set->generateQuestion());
            // The second entry of the key holds the kind of transformation, so five seeds in a row
            // must give the preset's own kind.
            EXPECT_EQ(q->duplicateKey()[1], r.kind) << r.name;
            // The sixth entry is checked for rotations alone, where -90 would mean a clockwise
            // turn.
            if (r.kind == MTransformationsGenerator::Rotation)
                EXPECT_NE(q->duplicateKey()[5], -90) << r.name << ": never clockwise";
        }
        EXPECT_EQ(std::string(set->description().constData()), "Graphing the Image of a Transformation");
    }
}

} // namespace test_geometry2_presets
