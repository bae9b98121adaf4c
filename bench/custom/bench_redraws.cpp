// What the teacher waits on while typing: one example of a custom question with graphs on the
// question and two choices (made on every keystroke in the editor), and one redraw of the graphing
// utility for each of its advanced examples (made on every control change).
#include "custom/mcustomquestiongenerator.h"
#include "custom/mgraphdialog.h"
#include "framework/mquestion.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_custom_redraws {

namespace {

void BM_CustomQuestionExample(benchmark::State& state)
{
    MCustomQuestionGenerator set;
    set.multipleChoice = 1;
    set.questionText = CString("Which graph shows [y = x/2 - 1] and passes through [(0, -1)]?");
    set.answerText = CString("[y = x/2 - 1]");
    set.choiceText[0] = CString("[y = 2x - 1]");
    set.questionHasGraph = 1;
    set.questionGraph.reset();
    set.questionGraph.questionElements.at(0)->setText(CString("circle(-1, 4, 3)"));
    for (int slot = 0; slot < 2; ++slot) {
        set.slotHasGraph(slot) = 1;
        set.slotGraph(slot).reset();
        set.slotGraph(slot).elements.at(0)->setText(CString(slot == 0 ? "x/2 - 1" : "2x - 1"));
    }
    for (auto _ : state) {
        std::unique_ptr<MQuestion> q(set.generateQuestion());
        benchmark::DoNotOptimize(q.get());
    }
}
BENCHMARK(BM_CustomQuestionExample)->Unit(benchmark::kMillisecond);

void BM_GraphUtilityAdvancedRedraw(benchmark::State& state)
{
    MGraphDialog window;
    window.showAdvancedExample(int(state.range(0)));
    for (auto _ : state)
        window.redrawPreview();
}
BENCHMARK(BM_GraphUtilityAdvancedRedraw)
    ->DenseRange(1, MGraphDialog::kAdvancedExamples)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_custom_redraws
