// Golden pictures of one seeded question of each inequality topic, free response (the student's
// blank line with the answer laid over it) and multiple choice (every choice graphed), answers shown.
#include "inequalitytopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/inequalities/mgraphinequalitiesgenerator.h"
#include "topics/inequalities/mgraphlinearinequalitygenerator.h"
#include "topics/inequalities/mmultistepinequalitiesgenerator.h"
#include "topics/inequalities/monestepinequalitiesgenerator.h"
#include "topics/inequalities/mtwostepinequalitiesgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_inequalitypictures {

namespace {

// One row gives two golden images, one per answer format.
struct Picture
{
    // The stem of the golden file's name, so renaming a row means renaming its two images.
    const char* name;
    // Together with the settings in make it picks the question shown; changing either calls for
    // new images.
    unsigned seed;
    // A factory and not a finished generator, so that each format starts from a fresh one with the
    // same settings.
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

// Six rows in two formats make twelve images, each compared with its stored file.
TEST(InequalityPictures, OneQuestionOfEachTopic)
{
    // The number of choices shows in the pictures, so it is fixed before anything is generated.
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"onestep_negative_multiplier", 86,
            [] {
                // Held by its own type while the settings are made, since the fields belong to the
                // topic, then handed over as the base type.
                auto g = std::make_unique<MOneStepInequalitiesGenerator>();
                g->m_nComplexity = 1;
                g->m_nVariableSide = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"twostep_fractions_right", 12,
            [] {
                auto g = std::make_unique<MTwoStepInequalitiesGenerator>();
                g->m_nNumberFormat = 1;
                g->m_nVariableSide = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"multistep_both_sides", 7,
            [] {
                auto g = std::make_unique<MMultiStepInequalitiesGenerator>();
                g->m_bBothSides = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"graphing_negated", 4,
            [] {
                auto g = std::make_unique<MGraphInequalitiesGenerator>();
                g->m_nNegation = MGraphInequalitiesSettings::Always;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"writing_for_a_graph", 2,
            [] {
                auto g = std::make_unique<MGraphInequalitiesGenerator>();
                g->m_nComplexity = MGraphInequalitiesSettings::WriteForGraph;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"linear_standard_form", 9,
            [] {
                auto g = std::make_unique<MGraphLinearInequalityGenerator>();
                g->m_nComplexity = MGraphLinearInequalitySettings::StandardForm;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            // Seeded again for each format, after the generator is built, so both images show the
            // same question.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // Set on the finished question, so the format has no part in the random draws.
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            // A fixed number, so the image does not depend on the row's place in the table.
            q->setNumber(3);
            // The row "graphing_negated" yields "graphing_negated_free" and
            // "graphing_negated_choice".
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // Expected and not asserted, so one mismatch still lets the remaining images be
            // compared.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/inequalities/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_inequalitypictures
