// The proportion and percent topics per preset: milliseconds for 1,000 accepted questions and the
// attempts each accepted one costs, 99 questions on the thread pool, and the four live examples of a
// dialog after a change.  The presets of the chapter are measured by class name.
#include "foundation/numbers/mrandom.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "topics/proportions/mcheckproportiongenerator.h"
#include "topics/proportions/mfractionsdecimalspercentsgenerator.h"
#include "topics/proportions/minterestgenerator.h"
#include "topics/proportions/mmarkupdiscounttaxgenerator.h"
#include "topics/proportions/mpercentchangegenerator.h"
#include "topics/proportions/mpercentgenerator.h"
#include "topics/proportions/mproportionsgenerator.h"
#include "topics/proportions/msimilarfiguresgenerator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_topics_proportions {

namespace {

// 0 as made, 1 Easy, 2 Medium, 3 Hard.
void preset(MGenerator& topic, int which)
{
    // Loading the settings first gives the preset a dialog that matches the topic; for 0 those
    // values are simply written back.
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

// The caller owns the new generator. The cast is unchecked, so className has to name a class
// derived from MGenerator.
std::unique_ptr<MGenerator> make(const char* className)
{
    return std::unique_ptr<MGenerator>(static_cast<MGenerator*>(createObjectByName(className)));
}

// Sets of 99 until 1,000 questions are accepted; the time is per 1,000.  Arg: the preset.
void thousandAccepted(benchmark::State& state, const char* className)
{
    MPreferences::instance().setNumChoices(5);
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        int done = 0;
        while (done < 1000) {
            // Each set gets its own generator, which keeps the duplicate check within 99
            // questions; creating it and applying the preset count towards the time.
            std::unique_ptr<MGenerator> topic = make(className);
            preset(*topic, int(state.range(0)));
            seedRandom(seed++);
            // With 990 questions done, the last condition ends this set at 10, so the iteration
            // stops at exactly 1,000.
            for (int i = 0; i < 5000 && topic->questionCount() < 99 && done + topic->questionCount() < 1000;
                 ++i) {
                MQuestion* q = topic->generateOne();
                ++attempts;
                if (!topic->acceptQuestion(q))
                    delete q;
            }
            // A set without a single question would leave done unchanged and the outer loop
            // running forever. A set that is merely short is added, and another follows.
            if (topic->questionCount() == 0)
                break;
            done += topic->questionCount();
        }
        accepted += done;
    }
    // Zero here means that nothing was accepted, since a real ratio cannot be below 1.
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
}

// Preset 3 is applied once, and the generator is reused by each iteration's controller, which
// borrows it through get().
void ninetyNineOnThePool(benchmark::State& state, const char* className)
{
    MPreferences::instance().setNumChoices(5);
    std::unique_ptr<MGenerator> topic = make(className);
    preset(*topic, 3);
    for (auto _ : state) {
        MRegenerateThreadController controller(0);
        controller.addJob(topic.get(), 99);
        controller.start();
        if (!controller.waitForFinished(60000))
            state.SkipWithError("generation did not finish");
        // The count below is taken after the sets are finished, and DoNotOptimize keeps the
        // compiler from discarding it.
        controller.finishSets();
        benchmark::DoNotOptimize(topic->questionCount());
    }
    state.counters["questions"] = topic->questionCount();
}

// Creation and the Hard preset are done before timing starts, so the result is the cost of one
// optionsChanged call.
void liveExamples(benchmark::State& state, const char* className)
{
    std::unique_ptr<MGenerator> topic = make(className);
    MQueryOptions* dialog = topic->optionsDialog();
    topic->settingsToDialog();
    dialog->setHardOptions();
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}

// Each name is registered for the three measurements below, so adding a class here is enough to
// include it. The 14 names give 14 × (4 + 1 + 1) = 84 benchmarks.
const char* const kClasses[] = {"MCheckProportionGenerator", "MProportionsGenerator",
    "MSimilarFiguresGenerator", "MFractionsDecimalsPercentsGenerator", "MFractionToDecimalGenerator",
    "MPercentToFractionGenerator", "MPercentToDecimalGenerator", "MDecimalToPercentGenerator",
    "MDecimalToFractionGenerator", "MPercentGenerator", "MPercentChangeGenerator",
    "MMarkupDiscountTaxGenerator", "MInterestGenerator", "MCompoundInterestGenerator"};

// The initialiser runs for its side effect: it registers the benchmarks during static
// initialisation, before main starts. The value true carries no information.
const bool kRegistered = [] {
    for (const char* name : kClasses) {
        // The extra argument name is passed on as className. It points to a string literal, so it
        // is still valid when the benchmark runs long after this loop; the joined title is a
        // temporary that lasts for this statement only.
        benchmark::RegisterBenchmark(
            (std::string("ThousandAccepted/") + name).c_str(), thousandAccepted, name)
            ->DenseRange(0, 3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("NinetyNineOnThePool/") + name).c_str(), ninetyNineOnThePool, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // No argument range is given, because liveExamples does not read state.range and works on
        // the Hard preset alone.
        benchmark::RegisterBenchmark((std::string("LiveExamples/") + name).c_str(), liveExamples, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

} // namespace bench_topics_proportions
