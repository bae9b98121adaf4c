/*
 * Writes version, x and y, and reads them back in that order.
 */
#include "xpoint.h"

int XPoint::alive = 0;

void XPoint::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar << qint32(1) << x << y;
    } else {
        qint32 version = 0;
        ar >> version >> x >> y;
    }
}

KELBOR_IMPLEMENT_SERIAL(XPoint, CObject, 1)
