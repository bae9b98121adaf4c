#include "figures/mcircle.h"

#include "figures/mfiguredata.h"
#include "figures/mpointelement.h"
#include "figures/msimplecircle.h"
#include "foundation/objects/carchive.h"
#include "values/mpoint.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MCircle, MShape, 1)

MCircle::MCircle(const CString& name)
    : MShape(name + " Group")
{
    m_circle = addChild(std::make_unique<MSimpleCircle>(name));
}

MCircle::MCircle(double cx, double cy, double radius, const CString& name)
    : MShape(name + " Group")
{
    m_circle = addChild(std::make_unique<MSimpleCircle>(cx, cy, radius, name));
}

void MCircle::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        return;
    }
    // The shape's loading has replaced every child, the circle the factory made among them.
    m_circle = childAtAs<MSimpleCircle>(0);
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
}

MPoint MCircle::center() const
{
    return m_circle ? m_circle->centre() : MPoint();
}

MPointElement* MCircle::centerElement() const
{
    if (!m_circle)
        return nullptr;
    const MPoint c = center();
    for (int i = 1; i < childCount(); ++i) {
        auto* dot = childAtAs<MPointElement>(i);
        if (dot && dot->position() == c)
            return dot;
    }
    return nullptr;
}
