// The angle, root, Pythagorean, distance, triangle, quadrilateral and angle-relationship topics per
// preset: milliseconds for 1,000 accepted questions and the attempts each accepted one costs, 99
// questions on the thread pool, and the four live examples of a dialog after a change.  A preset with
// fewer distinct problems than a set of 99 (the roots of the perfect squares up to 100) is measured on
// the one set it can fill.
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/geometry/manglemeasuregenerator.h"
#include "topics/geometry/manglerelationshipsgenerator.h"
#include "topics/geometry/mdistancegenerator.h"
#include "topics/geometry/mpythagoreangenerator.h"
#include "topics/geometry/mquadrilateralgenerator.h"
#include "topics/geometry/msquarerootgenerator.h"
#include "topics/geometry/mtriangleclassificationsgenerator.h"

#include <benchmark/benchmark.h>

namespace bench_topics_geometry1 {

namespace {

// 0 as made, 1 Easy, 2 Medium, 3 Hard.
template <class Topic> void preset(Topic& topic, int which)
{
    // The topic's settings are loaded into the dialog first, so fields that a preset leaves alone
    // keep the topic's values. With 0 no branch runs, and the settings only make the round trip.
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    if (which == 1)
        dialog->setEasyOptions();
    else if (which == 2)
        dialog->setMediumOptions();
    else if (which == 3)
        dialog->setHardOptions();
    // The preset changed the dialog, not the topic; without this copy back, questions would still
    // be made with the old settings.
    topic.dialogToSettings();
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.
template <class Topic> void BM_ThousandAccepted(benchmark::State& state)
{
    // The preferences are a shared singleton, so the number of choices is fixed here rather than
    // inherited from whichever benchmark ran before.
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    // The seed rises with each set and is not reset between iterations, so sets differ within a
    // run, while a repeated run starts again at 1 and sees the same sequence.
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            // A new topic per set starts with no questions, so duplicates are judged within one
            // set. Its construction and preset are part of the measured time.
            Topic topic;
            preset(topic, int(state.range(0)));
            seedRandom(seed++);
            // Ten full sets give 990, so the eleventh asks for min(99, 10) = 10 and the total
            // lands on 1,000.
            const int wanted = std::min(99, 1000 - done);
            // The limit of 5,000 attempts ends a set whose preset has run out of acceptable
            // questions.
            for (int i = 0; i < 5000 && topic.questionCount() < wanted; ++i) {
                MQuestion* q = topic.generateOne();
                ++attempts;
                // An accepted question belongs to the topic; a refused one stays with the caller
                // and has to be deleted here.
                if (!topic.acceptQuestion(q))
                    delete q;
            }
            done += topic.questionCount();
            // A short set means the preset is exhausted. Its questions have already been added, so
            // a preset that yields 10 leaves done at 10 and stops instead of repeating the same
            // set.
            if (topic.questionCount() < wanted)
                break;
        }
        accepted += done;
    }
    // 1,500 attempts for 1,000 accepted questions give 1.5. The test avoids a division by zero
    // when nothing was accepted.
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
    // The average per iteration is 1,000 when the sets fill; a smaller value warns that the time
    // covers fewer questions.
    state.counters["accepted"] = accepted / double(state.iterations());
}
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MSquareRootGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MAngleMeasureGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MDistanceGenerator)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MPythagoreanGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MTriangleClassificationsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MQuadrilateralsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MAngleRelationshipsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

// One Hard topic is reused across the iterations, and a new controller is given the same topic
// each time. The topic is declared outside the loop, so it outlives each controller that holds its
// address.
template <class Topic> void BM_NinetyNineOnThePool(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    Topic topic;
    preset(topic, 3);
    for (auto _ : state) {
        MRegenerateThreadController controller(0);
        controller.addJob(&topic, 99);
        controller.start();
        // SkipWithError marks the run as failed but does not leave the loop body, so finishSets
        // still runs for this iteration.
        if (!controller.waitForFinished(60000))
            state.SkipWithError("generation did not finish");
        // The sets are finished before the count is read, so the order of wait, finish and count
        // has to stay.
        controller.finishSets();
        benchmark::DoNotOptimize(topic.questionCount());
    }
    // This is the count after the last iteration, not a sum; 99 means that the set was filled.
    state.counters["questions"] = topic.questionCount();
}
// Real time is used because the questions are made on pool threads, whose work the CPU time of the
// calling thread does not show.
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MSquareRootGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MAngleMeasureGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MDistanceGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MPythagoreanGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MTriangleClassificationsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MQuadrilateralsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_NinetyNineOnThePool, MAngleRelationshipsGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Building the topic and setting up its dialog happen before the loop, so the time is that of
// optionsChanged alone. Unlike preset, nothing here calls dialogToSettings.
template <class Topic> void BM_LiveExamples(benchmark::State& state)
{
    Topic topic;
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    dialog->setHardOptions();
    // The Hard values have to be in the dialog before this call, which comes before the first
    // timed change.
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK_TEMPLATE(BM_LiveExamples, MSquareRootGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MAngleMeasureGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MDistanceGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MPythagoreanGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MTriangleClassificationsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MQuadrilateralsGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MAngleRelationshipsGenerator)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_geometry1
