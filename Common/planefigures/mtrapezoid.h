#pragma once
// Trapezoids with the bottom (side 4) on the x axis and the top (side 2) parallel above it: vertex 1
// at the origin, vertex 2 up the left leg, vertex 3 along the top, vertex 4 on the x axis; clockwise.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "planefigures/mpolygon.h"

class MTrapezoid : public MPolygon
{
    KELBOR_DECLARE_SERIAL(MTrapezoid)
public:
    static constexpr qint32 kVersion = 1;

    // No vertices: the figure a loader fills.
    explicit MTrapezoid(const CString& name = CString());
    // The left leg rises to the height (0 < height <= leg); a height beyond the leg is taken as the leg.
    static std::unique_ptr<MTrapezoid> fromHeight(
        double bottom, double height, double leg, double top, const CString& name);
    // The left leg leaves the origin at the angle.
    static std::unique_ptr<MTrapezoid> fromAngle(
        double bottom, double angle, double leg, double top, const CString& name);
    MTrapezoid(const MTrapezoid& other);

    // Its own version first, then the whole polygon record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // (0, 0), the leg at the angle, that point + (top, 0), (bottom, 0).
    void setVertices(double bottom, double angle, double leg, double top);
    // One parallel mark on the middle of the top and one on the bottom.
    void addParallelMarks(int colour);
    // From P(t) of the top down to the bottom ("%s Altitude 2-4"); a right-angled leg at t = 0 or 1 is
    // the altitude itself and gets a bracket whatever bracket says.
    MLineSegment* addAltitude(double t, bool bracket, double size);
};
