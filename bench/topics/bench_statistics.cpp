// The statistics topics per preset: milliseconds for 1,000 accepted questions and the attempts each
// accepted one costs, 99 questions on the thread pool, the four live examples of a dialog after a
// change, how many sets and attempts 300 questions of a meaning-only model set take, and models
// asking all five kinds.
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/statistics/mstatisticalmodelsgenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace bench_topics_statistics {

namespace {

// Each topic as made and at its Easy, Medium and Hard (centre and spread, scatter plots, statistical
// models), and the presets by class name.
struct SetRow
{
    const char* className;
    int preset; // 0 as made, 1 Easy, 2 Medium, 3 Hard
    const char* label;
};

const SetRow kSets[] = {{"MCenterAndSpreadGeneratorQMR", 0, "MCenterAndSpreadGeneratorQMR"},
    {"MCenterAndSpreadGeneratorQMR", 1, "Easy"}, {"MCenterAndSpreadGeneratorQMR", 2, "Medium"},
    {"MCenterAndSpreadGeneratorQMR", 3, "Hard"}, {"MModeGeneratorQMR", 0, "MModeGeneratorQMR"},
    {"MMedianGeneratorQMR", 0, "MMedianGeneratorQMR"}, {"MMeanGeneratorQMR", 0, "MMeanGeneratorQMR"},
    {"MRangeGeneratorQMR", 0, "MRangeGeneratorQMR"}, {"MQuartilesGeneratorQMR", 0, "MQuartilesGeneratorQMR"},
    {"MInterquartileRangeGeneratorQMR", 0, "MInterquartileRangeGeneratorQMR"},
    {"MMeanAbsoluteDeviationGeneratorQMR", 0, "MMeanAbsoluteDeviationGeneratorQMR"},
    {"MReadingDotPlotGeneratorQMR", 0, "MReadingDotPlotGeneratorQMR"},
    {"MReadingStemAndLeafPlotGeneratorQMR", 0, "MReadingStemAndLeafPlotGeneratorQMR"},
    {"MReadingBarGraphGeneratorQMR", 0, "MReadingBarGraphGeneratorQMR"},
    {"MReadingLineGraphGeneratorQMR", 0, "MReadingLineGraphGeneratorQMR"},
    {"MReadingFrequencyTableGeneratorQMR", 0, "MReadingFrequencyTableGeneratorQMR"},
    {"MRepresentingDataGeneratorQMR", 0, "MRepresentingDataGeneratorQMR"},
    {"MStemLeafPlotGeneratorQMR", 0, "MStemLeafPlotGeneratorQMR"},
    {"MBoxWhiskersPlotGeneratorQMR", 0, "MBoxWhiskersPlotGeneratorQMR"},
    {"MScatterPlotsQMRGenerator", 0, "MScatterPlotsQMRGenerator"},
    {"MScatterPlotsQMRGenerator", 1, "Scatter Easy"}, {"MScatterPlotsQMRGenerator", 2, "Scatter Medium"},
    {"MScatterPlotsQMRGenerator", 3, "Scatter Hard"},
    {"MCorrelationQMRGenerator", 0, "MCorrelationQMRGenerator"},
    {"MFindLinearRegressionQMRGenerator", 0, "MFindLinearRegressionQMRGenerator"},
    {"MApplyingStatModelsQMRGenerator", 0, "MApplyingStatModelsQMRGenerator"},
    {"MApplyingStatModelsQMRGenerator", 1, "Models Easy"},
    {"MApplyingStatModelsQMRGenerator", 2, "Models Medium"},
    {"MApplyingStatModelsQMRGenerator", 3, "Models Hard"}};
constexpr int kLastSet = int(sizeof(kSets) / sizeof(kSets[0])) - 1;
// The models as made, then at Easy, Medium and Hard: the last four rows.
constexpr int kModelsAsMade = kLastSet - 3;

std::unique_ptr<MGenerator> makeSet(int which)
{
    const SetRow& row = kSets[which];
    std::unique_ptr<MGenerator> set(static_cast<MGenerator*>(createObjectByName(row.className)));
    if (row.preset > 0) {
        MQueryOptions* dialog = set->optionsDialog();
        set->settingsToDialog();
        if (row.preset == 1)
            dialog->setEasyOptions();
        else if (row.preset == 2)
            dialog->setMediumOptions();
        else
            dialog->setHardOptions();
        set->dialogToSettings();
    }
    return set;
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.  Arg: the index in kSets.
void BM_ThousandAccepted(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    state.SetLabel(kSets[state.range(0)].label);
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
BENCHMARK(BM_ThousandAccepted)->DenseRange(0, kLastSet)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    state.SetLabel(kSets[state.range(0)].label);
    std::unique_ptr<MGenerator> set = makeSet(int(state.range(0)));
    MQueryOptions* dialog = set->optionsDialog();
    set->settingsToDialog();
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK(BM_LiveExamples)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(16)
    ->Arg(19)
    ->Arg(21)
    ->Arg(22)
    ->Arg(25)
    ->Arg(28)
    ->Unit(benchmark::kMillisecond);

// 300 questions of models that ask only for a meaning, in as few sets as hold them: a set is given
// up after 400 attempts in a row that add nothing.  Arg: 0 the Easy preset, 1 the slope alone, 2
// nothing ticked.
void BM_MeaningOnlyModels(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    static const char* const kLabels[] = {"Models Easy", "slope alone", "nothing ticked"};
    state.SetLabel(kLabels[state.range(0)]);
    double sets = 0, attempts = 0, questions = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 300 && sets < 1000) {
            std::unique_ptr<MGenerator> set
                = makeSet(state.range(0) == 0 ? kModelsAsMade + 1 : kModelsAsMade);
            auto* models = static_cast<MApplyingStatModelsQMRGenerator*>(set.get());
            if (state.range(0) > 0) {
                models->m_bExplainYIntercept = models->m_bInterpolate = models->m_bExtrapolate = 0;
                models->m_bApproximateXGivenY = 0;
                models->m_bExplainSlope = state.range(0) == 1 ? 1 : 0;
                // As the dialog takes them: with nothing ticked it asks for the slope.
                models->normaliseSettings();
            }
            ++sets;
            seedRandom(seed++);
            for (int idle = 0; idle < 400 && done < 300;) {
                MQuestion* q = set->generateOne();
                ++attempts;
                if (set->acceptQuestion(q)) {
                    ++done;
                    idle = 0;
                } else {
                    delete q;
                    ++idle;
                }
            }
        }
        questions += done;
    }
    state.counters["sets"] = sets / double(state.iterations());
    state.counters["attempts"] = attempts / double(state.iterations());
    state.counters["questions"] = questions / double(state.iterations());
}
BENCHMARK(BM_MeaningOnlyModels)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Models asking all five with the table and the plot: 99 questions accepted into one set, seeded
// afresh every run; the time per question.
void BM_ModelsAllKinds(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    std::random_device device;
    double accepted = 0;
    for (auto _ : state) {
        std::unique_ptr<MGenerator> set = makeSet(kModelsAsMade);
        auto* models = static_cast<MApplyingStatModelsQMRGenerator*>(set.get());
        models->m_bProvideData = models->m_bProvideScatterPlot = 1;
        models->m_bExplainSlope = models->m_bExplainYIntercept = models->m_bInterpolate = 1;
        models->m_bExtrapolate = models->m_bApproximateXGivenY = 1;
        models->normaliseSettings();
        seedRandom(device());
        for (int i = 0; i < 2000 && set->questionCount() < 99; ++i) {
            MQuestion* q = set->generateOne();
            if (!set->acceptQuestion(q))
                delete q;
        }
        accepted += set->questionCount();
    }
    state.counters["per_question_ms"] = benchmark::Counter(
        accepted > 0 ? accepted / 1000.0 : 0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ModelsAllKinds)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace bench_topics_statistics
