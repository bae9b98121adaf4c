// Golden pictures of one seeded question of the scatter-plot and statistical-model topics, free
// response and multiple choice, answers shown: the blank graph with its red dots and words, the
// line of best fit beside its table and plot, and the model's two panels with the questions below.
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/statistics/mscatterplotsgenerator.h"
#include "topics/statistics/mstatisticalmodelsgenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_scatterpictures {

namespace {

struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(ScatterPictures, OneQuestionOfEachTopic)
{
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"scatter_construct", 21, [] { return std::unique_ptr<MGenerator>(new MScatterPlotsQMRGenerator); }},
        {"scatter_fitline", 22,
            [] {
                auto g = std::make_unique<MScatterPlotsQMRGenerator>();
                g->m_bConstruct = g->m_bDescribeCorrelation = g->m_bStateModelType = 0;
                g->m_bFitLine = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"models_default", 23,
            [] { return std::unique_ptr<MGenerator>(new MApplyingStatModelsQMRGenerator); }},
    };
    for (const Picture& p : pictures) {
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            seedRandom(p.seed);
            seedStatisticsEngine(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            ASSERT_NE(q, nullptr);
            q->setAnswerFormat(format);
            q->setAnswersRevealed(true);
            q->setNumber(3);
            const std::string name
                = std::string(p.name) + (format == MQuestion::FreeResponse ? "_free" : "_choice");
            QString message;
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::renderQuestion(*q),
                testsupport::sourceDir() + "/tests/topics/statistics/golden/" + name.c_str() + ".png",
                &message))
                << name << ": " << message.toStdString();
        }
    }
}

} // namespace test_scatterpictures
