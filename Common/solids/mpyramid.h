#pragma once
// A pyramid over any polygon base in the solids' tilted view.  Child 0 is the drawn base ("N Base"),
// child i the lateral edge from base vertex i to the apex ("N Edge i"), so child 1 ends at the apex.
// A base side is hidden when the apex lies strictly on its left (outside a clockwise base); a lateral
// edge when both base sides at its vertex are.  Hidden parts are dashed grey.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "planefigures/mpolygon.h"

class MLineSegment;

class MPyramid : public MShape
{
    KELBOR_DECLARE_SERIAL(MPyramid)
public:
    static constexpr qint32 kVersion = 1;

    explicit MPyramid(const CString& name = CString());
    // A tilt of 0 asks the pyramid to choose one from 20 to 65.
    MPyramid(const MPolygon& base, double height, double tilt, const CString& name);
    MPyramid(const MPyramid& other);

    // After a loaded drawing the base and an edge per base vertex must be there as line figures.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Builds the drawing, replacing any there was; a base or height that is not finite draws
    // nothing.  The base is named from name, the edges from the pyramid's own name.
    void build(const MPolygon& base, double height, double tilt, const CString& name);

    // The end of child 1; (0, 0) without it.
    virtual MPoint apex() const;

    double height() const { return m_height; }
    double tilt() const { return m_tilt; }
    const MPolygon& baseModel() const { return m_baseModel; }
    MGeometryElement* partAt(int i) const { return childAt(i); }
    MPolygon* drawnBase() const { return childAtAs<MPolygon>(0); }
    MLineSegment* lateralEdge(int i) const;

    bool isBaseSideHidden(int i) const;
    // Some lateral edge meets a base side at its base vertex at minDegrees or less.
    bool hasNarrowEdgeAngle(double minDegrees) const;
    // The drawn apex lies inside or on the drawn base.
    bool isApexOverBase() const;
    // The end of child 1 lies within the bounds of child 0, edges included.  Serves any solid drawn
    // that way: the cone's child 1 ends at its apex too.
    static bool isApexInBaseBounds(const MShape& solid);
    bool isApexInBaseBounds() const { return isApexInBaseBounds(*this); }

protected:
    void checkLoadedDrawing() const;

    double m_height = 0.0;
    double m_tilt = 0.0;
    MPolygon m_baseModel;
};
