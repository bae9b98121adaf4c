// The coordinate plane as worksheets use it: a -10..10 plane with grid and tick labels built, and a
// corpus of functions plotted on it, one benchmark per function so that each reports its cost per
// graph.  Topics build these planes on worker threads; the graph commands of teacher graphs plot on
// the user-interface thread as the teacher types.
#include "graphs/mcasewiseplot.h"
#include "graphs/mgeometrygraph.h"

#include "expression/mexpression.h"
#include "objects/mcasewisefunction.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace bench_graphs_coordinateplane {

namespace {

MGeometryGraph standardPlane(int xLabelStyle)
{
    return MGeometryGraph(-10, 10, -10, 10, 2880, 2880, true, true, false, true, "G", xLabelStyle, 1, false);
}

struct Function
{
    const char* text;
    int xLabelStyle;
    bool marks;
};

const Function kCorpus[] = {
    {"x", 1, false},
    {"x^2/2 - 3", 1, false},
    {"x^3/20 - x", 1, false},
    {"1/x", 1, true},
    {"(x^2-4)/(x-2)", 1, true},
    {"(2x^2+1)/(x^2-9)", 1, true},
    {"sqrt(x)", 1, false},
    {"int(x)", 1, true},
    {"tan(x)", 3, true},
    {"3sin(x)", 3, false},
};

void planeWithAxes(benchmark::State& state)
{
    for (auto _ : state) {
        MGeometryGraph g = standardPlane(1);
        benchmark::DoNotOptimize(g.childCount());
    }
}

void plotFunction(benchmark::State& state)
{
    const Function& f = kCorpus[state.range(0)];
    const MGeometryGraph plane = standardPlane(f.xLabelStyle);
    const MExpression e(f.text);
    state.SetLabel(f.text);
    for (auto _ : state) {
        MGeometryGraph g(plane);
        benchmark::DoNotOptimize(
            g.plotExpression(e, 0xFF, 0xFF0000, true, f.marks, f.marks, f.marks, 0, nullptr));
    }
}

void plotPiecewise(benchmark::State& state)
{
    const MGeometryGraph plane = standardPlane(1);
    MPiecewiseFunction f;
    f.parse("[piecewise function [x+3] if [x < -1], [x^2] if [-1 <= x <= 2], [1] if [x > 2]]");
    for (auto _ : state) {
        MGeometryGraph g(plane);
        drawOnGraph(f, g, 0xFF);
        benchmark::DoNotOptimize(g.childCount());
    }
}

void paintPlottedPlane(benchmark::State& state)
{
    MGeometryGraph g = standardPlane(1);
    g.plotExpression(MExpression("1/x"), 0xFF, 0xFF0000, true, true, true, true, 0, nullptr);
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setWindow(-1700, 1700, 3400, -3400);
        g.paint(&painter, nullptr, false);
    }
}

} // namespace

BENCHMARK(planeWithAxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(plotFunction)->DenseRange(0, int(std::size(kCorpus)) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(plotPiecewise)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintPlottedPlane)->Unit(benchmark::kMicrosecond);

} // namespace bench_graphs_coordinateplane
