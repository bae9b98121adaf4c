// The later expression topics and the expression presets, each at its own settings and at the
// topic's Easy, Medium and Hard: milliseconds for 99 accepted questions on one thread, and how
// many generated questions each accepted one costs (a rise here is a rejection loop out of hand).
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_topics_expressionpresets {

namespace {

// Names passed to createObjectByName. The position is the benchmark argument, and the
// registrations take their range from the array's size, so a new name is picked up without further
// edits.
const char* const kClasses[] = {
    "MExponentGenerator",
    "MPowerPropertyGenerator",
    "MNegativeExponentsGenerator",
    "MDividingExponentsGenerator",
    "MScientificNotationGenerator",
    "MSciNotOperationsGenerator",
    "MOrderOfOpDecimalsGenerator",
    "MOrderOfOpFractionsGenerator",
    "MOrderOfOpMixedNumbersGenerator",
    "MOrderOfOpImproperFractionsGenerator",
    "MEvaluatingExpressionsGenerator",
    "MAddPolynomialGenerator",
    "MMultiplyPolyGenerator",
};

// 0 the set as made, 1 to 3 Easy, Medium and Hard.
std::unique_ptr<MGenerator> make(int classIndex, int preset)
{
    // Held by this pointer until the cast succeeds, so an object of another type is destroyed on
    // the early return.
    std::unique_ptr<CObject> object(createObjectByName(kClasses[classIndex]));
    auto* set = dynamic_cast<MGenerator*>(object.get());
    // Also covers a null object, as a dynamic_cast of null gives null.
    if (!set)
        return nullptr;
    // Gives up ownership before g takes the same object; with two owners it would be deleted
    // twice.
    object.release();
    std::unique_ptr<MGenerator> g(set);
    MQueryOptions* dialog = g->optionsDialog();
    g->settingsToDialog();
    if (preset == 1)
        dialog->setEasyOptions();
    else if (preset == 2)
        dialog->setMediumOptions();
    else if (preset == 3)
        dialog->setHardOptions();
    g->dialogToSettings();
    // Set after dialogToSettings, so copying the dialog's settings cannot undo it.
    g->setAnswerFormat(MQuestion::MultipleChoice);
    return g;
}

// Each iteration makes a new set through make() and fills it to 99 questions or 5,000 attempts, so
// creating the object and applying the preset are part of the time.
void BM_NinetyNineQuestions(benchmark::State& state)
{
    MPreferences::instance().setNumChoices(5);
    const int classIndex = int(state.range(0));
    const int preset = int(state.range(1));
    state.SetLabel(std::string(kClasses[classIndex]) + "/" + std::to_string(preset));
    double attempts = 0;
    double accepted = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        std::unique_ptr<MGenerator> g = make(classIndex, preset);
        if (!g) {
            // Reports the failure under this class's label and leaves, as there is no set to fill.
            state.SkipWithError("not registered");
            return;
        }
        seedRandom(seed++);
        for (int i = 0; i < 5000 && g->questionCount() < 99; ++i) {
            MQuestion* q = g->generateOne();
            ++attempts;
            // Only a rejected question is deleted here; the set keeps the accepted ones.
            if (!g->acceptQuestion(q))
                delete q;
        }
        accepted += g->questionCount();
    }
    state.counters["attempts_per_question"] = accepted > 0 ? attempts / accepted : 0;
    // The average set size: 99 when every iteration filled its set, less when some ran out of
    // attempts.
    state.counters["questions"] = accepted / double(state.iterations());
}
// CreateDenseRange includes its upper end, hence the - 1. Thirteen classes at four presets give 52
// runs.
BENCHMARK(BM_NinetyNineQuestions)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kClasses)) - 1, 1), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// make() has already applied Hard and copied it to the set, so only the dialog's refresh is
// repeated in the loop.
void BM_LiveExamples(benchmark::State& state)
{
    const int classIndex = int(state.range(0));
    state.SetLabel(kClasses[classIndex]);
    std::unique_ptr<MGenerator> g = make(classIndex, 3);
    MQueryOptions* dialog = g->optionsDialog();
    dialog->syncData(false);
    for (auto _ : state)
        dialog->optionsChanged();
}
BENCHMARK(BM_LiveExamples)->DenseRange(0, int(std::size(kClasses)) - 1, 1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_topics_expressionpresets
