#include "figures/mbezierfigure.h"

#include "figures/mfiguredata.h"
#include "figures/msimplebezierfigure.h"
#include "foundation/objects/carchive.h"
#include "values/mpoint.h"

#include <memory>

KELBOR_IMPLEMENT_SERIAL(MBezierFigure, MShape, 1)

MBezierFigure::MBezierFigure(const CString& name)
    : MShape(name + " Group")
{
    m_curve = addChild(std::make_unique<MSimpleBezierFigure>(name));
}

void MBezierFigure::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        return;
    }
    // The shape's loading has replaced every child, the empty curve the factory made among them.
    m_curve = childAtAs<MSimpleBezierFigure>(0);
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
}

void MBezierFigure::addCurve(const MPoint& start, const MPoint& c1, const MPoint& c2, const MPoint& end)
{
    if (m_curve)
        m_curve->addCurve(start, c1, c2, end);
}

int MBezierFigure::pieceCount() const
{
    return m_curve ? m_curve->pieceCount() : 0;
}
