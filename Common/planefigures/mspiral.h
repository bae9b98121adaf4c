#pragma once
// A curve figure whose curve is a spiral about the origin from a start angle and radius to an end
// angle and radius, built from quarter-turn cubic pieces.  With equal radii it is a circular arc
// (how the graph command for arcs draws).
//
// Lengths are layout units (twips), y up; angles degrees counter-clockwise from +x.
#include "figures/mbezierfigure.h"

class MSpiral : public MBezierFigure
{
    KELBOR_DECLARE_SERIAL(MSpiral)
public:
    static constexpr qint32 kVersion = 1;
    // The sweep is capped here before anything is built: the angles may come from a teacher's text.
    static constexpr double kMaxSweepDegrees = 3600.0;

    // An empty curve.
    explicit MSpiral(const CString& name = CString());
    MSpiral(
        double startDegrees, double endDegrees, double startRadius, double endRadius, const CString& name);
    MSpiral(const MSpiral& other) = default;
    // The curve figure's assignShape: a deep copy whose child 0 is the spiral's curve.
    explicit MSpiral(const MShape& other);

    // The curve figure's record, then its own version.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Replaces the curve by the spiral: counter-clockwise when the end angle is the larger.  Nothing
    // for a negative radius, equal angles or values that are not finite; a sweep beyond the cap ends
    // at the cap with the end radius.  A piece that cannot be fitted is drawn straight.
    void buildSpiral(double startDegrees, double endDegrees, double startRadius, double endRadius);
};
