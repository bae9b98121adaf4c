#pragma once
// The newer family of prisms and pyramids: each keeps the measures it was made from beside its
// drawing.  A pyramid of the family carries its height along when scaled; a prism of the family
// reverses its lateral edges when mirrored, so they keep running from base to top.  Only the
// triangular prism builds its own drawing (solids/mtriangularprismex.h); the others come from
// documents and are drawn from their stored children.  Each stores its base solid's record, then its
// own version and fields.
//
// The name constructors append " Ex" to the name given, as the stored figures were made.
#include "solids/mprism.h"
#include "solids/mpyramid.h"

class MPyramidEx : public MPyramid
{
public:
    explicit MPyramidEx(const CString& name = CString());
    MPyramidEx(const MPyramidEx& other) = default;
    // The height, then the drawing.
    void scale(double factor) override;
};

class MPrismEx : public MPrism
{
public:
    explicit MPrismEx(const CString& name = CString());
    MPrismEx(const MPrismEx& other) = default;
    // The drawing, then every lateral edge reversed.
    void reflect(const MSimpleLineSegment& mirror) override;

protected:
    struct KeepName
    {
    };
    // The name as given.
    MPrismEx(const CString& name, KeepName);
};

class MPolygonPyramidEx : public MPyramidEx
{
    KELBOR_DECLARE_SERIAL(MPolygonPyramidEx)
public:
    static constexpr qint32 kVersion = 1;
    explicit MPolygonPyramidEx(const CString& name = CString());
    MPolygonPyramidEx(const MPolygonPyramidEx& other) = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    qint32 intValue1 = 0;
    double realValue1 = 0.0;
    double realValue2 = 0.0;
    qint32 intValue2 = 0;
};

class MRectangularPyramidEx : public MPyramidEx
{
    KELBOR_DECLARE_SERIAL(MRectangularPyramidEx)
public:
    static constexpr qint32 kVersion = 1;
    explicit MRectangularPyramidEx(const CString& name = CString());
    MRectangularPyramidEx(const MRectangularPyramidEx& other) = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    double length1 = 0.0;
    double length2 = 0.0;
    double length3 = 0.0;
    qint32 intValue1 = 0;
};

class MTriangularPyramidEx : public MPyramidEx
{
    KELBOR_DECLARE_SERIAL(MTriangularPyramidEx)
public:
    static constexpr qint32 kVersion = 1;
    explicit MTriangularPyramidEx(const CString& name = CString());
    MTriangularPyramidEx(const MTriangularPyramidEx& other) = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
    // The four lengths, then as every pyramid of the family.
    void scale(double factor) override;

    double length1 = 0.0;
    double length2 = 0.0;
    double length3 = 0.0;
    double length4 = 0.0;
};

class MPolygonPrismEx : public MPrismEx
{
    KELBOR_DECLARE_SERIAL(MPolygonPrismEx)
public:
    static constexpr qint32 kVersion = 1;
    explicit MPolygonPrismEx(const CString& name = CString());
    MPolygonPrismEx(const MPolygonPrismEx& other) = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    qint32 intValue1 = 0;
    double realValue1 = 0.0;
    double realValue2 = 0.0;
};

class MRectangularPrismEx : public MPrismEx
{
    KELBOR_DECLARE_SERIAL(MRectangularPrismEx)
public:
    static constexpr qint32 kVersion = 1;
    explicit MRectangularPrismEx(const CString& name = CString());
    MRectangularPrismEx(const MRectangularPrismEx& other) = default;
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    double length1 = 0.0;
    double length2 = 0.0;
    double length3 = 0.0;
};
