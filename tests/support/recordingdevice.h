#pragma once
// A paint device whose engine records the primitive calls that reach it: the figure and layout
// tests check what is asked of the platform, not the pixels it makes of it.
#include <QBrush>
#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QStringList>
#include <QVector>

#include <vector>

namespace testsupport {

struct RecordedText
{
    QString text;
    QPointF position; // device coordinates, y down
    QColor colour;
    // The run from its ascent to its descent, device coordinates.
    QRectF box;
};

// Calls not overridden here reach the recorded ones through QPaintEngine's own fallbacks (an
// integer ellipse or polygon as its floating-point form, a floating-point line as a polyline).
// Text is recorded as runs only, never as the outlines of its glyphs.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine();
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    Type type() const override { return QPaintEngine::User; }
    void drawEllipse(const QRectF& r) override;
    void drawPath(const QPainterPath& path) override;
    void drawLines(const QLine* lines, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;

    // Every text run joined, spaces left out.
    QString joined() const;

    // One name a primitive call, in order: "ellipse", "path", "lines", "polyline" or "polygon".
    QStringList calls;
    QVector<QRectF> ellipses;
    QVector<QPainterPath> paths;
    QVector<QLine> intLines;
    QVector<QVector<QPointF>> polygons;
    QVector<int> polygonModes;
    // The pen of every call above but text, and the brush of every ellipse and polygon.
    QVector<QPen> pens;
    QVector<QBrush> brushes;
    std::vector<RecordedText> texts;
    // Lines of either kind, counted one by one.
    int lineCount = 0;
    QPen pen;
    QBrush brush;
};

// side x side pixels at 96 dpi.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int side = 1000)
        : m_side(side)
    {
    }
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override;

    mutable RecordingEngine engine;

private:
    int m_side;
};

} // namespace testsupport
