// Stored solids: the byte layout of every class, round trips of built solids, the loaded drawing
// checked before anything trusts it, and solids too large for the viewer's distance.
#include "solids/m3dgraph.h"
#include "solids/mcone.h"
#include "solids/mcylinder.h"
#include "solids/mprism.h"
#include "solids/mpyramid.h"
#include "solids/mrectangularsolids.h"
#include "solids/msolidfamily.h"
#include "solids/msphere.h"
#include "solids/mtriangularprismex.h"

#include "figures/mfiguredata.h"
#include "figures/msimpleellipse.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "values/mgeometryutil.h"

#include "../figures/figuretest.h"
#include "solidtest.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace test_solidrecords {

using namespace figuretest;
using namespace solidtest;
using testsupport::toHex;

namespace {

// A shape record without children, baseline mode 1.
QByteArray shapePart(const char* name)
{
    // The i16 zero is the child count. A solid record built on this part therefore has its numbers
    // but no drawing.
    return elementPart(name) + i32(2) + i16(0) + i32(1);
}
// The base model of a solid that has none: an unnamed polygon without sides.
QByteArray emptyPolygon()
{
    // The closing zero says that no vertices follow.
    return shapePart("") + i32(1) + i32(0);
}

// A built solid of every stored solid class.
std::map<std::string, std::function<std::unique_ptr<MShape>()>> typicalSolids()
{
    // Seeds once, when the table is made, not when a solid is built. The factories draw from the
    // random sequence in the order they are called, so two calls of the same one need not give
    // equal solids.
    seedRandom(5);
    std::map<std::string, std::function<std::unique_ptr<MShape>()>> all;
    // Each key must be the exact runtime class name: the round trip test compares it with the
    // built solid, and the fuzz seed test makes the record head and the file name from it.
    all["MPrism"] = [] { return std::make_unique<MPrism>(*centredRectangle(), 1000, 40, 0, "P"); };
    all["MPyramid"] = [] { return std::make_unique<MPyramid>(*centredRectangle(), 1500, 35, "Q"); };
    all["MRectangularPrism"]
        = [] { return std::make_unique<MRectangularPrism>(800, 1200, 900, 20, 0, -30, "R", false); };
    all["MRectangularPyramid"]
        = [] { return std::make_unique<MRectangularPyramid>(800, 1200, 1500, 10, 40, "Y"); };
    all["MSphere"] = [] {
        auto s = std::make_unique<MSphere>(900, 65, "S");
        s->addRadius();
        return s;
    };
    all["MCylinder"] = [] {
        auto c = std::make_unique<MCylinder>(1500, 700, 60, "C");
        c->addDiameter();
        return c;
    };
    all["MCone"] = [] {
        auto c = std::make_unique<MCone>(1800, 700, 60, "K");
        c->addAltitude("", true, 1);
        return c;
    };
    all["MTriangularPrismEx"] = [] { return std::make_unique<MTriangularPrismEx>(300, 400, 500, 1000, "T"); };
    // The constructor takes only a name, so the numbers are set here; otherwise the round trip
    // would compare nothing but what the constructor left in them. The same goes for the other
    // family solids below.
    all["MPolygonPrismEx"] = [] {
        auto p = std::make_unique<MPolygonPrismEx>("p");
        p->intValue1 = 6;
        p->realValue1 = 2.5;
        p->realValue2 = -1;
        return p;
    };
    all["MRectangularPrismEx"] = [] {
        auto p = std::make_unique<MRectangularPrismEx>("r");
        p->length1 = 1;
        p->length2 = 2;
        p->length3 = 3;
        return p;
    };
    all["MPolygonPyramidEx"] = [] {
        auto p = std::make_unique<MPolygonPyramidEx>("q");
        p->intValue1 = 5;
        p->realValue1 = 0.5;
        p->intValue2 = -2;
        return p;
    };
    all["MRectangularPyramidEx"] = [] {
        auto p = std::make_unique<MRectangularPyramidEx>("y");
        p->length3 = 9;
        p->intValue1 = 1;
        return p;
    };
    all["MTriangularPyramidEx"] = [] {
        auto p = std::make_unique<MTriangularPyramidEx>("t");
        p->length4 = 4;
        return p;
    };
    // The child makes the graph's record carry a drawing as well as numbers, and the negative
    // component of vector2 checks that a sign survives.
    all["M3DGraph"] = [] {
        auto g = std::make_unique<M3DGraph>("g");
        g->addChild(std::make_unique<MLineSegment>(0, 0, 100, 100, "axis"));
        g->realValue = 1.5;
        g->intValue = 7;
        g->vector2 = MVector(3, -4);
        return g;
    };
    return all;
}

} // namespace

// Each record is put together by hand, loaded and stored again, and must come out byte for byte
// the same. A round trip alone would not notice a reader and a writer that changed their layout
// together; these fixed bytes do.
TEST(SolidRecords, GoldenBytes)
{
    struct Row
    {
        const char* what;
        QByteArray bytes;
    };
    // The checks after the loop pick rows by index (0, 8, 9 and 13), so new rows belong at the
    // end, or those indexes must move too.
    const Row rows[] = {
        {"MPrism",
            newClass("MPrism") + shapePart("P") + i32(1) + f64(700) + f64(40) + f64(0) + emptyPolygon()},
        {"MPyramid", newClass("MPyramid") + shapePart("Q") + i32(1) + f64(900) + f64(25) + emptyPolygon()},
        // Their own version first, then the whole base solid.
        {"MRectangularPrism",
            newClass("MRectangularPrism") + i32(1) + shapePart("R") + i32(1) + f64(0) + f64(0) + f64(-30)
                + emptyPolygon()},
        {"MRectangularPyramid",
            newClass("MRectangularPyramid") + i32(1) + shapePart("Y") + i32(1) + f64(0) + f64(50)
                + emptyPolygon()},
        {"MSphere", newClass("MSphere") + shapePart("S") + i32(1) + f64(900) + f64(65)},
        {"MCylinder", newClass("MCylinder") + shapePart("C") + i32(1) + f64(1500) + f64(700) + f64(60)},
        {"MCone", newClass("MCone") + shapePart("K") + i32(1) + f64(1800) + f64(700) + f64(60)},
        // The family: the base solid, then its own version and fields.
        {"MPolygonPyramidEx",
            newClass("MPolygonPyramidEx") + shapePart("Ex") + i32(1) + f64(7) + f64(30) + emptyPolygon()
                + i32(1) + i32(6) + f64(1.5) + f64(2.5) + i32(-3)},
        {"MRectangularPyramidEx",
            newClass("MRectangularPyramidEx") + shapePart("Ex") + i32(1) + f64(7) + f64(30) + emptyPolygon()
                + i32(1) + f64(1) + f64(2) + f64(3) + i32(4)},
        {"MTriangularPyramidEx",
            newClass("MTriangularPyramidEx") + shapePart("Ex") + i32(1) + f64(7) + f64(30) + emptyPolygon()
                + i32(1) + f64(1) + f64(2) + f64(3) + f64(4)},
        {"MPolygonPrismEx",
            newClass("MPolygonPrismEx") + shapePart("Ex") + i32(1) + f64(7) + f64(30) + f64(0)
                + emptyPolygon() + i32(1) + i32(5) + f64(1) + f64(2)},
        {"MRectangularPrismEx",
            newClass("MRectangularPrismEx") + shapePart("Ex") + i32(1) + f64(7) + f64(0) + f64(-20)
                + emptyPolygon() + i32(1) + f64(1) + f64(2) + f64(3)},
        {"MTriangularPrismEx",
            newClass("MTriangularPrismEx") + shapePart("Ex") + i32(1) + f64(7) + f64(50) + f64(0)
                + emptyPolygon() + i32(1) + f64(3) + f64(4) + f64(5) + f64(10)},
        {"M3DGraph",
            newClass("M3DGraph") + shapePart("G") + i32(1) + f64(2.5) + i32(-9) + pointPart(1, 2)
                + pointPart(0, 0) + pointPart(-3, 4.5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::unique_ptr<CObject> back = load(row.bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->runtimeClass()->className(), QByteArray(row.what));
        // Compared as hex text, so that a mismatch prints readable bytes.
        EXPECT_EQ(toHex(store(back.get())), toHex(row.bytes));
    }
    // The fields land where the layout puts them.
    const auto prism = load(rows[0].bytes);
    // Equal bytes do not prove that the values reach the right members: a reader and a writer that
    // both swapped height and tilt would still reproduce the record. The distinct values 700 and
    // 40 would show such a swap.
    const auto* p = dynamic_cast<const MPrism*>(prism.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->height(), 700);
    EXPECT_EQ(p->tilt(), 40);
    const auto graph = load(rows[13].bytes);
    const auto* g = dynamic_cast<const M3DGraph*>(graph.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->intValue, -9);
    // The last of the three stored pairs, so the whole run of vectors was read in step.
    EXPECT_EQ(g->vector3, MVector(-3, 4.5));
    // A stored pyramid of the family carries its height along when scaled, its lengths too.
    auto pyramid = load(rows[9].bytes);
    auto* t = dynamic_cast<MTriangularPyramidEx*>(pyramid.get());
    ASSERT_NE(t, nullptr);
    // The record holds height 7 and lengths 1, 2, 3, 4, so doubling gives height 14, length2 4 and
    // length4 8.
    t->scale(2);
    EXPECT_EQ(t->height(), 14);
    EXPECT_EQ(t->length2, 4);
    EXPECT_EQ(t->length4, 8);
    auto plain = load(rows[8].bytes);
    // The static cast relies on row 8 being a pyramid of the family. Height 7 halves to 3.5, which
    // a double holds exactly, so EXPECT_EQ is enough.
    static_cast<MPyramidEx*>(plain.get())->scale(0.5);
    EXPECT_EQ(static_cast<MPyramid*>(plain.get())->height(), 3.5);
    // A fresh graph stores all its numbers as zeros.
    EXPECT_EQ(toHex(store(std::make_unique<M3DGraph>("G").get())),
        toHex(newClass("M3DGraph") + shapePart("G") + i32(1) + f64(0) + i32(0) + pointPart(0, 0)
            + pointPart(0, 0) + pointPart(0, 0)));
}

// Every class takes two ways to a second object, through its record and through clone(), and both
// must store the same bytes as the first. The class is checked separately, because a copy made as
// a base class would lose the fields of its own.
TEST(SolidRecords, BuiltSolidsRoundTripAndCopyAsTheirClass)
{
    for (const auto& [name, make] : typicalSolids()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<MShape> solid = make();
        ASSERT_EQ(solid->runtimeClass()->className(), QByteArray(name.c_str()));
        // Taken once from the built solid and used as the reference for both the loaded solid and
        // the clone.
        const QByteArray bytes = store(solid.get());
        const std::unique_ptr<CObject> back = load(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->runtimeClass(), solid->runtimeClass());
        EXPECT_EQ(toHex(store(back.get())), toHex(bytes));
        // Looks at the figure itself, where the byte comparison looks only at what gets stored.
        EXPECT_TRUE(static_cast<MShape*>(back.get())->isSameFigure(*solid));
        // A copy keeps its class and every number, so it stores the same record.
        const std::unique_ptr<MGeometryElement> copy = solid->clone();
        EXPECT_EQ(copy->runtimeClass(), solid->runtimeClass());
        EXPECT_EQ(toHex(store(copy.get())), toHex(bytes));
        // Copying the holder must copy its child as the child's own class. A child copied as a
        // plain MShape would fail the class comparison below.
        MShape holder("holder");
        holder.addCopy(*solid);
        const MShape copied(holder);
        EXPECT_EQ(copied.childAt(0)->runtimeClass(), solid->runtimeClass());
    }
    // Loading runs no view choice: the drawing and the numbers come back as stored.
    const MPrism turned(*centredRectangle(), 800, 0, -35, "P");
    // The view angles are the ones given to the constructor, -35 and 0, so a loader that chose a
    // view of its own would show up here.
    const auto back = roundTrip(turned);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->turn(), -35);
    EXPECT_EQ(back->tilt(), 0);
    EXPECT_EQ(back->height(), 800);
    // The base model is stored apart from the drawn parts, so both are checked: a corner of the
    // model here, the upper end of a drawn edge in the next line.
    EXPECT_EQ(back->baseModel().vertex(3), MPoint(1000, 500));
    EXPECT_EQ(back->lateralEdge(2)->endPoint(), turned.lateralEdge(2)->endPoint());
}

TEST(SolidRecords, DamagedRecordsAreRefused)
{
    // Each kind of damage has its own exception: a version too new, a number that is no number, a
    // part of the wrong class, and a record that ends too early. Rows name the one they expect, so
    // a refusal for another reason fails as well.
    auto throwsFuture = [](const QByteArray& b) { EXPECT_THROW(load(b), MLoadingFutureVersionException); };
    auto throwsData = [](const QByteArray& b) { EXPECT_THROW(load(b), MFigureDataError); };
    auto throwsClass = [](const QByteArray& b) { EXPECT_THROW(load(b), MArchiveUnexpectedClass); };
    auto throwsEnd = [](const QByteArray& b) { EXPECT_THROW(load(b), MArchiveEndOfFile); };
    const QByteArray nan = f64(std::nan(""));

    // Drawings whose parts are not what the solid reads them as, stored from tampered solids.
    auto tampered = [](std::unique_ptr<MShape> solid, const std::function<void(MShape&)>& change) {
        // The change is made on a finished solid and then stored, which gives a record that is
        // well formed as bytes but whose children do not fit the solid.
        change(*solid);
        return store(solid.get());
    };
    // The child taken out is dropped at once and so destroyed. In a prism or pyramid this leaves
    // one lateral edge too few for the base.
    auto withoutLast = [](MShape& s) { s.takeChildAt(s.childCount() - 1); };
    auto lineFirst = [](MShape& s) { s.insertChildAt(0, new MSimpleLineSegment(0, 0, 1, 1)); };
    // The child is taken out before the insertion runs, so children A, B, C become B, A, C.
    // insertChildAt takes a raw pointer, hence the release().
    auto swapFirstTwo = [](MShape& s) { s.insertChildAt(0, s.takeChildAt(1).release()); };
    // Needs at least four children. 0, 1, 2, 3 become 3, 0, 1, 2, so the count still fits and only
    // the order is wrong.
    auto lastPartFirst = [](MShape& s) { s.insertChildAt(0, s.takeChildAt(3).release()); };
    const auto typical = typicalSolids();
    struct Row
    {
        const char* what;
        QByteArray bytes;
        std::function<void(const QByteArray&)> check;
    };
    // Each hand-made record is valid up to its one damaged spot, so the exception comes from the
    // field that the row names. In "family v2", for instance, the base solid has version 1 and is
    // read whole before the family's own version 2 is refused. When adding a row, keep the fields
    // before the damage correct.
    const Row rows[] = {
        {"prism v2", newClass("MPrism") + shapePart("") + i32(2) + f64(1) + f64(1) + f64(0) + emptyPolygon(),
            throwsFuture},
        {"prism height NaN",
            newClass("MPrism") + shapePart("") + i32(1) + nan + f64(1) + f64(0) + emptyPolygon(), throwsData},
        {"prism cut short", newClass("MPrism") + shapePart("") + i32(1) + f64(1), throwsEnd},
        {"pyramid v2", newClass("MPyramid") + shapePart("") + i32(2) + f64(1) + f64(1) + emptyPolygon(),
            throwsFuture},
        // The own version comes first, and is refused before the base record is read.
        {"rectangular prism v2", newClass("MRectangularPrism") + i32(2), throwsFuture},
        {"rectangular pyramid v2", newClass("MRectangularPyramid") + i32(2), throwsFuture},
        {"sphere v2", newClass("MSphere") + shapePart("") + i32(2) + f64(1) + f64(1), throwsFuture},
        {"sphere tilt NaN", newClass("MSphere") + shapePart("") + i32(1) + f64(1) + nan, throwsData},
        {"cone v2", newClass("MCone") + shapePart("") + i32(2) + f64(1) + f64(1) + f64(1), throwsFuture},
        {"cylinder radius NaN", newClass("MCylinder") + shapePart("") + i32(1) + f64(1) + nan + f64(1),
            throwsData},
        {"family v2",
            newClass("MTriangularPrismEx") + shapePart("") + i32(1) + f64(1) + f64(1) + f64(0)
                + emptyPolygon() + i32(2),
            throwsFuture},
        {"family length NaN",
            newClass("MRectangularPyramidEx") + shapePart("") + i32(1) + f64(1) + f64(1) + emptyPolygon()
                + i32(1) + nan + f64(1) + f64(1) + i32(0),
            throwsData},
        {"family cut short",
            newClass("MPolygonPrismEx") + shapePart("") + i32(1) + f64(1) + f64(1) + f64(0) + emptyPolygon()
                + i32(1) + i32(3),
            throwsEnd},
        {"graph v2", newClass("M3DGraph") + shapePart("") + i32(2), throwsFuture},
        {"graph vector v2",
            newClass("M3DGraph") + shapePart("") + i32(1) + f64(0) + i32(0) + i32(2) + f64(0) + f64(0),
            throwsFuture},
        {"graph vector NaN",
            newClass("M3DGraph") + shapePart("") + i32(1) + f64(0) + i32(0) + pointPart(0, std::nan("")),
            throwsData},
        {"prism without its last edge", tampered(typical.at("MPrism")(), withoutLast), throwsClass},
        {"prism whose base is a line", tampered(typical.at("MPrism")(), lineFirst), throwsClass},
        {"pyramid without its last edge", tampered(typical.at("MPyramid")(), withoutLast), throwsClass},
        {"pyramid with an edge first", tampered(typical.at("MPyramid")(), swapFirstTwo), throwsClass},
        {"family prism without an edge", tampered(typical.at("MTriangularPrismEx")(), withoutLast),
            throwsClass},
        {"sphere with a line first", tampered(typical.at("MSphere")(), lineFirst), throwsClass},
        {"cylinder with a side first", tampered(typical.at("MCylinder")(), lastPartFirst), throwsClass},
        {"cone with a line first", tampered(typical.at("MCone")(), lineFirst), throwsClass},
    };
    for (const Row& row : rows) {
        // The expectations sit in the shared lambdas above, so a failure would point there; the
        // trace tells which row it was.
        SCOPED_TRACE(row.what);
        row.check(row.bytes);
    }
    // A solid with no drawing at all is a solid a loader may meet: it loads.
    EXPECT_NE(load(store(std::make_unique<MCone>("K").get())), nullptr);
}

TEST(SolidRecords, SolidsBeyondTheViewersDistanceStayFinite)
{
    // At depth 9000 the projection divides by zero; beyond it the image would flip.  Such solids are
    // drawn from a model shrunk to a safe depth and grown back.
    auto finite = [](const MShape& s) {
        // The box must have a real extent in both directions and stay below 1,000,000 twips, which
        // rules out a collapsed drawing as well as an exploded one.
        const MIntRect r = s.boundingRect();
        return r.right > r.left && r.top > r.bottom && r.right - r.left < 1000000
            && r.top - r.bottom < 1000000;
    };
    const double a = 30;
    // The apex of a cone tilted by a lies at depth height * cos(a). For 30 degrees the height is
    // 9000 / 0.866 = about 10392, which puts the apex exactly on the singular depth.
    const double singular = 9000 / std::cos(a * M_PI / 180);
    const MCone cone(singular, 1000, a, "K");
    ASSERT_EQ(cone.childCount(), 3);
    EXPECT_TRUE(finite(cone));
    EXPECT_TRUE(std::isfinite(cone.apex().x) && std::isfinite(cone.apex().y));
    // The apex must also stand at least 0.3 * 10392 = about 3118 twips high, so a cone drawn
    // finite but nearly flat does not pass.
    EXPECT_GT(cone.apex().y, singular * 0.3);
    // The shrinking concerns the drawing alone; the height stays the number that was asked for.
    EXPECT_EQ(cone.height(), singular);

    // The top lies at depth 30000 * cos(30) = about 25981, well beyond the limit and not merely on
    // it. The five children are base, top and three lateral edges.
    const MPrism prism(*polygonOf({MPoint(0, 0), MPoint(0, 20000), MPoint(20000, 0)}), 30000, a, 0, "P");
    ASSERT_EQ(prism.childCount(), 5);
    EXPECT_TRUE(finite(prism));
    // Still a prism: the top above the base, the near vertex drawn out the farthest.
    for (int i = 1; i <= 3; ++i)
        EXPECT_GT(prism.drawnTop()->vertex(i).y, prism.drawnBase()->vertex(i).y) << i;
    // Here the apex is at 12000 * cos(20) = about 11276, again beyond 9000.
    const MPyramid pyramid(*centredRectangle(), 12000, 20, "Q");
    EXPECT_TRUE(finite(pyramid));
    EXPECT_GT(pyramid.apex().y, 0);
    // This time the radius goes too far, not the height: the tilted base reaches a depth of 20000
    // * sin(60) = about 17321, while the height adds only 500.
    const MCylinder cylinder(1000, 20000, 60, "C");
    EXPECT_TRUE(finite(cylinder));
    // Twice the radius of 20000. A drawing that was shrunk but not grown back by the same factor
    // would miss this width.
    EXPECT_NEAR(cylinder.base()->horizontalAxisLength(), 40000, 1);

    // A solid well in front of the viewer is drawn exactly as the view gives it.
    const MCone small(2000, 800, 60, "K");
    // The apex is at depth 2000 * cos(60) = 1000, far from 9000, so it must equal the plain
    // projection of the point (0, 0, 2000).
    EXPECT_EQ(small.apex(), projectRotatedXYZ(0, 0, 2000, 0, 60, 0));
}

// The solid fuzz target starts from a stored built solid of every class.  KELBOR_WRITE_FUZZ_SEEDS=1
// writes the missing ones into fuzz/corpus/solids.
TEST(SolidRecords, EveryClassHasAFuzzSeed)
{
    const QString folder = testsupport::sourceDir() + "/fuzz/corpus/solids";
    // Creates the folder if need be, so that seeds can be written into a tree that has none yet.
    QDir().mkpath(folder);
    // All seeds are read before any is written, so the search below sees only files that were
    // there at the start.
    std::vector<QByteArray> seeds;
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        seeds.push_back(f.readAll());
    }
    // An unset variable reads as 0, so a normal run only checks and writes no seeds.
    const bool write = qEnvironmentVariableIntValue("KELBOR_WRITE_FUZZ_SEEDS") == 1;
    for (const auto& [name, make] : typicalSolids()) {
        // A stored solid begins with its class tag, so comparing the start of a file is enough to
        // tell which class it seeds, whatever the file is called.
        const QByteArray head = newClass(name.c_str());
        bool found = false;
        for (const QByteArray& seed : seeds)
            found = found || seed.startsWith(head);
        // Only classes without a seed get a file; existing seeds are left as they are.
        if (!found && write) {
            QFile f(folder + "/typical_" + QString::fromStdString(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(store(make().get()));
            // The new file is not in the list read earlier, so it is counted here by hand.
            found = true;
        }
        // A class added to typicalSolids() fails here until its seed is written. A class missing
        // from that table is not looked for.
        EXPECT_TRUE(found) << name << " has no seed in fuzz/corpus/solids";
    }
}

} // namespace test_solidrecords
