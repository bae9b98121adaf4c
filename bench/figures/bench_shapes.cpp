// A figure of 1,000 mixed leaves painted into an image and measured, and the same per kind of leaf, with
// the cost per leaf reported as "per_leaf" (seconds per leaf).  Graph curves, shaded regions and solids
// reach this many leaves; they are repainted at every zoom and measured by every fit.
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

namespace bench_figures_shapes {

namespace {

constexpr int kLeaves = 1000;
// Must agree with the name table and with makeLeaf, where the last kind, point, is the default
// branch.
constexpr int kKinds = 8;
const char* const kKindNames[kKinds]
    = {"segment", "circle", "ellipse", "arc", "polygon", "polyline", "bezier", "point"};

// Leaf i of the given kind, spread over a 14400-twip (10-inch) square.
std::unique_ptr<MGeometryElement> makeLeaf(int kind, int i)
{
    // The strides share no factor with 13000, so 1000 leaves get distinct x and distinct y values,
    // from 700 to 13699. Leaf 100 lands at x = 12600, y = 10000.
    const double x = (i * 379) % 13000 + 700, y = (i * 613) % 13000 + 700;
    switch (kind) {
    case 0:
        return std::make_unique<MSimpleLineSegment>(x, y, x + 400, y + 150);
    case 1:
        return std::make_unique<MSimpleCircle>(x, y, 200);
    case 2: {
        auto e = MSimpleEllipse::create(MPoint(x, y), 500, 250);
        // Turning about its own centre varies the tilt from 0 to 89 without moving the ellipse.
        e->rotate(MPoint(x, y), i % 90);
        return e;
    }
    case 3:
        // The end is always the start plus 120 and isn't wrapped: i = 300 passes 300 and 420.
        return MSimpleArc::create(MPoint(x, y), 250, i % 360, i % 360 + 120, MSimpleArc::Span::AsGiven);
    case 4: {
        // regular() is given no position, so the pentagon is moved into place afterwards.
        auto p = MSimplePolygon::regular(5, 200, i % 2 == 0);
        p->translate(x, y);
        return p;
    }
    case 5: {
        auto l = std::make_unique<MSimplePolyLine>();
        for (int k = 0; k < 20; ++k)
            l->appendPoint(MPoint(x + k * 30, y + 100 * std::sin(k * 0.5)));
        return l;
    }
    case 6: {
        auto b = std::make_unique<MSimpleBezierFigure>();
        b->addCurve(MPoint(x, y), MPoint(x + 100, y + 300), MPoint(x + 300, y - 300), MPoint(x + 400, y));
        // The join at (x+400, y) is smooth: the control points on either side lie at (-100, -300)
        // and (+100, +300) from it.
        b->continueCurve(MPoint(x + 500, y + 300), MPoint(x + 700, y + 300), MPoint(x + 800, y));
        return b;
    }
    default:
        return std::make_unique<MPointElement>(x, y);
    }
}

// kind < 0: the kinds in turn.
std::unique_ptr<MShape> makeShape(int kind)
{
    auto shape = std::make_unique<MShape>("Bench");
    MShape* group = nullptr;
    for (int i = 0; i < kLeaves; ++i) {
        // Groups of 50, as figures nest their parts.
        if (i % 50 == 0)
            group = static_cast<MShape*>(shape->addChild(new MShape("Group")));
        // release() gives up the pointer's ownership, so nothing here deletes the leaf once the
        // group has it.
        group->addChild(makeLeaf(kind < 0 ? i % kKinds : kind, i).release());
    }
    return shape;
}

// The first flag multiplies the leaf count by the iterations and divides by the elapsed time; the
// second inverts that into seconds per leaf. An iteration of 2 ms reports 2 microseconds.
void perLeaf(benchmark::State& state)
{
    state.counters["per_leaf"] = benchmark::Counter(
        double(kLeaves), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The shape and image are built once, outside the timing. Clearing the image and setting up the
// painter are inside it, so per_leaf includes a share of both.
void paintShape(benchmark::State& state, int kind)
{
    const std::unique_ptr<MShape> shape = makeShape(kind);
    // 10 inches at 96 dots per inch, antialiased, y up.
    QImage image(960, 960, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Without clearing, antialiased edges would blend with the previous frame and each pass
        // would start from different pixels.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The negative height flips the y axis: logical y = 14400 maps to the top row and y = 0 to
        // the bottom edge. One pixel covers 15 twips.
        painter.setWindow(0, 14400, 14400, -14400);
        painter.setViewport(0, 0, 960, 960);
        benchmark::DoNotOptimize(shape->paint(&painter, nullptr, false));
    }
    perLeaf(state);
}

void BM_PaintMixedShape(benchmark::State& state)
{
    paintShape(state, -1);
}
BENCHMARK(BM_PaintMixedShape)->Unit(benchmark::kMillisecond);

void BM_PaintShapeOfOneKind(benchmark::State& state)
{
    state.SetLabel(kKindNames[state.range(0)]);
    paintShape(state, int(state.range(0)));
}
// DenseRange includes its upper end, so the last argument is kKinds - 1, which also keeps the name
// lookup in bounds.
BENCHMARK(BM_PaintShapeOfOneKind)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond);

void BM_BoundsMixedShape(benchmark::State& state)
{
    const std::unique_ptr<MShape> shape = makeShape(-1);
    // The shape isn't modified between iterations, so every call measures the same tree.
    for (auto _ : state)
        benchmark::DoNotOptimize(shape->boundingRect());
    perLeaf(state);
}
BENCHMARK(BM_BoundsMixedShape)->Unit(benchmark::kMicrosecond);

void BM_BoundsShapeOfOneKind(benchmark::State& state)
{
    state.SetLabel(kKindNames[state.range(0)]);
    const std::unique_ptr<MShape> shape = makeShape(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(shape->boundingRect());
    perLeaf(state);
}
BENCHMARK(BM_BoundsShapeOfOneKind)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

// Uses the same mixed tree as the paint and bounds runs, so the per_leaf figures can be compared
// directly.
void BM_OrderingKeyMixedShape(benchmark::State& state)
{
    const std::unique_ptr<MShape> shape = makeShape(-1);
    for (auto _ : state)
        benchmark::DoNotOptimize(shape->orderingKey());
    perLeaf(state);
}
BENCHMARK(BM_OrderingKeyMixedShape)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench_figures_shapes
