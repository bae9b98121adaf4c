#pragma once
// A stored shape that carries one real number, one integer and three plane vectors beside its
// children.  Documents hold it; nothing in the program gives the numbers a meaning, so they travel
// unchanged through loading, storing and copying, and the shape draws as its children.
#include "figures/mshape.h"
#include "values/mpoint.h"

class M3DGraph : public MShape
{
    KELBOR_DECLARE_SERIAL(M3DGraph)
public:
    static constexpr qint32 kVersion = 1;

    explicit M3DGraph(const CString& name = CString());
    M3DGraph(const M3DGraph& other);

    // After the shape record: version, the real, the integer, then each vector's own record.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    double realValue = 0.0;
    qint32 intValue = 0;
    MVector vector1;
    MVector vector2;
    MVector vector3;
};
