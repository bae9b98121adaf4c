// Lines of maths: the markup of a 100-question set read from bracket text, and the layout of a
// page of 20 questions (each a problem line wrapped to the page and four answer choices).
#include "foundation/painting/mfonts.h"
#include "notation/mmathlist.h"
#include "notation/mverticallist.h"
#include "values/mmarkup.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace bench_notation_mathlist {

namespace {

// A printed page is 6.5 inches wide between its margins.
constexpr int kPageWidth = 9360;

CString questionText(int i)
{
    CString t;
    t.format("Question %d. Solve for x, showing every step of the working: [%dx + %d] equals the "
             "value of [x^2 - %d] when x is a whole number between 1 and %d.",
        i + 1, i % 9 + 2, i % 5 + 1, i % 7 + 3, i % 11 + 10);
    return t;
}

std::vector<MMathList> questionSet(int n, bool wrap)
{
    std::vector<MMathList> set(n);
    for (int i = 0; i < n; ++i) {
        if (wrap)
            set[i].setBracketText(questionText(i), kPageWidth, nullptr);
        else
            set[i].parseBracketText(questionText(i));
    }
    return set;
}

void BM_QuestionSetMarkup(benchmark::State& state)
{
    initAsciiMathSymbols();
    const std::vector<MMathList> set = questionSet(100, false);
    for (auto _ : state) {
        for (const MMathList& q : set) {
            benchmark::DoNotOptimize(q.delimitedMarkup(DelimitedForm::Latex));
            benchmark::DoNotOptimize(q.delimitedMarkup(DelimitedForm::AsciiMath));
        }
    }
}
BENCHMARK(BM_QuestionSetMarkup);

void BM_ReadAndWrapQuestionSet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(questionSet(100, true));
}
BENCHMARK(BM_ReadAndWrapQuestionSet);

// Every list measured and painted once, as a page preview does after an edit (nothing cached).
void BM_LayOutPageOf20Questions(benchmark::State& state)
{
    std::vector<MMathList> page = questionSet(20, true);
    std::vector<MMathList> choices;
    for (int i = 0; i < 20 * 4; ++i) {
        MMathList choice;
        CString t;
        t.format("[%dx + %d]", i % 13 + 1, i % 6);
        choice.parseBracketText(t);
        choices.push_back(choice);
    }
    QImage image(816, 1056, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    setupPainter(&painter, 0, 1.0);
    for (auto _ : state) {
        int y = -720;
        for (int q = 0; q < 20; ++q) {
            page[q].invalidateLayout(true);
            MIntPoint at(720, y);
            const MBoxSize box = page[q].draw(&painter, at, 1);
            MIntPoint paintAt(720, y - box.ascent());
            page[q].draw(&painter, paintAt, 0);
            y -= box.height();
            for (int c = 0; c < 4; ++c) {
                MMathList& choice = choices[q * 4 + c];
                choice.invalidateLayout(true);
                MIntPoint choiceAt(720 + c * 2160, y);
                choice.draw(&painter, choiceAt, 0);
            }
            y -= 400;
        }
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_LayOutPageOf20Questions);

} // namespace

} // namespace bench_notation_mathlist
