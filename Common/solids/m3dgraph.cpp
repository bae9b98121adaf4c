/*
 * Copies, stores and loads a shape with a few extra numbers and vectors, placed after the base
 * shape's record. Loading must read them in exactly the order they were written.
 */
#include "solids/m3dgraph.h"

#include "solids/msolidparts.h"

#include "figures/mfiguredata.h"
#include "foundation/objects/carchive.h"

KELBOR_IMPLEMENT_SERIAL(M3DGraph, MShape, 1)

M3DGraph::M3DGraph(const CString& name)
    : MShape(name)
{
}

M3DGraph::M3DGraph(const M3DGraph& other)
    : MShape(other)
    , realValue(other.realValue)
    , intValue(other.intValue)
    , vector1(other.vector1)
    , vector2(other.vector2)
    , vector3(other.vector3)
{
}

void M3DGraph::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(realValue);
        ar.writeInt32(intValue);
        vector1.Serialize(ar);
        vector2.Serialize(ar);
        vector3.Serialize(ar);
        return;
    }
    // A record newer than this class is refused before its fields are read, as their layout is not
    // known here.
    if (solidparts::readInt32Checked(ar) > kVersion)
        throwFutureVersion();
    realValue = solidparts::readFiniteDouble(ar);
    intValue = solidparts::readInt32Checked(ar);
    for (MVector* v : {&vector1, &vector2, &vector3}) {
        v->Serialize(ar);
        // Checked per vector, so loading stops at the first bad component.
        requireFinite(v->x);
        requireFinite(v->y);
    }
}
