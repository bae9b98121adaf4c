#pragma once
// Where the page layout last placed an item: twips in page coordinates (y up, so top >= bottom),
// pages counted from 1.  Width and height double as an item's cached measured size.
#include "foundation/painting/mintrect.h"

struct MPlacedBox
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 page = 0;

    // Borders count as inside.
    bool contains(int onPage, const MIntPoint& p) const
    {
        return page == onPage && left <= p.x && p.x <= left + width && top - height <= p.y && p.y <= top;
    }
    MIntRect rect() const { return MIntRect(left, top, left + width, top - height); }
};
