// Golden pictures of one seeded question of each equation topic, free response and multiple
// choice, with the answers shown.
#include "equationtopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/equations/mdistributivepropgenerator.h"
#include "topics/equations/mmultistepequationsgenerator.h"
#include "topics/equations/monestepequationsgenerator.h"
#include "topics/equations/mtwostepequationsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_equationpictures {

namespace {

// Draws one question per topic in both answer formats and compares each rendering with a stored
// PNG. An entry carries a function that makes a generator, not a generator itself, so every format
// starts from a fresh object with the same settings. The loop then reseeds with the entry's seed,
// generates, sets how the question is shown, and renders it. Changing a seed, a setting or the
// order of random draws in a topic therefore changes its pictures.
struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(EquationPictures, OneQuestionOfEachTopic)
{
    // Preferences are shared by the whole process, so the choice count is fixed here to keep the
    // multiple-choice pictures independent of tests that ran earlier.
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"onestep_negative_in_parentheses", 77,
            [] {
                auto g = std::make_unique<MOneStepEquationsGenerator>();
                g->m_nComplexity = 0;
                g->m_bAddNeg = 1;
                g->m_bNegPlusVar = 0;
                g->m_nVariableSide = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"twostep_fractions", 72,
            [] {
                auto g = std::make_unique<MTwoStepEquationsGenerator>();
                g->m_nNumberFormat = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"multistep_both_sides", 73,
            [] {
                auto g = std::make_unique<MMultiStepEquationsGenerator>();
                g->m_nComplexity = 2;
                g->m_bBothSides = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"distributive_twice", 74,
            [] {
                auto g = std::make_unique<MDistributivePropGenerator>();
                g->m_nComplexity = 3;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            // Seeding follows construction, so nothing drawn while the generator is made can shift
            // the question.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // Format, revealed answers and number are set after generation, so they affect how the
            // question is drawn and not which numbers were picked.
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            // The name is also the file name: twostep_fractions gives twostep_fractions_free.png
            // and twostep_fractions_choice.png.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // A mismatch is recorded with its message without ending the test, so one run reports
            // every picture that differs.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/equations/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_equationpictures
