// What the teacher waits on while typing: one example of a custom question with graphs on the
// question and two choices (made when the editor's text changes), a keystroke and a burst of them in
// the editor holding a question at its line limit, and one redraw of the graphing utility for each
// of its advanced examples (made on every control change).
#include "custom/mcustomquestiongenerator.h"
#include "custom/mcustomquestionoptions.h"
#include "custom/mgraphdialog.h"
#include "custom/mmathtextwidgets.h"
#include "framework/mquestion.h"

#include <QCoreApplication>
#include <QTextCursor>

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

// The editor shown with a question of as many lines as it takes, each with a maths part.  Every
// iteration types range(0) characters at its end as one burst; with range(1) set it then waits, as
// the teacher pausing would, until the example is made again (the CPU time is the figure: the wall
// time holds the pause too).
void BM_CustomEditorTypingAtTheLineLimit(benchmark::State& state)
{
    MCustomQuestionGenerator set;
    QString text;
    for (int i = 0; i < MCustomQuestionSettings::kMaxTextLines; ++i)
        text += i ? QStringLiteral("\nDo [x+1]") : QStringLiteral("Do [x+1]");
    set.questionText = CString(text.toUtf8().constData());
    set.answerText = CString("4");
    auto* dialog = static_cast<MCustomQuestionOptions*>(set.optionsDialog());
    set.settingsToDialog();
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->show();
    QCoreApplication::processEvents();
    MResizingPlainTextEdit* editor = dialog->editor(0);
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    const bool pause = state.range(1) != 0;
    const int before = dialog->exampleRefreshes();
    for (auto _ : state) {
        for (int k = 0; k < state.range(0); ++k) {
            // Stays within the byte limit: one character typed, the next takes it away.
            if (k % 2 == 0)
                cursor.insertText(QStringLiteral("y"));
            else
                cursor.deletePreviousChar();
        }
        QCoreApplication::processEvents();
        for (int i = 0; pause && i < 1000 && dialog->exampleRefreshPending(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["refreshes"]
        = benchmark::Counter(double(dialog->exampleRefreshes() - before) / double(state.iterations()));
    dialog->hide();
}
BENCHMARK(BM_CustomEditorTypingAtTheLineLimit)
    ->ArgNames({"keys", "pause"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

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
