#pragma once
// The leaf that draws a circular arc counter-clockwise from a start angle to an end angle (degrees):
// angle marks and arc figures.  The angles are always kept canonical: start in (-180, 180], end in
// [start, start + 360).
#include "figures/mgeometryelement.h"
#include "values/mpoint.h"

#include <memory>

class MSimpleArc : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MSimpleArc)
public:
    static constexpr qint32 kVersion = 1;
    enum class Span {
        // Counter-clockwise from start to end, as given.
        AsGiven,
        // The part of at most a half turn between the two angles.
        AtMostHalfTurn,
    };

    explicit MSimpleArc(const CString& name = CString());
    static std::unique_ptr<MSimpleArc> create(const MPoint& centre, double radius, double startDegrees,
        double endDegrees, Span span, const CString& name = CString());
    MSimpleArc(const MSimpleArc& other);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

    void scale(double factor) override;
    void rotate(const MPoint& centre, double degrees) override;
    using MGeometryElement::translate;
    void translate(double dx, double dy) override;
    void reflect(const MSimpleLineSegment& mirror) override;
    // Centre and end points are projected; the radius becomes their mean distance.
    void rotate3D(double z, double angleX, double angleY) override;
    // Centre and end points are mapped; the radius becomes their mean distance.
    void mapToBasis(const MVector& u, const MVector& v) override;
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    // Sampled every degree from the start; the end point counts only after a whole number of degrees.
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    qint32 orderingKey() const override;

    const MPoint& centre() const { return m_centre; }
    double radius() const { return m_radius; }
    double startAngle() const { return m_start; }
    double endAngle() const { return m_end; }
    // Sets and brings them into canonical form.
    void setAngles(double startDegrees, double endDegrees);
    void endPoints(MPoint& atStart, MPoint& atEnd) const;
    // The rest of the circle: start and end exchanged.
    void reverse();
    // Equal angles exactly and centres within the point tolerance; the radius is not compared, so
    // concentric marks of one angle count as the same.
    bool sameGeometry(const MSimpleArc& other) const;

private:
    // The bool after the name is easy to confuse with the arc figure's order; callers use create.
    MSimpleArc(const MPoint& centre, double radius, double startDegrees, double endDegrees,
        const CString& name, bool atMostHalfTurn);
    // Centre and end points through the map; the angles are exchanged when it reverses orientation.
    template <class Map> void remap(Map map, bool reversesOrientation);

    MPoint m_centre;
    double m_radius = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
};
