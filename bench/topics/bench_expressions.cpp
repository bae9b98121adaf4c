// The expression topics at their Hard presets: 99 questions on the thread pool, the four live
// examples of a dialog after a control change, and how many generated questions each accepted one
// costs (a rise here is a rejection loop getting out of hand).
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/expressions/mdivisibilitygenerator.h"
#include "topics/expressions/morderofopgenerator.h"
#include "topics/expressions/mverbalexpressiongenerator.h"

#include <benchmark/benchmark.h>

namespace bench_topics_expressions {

namespace {

template <class Topic> void hardPreset(Topic& topic)
{
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    dialog->setHardOptions();
    topic.dialogToSettings();
}

template <class Topic> void BM_NinetyNineOnThePool(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    Topic topic;
    hardPreset(topic);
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
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MVerbalExpressionGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MDivisibilityGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MOrderOfOpGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK_TEMPLATE(BM_LiveExamples, MVerbalExpressionGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MDivisibilityGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MOrderOfOpGenerator)->Unit(benchmark::kMillisecond);

// Attempts per accepted question while one set fills to 99; the counter is the figure to watch.
template <class Topic> void BM_AttemptsPerAccepted(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        Topic topic;
        hardPreset(topic);
        seedRandom(seed++);
        for (int i = 0; i < 5000 && topic.questionCount() < 99; ++i) {
            MQuestion* q = topic.generateOne();
            ++attempts;
            if (!topic.acceptQuestion(q))
                delete q;
        }
        accepted += topic.questionCount();
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}
BENCHMARK_TEMPLATE(BM_AttemptsPerAccepted, MVerbalExpressionGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAccepted, MDivisibilityGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAccepted, MOrderOfOpGenerator)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_expressions
