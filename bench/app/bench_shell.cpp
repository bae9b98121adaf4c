// What a teacher waits on in the main window: start-up to the shown window (goal: 0.5 s), the
// refresh after one change of a 20-set assignment, the topic filter per keystroke (goal: 5 ms), a
// zoom change over 10 pages, opening and one delete at 32 pages (goals: 500 ms and 30 ms), and one
// delete and its undo among 1,000 and 5,000 sets.
#include "app/commands/mactionnames.h"
#include "app/mainwindow.h"
#include "app/pageview/mscreenassignment.h"

#include "document/mdocument.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench_app_shell {

namespace {

// A topic with predictable content: the question text comes from a counter instead of random
// numbers, so runs of the same size compare like with like. fill() makes documents of such sets,
// and the benchmarks below time a window working on them, processing events wherever the queued
// refresh and repaint should count.
class ShellBenchTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(ShellBenchTopic)
public:
    MQuestion* generateQuestion() override
    {
        auto* q = new MExpQuestion;
        MMathList problem;
        // With m_next at 10 this reads "Solve 3x + 4 = 10 for x." The three remainders together
        // repeat only after 9 * 7 * 31 = 1953 questions, far more than a set here holds.
        problem.setBracketText(CString(QStringLiteral("Solve %1x + %2 = %3 for x.")
                                           .arg(m_next % 9 + 2)
                                           .arg(m_next % 7 + 1)
                                           .arg(m_next % 31)),
            4000, nullptr);
        q->setProblem(problem);
        // The counter goes into the key whole, so no two questions of a set share one. It must
        // advance after the text is built, or text and key would come from different values.
        q->setDuplicateKey(779, m_next++);
        q->setAnswerFormat(MQuestion::FreeResponse);
        return q;
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }

private:
    // Counted per set, so every set that fill() makes starts at 0 and holds the same questions as
    // the others.
    int m_next = 0;
};

KELBOR_IMPLEMENT_SERIAL(ShellBenchTopic, CObject, 1)

void fill(MDocument& document, int sets, int perSet)
{
    document.deleteAllSets();
    for (int s = 0; s < sets; ++s) {
        auto* set = new ShellBenchTopic;
        // Five texts in turn, so neighbouring sets never have the same directions.
        set->setStandardDirections(CString(QStringLiteral("Directions for set %1.").arg(s % 5)));
        for (int i = 0; i < perSet; ++i)
            set->acceptQuestion(set->generateQuestion());
        document.appendSet(set);
    }
    // Once, after all sets are in, rather than after each one.
    document.renumberQuestions();
}

void BM_StartupToShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        // Made inside the loop, so construction and destruction are both timed. The window is
        // declared second and so is destroyed first, while the document it points to still exists.
        MDocument document;
        document.resetToNew();
        MainWindow window(&document);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

void BM_RefreshAfterOneChange(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    fill(document, 20, 5);
    MainWindow window(&document);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // No question changes between runs; what is timed is the reaction to the change notice and
        // the events it queues.
        document.setModified(true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_TopicFilterKeystroke(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    MainWindow window(&document);
    const QStringList texts = {"f", "fr", "fra", "frac", "fract", "fracti", "fractio", "fraction", ""};
    int i = 0;
    // The window is not shown and no events are processed, so only the work done within setText
    // itself is measured.
    for (auto _ : state)
        window.searchFilter()->setText(texts[i++ % texts.size()]);
}
BENCHMARK(BM_TopicFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_ZoomChangeTenPages(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    fill(document, 20, 10);
    MainWindow window(&document);
    window.show();
    QApplication::processEvents();
    int zoom = 100;
    for (auto _ : state) {
        // The first run goes to 80, the next back to 100, so each run is a real change and the
        // result averages both directions.
        zoom = zoom == 100 ? 80 : 100;
        window.pageView()->setZoom(zoom);
        QApplication::processEvents();
    }
    state.counters["pages"] = window.pageView()->pageWidgetCount();
}
BENCHMARK(BM_ZoomChangeTenPages)->Unit(benchmark::kMillisecond);

// Open and one delete in the window for 20 sets of 23 questions (about 32 pages with the key):
// the page view refreshes once and renders the sheets on screen only.
void BM_WindowOpen32Pages(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thirty-two.zt-qmr"));
    {
        // Scoped so that this document is gone before the window is made; only the file is left
        // for the loop.
        MDocument source;
        source.resetToNew();
        fill(source, 20, 23);
        source.saveToFile(path);
    }
    MDocument document;
    document.resetToNew();
    MainWindow window(&document);
    window.resize(1020, 650);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // From the second run on, this replaces the same assignment already open, so letting go of
        // the old one counts too.
        window.files().loadFile(path);
        QApplication::processEvents();
    }
    state.counters["pages"] = window.pageView()->pageWidgetCount();
}
BENCHMARK(BM_WindowOpen32Pages)->Unit(benchmark::kMillisecond);

void BM_WindowDeleteOne32Pages(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    fill(document, 20, 23);
    MainWindow window(&document);
    window.resize(1020, 650);
    window.show();
    QApplication::processEvents();
    MScreenAssignment* view = window.pageView();
    for (auto _ : state) {
        state.PauseTiming();
        MGenerator* set = document.setAt(10);
        // Makes up for the question the previous run deleted, so the set goes from 23 to 24 and
        // back to 23. The counter has moved on, so the new key is one the set has not had.
        set->acceptQuestion(set->generateQuestion());
        document.renumberQuestions();
        document.setModified(true);
        // Handles the refresh caused by the added question while the clock is stopped; otherwise
        // it would be counted with the delete.
        QApplication::processEvents();
        view->selectQuestionExclusive(set->questionAt(set->questionCount() - 1));
        state.ResumeTiming();
        view->action(MScreenAssignment::Delete)->trigger();
        QApplication::processEvents();
    }
    state.counters["pages"] = view->pageWidgetCount();
}
BENCHMARK(BM_WindowDeleteOne32Pages)->Unit(benchmark::kMillisecond);

// One question deleted in the middle of 1,000 and 5,000 sets of 3 in the window, then (second arg 1)
// the delete undone: the undo step, the set list, the page count and the sheets on screen.
void BM_WindowEditLarge(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    fill(document, int(state.range(0)), 3);
    MainWindow window(&document);
    window.resize(1020, 650);
    window.show();
    // Starts the undo history from the filled document, so that the undo in the loop goes back to
    // it.
    window.resetUndo();
    QApplication::processEvents();
    MScreenAssignment* view = window.pageView();
    QAction* undo = window.findAction(QLatin1String(actionname::Undo));
    const bool timeUndo = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Looked up afresh in each run instead of keeping a pointer across the undo.
        MGenerator* set = document.setAt(document.setCount() / 2);
        view->selectQuestionExclusive(set->questionAt(set->questionCount() - 1));
        // Timing delete, the clock runs from here to the pause before the undo; timing undo, it
        // starts only after the delete. Either way it must be running again when the run ends,
        // since the next one begins by pausing it.
        if (!timeUndo)
            state.ResumeTiming();
        view->action(MScreenAssignment::Delete)->trigger();
        QApplication::processEvents();
        if (timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        undo->trigger();
        QApplication::processEvents();
        if (!timeUndo)
            state.ResumeTiming();
    }
    state.SetLabel(timeUndo ? "undo" : "delete");
    state.counters["pages"] = view->pageWidgetCount();
}
// Four runs, each size with delete and with undo; the larger holds 15,000 questions.
BENCHMARK(BM_WindowEditLarge)->ArgsProduct({{1000, 5000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_app_shell
