// Building and painting each kind of chart on data of worksheet size (a dozen to a few dozen
// values).  One iteration builds the chart from its values, or paints a built chart into an
// offscreen image.
#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mregression.h"
#include "Common/statistics/mtablecharts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace bench_statistics_charts {

namespace {

// Built once, on the first call, and kept for the whole run, so the addresses the makers take from
// it remain valid for as long as a chart may use them.
const MRealWorldData& data()
{
    static const MRealWorldData d = [] {
        MRealWorldData r;
        for (int i = 0; i < 24; ++i) {
            // Steps of 37 modulo 61 scatter the values over 20 to 80 without repeats: i = 0, 1, 2
            // give 20, 57 and 33, since 74 % 61 is 13.
            r.values.append(20 + (i * 37) % 61);
            r.labels << QString("C%1").arg(i + 1);
        }
        r.title = "Values";
        r.categoryHeader = "Category";
        r.valueHeader = "Amount";
        return r;
    }();
    return d;
}

using Maker = std::function<std::unique_ptr<MChart>()>;

// Indexed by the benchmark argument together with kNames, so a new maker needs its name at the
// same position and a wider DenseRange in both registrations.
const Maker kMakers[] = {
    [] {
        auto c = std::make_unique<MBoxWhiskersPlot>(&data().values);
        c->build();
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        auto c = std::make_unique<MDotPlot>(&data().values);
        c->widthInches = 5;
        c->build();
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        auto c = std::make_unique<MBarGraph>(&data(), Qt::blue);
        c->widthInches = 5;
        c->build();
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        auto c = std::make_unique<MLineGraphChart>(&data(), Qt::blue);
        c->widthInches = 5;
        c->build();
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        // Static because the chart is handed its address and outlives this lambda.
        static MDataSet x = [] {
            MDataSet s;
            for (int i = 0; i < 24; ++i)
                s.append(i + 1);
            return s;
        }();
        auto c = std::make_unique<MScatterPlot>(&x, &data().values, Qt::black);
        c->build();
        // The regression takes y before x, the reverse of the scatter plot's constructor above.
        const MLinearRegression fit(&data().values, &x);
        c->plotModel(fit, 0xFF0000);
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        auto c = std::make_unique<MStemAndLeafPlot>(&data().values);
        c->build();
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        auto c = std::make_unique<MFrequencyTable>(&data().values);
        c->build();
        return std::unique_ptr<MChart>(std::move(c));
    },
    [] {
        auto c = std::make_unique<MDataList>(&data());
        // Laid out to a given width here, where the other makers call build().
        c->layoutToWidth(2.75);
        return std::unique_ptr<MChart>(std::move(c));
    },
};
const char* const kNames[] = {"box", "dot", "bar", "line", "scatter", "stem", "frequency", "list"};

// The chart returned by make() dies within the iteration, so the time covers destruction as well
// as building.
void BM_Build(benchmark::State& state)
{
    const Maker& make = kMakers[state.range(0)];
    state.SetLabel(kNames[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(make());
}
BENCHMARK(BM_Build)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// The chart is built once outside the loop; each iteration pays for opening a painter, mapping the
// window and painting.
void BM_Paint(benchmark::State& state)
{
    const std::unique_ptr<MChart> chart = kMakers[state.range(0)]();
    state.SetLabel(kNames[state.range(0)]);
    const MIntRect box = chart->boundingRect();
    QImage image(600, 600, QImage::Format_ARGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        // QRect takes a width and a height. With bottom below top the height is negative, which
        // turns the y axis upwards: top 0 and bottom -99 give -100, matching a width of 100 for
        // left 0 and right 99.
        painter.setWindow(QRect(box.left, box.top, box.right - box.left + 1, box.bottom - box.top - 1));
        chart->paint(&painter, nullptr, false);
    }
}
BENCHMARK(BM_Paint)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench_statistics_charts
