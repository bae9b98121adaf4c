// The document's costs that a teacher waits on: one layout pass (a page count), one full change
// (the undo snapshot and the page count that follow every edit) for 10, 30 and 60 pages of 20 sets,
// painting the last page (laid out from its own first set), respacing every page, and saving
// and opening a file of 200 questions; opening, one delete, saving and a PDF of two versions for
// 100, 1,000 and 5,000 sets of 3 questions (built once, with the peak memory); the page count of
// one set of 1,000 and 5,000 questions.  Goals: a change at 30 pages within 30 ms; respacing and
// the large documents' commands grow with the pages, not with their square.
#include "bench/support/benchmemory.h"
#include "document/dialogs/mundoredowindow.h"
#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/operations/mdocumentoperations.h"
#include "document/operations/mprintversions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "foundation/painting/mfonts.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace bench_document_document {

namespace {

class BenchTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(BenchTopic)
public:
    MQuestion* generateQuestion() override
    {
        auto* q = new MExpQuestion;
        MMathList problem;
        problem.setBracketText(CString(QStringLiteral("Solve %1x + %2 = %3 for x, then check the answer.")
                                           .arg(m_next % 9 + 2)
                                           .arg(m_next % 7 + 1)
                                           .arg(m_next % 31 + 10)),
            4000, nullptr);
        q->setProblem(problem);
        q->setDuplicateKey(777, m_next++);
        q->setAnswerFormat(MQuestion::FreeResponse);
        return q;
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }

private:
    int m_next = 0;
};

KELBOR_IMPLEMENT_SERIAL(BenchTopic, CObject, 1)

void fill(MDocument& document, int perSet)
{
    document.deleteAllSets();
    for (int s = 0; s < 20; ++s) {
        auto* set = new BenchTopic;
        set->setStandardDirections(
            CString(QStringLiteral("Directions for set %1: solve each equation.").arg(s % 5)));
        for (int i = 0; i < perSet; ++i)
            set->acceptQuestion(set->generateQuestion());
        document.appendSet(set);
    }
    document.renumberQuestions();
}

// A document of 20 sets with about the number of question pages asked for.
std::unique_ptr<MDocument> documentOfPages(int pages)
{
    auto document = std::make_unique<MDocument>();
    document->resetToNew();
    document->installPageContext();
    int perSet = 1;
    fill(*document, perSet);
    // Grow the sets until the questions fill the pages asked for (a few passes at most).
    for (int pass = 0; pass < 8; ++pass) {
        const double used = document->measurePageCount(false, false);
        if (used >= pages)
            break;
        perSet = std::max(perSet + 1, int(perSet * pages / std::max(used, 0.1)));
        fill(*document, perSet);
    }
    document->measurePageCount(false, false);
    return document;
}

void BM_LayoutPass(benchmark::State& state)
{
    std::unique_ptr<MDocument> document = documentOfPages(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(document->measurePageCount(false, false));
    state.counters["pages"] = document->pageCount();
    state.counters["questions"] = document->totalQuestionCount();
}
BENCHMARK(BM_LayoutPass)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// What every edit costs before the page view repaints: the snapshot and the page count.
void BM_FullChange(benchmark::State& state)
{
    std::unique_ptr<MDocument> document = documentOfPages(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(document->compressedPayload());
        benchmark::DoNotOptimize(document->measurePageCount(false, false));
    }
    state.counters["pages"] = document->pageCount();
}
BENCHMARK(BM_FullChange)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// A change of paper or columns: every question is measured again.
void BM_RelayoutAfterPageChange(benchmark::State& state)
{
    std::unique_ptr<MDocument> document = documentOfPages(int(state.range(0)));
    for (auto _ : state) {
        document->invalidateLayout();
        benchmark::DoNotOptimize(document->measurePageCount(false, false));
    }
    state.counters["pages"] = document->pageCount();
}
BENCHMARK(BM_RelayoutAfterPageChange)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// The last page, from the kept pass as the page view paints it: no longer every page before it.
void BM_PaintLastPage(benchmark::State& state)
{
    std::unique_ptr<MDocument> document = documentOfPages(int(state.range(0)));
    QImage image(612, 792, QImage::Format_ARGB32);
    document->measurePageCount(true, false);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        setupPainter(&painter, 0, 72.0 / image.logicalDpiX());
        document->paintKeptPage(&painter, document->pageCount());
    }
    state.counters["pages"] = document->pageCount();
}
BENCHMARK(BM_PaintLastPage)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

// Respace: every page spread to its bottom margin, from the same spaces each time.
void BM_RespaceAllPages(benchmark::State& state)
{
    std::unique_ptr<MDocument> document = documentOfPages(int(state.range(0)));
    const docops::MSpaceSnapshot spaces = docops::spaceSnapshot(*document);
    for (auto _ : state) {
        document->respace(0);
        state.PauseTiming();
        docops::restoreSpaceSnapshot(*document, spaces);
        state.ResumeTiming();
    }
    state.counters["pages"] = document->pageCount();
    state.counters["questions"] = document->totalQuestionCount();
}
BENCHMARK(BM_RespaceAllPages)->Arg(10)->Arg(30)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_SaveAndOpen200Questions(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    fill(document, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.zt-qmr"));
    for (auto _ : state) {
        document.saveToFile(path);
        MDocument opened;
        opened.openFile(path);
        benchmark::DoNotOptimize(opened.setCount());
    }
    state.counters["questions"] = document.totalQuestionCount();
}
BENCHMARK(BM_SaveAndOpen200Questions)->Unit(benchmark::kMillisecond);

// Documents of 3-question sets, built once per size and saved once (neither is timed).
struct LargeDocument
{
    std::unique_ptr<MDocument> document;
    QString path;
};

LargeDocument& largeDocument(int sets)
{
    static std::map<int, LargeDocument> made;
    static QTemporaryDir dir;
    LargeDocument& entry = made[sets];
    if (!entry.document) {
        entry.document = std::make_unique<MDocument>();
        entry.document->resetToNew();
        entry.document->installPageContext();
        for (int s = 0; s < sets; ++s) {
            auto* set = new BenchTopic;
            set->setStandardDirections(CString(QStringLiteral("Directions for set %1: solve.").arg(s % 12)));
            for (int i = 0; i < 3; ++i)
                set->acceptQuestion(set->generateQuestion());
            entry.document->appendSet(set);
        }
        entry.document->renumberQuestions();
        entry.path = dir.filePath(QStringLiteral("large-%1.zt-qmr").arg(sets));
        entry.document->saveToFile(entry.path);
    }
    return entry;
}

void largeCounters(benchmark::State& state, MDocument& document)
{
    state.counters["sets"] = document.setCount();
    state.counters["pages"] = document.pageCount();
    state.counters["peak_MB"] = peakMemoryMb();
}

// Opening: reading the file and the page count the view asks for.
void BM_OpenLarge(benchmark::State& state)
{
    LargeDocument& large = largeDocument(int(state.range(0)));
    for (auto _ : state) {
        MDocument opened;
        opened.openFile(large.path);
        benchmark::DoNotOptimize(opened.measurePageCount(true, false));
        state.PauseTiming();
        largeCounters(state, opened);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLarge)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One delete as the window runs it: the question goes, the undo snapshot, the page count and
// the pages on screen (two) painted from the kept pass.
void BM_DeleteOneLarge(benchmark::State& state)
{
    LargeDocument& large = largeDocument(int(state.range(0)));
    MDocument& document = *large.document;
    MUndoRedoWindow window;
    window.setUndoDocument(&document);
    window.resetUndo();
    QImage image(612, 792, QImage::Format_ARGB32);
    for (auto _ : state) {
        state.PauseTiming();
        MGenerator* set = document.setAt(document.setCount() / 2);
        set->acceptQuestion(set->generateQuestion());
        document.renumberQuestions();
        window.saveUndoState();
        document.measurePageCount(true, false);
        state.ResumeTiming();
        {
            // As the page view deletes: the change is confined to the set and those after it.
            const MLocalLayoutChange local(document, document.setCount() / 2);
            set->deleteQuestion(set->questionAt(set->questionCount() - 1));
            document.renumberQuestions();
            document.setModified(true);
            window.saveUndoState();
            benchmark::DoNotOptimize(document.measurePageCount(true, false));
        }
        for (int page : {1, 2}) {
            QPainter painter(&image);
            setupPainter(&painter, 0, 72.0 / image.logicalDpiX());
            document.paintKeptPage(&painter, page);
        }
    }
    largeCounters(state, document);
}
BENCHMARK(BM_DeleteOneLarge)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Undo of one delete as the window runs it: the document put back, the page count and the pages
// on screen (two) painted from the kept pass.  The delete and its step go untimed.
void BM_UndoDeleteLarge(benchmark::State& state)
{
    LargeDocument& large = largeDocument(int(state.range(0)));
    MDocument& document = *large.document;
    MUndoRedoWindow window;
    window.setUndoDocument(&document);
    window.resetUndo();
    QImage image(612, 792, QImage::Format_ARGB32);
    for (auto _ : state) {
        state.PauseTiming();
        const int middle = document.setCount() / 2;
        MGenerator* set = document.setAt(middle);
        {
            const MLocalLayoutChange local(document, middle);
            set->deleteQuestion(set->questionAt(set->questionCount() - 1));
            document.renumberQuestions();
        }
        window.saveUndoState();
        document.measurePageCount(true, false);
        state.ResumeTiming();
        window.onUndo();
        benchmark::DoNotOptimize(document.measurePageCount(true, false));
        for (int page : {1, 2}) {
            QPainter painter(&image);
            setupPainter(&painter, 0, 72.0 / image.logicalDpiX());
            document.paintKeptPage(&painter, page);
        }
    }
    largeCounters(state, document);
}
BENCHMARK(BM_UndoDeleteLarge)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Regenerating one 3-question set in the middle as its dialog does, with the undo step and the
// page count that follow.
void BM_RegenerateSetLarge(benchmark::State& state)
{
    LargeDocument& large = largeDocument(int(state.range(0)));
    MDocument& document = *large.document;
    MUndoRedoWindow window;
    window.setUndoDocument(&document);
    window.resetUndo();
    document.measurePageCount(true, false);
    for (auto _ : state) {
        const int middle = document.setCount() / 2;
        MGenerator* set = document.setAt(middle);
        {
            const MLocalLayoutChange local(document, middle);
            for (int i = 0; i < set->questionCount(); ++i)
                set->regenerateOne(set->questionAt(i));
            document.renumberQuestions();
        }
        window.saveUndoState();
        benchmark::DoNotOptimize(document.measurePageCount(true, false));
    }
    largeCounters(state, document);
}
BENCHMARK(BM_RegenerateSetLarge)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SaveLarge(benchmark::State& state)
{
    LargeDocument& large = largeDocument(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.zt-qmr"));
    for (auto _ : state)
        benchmark::DoNotOptimize(large.document->saveToFile(path));
    largeCounters(state, *large.document);
}
BENCHMARK(BM_SaveLarge)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Two versions with their answer sheets into a PDF, choices scrambled between them.
void BM_PdfTwoVersionsLarge(benchmark::State& state)
{
    LargeDocument& large = largeDocument(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("run.pdf")));
        writer.setResolution(600);
        QPainter painter(&writer);
        setupPainter(&painter, 0, 1.0);
        docops::MPrintChoices choices;
        choices.versions = 2;
        choices.answerFormat = AnswerSheet;
        choices.variationFlags = docops::VaryScrambleChoices;
        benchmark::DoNotOptimize(docops::printVersions(*large.document, &painter, choices));
        painter.end();
    }
    largeCounters(state, *large.document);
}
BENCHMARK(BM_PdfTwoVersionsLarge)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One set of many questions: the layout, answer and long-text passes reach each question by its
// index, so the page count grows with the questions, not with their square.
void BM_PageCountOneLargeSet(benchmark::State& state)
{
    MDocument document;
    document.resetToNew();
    document.installPageContext();
    auto* set = new BenchTopic;
    set->setStandardDirections(CString(QStringLiteral("Solve each equation.")));
    for (int i = 0; i < int(state.range(0)); ++i)
        set->acceptQuestion(set->generateQuestion());
    document.appendSet(set);
    document.renumberQuestions();
    for (auto _ : state) {
        document.invalidateLayout();
        benchmark::DoNotOptimize(document.measurePageCount(true, false));
    }
    state.counters["pages"] = document.pageCount();
}
BENCHMARK(BM_PageCountOneLargeSet)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_document_document
