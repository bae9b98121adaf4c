#pragma once
// The leaf that draws a path of cubic Bezier pieces: a start point, then for each piece two control
// points and its end, 1 + 3k points in all.  A list whose count leaves 2 over a multiple of 3 is read
// without its last point (the usable points).  Only whole pieces are drawn and bounded; a list too short
// for one piece is bounded by its points.
#include "figures/mpointlistelement.h"

class MSimpleBezierFigure : public MPointListElement
{
    KELBOR_DECLARE_SERIAL(MSimpleBezierFigure)
public:
    explicit MSimpleBezierFigure(const CString& name = CString());
    MSimpleBezierFigure(const MSimpleBezierFigure& other);

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    bool sameLeafAs(const MGeometryElement& other) const override { return sameLeafOfClass(*this, other); }

    MIntPoint paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const override;
    // Each piece sampled at 100 steps.
    bool bounds(int originX, int originY, int* left, int* right, int* bottom, int* top,
        bool inkBounds) const override;
    // The usable count plus twice the key of the bounding rectangle.
    qint32 orderingKey() const override;

    // On an empty list all four; otherwise c1, c2 and end after the current last point (start unused).
    void addCurve(const MPoint& start, const MPoint& c1, const MPoint& c2, const MPoint& end);
    // Nothing on an empty list.
    void continueCurve(const MPoint& c1, const MPoint& c2, const MPoint& end);
    // Fits a piece from start to end through mid (at t, or by chord length) with the given directions of
    // travel and adds it; when no such piece exists a straight cubic along the chord is added instead, so
    // nothing unfitted ever enters the path.  True when the fitted piece was added.
    bool addFittedCurve(const MPoint& start, const MVector& startTangent, const MPoint& mid,
        const MVector& endTangent, const MPoint& end, double t = -1);

    int usablePointCount() const;
    // On-curve points.
    int anchorCount() const { return (usablePointCount() + 2) / 3; }
    int pieceCount() const { return (usablePointCount() - 1) / 3; }
    // (0, 0) outside the usable points.
    MPoint pointAt(int index) const;
    MPoint firstPoint() const { return pointAt(0); }
    std::vector<MPoint> usablePoints() const;
    // Usable points pairwise equal in the same or the reverse order.
    bool sameGeometry(const MSimpleBezierFigure& other) const;
};
