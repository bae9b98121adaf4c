// The equation topics per preset: milliseconds for 1,000 accepted questions and the attempts each
// accepted one costs, 99 questions on the thread pool, the four live examples of a dialog after a
// change, and the slow path of the side builders (one side, one distribution, the smallest size).
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/helpers/mequationsides.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/equations/mdistributivepropgenerator.h"
#include "topics/equations/mmultistepequationsgenerator.h"
#include "topics/equations/monestepequationsgenerator.h"
#include "topics/equations/mtwostepequationsgenerator.h"

#include <benchmark/benchmark.h>

#include <random>

namespace bench_topics_equations {

namespace {

// 0 as made, 1 Easy, 2 Medium, 3 Hard.
template <class Topic> void preset(Topic& topic, int which)
{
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

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.
template <class Topic> void BM_ThousandAccepted(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            Topic topic;
            preset(topic, int(state.range(0)));
            seedRandom(seed++);
            for (int i = 0; i < 5000 && topic.questionCount() < 99 && done + topic.questionCount() < 1000;
                 ++i) {
                MQuestion* q = topic.generateOne();
                ++attempts;
                if (!topic.acceptQuestion(q))
                    delete q;
            }
            if (topic.questionCount() == 0)
                break;
            done += topic.questionCount();
        }
        accepted += done;
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MOneStepEquationsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MTwoStepEquationsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MMultiStepEquationsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MDistributivePropGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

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
    state.counters["questions"] = topic.questionCount();
}
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MOneStepEquationsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MTwoStepEquationsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MMultiStepEquationsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MDistributivePropGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
BENCHMARK_TEMPLATE(BM_LiveExamples, MOneStepEquationsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MTwoStepEquationsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MMultiStepEquationsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MDistributivePropGenerator)->Unit(benchmark::kMillisecond);

// One pair of sides needing one distribution with the letter on one side, at size value 3: the
// second side must exceed 30, which small coefficients rarely reach. Arg: the number format.
void BM_SlowestSides(benchmark::State& state)
{
    const MExpression x("x");
    seedRandom(5);
    int failed = 0;
    for (auto _ : state) {
        equationkit::SidePair pair;
        failed += !equationkit::buildSidesDistributeOnce(x, 3, int(state.range(0)), false, true, pair);
    }
    state.counters["failed"] = failed;
}
BENCHMARK(BM_SlowestSides)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Multi-step equations with fractions at the smallest size, one distribution with the letter on one
// side: 30 questions accepted into one set, the time per question.  Seeded afresh every run.
void BM_MultiStepFractionsSmallest(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    std::random_device device;
    double accepted = 0;
    for (auto _ : state) {
        MMultiStepEquationsGenerator topic;
        topic.m_nSize = 0;
        topic.m_nNumberFormat = 1;
        topic.m_nComplexity = 1;
        topic.m_bBothSides = 0;
        seedRandom(device());
        for (int i = 0; i < 300 && topic.questionCount() < 30; ++i) {
            MQuestion* q = topic.generateOne();
            if (!topic.acceptQuestion(q))
                delete q;
        }
        accepted += topic.questionCount();
    }
    state.counters["per_question_ms"] = benchmark::Counter(
        accepted > 0 ? accepted / 1000.0 : 0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MultiStepFractionsSmallest)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace bench_topics_equations
