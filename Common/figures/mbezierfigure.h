#pragma once
// The figure of a free curve: its first child is the chain of cubic pieces, further children are the
// parts added to it (arrowheads, the control-point display, labels).  Built from the name n it is
// n + " Group", the curve n.  Labels at its on-curve points are made in the plane-figure layer
// (planefigures/mcurvelabels.h) from anchorLabelDirection.
//
// Lengths are layout units (twips), y up.
#include "figures/mshape.h"

class MPoint;
class MSimpleBezierFigure;
class MSimplePolygon;

class MBezierFigure : public MShape
{
    KELBOR_DECLARE_SERIAL(MBezierFigure)
public:
    static constexpr qint32 kVersion = 1;

    // An empty curve.
    explicit MBezierFigure(const CString& name = CString());
    MBezierFigure(const MBezierFigure& other) = default;
    // assignShape on an unnamed figure.
    explicit MBezierFigure(const MShape& other);
    // Becomes a deep copy of the shape, its name too; child 0 is then the curve (none when child 0
    // is no curve).
    void assignShape(const MShape& other);

    // A stored child 0 that is not a curve is refused (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Child 0 when it is a curve; null on a figure without one.
    MSimpleBezierFigure* curve() const;
    // On an empty curve all four points; otherwise the controls and the end after its last point.
    // Nothing without a curve.
    void addCurve(const MPoint& start, const MPoint& c1, const MPoint& c2, const MPoint& end);
    void continueCurve(const MPoint& c1, const MPoint& c2, const MPoint& end);
    // Deletes every point of the curve.
    void clear();
    // 0 without a curve.
    int pieceCount() const;

    // Barbed arrowheads at the ends, pointing along the curve's travel ("N Start Arrow", "N End Arrow").
    // Null without a whole piece.
    MSimplePolygon* addStartArrow(double size);
    MSimplePolygon* addEndArrow(double size);
    // Both; returns the end arrow.
    MSimplePolygon* addEndArrows(double size);
    // Dots on the on-curve points, green dots on the controls and green dashed arms between them.
    void showControlPoints();

    // The direction in which a label at on-curve point index (0-based) keeps clear of the curve: away
    // from the bend, or across a straight run.  False for an index that is not an on-curve point.
    bool anchorLabelDirection(int index, MPoint& anchor, MVector& direction) const;
    // Number of on-curve points; 0 without a curve.
    int anchorCount() const;
};
