// drawTextBox per call: measuring (what layout does for every run of text, many times per question)
// and painting, in one font and alternating between two fonts (the common case of a term with an
// exponent, which defeats the last-font metrics cache).
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace bench_foundation_textbox {

namespace {

// The painter is declared after the image and is therefore destroyed first, as QPainter requires
// of its device. It holds the address of image, so a Page must stay where it was built; the
// QPainter member already rules out copying.
struct Page
{
    QImage image {800, 400, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
    Page()
    {
        image.fill(Qt::white);
        painter.begin(&image);
        setupPainter(&painter, 0, 1.0);
    }
};

void BM_MeasureTextBox(benchmark::State& state)
{
    Page page;
    const QFont& font = baseFont();
    const QString text = QStringLiteral("3x + 17");
    for (auto _ : state) {
        // A new position for each call, so every pass starts from the same point even if the call
        // moves it.
        MIntPoint position(0, 0);
        benchmark::DoNotOptimize(drawTextBox(&page.painter, font, text, position, true));
    }
}
BENCHMARK(BM_MeasureTextBox);

void BM_MeasureTextBoxTwoFonts(benchmark::State& state)
{
    Page page;
    const QFont fonts[2] = {baseFont(), scriptFont(baseFont())};
    const QString text = QStringLiteral("x");
    int i = 0;
    for (auto _ : state) {
        MIntPoint position(0, 0);
        // The lowest bit of i picks 0, 1, 0, 1 and so on, so no call uses the font of the call
        // before it.
        benchmark::DoNotOptimize(drawTextBox(&page.painter, fonts[i++ & 1], text, position, true));
    }
}
BENCHMARK(BM_MeasureTextBoxTwoFonts);

// The image is not cleared between passes: the same text is painted over itself at one spot.
void BM_PaintTextBox(benchmark::State& state)
{
    Page page;
    const QFont& font = baseFont();
    const QString text = QStringLiteral("3x + 17");
    for (auto _ : state) {
        MIntPoint position(200, -1500);
        benchmark::DoNotOptimize(drawTextBox(&page.painter, font, text, position, false));
    }
}
BENCHMARK(BM_PaintTextBox);

void BM_PaintSymbolGlyph(benchmark::State& state)
{
    Page page;
    // Font and glyph text are made before the loop, which leaves only the drawing to be timed.
    const QFont font = symbolFont(baseFont(), false);
    const QString text = symbolGlyph(2);
    for (auto _ : state) {
        MIntPoint position(200, -1500);
        benchmark::DoNotOptimize(drawTextBox(&page.painter, font, text, position, false));
    }
}
BENCHMARK(BM_PaintSymbolGlyph);

void BM_MeasureStretchedParenthesis(benchmark::State& state)
{
    Page page;
    const MBoxSize target(0, 1200, 400);
    for (auto _ : state) {
        MIntPoint position(0, 0);
        // Unlike the text benchmarks above, this one calls baseFont() inside the loop, so that
        // call is timed too.
        benchmark::DoNotOptimize(
            drawStretchedParenthesis(&page.painter, position, baseFont(), target, true, true));
    }
}
BENCHMARK(BM_MeasureStretchedParenthesis);

} // namespace

} // namespace bench_foundation_textbox
