// A printable graph and a number line measured and painted as a page does, with the cost per graph as
// the time of one iteration.  Each curve costs one evaluation per 1/96 inch of plot width, twice when it
// also shades; the corpus runs from a plain line to shaded systems of curves.
#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "graphs/mgraph.h"
#include "graphs/mgraphfeature.h"
#include "graphs/mlinegraph.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace bench_graphs_printablegraph {

namespace {

struct Curve
{
    const char* text;
    int relation;
};

// The position in this table is the benchmark argument, so reordering rows changes which curve a
// numbered run reports. Row 0 is also the graph that BM_MeasurePrintableGraph uses.
const Curve kCurves[] = {
    {"2x-1", 90},
    {"x^2/2-3", 90},
    {"1/x", 90},
    {"sqrt(x+5)", 90},
    {"x^3/10-x", 70},
    {"x/2-1", 50},
};
constexpr int kCurveCount = int(sizeof kCurves / sizeof kCurves[0]);

// Builds a -10..10 plane with the chosen curve and the point (1, 2). The index is not checked
// here, so it must lie in 0..kCurveCount - 1, which the DenseRange bounds keep.
MGraph graphOf(int curve)
{
    MGraph g(-10, 10, -10, 10, 3, 3);
    g.addFunction(
        MGraphFunction(MExpression(kCurves[curve].text), 0x0000FF, 18, 10, kCurves[curve].relation));
    g.addPoint(MGraphPoint(MOrderedPair(MExpression(1), MExpression(2)), 0xFF0000, 18, 10));
    return g;
}

// A 3-inch page area at 96 dpi.
struct Page
{
    // Declared before the painter because members are destroyed in reverse order: the painter ends
    // while the image it draws on still exists.
    QImage image {400, 400, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
    Page()
    {
        image.fill(Qt::white);
        painter.begin(&image);
        setupPainter(&painter, 0, 1.0);
    }
};

void BM_PaintPrintableGraph(benchmark::State& state)
{
    const MGraph g = graphOf(int(state.range(0)));
    Page page;
    // The page is not wiped between iterations, so each pass paints over the last one and the time
    // includes no fill.
    for (auto _ : state)
        benchmark::DoNotOptimize(g.paintGraph(&page.painter, MIntPoint(100, -100), false));
    state.SetLabel(kCurves[state.range(0)].text);
}
BENCHMARK(BM_PaintPrintableGraph)->DenseRange(0, kCurveCount - 1)->Unit(benchmark::kMicrosecond);

void BM_PaintShadedSystem(benchmark::State& state)
{
    MGraph g(-10, 10, -10, 10, 3, 3);
    g.addFunction(MGraphFunction(MExpression("x/2-1"), 0x0000FF, 18, 10, 50));
    g.addFunction(MGraphFunction(MExpression("4-x"), 0x0000FF, 18, 10, 60));
    g.addVerticalLine(MVerticalLine(-3, 0, 18, 10, 70));
    Page page;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.paintGraph(&page.painter, MIntPoint(100, -100), false));
}
BENCHMARK(BM_PaintShadedSystem)->Unit(benchmark::kMicrosecond);

void BM_MeasurePrintableGraph(benchmark::State& state)
{
    const MGraph g = graphOf(0);
    // No Page is needed: the null painter goes with true as the last argument, where the painting
    // runs pass a painter and false.
    for (auto _ : state)
        benchmark::DoNotOptimize(g.paintGraph(nullptr, MIntPoint(0, 0), true));
}
BENCHMARK(BM_MeasurePrintableGraph);

void BM_PaintNumberLine(benchmark::State& state)
{
    MLineGraph line(-10, 10, 3);
    line.addInterval(MInterval(MInequality("x>=2")));
    line.addInterval(MInterval(false, -MInterval::kInfinity, -4, false));
    Page page;
    for (auto _ : state) {
        // Made anew in each pass so that every drawing starts from the same place, even if draw
        // moves the point it is given.
        MIntPoint at(100, -100);
        benchmark::DoNotOptimize(line.draw(&page.painter, at, 0));
    }
}
BENCHMARK(BM_PaintNumberLine)->Unit(benchmark::kMicrosecond);

void BM_NumberLineAsFigures(benchmark::State& state)
{
    MLineGraph line(-10, 10, 3);
    line.addInterval(MInterval(true, -3, 5, false));
    for (auto _ : state) {
        // Both figure requests belong to one iteration, so the reported time is their sum.
        benchmark::DoNotOptimize(line.toShape(0, 255, 7.0, 0));
        benchmark::DoNotOptimize(line.intervalsShape(0xFF0000, 255));
    }
}
BENCHMARK(BM_NumberLineAsFigures)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench_graphs_printablegraph
