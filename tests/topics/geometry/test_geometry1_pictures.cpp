// Golden pictures of one seeded question of each angle, root, triangle and quadrilateral topic, free response
// and multiple choice, answers shown: the drawn rays, arcs and labels as a student sees them.
#include "geometry1topicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/manglerelationshipsgenerator.h"
#include "topics/geometry/mdistancegenerator.h"
#include "topics/geometry/mpythagoreangenerator.h"
#include "topics/geometry/mquadrilateralgenerator.h"
#include "topics/geometry/msquarerootgenerator.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_geometry1_pictures {

namespace {

// One question to be drawn. The name is the stem of its two golden files, so renaming a row means
// renaming them too, and a new seed means new pictures.
struct Picture
{
    const char* name;
    unsigned seed;
    // A function and not a finished generator, because the loop calls it twice and needs a fresh
    // one for each answer format.
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

// Fourteen rows in two formats give 28 pictures. The rows change only the settings that matter for
// the picture and leave the rest at the topic's defaults, so a changed default can alter a picture
// too.
TEST(Geometry1Pictures, OneQuestionOfEachTopic)
{
    // The number of choices is part of the multiple-choice pictures, so it is fixed before a
    // question is made.
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"angles_measure", 41,
            [] {
                auto g = std::make_unique<MAngleMeasureGenerator>();
                g->m_nComplexity = MAngleMeasureSettings::Measure;
                g->m_nRay = 2;
                // The generator is handed over as its base type, so rows of different topics fit
                // the one function type in Picture.
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"angles_draw", 42,
            [] {
                auto g = std::make_unique<MAngleMeasureGenerator>();
                g->m_nRay = 3;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"relationships_transversal_measure", 52,
            [] {
                auto g = std::make_unique<MAngleRelationshipsGenerator>();
                g->m_nComplexity = MAngleRelationshipsSettings::Measure;
                // Switches off the first four relationships and leaves the others at their
                // defaults, so the question has to come from the later ones.
                for (int i = 0; i < 4; ++i)
                    g->m_bUse[i] = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"relationships_adjacent_solve_for_x", 53,
            [] {
                auto g = std::make_unique<MAngleRelationshipsGenerator>();
                g->m_nComplexity = MAngleRelationshipsSettings::SolveForX;
                // The named constants count from 1 and the array from 0, hence the - 1. All other
                // entries become 0, so adjacent angles are the one relationship left.
                for (int i = 0; i < MAngleRelationshipsSettings::kRelationships; ++i)
                    g->m_bUse[i] = i == MAngleRelationshipsSettings::Adjacent - 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"relationships_complementary_name", 54,
            [] {
                auto g = std::make_unique<MAngleRelationshipsGenerator>();
                // Starts at 1, so entry 0 keeps its default and is the one left to choose from.
                // The complexity is not touched here.
                for (int i = 1; i < MAngleRelationshipsSettings::kRelationships; ++i)
                    g->m_bUse[i] = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"distance_graph", 44,
            [] {
                auto g = std::make_unique<MDistanceGenerator>();
                g->m_nComplexity = MDistanceSettings::Graph;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"distance_fractions", 45,
            [] {
                auto g = std::make_unique<MDistanceGenerator>();
                g->m_nNumberFormat = MDistanceSettings::Fractions;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"pythagorean_triangle", 46,
            [] {
                auto g = std::make_unique<MPythagoreanGenerator>();
                g->m_nComplexity = MPythagoreanSettings::Leg;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"pythagorean_check", 47,
            [] {
                auto g = std::make_unique<MPythagoreanGenerator>();
                // Check questions can also be shown as a drawn triangle; Measurements makes this
                // one print its three lengths, so it covers what pythagorean_triangle does not.
                g->m_nComplexity = MPythagoreanSettings::Verify;
                g->m_nGiven = MPythagoreanSettings::Measurements;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"triangles_markings", 48,
            [] {
                auto g = std::make_unique<MTriangleClassificationsGenerator>();
                g->m_nClassifyUsing = MTriangleClassificationsSettings::Markings;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"triangles_solve_for_x", 49,
            [] {
                auto g = std::make_unique<MTriangleClassificationsGenerator>();
                g->m_nComplexity = MTriangleClassificationsSettings::SolveForX;
                g->m_nSizeOfNumbers = 3;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"quadrilaterals_identify", 50,
            [] { return std::unique_ptr<MGenerator>(new MQuadrilateralsGenerator); }},
        {"quadrilaterals_solve_for_x", 51,
            [] {
                auto g = std::make_unique<MQuadrilateralsGenerator>();
                g->m_nComplexity = MQuadrilateralSettings::SolveForX;
                g->m_nSizeOfNumbers = 2;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"roots_fractions", 43,
            [] {
                auto g = std::make_unique<MSquareRootGenerator>();
                g->m_nNumberFormat = MSquareRootSettings::Fractions;
                // Allows negative roots as well, so the sign is part of what this row can draw.
                g->m_bUseNeg = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            // Made anew for each format, so the second question does not depend on what the first
            // one left in the generator.
            std::unique_ptr<MGenerator> g = p.make();
            // Seeded after the generator is made and right before the question. Both formats
            // therefore start from the same random state, and the free and the choice picture show
            // the same question.
            seedRandom(p.seed);
            // Declared after g, so the question is destroyed before the generator that made it.
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // Set after generating, so the format has no influence on the numbers drawn.
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            // Any fixed number would do; it is printed with the question, so changing it changes
            // the pictures.
            q->setNumber(3);
            // angles_draw, for example, is compared with angles_draw_free.png and
            // angles_draw_choice.png.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // EXPECT and not ASSERT, so one differing picture does not keep the rest from being
            // compared. message carries the reason into the failure text.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/geometry/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_geometry1_pictures
