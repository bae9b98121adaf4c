// The peak memory of the window with an assignment of 5,000 sets of real topics (3 questions
// each): opened, a question deleted and the delete undone, then printed as two versions with
// their answer sheets into a PDF, the window repainting after it as printing leaves it.  Goal:
// 400 MB at most over all of it.  One run; the counters are the peak resident memory after each
// step, in MB.
#include "app/commands/mactionnames.h"
#include "app/mainwindow.h"
#include "app/pageview/mscreenassignment.h"
#include "bench/support/benchmemory.h"

#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"
#include "document/operations/mdocumentoperations.h"
#include "document/operations/mprintversions.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/cobject.h"
#include "foundation/painting/mfonts.h"
#include "framework/mgenerator.h"
#include "framework/mquestion.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

namespace bench_app_memory {

namespace {

const char* const kTopics[] = {"MAddDecimalsGenerator", "MAddFractionsGenerator",
    "MTwoStepEquationsGenerator", "MOrderOfOpGenerator", "MPercentGenerator", "MProportionsGenerator",
    "MExponentGenerator", "MFactoringGenerator", "MOneStepInequalitiesGenerator",
    "MSimplifyVariableExpressionsGenerator", "MRoundingGenerator", "MGCFGenerator"};

// Made in a child process, so that its memory does not count.
void writeAssignment(const QString& path, int sets)
{
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        return;
    }
    MDocument document;
    document.resetToNew();
    seedRandom(83);
    for (int s = 0; s < sets; ++s) {
        CRuntimeClass* record = findRuntimeClass(kTopics[s % 12]);
        auto* set = static_cast<MGenerator*>(record->createObject());
        for (int tries = 0; tries < 12 && set->questionCount() < 3; ++tries) {
            MQuestion* q = set->generateOne();
            if (q && !set->acceptQuestion(q))
                delete q;
        }
        document.appendSet(set);
    }
    document.renumberQuestions();
    _exit(document.saveToFile(path) ? 0 : 1);
}

void BM_OpenAndPdfPeak(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.zt-qmr"));
    writeAssignment(path, int(state.range(0)));
    const double made = peakMemoryMb();
    if (!QFile::exists(path)) {
        state.SkipWithError("the assignment was not written");
        return;
    }
    for (auto _ : state) {
        MDocument document;
        document.resetToNew();
        MainWindow window(&document);
        window.resize(1020, 650);
        window.show();
        window.files().loadFile(path);
        QApplication::processEvents();
        state.counters["open_MB"] = peakMemoryMb();
        // One question deleted in the middle through the page view, then undone.
        MGenerator* middle = document.setAt(document.setCount() / 2);
        window.pageView()->selectQuestionExclusive(middle->questionAt(0));
        window.pageView()->action(MScreenAssignment::Delete)->trigger();
        QApplication::processEvents();
        state.counters["edit_MB"] = peakMemoryMb();
        window.findAction(QLatin1String(actionname::Undo))->trigger();
        QApplication::processEvents();
        state.counters["undo_MB"] = peakMemoryMb();
        {
            QPdfWriter writer(dir.filePath(QStringLiteral("run.pdf")));
            writer.setResolution(600);
            QPainter painter(&writer);
            setupPainter(&painter, 0, 1.0);
            docops::MPrintChoices choices;
            choices.versions = 2;
            choices.answerFormat = AnswerSheet;
            choices.variationFlags = docops::VaryScrambleChoices;
            benchmark::DoNotOptimize(docops::printVersions(document, &painter, choices));
            painter.end();
        }
        window.pageView()->docChanged();
        QApplication::processEvents();
        state.counters["pdf_MB"] = peakMemoryMb();
        state.counters["pages"] = window.pageView()->pageWidgetCount();
    }
    state.counters["made_MB"] = made;
}
BENCHMARK(BM_OpenAndPdfPeak)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace bench_app_memory
