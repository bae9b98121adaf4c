/*
 * Projects a polygon base and a shifted copy of it into a flat drawing, joins the two with lateral
 * edges and dashes what the solid hides. build does the work: it settles the view, scales the
 * model, adds base, top and edges as children in that order, and styles them. The other methods
 * find parts by child index and work out hidden parts from the drawn base, so that order must
 * hold. Serialize refuses a loaded drawing that breaks it.
 */
#include "solids/mprism.h"

#include "solids/msolidparts.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "notation/mlabel.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "values/mgeometryutil.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MPrism, MShape, 1)

namespace {

bool isFinitePolygon(const MPolygon& p)
{
    // Vertices count from 1. A polygon without vertices passes.
    for (int i = 1; i <= p.vertexCount(); ++i) {
        const MPoint v = p.vertex(i);
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
    }
    return true;
}

} // namespace

MPrism::MPrism(const CString& name)
    : MShape(name)
{
}

MPrism::MPrism(const MPolygon& base, double height, double tilt, double turn, const CString& name)
    : MShape(name)
{
    build(base, height, tilt, turn, name);
}

// The angles are copied and nothing is built again, so a view picked at random stays the same in
// the copy.
MPrism::MPrism(const MPrism& other)
    : MShape(other)
    , m_height(other.m_height)
    , m_tilt(other.m_tilt)
    , m_turn(other.m_turn)
    , m_baseModel(other.m_baseModel)
{
}

void MPrism::Serialize(CArchive& ar)
{
    MShape::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_height);
        ar.writeDouble(m_tilt);
        ar.writeDouble(m_turn);
        m_baseModel.Serialize(ar);
        return;
    }
    // The version is checked before any prism field changes. Lower versions are accepted, and the
    // fields follow in the order they were written.
    if (solidparts::readInt32Checked(ar) > kVersion)
        throwFutureVersion();
    m_height = solidparts::readFiniteDouble(ar);
    m_tilt = solidparts::readFiniteDouble(ar);
    m_turn = solidparts::readFiniteDouble(ar);
    m_baseModel.Serialize(ar);
    checkLoadedDrawing();
}

void MPrism::checkLoadedDrawing() const
{
    // A prism saved before any build has no children and must still load.
    if (childCount() == 0)
        return;
    const MPolygon* base = drawnBase();
    if (!base || !drawnTop())
        MArchiveUnexpectedClass().raise();
    for (int i = 1; i <= base->vertexCount(); ++i) {
        const MLineSegment* edge = lateralEdge(i);
        if (!edge || !edge->segment())
            MArchiveUnexpectedClass().raise();
    }
}

bool MPrism::isTurnedView() const
{
    // build leaves at least one of the two angles at 0, so the tilt alone tells the views apart. A
    // prism that was never built also has tilt 0 and counts as turned.
    return approxEqual(m_tilt, 0.0);
}

MLineSegment* MPrism::lateralEdge(int i) const
{
    // Edge 1 is child 2. Without this guard, 0 would look up child 1, the top.
    if (i < 1)
        return nullptr;
    return childAtAs<MLineSegment>(i + 1);
}

void MPrism::build(const MPolygon& base, double height, double tilt, double turn, const CString& name)
{
    // A second build replaces the drawing rather than piling a new one on top.
    deleteAllChildren();
    // base is read only after the old children are deleted, so it must not be one of them.
    m_height = height;
    // A given turn beats a given tilt: tilt 30 with turn -25 stores tilt 0 and draws the turned
    // view.
    const bool tiltAsked = !approxEqual(tilt, 0.0);
    const bool turnAsked = !approxEqual(turn, 0.0);
    bool tilted;
    if (!tiltAsked && !turnAsked)
        tilted = percentChance(50);
    else
        tilted = tiltAsked && !turnAsked;
    if (tilted) {
        m_tilt = tiltAsked ? tilt : randomInt(20, 65);
        m_turn = 0;
    } else {
        m_tilt = 0;
        m_turn = turnAsked ? turn : randomInt(-50, -20);
    }
    // The model, height and angles are kept even when the finite check stops the drawing.
    m_baseModel.copyFrom(base);
    if (!std::isfinite(height) || !std::isfinite(m_tilt) || !std::isfinite(m_turn) || !isFinitePolygon(base))
        return;

    // The nearest corner of the model, at the foot or at the top.
    double nearest = -1e300;
    for (int i = 1; i <= base.vertexCount(); ++i) {
        const MPoint v = base.vertex(i);
        nearest = qMax(nearest, solidparts::viewDepth(v.x, v.y, 0, m_tilt, m_turn));
        nearest = qMax(nearest, solidparts::viewDepth(v.x, v.y, height, m_tilt, m_turn));
    }
    // The model is scaled by f before projection and the finished drawing by 1 / f afterwards.
    // With f = 0.5 a height of 1000 is projected as 500, and the drawing is then doubled.
    const double f = solidparts::nearViewScale(nearest);

    auto drawn = std::make_unique<MPolygon>(base);
    drawn->setName(name + " Base");
    if (f != 1.0)
        drawn->scale(f);
    drawn->rotate3D(0, m_tilt, m_turn);
    const MPoint offset = projectRotatedXYZ(0, 0, height * f, 0, m_tilt, m_turn);
    // Copied after rotate3D, so the top has the base's projected outline and one offset serves
    // every vertex.
    auto top = std::make_unique<MPolygon>(*drawn);
    top->setName(name + " Top");
    top->translate(offset.x, offset.y);
    MPolygon* b = addChild(std::move(drawn));
    MPolygon* t = addChild(std::move(top));

    const int n = b->vertexCount();
    for (int i = 1; i <= n; ++i) {
        CString edgeName;
        edgeName.format("%s Edge %i", this->name().constData(), i);
        MLineSegment* edge = addChild(std::make_unique<MLineSegment>(b->vertex(i), t->vertex(i), edgeName));
        // The test reads child 0, so the base must have been added before.
        if (isLateralEdgeHidden(i))
            solidparts::applyHiddenStyle(*edge);
    }
    for (int j = 1; j <= n; ++j)
        if (isBaseSideHidden(j))
            if (MLineSegment* side = b->side(j))
                solidparts::applyHiddenStyle(*side);
    if (f != 1.0)
        MShape::scale(1.0 / f);
    if (!approxEqual(m_turn, 0.0))
        MShape::rotate(MPoint(0, 0), 8);
}

bool MPrism::hiddenChain(int& s, int& e) const
{
    const MPolygon* base = drawnBase();
    if (!base || base->vertexCount() == 0)
        return false;
    // s may be larger than e; the chain then runs past the last vertex and on from vertex 1.
    if (isTurnedView()) {
        s = base->bottomVertex();
        e = base->topVertex();
    } else {
        s = base->leftmostVertex();
        e = base->rightmostVertex();
    }
    return true;
}

bool MPrism::isBaseSideHidden(int j) const
{
    int s = 0, e = 0;
    if (!hiddenChain(s, e))
        return false;
    // Side j starts at vertex j, so s counts and e does not: with four vertices, s = 1 and e = 3
    // hide sides 1 and 2.
    if (s < e)
        return s <= j && j < e;
    // The wrapped chain: s = 3 and e = 1 hide sides 3 and 4. Equal ends hide nothing.
    if (s > e)
        return j < e || j >= s;
    return false;
}

bool MPrism::isLateralEdgeHidden(int i) const
{
    int s = 0, e = 0;
    if (!hiddenChain(s, e))
        return false;
    // Both ends are left out, unlike for sides: s = 1 and e = 3 hide only edge 2, and s = 3 and e
    // = 1 hide only edge 4 of four.
    if (s < e)
        return s < i && i < e;
    if (s > e)
        return i < e || i > s;
    return false;
}

MLabel* MPrism::labelBaseSide(int side, const MLabel& label, double offset, int placement)
{
    MPolygon* onto = drawnTop();
    if (placement == OnBase || (placement == OnVisibleBaseSide && !isBaseSideHidden(side)))
        onto = drawnBase();
    if (!onto)
        return nullptr;
    return onto->labelSide(side, label, offset, LabelRadial, false);
}

MLabel* MPrism::labelLateralEdge(const MLabel& label, double t, double offset, bool useFarEdge)
{
    const MPolygon* base = drawnBase();
    if (!base || base->vertexCount() == 0)
        return nullptr;
    int i;
    // These are the two ends of the hidden chain, for which isLateralEdgeHidden answers false.
    if (isTurnedView())
        i = useFarEdge ? base->topVertex() : base->bottomVertex();
    else
        i = useFarEdge ? base->rightmostVertex() : base->leftmostVertex();
    MLineSegment* edge = lateralEdge(i);
    if (!edge)
        return nullptr;
    return addLineLabel(*edge, label, !useFarEdge, t, offset, LabelRadial, CString(), false);
}

bool MPrism::hasSideAlongEdges(double toleranceDegrees) const
{
    const MPolygon* base = drawnBase();
    if (!base)
        return false;
    for (int j = 1; j <= base->vertexCount(); ++j) {
        const MLineSegment* side = base->side(j);
        if (!side)
            continue;
        double a = side->direction().angle();
        double along;
        if (isTurnedView()) {
            a = normalizeDegrees(a);
            // Opposite directions of a side fold onto one angle: 188 becomes 8, and 350 becomes
            // 170 and then -10, so slopes just below the horizontal stay close to 8.
            if (a > 180)
                a -= 180;
            if (a > 90)
                a -= 180;
            along = 8;
        } else {
            a = signedDegrees(a);
            // The same folding around 90: -95 becomes 85, which is 5 degrees off.
            if (a < 0)
                a += 180;
            along = 90;
        }
        // The comparison is strict, so a tolerance of 0 matches nothing.
        if (toleranceDegrees > std::fabs(a - along))
            return true;
    }
    return false;
}
