// What the teacher waits on in the whole-document operations: fitting a five-page assignment to six
// pages, printing five versions of a mid-size assignment to PDF, and one presentation pane paint at
// the largest zoom (508 %), which measures the question's ink afresh every time.
#include "document/mdocument.h"
#include "document/operations/mdocumentoperations.h"
#include "document/operations/mprintversions.h"
#include "document/presentation/mpresentationviewwidget.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace bench_document_operations {

namespace {

// Times three whole-document operations on assignments built in memory. This generator supplies
// numbered linear equations, and fill() adds sets of them until the document measures the wanted
// number of pages. Each benchmark builds its document before its timed loop, then repeats one
// operation on it: fitting to a page count, printing versions to a PDF in memory, or painting a
// presentation pane into an image.
class OperationsBenchTopic : public MGenerator
{
    KELBOR_DECLARE_SERIAL(OperationsBenchTopic)
public:
    MQuestion* generateQuestion() override
    {
        auto* q = new MExpQuestion;
        MMathList problem;
        // The three numbers come from one counter: at 5 the text reads "Solve 7x + 6 = 15 for x."
        problem.setBracketText(CString(QStringLiteral("Solve %1x + %2 = %3 for x.")
                                           .arg(m_next % 9 + 2)
                                           .arg(m_next % 7 + 1)
                                           .arg(m_next % 31 + 10)),
            4000, nullptr);
        q->setProblem(problem);
        // The counter moves on only here, so a question's text and its key come from the same
        // value.
        q->setDuplicateKey(778, m_next++);
        q->setAnswerFormat(MQuestion::FreeResponse);
        return q;
    }
    void settingsToDialog() override { }
    void dialogToSettings() override { }

private:
    int m_next = 0;
};

KELBOR_IMPLEMENT_SERIAL(OperationsBenchTopic, CObject, 1)

// Sets of questions until the assignment measures about the wanted number of pages.
void fill(MDocument& document, double pages)
{
    document.resetToNew();
    // Measured before each set is added, so the result can pass the target by part of a set; 40
    // sets (240 questions) end the loop if the target is never reached.
    for (int s = 0; s < 40 && document.measurePageCount(false, false) < pages; ++s) {
        // A new generator counts from 0, so every set holds the same six equations.
        auto* set = new OperationsBenchTopic;
        set->setStandardDirections(CString(QStringLiteral("Directions %1: solve each equation.").arg(s % 4)));
        for (int i = 0; i < 6; ++i)
            set->acceptQuestion(set->generateQuestion());
        document.appendSet(set);
        document.renumberQuestions();
    }
}

void BM_FitFiveToSixPages(benchmark::State& state)
{
    MDocument document;
    fill(document, 5.0);
    const docops::MSpaceSnapshot start = docops::spaceSnapshot(document);
    for (auto _ : state) {
        // Puts the starting spaces back, or later iterations would fit an already fitted document;
        // this restore is timed too.
        docops::restoreSpaceSnapshot(document, start);
        benchmark::DoNotOptimize(docops::fitToPageCount(document, 6.0).pages);
    }
}
BENCHMARK(BM_FitFiveToSixPages)->Unit(benchmark::kMillisecond);

void BM_FiveVersionsToPdf(benchmark::State& state)
{
    MDocument document;
    fill(document, 3.0);
    docops::MPrintChoices choices;
    choices.versions = 5;
    choices.answerFormat = 0;
    choices.variationFlags = docops::VaryScrambleWithinSets | docops::VaryScrambleChoices;
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        // Declared last, so it is destroyed first and ends the PDF while the writer and buffer
        // still exist.
        QPainter painter(&writer);
        benchmark::DoNotOptimize(docops::printVersions(document, &painter, choices).pagesPrinted);
    }
}
BENCHMARK(BM_FiveVersionsToPdf)->Unit(benchmark::kMillisecond);

void BM_PresentationPanePaintAtZoom508(benchmark::State& state)
{
    MDocument document;
    fill(document, 0.5);
    MPresentationViewWidget pane;
    pane.resize(900, 700);
    pane.setZoom(508);
    pane.setQuestion(document.questionByNumber(1));
    pane.setDirections(CString("Solve each equation."));
    pane.showLines(1);
    QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Paints the pane directly into the image, without showing it; both are 900 by 700, so the
        // whole pane is drawn.
        pane.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PresentationPanePaintAtZoom508)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_document_operations
