/*
 * Keeps the six exact coefficients of a conic, reads and writes them, and turns a conic into a
 * curve on a coordinate plane. Numeric work goes through doubles that are evaluated once and
 * dropped by coefficientsChanged, so code that alters a coefficient has to call it. For a graph,
 * automaticWindow asks the subclass for bounds, buildGraph creates the plane and drawInto hands
 * the subclass a canvas for drawCurve. The subclass decides validity, bounds and shape, while
 * ownership of the finished shape passes to the graph. The conic namespace at the end holds small
 * expression helpers for the subclasses.
 */
#include "graphs/mconicsection.h"

#include "expression/mtreeedits.h"
#include "figures/melementstyle.h"
#include "figures/mshape.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mrecenterablegeometrygraph.h"
#include "planefigures/mfigurerecord.h"

#include <cmath>

MConicSection::MConicSection()
{
    resetCoefficients();
}

MConicSection::~MConicSection() = default;

void MConicSection::resetCoefficients()
{
    m_coefX2 = MExpression(0);
    m_coefX = MExpression(0);
    m_coefY2 = MExpression(0);
    m_coefY = MExpression(0);
    m_coefConst = MExpression(0);
    m_coefXY = MExpression(0);
    // This drops only the doubles kept in the base. A subclass that caches exact results has to
    // clear those itself.
    coefficientsChanged();
}

void MConicSection::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar.writeInt32(kSchema);
        writeExpression(ar, m_coefX2);
        writeExpression(ar, m_coefX);
        writeExpression(ar, m_coefY2);
        writeExpression(ar, m_coefY);
        writeExpression(ar, m_coefConst);
        writeExpression(ar, m_coefXY);
        return;
    }
    const qint32 schema = ar.readInt32();
    // Checked before the schema is judged, so that a record cut off here is reported as ended and
    // not as a wrong version.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (schema > kSchema)
        throwFutureVersion();
    if (schema < 1)
        MArchiveEndOfFile().raise();
    // Read into locals: a record that breaks off leaves the conic as it was.
    MExpression loaded[6];
    for (int i = 0; i < 5; ++i)
        readExpression(ar, loaded[i]);
    if (schema >= 2)
        readExpression(ar, loaded[5]);
    else
        loaded[5] = MExpression(0);
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_coefX2 = std::move(loaded[0]);
    m_coefX = std::move(loaded[1]);
    m_coefY2 = std::move(loaded[2]);
    m_coefY = std::move(loaded[3]);
    m_coefConst = std::move(loaded[4]);
    m_coefXY = std::move(loaded[5]);
    // The kept doubles belong to the replaced coefficients; without this call validity and drawing
    // would still use the old curve.
    coefficientsChanged();
}

void MConicSection::serializeClassVersion(CArchive& ar)
{
    serializeTrailingVersion(ar, kClassVersion);
}

// The first call evaluates the coefficients and later ones copy the kept doubles. One failure
// turns the state to -1 for the whole set, and the arguments are then left untouched.
bool MConicSection::coefficientValues(double& a, double& b, double& c, double& d, double& e) const
{
    if (m_valueState == 0) {
        const MExpression* coefficients[5] = {&m_coefX2, &m_coefX, &m_coefY2, &m_coefY, &m_coefConst};
        m_valueState = 1;
        for (int i = 0; i < 5; ++i)
            if (!conic::valueOf(*coefficients[i], m_values[i]))
                m_valueState = -1;
    }
    if (m_valueState < 0)
        return false;
    a = m_values[0];
    b = m_values[1];
    c = m_values[2];
    d = m_values[3];
    e = m_values[4];
    return true;
}

// Evaluates each coefficient on its own, since coefficientValues would refuse the whole set for
// one missing value. For x^2 - 4x + y^2 - 5 = 0 the keys are 100000 - 400 = 99600, 100000 and
// -5000.
void MConicSection::numericKey(int& k1, int& k2, int& k3) const
{
    auto value = [](const MExpression& e) {
        double v = 0.0;
        return conic::valueOf(e, v) ? v : 0.0;
    };
    const double a = value(m_coefX2), b = value(m_coefX), c = value(m_coefY2), d = value(m_coefY),
                 e = value(m_coefConst);
    k1 = roundToInt(100000.0 * a + 100.0 * b);
    k2 = roundToInt(100000.0 * c + 100.0 * d);
    k3 = roundToInt(1000.0 * e);
}

bool MConicSection::automaticWindow(MConicWindow& out) const
{
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    if (!isValid() || !automaticBounds(xlo, xhi, ylo, yhi))
        return false;
    return windowAround(xlo, xhi, ylo, yhi, out);
}

// Bounds of -2.5 and 3.2 become -3 and 4 before balancing, so rounding never cuts the curve. The
// finite check has to come before the conversion to int, and out is written only on success.
bool MConicSection::windowAround(double xlo, double xhi, double ylo, double yhi, MConicWindow& out)
{
    if (!std::isfinite(xlo) || !std::isfinite(xhi) || !std::isfinite(ylo) || !std::isfinite(yhi))
        return false;
    MConicWindow w;
    w.xmin = floorToInt(xlo);
    w.xmax = ceilToInt(xhi);
    w.ymin = floorToInt(ylo);
    w.ymax = ceilToInt(yhi);
    balanceWindowRanges(w.xmin, w.xmax, w.ymin, w.ymax);
    out = w;
    return true;
}

std::unique_ptr<MGeometryGraph> MConicSection::graphInSquareWindow(int half, double size) const
{
    return buildGraph(-half, half, -half, half, size, size, true, true, true, true);
}

std::unique_ptr<MGeometryGraph> MConicSection::buildGraph(int xmin, int xmax, int ymin, int ymax,
    double height, double width, bool axisNames, bool grid, bool equalScale, bool tickLabels) const
{
    // An invalid conic draws nothing anywhere: no need to build the axes first.
    if (!isValid())
        return nullptr;
    auto graph = std::make_unique<MGeometryGraph>(xmin, xmax, ymin, ymax, height, width, axisNames, grid,
        equalScale, tickLabels, CString(), MGeometryGraph::PlainNumbers, MGeometryGraph::PlainNumbers, false);
    // When nothing is drawn, the unique_ptr destroys the half-built plane on return.
    if (!drawInto(graph.get()))
        return nullptr;
    return graph;
}

MGeometryElement* MConicSection::drawInto(MGeometryGraph* graph) const
{
    if (!graph || !isValid())
        return nullptr;
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    graph->getWindow(xmin, xmax, ymin, ymax);
    // An empty plane converts everything to 0: a curve there would be a point.
    if (xmax <= xmin || ymax <= ymin || !(graph->xScale() > 0) || !(graph->yScale() > 0))
        return nullptr;
    // A recentred plane converts from data coordinates, which its window shows shifted.
    double dx = 0, dy = 0;
    if (auto* recentred = dynamic_cast<const MRecenterableGeometryGraph*>(graph)) {
        dx = recentred->xShift();
        dy = recentred->yShift();
    }
    // With a window of 0 to 10 and an x shift of 3, the canvas runs from -3 to 7, the coordinates
    // the curve's own equation uses. The lambda holds the bare graph pointer, so the canvas must
    // not outlive this call.
    MConicCanvas canvas {xmin - dx, xmax - dx, ymin - dy, ymax - dy,
        [graph](MGeometryElement& e) { graph->mapElementToDrawing(e); }};
    MConicDrawing drawing = drawCurve(canvas);
    if (!drawing.shape)
        return nullptr;
    return graph->addChild(drawing.shape.release());
}

std::unique_ptr<MGeometryGraph> MConicSection::autoGraph(double size) const
{
    MConicWindow w;
    if (!automaticWindow(w))
        return nullptr;
    return buildGraph(w.xmin, w.xmax, w.ymin, w.ymax, size, size, true, true, true, true);
}

void MConicSection::applyCurveStyle(MElementStyle& style)
{
    style.setColor(kCurveColour, 255);
    style.setWidth(kCurveWidth);
}

namespace conic {

MExpression variable(const char* letter)
{
    return MExpression(letter);
}

MExpression expanded(const MExpression& e)
{
    MExpression copy(e);
    copy.transform(MTransformOp::ExpandedForm);
    return copy;
}

// Leaves out unchanged on failure, so a caller can preset a fallback as numericKey does.
bool valueOf(const MExpression& e, double& out)
{
    double v = 0.0;
    if (!e.evaluate(v) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

MExpression squareRoot(const MExpression& e)
{
    MExpression root;
    makeRoot(root, MExpression(2), e);
    return root;
}

// The shift is expanded before the comparison, so a sum that cancels, such as 2 - 2, also gives
// the plain square. Callers pass the negated centre: a centre of 3 gives the base x + (-3).
MExpression shiftedSquare(const char* letter, const MExpression& shift)
{
    const MExpression u = expanded(shift);
    const MExpression base = u == MExpression(0) ? variable(letter) : variable(letter) + u;
    return base ^ MExpression(2);
}

MExpression minusOne()
{
    return -MExpression(1);
}

} // namespace conic
