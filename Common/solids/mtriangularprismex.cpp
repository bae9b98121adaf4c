/*
 * Builds a tilted triangular prism from its lengths, stores those lengths, and unfolds the prism
 * into a flat net. buildNet picks the sides where the triangles join, and buildNetJoinedAt lays
 * everything out upright, with the strip's left edge on x = 0, before turning the finished net by
 * 90 degrees. Construction and net both start from baseTriangle, so the side numbering agrees
 * between them. The net is worked out from the stored lengths, while the label5 altitude also
 * consults m_baseModel.
 */
#include "solids/mtriangularprismex.h"

#include "solids/msolidparts.h"

#include "figures/mlinesegment.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "planefigures/mfigurerecord.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mtriangle.h"

#include <cmath>

KELBOR_IMPLEMENT_SERIAL(MTriangularPrismEx, MPrism, 1)

namespace {

// Side 3 on the x axis with length s3, side 1 of s1 from the origin, side 2 of s2: vertices (0, 0),
// the apex, (s3, 0).
std::unique_ptr<MTriangle> baseTriangle(double s1, double s2, double s3)
{
    return MTriangle::fromSides(s3, s1, s2, CString());
}

bool hasContent(const MLabel& label)
{
    return label.content().count() > 0;
}

void labelSide(MPolygon& polygon, int i, const MLabel& label, bool leftSide)
{
    if (!hasContent(label))
        return;
    if (MLineSegment* side = polygon.side(i))
        addLineLabel(*side, label, leftSide, 0.5, 0, LabelRadial, CString(), false);
}

} // namespace

MTriangularPrismEx::MTriangularPrismEx(const CString& name)
    : MPrismEx(name)
{
}

MTriangularPrismEx::MTriangularPrismEx(double s1, double s2, double s3, double h, const CString& name)
    : MPrismEx(name, KeepName())
    , sideLength1(s1)
    , sideLength2(s2)
    , sideLength3(s3)
    , prismHeight(h)
{
    const std::unique_ptr<MTriangle> t = baseTriangle(s1, s2, s3);
    const double a = t->angle1();
    // For a 60 degree angle d is 20, r falls between -20 and 20, and the turn is r + 60. The
    // bisector starts at 30 degrees, so it ends at 90 + r.
    const int d = roundToInt(a / 3);
    const int r = randomInt(-d, d);
    t->rotate(MPoint(0, 0), roundToInt(r + 90 - a / 2));
    build(*t, h, randomInt(45, 75), 0, CString());
}

void MTriangularPrismEx::Serialize(CArchive& ar)
{
    MPrism::Serialize(ar);
    serializeTrailingVersion(ar, kVersion);
    if (ar.isStoring()) {
        ar.writeDouble(sideLength1);
        ar.writeDouble(sideLength2);
        ar.writeDouble(sideLength3);
        ar.writeDouble(prismHeight);
        return;
    }
    sideLength1 = solidparts::readFiniteDouble(ar);
    sideLength2 = solidparts::readFiniteDouble(ar);
    sideLength3 = solidparts::readFiniteDouble(ar);
    prismHeight = solidparts::readFiniteDouble(ar);
}

std::unique_ptr<MShape> MTriangularPrismEx::buildNet(const MLabel& label1, const MLabel& label2,
    const MLabel& label3, const MLabel& label4, const MLabel& label5, int mode,
    std::unique_ptr<MShape>* unlabelledCopy) const
{
    // Negative modes are not refused; they fall through to the longest side.
    if (mode > NetOnRandomSides)
        return nullptr;
    int k, j;
    if (mode == NetOnRandomSides) {
        // Two separate draws, so the triangles may join different rectangles.
        k = randomInt(1, 3);
        j = randomInt(1, 3);
    } else {
        k = j = baseTriangle(sideLength1, sideLength2, sideLength3)->longestSideIndex();
    }
    return buildNetJoinedAt(label1, label2, label3, label4, label5, k, j, unlabelledCopy);
}

std::unique_ptr<MShape> MTriangularPrismEx::buildNetJoinedAt(const MLabel& label1, const MLabel& label2,
    const MLabel& label3, const MLabel& label4, const MLabel& label5, int k, int j,
    std::unique_ptr<MShape>* unlabelledCopy) const
{
    const double s1 = sideLength1, s2 = sideLength2, s3 = sideLength3, h = prismHeight;
    // Stored lengths are finite one by one, but a strip of them may not be.
    if (!std::isfinite(s1 + s2 + s3) || !std::isfinite(h))
        return nullptr;
    const MLabel* sideLabels[3] = {&label1, &label2, &label3};

    auto net = std::make_unique<MShape>(CString());
    // With sides 3, 4 and 5, r1 covers 0 to 5, r2 5 to 9 and r3 9 to 12: r3 belongs to side 1 and
    // r1 to side 3.
    MRectangle* r3 = net->addChild(std::make_unique<MRectangle>(0, h, s1 + s2 + s3, s2 + s3, CString()));
    MRectangle* r2 = net->addChild(std::make_unique<MRectangle>(0, h, s2 + s3, s3, CString()));
    MRectangle* r1 = net->addChild(std::make_unique<MRectangle>(0, h, s3, 0, CString()));
    std::unique_ptr<MShape> plain;
    // Copied before the first label is placed, which is what keeps it free of marks.
    if (unlabelledCopy)
        plain = std::make_unique<MShape>(*net);

    // Side 2 of each rectangle is its edge at x = h, side 1 of the top one its far end.
    labelSide(*r3, 2, label1, false);
    labelSide(*r2, 2, label2, false);
    labelSide(*r1, 2, label3, false);
    labelSide(*r3, 1, label4, true);

    // The first triangle, side 3 on the left edge of R1, swung up to side k.
    std::unique_ptr<MTriangle> t1 = baseTriangle(s1, s2, s3);
    // Turned by 90, side 3 runs up the left edge. Each further turn lays the next side on the line
    // x = 0 and pivots on a vertex already moved by the one before, so their order matters: for
    // sides 3, 4, 5 the turns are about -143 and then -90 degrees.
    t1->rotate(MPoint(0, 0), 90);
    if (k < 3)
        t1->rotate(t1->vertex3(), t1->angle3() - 180);
    if (k < 2)
        t1->rotate(t1->vertex2(), t1->angle2() - 180);
    // The second, mirrored onto the right edge of R1; the mirror renumbers its vertices.
    std::unique_ptr<MTriangle> t2 = baseTriangle(s1, s2, s3);
    t2->rotate(MPoint(0, 0), 90);
    t2->reflect(MSimpleLineSegment(h / 2, 0, h / 2, 1000.0));
    // The signs are opposite to the first triangle's because this one swings on the strip's right.
    if (j < 3)
        t2->rotate(t2->vertex2(), 180 - t2->angle2());
    if (j < 2)
        t2->rotate(t2->vertex1(), 180 - t2->angle1());
    if (plain) {
        plain->addCopy(*t1);
        plain->addCopy(*t2);
    }
    MTriangle* first = net->addChild(std::move(t1));
    MTriangle* second = net->addChild(std::move(t2));
    for (int i = 1; i <= 3; ++i) {
        // The joined side lies against the strip, where that length has its label, so it is
        // skipped.
        if (i != k)
            labelSide(*first, i, *sideLabels[i - 1], true);
        if (i != j)
            labelSide(*second, i, *sideLabels[i - 1], true);
    }

    if (hasContent(label5)) {
        // The foot's place along side 3 of the triangle the prism stands on; a stored model that is
        // no triangle gives way to one built from the lengths.
        double t;
        if (m_baseModel.vertexCount() == 3) {
            MTriangle model;
            model.setVertices(m_baseModel.vertex(1), m_baseModel.vertex(2), m_baseModel.vertex(3));
            t = model.altitudeFootPosition(2);
        } else {
            t = baseTriangle(s1, s2, s3)->altitudeFootPosition(2);
        }
        MLineSegment* side3 = first->side3();
        const MPoint v1 = first->vertex1(), v2 = first->vertex2(), v3 = first->vertex3();
        const MPoint foot = side3 ? side3->pointAt(t) : v1;
        auto altitude = std::make_unique<MLineSegment>(v2, foot, CString());
        solidparts::applyRedDashedStyle(*altitude);
        // As a child of the triangle the altitude follows the net's final turn.
        MLineSegment* drawn = first->addChild(std::move(altitude));
        // For sides 3, 4, 5 the foot is 1.8 from vertex 1 and 3.2 from vertex 3, so the bracket
        // faces vertex 1, the nearer end.
        const bool atVertex1 = distanceBetween(foot, v3) > distanceBetween(foot, v1);
        drawn->addRightAngleBracket(
            drawn->startPoint(), drawn->endPoint(), atVertex1 ? v1 : v3, 0.7, 255, CString());
        addLineLabel(*drawn, label5, atVertex1, 0.65, 0, LabelRadial, CString(), false);
    }

    net->rotate(MPoint(0, 0), 90);
    // The caller's pointer is written at this point, so a null return leaves it as it was.
    if (plain) {
        plain->rotate(MPoint(0, 0), 90);
        *unlabelledCopy = std::move(plain);
    }
    return net;
}
