#pragma once
// The axis-parallel conic A x^2 + B x + C y^2 + D y + E + F x y = 0 with exact coefficients, the base of
// the parabola, hyperbola, ellipse and circle.  Documents hold conics by class name; apart from the
// parabola's constructions, loading is the only way coefficients get in.
//
// The cross term F is stored, loaded and reset, but every formula treats the conic as axis-parallel
// and never reads it.
//
// Numeric decisions (validity, windows, drawing) evaluate the exact coefficients to doubles; the
// equations and eccentricities stay exact.  A coefficient that does not evaluate to a finite number
// (a variable, an overflow) makes the conic invalid, so nothing numeric runs on it.
//
// A conic draws into a coordinate plane (MGeometryGraph) through the plane's window, taken in the
// coordinates the plane converts from, and the plane's own conversion to layout units; so on a
// recentred plane both carry its shift.  The graphs a conic builds belong to the caller and do not
// depend on it.
#include "expression/mexpression.h"
#include "figures/mshape.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"

#include <functional>
#include <memory>

class CArchive;
class MElementStyle;
class MEquation;
class MGeometryGraph;

// The visible window of a coordinate plane, in graph units, and the conversion of an element built in
// graph units to the plane's layout units (twips); without a conversion the curve stays in graph units.
struct MConicCanvas
{
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;
    std::function<void(MGeometryElement&)> toLayout;
};

// A drawn curve, converted by the canvas; empty when nothing could be drawn.
struct MConicDrawing
{
    std::unique_ptr<MShape> shape;
};

// An automatic window in whole graph units.
struct MConicWindow
{
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    bool operator==(const MConicWindow& o) const
    {
        return xmin == o.xmin && xmax == o.xmax && ymin == o.ymin && ymax == o.ymax;
    }
};

class MConicSection : public CObject
{
public:
    static constexpr qint32 kSchema = 2; // the cross term came with schema 2
    static constexpr qint32 kClassVersion = 1; // the int32 each subclass stores after the base
    // Colour 0x00BBGGRR (pure blue) and width in twips of every conic curve.
    static constexpr int kCurveColour = 0xFF0000;
    static constexpr int kCurveWidth = 20;

    MConicSection();
    MConicSection(const MConicSection&) = default;
    MConicSection& operator=(const MConicSection&) = default;
    ~MConicSection() override;

    // int32 schema 2, then A, B, C, D, E, F as expression records.  Loading schema 1 reads five and
    // sets F to 0; a newer schema raises the future-version error, one below 1 the damaged-data error.
    // Nothing changes when loading fails.
    void Serialize(CArchive& ar) override;

    // Compact fingerprint, not unique: round(1e5 A + 100 B), round(1e5 C + 100 D), round(1000 E).  A
    // coefficient without a value counts as 0.
    virtual void numericKey(int& k1, int& k2, int& k3) const;
    virtual bool isValid() const = 0;
    // The characteristic part of the curve, with the class's margin, lies in the square -half..half.
    virtual bool fitsInWindow(int half) const = 0;
    virtual CString conicName() const = 0;
    // The class's standard form; 0 = 0 for an invalid conic.
    virtual void standardEquation(MEquation& out) const = 0;
    virtual MExpression eccentricity() const = 0;

    // ---- Graphs ----
    // buildGraph on the square -half..half, height and width size.
    std::unique_ptr<MGeometryGraph> graphInSquareWindow(int half, double size) const;
    // A new coordinate plane with its axes, grid and labels (unnamed, plain number labels) and the
    // curve drawn into it; null, with no graph left behind, when the curve cannot be drawn there.
    std::unique_ptr<MGeometryGraph> buildGraph(int xmin, int xmax, int ymin, int ymax, double height,
        double width, bool axisNames, bool grid, bool equalScale, bool tickLabels) const;
    // Adds the curve to the graph as one element, which the graph owns, and returns it; null (nothing
    // added) for a null graph, an invalid conic or a curve the window cannot show.
    MGeometryElement* drawInto(MGeometryGraph* graph) const;
    // A graph of height and width size around the curve (automaticWindow), all options on; null when
    // the conic is invalid or cannot be drawn there.
    std::unique_ptr<MGeometryGraph> autoGraph(double size) const;

    // The window autoGraph uses: the class's bounds, floored and ceiled, then made to hold the origin
    // and nearly square.  False for an invalid conic.
    bool automaticWindow(MConicWindow& out) const;
    // The shared last steps: floor and ceiling of real bounds, then balanceWindowRanges.  False for a
    // bound that is not finite.
    static bool windowAround(double xlo, double xhi, double ylo, double yhi, MConicWindow& out);
    // The curve in the canvas, or an empty drawing when the conic is invalid or the class's drawing
    // condition fails (the curve must show its characteristic part whole).
    virtual MConicDrawing drawCurve(const MConicCanvas& canvas) const = 0;

    const MExpression& coefX2() const { return m_coefX2; }
    const MExpression& coefX() const { return m_coefX; }
    const MExpression& coefY2() const { return m_coefY2; }
    const MExpression& coefY() const { return m_coefY; }
    const MExpression& coefConst() const { return m_coefConst; }
    const MExpression& coefXY() const { return m_coefXY; }

    // The drawing style shared by all conics.
    static void applyCurveStyle(MElementStyle& style);

protected:
    // A, B, C, D, E and then F to the integer 0.
    void resetCoefficients();
    // The subclass's own int32 after the base record: 1, or a newer one refused.
    static void serializeClassVersion(CArchive& ar);
    // The five coefficients read by every formula, as finite doubles; false when one has no value.
    // Evaluated once and kept: curve tracing asks for them at every point.
    bool coefficientValues(double& a, double& b, double& c, double& d, double& e) const;
    // Forgets the kept values; every change of the coefficients calls it.
    void coefficientsChanged() { m_valueState = 0; }
    // Real bounds of the automatic window; false when there is none (invalid conic).
    virtual bool automaticBounds(double& xlo, double& xhi, double& ylo, double& yhi) const = 0;

    MExpression m_coefX2;
    MExpression m_coefX;
    MExpression m_coefY2;
    MExpression m_coefY;
    MExpression m_coefConst;
    MExpression m_coefXY;

private:
    mutable double m_values[5] = {0, 0, 0, 0, 0};
    mutable int m_valueState = 0; // 0 not evaluated, 1 all finite, -1 one has no value

    friend class MConicTestAccess;
};

// Helpers shared by the conic classes.
namespace conic {
// The parsed variable "x" or "y".
MExpression variable(const char* letter);
// A copy simplified to the expanded form.
MExpression expanded(const MExpression& e);
// The value of e when it evaluates to a finite double.
bool valueOf(const MExpression& e, double& out);
// The square root node of e (index 2).
MExpression squareRoot(const MExpression& e);
// x^2 when shift simplifies to 0, else (x + shift)^2; the same with "y".
MExpression shiftedSquare(const char* letter, const MExpression& shift);
// The unary minus of the integer 1.
MExpression minusOne();
} // namespace conic
