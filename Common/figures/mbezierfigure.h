#pragma once
// The figure of a free curve: its first child is the chain of cubic pieces, further children are the
// parts added to it.  Built from the name n it is n + " Group", the curve n.
//
// Lengths are layout units (twips), y up.
#include "figures/mshape.h"

class MPoint;
class MSimpleBezierFigure;

class MBezierFigure : public MShape
{
    KELBOR_DECLARE_SERIAL(MBezierFigure)
public:
    static constexpr qint32 kVersion = 1;

    // An empty curve.
    explicit MBezierFigure(const CString& name = CString());

    void Serialize(CArchive& ar) override;

    // Child 0 when it is a curve; null on a figure without one.
    MSimpleBezierFigure* curve() const { return m_curve; }
    // On an empty curve all four points; otherwise the controls and the end after its last point.
    // Nothing without a curve.
    void addCurve(const MPoint& start, const MPoint& c1, const MPoint& c2, const MPoint& end);
    // 0 without a curve.
    int pieceCount() const;

private:
    // Not owned: child 0 of the list.
    MSimpleBezierFigure* m_curve = nullptr;
};
