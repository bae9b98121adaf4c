// Golden pictures of one seeded question of each expression topic, free response and multiple
// choice, with the answers shown.
#include "expressiontopicstest.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/expressions/mdivisibilitygenerator.h"
#include "topics/expressions/morderofopgenerator.h"
#include "topics/expressions/mverbalexpressiongenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace test_expressionpictures {

namespace {

// One entry gives two pictures. The name starts both file names, and changing a seed calls for new
// golden files.
struct Picture
{
    const char* name;
    unsigned seed;
    // Makes a new set on each call, so the two formats share no state.
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

// Each set draws one question, which is rendered and compared with its stored picture once per
// answer format.
TEST(ExpressionPictures, OneQuestionOfEachTopic)
{
    // The number of choices shapes the multiple choice pictures, so it is fixed before any
    // question is made.
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"verbal_statement", 61,
            [] {
                auto g = std::make_unique<MVerbalExpressionGenerator>();
                g->m_bCanBeInequality = 1;
                g->m_bCanBeExpression = 0;
                // The settings belong to the concrete class, so they are set first and the pointer
                // is handed over as the base class afterwards.
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"verbal_words", 62,
            [] {
                auto g = std::make_unique<MVerbalExpressionGenerator>();
                g->m_nComplexity = MVerbalExpressionGenerator::AlgebraToVerbal;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"order_numeric", 65, [] { return std::unique_ptr<MGenerator>(new MOrderOfOpGenerator); }},
        {"order_algebraic_fractions", 66,
            [] {
                auto g = std::make_unique<MOrderOfOpGenerator>();
                g->m_nComplexity = 1;
                g->m_nNumberFormat = MOrderOfOpGenerator::MixedNumbers;
                g->m_nDivisionStyle = 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"divisibility_single", 63, [] { return std::unique_ptr<MGenerator>(new MDivisibilityGenerator); }},
        {"divisibility_rules", 64,
            [] {
                auto g = std::make_unique<MDivisibilityGenerator>();
                g->m_nComplexity = MDivisibilityGenerator::SpecialRules;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        // Both formats start from a new set and the same seed, so the pair shows the same
        // question. The format is set after generation and cannot disturb the random draws.
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            // Has to come right before the question is generated: any draw in between would change
            // the picture.
            seedRandom(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            // The value is arbitrary but has to stay, as the number is part of the drawn question.
            q->setNumber(3);
            // Gives for example verbal_statement_free and verbal_statement_choice, each with .png
            // added below.
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            // EXPECT lets the loop go on after a mismatch, so one run reports every picture that
            // changed.
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/expressions/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_expressionpictures
