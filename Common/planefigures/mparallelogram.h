#pragma once
// Parallelograms and rhombi: vertex 1 at the origin, vertex 2 along the slanted side, vertex 3 along
// the top, vertex 4 on the x axis; clockwise, side 4 the bottom and side 2 the top.  A rhombus is a
// stored class that is only ever built empty.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "planefigures/mpolygon.h"

class MParallelogram : public MPolygon
{
    KELBOR_DECLARE_SERIAL(MParallelogram)
public:
    static constexpr qint32 kVersion = 1;

    // No vertices: the figure a loader fills.
    explicit MParallelogram(const CString& name = CString());
    // (0, 0), side at the angle, that point + (base, 0), (base, 0).
    MParallelogram(double base, double angle, double side, const CString& name);
    MParallelogram(const MParallelogram& other);

    // Its own version first, then the whole polygon record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // Parallel marks (one on sides 1 and 3, two on sides 2 and 4), or equal-angle arcs and equal-side
    // ticks.
    void markCongruentParts(bool parallelMarks, int colour);
    // From P(t) of side 1 onto side 3 ("%s Altitude 1-3"), and from P(t) of side 2 onto side 4.
    MLineSegment* addAltitude13(double t, bool bracket);
    MLineSegment* addAltitude24(double t, bool bracket);
    // The altitude onto that side (3 counts as 1, 4 as 2), from a corner chosen to keep its foot on
    // the side where it can; one random draw when the next side is the shorter.
    MLineSegment* addAltitude(int side, bool bracket);
};

class MRhombus : public MParallelogram
{
    KELBOR_DECLARE_SERIAL(MRhombus)
public:
    static constexpr qint32 kVersion = 1;

    explicit MRhombus(const CString& name = CString());
    MRhombus(const MRhombus& other);

    // Its own version first, then the whole parallelogram record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
};
