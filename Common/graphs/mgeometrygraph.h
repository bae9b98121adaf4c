#pragma once
// The coordinate plane drawn as a figure: a composite shape whose children are the axes, grid lines,
// tick labels, curves and points, each named so that later code can find it.  On top of the shape it
// keeps a window in whole graph units and a drawing size in layout units, and converts between them:
// the graph point (x, y) lies at the layout point (x * sx, y * sy) with sx = width / (xmax - xmin)
// and sy = height / (ymax - ymin); the graph origin is the shape's origin, y up.
//
// Code that must serve the recentred plane too converts only through the virtual operations below,
// never with the scale factors.  On an empty window (xmax <= xmin, ymax <= ymin) or without a size
// every scale is 0: conversions give 0, nothing is plotted, and no value is divided by zero.
#include "figures/mshape.h"
#include "foundation/text/cstring.h"

class MExpression;
class MLabel;
class MOrderedPair;
class MPoint;
class MPolyLine;
class MRealInterval;
class MVector;

class MGeometryGraph : public MShape
{
    KELBOR_DECLARE_SERIAL(MGeometryGraph)
public:
    static constexpr qint32 kSchema = 2;
    enum LabelStyle { PlainNumbers = 1, DegreeLabels = 2, PiMultiples = 3 };
    // Layout units a tick step must exceed on paper (about an eighth of an inch).
    static constexpr double kMinTickLength = 170.0;
    // More grid lines or tick labels per axis than this are not drawn: only a drawing far larger than
    // any page asks for them.
    static constexpr int kMaxTicksPerAxis = 2000;

    // An empty graph: window 0..0, size 0, names "x" and "y", label styles 1, no spacings.
    explicit MGeometryGraph(const CString& name = CString());
    // Window, then height before width; builds axes, grid and labels (buildAxes).
    MGeometryGraph(int xmin, int xmax, int ymin, int ymax, double height, double width, bool axisNames,
        bool grid, bool equalScale, bool tickLabels, const CString& name, int xLabelStyle = PlainNumbers,
        int yLabelStyle = PlainNumbers, bool wholeSteps = false);
    MGeometryGraph(const MGeometryGraph& other);
    MGeometryGraph& operator=(const MGeometryGraph& other);
    ~MGeometryGraph() override;

    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    // The shape record, then schema 2, width, height, the window and both axis names.  Label styles
    // and spacings are not stored.  A width or height that is negative or not finite is refused as
    // damaged data.
    void Serialize(CArchive& ar) override;

    // ---- Conversions (graph units <-> layout units) ----
    virtual void mapElementToGraph(MGeometryElement& e) const;
    virtual void mapElementToDrawing(MGeometryElement& e) const;
    // In place; returns p.
    virtual MPoint& pointToGraph(MPoint& p) const;
    virtual MPoint vectorToGraph(MVector& v) const;
    virtual MPoint& pointToDrawing(MPoint& p) const;
    // A new point; p is unchanged.
    virtual MPoint drawingPointOf(const MPoint& p) const;
    virtual MPoint vectorToDrawing(MVector& v) const;
    virtual double xToDrawing(double x) const;
    virtual double yToDrawing(double y) const;
    // Inclusive and exact; a coordinate that is not a number is outside.
    virtual bool containsXY(const double& x, const double& y) const;
    virtual bool containsPoint(const MPoint& p) const;

    // ---- Window and size ----
    // Store the values only; children already built stay as they are.
    void setWindowAndSize(int xmin, int xmax, int ymin, int ymax, double height, double width);
    void setWindow(int xmin, int xmax, int ymin, int ymax);
    void setSize(double height, double width);
    void getWindow(int& xmin, int& xmax, int& ymin, int& ymax) const;
    int xMin() const { return m_xmin; }
    int xMax() const { return m_xmax; }
    int yMin() const { return m_ymin; }
    int yMax() const { return m_ymax; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    // Layout units per graph unit; 0 on an empty window or without a size.
    double xScale() const;
    double yScale() const;
    int xLabelStyle() const { return m_xLabelStyle; }
    int yLabelStyle() const { return m_yLabelStyle; }
    const CString& xAxisName() const { return m_xAxisName; }
    const CString& yAxisName() const { return m_yAxisName; }
    // Used by the next buildAxes.
    void setXAxisName(const CString& name) { m_xAxisName = name; }
    void setYAxisName(const CString& name) { m_yAxisName = name; }
    double xGridSpacing() const { return m_xGridSpacing; }
    double yGridSpacing() const { return m_yGridSpacing; }
    double xFineSpacing() const { return m_xFineSpacing; }
    double yFineSpacing() const { return m_yFineSpacing; }
    // The fine spacing when one was chosen, else the whole one, else -1.
    double xTickSpacing() const;
    double yTickSpacing() const;
    // y is a whole multiple of the tick spacing (400 ulps); false without one.
    bool isOnYTick(double y) const;

    // ---- Axes, grid and tick labels (graphs/mgraphaxes.cpp) ----
    // Adds axes (child 0 and 1), axis names, grid lines and tick labels; calling it twice adds a
    // second set.
    void buildAxes(bool axisNames, bool grid, bool equalScale, bool tickLabels, int xLabelStyle,
        int yLabelStyle, bool wholeSteps);
    // The nice step for one axis: the smallest of the style's table that is longer than 170 layout
    // units on paper; out receives it exactly (pi/4, 1/10, 30).  1 for an unknown style or an axis
    // without extent (out unchanged then).
    static double tickSpacing(
        double drawingLength, double range, MExpression& out, int labelStyle, bool wholeSteps);
    // The label of k steps for the style: a decimal for styles 1 and 2 (with "°" for 2), exact for 3;
    // 7-point grey text, anchored at (0, 0).  valueText receives the linear text of its value.
    static MLabel tickLabel(const MExpression& step, int k, int labelStyle, CString* valueText);
    // Appends every x (y) tick label for the window; labels of steps of m * step skipping 0.
    void addAxisLabels(
        bool xAxis, double drawingLength, int windowMin, int windowMax, int labelStyle, bool wholeSteps);

    // ---- Editing by name (graphs/mgraphediting.cpp) ----
    // Child 0 (1) when its name contains "X-Axis" ("Y-Axis"), else null.
    MShape* findXAxis() const;
    MShape* findYAxis() const;
    void removeAxisArrowheads();
    // Labels named "... x = ..." move into the target, or are deleted when it is null.
    void takeXTickLabels(MShape* into);
    void takeYTickLabels(MShape* into);
    void takeXGridLines(MShape* into);
    // Horizontal grid lines grow by left at their first end and right at their second (layout units).
    void extendHorizontalGridLines(int left, int right);
    void removeFractionalXGridLines();
    void removeFractionalXTickLabels();

    // ---- Points (graphs/mgraphpoints.cpp) ----
    // The filled dot at p (graph units), appended; null outside the window.
    MGeometryElement* addPoint(const MPoint& p);
    // A near-white dot under a circle of the colour, appended as one unnamed shape; null outside.
    MShape* addOpenPoint(const MPoint& p, int colour);
    // Both coordinates evaluated as they are; null when either has no value or lies outside.
    MShape* addOpenPointAt(const MOrderedPair& p, int colour);
    // Both coordinates evaluated in the angle unit of the x axis's labels.
    MGeometryElement* plotPoint(const MOrderedPair& p);
    // Radians (91) when the chosen axis is labelled in multiples of pi, else degrees (90).
    void setAngleUnitFor(MExpression& e, bool xAxis) const;

    // ---- Curves (graphs/mcurveplot.cpp) ----
    // The graph of y = f(x) (functionOfX) or x = f(y): the "Curve" group inserted after the children
    // the graph had, jump marks after it, then holes and asymptotes when asked for.  Null when
    // nothing of the curve could be drawn.
    virtual MShape* plotExpression(MExpression f, int curveColour, int markColour, bool functionOfX,
        bool showHoles, bool showVerticalAsymptotes, bool showHorizontalAsymptote, double minStep,
        const MRealInterval* domain);
    // The curve alone, sampled every samplePitch layout units (at least minStep, 0.01 when minStep <= 0);
    // jump marks go straight into the graph.
    MShape* plotCurve(MExpression f, int curveColour, double samplePitch, bool functionOfX, double minStep,
        const MRealInterval* domain, bool marks, int markColour);
    // The line a x + b y = c: y = (c - a x) / b for b != 0, the vertical x = c / a for b = 0; null for
    // a = b = 0.  Mark colour 0xFF0000, no holes or asymptotes.
    MShape* plotLine(int a, int b, int c, int colour, double minStep, const MRealInterval* domain);
    // One sampling step that lands on the next multiple of the axis's nice value when it would jump
    // over one.
    void advanceSample(double& t, double& prevT, double step, bool xAxis) const;
    // The first window edge (x = xmin, x = xmax, y = ymax, y = ymin) that the segment crosses strictly.
    bool clipToWindowEdge(double x1, double y1, double x2, double y2, double& outX, double& outY) const;
    // Within margin layout units of a window edge.
    bool isNearWindowEdge(const MPoint& p, double margin) const;
    bool refineCurveStart(const MExpression& f, double t, double v, double& tOut, double& vOut, double width,
        bool functionOfX) const;
    void markJumpEnds(const MExpression& f, bool functionOfX, char variable, double t, double prevT,
        int colour, bool marks, bool jump, int leftMark, int rightMark, double hi);
    // The boundary look of a shaded inequality: arrowheads width 25, curves width 30 (dashed style 7).
    static void styleBoundary(MShape* arrowheads, MShape* curves, bool dashed);

    // ---- Discontinuities and asymptotes (graphs/mgraphdiscontinuities.cpp) ----
    // The "Discontinuities" group (dashed vertical asymptotes, then open circles at holes), not added
    // to the graph; null when nothing was drawn.
    MShape* plotDiscontinuities(const MExpression& f, int colour, bool functionOfX, bool showHoles,
        bool showVerticalAsymptotes, const MRealInterval* domain);
    // The dashed "Horizontal Asymptote" across the window, not added; null when there is none or it
    // lies outside.
    MShape* plotHorizontalAsymptote(const MExpression& f, int colour, bool functionOfX);

    // ---- Adding elements ----
    // Maps e from graph units with this class's scales (no recentring shift) and appends it.
    MGeometryElement* addInGraphUnits(MGeometryElement* e);

protected:
    // Window length in graph units as a double; 0 when the window is empty.
    double xRange() const;
    double yRange() const;
    // (xmax - xmin) / width, the inverse scale; 0 on an empty window or without a size.
    double xInverseScale() const;
    double yInverseScale() const;

private:
    void copyGraphFields(const MGeometryGraph& other);
    // The polyline of one finished piece: arrows, straightening, into the group or as a dot.
    void finishPiece(std::unique_ptr<MPolyLine> piece, MShape*& group, bool arrows);

    double m_width = 0.0;
    double m_height = 0.0;
    qint32 m_xmin = 0;
    qint32 m_xmax = 0;
    qint32 m_ymin = 0;
    qint32 m_ymax = 0;
    qint32 m_xLabelStyle = PlainNumbers;
    qint32 m_yLabelStyle = PlainNumbers;
    CString m_xAxisName;
    CString m_yAxisName;
    double m_xGridSpacing = -1.0;
    double m_yGridSpacing = -1.0;
    double m_xFineSpacing = -1.0;
    double m_yFineSpacing = -1.0;
};

// Element sorting on any shape tree (graphs/mshapesorting.cpp): every selected element of the tree,
// depth first, is detached and appended to into, or deleted when into is null.  Sub-shapes left empty
// stay.  The name tests are substring searches.
void takePolylines(MShape& tree, MShape* into);
void takePolygons(MShape& tree, MShape* into);
void takePointElements(MShape& tree, MShape* into);
void takeLabelsNamed(MShape& tree, const CString& text, bool caseSensitive, MShape* into);
void takeSegmentsNamed(MShape& tree, const CString& text, bool caseSensitive, MShape* into);
