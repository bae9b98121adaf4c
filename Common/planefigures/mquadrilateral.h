#pragma once
// The general quadrilateral and the kite: stored classes that documents may hold; they are only ever
// built empty and filled by loading.
#include "planefigures/mpolygon.h"

class MQuadrilateral : public MPolygon
{
    KELBOR_DECLARE_SERIAL(MQuadrilateral)
public:
    static constexpr qint32 kVersion = 1;

    explicit MQuadrilateral(const CString& name = CString());
    MQuadrilateral(const MQuadrilateral& other);

    // Its own version first, then the whole polygon record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
};

class MKite : public MPolygon
{
    KELBOR_DECLARE_SERIAL(MKite)
public:
    static constexpr qint32 kVersion = 1;

    explicit MKite(const CString& name = CString());
    MKite(const MKite& other);

    // Its own version first, then the whole polygon record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }
};
