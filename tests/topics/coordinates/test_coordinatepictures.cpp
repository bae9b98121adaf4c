// Golden pictures of one seeded question of each coordinate-plane topic, free response (with the
// student's plane and the key laid over it where the topic gives one) and multiple choice, answers shown.
#include "coordinatetopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/coordinates/meqsystemgraphinggenerator.h"
#include "topics/coordinates/meqsystemsubstitutiongenerator.h"
#include "topics/coordinates/mgraphlinegenerator.h"
#include "topics/coordinates/mlinearequationsgenerator.h"
#include "topics/coordinates/mmidpointgenerator.h"
#include "topics/coordinates/mplottingpointsgenerator.h"
#include "topics/coordinates/mslopegenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_coordinatepictures {

namespace {

// One row of the table: name begins the golden file's name, seed fixes the question, and make
// builds a new set for each format, so neither picture depends on what the other left behind.
struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

// Gives topics of different types one factory signature, so they fit in one table. The adjustment
// runs before settingsToDialog, so the dialog is filled from the changed settings and not from the
// constructor's.
template <class Topic> std::function<std::unique_ptr<MGenerator>()> maker(std::function<void(Topic&)> adjust)
{
    return [adjust] {
        auto g = std::make_unique<Topic>();
        adjust(*g);
        g->settingsToDialog();
        return std::unique_ptr<MGenerator>(std::move(g));
    };
}

} // namespace

TEST(CoordinatePictures, OneQuestionOfEachTopic)
{
    // Must come before any set is made, because a new set takes its number of choices from the
    // preferences.
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"midpoint_graph", 5, maker<MMidpointGenerator>([](MMidpointGenerator& g) { g.m_nComplexity = 1; })},
        {"slope_graph_points", 7, maker<MSlopeGenerator>([](MSlopeGenerator&) {})},
        {"linear_equation_from_graph", 3,
            maker<MLinearEquationsGenerator>([](MLinearEquationsGenerator&) {})},
        {"graph_line_intercepts", 4,
            maker<MGraphLineGenerator>([](MGraphLineGenerator& g) { g.m_nComplexity = 0; })},
        {"system_graphing_plane", 6,
            maker<MEqSystemGraphingGenerator>([](MEqSystemGraphingGenerator& g) { g.m_bProvideGraph = 1; })},
        {"plotting_points_five", 9, maker<MPlottingPointsGenerator>([](MPlottingPointsGenerator&) {})},
        {"coordinates_of_points", 10, maker<MPlottingPointsGenerator>([](MPlottingPointsGenerator& g) {
             g.m_nComplexity = 2;
             g.m_bFirstQuadrantOnly = 0;
         })},
        {"system_substitution", 8,
            maker<MEqSystemSubstitutionGenerator>([](MEqSystemSubstitutionGenerator&) {})},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            // Seeded after the set is built and just before the question, so random numbers drawn
            // while building cannot change the picture. Both formats start from the same seed.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // The format is set on the finished question, not on the set, so the generator runs
            // alike for both pictures.
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            // For example, midpoint_graph is compared with midpoint_graph_free.png and
            // midpoint_graph_choice.png.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // An EXPECT, so one differing picture does not stop the rest from being compared.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/coordinates/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_coordinatepictures
