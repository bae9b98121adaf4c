// One small edit in assignments made of real topics, as the teacher makes it in the window: a
// question deleted through the page view (the undo step, the page count and the repaint).  Goals:
// 8 ms for a 30-page mixed assignment, 16 ms (one frame) for 30 pages of charts, graphs and
// figures, 30 ms for 480 graph questions.  The undo step alone is measured too, after the same
// delete, so that what is left over is the page view's; and the whole document stored, as every
// step once did.
#include "app/commands/mactionnames.h"
#include "app/commands/mfilecommands.h"
#include "app/mainwindow.h"
#include "app/pageview/mscreenassignment.h"

#include "document/mdocument.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mfonts.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bench_app_edits {

namespace {

struct Recipe
{
    std::vector<const char*> topics;
    int sets;
    int perSet;
};

// 12 topics of plain text and numbers, about 30 pages with the key.
const Recipe kMixed {{"MAddDecimalsGenerator", "MAddFractionsGenerator", "MTwoStepEquationsGenerator",
                         "MOrderOfOpGenerator", "MPercentGenerator", "MProportionsGenerator",
                         "MExponentGenerator", "MFactoringGenerator", "MOneStepInequalitiesGenerator",
                         "MSimplifyVariableExpressionsGenerator", "MRoundingGenerator", "MGCFGenerator"},
    20, 36};
// 12 topics whose questions draw: charts, graphs on a plane, figures and solids.
const Recipe kFigures {
    {"MGraphLineGenerator", "MScatterPlotsQMRGenerator", "MAreaTrianglesGenerator",
        "MPlottingPointsGenerator", "MCirclesGenerator", "MCorrelationQMRGenerator",
        "MGraphLinearInequalityGenerator", "MQuadrilateralsGenerator", "MVolumeCylindersGenerator",
        "MMidpointGenerator", "MAngleMeasureGenerator", "MTriangleClassificationsGenerator"},
    20, 9};
// Graphing lines only: 20 sets of 24, about 80 pages.
const Recipe kGraphs {{"MGraphLineGenerator"}, 20, 24};

const Recipe& recipe(int kind)
{
    return kind == 0 ? kMixed : kind == 1 ? kFigures : kGraphs;
}

const char* recipeName(int kind)
{
    return kind == 0 ? "mixed" : kind == 1 ? "figures" : "graphs";
}

void build(MDocument& document, const Recipe& r)
{
    document.deleteAllSets();
    seedRandom(83);
    for (int s = 0; s < r.sets; ++s) {
        CRuntimeClass* record = findRuntimeClass(r.topics[size_t(s) % r.topics.size()]);
        if (!record)
            continue;
        auto* set = static_cast<MGenerator*>(record->createObject());
        for (int tries = 0; tries < 4 * r.perSet && set->questionCount() < r.perSet; ++tries) {
            MQuestion* q = set->generateOne();
            if (q && !set->acceptQuestion(q))
                delete q;
        }
        document.appendSet(set);
    }
    document.renumberQuestions();
}

struct Shown
{
    MDocument document;
    std::unique_ptr<MainWindow> window;
};

std::unique_ptr<Shown> shownDocument(int kind)
{
    auto shown = std::make_unique<Shown>();
    shown->document.resetToNew();
    shown->window = std::make_unique<MainWindow>(&shown->document);
    build(shown->document, recipe(kind));
    shown->window->resetUndo();
    shown->window->resize(1020, 650);
    shown->window->show();
    shown->document.setModified(true);
    QApplication::processEvents();
    return shown;
}

// A question of the middle set, selected in the page view; it is put back between runs.
MQuestion* prepare(Shown& shown)
{
    MDocument& document = shown.document;
    MGenerator* set = document.setAt(document.setCount() / 2);
    MQuestion* q = nullptr;
    for (int tries = 0; tries < 20 && !q; ++tries) {
        q = set->generateOne();
        if (q && !set->acceptQuestion(q)) {
            delete q;
            q = nullptr;
        }
    }
    document.renumberQuestions();
    document.setModified(true);
    QApplication::processEvents();
    shown.window->pageView()->selectQuestionExclusive(set->questionAt(set->questionCount() - 1));
    return q;
}

void counters(benchmark::State& state, Shown& shown)
{
    state.SetLabel(recipeName(int(state.range(0))));
    state.counters["pages"] = shown.window->pageView()->pageWidgetCount();
    state.counters["questions"] = shown.document.totalQuestionCount();
}

void BM_WindowDeleteOne(benchmark::State& state)
{
    std::unique_ptr<Shown> shown = shownDocument(int(state.range(0)));
    MScreenAssignment* view = shown->window->pageView();
    for (auto _ : state) {
        state.PauseTiming();
        prepare(*shown);
        state.ResumeTiming();
        view->action(MScreenAssignment::Delete)->trigger();
        QApplication::processEvents();
    }
    counters(state, *shown);
}
BENCHMARK(BM_WindowDeleteOne)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The undo step of one delete alone (the question goes outside the timing).
void BM_UndoStepAfterDelete(benchmark::State& state)
{
    std::unique_ptr<Shown> shown = shownDocument(int(state.range(0)));
    MDocument& document = shown->document;
    MGenerator* set = document.setAt(document.setCount() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        prepare(*shown);
        {
            const QSignalBlocker quiet(&document);
            set->deleteQuestion(set->questionAt(set->questionCount() - 1));
            document.renumberQuestions();
        }
        state.ResumeTiming();
        shown->window->saveUndoState();
    }
    counters(state, *shown);
}
BENCHMARK(BM_UndoStepAfterDelete)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Undo of one delete, and its redo, through the window's commands as the teacher gives them: the
// document put back, the page count and the repaint.  The other of the two runs untimed.
void BM_WindowUndoRedoDelete(benchmark::State& state)
{
    std::unique_ptr<Shown> shown = shownDocument(int(state.range(0)));
    MScreenAssignment* view = shown->window->pageView();
    QAction* undo = shown->window->findAction(QLatin1String(actionname::Undo));
    QAction* redo = shown->window->findAction(QLatin1String(actionname::Redo));
    const bool timeRedo = state.range(1) != 0;
    prepare(*shown);
    view->action(MScreenAssignment::Delete)->trigger();
    QApplication::processEvents();
    for (auto _ : state) {
        if (timeRedo)
            state.PauseTiming();
        undo->trigger();
        QApplication::processEvents();
        if (timeRedo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        redo->trigger();
        QApplication::processEvents();
        if (!timeRedo)
            state.ResumeTiming();
    }
    counters(state, *shown);
    state.SetLabel(std::string(recipeName(int(state.range(0)))) + (timeRedo ? " redo" : " undo"));
}
BENCHMARK(BM_WindowUndoRedoDelete)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Opening and saving the assignment of a recipe through the window's file commands: the file read,
// the undo history started, the page count and the sheets on screen; the file written.
void BM_WindowOpenAndSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recipe.zt-qmr"));
    std::unique_ptr<Shown> shown = shownDocument(int(state.range(0)));
    shown->document.saveToFile(path);
    const bool timeSave = state.range(1) != 0;
    for (auto _ : state) {
        if (timeSave) {
            benchmark::DoNotOptimize(shown->window->files().saveFile(path));
        } else {
            shown->window->files().loadFile(path);
            QApplication::processEvents();
        }
    }
    counters(state, *shown);
    state.SetLabel(std::string(recipeName(int(state.range(0)))) + (timeSave ? " save" : " open"));
}
BENCHMARK(BM_WindowOpenAndSave)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// What a step cost when it stored and compressed the whole document, for comparison: the payload
// a save writes.
void BM_WholeDocumentStored(benchmark::State& state)
{
    std::unique_ptr<Shown> shown = shownDocument(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = shown->document.compressedPayload().size();
    counters(state, *shown);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WholeDocumentStored)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One page painted from the kept pass, as the page view repaints it: the questions were measured
// by the pass, so painting only places their parts.
void BM_PaintKeptPage(benchmark::State& state)
{
    std::unique_ptr<Shown> shown = shownDocument(int(state.range(0)));
    MDocument& document = shown->document;
    QImage image(612, 792, QImage::Format_ARGB32);
    document.measurePageCount(true, false);
    const int page = std::max(1, document.pageCount() / 2);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        setupPainter(&painter, 0, 72.0 / image.logicalDpiX());
        document.paintKeptPage(&painter, page);
    }
    counters(state, *shown);
}
BENCHMARK(BM_PaintKeptPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_app_edits
