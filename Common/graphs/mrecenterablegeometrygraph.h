#pragma once
// A coordinate plane for data far from 0: for each axis whose data lie entirely on one side of 0 the
// origin moves, the window shows only the data range (padded and aligned to the tick spacing) and the
// axis numbers show the real values.  Points and curves are still given in real data coordinates:
// every conversion and window test adds the shift, so a data point (x, y) lies at the graph point
// (x + x0, y + y0).  An axis drawn without its zero is a plain grey line.
//
// It has no stored record of its own: it is stored, and loads back, as a plain MGeometryGraph with
// its drawn children.
#include "graphs/mgeometrygraph.h"

class MRecenterableGeometryGraph : public MGeometryGraph
{
public:
    // Trial windows are chosen again until the spacing settles; it settles in two or three rounds.
    static constexpr int kMaxWindowRounds = 20;

    MRecenterableGeometryGraph(double xDataMin, double xDataMax, double yDataMin, double yDataMax,
        double height, double width, bool axisNames, bool grid, bool equalScale, bool tickLabels,
        const CString& name, int xLabelStyle = PlainNumbers, int yLabelStyle = PlainNumbers,
        bool wholeSteps = false);
    MRecenterableGeometryGraph(const MRecenterableGeometryGraph& other) = default;

    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Chooses window and shift, then builds axes, grid and labels with real values.
    void chooseWindow(bool axisNames, bool grid, bool equalScale, bool tickLabels, int xLabelStyle,
        int yLabelStyle, bool wholeSteps);
    // The tick labels of a shifted axis, showing the real values from low to high.
    void relabelXAxis(double low, double high);
    void relabelYAxis(double low, double high);

    double xShift() const { return m_x0; }
    double yShift() const { return m_y0; }

    void mapElementToGraph(MGeometryElement& e) const override;
    void mapElementToDrawing(MGeometryElement& e) const override;
    MPoint& pointToGraph(MPoint& p) const override;
    MPoint vectorToGraph(MVector& v) const override;
    MPoint& pointToDrawing(MPoint& p) const override;
    MPoint drawingPointOf(const MPoint& p) const override;
    MPoint vectorToDrawing(MVector& v) const override;
    // Positions, not lengths: the shift is added.
    double xToDrawing(double x) const override;
    double yToDrawing(double y) const override;
    bool containsXY(const double& x, const double& y) const override;
    bool containsPoint(const MPoint& p) const override;
    // The function moved by the shift and plotted on the unshifted plane; the caller's domain is not
    // changed.
    MShape* plotExpression(MExpression f, int curveColour, int markColour, bool functionOfX, bool showHoles,
        bool showVerticalAsymptotes, bool showHorizontalAsymptote, double minStep,
        const MRealInterval* domain) override;

private:
    // The window [lowOut, highOut] and shift of one axis; the other axis's window is given for the
    // trial graphs.
    void chooseAxis(bool xAxis, int otherMin, int otherMax, bool grid, bool equalScale, bool wholeSteps,
        int& lowOut, int& highOut, double& shift) const;
    void relabelAxis(bool xAxis, double low, double high);

    double m_xDataMin;
    double m_xDataMax;
    double m_yDataMin;
    double m_yDataMax;
    double m_x0 = 0.0;
    double m_y0 = 0.0;
    bool m_wholeSteps = false;
};
