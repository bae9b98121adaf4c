// The number topics where a teacher waits: 99 questions at the Hard preset on the worker pool,
// the four live examples of an options dialog after a control change, and how many tries a set
// needs per accepted question (near-endless rejection shows up as a large count).
#include "topics/numbers/mgcfgenerator.h"
#include "topics/numbers/mlcmgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mquestion.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

template <class Set> std::unique_ptr<Set> hardSet()
{
    auto set = std::make_unique<Set>();
    auto* dialog = static_cast<MCommonFactorOptions*>(set->optionsDialog());
    dialog->setHardOptions();
    set->dialogToSettings();
    return set;
}

template <class Set> void BM_Generate99Hard(benchmark::State& state)
{
    auto set = hardSet<Set>();
    for (auto _ : state) {
        set->deleteAllQuestions();
        MRegenerateThreadController controller(1);
        controller.addJob(set.get(), 99);
        controller.start();
        controller.waitForFinished(120000);
        controller.finishSets();
        benchmark::DoNotOptimize(set->questionCount());
    }
    state.counters["questions"] = set->questionCount();
}
BENCHMARK_TEMPLATE(BM_Generate99Hard, MGCFGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MLCMGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest settings: three monomials up to 1000.
template <class Set> void BM_LiveExamples(benchmark::State& state)
{
    Set set;
    auto* dialog = static_cast<MCommonFactorOptions*>(set.optionsDialog());
    dialog->setGenerator(&set);
    dialog->m_nNumberSize = 9;
    dialog->m_bThree = 1;
    dialog->m_bMonomials = 1;
    dialog->syncData(false);
    seedRandom(11);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK_TEMPLATE(BM_LiveExamples, MGCFGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MLCMGenerator)->Unit(benchmark::kMillisecond);

template <class Set> void BM_AttemptsPerAcceptedQuestion(benchmark::State& state)
{
    auto set = hardSet<Set>();
    set->m_nNumberSize = int(state.range(0));
    double attempts = 0;
    double accepted = 0;
    seedRandom(5);
    for (auto _ : state) {
        set->deleteAllQuestions();
        for (int tries = 0; set->questionCount() < 99 && tries < 5000; ++tries) {
            MQuestion* q = set->generateOne();
            ++attempts;
            if (!set->acceptQuestion(q))
                delete q;
        }
        accepted += set->questionCount();
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : attempts;
}
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MGCFGenerator)
    ->Arg(0)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MLCMGenerator)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
