// Laying out a line of maths: a few expressions of mixed kinds measured (cold and cached) and painted
// into an image on the twips painter.
#include "expression/mexpression.h"
#include "foundation/painting/mfonts.h"
#include "notation/mexpressionlayout.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_notation_layout {

namespace {

using K = MExpression;

MExpression* leaf(const char* term)
{
    return new MExpression(MTerm(term));
}

MExpression* number(int n)
{
    return new MExpression(MTerm(n));
}

// Joins raw pointers into a tree; only the finished roots go into a unique_ptr, in lineOfMaths.
// Kinds with one operand, such as Sin and Factorial, leave b null.
MExpression* node(int kind, MExpression* a, MExpression* b = nullptr)
{
    return new MExpression(kind, a, b);
}

// (3x + 1)/(x - 2) + sin^2 x * sqrt(x + 1) - log_2 x, a cube root, a limit and a factorial.
std::vector<std::unique_ptr<MExpression>> lineOfMaths()
{
    std::vector<std::unique_ptr<MExpression>> line;
    // Subtraction is a sum with a negative term, so x - 2 is Sum(x, -2). Root takes its index
    // first and the radicand second, and sin^2 x is the Power of a Sin node.
    auto* sum = node(K::Sum,
        node(K::Quotient, node(K::Sum, leaf("3x"), number(1)), node(K::Sum, leaf("x"), number(-2))),
        node(K::Product, node(K::Power, node(K::Sin, leaf("x")), number(2)),
            node(K::Root, number(2), node(K::Sum, leaf("x"), number(1)))));
    // node takes at most two operands, so the third term of the sum is appended afterwards; the
    // limit below gets its body the same way.
    sum->appendChild(node(K::Log, number(2), leaf("-x")));
    line.emplace_back(sum);
    line.emplace_back(
        node(K::Root, number(3), node(K::Sum, node(K::Power, leaf("x"), number(2)), number(1))));
    auto* limit = node(K::Limit, leaf("x"), number(0));
    limit->appendChild(node(K::Quotient, node(K::Sin, leaf("x")), leaf("x")));
    line.emplace_back(limit);
    line.emplace_back(node(K::Factorial, node(K::Sum, leaf("n"), number(1))));
    return line;
}

struct Canvas
{
    Canvas()
        : image(1200, 200, QImage::Format_ARGB32_Premultiplied)
        , painter(&image)
    {
        setupPainter(&painter, 0, 1.0);
    }
    // Must stay ahead of the painter: members are built in declaration order, and the painter
    // opens on this image in the initialiser list. On destruction the painter goes first.
    QImage image;
    QPainter painter;
};

void BM_MeasureLineCold(benchmark::State& state)
{
    const auto line = lineOfMaths();
    Canvas canvas;
    for (auto _ : state) {
        for (const auto& e : line) {
            // Drops the kept layout before each measurement; without this only the first pass
            // would be cold.
            e->invalidateLayout();
            MIntPoint origin(0, 0);
            benchmark::DoNotOptimize(MExpressionLayout::drawExpression(
                *e, &canvas.painter, origin, baseFont(), false, false, false, true, false));
        }
    }
}
BENCHMARK(BM_MeasureLineCold);

void BM_MeasureLineCached(benchmark::State& state)
{
    const auto line = lineOfMaths();
    Canvas canvas;
    for (auto _ : state) {
        // The same calls as the cold run without the invalidation, so passes after the first can
        // reuse the kept layouts.
        for (const auto& e : line) {
            MIntPoint origin(0, 0);
            benchmark::DoNotOptimize(MExpressionLayout::drawExpression(
                *e, &canvas.painter, origin, baseFont(), false, false, false, true, false));
        }
    }
}
BENCHMARK(BM_MeasureLineCached);

void BM_PaintLine(benchmark::State& state)
{
    const auto line = lineOfMaths();
    Canvas canvas;
    for (auto _ : state) {
        // The wipe is inside the timed loop, so its cost is part of the result.
        canvas.image.fill(Qt::white);
        MIntPoint origin(200, -1500);
        for (const auto& e : line) {
            MExpressionLayout::drawExpression(
                *e, &canvas.painter, origin, baseFont(), false, false, false, false, false);
            // One origin serves the whole line, and this adds a step of 200 before the next
            // expression.
            origin.x += 200;
        }
    }
}
BENCHMARK(BM_PaintLine);

} // namespace

} // namespace bench_notation_layout
