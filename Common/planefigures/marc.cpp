/*
 * Builds a shape around one circular arc and adds straight sides from its centre on request. The
 * methods find the arc by its place as child 0, so whatever adds or reorders children has to keep
 * it first.
 */
#include "planefigures/marc.h"

#include "figures/mlinesegment.h"
#include "figures/msimplearc.h"
#include "foundation/objects/carchive.h"
#include "planefigures/mfigurerecord.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MArc, MShape, 1)

MArc::MArc(const CString& name)
    : MShape(name + " Group")
{
    // Added before anything else, since arc() looks at child 0 and nowhere else.
    addChild(MSimpleArc::create(MPoint(), 0, 0, 0, MSimpleArc::Span::AsGiven, name));
}

MArc::MArc(const MPoint& centre, double radius, double startDegrees, double endDegrees, bool atMostHalfTurn,
    const CString& name)
    : MShape(name + " Group")
{
    addChild(MSimpleArc::create(centre, radius, startDegrees, endDegrees,
        atMostHalfTurn ? MSimpleArc::Span::AtMostHalfTurn : MSimpleArc::Span::AsGiven, name));
}

MArc::MArc(const MShape& other)
    : MShape(other)
{
}

void MArc::Serialize(CArchive& ar)
{
    // The shape's loading replaces every child, the arc the factory made among them.
    MShape::Serialize(ar);
    // The version follows the shape's own data, so this call must stay after the base call; the
    // check below needs the loaded children.
    serializeTrailingVersion(ar, kVersion);
    if (ar.isLoading())
        requireFirstChild(*this, arc() != nullptr);
}

MSimpleArc* MArc::arc() const
{
    return childAtAs<MSimpleArc>(0);
}

MLineSegment* MArc::addStartSide()
{
    const MSimpleArc* a = arc();
    if (!a)
        return nullptr;
    MPoint start, end;
    a->endPoints(start, end);
    // Each call adds another segment; an existing start side is not looked for.
    return addChild(std::make_unique<MLineSegment>(a->centre(), start, name() + " Start Side"));
}

MLineSegment* MArc::addEndSide()
{
    const MSimpleArc* a = arc();
    if (!a)
        return nullptr;
    MPoint start, end;
    a->endPoints(start, end);
    return addChild(std::make_unique<MLineSegment>(a->centre(), end, name() + " End Side"));
}
