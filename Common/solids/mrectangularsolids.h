#pragma once
// The box and the rectangle-based pyramid: a rectangle of sides a and b ("N Intial Base", the name
// other code finds its sides by), centred on the origin and turned in the plane, handed to the general
// solid, whose drawing they take over.  Only the view angles come along: their height stays 0 and
// their base model empty.  Both store their own version before the whole base solid's record.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "solids/mprism.h"
#include "solids/mpyramid.h"

class MRectangularPrism : public MPrism
{
    KELBOR_DECLARE_SERIAL(MRectangularPrism)
public:
    static constexpr qint32 kVersion = 1;

    explicit MRectangularPrism(const CString& name = CString());
    // With randomTilt the view is tilted 30 to 80 whatever tilt and turn say.
    MRectangularPrism(double a, double b, double height, double rotation, double tilt, double turn,
        const CString& name, bool randomTilt);
    MRectangularPrism(const MRectangularPrism& other) = default;

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // A right-angle bracket at each corner of the drawn base.
    void addBaseRightAngleBrackets(double size, int colour);
    // Ticks across the drawn base's sides, parallel to the neighbouring sides: countA on sides 1 and
    // 3, countB on sides 2 and 4.
    void addBaseTicks(int countA, int countB, double size, int colour);
};

class MRectangularPyramid : public MPyramid
{
    KELBOR_DECLARE_SERIAL(MRectangularPyramid)
public:
    static constexpr qint32 kVersion = 1;

    explicit MRectangularPyramid(const CString& name = CString());
    MRectangularPyramid(double a, double b, double height, double rotation, double tilt, const CString& name);
    MRectangularPyramid(const MRectangularPyramid& other) = default;

    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    void addBaseRightAngleBrackets(double size, int colour);
    void addBaseTicks(int countA, int countB, double size, int colour);
};
