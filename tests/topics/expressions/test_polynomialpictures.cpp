// Golden pictures of one seeded question of each polynomial topic, free response and multiple
// choice, with the answers shown.
#include "expressiontopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/expressions/maddpolynomialgenerator.h"
#include "topics/expressions/mmultiplypolygenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_polynomialpictures {

namespace {

// Five choices for this test only: later tests of the executable expect the preference as it was.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    // The member initializer runs before the constructor body, so this holds the count from before
    // the 5 is set, which the destructor then puts back.
    int m_before = MPreferences::instance().numChoices();
};

// The maker is called once per answer format, so no picture starts from a generator that has
// already been used.
struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(PolynomialPictures, OneQuestionOfEachTopic)
{
    const FiveChoices choices;
    const Picture pictures[] = {
        {"addpolynomial_three", 81,
            [] {
                auto g = std::make_unique<MAddPolynomialGenerator>();
                g->m_nTerms2 = 1;
                g->m_nTerms3 = 1;
                g->m_nOperations = MAddPolynomialSettings::SubtractionOnly;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"addpolynomial_fractions", 82,
            [] {
                auto g = std::make_unique<MAddPolynomialGenerator>();
                g->m_nNumberFormat = 1;
                g->m_nSize = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"multiplypoly_binomials", 83,
            [] {
                auto g = std::make_unique<MMultiplyPolyGenerator>();
                g->m_nFactor1 = MMultiplyPolySettings::FirstBinomial;
                g->m_nFactor2 = MMultiplyPolySettings::Trinomial;
                g->m_bLeadCoefPositive = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        // The format goes onto the question after generation, and both passes use the same seed,
        // so the free and the choice picture come from the same random state.
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            // Seeding comes after make() and right before generating, so random numbers drawn
            // while the generator is built cannot shift the question.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            // The name doubles as the golden file's name: the first picture in free response is
            // read from addpolynomial_three_free.png.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // An EXPECT, not an ASSERT, so one picture that differs does not keep the remaining
            // ones of the six from being compared. The message is filled by the comparison and
            // printed with the picture's name.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/expressions/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_polynomialpictures
