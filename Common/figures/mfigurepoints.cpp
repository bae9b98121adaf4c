/*
 * Point transforms that return a new point, and a point record that is checked after loading.
 */
#include "figures/mfigurepoints.h"

#include "figures/mfiguredata.h"
#include "foundation/objects/carchive.h"
#include "values/mgeometryutil.h"

MPoint scaledPoint(const MPoint& p, double factor)
{
    return MPoint(p.x * factor, p.y * factor);
}

MPoint translatedPoint(const MPoint& p, double dx, double dy)
{
    return MPoint(p.x + dx, p.y + dy);
}

MPoint mappedPoint(const MPoint& p, const MVector& u, const MVector& v)
{
    // With u = (0, 1) and v = (-1, 0) the point (2, 3) becomes (-3, 2).
    return weightedPointSum(p.x, p.y, MPoint(u), MPoint(v));
}

void serializePoint(CArchive& ar, MPoint& p)
{
    p.Serialize(ar);
    if (ar.isLoading()) {
        // Tested first, so a cut-off record is reported as such.
        if (ar.hasReadPastEnd())
            MArchiveEndOfFile().raise();
        requireFinite(p.x);
        requireFinite(p.y);
    }
}

MPoint snappedPoint(const MPoint& p)
{
    return snapToGrid(p, 1.0, 1.0);
}
