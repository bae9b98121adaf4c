// The inequality topics per preset: milliseconds for 1,000 accepted questions and the attempts each
// accepted one costs (by mode), the slow sides of the multi-step topic, 99 questions on the thread
// pool, and the four live examples of a dialog after a change.
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/inequalities/mgraphinequalitiesgenerator.h"
#include "topics/inequalities/mgraphlinearinequalitygenerator.h"
#include "topics/inequalities/mmultistepinequalitiesgenerator.h"
#include "topics/inequalities/monestepinequalitiesgenerator.h"
#include "topics/inequalities/mtwostepinequalitiesgenerator.h"

#include <type_traits>

#include <benchmark/benchmark.h>

namespace bench_topics_inequalities {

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

// The second argument: solve and graph (0) or solve only (1); for graphing, graph (0) or write for a
// graph (1); for linear inequalities, with a plane to draw on (0) or without (1).
template <class Topic> void setMode(Topic& topic, int mode)
{
    if constexpr (std::is_same_v<Topic, MGraphInequalitiesGenerator>)
        topic.m_nComplexity = mode;
    else if constexpr (std::is_same_v<Topic, MGraphLinearInequalityGenerator>)
        topic.m_bProvideGraph = 1 - mode;
    else
        topic.m_nDirections = mode;
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000. Args: preset, mode.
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
            setMode(topic, int(state.range(1)));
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
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MOneStepInequalitiesGenerator)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MTwoStepInequalitiesGenerator)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MMultiStepInequalitiesGenerator)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MGraphInequalitiesGenerator)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MGraphLinearInequalityGenerator)
    ->ArgsProduct({{0, 1, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The slow sides of the multi-step topic: one side distributed once, whose other side must exceed
// ten times the size value, with fractions or decimals at the smallest sizes; 20 accepted questions
// per iteration. Args: format, size.
void BM_MultiStepSlowSides(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        MMultiStepInequalitiesGenerator topic;
        topic.m_nComplexity = 1;
        topic.m_bBothSides = 0;
        topic.m_nNumberFormat = int(state.range(0));
        topic.m_nSize = int(state.range(1));
        seedRandom(seed++);
        for (int i = 0; i < 400 && topic.questionCount() < 20; ++i) {
            MQuestion* q = topic.generateOne();
            ++attempts;
            if (!topic.acceptQuestion(q))
                delete q;
        }
        accepted += topic.questionCount();
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
    state.counters["questions"] = benchmark::Counter(accepted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MultiStepSlowSides)->ArgsProduct({{1, 2}, {0, 2}})->Unit(benchmark::kMillisecond);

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
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MOneStepInequalitiesGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MTwoStepInequalitiesGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MMultiStepInequalitiesGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MGraphInequalitiesGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MGraphLinearInequalityGenerator)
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
BENCHMARK_TEMPLATE(BM_LiveExamples, MOneStepInequalitiesGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MTwoStepInequalitiesGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MMultiStepInequalitiesGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MGraphInequalitiesGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MGraphLinearInequalityGenerator)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_inequalities
