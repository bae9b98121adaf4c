// Conic sections as a worksheet uses them: loaded from their record, asked for the exact standard
// form (the first request computes and keeps the exact quantities), drawn into a window, and built
// into a whole coordinate plane with axes and labels.  The cost of one conic is one iteration.
#include "foundation/objects/carchive.h"
#include "graphs/mconiccircle.h"
#include "graphs/mellipse.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mhyperbola.h"
#include "graphs/mparabola.h"
#include "objects/mbinaryrelation.h"

#include <QBuffer>

#include <array>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace bench_graphs_conics {

namespace {

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<MConicSection>()> make;
    std::array<const char*, 5> coefficients;
};

const Kind kKinds[] = {
    {"parabola", [] { return std::make_unique<MParabola>(); }, {"1", "-2", "0", "-1", "3"}},
    {"hyperbola", [] { return std::make_unique<MHyperbola>(); }, {"9", "-18", "-4", "-16", "-43"}},
    {"ellipse", [] { return std::make_unique<MEllipse>(); }, {"4", "-8", "9", "36", "4"}},
    {"circle", [] { return std::make_unique<MConicCircle>(); }, {"1", "-4", "1", "6", "-12"}},
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

QByteArray record(const Kind& kind)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    CArchive ar(&device, CArchive::Storing);
    ar.writeInt32(MConicSection::kSchema);
    for (const char* c : kind.coefficients)
        writeExpression(ar, MExpression(c));
    writeExpression(ar, MExpression(0));
    ar.writeInt32(MConicSection::kClassVersion);
    ar.detachDevice();
    return bytes;
}

std::unique_ptr<MConicSection> load(const Kind& kind, QByteArray& bytes)
{
    auto conic = kind.make();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    CArchive ar(&device, CArchive::Loading);
    conic->Serialize(ar);
    ar.detachDevice();
    return conic;
}

void BM_LoadConic(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    QByteArray bytes = record(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(load(kind, bytes));
}
BENCHMARK(BM_LoadConic)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

// A fresh conic each time: the exact quantities are computed, not read from the cache.
void BM_StandardEquation(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    QByteArray bytes = record(kind);
    for (auto _ : state) {
        auto conic = load(kind, bytes);
        MEquation eq;
        conic->standardEquation(eq);
        benchmark::DoNotOptimize(conic->eccentricity());
    }
}
BENCHMARK(BM_StandardEquation)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

void BM_DrawCurve(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    QByteArray bytes = record(kind);
    auto conic = load(kind, bytes);
    const MConicCanvas canvas {-9, 10, -10, 9, [](MGeometryElement& e) { e.scale(144); }};
    for (auto _ : state)
        benchmark::DoNotOptimize(conic->drawCurve(canvas));
}
BENCHMARK(BM_DrawCurve)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);

// The whole plane a question shows: window, axes, grid, tick labels and the curve.
void BM_AutoGraph(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    QByteArray bytes = record(kind);
    auto conic = load(kind, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(conic->autoGraph(2880));
}
BENCHMARK(BM_AutoGraph)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace bench_graphs_conics
