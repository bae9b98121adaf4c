/*
 * Carries the newer solids' own measures through storing, loading, scaling and mirroring. A
 * Serialize here lets MPyramid or MPrism handle the shared record first, then passes its fields to
 * serializeFields, which picks an overload by field type and follows the archive's direction.
 * Since one call covers both directions, moving or retyping an argument changes what stored
 * documents are expected to contain.
 */
#include "solids/msolidfamily.h"

#include "solids/msolidparts.h"

#include "figures/mlinesegment.h"
#include "foundation/objects/carchive.h"
#include "planefigures/mfigurerecord.h"

// The family's records name the first generation as their base, as stored documents do.
KELBOR_IMPLEMENT_SERIAL(MPolygonPyramidEx, MPyramid, 1)
KELBOR_IMPLEMENT_SERIAL(MRectangularPyramidEx, MPyramid, 1)
KELBOR_IMPLEMENT_SERIAL(MTriangularPyramidEx, MPyramid, 1)
KELBOR_IMPLEMENT_SERIAL(MPolygonPrismEx, MPrism, 1)
KELBOR_IMPLEMENT_SERIAL(MRectangularPrismEx, MPrism, 1)

namespace {

void serializeField(CArchive& ar, double& value)
{
    if (ar.isStoring())
        ar.writeDouble(value);
    else
        value = solidparts::readFiniteDouble(ar);
}

void serializeField(CArchive& ar, qint32& value)
{
    if (ar.isStoring())
        ar.writeInt32(value);
    else
        value = solidparts::readInt32Checked(ar);
}

template <class... Fields> void serializeFields(CArchive& ar, qint32 version, Fields&... fields)
{
    // The comma fold runs left to right, so fields are stored and read in argument order, after
    // the version.
    serializeTrailingVersion(ar, version);
    (serializeField(ar, fields), ...);
}

} // namespace

MPyramidEx::MPyramidEx(const CString& name)
    : MPyramid(name + " Ex")
{
}

void MPyramidEx::scale(double factor)
{
    m_height *= factor;
    MPyramid::scale(factor);
}

MPrismEx::MPrismEx(const CString& name)
    : MPrism(name + " Ex")
{
}

MPrismEx::MPrismEx(const CString& name, KeepName)
    : MPrism(name)
{
}

void MPrismEx::reflect(const MSimpleLineSegment& mirror)
{
    MPrism::reflect(mirror);
    // Vertices count from 1. A missing lateral edge comes back null and is skipped, and the others
    // are still turned.
    for (int i = 1; i <= m_baseModel.vertexCount(); ++i)
        if (MLineSegment* edge = lateralEdge(i))
            edge->reverse();
}

MPolygonPyramidEx::MPolygonPyramidEx(const CString& name)
    : MPyramidEx(name)
{
}

void MPolygonPyramidEx::Serialize(CArchive& ar)
{
    MPyramid::Serialize(ar);
    serializeFields(ar, kVersion, intValue1, realValue1, realValue2, intValue2);
}

MRectangularPyramidEx::MRectangularPyramidEx(const CString& name)
    : MPyramidEx(name)
{
}

void MRectangularPyramidEx::Serialize(CArchive& ar)
{
    MPyramid::Serialize(ar);
    serializeFields(ar, kVersion, length1, length2, length3, intValue1);
}

MTriangularPyramidEx::MTriangularPyramidEx(const CString& name)
    : MPyramidEx(name)
{
}

void MTriangularPyramidEx::Serialize(CArchive& ar)
{
    MPyramid::Serialize(ar);
    serializeFields(ar, kVersion, length1, length2, length3, length4);
}

void MTriangularPyramidEx::scale(double factor)
{
    length1 *= factor;
    length2 *= factor;
    length3 *= factor;
    length4 *= factor;
    // The height is left to this call: with factor 2 a height of 300 becomes 600, whereas scaling
    // it here as well would give 1200.
    MPyramidEx::scale(factor);
}

MPolygonPrismEx::MPolygonPrismEx(const CString& name)
    : MPrismEx(name)
{
}

void MPolygonPrismEx::Serialize(CArchive& ar)
{
    MPrism::Serialize(ar);
    serializeFields(ar, kVersion, intValue1, realValue1, realValue2);
}

MRectangularPrismEx::MRectangularPrismEx(const CString& name)
    : MPrismEx(name)
{
}

void MRectangularPrismEx::Serialize(CArchive& ar)
{
    MPrism::Serialize(ar);
    serializeFields(ar, kVersion, length1, length2, length3);
}
