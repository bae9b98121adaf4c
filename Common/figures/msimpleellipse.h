#pragma once
// The leaf that draws an ellipse as a closed path of four cubic Bezier quarters (13 control points, the
// last equal to the first), so that every transform, the 3-D view of solids included, works point by
// point.  P0, P3, P6 and P9 are the on-curve ends of the axes; the path starts at the left end and runs
// over the top first.
#include "figures/mgeometryelement.h"
#include "values/mpoint.h"

#include <array>
#include <memory>

class MSimpleEllipse : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MSimpleEllipse)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kPointCount = 13;
    // Half of the quarter-circle Bezier constant 4 (sqrt 2 - 1) / 3: the axes here are full lengths.
    static constexpr double kQuarterArm = 0.2761423749153967;

    explicit MSimpleEllipse(const CString& name = CString());
    // Axis-parallel, width along x and height along y, both full lengths.
    static std::unique_ptr<MSimpleEllipse> create(
        const MPoint& centre, double width, double height, const CString& name = CString());
    MSimpleEllipse(const MSimpleEllipse& other);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

    void scale(double factor) override;
    void rotate(const MPoint& centre, double degrees) override;
    using MGeometryElement::translate;
    void translate(double dx, double dy) override;
    void reflect(const MSimpleLineSegment& mirror) override;
    void rotate3D(double z, double angleX, double angleY) override;
    void mapToBasis(const MVector& u, const MVector& v) override;
    // Stroked as a path; while exporting, circles and axis-parallel ellipses are drawn as true ellipses.
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    // The four quarters sampled at 100 steps each; inkBounds grows each side by half the style width.
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    qint32 orderingKey() const override;

    const MPoint& pointAt(int index) const { return m_points[size_t(index)]; }
    void setPointAt(int index, const MPoint& p) { m_points[size_t(index)] = p; }
    // The average of the four axis ends.
    MPoint centre() const;
    // |P0 P6| and |P3 P9|: the axes as built, whatever the element was turned to since.
    double horizontalAxisLength() const;
    double verticalAxisLength() const;
    // P9 as the path stands now: the lowest point as built, wherever transforms have taken it since.
    MPoint bottomPoint() const { return m_points[9]; }
    bool sameGeometry(const MSimpleEllipse& other) const;
    // The point of one quarter (1 upper right, 2 upper left, 3 lower left, 4 lower right, as built) whose
    // tangent passes through from.  False for another quadrant or when no point is within the tolerance;
    // the best point and its residual are still given.
    bool tangentPoint(int quadrant, const MPoint& from, MVector* outPoint, double* outResidual) const;

private:
    // Height before width, as the stored figures were built; callers use create.
    MSimpleEllipse(const MPoint& centre, double height, double width, const CString& name);

    std::array<MPoint, kPointCount> m_points;
};
