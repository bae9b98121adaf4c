// Golden pictures of one seeded question of each of the later expression topics, free response and
// multiple choice, with the answers shown.
#include "expressiontopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/expressions/mexponentgenerator.h"
#include "topics/expressions/mscientificnotationgenerator.h"
#include "topics/expressions/mscinotoperationsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_newexpressionpictures {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // Set before the constructor body runs, so it keeps the count to restore and not the 5.
    int m_before = MPreferences::instance().numChoices();
};

// One topic to draw: the start of its file names, the seed of its question, and how to build its
// generator.
struct Picture
{
    const char* name;
    unsigned seed;
    // A function rather than a finished generator, because each topic is drawn twice and starts
    // from a new one each time.
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(NewExpressionPictures, OneQuestionOfEachTopic)
{
    // Needed before any question is made, since the multiple-choice pictures show the choices.
    const FiveChoices choices;
    const Picture pictures[] = {
        {"exponents_all", 71,
            [] {
                auto g = std::make_unique<MExponentGenerator>();
                g->m_bPowerProp = 1;
                g->m_bQuotientProp = 1;
                g->m_bUseNegative = 1;
                g->m_bNoNegative = 0;
                g->m_nNumVariables = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"scinotation_almost", 72,
            [] {
                auto g = std::make_unique<MScientificNotationGenerator>();
                g->m_bUnsimplified = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"scinotation_quotient", 73,
            [] {
                auto g = std::make_unique<MSciNotOperationsGenerator>();
                g->m_nOperation = MSciNotOperationsSettings::Division;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            // Seeded again for each format, after the generator is built and just before the
            // question is drawn, so both pictures of a topic start from the same random numbers.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // The format, the shown answers and the number are set on the finished question, so
            // they cannot change what was drawn at random.
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            // Gives names such as exponents_all_free and exponents_all_choice; three topics in two
            // formats make six pictures.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // EXPECT lets the loop go on after a mismatch, so one run reports every picture that
            // differs, each with its name and message.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/expressions/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_newexpressionpictures
