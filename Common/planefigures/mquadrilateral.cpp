/*
 * Defines general quadrilaterals and kites as stored polygon types that add no geometry or checks
 * of their own, not even that there are four sides.
 */
#include "planefigures/mquadrilateral.h"

#include "planefigures/mfigurerecord.h"

KELBOR_IMPLEMENT_SERIAL(MQuadrilateral, MPolygon, 1)
KELBOR_IMPLEMENT_SERIAL(MKite, MPolygon, 1)

MQuadrilateral::MQuadrilateral(const CString& name)
    : MPolygon(name)
{
}

MQuadrilateral::MQuadrilateral(const MQuadrilateral& other)
    : MPolygon(other)
{
}

void MQuadrilateral::Serialize(CArchive& ar)
{
    serializeLeadingVersion(ar, kVersion);
    MPolygon::Serialize(ar);
}

MKite::MKite(const CString& name)
    : MPolygon(name)
{
}

MKite::MKite(const MKite& other)
    : MPolygon(other)
{
}

void MKite::Serialize(CArchive& ar)
{
    // Loading and storing share this order, so a change here would misread existing records.
    serializeLeadingVersion(ar, kVersion);
    MPolygon::Serialize(ar);
}
