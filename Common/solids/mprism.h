#pragma once
// A right prism over any polygon base, drawn as line art in the solids' oblique view: either tilted
// (turned about the x axis) or turned (about the y axis, then laid 8 degrees up in the plane).  The
// drawing is the children: child 0 the drawn base ("N Base"), child 1 the top ("N Top", the drawn base
// shifted by the projected height), child i + 1 the lateral edge at base vertex i ("N Edge i").  Edges
// and base sides the solid hides are dashed grey.  The prism keeps its height, view and a copy of the
// base as given; nothing is rebuilt after building or loading.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "planefigures/mpolygon.h"

class MLabel;
class MLineSegment;

class MPrism : public MShape
{
    KELBOR_DECLARE_SERIAL(MPrism)
public:
    static constexpr qint32 kVersion = 1;
    // Where labelBaseSide puts its label.
    enum BaseSidePlacement {
        OnVisibleBaseSide = 2005,
        OnBase = 2007,
        // Any other value labels the top.
    };

    // No drawing: the solid a loader fills.
    explicit MPrism(const CString& name = CString());
    // A tilt and a turn of 0 each ask the prism to choose.
    MPrism(const MPolygon& base, double height, double tilt, double turn, const CString& name);
    MPrism(const MPrism& other);

    // After a loaded drawing the base, the top and an edge per base vertex must be there as line
    // figures; anything else is refused (MArchiveUnexpectedClass).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Builds the drawing, replacing any there was.  The view: both angles 0 toss a coin between
    // the tilted view (20 to 65) and the turned view (-50 to -20); a tilt alone is the tilted view;
    // anything with a turn is the turned view.  The base and top are named from name, the edges from
    // the prism's own name.  A base or height that is not finite draws nothing.
    void build(const MPolygon& base, double height, double tilt, double turn, const CString& name);

    double height() const { return m_height; }
    double tilt() const { return m_tilt; }
    double turn() const { return m_turn; }
    bool isTurnedView() const;
    const MPolygon& baseModel() const { return m_baseModel; }

    // The drawing's parts; null when that child is missing or not what it should be.
    MPolygon* drawnBase() const { return childAtAs<MPolygon>(0); }
    MPolygon* drawnTop() const { return childAtAs<MPolygon>(1); }
    MLineSegment* lateralEdge(int i) const;

    // The hidden chain of the drawn base: from its leftmost to its rightmost vertex (tilted) or its
    // lowest to its highest (turned), the first in index order winning ties.
    bool isBaseSideHidden(int i) const;
    bool isLateralEdgeHidden(int i) const;
    // At the middle of base side i, on the base or the top as placement says (OnVisibleBaseSide: the
    // top when that base side is hidden).  Null without that side.
    MLabel* labelBaseSide(int side, const MLabel& label, double offset, int placement);
    // On the edge at the leftmost (tilted) or lowest (turned) drawn base vertex, or with useFarEdge the
    // rightmost or highest.  Null without that edge.
    MLabel* labelLateralEdge(const MLabel& label, double t, double offset, bool useFarEdge);
    // Some drawn base side runs within the tolerance of the lateral edges' direction (90 degrees when
    // tilted, 8 when turned).
    bool hasSideAlongEdges(double toleranceDegrees) const;

protected:
    // Each built part must be there; the prism without children passes.
    void checkLoadedDrawing() const;
    // The first and last vertex of the hidden chain; false without a drawn base.
    bool hiddenChain(int& s, int& e) const;

    double m_height = 0.0;
    double m_tilt = 0.0;
    double m_turn = 0.0;
    MPolygon m_baseModel;
};
