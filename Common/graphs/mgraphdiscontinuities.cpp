// Where a graphed function is undefined: dashed vertical asymptotes at its poles, open circles at its
// removable holes, and the dashed horizontal asymptote of a quotient of polynomials.  They come from
// the expression itself, not from the samples of the curve.
#include "graphs/mgeometrygraph.h"

#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "objects/mexpressionsolvers.h"
#include "objects/mrealinterval.h"
#include "objects/msolutionset.h"
#include "values/mpoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAsymptoteWidth = 16;
// A hole whose value the simplified function does not give is taken as the midpoint of two values
// this far to each side, when they lie close enough together to be one point.
constexpr double kHoleProbe = 0.01;
constexpr double kHoleSpread = 0.5;

// tan, sec, csc and cot as quotients of sin and cos, so that their poles are the zeros of a
// denominator, which is what the discontinuity search looks for.
void writeCircularAsQuotients(MExpression& e, int depth)
{
    // Trees deeper than any typed function are left as they are: their poles are simply not marked.
    if (depth > 200)
        return;
    for (int i = 0; i < e.childCount(); ++i)
        writeCircularAsQuotients(*e.child(i), depth + 1);
    const int kind = e.kind();
    if (e.childCount() != 1
        || (kind != MExpression::Tan && kind != MExpression::Sec && kind != MExpression::Csc
            && kind != MExpression::Cot))
        return;
    const MExpression argument(*e.child(0));
    const int unit = e.angleUnit();
    auto circular = [&](int k) {
        auto* node = new MExpression(k, new MExpression(argument), nullptr);
        node->setDisplayOption(unit, true);
        return node;
    };
    MExpression* top = nullptr;
    MExpression* bottom = nullptr;
    switch (kind) {
    case MExpression::Tan:
        top = circular(MExpression::Sin), bottom = circular(MExpression::Cos);
        break;
    case MExpression::Sec:
        top = new MExpression(1), bottom = circular(MExpression::Cos);
        break;
    case MExpression::Csc:
        top = new MExpression(1), bottom = circular(MExpression::Sin);
        break;
    default:
        top = circular(MExpression::Cos), bottom = circular(MExpression::Sin);
        break;
    }
    e = MExpression(MExpression::Quotient, top, bottom);
    // The search tells poles from holes in the unit of the node it looks at.
    e.setDisplayOption(unit, false);
}

void styleAsymptote(MLineSegment& line, int colour)
{
    line.addArrows(1.0, false);
    line.style.setWidth(kAsymptoteWidth);
    line.style.setColor(colour, 255);
    line.style.setLineStyle(MElementStyle::DashLine);
    line.applyStyleToChildren();
}

} // namespace

MShape* MGeometryGraph::plotDiscontinuities(const MExpression& f, int colour, bool functionOfX,
    bool showHoles, bool showVerticalAsymptotes, const MRealInterval* domain)
{
    if (!showHoles && !showVerticalAsymptotes)
        return nullptr;
    double lo = functionOfX ? m_xmin : m_ymin, hi = functionOfX ? m_xmax : m_ymax;
    if (domain) {
        lo = std::max(lo, domain->low);
        hi = std::min(hi, domain->high);
    }
    if (!(hi >= lo))
        return nullptr;
    const MRealInterval search(lo - 1, false, hi + 1, false);
    MSolutionSet holes, poles;
    MExpression quotients(f);
    writeCircularAsQuotients(quotients, 0);
    if (!findDiscontinuities(quotients, holes, poles, &search))
        return nullptr;
    const char letter = f.soleVariable('x');
    MExpression g(f);
    g.transform(MTransformOp::FactoredForm);

    std::unique_ptr<MShape> group;
    auto groupOf = [&group]() -> MShape& {
        if (!group)
            group = std::make_unique<MShape>("Discontinuities");
        return *group;
    };

    if (showVerticalAsymptotes && poles.state() == MSolutionSet::List) {
        for (int i = 0; i < poles.count(); ++i) {
            MExpression value;
            double a = 0.0;
            if (!poles.solutionAt(i, value) || !value.evaluate(a) || a < lo || a > hi)
                continue;
            MVector from = functionOfX ? MVector(a, m_ymin) : MVector(m_xmin, a);
            MVector to = functionOfX ? MVector(a, m_ymax) : MVector(m_xmax, a);
            auto line = std::make_unique<MLineSegment>(vectorToDrawing(from), vectorToDrawing(to), CString());
            styleAsymptote(*line, colour);
            groupOf().addChild(std::move(line));
        }
    }
    if (showHoles && holes.state() == MSolutionSet::List) {
        for (int i = 0; i < holes.count(); ++i) {
            MExpression value;
            double a = 0.0;
            if (!holes.solutionAt(i, value) || !value.evaluate(a) || a < lo || a > hi)
                continue;
            double b = 0.0;
            if (!g.evaluate(b, letter, a)) {
                double l = 0.0, r = 0.0;
                if (!g.evaluate(l, letter, a - kHoleProbe) || !g.evaluate(r, letter, a + kHoleProbe))
                    continue;
                if (std::hypot(2 * kHoleProbe, r - l) > kHoleSpread)
                    continue;
                b = (l + r) / 2;
            }
            const MPoint hole = functionOfX ? MPoint(a, b) : MPoint(b, a);
            MShape* circle = addOpenPoint(hole, colour);
            if (!circle)
                continue;
            std::unique_ptr<MGeometryElement> owned = detachChild(circle);
            groupOf().takeChildren(*circle);
        }
    }
    return group.release();
}

MShape* MGeometryGraph::plotHorizontalAsymptote(const MExpression& f, int colour, bool functionOfX)
{
    MExpression level;
    double c = 0.0;
    if (f.horizontalAsymptote(level) <= 0 || !level.evaluate(c))
        return nullptr;
    MVector from = functionOfX ? MVector(m_xmin, c) : MVector(c, m_ymin);
    MVector to = functionOfX ? MVector(m_xmax, c) : MVector(c, m_ymax);
    if (!containsPoint(MPoint(from.x, from.y)) || !containsPoint(MPoint(to.x, to.y)))
        return nullptr;
    auto line
        = std::make_unique<MLineSegment>(vectorToDrawing(from), vectorToDrawing(to), "Horizontal Asymptote");
    styleAsymptote(*line, colour);
    return line.release();
}
