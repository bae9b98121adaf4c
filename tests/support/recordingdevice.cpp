/*
 * Records what a QPainter draws instead of rendering it, so that tests can inspect the calls. The
 * painter reports pen and brush through updateState, and the draw methods store the current ones
 * beside each shape. calls and pens grow together, one entry per recorded shape call, while
 * brushes grows only for ellipses and polygons. Text is kept apart in texts, already mapped to
 * device coordinates.
 */
#include "recordingdevice.h"

#include <QPainter>
#include <QTextItem>

#include <climits>

namespace testsupport {

// Claiming all features keeps QPainter from emulating any, so shapes arrive untransformed and are
// stored in the painter's logical coordinates.
RecordingEngine::RecordingEngine()
    : QPaintEngine(QPaintEngine::AllFeatures)
{
}

void RecordingEngine::updateState(const QPaintEngineState& state)
{
    // The painter reports only what has changed, so the last pen and brush are kept until their
    // dirty flags appear again.
    if (state.state() & QPaintEngine::DirtyPen)
        pen = state.pen();
    if (state.state() & QPaintEngine::DirtyBrush)
        brush = state.brush();
}

void RecordingEngine::drawEllipse(const QRectF& r)
{
    calls << "ellipse";
    ellipses << r;
    pens << pen;
    brushes << brush;
}

void RecordingEngine::drawPath(const QPainterPath& path)
{
    calls << "path";
    paths << path;
    pens << pen;
}

void RecordingEngine::drawLines(const QLine* lines, int count)
{
    calls << "lines";
    for (int i = 0; i < count; ++i)
        intLines << lines[i];
    // One pen for the whole call, however many lines it adds to intLines.
    pens << pen;
    lineCount += count;
}

void RecordingEngine::drawLines(const QLineF* lines, int count)
{
    // Counted here because the base class passes the lines on to drawPolygon, which records them
    // as polylines and leaves lineCount alone.
    lineCount += count;
    // QPaintEngine's own handling: one polyline a line.
    QPaintEngine::drawLines(lines, count);
}

void RecordingEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    calls << (mode == PolylineMode ? "polyline" : "polygon");
    polygonModes << mode;
    polygons << QVector<QPointF>(points, points + count);
    pens << pen;
    brushes << brush;
}

void RecordingEngine::drawTextItem(const QPointF& p, const QTextItem& item)
{
    const QTransform& to = painter()->combinedTransform();
    // p is the left end of the baseline, so the box starts one ascent above it: p (10, 50), ascent
    // 12, descent 3 and width 40 give a box at (10, 38) of 40 x 15.
    const QRectF run(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    texts.push_back({item.text(), to.map(p), pen.color(), to.mapRect(run)});
}

QString RecordingEngine::joined() const
{
    QString all;
    for (const RecordedText& item : texts)
        all += item.text;
    // Spaces are dropped so that the result does not depend on how the text was spaced or split
    // into runs: "2 x" and "+ 1" give "2x+1".
    all.remove(QLatin1Char(' '));
    return all;
}

int RecordingDevice::metric(PaintDeviceMetric m) const
{
    // The device is a square of m_side pixels at a fixed 96 dpi, which keeps measurements
    // independent of the screen.
    switch (m) {
    case PdmWidth:
    case PdmHeight:
        return m_side;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace testsupport
