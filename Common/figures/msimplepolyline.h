#pragma once
// The leaf that draws an open broken line: sampled graph curves, boundaries of shaded regions, spirals.
// The device points of the last paint are kept and only grow, since curves are repainted at every zoom.
#include "figures/mpointlistelement.h"

#include <QPointF>

#include <vector>

class MSimplePolyLine : public MPointListElement
{
    KELBOR_DECLARE_SERIAL(MSimplePolyLine)
public:
    explicit MSimplePolyLine(const CString& name = CString());
    // The copy starts with an empty paint cache.
    MSimplePolyLine(const MSimplePolyLine& other);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

    // Paints only with more than one point.
    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;

    void appendPoint(const MPoint& p) { m_points.push_back(p); }
    bool firstPoint(MVector& out) const;
    bool lastPoint(MVector& out) const;
    // Drops the inner points where the line turns by less than 180 - threshold degrees (the angle at the
    // point is above the threshold), testing each against the last point kept; the ends always stay.
    void removeStraightVertices(double thresholdDegrees);
    bool sameGeometry(const MSimplePolyLine& other) const;
    // Entries of the paint cache (for tests and measurements).
    int paintCacheCapacity() const { return int(m_cache.size()); }

private:
    mutable std::vector<QPointF> m_cache;
};
