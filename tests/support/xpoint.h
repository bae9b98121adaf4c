#pragma once
// The counted stored object of the archive tests: two int32 fields after a version, and a count of
// the instances alive, so a test can tell leaked or twice-freed objects apart.
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"

class XPoint : public CObject
{
    KELBOR_DECLARE_SERIAL(XPoint)
public:
    XPoint() { ++alive; }
    XPoint(qint32 xValue, qint32 yValue)
        : x(xValue)
        , y(yValue)
    {
        ++alive;
    }
    ~XPoint() override { --alive; }
    void Serialize(CArchive& ar) override;

    qint32 x = 0;
    qint32 y = 0;
    static int alive;
};
