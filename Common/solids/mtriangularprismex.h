#pragma once
// The triangular prism of the surface-area figures: built from its three side lengths and height,
// always tilted (45 to 75), its base turned so the bisector at vertex 1 points up give or take a third
// of that angle.  Its net lays the surface flat: a strip of three rectangles of width h (sides s3, s2,
// s1 from the bottom) with the two triangles folded out onto it, turned a quarter so the strip lies
// level.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "solids/msolidfamily.h"

class MLabel;

class MTriangularPrismEx : public MPrismEx
{
    KELBOR_DECLARE_SERIAL(MTriangularPrismEx)
public:
    static constexpr qint32 kVersion = 1;
    // Net modes.
    enum NetMode {
        // Both triangles on the rectangle of the longest side.
        NetOnLongestSide = 0,
        // Each triangle on a rectangle drawn at random.
        NetOnRandomSides = 1,
    };

    explicit MTriangularPrismEx(const CString& name = CString());
    // The name is kept as given.  Lengths that break the triangle inequality build over the fallback
    // triangle of the triangle figure.
    MTriangularPrismEx(
        double sideLength1, double sideLength2, double sideLength3, double prismHeight, const CString& name);
    MTriangularPrismEx(const MTriangularPrismEx& other) = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // The labelled net: label1 to label3 on the strip's long sides by side length, label4 on the
    // height, label5 on the altitude of the first triangle (drawn red dashed with its bracket only
    // when label5 has content); labels without content are left out.  Null for a mode above 1, or
    // for lengths whose strip is not finite.
    // unlabelledCopy, when given, receives the same rectangles and triangles without any marks.
    std::unique_ptr<MShape> buildNet(const MLabel& label1, const MLabel& label2, const MLabel& label3,
        const MLabel& label4, const MLabel& label5, int mode, std::unique_ptr<MShape>* unlabelledCopy) const;
    // The same with the first triangle joined to the strip at its side k and the second at its side
    // j (1 to 3; others are taken as 3).
    std::unique_ptr<MShape> buildNetJoinedAt(const MLabel& label1, const MLabel& label2, const MLabel& label3,
        const MLabel& label4, const MLabel& label5, int k, int j,
        std::unique_ptr<MShape>* unlabelledCopy) const;

    double sideLength1 = 0.0;
    double sideLength2 = 0.0;
    double sideLength3 = 0.0;
    double prismHeight = 0.0;
};
