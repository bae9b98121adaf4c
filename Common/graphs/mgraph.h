#pragma once
// The printable coordinate-plane graph: a window with whole-number bounds, a plot size in inches and
// the curves, vertical lines and points it plots.  It keeps no drawn elements: it paints itself with a
// QPainter from these (mgraphpainting.cpp), in layout units (twips) on a painter whose y axis points
// up, the origin handed in being the top-left corner of its box.
//
// A graph paints only when its window holds the origin on both axes, xmin < xmax, ymin < ymax and its
// size is positive, finite and at most kMaxInches; any other graph measures 0 x 0 and paints nothing.
// The constructors, setters and loading accept any values, so a damaged file still loads.
#include "foundation/objects/cobject.h"
#include "graphs/mgraphfeature.h"
#include "values/mprintable.h"

#include <memory>
#include <vector>

class CArchive;
class MLinearEquation;
class QPainterPath;

class MGraph : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MGraph)
public:
    static constexpr qint32 kVersion = 1;
    // Larger than any page; keeps every layout value inside the int range.
    static constexpr double kMaxInches = 100.0;
    static constexpr qint32 kDefaultShadeColour = 0xDCDCDC;
    static constexpr qint32 kAnswerShadeColour = 0xC8C8FF;

    MGraph();
    // Height before width.
    MGraph(int xmin, int xmax, int ymin, int ymax, double heightInches, double widthInches);
    MGraph(const MGraph& other);
    MGraph& operator=(const MGraph& other);
    ~MGraph() override;

    int xmin() const { return m_xmin; }
    int xmax() const { return m_xmax; }
    int ymin() const { return m_ymin; }
    int ymax() const { return m_ymax; }
    double heightInches() const { return m_height; }
    double widthInches() const { return m_width; }
    void setWindow(int xmin, int xmax, int ymin, int ymax);
    void setSize(double heightInches, double widthInches);
    bool showGrid() const { return m_showGrid; }
    bool showNumbers() const { return m_showNumbers; }
    void setShowGrid(bool on) { m_showGrid = on; }
    void setShowNumbers(bool on) { m_showNumbers = on; }
    bool answerColouring() const { return m_answerColouring; }
    int shadeColour() const { return m_shadeColour; }
    void setShadeColour(int colour) { m_shadeColour = colour; }

    const std::vector<std::unique_ptr<MGraphFunction>>& functions() const { return m_functions; }
    const std::vector<std::unique_ptr<MVerticalLine>>& verticalLines() const { return m_verticalLines; }
    const std::vector<std::unique_ptr<MGraphPoint>>& points() const { return m_points; }

    // Each stores a copy.
    void addFunction(const MGraphFunction& f);
    void addVerticalLine(const MVerticalLine& line);
    void addPoint(const MGraphPoint& point);
    // The line as a curve (B != 0) or a vertical line (B = 0); a "line" with A = B = 0 has no points
    // and adds nothing.
    void addLinearEquation(const MLinearEquation& line);
    void deleteFeatures();
    // Replaces the features by copies of the other's and takes its shade colour; window, size and
    // flags stay.
    void copyFeaturesFrom(const MGraph& other);
    // Each list of the same length and every feature here matched by one there (not the reverse).
    bool sameFeatures(const MGraph& other) const;

    // Switching it on recolours the features once (applyAnswerColours); switching it off recolours
    // nothing.
    void setAnswerColouring(bool on);
    void applyAnswerColours();

    // ---- Layout and painting (mgraphpainting.cpp) ----
    // The integer layout of one paint: box, plot edges, tick steps, first and last ticks, axes.
    // Layout units with y up; divisions truncate toward zero.
    struct PlotFrame
    {
        qint64 ox = 0, oy = 0;
        qint64 wTw = 0, hTw = 0, w = 0, h = 0;
        qint64 left = 0, right = 0, top = 0, bottom = 0;
        qint64 rangeX = 1, rangeY = 1;
        int xStep = 1, yStep = 1;
        qint64 xFirst = 0, xLast = 0, yFirst = 0, yLast = 0;
        qint64 yAxisX = 0, xAxisY = 0;

        qint64 X(qint64 v, qint64 xmin) const { return left + (v - xmin) * wTw / rangeX; }
        qint64 Y(qint64 v, qint64 ymin) const { return bottom + (v - ymin) * hTw / rangeY; }
    };
    // Only for a graph that can paint.
    PlotFrame plotFrame(const MIntPoint& origin) const;
    // The window and size can be painted.
    bool canPaint() const;
    void tickSteps(int& xStep, int& yStep) const;
    // Measures and, unless measureOnly, paints; the box is (width, height), (0, 0) when it cannot
    // paint.  The origin is not moved.
    MIntPoint paintGraph(QPainter* painter, const MIntPoint& origin, bool measureOnly) const;
    QPen gridPen() const;

    // Printable side: the box is (w, h, depth h), the graph hangs below the baseline.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;

    // Version 1: window, height, width, both flags, then the three lists.
    void Serialize(CArchive& ar) override;

private:
    using Frame = PlotFrame;
    bool paintFunctions(QPainter* painter, const Frame& f, QPainterPath& region, bool shadeOnly) const;
    bool paintVerticalLines(QPainter* painter, const Frame& f, QPainterPath& region, bool shadeOnly) const;
    void paintGrid(QPainter* painter, const Frame& f) const;
    void paintAxes(QPainter* painter, const Frame& f) const;
    void paintNumbers(QPainter* painter, const Frame& f) const;
    void paintPoints(QPainter* painter, const Frame& f) const;

    qint32 m_xmin = -5;
    qint32 m_xmax = 5;
    qint32 m_ymin = -5;
    qint32 m_ymax = 5;
    double m_height = 3.0;
    double m_width = 3.0;
    std::vector<std::unique_ptr<MGraphFunction>> m_functions;
    std::vector<std::unique_ptr<MVerticalLine>> m_verticalLines;
    std::vector<std::unique_ptr<MGraphPoint>> m_points;
    bool m_showGrid = true;
    bool m_showNumbers = true;
    bool m_answerColouring = false;
    qint32 m_shadeColour = kDefaultShadeColour;
};

// The tick step of a range drawn over a length: the smallest of 10^i / 5, 10^i / 2 and 10^i (at least
// 1) whose ticks are far enough apart (0.12 inch).  The number line uses the same rule.  A range or
// length that is not positive gives 1.
int printableTickStep(double lengthInches, qint64 range);
