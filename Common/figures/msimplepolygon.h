#pragma once
// The leaf that draws a closed polygon (no repeated first point), filled by the odd-even rule when asked:
// figure faces, arrowheads, shaded regions.
#include "figures/mpointlistelement.h"

#include <memory>

class MSimplePolygon : public MPointListElement
{
    KELBOR_DECLARE_SERIAL(MSimplePolygon)
public:
    explicit MSimplePolygon(bool filled = false, const CString& name = CString());
    // n vertices from the origin, sides of length sideLength walked clockwise on the page; none for n <= 0.
    static std::unique_ptr<MSimplePolygon> regular(
        int vertexCount, double sideLength, bool filled = false, const CString& name = CString());
    MSimplePolygon(const MSimplePolygon& other);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

    // Paints only with more than two points.
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    // Of vertices rounded to whole units (copies: the polygon is not changed); complemented when filled.
    qint32 orderingKey() const override;

    bool isFilled() const { return m_filled; }
    void setFilled(bool filled) { m_filled = filled; }
    void addPoint(const MPoint& p) { m_points.push_back(p); }
    void addPoint(double x, double y) { m_points.emplace_back(x, y); }
    // False (out untouched) for an index out of range.
    bool pointAt(int index, MVector& out) const;
    // Same count, and every point equal to some point of the other in any order; filling not compared.
    bool sameGeometry(const MSimplePolygon& other) const;

private:
    // An int and a double before the flag: easy to mistake for the other constructor; callers use regular.
    MSimplePolygon(int vertexCount, double sideLength, bool filled, const CString& name);

    bool m_filled = false;
};
