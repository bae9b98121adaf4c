// The measurement topics per preset: milliseconds for 1,000 accepted questions and the attempts each
// accepted one costs (the dialog's presets and the catalogue's preset classes), and the four live
// examples of a dialog after a change.
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/geometry/mcirclesgenerator.h"
#include "topics/geometry/msimpleareasgenerator.h"
#include "topics/geometry/mtransformationsgenerator.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace bench_topics_geometry2 {

namespace {

// 0 as made, 1 Easy, 2 Medium, 3 Hard.
void preset(MGenerator& topic, int which)
{
    // Working through the base class lets one plain function serve the topics of each type here.
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    if (which == 1)
        dialog->setEasyOptions();
    else if (which == 2)
        dialog->setMediumOptions();
    else if (which == 3)
        dialog->setHardOptions();
    // This has to follow the preset, which touches the dialog only.
    topic.dialogToSettings();
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.
void thousandAccepted(benchmark::State& state, const std::function<std::unique_ptr<MGenerator>()>& make)
{
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    // The loop asks the factory for a ready topic per set, so the same measurement serves both the
    // dialog presets and the classes created by name. Creation is inside the timed part.
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            std::unique_ptr<MGenerator> topic = make();
            seedRandom(seed++);
            // The third condition trims the last set: with 990 done it stops after 10 more, so an
            // iteration never passes 1,000. The attempt limit stops a set that can no longer grow.
            for (int i = 0; i < 5000 && topic->questionCount() < 99 && done + topic->questionCount() < 1000;
                 ++i) {
                MQuestion* q = topic->generateOne();
                ++attempts;
                if (!topic->acceptQuestion(q))
                    delete q;
            }
            // Only an empty set ends the iteration, since it would repeat without progress. A
            // short set does not: at 40 questions each, 25 sets make up the 1,000.
            if (topic->questionCount() == 0)
                break;
            done += topic->questionCount();
        }
        accepted += done;
    }
    // Both sums run over the iterations, so this is an overall ratio and not an average of the
    // ratios of single sets.
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}

template <class Topic> void BM_ThousandAccepted(benchmark::State& state)
{
    // The lambda holds state by reference, which is valid because thousandAccepted calls it only
    // while this function is still running.
    thousandAccepted(state, [&] {
        auto topic = std::make_unique<Topic>();
        preset(*topic, int(state.range(0)));
        // The pointer is converted to the base type here, handing ownership of the new topic to
        // the caller.
        return std::unique_ptr<MGenerator>(std::move(topic));
    });
}
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MSimpleAreasGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MCirclesGenerator)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ThousandAccepted, MTransformationsGenerator)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

// The benchmark argument is an index into this table, so the order decides which number means
// which class. Each name has to belong to a class derived from MGenerator that can be created by
// name.
const char* const kPresetClasses[] = {"MAreaTrianglesGenerator", "MAreaSquaresGenerator",
    "MAreaRectanglesGenerator", "MAreaParallelogramsGenerator", "MAreaTrapezoidsGenerator",
    "MQuadrilateralAreaGenerator", "MTransformationTranslationGenerator", "MTransformationRotationGenerator",
    "MTransformationReflectionGenerator"};

// No dialog preset is applied: these classes are measured with the settings they are constructed
// with.
void BM_PresetClassThousandAccepted(benchmark::State& state)
{
    const char* name = kPresetClasses[state.range(0)];
    // The argument is a bare index, so the label puts the class name into the report.
    state.SetLabel(name);
    thousandAccepted(state,
        [name] { return std::unique_ptr<MGenerator>(dynamic_cast<MGenerator*>(createObjectByName(name))); });
}
// The range 0 to 8 covers the nine names; a name added to the table needs a higher upper bound
// here.
BENCHMARK(BM_PresetClassThousandAccepted)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// Setup stays outside the loop, which then repeats the same change on one dialog with unchanged
// options.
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
BENCHMARK_TEMPLATE(BM_LiveExamples, MSimpleAreasGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MCirclesGenerator)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LiveExamples, MTransformationsGenerator)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_geometry2
