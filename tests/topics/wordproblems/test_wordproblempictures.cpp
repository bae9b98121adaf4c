// Golden pictures of one seeded question of each word-problem topic, free response and multiple
// choice, with the answers shown.
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/wordproblems/meqsystemwordproblemsgenerator.h"
#include "topics/wordproblems/monestepwordproblemsgenerator.h"
#include "topics/wordproblems/mproportionwordproblemsgenerator.h"
#include "topics/wordproblems/msimilarfigurewordproblemsgenerator.h"
#include "topics/wordproblems/mtwostepwordproblemsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_wordproblempictures {

namespace {

// Holds the choice count at five for its lifetime and puts the earlier count back when it goes out
// of scope, also when a failed ASSERT leaves the test early.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // The initializer runs before the constructor body, so this keeps the count from before the
    // change to five.
    int m_before = MPreferences::instance().numChoices();
};

// One golden case. The name is both the stem of the picture file and the label of a failure; the
// seed and the fresh generator from make fix the question.
struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(WordProblemPictures, OneQuestionOfEachTopic)
{
    // Has to outlive the loop below, since both the generating and the drawing of the questions
    // happen there.
    const FiveChoices choices;
    const Picture pictures[] = {
        {"onestep_sentence", 31,
            [] { return std::unique_ptr<MGenerator>(new MOneStepWordProblemsGenerator); }},
        {"onestep_fractions", 32,
            [] {
                // Integers and decimals are switched off so that neither can be drawn for the
                // fractions picture.
                auto g = std::make_unique<MOneStepWordProblemsGenerator>();
                g->m_nComplexity = 0;
                g->m_bIntegers = 0;
                g->m_bDecimals = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"proportion_decimals", 33,
            [] {
                auto g = std::make_unique<MProportionWordProblemsGenerator>();
                g->m_nNumberFormat = 1;
                g->m_nNumRange = 6;
                g->m_bUnitRatios = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"similar_shadow", 34,
            [] {
                // With types 1 and 3 off, the seed cannot land on one of their stories.
                auto g = std::make_unique<MSimilarFigureWordProblemsGenerator>();
                g->m_bType1 = 0;
                g->m_bType3 = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"eqsystem_trip", 35,
            [] {
                auto g = std::make_unique<MEqSystemWordProblemsGenerator>();
                g->m_bType1 = 0;
                g->m_bType2 = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"twostep_decimals", 36,
            [] {
                auto g = std::make_unique<MTwoStepWordProblemsGenerator>();
                g->m_nNumberFormat = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            // Each format gets a new generator, so nothing that the free-response pass changed in
            // it carries over to the multiple-choice pass.
            std::unique_ptr<MGenerator> g = p.make();
            // Seeding comes after make, so random numbers used while building the generator could
            // not shift the question.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // Stops the test on a null question before the calls below would use it.
            ASSERT_TRUE(q);
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            // Gives names such as onestep_sentence_free and onestep_sentence_choice, so each case
            // has two golden files.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // An EXPECT rather than an ASSERT, so one differing picture does not hide the results
            // of the others. The comparison fills message, which is printed with the name.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/wordproblems/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_wordproblempictures
