#pragma once
// The parabola with its axis parallel to the y axis ("vertical": y is a quadratic in x) or to the x
// axis ("horizontal": x is a quadratic in y).  It can be fitted through three points or built from its
// vertex and one more point, and writes itself in vertex form (its standard form) and explicit form.
//
// Valid only as a true parabola: A != 0, C = 0 and D != 0 (vertical), or C != 0, A = 0 and B != 0
// (horizontal); the formulas divide by D or B, and a conic with both squares is no parabola.
#include "graphs/mconicsection.h"

class MOrderedPair;
class MPoint;

class MParabola : public MConicSection
{
    KELBOR_DECLARE_SERIAL(MParabola)
public:
    MParabola();

    // The base record, then int32 1.
    void Serialize(CArchive& ar) override;

    bool isValid() const override;
    bool isVertical() const;
    // The leading coefficient (-A)/D is above 0; false when A or D is 0 or it has no value.
    bool opensUpward() const;
    // (-C)/B is above 0; false when C or B is 0 or it has no value.
    bool opensRightward() const;
    // -(A x^2 + B x + E) / D and -(C y^2 + D y + E) / B with the coefficients' values.
    double yAt(double x) const;
    double xAt(double y) const;
    // The real roots; nothing written for an invalid parabola or when there is none.
    void xValuesAtY(double y, double& x1, double& x2) const;
    void yValuesAtX(double x, double& y1, double& y2) const;

    // The exact vertex; (0, 0) when invalid.
    void vertex(MOrderedPair& out) const;
    // (h, k + 1/4a) or (h + 1/4a, k); (0, 0) when invalid.
    void focus(MOrderedPair& out) const;
    // y = k - 1/4a or x = h - 1/4a; 0 = 0 when invalid.
    void directrix(MEquation& out) const;
    // y = a (x - h)^2 + k or x = a (y - k)^2 + h.
    void standardEquation(MEquation& out) const override;
    // y = a x^2 + b x + c or x = a y^2 + b y + c.
    void explicitEquation(MEquation& out) const;

    // The vertical parabola y = a x^2 + b x + c through the three points, by Cramer's rule; false
    // (nothing changed) when their x values do not give three distinct columns.
    bool fitThroughPoints(const MPoint& p1, const MPoint& p2, const MPoint& p3);
    // Through the vertex, the point and the point mirrored in the axis; false when the point lies on
    // the axis.
    bool setFromVertexAndPoint(const MPoint& vertexPoint, const MPoint& point);

    CString conicName() const override { return "Parabola"; }
    // 1, valid or not.
    MExpression eccentricity() const override;
    // Vertex in the square, two units either side of it, and the curve there.
    bool fitsInWindow(int half) const override;
    // One cubic piece from edge to edge through the vertex, which must lie in the window.
    MConicDrawing drawCurve(const MConicCanvas& canvas) const override;

protected:
    bool automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const override;

private:
    // The leading coefficient (-A)/D or (-C)/B, exact.
    MExpression leadingCoefficient() const;
    bool vertexValues(double& vx, double& vy) const;
};
