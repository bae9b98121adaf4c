// The number topics where a teacher waits: 99 questions at the Hard preset on the worker pool,
// the four live examples of an options dialog after a control change, and how many tries a set
// needs per accepted question (near-endless rejection shows up as a large count).
#include "topics/numbers/maddrationalgenerator.h"
#include "topics/numbers/mdividerationalgenerator.h"
#include "topics/numbers/mfactoringgenerator.h"
#include "topics/numbers/mgcfgenerator.h"
#include "topics/numbers/mlcmgenerator.h"
#include "topics/numbers/mmultiplyrationalgenerator.h"
#include "topics/numbers/mroundinggenerator.h"
#include "topics/numbers/msimplifyingnumericfractionsgenerator.h"
#include "topics/numbers/mwritingwholenumbersgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mquestion.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_topics_numbers {

namespace {

// The preset is set in the dialog and then copied to the generator, in that order. The caller owns
// the result, and the dialog reached through it stays in the Hard state for further changes.
template <class Set> std::unique_ptr<Set> hardSet()
{
    auto set = std::make_unique<Set>();
    set->optionsDialog()->setHardOptions();
    set->dialogToSettings();
    return set;
}

// The largest settings of each dialog.
void largest(MGCFGenerator& set)
{
    // The cast is not checked at run time, so it relies on this generator's dialog being of this
    // type; the same holds for the other overloads. They write dialog fields only, and the caller
    // has to pass the values on.
    auto* d = static_cast<MCommonFactorOptions*>(set.optionsDialog());
    d->m_nNumberSize = 9;
    d->m_bThree = 1;
    d->m_bMonomials = 1;
}
void largest(MLCMGenerator& set)
{
    // LCM uses the same options class as GCF, so the two are measured with identical settings.
    auto* d = static_cast<MCommonFactorOptions*>(set.optionsDialog());
    d->m_nNumberSize = 9;
    d->m_bThree = 1;
    d->m_bMonomials = 1;
}
void largest(MSimplifyingNumericFractionsGenerator& set)
{
    auto* d = static_cast<MSimplifyingNumericFractionsOptions*>(set.optionsDialog());
    d->m_nNumberSize = 7;
    d->m_nFormat = 3;
    d->m_nComplexity = 2;
}
void largest(MDivideRationalGenerator& set)
{
    auto* d = static_cast<MDivideRationalOptions*>(set.optionsDialog());
    d->m_nNumberSize = 8;
    // Fields not written by an overload keep what the dialog had before: the Hard values in the
    // attempts benchmark, the dialog's initial ones in the live examples.
    d->m_nNumberFormat = 3;
    d->m_bAvoidAllPositive = 1;
    d->m_bOnlyPositive = 0;
}
void largest(MMultiplyRationalGenerator& set)
{
    auto* d = static_cast<MMultiplyRationalOptions*>(set.optionsDialog());
    d->m_nNumberSize = 8;
    d->m_nNumberFormat = 3;
    d->m_nComplexity = 2;
}
void largest(MAddRationalGenerator& set)
{
    auto* d = static_cast<MAddRationalOptions*>(set.optionsDialog());
    d->m_nNumberSize = 8;
    d->m_nNumberFormat = 3;
    d->m_nComplexity = 2;
}
void largest(MWritingWholeNumbersGenerator& set)
{
    auto* d = static_cast<MWritingWholeNumbersOptions*>(set.optionsDialog());
    // The highest place takes the smaller number, 0, and the lowest the larger, 9; keep that
    // direction when changing the span.
    d->m_nHighestPlace = 0;
    d->m_nLowestPlace = 9;
    d->m_nNumberComplexity = 10;
}
void largest(MRoundingGenerator& set)
{
    auto* d = static_cast<MRoundingOptions*>(set.optionsDialog());
    // Filling the whole array switches on each place without depending on how many there are.
    d->m_nUsePlace.fill(1);
    d->m_nComplexity = 1;
    d->m_bUseSpaces = 1;
}
void largest(MFactoringGenerator& set)
{
    auto* d = static_cast<MFactoringOptions*>(set.optionsDialog());
    d->m_nNumberSize = 9;
    d->m_nFactorKind = 1;
    d->m_nComplexity = 2;
    d->m_bUseNegatives = 1;
}

// One Hard set serves the whole run and is emptied at the start of each iteration, so the work
// always begins from zero questions.
template <class Set> void BM_Generate99Hard(benchmark::State& state)
{
    auto set = hardSet<Set>();
    for (auto _ : state) {
        // Clearing is inside the loop and so part of the time. It comes before the job is added,
        // while no controller is working on the set.
        set->deleteAllQuestions();
        MRegenerateThreadController controller(1);
        // The controller gets a plain pointer; ownership stays with set, which outlives the
        // controller.
        controller.addJob(set.get(), 99);
        controller.start();
        controller.waitForFinished(120000);
        controller.finishSets();
        benchmark::DoNotOptimize(set->questionCount());
    }
    // Read after the last iteration, this shows whether the set reached 99; a lower value means
    // the time is for fewer questions.
    state.counters["questions"] = set->questionCount();
}
// Wall-clock time is what a waiting user notices, and it includes the work done on other threads.
BENCHMARK_TEMPLATE(BM_Generate99Hard, MGCFGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MLCMGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MSimplifyingNumericFractionsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MFactoringGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MDivideRationalGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MAddRationalGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MRoundingGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MWritingWholeNumbersGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Generate99Hard, MMultiplyRationalGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// This starts from the largest settings instead of the Hard preset. The overload of largest is
// picked by the type of Set at compile time, so a new topic needs its own overload before it can
// be registered here.
template <class Set> void BM_LiveExamples(benchmark::State& state)
{
    Set set;
    MQueryOptions* dialog = set.optionsDialog();
    // settingsToDialog is not called on this path; the dialog is given its generator directly, and
    // its fields are then written by largest.
    dialog->setGenerator(&set);
    largest(set);
    dialog->syncData(false);
    // Seeding once before the loop makes runs comparable, while successive iterations continue
    // through the random sequence and get different examples.
    seedRandom(11);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK_TEMPLATE(BM_LiveExamples, MGCFGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MLCMGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MSimplifyingNumericFractionsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MFactoringGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MDivideRationalGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MAddRationalGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MRoundingGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MWritingWholeNumbersGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MMultiplyRationalGenerator)->Unit(benchmark::kMillisecond);

// Questions are made and offered one by one on the calling thread, without a controller, so that
// refused attempts can be counted.
template <class Set> void BM_AttemptsPerAcceptedQuestion(benchmark::State& state)
{
    auto set = hardSet<Set>();
    // The largest values go on top of the Hard preset, replacing just the fields that the overload
    // writes.
    if (state.range(0) > 0)
        largest(*set);
    // hardSet copied the dialog before largest changed it, so a second copy is needed. For
    // argument 0 it passes the same values again.
    set->dialogToSettings();
    double attempts = 0;
    double accepted = 0;
    seedRandom(5);
    for (auto _ : state) {
        set->deleteAllQuestions();
        // The set is full at 99, and 5,000 tries bound a generator that keeps being refused.
        // Stopping at 40 accepted after 5,000 tries would report 125 per question.
        for (int tries = 0; set->questionCount() < 99 && tries < 5000; ++tries) {
            MQuestion* q = set->generateOne();
            ++attempts;
            // The set keeps an accepted question and later frees it through deleteAllQuestions; a
            // refused one is still ours.
            if (!set->acceptQuestion(q))
                delete q;
        }
        accepted += set->questionCount();
    }
    // With nothing accepted the raw number of attempts is reported, 5,000 after one iteration, so
    // complete rejection shows up as a large figure and not as 0.
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : attempts;
}
// Argument 0: the Hard preset; 1: the largest settings.
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MGCFGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MLCMGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MSimplifyingNumericFractionsGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MDivideRationalGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MMultiplyRationalGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MAddRationalGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MWritingWholeNumbersGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MRoundingGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttemptsPerAcceptedQuestion, MFactoringGenerator)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_numbers
