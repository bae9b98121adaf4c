// The solids per preset: milliseconds for 1,000 accepted questions and the attempts each accepted one
// costs (the dialog's presets and the catalogue's preset classes, all drawn), the described solids,
// and the four live examples of the dialog after a change.
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/geometry/msolidsgenerator.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace bench_topics_solids {

namespace {

// 0 as made, 1 Easy, 2 Medium, 3 Hard.
void preset(MGenerator& topic, int which)
{
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    if (which == 1)
        dialog->setEasyOptions();
    else if (which == 2)
        dialog->setMediumOptions();
    else if (which == 3)
        dialog->setHardOptions();
    // Without this step a preset would stay in the dialog and the topic would generate with its
    // old settings. With which at 0 the settings only make the round trip through the dialog.
    topic.dialogToSettings();
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.
void thousandAccepted(benchmark::State& state, const std::function<std::unique_ptr<MGenerator>()>& make)
{
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    // The seed rises by one per set and carries on across iterations, so each set of a run draws
    // other questions, while a new run starts again at 1 and repeats the same sequence.
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            // Making the set, including any preset, lies inside the timed loop, so its cost is
            // part of the result.
            std::unique_ptr<MGenerator> topic = make();
            seedRandom(seed++);
            // Three limits end a set: 5000 attempts, 99 questions, or the total reaching 1,000. If
            // every set fills, ten sets give 990 and the eleventh stops at 10.
            for (int i = 0; i < 5000 && topic->questionCount() < 99 && done + topic->questionCount() < 1000;
                 ++i) {
                MQuestion* q = topic->generateOne();
                ++attempts;
                // A refused question stays with the caller and is deleted here; an accepted one is
                // left to the topic. Both count as attempts.
                if (!topic->acceptQuestion(q))
                    delete q;
            }
            // A set that accepted nothing ends the round, as the outer loop might otherwise never
            // reach 1,000. The counter divides by what was really accepted.
            if (topic->questionCount() == 0)
                break;
            done += topic->questionCount();
        }
        accepted += done;
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}

void BM_SolidsThousandAccepted(benchmark::State& state)
{
    thousandAccepted(state, [&] {
        auto topic = std::make_unique<MSolidsGenerator>();
        preset(*topic, int(state.range(0)));
        return std::unique_ptr<MGenerator>(std::move(topic));
    });
}
BENCHMARK(BM_SolidsThousandAccepted)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Volumes (1) or surface areas (2) of every solid that has a sentence.
void BM_SolidsDescribedThousandAccepted(benchmark::State& state)
{
    thousandAccepted(state, [&] {
        auto topic = std::make_unique<MSolidsGenerator>();
        topic->m_nComplexity = int(state.range(0));
        topic->m_nGiven = MSolidsSettings::Description;
        // The fields are set directly and not through the dialog, so the rules are normalised
        // before the dialog is filled from them.
        topic->normaliseRules();
        topic->settingsToDialog();
        return std::unique_ptr<MGenerator>(std::move(topic));
    });
}
BENCHMARK(BM_SolidsDescribedThousandAccepted)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

const char* const kPresetClasses[]
    = {"MVolumeSphereGenerator", "MVolumeSolidsGenerator", "MVolumePyramidsGenerator",
        "MVolumePrismsGenerator", "MVolumeCylindersGenerator", "MVolumeConesGenerator",
        "MSurfaceAreaSphereGenerator", "MSurfaceAreaSolidsGenerator", "MSurfaceAreaPyramidsGenerator",
        "MSurfaceAreaPrismsGenerator", "MSurfaceAreaCylindersGenerator", "MSurfaceAreaConesGenerator"};

void BM_SolidsPresetClassThousandAccepted(benchmark::State& state)
{
    const char* name = kPresetClasses[state.range(0)];
    state.SetLabel(name);
    thousandAccepted(state,
        [name] { return std::unique_ptr<MGenerator>(dynamic_cast<MGenerator*>(createObjectByName(name))); });
}
// The range must end at the last index of kPresetClasses: 12 names give 0 to 11.
BENCHMARK(BM_SolidsPresetClassThousandAccepted)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_SolidsLiveExamples(benchmark::State& state)
{
    // Topic, dialog and the Hard preset are set up once outside the loop, so only optionsChanged
    // is timed.
    MSolidsGenerator topic;
    MQueryOptions* dialog = topic.optionsDialog();
    topic.settingsToDialog();
    dialog->setHardOptions();
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK(BM_SolidsLiveExamples)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_solids
