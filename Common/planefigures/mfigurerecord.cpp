/*
 * Keeps figure records readable: a version is written or checked beside the base record, and a
 * figure whose first child has the wrong class is refused by raising an archive exception.
 */
#include "planefigures/mfigurerecord.h"

#include "figures/mshape.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

void serializeLeadingVersion(CArchive& ar, qint32 version)
{
    if (ar.isStoring()) {
        ar.writeInt32(version);
        return;
    }
    const qint32 stored = ar.readInt32();
    // Tested before the comparison, so a truncated record is reported as an end of file.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (stored > version)
        throwFutureVersion();
}

void serializeTrailingVersion(CArchive& ar, qint32 version)
{
    serializeLeadingVersion(ar, version);
}

void requireFirstChild(const MShape& shape, bool firstIsPrimitive)
{
    if (shape.childCount() > 0 && !firstIsPrimitive)
        MArchiveUnexpectedClass().raise();
}
