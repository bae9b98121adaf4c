#include "figures/mlinesegment.h"

#include "figures/mfiguredata.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/objects/carchive.h"
#include "values/mpoint.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MLineSegment, MShape, 1)

namespace {
// How far an arrow's tip stands beyond the end point, in line widths.
constexpr double kTipOffsetWidths = 1.75;
// With shortening, the tip ends this far inside the end point's first position.
constexpr double kShortenInside = 18.0;
} // namespace

MLineSegment::MLineSegment(const CString& name)
    : MShape(name + " Group")
{
}

MLineSegment::MLineSegment(double x1, double y1, double x2, double y2, const CString& name)
    : MShape(name + " Group")
{
    m_segment = addChild(std::make_unique<MSimpleLineSegment>(x1, y1, x2, y2, name));
}

MLineSegment::MLineSegment(const MPoint& start, const MPoint& end, const CString& name)
    : MShape(name + " Group")
{
    m_segment = addChild(std::make_unique<MSimpleLineSegment>(start, end, name));
}

void MLineSegment::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        return;
    }
    // The shape's loading has replaced every child: the old reference is gone.
    m_segment = childAtAs<MSimpleLineSegment>(0);
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
}

MPoint MLineSegment::startPoint() const
{
    return m_segment ? m_segment->startPoint() : MPoint();
}

MPoint MLineSegment::endPoint() const
{
    return m_segment ? m_segment->endPoint() : MPoint();
}

MVector MLineSegment::direction() const
{
    return m_segment ? m_segment->direction() : MVector();
}

MSimplePolygon* MLineSegment::addStartArrow(double size, bool shorten)
{
    return addArrowAt(true, size, shorten);
}

MSimplePolygon* MLineSegment::addEndArrow(double size, bool shorten)
{
    return addArrowAt(false, size, shorten);
}

MSimplePolygon* MLineSegment::addArrowAt(bool atStart, double size, bool shorten)
{
    if (!m_segment)
        return nullptr;
    const MVector u = direction();
    const double w = m_segment->style.width();
    const double pull = kTipOffsetWidths * w + kShortenInside;
    if (atStart) {
        if (shorten)
            m_segment->setStartPoint(m_segment->startPoint() + u * pull);
        const MPoint tip = m_segment->startPoint() - u * (kTipOffsetWidths * w);
        return addArrowhead(tip, -u, size, name() + " Point 1 Arrow");
    }
    if (shorten)
        m_segment->setEndPoint(m_segment->endPoint() - u * pull);
    const MPoint tip = m_segment->endPoint() + u * (kTipOffsetWidths * w);
    return addArrowhead(tip, u, size, name() + " Point 2 Arrow");
}
