#pragma once
// Helpers shared by the solid tests: base polygons and the look of a drawn part.
#include "figures/mgeometryelement.h"
#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "planefigures/mpolygon.h"

#include <initializer_list>
#include <memory>

namespace solidtest {

inline std::unique_ptr<MPolygon> polygonOf(std::initializer_list<MPoint> points, const CString& name = "B")
{
    auto p = std::make_unique<MPolygon>(name);
    for (const MPoint& v : points)
        p->addVertex(v);
    return p;
}

// The centred rectangle 2000 by 1000, vertices clockwise from the lower left.
inline std::unique_ptr<MPolygon> centredRectangle()
{
    return polygonOf({MPoint(-1000, -500), MPoint(-1000, 500), MPoint(1000, 500), MPoint(1000, -500)});
}

// Dashed grey as the solids hide a part: the figure and its drawn line alike.
inline bool isHiddenStyle(const MElementStyle& s)
{
    return (s.styleBits() & MElementStyle::PenStyleMask) == MElementStyle::DashLine
        && s.colorValue() == 0x646464 && s.alpha() == 255;
}
inline bool drawnHidden(const MLineSegment* line)
{
    return line && line->segment() && isHiddenStyle(line->style) && isHiddenStyle(line->segment()->style);
}
inline bool drawnSolid(const MLineSegment* line)
{
    return line && line->segment() && !isHiddenStyle(line->style) && !isHiddenStyle(line->segment()->style)
        && (line->segment()->style.styleBits() & MElementStyle::PenStyleMask) == MElementStyle::SolidLine;
}
inline bool isRedDashed(const MElementStyle& s)
{
    return (s.styleBits() & MElementStyle::PenStyleMask) == MElementStyle::DashLine && s.colorValue() == 0xff;
}

} // namespace solidtest
