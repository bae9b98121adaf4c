#pragma once
// The leaf that draws a circle outline from its centre and radius (never filled).  Under a 3-D view or a
// basis map only the centre moves: a circle stays a circle of the same radius.
#include "figures/mgeometryelement.h"
#include "values/mpoint.h"

class MSimpleCircle : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MSimpleCircle)
public:
    static constexpr qint32 kVersion = 1;

    explicit MSimpleCircle(const CString& name = CString());
    MSimpleCircle(double cx, double cy, double radius, const CString& name = CString());
    MSimpleCircle(const MPoint& centre, double radius, const CString& name = CString());
    MSimpleCircle(const MSimpleCircle& other);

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
    // A circle thinner than its pen is drawn with the pen's half width as radius.
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    // inkBounds grows each side by half the style width.
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    qint32 orderingKey() const override;

    const MPoint& centre() const { return m_centre; }
    void setCentre(const MPoint& c) { m_centre = c; }
    double radius() const { return m_radius; }
    void setRadius(double r) { m_radius = r; }
    // Equal radius exactly, centres within the point tolerance.
    bool sameGeometry(const MSimpleCircle& other) const;

private:
    MPoint m_centre;
    double m_radius = 0.0;
};
