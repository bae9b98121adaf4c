/*
 * Checks geometry elements and shape trees through a counted test leaf whose box, paints and
 * transform calls can be read back. The first tests use leaves alone: name, bounds, ordering key,
 * drawing, dump text, then placement and overlap of two boxes. The later ones put leaves into
 * nested shapes and compare what comes out: united bounds, forwarded calls, lookups, child order
 * and archive bytes. Expected records are put together by hand from byte helpers, so their field
 * order has to follow the Serialize methods. Ownership is checked by comparing the number of live
 * leaves before and after.
 */
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "values/mpoint.h"

#include "figuretest.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace test_mshape {

using namespace figuretest;
using testsupport::toHex;

namespace {

// A counted leaf spanning an axis-parallel box; it remembers the origin of its last paint.
class FigureTestBox : public MGeometryElement
{
    KELBOR_DECLARE_SERIAL(FigureTestBox)
public:
    explicit FigureTestBox(
        const CString& name = CString(), double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0)
        : MGeometryElement(name)
        , a(x1, y1)
        , b(x2, y2)
    {
        // Each constructor counts up once, matching the one decrement in the destructor.
        ++alive;
    }
    // Written out because an implicit copy constructor would not count the new object, and alive
    // would then fall too low. Box and empty flag are copied; the recorded calls and paints start
    // again from zero.
    FigureTestBox(const FigureTestBox& other)
        : MGeometryElement(other)
        , a(other.a)
        , b(other.b)
        , empty(other.empty)
    {
        ++alive;
    }
    ~FigureTestBox() override { --alive; }
    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    // The base part comes first, then the four corners in the same order for both directions;
    // boxPart builds the same sequence. The empty flag and the counters are not stored, so a
    // loaded box has bounds again.
    void Serialize(CArchive& ar) override
    {
        MGeometryElement::Serialize(ar);
        if (ar.isStoring()) {
            ar << a.x << a.y << b.x << b.y;
        } else {
            ar >> a.x >> a.y >> b.x >> b.y;
        }
    }
    void scale(double f) override
    {
        a = MPoint(a.x * f, a.y * f);
        b = MPoint(b.x * f, b.y * f);
    }
    // Only sums the angle and leaves the box as it is. Expected bounds therefore stay simple after
    // a rotation, and the same holds for reflect, rotate3D and mapToBasis below.
    void rotate(const MPoint&, double degrees) override { turned += degrees; }
    using MGeometryElement::translate;
    // Overriding this one overload would hide the base class's other translate overloads, hence
    // the using declaration.
    void translate(double dx, double dy) override
    {
        a = MPoint(a.x + dx, a.y + dy);
        b = MPoint(b.x + dx, b.y + dy);
    }
    void reflect(const MSimpleLineSegment&) override { ++reflections; }
    void rotate3D(double, double, double) override { ++projections; }
    void mapToBasis(const MVector&, const MVector&) override { ++maps; }
    // A measuring call returns the size but leaves paints and lastOrigin alone, so a test can tell
    // measuring from painting. A null origin is recorded as a default MIntPoint.
    MIntPoint paint(QPainter*, const MIntPoint* origin, bool measureOnly) const override
    {
        if (!measureOnly) {
            ++paints;
            lastOrigin = origin ? *origin : MIntPoint();
        }
        return size();
    }
    // The y axis points up, so the bottom is the smaller y. With corners (100, -50) and (300, 200)
    // asked at (10, -10), the results are left 110, right 310, bottom -60, top 190. An empty box
    // returns false and writes none of the four outputs, but it still records the ink flag.
    bool bounds(int ox, int oy, int* l, int* r, int* bo, int* t, bool ink) const override
    {
        inkAsked = ink;
        if (empty)
            return false;
        *l = ox + int(qMin(a.x, b.x));
        *r = ox + int(qMax(a.x, b.x));
        *bo = oy + int(qMin(a.y, b.y));
        *t = oy + int(qMax(a.y, b.y));
        return true;
    }

    MPoint a, b;
    bool empty = false;
    double turned = 0;
    int reflections = 0, projections = 0, maps = 0;
    // Mutable because paint and bounds are const and still have to record how they were called.
    mutable int paints = 0;
    mutable MIntPoint lastOrigin;
    mutable bool inkAsked = false;
    // Number of boxes now in existence. Tests compare it with a value taken at their start, not
    // with zero.
    static int alive;
};
int FigureTestBox::alive = 0;
KELBOR_IMPLEMENT_SERIAL(FigureTestBox, CObject, 1)

FigureTestBox* box(const char* name, double x1, double y1, double x2, double y2)
{
    // Returns an owning raw pointer; the tests hand it to a shape, which deletes it later.
    return new FigureTestBox(name, x1, y1, x2, y2);
}

// The body of a box record without its class header; a test puts newClass in front of it.
QByteArray boxPart(const char* name, double x1, double y1, double x2, double y2)
{
    return elementPart(name) + f64(x1) + f64(y1) + f64(x2) + f64(y2);
}

MIntRect rectOf(const MGeometryElement& e)
{
    return e.boundingRect();
}

} // namespace

// Names are trimmed in the constructor and in setName, and hasName trims its argument as well. The
// whole name has to match: "Side" does not find "Side 1" even when case is ignored.
TEST(GeometryElement, NamesAreTrimmedAndCompared)
{
    FigureTestBox e("  Side 1\n");
    EXPECT_EQ(e.name(), CString("Side 1"));
    EXPECT_TRUE(e.hasName("Side 1"));
    EXPECT_TRUE(e.hasName(" Side 1")); // "%s Side %i" of an empty figure name
    EXPECT_FALSE(e.hasName("side 1"));
    EXPECT_TRUE(e.hasName("side 1", true));
    EXPECT_FALSE(e.hasName("Side", true));
    e.setName("\tAxis \t");
    EXPECT_EQ(e.name(), CString("Axis"));
    // The record holds the trimmed name, not the text that was passed in.
    EXPECT_EQ(toHex(store(&e)), toHex(newClass("FigureTestBox") + boxPart("Axis", 0, 0, 0, 0)));
}

// A manual edit is kept inside the name, as the prefix "ManualEdit=" followed by the text. Marking
// replaces the old name, except that an empty text changes nothing. The prefix is recognised in
// any case, but the equals sign belongs to it, so "ManualEdiT" does not count.
TEST(GeometryElement, ManualEditText)
{
    FigureTestBox e("Old");
    e.markManualEdit("");
    EXPECT_EQ(e.name(), CString("Old"));
    EXPECT_FALSE(e.hasManualEdit());
    e.markManualEdit("[AB]");
    EXPECT_EQ(e.name(), CString("ManualEdit=[AB]"));
    EXPECT_EQ(e.manualEditText(), CString("[AB]"));
    e.setName("manualedit=x");
    EXPECT_EQ(e.manualEditText(), CString("x"));
    e.setName("ManualEdit=");
    EXPECT_TRUE(e.manualEditText().isEmpty());
    e.setName("ManualEdiT");
    EXPECT_FALSE(e.hasManualEdit());
}

TEST(GeometryElement, BoundsSizeCornersAndKey)
{
    FigureTestBox e("", 100, -50, 300, 200);
    // The rectangle is written left, top, right, bottom, with the top as the larger y.
    EXPECT_EQ(rectOf(e), MIntRect(100, 200, 300, -50));
    EXPECT_EQ(e.boundingRect(10, -10), MIntRect(110, 190, 310, -60));
    // Sizes include both edge units: 300 - 100 + 1 = 201 and 200 - (-50) + 1 = 251.
    EXPECT_EQ(e.size(), MIntPoint(201, 251));

    struct Row
    {
        int corner;
        double dx, dy;
    };
    // Each row gives the shift that brings one corner to the origin: 4 is top left, 1 bottom left,
    // 2 bottom right, 3 top right. For corner 2 the point (300, -50) has to move by (-300, 50).
    // Other numbers leave the element where it is.
    const Row rows[] = {{4, -100, -200}, {1, -100, 50}, {2, -300, 50}, {3, -300, -200}, {0, 0, 0}, {5, 0, 0}};
    for (const Row& row : rows) {
        FigureTestBox c("", 100, -50, 300, 200);
        c.alignCorner(row.corner);
        EXPECT_EQ(c.a.x, 100 + row.dx) << row.corner;
        EXPECT_EQ(c.a.y, -50 + row.dy) << row.corner;
    }

    FigureTestBox k("", 1, 2, 3, 4);
    // The key is a weighted sum of left, bottom, right and top: 10300000 + 230000 + 21000 + 4 =
    // 10551004.
    EXPECT_EQ(k.orderingKey(), 10300000 * 1 + 115000 * 2 + 7000 * 3 + 4);
    // Far-away elements wrap in 32 bits instead of overflowing.
    FigureTestBox far("", 100000, 100000, 100000, 100000);
    // The expected value is worked out unsigned, where wrapping is defined, and converted at the
    // end. The full sum 1042200100000 leaves 2818014368 modulo 2^32, which reads as -1476952928 in
    // a signed 32-bit number.
    EXPECT_EQ(far.orderingKey(),
        qint32(quint32(10300000u * 100000u + 115000u * 100000u + 7000u * 100000u + 100000u)));

    // Without bounds the size has to be 0, not the 1 that the inclusive rule would give for a
    // point, and there is no corner to align.
    FigureTestBox none;
    none.empty = true;
    EXPECT_EQ(rectOf(none), MIntRect());
    EXPECT_EQ(none.size(), MIntPoint(0, 0));
    none.alignCorner(1);
    EXPECT_EQ(none.a.x, 0);
}

TEST(GeometryElement, DrawHangsBelowTheBaseline)
{
    FigureTestBox e("", 0, 0, 99, 49);
    MIntPoint pos(1000, 2000);
    // The box covers 0 to 99 and 0 to 49, so it is 100 wide and 50 high. Its depth equals its
    // height because all of it lies under the baseline. Measuring does not move the position.
    const MBoxSize measured = e.draw(nullptr, pos, 0); // no painter: measures
    EXPECT_EQ(measured.width(), 100);
    EXPECT_EQ(measured.height(), 50);
    EXPECT_EQ(measured.depth(), 50);
    EXPECT_EQ(pos, MIntPoint(1000, 2000));

    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // With a painter the element is painted at the old position, and then x advances by the width:
    // 1000 + 100 = 1100. The y value stays.
    const MBoxSize drawn = e.draw(&painter, pos, 0);
    EXPECT_EQ(drawn.width(), 100);
    EXPECT_EQ(pos, MIntPoint(1100, 2000));
    EXPECT_EQ(e.lastOrigin, MIntPoint(1000, 2000));
    // With 1 as last argument the position does not advance.
    e.draw(&painter, pos, 1);
    EXPECT_EQ(pos, MIntPoint(1100, 2000));
}

TEST(GeometryElement, DumpLine)
{
    FigureTestBox e;
    // Each level of depth adds one " |" in front, and an unnamed element goes straight on to its
    // class.
    const CString line = e.dump(2);
    EXPECT_TRUE(line.startsWith(" | | (FigureTestBox)")) << line.constData();
    EXPECT_TRUE(line.endsWith("\t [10 x Black x Solid-Round-Miter]   57 bytes\n")) << line.constData();

    FigureTestBox work("Side 1");
    // The colour holds red in its lowest byte, so 0xFF3232 prints as 50, 50, 255. The six letters
    // of "Side 1" raise the byte count from 57 to 63.
    work.style = MElementStyle(0xFF3232, 10, 1);
    EXPECT_EQ(work.dump(0),
        CString(" Side 1 (FigureTestBox)  - Work Element\t [10 x RGBA(50, 50, 255, 255) x "
                "Dash-Flat-Miter]   63 bytes\n"));
    // Only the style changes here, so the label after the class name comes from the style and not
    // from the element's name.
    work.style = MElementStyle(0x0000C8, 15, 0);
    EXPECT_TRUE(work.dump(0).contains("  - Answer Element\t")) << work.dump(0).constData();

    MShape shape("Group");
    shape.addChild(new FigureTestBox("Leaf"));
    const CString tree = shape.dump(0);
    // A shape's style stands between asterisks and a leaf's between brackets. Children follow on
    // lines of their own, one level deeper.
    EXPECT_TRUE(tree.startsWith(" Group (MShape)\t *10 x Black x Solid-Round-Miter*   ")) << tree.constData();
    EXPECT_TRUE(tree.contains("\n | Leaf (FigureTestBox)\t [")) << tree.constData();
}

TEST(GeometryElement, PlacementHelpers)
{
    FigureTestBox ref("", 0, 0, 100, 100);
    FigureTestBox e("", 500, 10, 600, 21);
    centerVertically(ref, e);
    // (0 + 100 - (10 + 21)) / 2 = 34 (toward zero).
    EXPECT_EQ(e.a.y, 44);
    // The left edge goes to the right edge of the reference plus the gap, 100 + 20.5 = 120.5. The
    // fraction is kept, and the vertical place found before is not touched.
    placeRightOf(ref, e, 20.5);
    EXPECT_EQ(e.a.x, 120.5);
    EXPECT_EQ(e.a.y, 44);
    FigureTestBox low("", 0, -31, 1, 0);
    centerVertically(ref, low);
    EXPECT_EQ(low.a.y, -31 + 65); // (100 - (-31)) / 2 = 65
}

// Both boxes grow by the margin, so they overlap up to a gap of twice the margin, with touching
// edges included. A gap of 10 passes with margin 5 and fails with margin 4, where the boxes reach
// only 8.
TEST(GeometryElement, BoundsOverlapWithAMargin)
{
    const struct
    {
        double x1, y1, x2, y2;
        int margin;
        bool overlap;
    } rows[] = {
        {110, 0, 200, 100, 5, true}, // 10 apart: the grown boxes touch
        {111, 0, 200, 100, 5, false},
        {110, 0, 200, 100, 4, false},
        {100, 100, 200, 200, 0, true}, // corners touch
        {101, 0, 200, 100, 0, false},
        {20, 20, 30, 30, 0, true}, // inside
        {-50, 160, 50, 300, 30, true}, // 60 above, margin 30 on each
        {-50, 161, 50, 300, 30, false},
    };
    const FigureTestBox reference("", 0, 0, 100, 100);
    for (const auto& row : rows) {
        const FigureTestBox other("", row.x1, row.y1, row.x2, row.y2);
        EXPECT_EQ(boundsOverlap(reference, other, row.margin, false), row.overlap)
            << row.x1 << "," << row.y1 << " margin " << row.margin;
        // The answer must not depend on which element comes first.
        EXPECT_EQ(boundsOverlap(other, reference, row.margin, false), row.overlap);
    }
    FigureTestBox empty("", 0, 0, 100, 100);
    empty.empty = true;
    // An element without bounds overlaps nothing, however large the margin, and on either side of
    // the call.
    EXPECT_FALSE(boundsOverlap(reference, empty, 1000, false));
    EXPECT_FALSE(boundsOverlap(empty, reference, 1000, false));
    // The bounds are asked at the origin, with the flag as given.
    FigureTestBox moved("", 0, 0, 100, 100);
    EXPECT_TRUE(boundsOverlap(reference, moved, 0, true));
    EXPECT_TRUE(moved.inkAsked);
    // The earlier calls asked the reference with false, so true here can only come from the call
    // just made.
    EXPECT_TRUE(reference.inkAsked);
    // Extreme coordinates and margins do not wrap round.
    const FigureTestBox far("", 2147483000.0, 0, 2147483600.0, 100);
    // The gap is 2147483000 - 100 = 2147482900. Two margins of 1000000000 do not reach across it,
    // two of 1100000000 do. Adding a margin to the far right edge in 32 bits would overflow.
    EXPECT_FALSE(boundsOverlap(reference, far, 1000000000, false));
    EXPECT_TRUE(boundsOverlap(reference, far, 1100000000, false));
}

TEST(Shape, EmptyShapesHaveNoBounds)
{
    MShape empty;
    // The value 7 shows that a failed bounds call leaves its outputs unwritten.
    int l = 7, r = 7, b = 7, t = 7;
    EXPECT_FALSE(empty.bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_EQ(l, 7);
    EXPECT_EQ(empty.size(), MIntPoint(0, 0));
    EXPECT_EQ(empty.paint(nullptr, nullptr, false), MIntPoint(0, 0));
    const MBoxSize inlineBox = empty.drawInline(nullptr, nullptr, true);
    EXPECT_EQ(inlineBox.width(), 0);

    MShape outer;
    outer.addChild(new MShape("Inner"));
    // A shape that holds only an empty shape has no bounds either, and shapes do not count as
    // leaves.
    EXPECT_FALSE(outer.bounds(0, 0, &l, &r, &b, &t, false));
    EXPECT_EQ(outer.leafCount(), 0);

    // Without extent the origin is the position itself.
    auto* hidden = new FigureTestBox("", 5, 5, 6, 6);
    hidden->empty = true;
    outer.addChild(hidden);
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const MIntPoint at(300, 400);
    outer.paintAt(&painter, &at, false);
    // A leaf without bounds is still painted; only its share in the placement is dropped.
    EXPECT_EQ(hidden->lastOrigin, at);
}

TEST(Shape, BoundsUnionTransformsAndPaint)
{
    MShape shape("S");
    auto* first = static_cast<FigureTestBox*>(shape.addChild(box("a", 0, 0, 10, 10)));
    // This box would dominate the union if its empty flag were ignored.
    auto* hidden = box("hidden", -1000, -1000, 1000, 1000);
    hidden->empty = true;
    shape.addChild(hidden);
    auto* sub = static_cast<MShape*>(shape.addChild(new MShape("sub")));
    auto* second = static_cast<FigureTestBox*>(sub->addChild(box("b", -20, 5, 3, 40)));
    // Left -20, top 40 and bottom 0 come from different leaves, one of them nested in sub, so the
    // union has to go through the whole tree.
    EXPECT_EQ(shape.boundingRect(), MIntRect(-20, 40, 10, 0));
    EXPECT_EQ(shape.boundingRect(100, 100), MIntRect(80, 140, 110, 100));
    EXPECT_EQ(shape.size(), MIntPoint(31, 41));
    // The hidden leaf counts here although it adds nothing to the bounds.
    EXPECT_EQ(shape.leafCount(), 3);

    shape.translate(MVector(1, 2));
    EXPECT_EQ(first->a.x, 1);
    EXPECT_EQ(second->a.y, 7);
    // Scaling follows the translation, so the right edge of the nested box becomes (3 + 1) * 2 =
    // 8.
    shape.scale(2);
    EXPECT_EQ(second->b.x, 8);
    shape.rotate(MPoint(0, 0), 30);
    shape.reflect(MSimpleLineSegment(0, 0, 0, 1));
    shape.rotate3D(0, 10, 20);
    shape.mapToBasis(MVector(1, 0), MVector(0, 1));
    // Transforms have to reach the hidden and the nested leaf too, each exactly once.
    for (FigureTestBox* leaf : {first, hidden, second}) {
        EXPECT_EQ(leaf->turned, 30);
        EXPECT_EQ(leaf->reflections, 1);
        EXPECT_EQ(leaf->projections, 1);
        EXPECT_EQ(leaf->maps, 1);
    }

    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const MIntPoint origin(7, 8);
    shape.paint(&painter, &origin, true);
    EXPECT_EQ(first->paints, 0);
    shape.paint(&painter, &origin, false);
    EXPECT_EQ(first->paints, 1);
    EXPECT_EQ(second->paints, 1);
    // The origin is passed down unchanged; sub-shapes add no offset of their own.
    EXPECT_EQ(second->lastOrigin, origin);

    // paintAt puts the top-left corner of the bounds on the position.
    const MIntRect r = shape.boundingRect();
    const MIntPoint at(1000, 2000);
    shape.paintAt(&painter, &at, false);
    // After the move and the scaling the bounds start at left -38 and top 84, so the origin is
    // (1000 + 38, 2000 - 84) = (1038, 1916).
    EXPECT_EQ(first->lastOrigin, MIntPoint(1000 - r.left, 2000 - r.top));
}

TEST(Shape, OrderingKeyFromLeaves)
{
    MShape shape;
    auto* a = shape.addChild(box("", 1, 2, 3, 4));
    auto* sub = static_cast<MShape*>(shape.addChild(new MShape));
    auto* b = sub->addChild(box("", 5, 6, 7, 8));
    sub->addChild(new MShape); // shapes contribute only their leaves
    // The leaf keys are 10551004 and 52239008, with sum 62790012. The shape's key is then 21 *
    // 62790012 + 2 = 1318590254. Unsigned arithmetic lets larger sums wrap.
    const quint32 sum = quint32(a->orderingKey()) + quint32(b->orderingKey());
    EXPECT_EQ(shape.orderingKey(), qint32(21u * sum + 2u));
    EXPECT_EQ(MShape().orderingKey(), 0);
}

// Mode 1 hangs the shape by its top edge, mode 2 stands it on its bottom edge, and mode 3 puts the
// shape's own zero on the baseline. In mode 3 a box that misses zero is measured as far as zero:
// from -500 to -100 gives height 500, not 401, and from 100 to 300 gives height 300 and depth 0.
TEST(Shape, DrawInlineBaselineModes)
{
    struct Row
    {
        int mode;
        double bottom, top;
        int height, depth;
        int originDy; // paint origin relative to the position
    };
    const Row rows[] = {
        {1, -500, 0, 501, 501, 0},
        {0, -500, 0, 501, 501, 0}, // unknown modes hang too
        {2, -500, 0, 501, 0, 500},
        {3, -500, 0, 501, 500, 0},
        {3, -500, -100, 500, 500, 0},
        {3, 100, 300, 300, 0, 0},
        {1, 100, 300, 201, 201, -300},
    };
    for (const Row& row : rows) {
        MShape shape;
        shape.setBaselineMode(row.mode);
        // The box runs from 20 to 1019 and is 1000 wide. Its left edge is put on the position, so
        // the paint origin is at x = 100 - 20 = 80.
        auto* leaf = static_cast<FigureTestBox*>(shape.addChild(box("", 20, row.bottom, 1019, row.top)));
        MIntPoint pos(100, 50);
        MBoxSize measured = shape.drawInline(nullptr, &pos, true);
        EXPECT_EQ(measured.width(), 1000) << row.mode;
        EXPECT_EQ(measured.height(), row.height) << row.mode << " " << row.bottom;
        EXPECT_EQ(measured.depth(), row.depth) << row.mode << " " << row.bottom;
        EXPECT_EQ(pos, MIntPoint(100, 50));

        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const MBoxSize drawn = shape.drawInline(&painter, &pos, false);
        EXPECT_EQ(drawn.height(), row.height);
        // Only the painting call advances x, from 100 to 1100.
        EXPECT_EQ(pos, MIntPoint(1100, 50));
        EXPECT_EQ(leaf->lastOrigin, MIntPoint(100 - 20, 50 + row.originDy)) << row.mode << " " << row.bottom;
    }
}

TEST(Shape, LookupsByName)
{
    MShape shape("Figure");
    auto* sub = static_cast<MShape*>(shape.addChild(new MShape("Group")));
    auto* deep = sub->addChild(box("Side 1", 0, 0, 1, 1));
    auto* direct = shape.addChild(box("Side 1", 0, 0, 1, 1));
    auto* other = shape.addChild(box("side 2", 0, 0, 1, 1));

    // The search begins with the shape itself, then goes through the children in order, entering a
    // sub-shape before it looks at the next sibling.
    EXPECT_EQ(shape.findChildByName("Figure"), &shape);
    EXPECT_EQ(shape.findChildByName("Side 1"), deep); // an earlier sub-shape wins
    EXPECT_EQ(shape.findChildByName("Group"), sub);
    EXPECT_EQ(shape.findChildByName("Side 2"), nullptr);
    EXPECT_EQ(shape.findChildByName("Side 2", true), other);
    EXPECT_EQ(shape.findChildByName(" Side 1 "), deep);

    // Unlike the search, taking leaves the shape itself out, since a shape does not own itself and
    // could not hand itself over.
    EXPECT_EQ(shape.takeChildByName("Figure"), nullptr);
    EXPECT_EQ(shape.childCount(), 3);
    std::unique_ptr<MGeometryElement> taken = shape.takeChildByName("Side 1");
    EXPECT_EQ(taken.get(), deep);
    EXPECT_EQ(sub->childCount(), 0);
    // The assignment deletes the element taken before, so deep must not be read from here on.
    taken = shape.takeChildByName("Side 1");
    EXPECT_EQ(taken.get(), direct);
    EXPECT_EQ(shape.takeChildByName("Side 1"), nullptr);
    EXPECT_EQ(shape.childCount(), 2);
}

TEST(Shape, OwnershipThroughInsertTakeDetachAndDelete)
{
    const int before = FigureTestBox::alive;
    {
        MShape shape;
        auto* a = shape.addChild(box("a", 0, 0, 1, 1));
        auto* c = shape.insertChildAt(1, box("c", 0, 0, 1, 1)); // index == count appends
        auto* b = shape.insertChildAt(1, box("b", 0, 0, 1, 1));
        // Index -1 appends, as an index equal to the count does. The order is now a, b, c, z.
        auto* z = shape.insertChildAt(-1, box("z", 0, 0, 1, 1));
        EXPECT_EQ(shape.childAt(0), a);
        EXPECT_EQ(shape.childAt(1), b);
        EXPECT_EQ(shape.childAt(2), c);
        EXPECT_EQ(shape.childAt(3), z);
        EXPECT_EQ(shape.childAt(4), nullptr);
        EXPECT_EQ(shape.childAtAs<MShape>(0), nullptr);
        EXPECT_EQ(shape.childAtAs<FigureTestBox>(0), a);
        // A null child is refused and leaves the count as it was.
        EXPECT_EQ(shape.insertChildAt(0, nullptr), nullptr);
        EXPECT_EQ(shape.childCount(), 4);

        auto* sub = static_cast<MShape*>(shape.addChild(new MShape("sub")));
        auto* inner = sub->addChild(box("inner", 0, 0, 1, 1));
        EXPECT_EQ(shape.detachChild(&shape), nullptr);
        // This box lives on the stack. Detaching or deleting it must fail, because the shape does
        // not own it.
        FigureTestBox stranger;
        EXPECT_EQ(shape.detachChild(&stranger), nullptr);
        EXPECT_EQ(shape.deleteChild(&stranger), 0);
        // The search for the child goes down into sub-shapes, and ownership passes to the returned
        // pointer.
        std::unique_ptr<MGeometryElement> detached = shape.detachChild(inner);
        EXPECT_EQ(detached.get(), inner);
        EXPECT_EQ(sub->childCount(), 0);
        EXPECT_EQ(shape.deleteChild(b), 1);
        EXPECT_EQ(FigureTestBox::alive, before + 5); // a c z inner stranger

        EXPECT_EQ(shape.takeChildAt(9), nullptr);
        std::unique_ptr<MGeometryElement> first = shape.takeChildAt(0);
        EXPECT_EQ(first.get(), a);

        MShape other;
        other.addChild(box("x", 0, 0, 1, 1));
        other.addChild(box("y", 0, 0, 1, 1));
        // The children move over in order and are appended; other keeps none, so nothing is
        // deleted twice.
        shape.takeChildren(other);
        EXPECT_EQ(other.childCount(), 0);
        EXPECT_EQ(shape.childCount(), 5); // c z sub x y
        EXPECT_TRUE(shape.childAt(3)->hasName("x"));
        EXPECT_TRUE(shape.childAt(4)->hasName("y"));
        // Taking from itself must neither lose nor double the children.
        shape.takeChildren(shape);
        EXPECT_EQ(shape.childCount(), 5);

        auto owned = std::make_unique<FigureTestBox>("u");
        FigureTestBox* raw = shape.addChild(std::move(owned));
        EXPECT_EQ(shape.childAt(5), raw);
    }
    // Everything made in the block is gone: the shape's children, the detached and taken elements,
    // and the stranger.
    EXPECT_EQ(FigureTestBox::alive, before);
}

TEST(Shape, StoredRecordAndRoundTrip)
{
    MShape shape("Group");
    shape.addChild(box("Leaf", 1, 2, 3, 4));
    shape.setBaselineMode(3);
    // Order of the record: element part, version 2, a 16-bit child count, the children, and the
    // baseline mode last.
    const QByteArray expected = newClass("MShape") + elementPart("Group") + i32(2) + i16(1)
        + newClass("FigureTestBox") + boxPart("Leaf", 1, 2, 3, 4) + i32(3);
    EXPECT_EQ(toHex(store(&shape)), toHex(expected));

    MShape tree("Tree");
    auto* sub = static_cast<MShape*>(tree.addChild(new MShape("Sub")));
    sub->addChild(box("one", 0, 0, 5, 5))->style = MElementStyle(0xFF0000, 20, 1);
    tree.addChild(box("two", 1, 1, 2, 2));
    tree.addChild(box("three", -1, -1, 0, 0));
    auto back = roundTrip(tree);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasName("Tree"));
    // The mode was not set on this tree, so the default 1 comes back.
    EXPECT_EQ(back->baselineMode(), 1);
    ASSERT_EQ(back->childCount(), 3);
    auto* backSub = back->childAtAs<MShape>(0);
    ASSERT_TRUE(backSub);
    ASSERT_EQ(backSub->childCount(), 1);
    EXPECT_TRUE(backSub->childAt(0)->hasName("one"));
    EXPECT_TRUE(backSub->childAt(0)->style.equals(MElementStyle(0xFF0000, 20, 1)));
    EXPECT_TRUE(back->childAt(1)->hasName("two"));
    EXPECT_TRUE(back->childAt(2)->hasName("three"));
    EXPECT_EQ(back->boundingRect(), tree.boundingRect());
    // Storing the loaded tree again catches differences in fields that the checks above do not
    // name.
    EXPECT_EQ(toHex(store(back.get())), toHex(store(&tree)));
}

// The records are written by hand to reach states that storing does not produce. In the record
// with a repeated child, 4 refers back to the box by its place among the stored classes and
// objects: class MShape 1, the shape 2, class FigureTestBox 3, the box 4.
TEST(Shape, LoadingOlderAndDamagedRecords)
{
    const int before = FigureTestBox::alive;
    // Version 1 has no baseline mode.
    auto v1 = load(newClass("MShape") + elementPart("Old") + i32(1) + i16(1) + newClass("FigureTestBox")
        + boxPart("Leaf", 0, 0, 1, 1));
    auto* shape = dynamic_cast<MShape*>(v1.get());
    ASSERT_TRUE(shape);
    // A version 1 record gets the default mode.
    EXPECT_EQ(shape->baselineMode(), 1);
    EXPECT_EQ(shape->childCount(), 1);
    v1.reset();

    EXPECT_THROW(load(newClass("MShape") + elementPart("") + i32(3) + i16(0) + i32(1)),
        MLoadingFutureVersionException);
    // A version 2 record that ends before its mode is an error; the default does not fill in.
    EXPECT_THROW(load(newClass("MShape") + elementPart("") + i32(2) + i16(0)), MArchiveEndOfFile);
    // A count beyond the data.
    EXPECT_THROW(load(newClass("MShape") + elementPart("") + i32(2) + i16(5000) + i32(1)), MArchiveEndOfFile);
    // A child that is not a figure element is refused before it is used.
    EXPECT_THROW(load(newClass("MShape") + elementPart("") + i32(2) + i16(2) + newClass("FigureTestBox")
                     + boxPart("ok", 0, 0, 1, 1) + newClass("MPoint") + pointPart(1, 2) + i32(1)),
        MArchiveUnexpectedClass);
    // The same child object twice would be owned twice.
    EXPECT_THROW(load(newClass("MShape") + elementPart("") + i32(2) + i16(2) + newClass("FigureTestBox")
                     + boxPart("ok", 0, 0, 1, 1) + i16(4) + i32(1)),
        MArchiveException);
    // A null child is left out.
    auto withNull = load(newClass("MShape") + elementPart("") + i32(2) + i16(1) + i16(0) + i32(2));
    ASSERT_TRUE(dynamic_cast<MShape*>(withNull.get()));
    EXPECT_EQ(static_cast<MShape*>(withNull.get())->childCount(), 0);
    withNull.reset();
    // Some of the refused records had already created a box, so the failed loads have to free what
    // they had read.
    EXPECT_EQ(FigureTestBox::alive, before);
}

} // namespace test_mshape
