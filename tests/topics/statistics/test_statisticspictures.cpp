// Golden pictures of one seeded question of each statistics topic, free response and multiple
// choice, answers shown.
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mpreferences.h"
#include "goldenimage.h"
#include "questionimage.h"
#include "testsupport.h"
#include "topics/statistics/mcenterandspreadgenerator.h"
#include "topics/statistics/mrepresentingdatagenerator.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_statisticspictures {

namespace {

// Renders seeded statistics questions and compares each image with a stored PNG. Each table entry
// pairs a file name and a seed with a factory, not a finished generator, so every answer format
// starts from a newly built one. The order is fixed: build the generator, seed both random
// sources, generate, then set the format, reveal the answers and number the question before
// rendering. A second test uses the same steps to write line-graph images to a directory named in
// the environment, and is skipped when none is given.
struct Picture
{
    const char* name;
    unsigned seed;
    std::function<std::unique_ptr<MGenerator>()> make;
};

} // namespace

TEST(StatisticsPictures, OneQuestionOfEachTopic)
{
    // The choice count lives in a shared preferences object, so it is pinned before any question
    // is generated; otherwise the pictures would depend on what ran earlier in the process.
    MPreferences::instance().setNumChoices(5);
    const Picture pictures[] = {
        {"centerandspread_dotplot_quartiles", 41,
            [] {
                auto g = std::make_unique<MCenterAndSpreadGeneratorQMR>();
                // Every flag is written, not just the wanted one, so the constructor's defaults
                // cannot leave a second way of giving the data switched on.
                for (int i = 0; i < MCenterAndSpreadSettings::kGivenCount; ++i)
                    g->m_bGiven[i] = i == MCenterAndSpreadSettings::DotPlot ? 1 : 0;
                // Unlike the given flags, these are only switched on: measures that a fresh
                // generator already asks for stay in the question beside the quartiles.
                g->m_bFind[MCenterAndSpreadSettings::LowerQuartile] = 1;
                g->m_bFind[MCenterAndSpreadSettings::UpperQuartile] = 1;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        // Every measure: the answer flows into rows as wide as the data list, each measure whole.
        {"centerandspread_list_allmeasures", 7,
            [] {
                auto g = std::make_unique<MCenterAndSpreadGeneratorQMR>();
                for (int i = 0; i < MCenterAndSpreadSettings::kGivenCount; ++i)
                    g->m_bGiven[i] = i == MCenterAndSpreadSettings::List ? 1 : 0;
                for (int i = 0; i < MCenterAndSpreadSettings::kMeasureCount; ++i)
                    g->m_bFind[i] = 1;
                g->m_nDataSize = MCenterAndSpreadSettings::Small;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        // A time series whose values miss the grid lines: each value printed beside its point.
        {"centerandspread_linegraph", 3,
            [] {
                auto g = std::make_unique<MCenterAndSpreadGeneratorQMR>();
                for (int i = 0; i < MCenterAndSpreadSettings::kGivenCount; ++i)
                    g->m_bGiven[i] = i == MCenterAndSpreadSettings::LineGraph ? 1 : 0;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
        {"visualizing_boxplot", 12,
            [] {
                auto g = std::make_unique<MRepresentingDataGeneratorQMR>();
                g->m_nChartKind = MRepresentingDataSettings::BoxAndWhiskerPlot;
                g->m_nDataSize = MRepresentingDataSettings::Small;
                return std::unique_ptr<MGenerator>(std::move(g));
            }},
    };
    for (const Picture& p : pictures) {
        // Both formats repeat the same build and seeding, and the format is applied only after
        // generation, so the two pictures of an entry start from the same random state.
        for (int format : {MQuestion::FreeResponse, MQuestion::MultipleChoice}) {
            std::unique_ptr<MGenerator> g = p.make();
            seedRandom(p.seed);
            seedStatisticsEngine(p.seed);
            std::unique_ptr<MQuestion> q(g->generateQuestion());
            // A missing question ends the whole test, since it is dereferenced next; a picture
            // that differs only records a failure, and the remaining ones are still compared.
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

// Not a golden: writes line-graph questions under KELBOR_STATISTICS_SAMPLES for looking at.
TEST(StatisticsPictures, LineGraphSamplesForLookingAt)
{
    // An unset variable and an empty one both come back as an empty array, so either skips the
    // test.
    const QByteArray dir = qgetenv("KELBOR_STATISTICS_SAMPLES");
    if (dir.isEmpty())
        GTEST_SKIP() << "written on request (KELBOR_STATISTICS_SAMPLES)";
    for (unsigned seed = 1; seed <= 12; ++seed) {
        MCenterAndSpreadGeneratorQMR g;
        for (int i = 0; i < MCenterAndSpreadSettings::kGivenCount; ++i)
            g.m_bGiven[i] = i == MCenterAndSpreadSettings::LineGraph ? 1 : 0;
        seedRandom(seed);
        seedStatisticsEngine(seed);
        std::unique_ptr<MQuestion> q(g.generateQuestion());
        ASSERT_NE(q, nullptr);
        q->setAnswersRevealed(true);
        // Seeds 1 to 12 give linegraph_1.png to linegraph_12.png. The directory has to exist
        // beforehand, as nothing here creates it.
        testsupport::renderQuestion(*q).save(
            QString::fromLatin1(dir) + QStringLiteral("/linegraph_%1.png").arg(seed));
    }
}

} // namespace test_statisticspictures
