#pragma once
// The leaf that marks a point with a filled dot.  The dot's diameter is the style width (72 twips,
// 0.05 inch, by default) and never follows the line weight or a scaling.
#include "figures/mgeometryelement.h"
#include "values/mpoint.h"

class MPointElement : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(MPointElement)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kDefaultDiameter = 72;

    explicit MPointElement(const CString& name = CString());
    MPointElement(double x, double y, const CString& name = CString());
    MPointElement(const MPoint& p, const CString& name = CString());
    MPointElement(const MPointElement& other);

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
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    qint32 orderingKey() const override;

    MPoint position() const { return m_point; }
    void setPosition(const MPoint& p) { m_point = p; }
    bool sameGeometry(const MPointElement& other) const { return m_point == other.m_point; }

private:
    // (w - 1) / 2 of the style width w, negative widths taken as 0.
    qint64 halfExtent() const;

    MPoint m_point;
};
