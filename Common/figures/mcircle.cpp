/*
 * Keeps a circle as child 0 of a group and derives centre, rim points, radii and diameters from
 * it. The geometry is read from that child at every request, and the parts are added behind it as
 * further children, placed by the circle as it is at the time of the call.
 */
#include "figures/mcircle.h"

#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplecircle.h"
#include "foundation/objects/carchive.h"
#include "values/mpoint.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MCircle, MShape, 1)

MCircle::MCircle(const CString& name)
    : MShape(name + " Group")
{
    // The circle has to be added first, because circle() looks for it at index 0.
    addChild(std::make_unique<MSimpleCircle>(name));
}

MCircle::MCircle(double cx, double cy, double radius, const CString& name)
    : MShape(name + " Group")
{
    addChild(std::make_unique<MSimpleCircle>(cx, cy, radius, name));
}

MCircle::MCircle(const MShape& other)
    : MShape(other)
{
}

void MCircle::Serialize(CArchive& ar)
{
    // The shape's loading replaces every child, the circle the factory made among them.
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // A figure stored without children is accepted and simply has no circle.
    if (childCount() > 0 && !circle())
        MArchiveUnexpectedClass().raise();
}

MSimpleCircle* MCircle::circle() const
{
    return childAtAs<MSimpleCircle>(0);
}

MPoint MCircle::center() const
{
    const MSimpleCircle* c = circle();
    return c ? c->centre() : MPoint();
}

MPoint MCircle::pointAt(double degrees) const
{
    const MSimpleCircle* c = circle();
    return center() + MVector(degrees) * (c ? c->radius() : 0.0);
}

MPointElement* MCircle::centerElement() const
{
    if (!circle())
        return nullptr;
    const MPoint c = center();
    // Child 0 is the circle's place, so the search starts behind it.
    for (int i = 1; i < childCount(); ++i) {
        auto* dot = childAtAs<MPointElement>(i);
        if (dot && dot->position() == c)
            return dot;
    }
    return nullptr;
}

MPointElement* MCircle::addCenter(const CString& dotName)
{
    // The default uses the group's name: for the circle "A" the dot is called "A Group Center".
    return addChild(
        std::make_unique<MPointElement>(center(), dotName.isEmpty() ? name() + " Center" : dotName));
}

MLineSegment* MCircle::addRadius(double degrees, const CString& name)
{
    return addChild(std::make_unique<MLineSegment>(center(), pointAt(degrees), name));
}

MLineSegment* MCircle::addDiameter(double degrees, const CString& name)
{
    // At 90 degrees the segment runs from the lowest point (270) to the highest.
    return addChild(std::make_unique<MLineSegment>(pointAt(degrees + 180), pointAt(degrees), name));
}
