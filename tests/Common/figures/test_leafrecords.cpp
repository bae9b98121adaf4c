// Stored records of the leaves: bytes from the layouts, round trips, older and damaged records.
#include "figures/mfiguredata.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/objects/mexception.h"

#include "figuretest.h"
#include "testsupport.h"

#include <functional>

#include <gtest/gtest.h>

namespace test_leafrecords {

using namespace figuretest;
using testsupport::fromHex;
using testsupport::toHex;

namespace {

// The stored points of this ellipse are the ones ellipsePoints writes out, so a change of centre
// or axes has to be made in both.
std::unique_ptr<MSimpleEllipse> sampleEllipse()
{
    return MSimpleEllipse::create(MPoint(0, 0), 400, 200, "E");
}

// Thirteen points in storage order, from the left end over the top and back to it. The numbers are
// written out here, not read from MSimpleEllipse, so that a change in how the class builds its
// outline shows up as different bytes. With 20 bytes for each point, the result is 260 bytes long.
QByteArray ellipsePoints()
{
    const double k = 0.2761423749153967;
    // Arms are k times the full axes, 200 high and 400 wide, while the points on the curve use the
    // half axes 100 and 200.
    const double pts[13][2]
        = {{-200, 0}, {-200, k * 200}, {-k * 400, 100}, {0, 100}, {k * 400, 100}, {200, k * 200}, {200, 0},
            {200, -k * 200}, {k * 400, -100}, {0, -100}, {-k * 400, -100}, {-200, -k * 200}, {-200, 0}};
    QByteArray bytes;
    for (const auto& p : pts)
        bytes += pointPart(p[0], p[1]);
    return bytes;
}

} // namespace

TEST(LeafRecords, BytesOfEachClass)
{
    // One full record spelled out, to pin the encoder of this file.
    const MSimpleLineSegment segment(1, 2, 3, 4, "Side 1");
    // Numbers are stored with the low byte first: 1200 is the length 18 of the class name, and
    // 000000000000F03F is the double 1. The expected text passes through fromHex and toHex, so
    // spacing and letter case can't cause a difference.
    EXPECT_EQ(toHex(store(&segment)),
        toHex(fromHex("FFFF 0100 1200 4D53696D706C654C696E655365676D656E74" // class record
                      "01000000 06 53696465 2031" // element v1, "Side 1"
                      "02000000 00000000 0A000000 00200000 FF000000" // style v2
                      "01000000" // segment v1
                      "01000000 000000000000F03F 0000000000000040" // (1, 2)
                      "01000000 0000000000000840 0000000000001040"))); // (3, 4)

    // Each element is built inside the function, so it exists only while it is being stored; the
    // expected bytes are put together when the table is built.
    struct Row
    {
        const char* what;
        std::function<QByteArray()> stored;
        QByteArray expected;
    };
    const Row rows[] = {
        {"circle",
            [] {
                MSimpleCircle c(10, -20, 2.5, "C");
                c.style = MElementStyle(0xFF0000, 15, 1);
                return store(&c);
            },
            newClass("MSimpleCircle") + elementPart("C", 0xFF0000, 15, 0x2201) + i32(1) + f64(2.5)
                + pointPart(10, -20)},
        {"ellipse", [] { return store(sampleEllipse().get()); },
            newClass("MSimpleEllipse") + elementPart("E") + i32(1) + ellipsePoints()},
        {"arc",
            [] {
                // The arc is stored with its normalised angles, so 350..10 appears in the record
                // as -10 and 10.
                auto a = MSimpleArc::create(MPoint(1, 1), 300, 350, 10, MSimpleArc::Span::AsGiven, "A");
                return store(a.get());
            },
            newClass("MSimpleArc") + elementPart("A") + i32(1) + f64(300) + f64(-10) + f64(10)
                + pointPart(1, 1)},
        {"polygon",
            [] {
                // The class record of MPoint is written once, with the first point; later points
                // refer back to it as 3, because the archive has already numbered the polygon's
                // class 1 and the polygon itself 2. The 16-bit count comes first, and the filling
                // follows the points as a 32-bit number. A polygon without points has no MPoint
                // record.
                MSimplePolygon p(true, "P");
                p.addPoint(0, 0);
                p.addPoint(5, 6);
                p.addPoint(7, -1);
                return store(&p);
            },
            newClass("MSimplePolygon") + elementPart("P") + i32(1) + i16(3) + newClass("MPoint")
                + pointPart(0, 0) + classRef(3) + pointPart(5, 6) + classRef(3) + pointPart(7, -1) + i32(1)},
        {"polyline",
            [] {
                // Same list layout as the polygon, but nothing follows the last point.
                MSimplePolyLine l("L");
                l.appendPoint(MPoint(1, 2));
                l.appendPoint(MPoint(3, 4));
                return store(&l);
            },
            newClass("MSimplePolyLine") + elementPart("L") + i32(1) + i16(2) + newClass("MPoint")
                + pointPart(1, 2) + classRef(3) + pointPart(3, 4)},
        {"bezier",
            [] {
                MSimpleBezierFigure b("B");
                b.addCurve(MPoint(0, 0), MPoint(1, 1), MPoint(2, 1), MPoint(3, 0));
                return store(&b);
            },
            newClass("MSimpleBezierFigure") + elementPart("B") + i32(1) + i16(4) + newClass("MPoint")
                + pointPart(0, 0) + classRef(3) + pointPart(1, 1) + classRef(3) + pointPart(2, 1)
                + classRef(3) + pointPart(3, 0)},
        {"point",
            [] {
                // A dot's width is 72 unless set, and this default goes into the record like any
                // other width.
                MPointElement d(2.5, -4, "D");
                return store(&d);
            },
            newClass("MPointElement") + elementPart("D", 0, 72) + i32(1) + pointPart(2.5, -4)},
        {"empty polygon", [] { return store(std::make_unique<MSimplePolygon>().get()); },
            newClass("MSimplePolygon") + elementPart("") + i32(1) + i16(0) + i32(0)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(toHex(row.stored()), toHex(row.expected)) << row.what;
}

TEST(LeafRecords, RoundTripsKeepGeometryAndStyle)
{
    std::vector<std::unique_ptr<MGeometryElement>> all;
    all.push_back(std::make_unique<MSimpleLineSegment>(-1.25, 3, 1e6, -7e-3, "s"));
    all.push_back(std::make_unique<MSimpleCircle>(4, 5, 6, "c"));
    all.push_back(sampleEllipse());
    // The span of 270 is over half a turn, so this arc holds -90..0 and takes a negative angle
    // through the archive.
    all.push_back(MSimpleArc::create(MPoint(3, 4), 50, 0, 270, MSimpleArc::Span::AtMostHalfTurn, "a"));
    all.push_back(MSimplePolygon::regular(7, 33.3, true, "p"));
    auto line = std::make_unique<MSimplePolyLine>("l");
    // With 300 points the count no longer fits in one byte, so both bytes of the stored count
    // matter.
    for (int i = 0; i < 300; ++i)
        line->appendPoint(MPoint(i, i * i % 17));
    all.push_back(std::move(line));
    auto curve = std::make_unique<MSimpleBezierFigure>("b");
    curve->addCurve(MPoint(0, 0), MPoint(10, 30), MPoint(20, 30), MPoint(30, 0));
    curve->continueCurve(MPoint(40, -30), MPoint(50, -30), MPoint(60, 0));
    all.push_back(std::move(curve));
    all.push_back(std::make_unique<MPointElement>(MPoint(9, 8), "d"));

    MShape shape("all");
    for (auto& e : all) {
        e->style = MElementStyle(0x123456, 17, 3);
        // Gives an alpha of 99, so a loader that filled in full opacity would fail the style
        // comparison.
        e->style.setColor(0x123456, 99);
        const QByteArray bytes = store(e.get());
        std::unique_ptr<CObject> back = load(bytes);
        ASSERT_TRUE(back) << e->name().constData();
        EXPECT_EQ(back->runtimeClass(), e->runtimeClass());
        auto* element = dynamic_cast<MGeometryElement*>(back.get());
        ASSERT_TRUE(element);
        EXPECT_TRUE(element->style.equals(e->style)) << e->name().constData();
        EXPECT_TRUE(element->hasName(e->name()));
        EXPECT_EQ(element->boundingRect(), e->boundingRect()) << e->name().constData();
        EXPECT_EQ(element->orderingKey(), e->orderingKey()) << e->name().constData();
        // Storing the loaded element again must give the same bytes, which also covers fields that
        // the comparisons above don't look at.
        EXPECT_EQ(toHex(store(element)), toHex(bytes)) << e->name().constData();
        // The shape takes ownership and e is null afterwards, so this must remain the last step of
        // the loop.
        shape.addChild(e.release());
    }
    // Point records of several lists in one archive share the one class record.
    auto back = roundTrip(shape);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->childCount(), 8);
    EXPECT_EQ(toHex(store(back.get())), toHex(store(&shape)));
    // Children keep the order in which they were added: the polyline is the sixth and the ellipse
    // the third.
    EXPECT_TRUE(back->childAtAs<MSimplePolyLine>(5)->sameGeometry(*shape.childAtAs<MSimplePolyLine>(5)));
    EXPECT_TRUE(back->childAtAs<MSimpleEllipse>(2)->sameGeometry(*shape.childAtAs<MSimpleEllipse>(2)));
}

TEST(LeafRecords, OlderStyleAndNonCanonicalArcLoad)
{
    // An element whose style is a version-1 record (no alpha).
    auto old = load(newClass("MSimpleCircle") + i32(1) + str("Old") + i32(1) + i32(0x0000FF) + i32(20)
        + i32(0x2201) + i32(1) + f64(7) + pointPart(1, 2));
    auto* circle = dynamic_cast<MSimpleCircle*>(old.get());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->style.alpha(), 255);
    EXPECT_EQ(circle->style.colorName(), CString("Red"));
    EXPECT_EQ(circle->radius(), 7);

    // Angles as an older or damaged writer left them are brought into canonical form.
    auto arc = load(
        newClass("MSimpleArc") + elementPart("") + i32(1) + f64(10) + f64(710) + f64(-350) + pointPart(0, 0));
    auto* a = dynamic_cast<MSimpleArc*>(arc.get());
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->startAngle(), -10);
    EXPECT_DOUBLE_EQ(a->endAngle(), 10);
}

TEST(LeafRecords, DamagedAndFutureRecordsAreRefused)
{
    const QByteArray nan = f64(qQNaN());
    const QByteArray inf = f64(-qInf());
    // The check carries the kind of exception the row expects, so each sort of damage is tied to
    // its own error and not merely to some failure.
    struct Row
    {
        const char* what;
        QByteArray bytes;
        std::function<void(const QByteArray&)> check;
    };
    // EXPECT_THROW accepts the named class and those derived from it; a different exception or a
    // normal return fails the row.
    auto throwsData = [](const QByteArray& b) { EXPECT_THROW(load(b), MFigureDataError); };
    auto throwsFuture = [](const QByteArray& b) { EXPECT_THROW(load(b), MLoadingFutureVersionException); };
    auto throwsEnd = [](const QByteArray& b) { EXPECT_THROW(load(b), MArchiveEndOfFile); };
    auto throwsClass = [](const QByteArray& b) { EXPECT_THROW(load(b), MArchiveUnexpectedClass); };
    // Each record departs from a valid one in a single respect, so the error can be traced to it.
    // The version rows raise one version number, be it the element's, the leaf's or an inner
    // point's. The short ellipse keeps 200 of its 260 bytes, ten whole points, and so ends between
    // points. The polygon without its flag has a complete point list, which shows that the flag
    // isn't optional. In the last row the inner object is well formed but of the wrong class.
    const Row rows[] = {
        {"segment NaN",
            newClass("MSimpleLineSegment") + elementPart("") + i32(1) + pointPart(0, 0) + i32(1) + nan
                + f64(0),
            throwsData},
        {"circle radius inf", newClass("MSimpleCircle") + elementPart("") + i32(1) + inf + pointPart(0, 0),
            throwsData},
        {"arc angle NaN",
            newClass("MSimpleArc") + elementPart("") + i32(1) + f64(1) + nan + f64(0) + pointPart(0, 0),
            throwsData},
        {"dot NaN", newClass("MPointElement") + elementPart("") + i32(1) + i32(1) + f64(0) + nan, throwsData},
        {"polygon NaN point",
            newClass("MSimplePolygon") + elementPart("") + i32(1) + i16(1) + newClass("MPoint") + i32(1) + nan
                + f64(0) + i32(0),
            throwsData},
        {"segment v2",
            newClass("MSimpleLineSegment") + elementPart("") + i32(2) + pointPart(0, 0) + pointPart(0, 0),
            throwsFuture},
        {"element v2",
            newClass("MSimpleCircle") + i32(2) + str("") + i32(2) + i32(0) + i32(0) + i32(0) + i32(0) + i32(1)
                + f64(0) + pointPart(0, 0),
            throwsFuture},
        {"ellipse v2", newClass("MSimpleEllipse") + elementPart("") + i32(2) + ellipsePoints(), throwsFuture},
        {"polyline v2", newClass("MSimplePolyLine") + elementPart("") + i32(2) + i16(0), throwsFuture},
        {"point inside v2", newClass("MPointElement") + elementPart("") + i32(1) + i32(2) + f64(0) + f64(0),
            throwsFuture},
        {"ellipse cut short",
            newClass("MSimpleEllipse") + elementPart("") + i32(1) + ellipsePoints().left(200), throwsEnd},
        {"polygon count past the data",
            newClass("MSimplePolygon") + elementPart("") + i32(1) + i16(1000) + newClass("MPoint")
                + pointPart(0, 0) + i32(0),
            throwsEnd},
        {"polygon without its flag",
            newClass("MSimplePolygon") + elementPart("") + i32(1) + i16(1) + newClass("MPoint")
                + pointPart(0, 0),
            throwsEnd},
        {"polyline holding a segment",
            newClass("MSimplePolyLine") + elementPart("") + i32(1) + i16(1) + newClass("MSimpleLineSegment")
                + elementPart("") + i32(1) + pointPart(0, 0) + pointPart(1, 1),
            throwsClass},
    };
    for (const Row& row : rows) {
        // The checks run in shared lambdas, so a failure would point to the same line for many
        // rows; the trace adds the row's name.
        SCOPED_TRACE(row.what);
        row.check(row.bytes);
    }
}

} // namespace test_leafrecords
