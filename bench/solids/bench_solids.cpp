// Each solid kind built with the marks its topic adds, painted, copied and stored, with the cost per
// solid as the time of one iteration.  The solids topics build on a worker thread and redraw a prism
// while a side runs along its edges; pages repaint the solid at every zoom.
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mprism.h"
#include "solids/mpyramid.h"
#include "solids/mrectangularsolids.h"
#include "solids/msphere.h"
#include "solids/mtriangularprismex.h"

#include "foundation/objects/mobjectcopy.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace bench_solids_solids {

namespace {

MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

std::unique_ptr<MPolygon> hexagon()
{
    return std::make_unique<MPolygon>(6, 700, "H");
}

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<MShape>()> build;
};

const Kind kKinds[] = {
    {"prism",
        [] {
            auto p = std::make_unique<MPrism>(*hexagon(), 1500, 0, 0, "P");
            p->labelBaseSide(1, letter("s"), 0, MPrism::OnVisibleBaseSide);
            p->labelLateralEdge(letter("h"), 0.5, 0, false);
            return p;
        }},
    {"pyramid", [] { return std::make_unique<MPyramid>(*hexagon(), 2000, 0, "Q"); }},
    {"rectangular prism",
        [] {
            auto b = std::make_unique<MRectangularPrism>(1000, 1600, 1200, 15, 0, 0, "R", true);
            b->addBaseRightAngleBrackets(0.75, 255);
            b->addBaseTicks(1, 2, 1, 255);
            return b;
        }},
    {"rectangular pyramid",
        [] {
            auto y = std::make_unique<MRectangularPyramid>(1000, 1600, 2000, 15, 0, "Y");
            y->addBaseRightAngleBrackets(0.75, 255);
            return y;
        }},
    {"sphere",
        [] {
            auto s = std::make_unique<MSphere>(1000, 0, "S");
            s->addRadius();
            return s;
        }},
    {"cylinder",
        [] {
            auto c = std::make_unique<MCylinder>(1800, 800, 0, "C");
            c->addRadius();
            c->addHeightLabel(letter("h"), true, 0, 40);
            return c;
        }},
    {"cone",
        [] {
            auto c = std::make_unique<MCone>(2400, 900, 0, "K");
            c->addAltitude("", true, 1);
            c->addRadiusLabel(letter("r"));
            return c;
        }},
    {"triangular prism", [] { return std::make_unique<MTriangularPrismEx>(900, 1200, 1500, 2500, "T"); }},
    {"triangular prism net",
        [] {
            const MTriangularPrismEx prism(900, 1200, 1500, 2500, "T");
            return prism.buildNet(
                letter("a"), letter("b"), letter("c"), letter("h"), letter("d"), 0, nullptr);
        }},
};
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

void BM_BuildSolid(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(kind.build());
}
BENCHMARK(BM_BuildSolid)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void BM_PaintSolid(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const std::unique_ptr<MShape> solid = kind.build();
    const MIntRect box = solid->boundingRect();
    // Three inches wide at 96 dots per inch, antialiased, y up.
    QImage image(288, 288, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setWindow(box.left - 100, box.top + 100, 4320, -4320);
        painter.setViewport(0, 0, 288, 288);
        benchmark::DoNotOptimize(solid->paint(&painter, nullptr, false));
    }
}
BENCHMARK(BM_PaintSolid)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void BM_CopySolid(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const std::unique_ptr<MShape> solid = kind.build();
    for (auto _ : state)
        benchmark::DoNotOptimize(solid->clone());
}
BENCHMARK(BM_CopySolid)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

// What an undo snapshot and a save cost: store and load back.
void BM_StoreAndLoadSolid(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const std::unique_ptr<MShape> solid = kind.build();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::unique_ptr<CObject>(cloneObject(solid.get())));
}
BENCHMARK(BM_StoreAndLoadSolid)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

// The prism topic redraws while a base side runs along the edges: build and ask, as one try.
void BM_PrismTopicTry(benchmark::State& state)
{
    for (auto _ : state) {
        auto p = std::make_unique<MPrism>(*hexagon(), 1500, 0, 0, "P");
        benchmark::DoNotOptimize(p->hasSideAlongEdges(8.0));
    }
}
BENCHMARK(BM_PrismTopicTry)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench_solids_solids
