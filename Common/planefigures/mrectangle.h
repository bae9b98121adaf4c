#pragma once
// Rectangles and squares: vertex 1 at the origin, then up, across and down, clockwise with the figure
// above the x axis; side 4 is the bottom.  The rectangular solids stand on them.
//
// Lengths are layout units (twips), y up.
#include "planefigures/mpolygon.h"

class MRectangle : public MPolygon
{
    KELBOR_DECLARE_SERIAL(MRectangle)
public:
    static constexpr qint32 kVersion = 1;

    // No vertices: the figure a loader fills.
    explicit MRectangle(const CString& name = CString());
    // (0, 0), (0, height), (width, height), (width, 0): mind the order, height first.
    MRectangle(double height, double width, const CString& name);
    // (x1, y1), (x2, y1), (x2, y2), (x1, y2): clockwise when x1 < x2 and y1 > y2.
    MRectangle(double x1, double x2, double y1, double y2, const CString& name);
    MRectangle(const MRectangle& other);

    // Its own version first, then the whole polygon record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // "%s Angle %i Right Angle Bracket" at all four corners; returns the fourth.
    MShape* addRightAngleBrackets(double size, int colour);
};

class MSquare : public MRectangle
{
    KELBOR_DECLARE_SERIAL(MSquare)
public:
    static constexpr qint32 kVersion = 1;

    explicit MSquare(const CString& name = CString());
    MSquare(double side, const CString& name);
    MSquare(const MSquare& other);

    // Its own version first, then the whole rectangle record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
};
