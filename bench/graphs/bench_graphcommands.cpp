// A teacher's graph of 1,000 command lines run on a -10..10 plane: shapes, systems, functions on a
// domain, shading between curves and plain maths, as the graph editor runs them when a teacher
// types.  Reports the cost of the whole run; each line's share is the time over 1,000.
#include "graphs/mgeometrygraph.h"
#include "graphs/mgraphcommands.h"
#include "graphs/musergraphelements.h"

#include <benchmark/benchmark.h>

namespace bench_graphs_graphcommands {

namespace {

const char* const kLines[] = {
    "circle(0, 0, 3)",
    "line(-5, -5, 5, 5)",
    "rect(1, 1, 4, 3)",
    "arc(0, 0, 3, 0, 90)",
    "circle(9, 0, 3)",
    "system(y > x, y < 4)",
    "function(x^2, -2 < x < 3)",
    "ShadeBetween(x^2, x)",
    "y < 2x + 1",
    "x + y = 10",
    "(3, 4)",
    "sin(x)",
    "foo(1, 2)",
    "arcsin(x)",
    "triangle(0, 0, 3, 0, 0, 4)",
    "ellipse(0, 0, 3, 2)",
    "system(x > 1, x < 4)",
    "piecewise [x+1] if [x < 0], [x^2] if [x >= 0]",
    "circle(0, 0, r)",
    "y <> x",
};

void BM_ThousandCommandLines(benchmark::State& state)
{
    constexpr int kCount = 1000;
    const int n = int(sizeof(kLines) / sizeof(kLines[0]));
    MUserGraphElementList list;
    for (int i = 0; i < kCount; ++i) {
        auto e = std::make_unique<MUserGraphElement>();
        e->setText(kLines[i % n]);
        list.append(std::move(e));
    }
    for (auto _ : state) {
        // A fresh plane every 20 lines, as a teacher's graph holds a handful of lines.
        int drawn = 0;
        for (int start = 0; start < kCount; start += n) {
            MGeometryGraph graph(-10, 10, -10, 10, 2880, 2880, true, true, false, true, "G", 1, 1, false);
            for (int i = start; i < start + n && i < kCount; ++i) {
                CString error;
                if (drawUserElement(graph, *list.at(i), error))
                    ++drawn;
            }
        }
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ThousandCommandLines)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_graphs_graphcommands
