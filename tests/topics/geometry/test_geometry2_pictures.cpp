// Golden pictures of one seeded question of each measurement topic, free response and multiple
// choice, answers shown.
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/geometry/mcirclesgenerator.h"
#include "topics/geometry/msimpleareasgenerator.h"
#include "topics/geometry/mtransformationsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_geometry2_pictures {

namespace {

// Renders seeded questions from three measurement generators and either compares them with stored
// golden images or writes them out as samples. The golden test walks a table that pairs a name and
// a seed with a function building a configured generator, and takes each entry through both answer
// formats. The sample test does its work only when an environment variable names a directory. Both
// tests depend on the shared preferences and random state, so they set the number of choices first
// and seed right before generating a question.
struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(Geometry2Pictures, OneQuestionOfEachTopic)
{
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        // A trapezoid with its second base and an extra side, one measure in the smaller unit.
        {"areas_trapezoid_mixed", 12,
            [] {
                auto g = std::make_unique<MSimpleAreasGenerator>();
                // The shapes switched on by default are cleared first, which leaves the trapezoid
                // as the one shape that can be drawn.
                std::fill(std::begin(g->m_bShapes), std::end(g->m_bShapes), 0);
                g->m_bShapes[MSimpleAreasSettings::Trapezoid] = 1;
                g->m_nMixUnits = MSimpleAreasSettings::Always;
                g->m_bExtraInfo = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        // A labelled diameter, the area asked for to the tenth.
        {"circles_diameter_area", 4,
            [] {
                auto g = std::make_unique<MCirclesGenerator>();
                g->m_nGiven = MCirclesSettings::DiameterDiagram;
                g->m_nFind = MCirclesSettings::FindArea;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        // A triangle on the graph, the image's vertices asked for after a reflection.
        {"transformations_reflection_coordinates", 6,
            [] {
                auto g = std::make_unique<MTransformationsGenerator>();
                g->m_nComplexity = MTransformationSettings::FindCoordinates;
                // With translations and rotations off, reflection is the kind left to draw, as the
                // picture's name says.
                g->m_bTranslations = g->m_bRotations = 0;
                g->m_bQuadrilaterals = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            // Each format gets a generator of its own, built and seeded alike, so the
            // free-response and the multiple-choice picture show the same question.
            std::unique_ptr<MGenerator> g = p.make();
            // Seeding comes after the generator is built, so a random draw made while building it
            // could not shift the question and break the golden.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            // The suffix keeps the two formats in separate files, for example
            // areas_trapezoid_mixed_free.png and areas_trapezoid_mixed_choice.png. Renaming an
            // entry in the table therefore means renaming both of its images.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/geometry/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

// Not a golden: writes a question of every shape under KELBOR_GEOMETRY_SAMPLES for looking at.
TEST(Geometry2Pictures, SamplesForLookingAt)
{
    const QByteArray dir = qgetenv("KELBOR_GEOMETRY_SAMPLES");
    // An unset variable and an empty one both read as empty here, so either way the test is
    // skipped and nothing is written.
    if (dir.isEmpty())
        GTEST_SKIP() << "written on request (KELBOR_GEOMETRY_SAMPLES)";
    MPreferences::instance().setNumChoices(5);
    for (int shape = 0; shape < MSimpleAreasSettings::ShapeCount; ++shape)
        for (unsigned seed = 1; seed <= 4; ++seed) {
            MSimpleAreasGenerator g;
            std::fill(std::begin(g.m_bShapes), std::end(g.m_bShapes), 0);
            g.m_bShapes[shape] = 1;
            g.m_nMixUnits = MSimpleAreasSettings::Sometimes;
            // Seeds 1 and 3 add the extra measure, seeds 2 and 4 leave it out, so each shape is
            // seen both ways.
            g.m_bExtraInfo = seed % 2;
            g.setAnswerFormat(MQuestion::MultipleChoice);
            seedRandom(seed);
            std::unique_ptr<MQuestion> q(g.generateQuestion());
            q->setAnswersRevealed(true);
            testsupport::renderQuestion(*q).save(
                QString::fromLatin1(dir) + QStringLiteral("/areas_%1_%2.png").arg(shape).arg(seed));
        }
    for (int given = 0; given < MCirclesSettings::GivenCount; ++given) {
        MCirclesGenerator g;
        g.m_nGiven = given;
        // Asking for the area when the area is given would be no question, so that one case asks
        // for the circumference.
        g.m_nFind = given == MCirclesSettings::GivenArea ? MCirclesSettings::FindCircumference
                                                         : MCirclesSettings::FindArea;
        // The remainder runs through 0, 1 and 2 as the given measure changes, so the samples cover
        // three rounding settings without a loop of their own.
        g.m_nRounding = given % 3;
        // The fields above are written directly, so the settings are normalised once all three are
        // in place and before a question is drawn from them.
        g.normaliseSettings();
        g.setAnswerFormat(MQuestion::MultipleChoice);
        seedRandom(unsigned(given + 20));
        std::unique_ptr<MQuestion> q(g.generateQuestion());
        q->setAnswersRevealed(true);
        testsupport::renderQuestion(*q).save(
            QString::fromLatin1(dir) + QStringLiteral("/circles_%1.png").arg(given));
    }
    for (int complexity = 0; complexity < 3; ++complexity)
        for (int given = 0; given < 2; ++given)
            for (unsigned seed = 1; seed <= 2; ++seed) {
                MTransformationsGenerator g;
                g.m_nComplexity = complexity;
                g.m_nGiven = given;
                // The seed doubles as the notation setting, so the two pictures of each
                // combination differ in notation as well as in their numbers.
                g.m_nNotation = int(seed);
                g.m_bPoint = 1;
                g.setAnswerFormat(complexity == 1 ? MQuestion::FreeResponse : MQuestion::MultipleChoice);
                seedRandom(seed + 10);
                std::unique_ptr<MQuestion> q(g.generateQuestion());
                q->setAnswersRevealed(true);
                testsupport::renderQuestion(*q).save(QString::fromLatin1(dir)
                    + QStringLiteral("/moves_%1_%2_%3.png").arg(complexity).arg(given).arg(seed));
            }
}

} // namespace test_geometry2_pictures
