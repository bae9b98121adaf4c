/*
 * Holds the window and drawing size of a coordinate plane and turns graph units into layout units
 * and back. The conversions share six stored numbers, the four window edges and the two lengths:
 * scales and inverse scales are worked out from them at each call, so a new window or size takes
 * effect at once with nothing to refresh. Elements already added keep the coordinates they were
 * mapped to, so window and size belong before anything is built or added.
 */
#include "graphs/mgeometrygraph.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "values/mpoint.h"

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MGeometryGraph, MShape, 1)

namespace {

// Layout units per graph unit along one axis; 0 when either length gives no scale.
double scaleOf(double drawingLength, double range)
{
    // Callers need to test only for 0: an empty window and infinite or NaN input end here, before
    // the division could hand on an infinity or a NaN.
    if (!(range > 0.0) || !std::isfinite(drawingLength) || !std::isfinite(range))
        return 0.0;
    // A length of 4000 over a window from -10 to 10 gives 4000 / 20 = 200 layout units per graph
    // unit. A length of 0 gives 0 by the division itself.
    return drawingLength / range;
}

} // namespace

MGeometryGraph::MGeometryGraph(const CString& name)
    : MShape(name)
    , m_xAxisName("x")
    , m_yAxisName("y")
{
}

MGeometryGraph::MGeometryGraph(int xmin, int xmax, int ymin, int ymax, double height, double width,
    bool axisNames, bool grid, bool equalScale, bool tickLabels, const CString& name, int xLabelStyle,
    int yLabelStyle, bool wholeSteps)
    : MGeometryGraph(name)
{
    // buildAxes is passed neither window nor size, so both have to be stored before it runs.
    setWindowAndSize(xmin, xmax, ymin, ymax, height, width);
    buildAxes(axisNames, grid, equalScale, tickLabels, xLabelStyle, yLabelStyle, wholeSteps);
}

// Starts from an unnamed shape with default fields and lets the assignment fill in the rest, so a
// new field has to be added only in copyGraphFields to reach both ways of copying.
MGeometryGraph::MGeometryGraph(const MGeometryGraph& other)
    : MShape(CString())
{
    *this = other;
}

MGeometryGraph& MGeometryGraph::operator=(const MGeometryGraph& other)
{
    if (this == &other)
        return *this;
    MShape::operator=(other);
    copyGraphFields(other);
    return *this;
}

MGeometryGraph::~MGeometryGraph() = default;

void MGeometryGraph::copyGraphFields(const MGeometryGraph& other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    m_xmin = other.m_xmin;
    m_xmax = other.m_xmax;
    m_ymin = other.m_ymin;
    m_ymax = other.m_ymax;
    m_xLabelStyle = other.m_xLabelStyle;
    m_yLabelStyle = other.m_yLabelStyle;
    m_xAxisName = other.m_xAxisName;
    m_yAxisName = other.m_yAxisName;
    m_xGridSpacing = other.m_xGridSpacing;
    m_yGridSpacing = other.m_yGridSpacing;
    m_xFineSpacing = other.m_xFineSpacing;
    m_yFineSpacing = other.m_yFineSpacing;
}

void MGeometryGraph::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kSchema);
        ar.writeDouble(m_width);
        ar.writeDouble(m_height);
        ar.writeInt32(m_xmin);
        ar.writeInt32(m_xmax);
        ar.writeInt32(m_ymin);
        ar.writeInt32(m_ymax);
        ar.writeString(m_xAxisName);
        ar.writeString(m_yAxisName);
        return;
    }
    const qint32 schema = ar.readInt32();
    if (schema > kSchema)
        throwFutureVersion();
    const double width = ar.readDouble();
    const double height = ar.readDouble();
    // Every conversion divides by these: a damaged size must not reach them.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0 || height < 0.0)
        MArchiveEndOfFile().raise();
    m_width = width;
    m_height = height;
    m_xmin = ar.readInt32();
    m_xmax = ar.readInt32();
    m_ymin = ar.readInt32();
    m_ymax = ar.readInt32();
    // A schema 1 record ends after the window. Reading names from it would use up bytes that
    // belong to whatever follows, so the default names are set instead.
    if (schema >= 2) {
        ar.readString(m_xAxisName);
        ar.readString(m_yAxisName);
    } else {
        m_xAxisName = "x";
        m_yAxisName = "y";
    }
    // One check covers the window and the names. The fields are already overwritten by then, so a
    // raise here leaves the object partly loaded.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
}

// ---- Window and size ----

void MGeometryGraph::setWindowAndSize(int xmin, int xmax, int ymin, int ymax, double height, double width)
{
    setWindow(xmin, xmax, ymin, ymax);
    setSize(height, width);
}

void MGeometryGraph::setWindow(int xmin, int xmax, int ymin, int ymax)
{
    m_xmin = xmin;
    m_xmax = xmax;
    m_ymin = ymin;
    m_ymax = ymax;
}

void MGeometryGraph::setSize(double height, double width)
{
    m_height = height;
    m_width = width;
}

void MGeometryGraph::getWindow(int& xmin, int& xmax, int& ymin, int& ymax) const
{
    xmin = m_xmin;
    xmax = m_xmax;
    ymin = m_ymin;
    ymax = m_ymax;
}

double MGeometryGraph::xRange() const
{
    // The edges are widened before subtracting because the difference can exceed an int:
    // -2000000000 to 2000000000 gives 4000000000.
    const double r = double(m_xmax) - double(m_xmin);
    return r > 0.0 ? r : 0.0;
}

double MGeometryGraph::yRange() const
{
    const double r = double(m_ymax) - double(m_ymin);
    return r > 0.0 ? r : 0.0;
}

double MGeometryGraph::xScale() const
{
    return scaleOf(m_width, xRange());
}

double MGeometryGraph::yScale() const
{
    return scaleOf(m_height, yRange());
}

double MGeometryGraph::xInverseScale() const
{
    // A non-zero scale proves that the range is above 0 and the width is not 0, so the division is
    // defined. Width 4000 and range 20 give 0.005, which takes layout 600 back to graph 3.
    return xScale() != 0.0 ? xRange() / m_width : 0.0;
}

double MGeometryGraph::yInverseScale() const
{
    return yScale() != 0.0 ? yRange() / m_height : 0.0;
}

double MGeometryGraph::xTickSpacing() const
{
    // Any spacing not above 0 counts as not chosen, the default -1 included. A fine spacing of 0.5
    // wins over a whole one of 1.
    if (m_xFineSpacing > 0.0)
        return m_xFineSpacing;
    return m_xGridSpacing > 0.0 ? m_xGridSpacing : -1.0;
}

double MGeometryGraph::yTickSpacing() const
{
    if (m_yFineSpacing > 0.0)
        return m_yFineSpacing;
    return m_yGridSpacing > 0.0 ? m_yGridSpacing : -1.0;
}

bool MGeometryGraph::isOnYTick(double y) const
{
    const double spacing = m_yFineSpacing > 0.0 ? m_yFineSpacing : m_yGridSpacing;
    // The spacing must be tested first: dividing by the unset -1 would make every whole y look
    // like a tick. With spacing 0.5, y = 1.5 gives 3 and is on a tick, y = 1.7 gives 3.4 and is
    // not.
    return spacing > 0.0 && isNearInteger(y / spacing, 400);
}

// ---- Conversions ----

void MGeometryGraph::mapElementToGraph(MGeometryElement& e) const
{
    // The two vectors are the images of (1, 0) and (0, 1). Their zero cross terms keep x and y
    // independent, so the element is stretched along the axes but not turned or slanted.
    e.mapToBasis(MVector(xInverseScale(), 0.0), MVector(0.0, yInverseScale()));
}

void MGeometryGraph::mapElementToDrawing(MGeometryElement& e) const
{
    e.mapToBasis(MVector(xScale(), 0.0), MVector(0.0, yScale()));
}

MPoint& MGeometryGraph::pointToGraph(MPoint& p) const
{
    p.x *= xInverseScale();
    p.y *= yInverseScale();
    return p;
}

// Scales v itself as well as returning the result, so a caller that still needs the old vector
// must copy it first.
MPoint MGeometryGraph::vectorToGraph(MVector& v) const
{
    v.x *= xInverseScale();
    v.y *= yInverseScale();
    return MPoint(v.x, v.y);
}

MPoint& MGeometryGraph::pointToDrawing(MPoint& p) const
{
    p.x *= xScale();
    p.y *= yScale();
    return p;
}

MPoint MGeometryGraph::drawingPointOf(const MPoint& p) const
{
    return MPoint(p.x * xScale(), p.y * yScale());
}

MPoint MGeometryGraph::vectorToDrawing(MVector& v) const
{
    v.x *= xScale();
    v.y *= yScale();
    return MPoint(v.x, v.y);
}

double MGeometryGraph::xToDrawing(double x) const
{
    return xScale() * x;
}

double MGeometryGraph::yToDrawing(double y) const
{
    return yScale() * y;
}

bool MGeometryGraph::containsXY(const double& x, const double& y) const
{
    // NaN fails every comparison, so it is outside.
    return x >= m_xmin && x <= m_xmax && y >= m_ymin && y <= m_ymax;
}

bool MGeometryGraph::containsPoint(const MPoint& p) const
{
    return containsXY(p.x, p.y);
}

MGeometryElement* MGeometryGraph::addInGraphUnits(MGeometryElement* e)
{
    if (!e)
        return nullptr;
    // Uses the scales directly instead of the virtual mapElementToDrawing, so an override of that
    // has no effect here. The element is changed in place; one already in layout units would be
    // scaled twice.
    e->mapToBasis(MVector(xScale(), 0.0), MVector(0.0, yScale()));
    return addChild(e);
}
