// The statistics topics per preset: milliseconds for 1,000 accepted questions and the attempts each
// accepted one costs, 99 questions on the thread pool, and the four live examples of a dialog after
// a change.
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/statistics/mcenterandspreadgenerator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The centre-and-spread topic as made, its Easy, Medium and Hard, its presets by class name, then the
// visualizing-data topic and its presets.
const char* const kSets[] = {"MCenterAndSpreadGeneratorQMR", "Easy", "Medium", "Hard", "MModeGeneratorQMR",
    "MMedianGeneratorQMR", "MMeanGeneratorQMR", "MRangeGeneratorQMR", "MQuartilesGeneratorQMR",
    "MInterquartileRangeGeneratorQMR", "MMeanAbsoluteDeviationGeneratorQMR", "MReadingDotPlotGeneratorQMR",
    "MReadingStemAndLeafPlotGeneratorQMR", "MReadingBarGraphGeneratorQMR", "MReadingLineGraphGeneratorQMR",
    "MReadingFrequencyTableGeneratorQMR", "MRepresentingDataGeneratorQMR", "MStemLeafPlotGeneratorQMR",
    "MBoxWhiskersPlotGeneratorQMR"};

std::unique_ptr<MGenerator> makeSet(int which)
{
    if (which >= 1 && which <= 3) {
        auto set = std::make_unique<MCenterAndSpreadGeneratorQMR>();
        MQueryOptions* dialog = set->optionsDialog();
        set->settingsToDialog();
        if (which == 1)
            dialog->setEasyOptions();
        else if (which == 2)
            dialog->setMediumOptions();
        else
            dialog->setHardOptions();
        set->dialogToSettings();
        return set;
    }
    return std::unique_ptr<MGenerator>(static_cast<MGenerator*>(createObjectByName(kSets[which])));
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.  Arg: the index in kSets.
void BM_ThousandAccepted(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    state.SetLabel(kSets[state.range(0)]);
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            std::unique_ptr<MGenerator> set = makeSet(int(state.range(0)));
            seedRandom(seed++);
            for (int i = 0; i < 5000 && set->questionCount() < 99 && done + set->questionCount() < 1000;
                 ++i) {
                MQuestion* q = set->generateOne();
                ++attempts;
                if (!set->acceptQuestion(q))
                    delete q;
            }
            if (set->questionCount() == 0)
                break;
            done += set->questionCount();
        }
        accepted += done;
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}
BENCHMARK(BM_ThousandAccepted)->DenseRange(0, 18)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NinetyNineOnThePool(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    std::unique_ptr<MGenerator> set = makeSet(3);
    for (auto _ : state) {
        MRegenerateThreadController controller(0);
        controller.addJob(set.get(), 99);
        controller.start();
        if (!controller.waitForFinished(120000))
            state.SkipWithError("generation did not finish");
        controller.finishSets();
        benchmark::DoNotOptimize(set->questionCount());
    }
    state.counters["questions"] = set->questionCount();
}
BENCHMARK(BM_NinetyNineOnThePool)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the index in kSets.
void BM_LiveExamples(benchmark::State& state)
{
    state.SetLabel(kSets[state.range(0)]);
    std::unique_ptr<MGenerator> set = makeSet(int(state.range(0)));
    MQueryOptions* dialog = set->optionsDialog();
    set->settingsToDialog();
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK(BM_LiveExamples)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
