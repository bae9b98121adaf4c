// The coordinate-plane topics per preset: milliseconds for 1,000 accepted questions and the attempts
// each accepted one costs, 99 questions on the thread pool, the four live examples of a dialog after
// a change, and the heavy figures: ten lettered points at a range of 20, and systems with the key's
// plane.
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/coordinates/meqsystemgraphinggenerator.h"
#include "topics/coordinates/meqsystemsubstitutiongenerator.h"
#include "topics/coordinates/mgraphlinegenerator.h"
#include "topics/coordinates/mlinearequationsgenerator.h"
#include "topics/coordinates/mmidpointgenerator.h"
#include "topics/coordinates/mplottingpointsgenerator.h"
#include "topics/coordinates/mslopegenerator.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace bench_topics_coordinates {

namespace {

// 0 as made, 1 Easy, 2 Medium, 3 Hard.
template <class Topic> void preset(Topic& topic, int which)
{
    // The presets act on the dialog, not on the topic. The topic's settings are loaded into the
    // dialog first, the preset changes them there, and dialogToSettings brings them back; without
    // that last step the topic would keep its old settings. Choice 0 makes the same round trip
    // unchanged.
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    if (which == 1)
        dialog->setEasyOptions();
    else if (which == 2)
        dialog->setMediumOptions();
    else if (which == 3)
        dialog->setHardOptions();
    topic.dialogToSettings();
}

// Each pass of the inner while makes a new topic and fills it with up to 99 questions, so 1,000
// takes ten sets of 99 and a last one of 10. Making the topic and applying its preset are inside
// the timed loop.
template <class Topic>
void thousandAccepted(benchmark::State& state, int which, const std::function<void(Topic&)>& adjust)
{
    // The preferences are one shared instance, so this value stays set for benchmarks that run
    // later in the process.
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    // Goes up by one for each set and is not reset between iterations, so sets differ from one
    // another while a repeated run starts again from the same seeds.
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            Topic topic;
            preset(topic, which);
            if (adjust) {
                // Runs after the preset, which would otherwise overwrite these members. The
                // changed settings are then normalised and copied to the dialog so that the two
                // agree.
                adjust(topic);
                topic.normaliseSettings();
                topic.settingsToDialog();
            }
            seedRandom(seed++);
            // Stops at a full set, at the overall 1,000, or after 5,000 attempts when the settings
            // reject too much.
            for (int i = 0; i < 5000 && topic.questionCount() < 99 && done + topic.questionCount() < 1000;
                 ++i) {
                MQuestion* q = topic.generateOne();
                // Counted before the verdict, so rejected questions raise the ratio.
                ++attempts;
                // A rejected question is still the caller's to delete; an accepted one is left to
                // the topic.
                if (!topic.acceptQuestion(q))
                    delete q;
            }
            // A set that accepted nothing would add 0 to done and the while would never end.
            if (topic.questionCount() == 0)
                break;
            done += topic.questionCount();
        }
        accepted += done;
    }
    // For example, 1,250 attempts for 1,000 accepted questions give 1.25; the test avoids dividing
    // by zero.
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.
template <class Topic> void BM_ThousandAccepted(benchmark::State& state)
{
    // The null becomes an empty std::function, which tests false, so the adjusting step is
    // skipped.
    thousandAccepted<Topic>(state, int(state.range(0)), nullptr);
}
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MMidpointGenerator)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MSlopeGenerator)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MLinearEquationsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MGraphLineGenerator)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MEqSystemGraphingGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MEqSystemSubstitutionGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MPlottingPointsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

// The largest figures: ten points plotted over all four quadrants at 20 units, with the grid given.
void BM_TenPointsAtTwentyUnits(benchmark::State& state)
{
    // Starts from the topic as made and overrides only these members; the rest keep their values.
    thousandAccepted<MPlottingPointsGenerator>(state, 0, [](MPlottingPointsGenerator& g) {
        g.m_nRange = 2;
        g.m_nNumPoints = 3;
        g.m_bGiveGraph = 1;
        g.m_bFirstQuadrantOnly = 0;
        g.m_nComplexity = 1;
    });
}
BENCHMARK(BM_TenPointsAtTwentyUnits)->Unit(benchmark::kMillisecond);

// Ten crowded points in the first quadrant of 5 units: the letters are moved most here.
void BM_TenCrowdedPoints(benchmark::State& state)
{
    thousandAccepted<MPlottingPointsGenerator>(state, 0, [](MPlottingPointsGenerator& g) {
        g.m_nRange = 0;
        g.m_nNumPoints = 3;
        g.m_bGiveGraph = 1;
        g.m_bFirstQuadrantOnly = 1;
        g.m_nComplexity = 1;
    });
}
BENCHMARK(BM_TenCrowdedPoints)->Unit(benchmark::kMillisecond);

// Systems with the work plane and the key's red plane at 20 units.
void BM_SystemsWithPlanes(benchmark::State& state)
{
    // Starts from the Hard preset, so whatever these two members do not replace stays as Hard sets
    // it.
    thousandAccepted<MEqSystemGraphingGenerator>(state, 3, [](MEqSystemGraphingGenerator& g) {
        g.m_bProvideGraph = 1;
        g.m_nAnswerRange = 2;
    });
}
BENCHMARK(BM_SystemsWithPlanes)->Unit(benchmark::kMillisecond);

// One topic at the Hard preset serves all iterations, while the controller is new in each. The
// question count is read only after the wait and finishSets.
template <class Topic> void BM_NinetyNineOnThePool(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    Topic topic;
    preset(topic, 3);
    for (auto _ : state) {
        MRegenerateThreadController controller(0);
        controller.addJob(&topic, 99);
        controller.start();
        if (!controller.waitForFinished(60000))
            state.SkipWithError("generation did not finish");
        controller.finishSets();
        benchmark::DoNotOptimize(topic.questionCount());
    }
    // Read from the topic after the last iteration, so it shows the size of the final set, not a
    // total.
    state.counters["questions"] = topic.questionCount();
}
// The work runs on other threads, so wall time is measured; the CPU time of the calling thread
// would leave most of it out.
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MGraphLineGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MPlottingPointsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The Hard preset is set on the dialog once, before the loop, and is not copied back to the topic
// here. Each iteration then times a single optionsChanged call. This function does no seeding of
// its own.
template <class Topic> void BM_LiveExamples(benchmark::State& state)
{
    Topic topic;
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    dialog->setHardOptions();
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK_TEMPLATE(BM_LiveExamples, MMidpointGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MSlopeGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MLinearEquationsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MGraphLineGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MEqSystemGraphingGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MEqSystemSubstitutionGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MPlottingPointsGenerator)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_coordinates
