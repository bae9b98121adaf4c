// A typical figure of each plane-figure kind built, copied, compared and painted, with the cost per
// figure as the time of one iteration; the copy is set against the store-and-load copy it replaced.
// Geometry topics build and fit a figure on a worker thread, retrying until its labels do not collide;
// pages repaint it at every zoom.
#include "planefigures/marc.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mparallelandtransversal.h"
#include "planefigures/mparallelogram.h"
#include "planefigures/mpolyline.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mshapelabels.h"
#include "planefigures/mspiral.h"
#include "planefigures/mtrapezoid.h"
#include "planefigures/mtriangle.h"

#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "foundation/objects/mobjectcopy.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace bench_planefigures_figurekinds {

namespace {

MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

struct Kind
{
    const char* name;
    // Makes a new, independent figure on every call. The benchmarks rely on this to build
    // repeatedly, or to hold two separate figures of one kind.
    std::function<std::unique_ptr<MShape>()> build;
};

// The position here is the benchmark argument, shared by the build, copy, compare and paint runs,
// so equal numbers mean the same kind. BM_LabelledTriangleBuiltFittedAndChecked takes entry 1
// directly and needs the triangle to stay there.
const Kind kKinds[] = {
    {"segment",
        [] {
            auto l = std::make_unique<MLineSegment>(0, 0, 2000, 300, "AB");
            l->addArrows(1, true);
            l->addTicks(2, 0.5, 1, 0, MVector());
            addLineLengthLabel(*l, true, 0, 1, 100);
            return l;
        }},
    {"triangle",
        [] {
            // The sides must be able to close into a triangle; here the two shorter ones give 1300
            // + 1500 = 2800, more than 1800. The result is used without a null check.
            auto t = MTriangle::fromSides(1800, 1300, 1500, "T");
            t->labelVertices("ABC", "", 12, 40);
            t->addAltitude(2, true);
            t->labelSideLengths(1, 100);
            t->addAngleArcs(1, 1, 1, 0);
            return t;
        }},
    {"rectangle",
        [] {
            auto r = std::make_unique<MRectangle>(1000, 1600, "R");
            r->addRightAngleBrackets(1, 0);
            r->labelVertices("PQRS", "", 12, 40);
            return r;
        }},
    {"trapezoid",
        [] {
            auto z = MTrapezoid::fromAngle(2000, 65, 1000, 1000, "Z");
            z->addParallelMarks(0);
            z->addAltitude(0.5, true, 1);
            z->labelVertices("ABCD", "", 12, 40);
            return z;
        }},
    {"parallelogram",
        [] {
            auto p = std::make_unique<MParallelogram>(1800, 60, 1000, "G");
            p->markCongruentParts(false, 0);
            p->labelVertices("ABCD", "", 12, 40);
            return p;
        }},
    {"transversal",
        [] {
            auto f = std::make_unique<MParallelAndTransversal>(2, 700, 0, 2400, 60, "n");
            f->addParallelMarks(1, -1, 1, 0);
            // The angles are numbered from 1: a transversal crossing two lines makes four at each
            // crossing, eight in all. Each label gets its own name, "angle 1" to "angle 8", though
            // all show the same letter.
            for (int k = 1; k <= 8; ++k) {
                CString name;
                name.format("angle %i", k);
                addAngleLabel(*f, letter("x"), f->angle(k), 20, LabelRadial, name, true);
            }
            return f;
        }},
    {"circle",
        [] {
            auto c = std::make_unique<MCircle>(0, 0, 900, "c");
            c->addCenter();
            // addRadius hands back the new radius, and the label is attached to that line rather
            // than to the circle.
            addLineLabel(*c->addRadius(35, "r"), letter("r"), true, 0.5, 0, LabelRadial, "", false);
            c->addDiameter(160, "d");
            return c;
        }},
    {"arc",
        [] {
            auto a = std::make_unique<MArc>(MPoint(0, 0), 800, 10, 130, false, "a");
            a->addStartSide();
            a->addEndSide();
            return a;
        }},
    {"spiral", [] { return std::make_unique<MSpiral>(0, 900, 40, 1000, "s"); }},
    {"polyline",
        [] {
            auto l = std::make_unique<MPolyLine>("l");
            // Adds 201 points along a sine wave 10 apart in x. The last, at i = 200, has x = 2000
            // and y = 500 sin(10), about -272, so the curve covers roughly one and a half waves.
            for (int i = 0; i <= 200; ++i)
                l->addPoint(MPoint(i * 10, 500 * std::sin(i * 0.05)));
            l->addStartArrow(1);
            l->addEndArrow(1);
            return l;
        }},
};
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

void BM_BuildFigure(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    // The temporary figure is destroyed at the end of each pass, so the time includes freeing it.
    for (auto _ : state)
        benchmark::DoNotOptimize(kind.build());
}
BENCHMARK(BM_BuildFigure)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void BM_CopyFigure(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    // Built once outside the loop, so that only the clone and its destruction are timed.
    const std::unique_ptr<MShape> figure = kind.build();
    for (auto _ : state)
        benchmark::DoNotOptimize(figure->clone());
}
BENCHMARK(BM_CopyFigure)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

// The copy figures had before they could clone: store into a buffer and load back.
void BM_CopyFigureThroughTheArchive(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const std::unique_ptr<MShape> figure = kind.build();
    // cloneObject returns a raw pointer; the unique_ptr frees each copy within its own iteration,
    // as the clone run does, so memory does not grow with the iteration count.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::unique_ptr<CObject>(cloneObject(figure.get())));
}
BENCHMARK(BM_CopyFigureThroughTheArchive)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void BM_CompareFigure(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const std::unique_ptr<MShape> figure = kind.build();
    // Built by the same steps instead of cloned, so the comparison gets two separate objects made
    // from the same arguments.
    const std::unique_ptr<MShape> other = kind.build();
    for (auto _ : state)
        benchmark::DoNotOptimize(figure->isSameFigure(*other));
}
BENCHMARK(BM_CompareFigure)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void BM_PaintFigure(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const std::unique_ptr<MShape> figure = kind.build();
    // Taken before the loop, so measuring the bounds is not part of the painting time.
    const MIntRect box = figure->boundingRect();
    // Two inches wide at 96 dots per inch, antialiased, y up.
    QImage image(192, 192, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        // Lives for one iteration only, so it has ended before the next pass fills the image.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The negative height turns y upwards: box.top + 100 lands on pixel row 0 and y falls by
        // 2880 down to the bottom edge. With 2880 units over 192 pixels, one pixel is 15 units and
        // the margin of 100 is about 7 pixels. The window does not grow with the figure, so
        // anything more than 2780 to the right of box.left is cut off.
        painter.setWindow(box.left - 100, box.top + 100, 2880, -2880);
        painter.setViewport(0, 0, 192, 192);
        benchmark::DoNotOptimize(figure->paint(&painter, nullptr, false));
    }
}
BENCHMARK(BM_PaintFigure)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

// What a geometry topic does once per try: build a labelled triangle, mirror and turn it, fit it and ask
// whether its labels collide.
void BM_LabelledTriangleBuiltFittedAndChecked(benchmark::State& state)
{
    for (auto _ : state) {
        // A new triangle is needed in every pass, because the next two calls change it. Its
        // building is therefore part of the time.
        std::unique_ptr<MShape> t = kKinds[1].build();
        t->randomlyReflectAndRotate(50, 100, 15);
        // Fitting follows the turn because turning changes the width and height a figure takes up.
        // The labels are checked last, once they are in their final places.
        t->shrinkToFit(0, 1440, 2160);
        benchmark::DoNotOptimize(hasOverlappingLabels(*t, 20, true));
    }
}
BENCHMARK(BM_LabelledTriangleBuiltFittedAndChecked)->Unit(benchmark::kMicrosecond);

void BM_OverlapOfFiftyLabels(benchmark::State& state)
{
    MShape shape("labels");
    for (int i = 0; i < 50; ++i) {
        MLabel l = letter("AB");
        // Scatters the anchors over a 5000 by 5000 square without a random generator, so every run
        // tests the same layout. For example, i = 1 gives (379, 613) and i = 14 gives (306, 3582).
        // Neither multiplier shares a factor with 5000, so no two of the fifty anchors coincide.
        l.setAnchor(MPoint((i * 379) % 5000, (i * 613) % 5000));
        // The shape receives its own heap copy, since l ends with this pass of the loop.
        shape.addChild(std::make_unique<MLabel>(l));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hasOverlappingLabels(shape, 0, false));
}
BENCHMARK(BM_OverlapOfFiftyLabels)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench_planefigures_figurekinds
