// Every stored figure class at once: a typical figure of each is copied and compared, stored and
// loaded back byte for byte, and the fixed child names other code finds parts by are all there.
#include "planefigures/marc.h"
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"
#include "planefigures/mparallelandtransversal.h"
#include "planefigures/mparallelogram.h"
#include "planefigures/mpolyline.h"
#include "planefigures/mquadrilateral.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mspiral.h"
#include "planefigures/mtrapezoid.h"
#include "planefigures/mtriangle.h"

#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include "../figures/figuretest.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace test_figureclasses {

using namespace figuretest;
using testsupport::toHex;

namespace {

MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

// Fills an empty quadrilateral vertex by vertex through the base class and hands ownership back.
// The one outline serves three classes: its sides are about 100, 82.5, 121.7 and 100, so it is
// neither a rhombus nor a kite. The tests using it rely on class and stored bytes, not on the
// shape's proportions.
std::unique_ptr<MPolygon> loadedStyle(std::unique_ptr<MPolygon> p)
{
    p->addVertex(MPoint(0, 0));
    p->addVertex(MPoint(0, 100));
    p->addVertex(MPoint(80, 120));
    p->addVertex(MPoint(100, 0));
    return p;
}

// A typical, decorated figure of every stored figure class.
std::map<std::string, std::function<std::unique_ptr<MGeometryElement>()>> typicalFigures()
{
    // Keys must equal the runtime class names, because the tests look figures up and compare
    // classes by them. The values are factories, so each call builds a fresh figure that a test
    // may move or take apart without affecting another. The decorations are not arbitrary: the
    // rows in FixedChildNames search for the parts made here, so removing one breaks its row.
    std::map<std::string, std::function<std::unique_ptr<MGeometryElement>()>> all;
    all["MShape"] = [] {
        auto s = std::make_unique<MShape>("group");
        s->addChild(std::make_unique<MSimpleLineSegment>(0, 0, 10, 10));
        s->addRightAngleBracket(MPoint(1, 0), MPoint(0, 0), MPoint(0, 1), 1, 0xFF, "b");
        return s;
    };
    all["MSimpleLineSegment"] = [] { return std::make_unique<MSimpleLineSegment>(1, 2, 3, 4, "s"); };
    all["MSimpleCircle"] = [] { return std::make_unique<MSimpleCircle>(1, 2, 30, "c"); };
    all["MSimpleEllipse"] = [] { return MSimpleEllipse::create(MPoint(1, 2), 300, 100, "e"); };
    all["MSimpleArc"]
        = [] { return MSimpleArc::create(MPoint(0, 0), 50, 10, 100, MSimpleArc::Span::AsGiven, "a"); };
    all["MSimplePolygon"] = [] { return MSimplePolygon::regular(6, 50, true, "p"); };
    all["MSimplePolyLine"] = [] {
        auto l = std::make_unique<MSimplePolyLine>("l");
        l->appendPoint(MPoint(0, 0));
        l->appendPoint(MPoint(10, 5));
        return l;
    };
    all["MSimpleBezierFigure"] = [] {
        auto b = std::make_unique<MSimpleBezierFigure>("b");
        b->addCurve(MPoint(0, 0), MPoint(0, 10), MPoint(10, 10), MPoint(10, 0));
        return b;
    };
    all["MPointElement"] = [] { return std::make_unique<MPointElement>(3, 4, "d"); };
    all["MLabel"] = [] { return std::make_unique<MLabel>(letter("A")); };
    all["MLineSegment"] = [] {
        auto l = std::make_unique<MLineSegment>(0, 0, 1000, 0, "AB");
        l->addArrows(1, true);
        l->addTicks(2, 0.5, 1, 0, MVector());
        addLineLengthLabel(*l, true, 0, 1, 100);
        // The foot of this perpendicular is at x = 1200, past the segment's end at 1000. That
        // overshoot is what brings the base extension into being, and FixedChildNames looks for it
        // as "h Base Extension Group".
        l->addPerpendicularFrom(MPoint(1200, -300), "h", true, 1);
        return l;
    };
    all["MCircle"] = [] {
        auto c = std::make_unique<MCircle>(0, 0, 500, "c");
        c->addCenter();
        c->addRadius(30, "r");
        c->addDiameter(120, "d");
        return c;
    };
    all["MBezierFigure"] = [] {
        auto b = std::make_unique<MBezierFigure>("k");
        b->addCurve(MPoint(0, 0), MPoint(0, 100), MPoint(100, 200), MPoint(200, 200));
        b->addEndArrows(1);
        addLabelAtEnd(*b, letter("E"), 10, LabelRadial, "e");
        return b;
    };
    all["MPolygon"] = [] {
        auto p = std::make_unique<MPolygon>(5, 300, "P");
        p->labelVertices("ABCDE", "", 12, 40);
        p->addAngleArcs(2, 2, 1, 0);
        return p;
    };
    all["MTriangle"] = [] {
        auto t = MTriangle::fromSides(300, 400, 500, "T");
        // The right angle of the 300-400-500 triangle is at vertex 1, so this altitude drops
        // inside the triangle onto the side of 500 with length 300 * 400 / 500 = 240. It therefore
        // gets a segment and bracket of its own, unlike the altitude from vertex 2 tried in
        // FixedChildNames.
        t->addAltitude(1, true);
        t->labelVertices("ABC", "", 12, 40);
        return t;
    };
    all["MRectangle"] = [] {
        auto r = std::make_unique<MRectangle>(200, 300, "R");
        r->addRightAngleBrackets(1, 0);
        return r;
    };
    all["MSquare"] = [] {
        auto s = std::make_unique<MSquare>(200, "S");
        s->labelSideLengths(1, 10);
        return s;
    };
    all["MTrapezoid"] = [] {
        auto t = MTrapezoid::fromAngle(500, 60, 200, 200, "Z");
        t->addParallelMarks(0);
        t->addAltitude(0.5, true, 1);
        return t;
    };
    all["MParallelogram"] = [] {
        auto p = std::make_unique<MParallelogram>(400, 60, 200, "G");
        p->markCongruentParts(false, 0);
        return p;
    };
    all["MRhombus"] = [] { return loadedStyle(std::make_unique<MRhombus>("H")); };
    all["MQuadrilateral"] = [] { return loadedStyle(std::make_unique<MQuadrilateral>("Q")); };
    all["MKite"] = [] { return loadedStyle(std::make_unique<MKite>("K")); };
    all["MParallelAndTransversal"] = [] {
        auto f = std::make_unique<MParallelAndTransversal>(3, 300, 300, 2000, 60, "n");
        f->addParallelMarks(1, -1, 1, 0);
        // The angle is read back from the figure, so the arcs fit whatever angle the constructor's
        // arguments produced.
        f->addAngleArcs(1, f->angle(2), 0, 1, "arc", 0);
        return f;
    };
    all["MArc"] = [] {
        auto a = std::make_unique<MArc>(MPoint(0, 0), 100, 0, 120, false, "a");
        a->addStartSide();
        a->addEndSide();
        return a;
    };
    // 450 degrees is five quarter turns, so the stored curve goes beyond one full revolution, with
    // the radius growing by 38 in each quarter.
    all["MSpiral"] = [] { return std::make_unique<MSpiral>(0, 450, 10, 200, "s"); };
    all["MPolyLine"] = [] {
        auto l = std::make_unique<MPolyLine>("l");
        // The heights alternate 0, 100, 0, 100, 0, so each inner point is a real corner and the
        // first and last segments give the two arrows different directions.
        for (int i = 0; i < 5; ++i)
            l->addPoint(MPoint(i * 100, (i % 2) * 100));
        l->addStartArrow(1);
        l->addEndArrow(1);
        return l;
    };
    return all;
}

// Two shapes are compared as whole figures, and anything else as leaves. A shape paired with a
// leaf also takes the leaf comparison, so a changed class is still put to a test and not skipped.
bool sameElement(const MGeometryElement& a, const MGeometryElement& b)
{
    const auto* sa = dynamic_cast<const MShape*>(&a);
    const auto* sb = dynamic_cast<const MShape*>(&b);
    if (sa && sb)
        return sa->isSameFigure(*sb);
    return a.sameLeafAs(b);
}

} // namespace

// Guards the table of typical figures against the class registry in both directions. A newly
// registered figure class without an entry fails the count inside the loop; an entry whose class
// is not registered makes the final totals differ.
TEST(FigureClasses, EveryStoredFigureClassHasATypicalFigure)
{
    const auto typical = typicalFigures();
    int figureClasses = 0;
    for (CRuntimeClass* record : registeredRuntimeClasses()) {
        // The object is made the way a loader would start, with no arguments. The registry may
        // also hold classes that are not figures; the cast filters those out, and the unique_ptr
        // frees them.
        std::unique_ptr<CObject> made(record->createObject());
        if (!dynamic_cast<MGeometryElement*>(made.get()))
            continue;
        ++figureClasses;
        EXPECT_EQ(typical.count(record->name()), 1u) << record->name() << " has no typical figure";
        // The loader's empty figure copies as its class too.
        const auto* element = static_cast<MGeometryElement*>(made.get());
        const std::unique_ptr<MGeometryElement> copy = element->clone();
        EXPECT_EQ(copy->runtimeClass(), record) << record->name();
        EXPECT_EQ(store(copy.get()), store(element)) << record->name();
    }
    // The loop has shown that the figure classes have entries, so equal totals leave no room for a
    // surplus one.
    EXPECT_EQ(figureClasses, int(typical.size()));
}

TEST(FigureClasses, CopyThenCompareAndRoundTrip)
{
    for (const auto& [name, make] : typicalFigures()) {
        const std::unique_ptr<MGeometryElement> figure = make();
        // Stops at a key that does not match its figure, since the messages below would otherwise
        // name the wrong class.
        ASSERT_EQ(figure->runtimeClass()->className(), QByteArray(name.c_str()));
        const std::unique_ptr<MGeometryElement> copy = figure->clone();
        EXPECT_EQ(copy->runtimeClass(), figure->runtimeClass()) << name;
        EXPECT_TRUE(sameElement(*copy, *figure)) << name;
        // These bytes are taken before the copy is moved and serve as the reference for the copy,
        // for the original after the move and for the loaded figure.
        const QByteArray bytes = store(figure.get());
        EXPECT_EQ(toHex(store(copy.get())), toHex(bytes)) << name;
        // The copy is its own: moving it leaves the original.
        copy->translate(7, 0);
        EXPECT_EQ(store(figure.get()), bytes) << name;
        // A moved shape must also stop comparing equal, which shows that isSameFigure takes
        // position into account. For leaves nothing is asserted about this.
        if (dynamic_cast<MShape*>(figure.get()))
            EXPECT_FALSE(sameElement(*copy, *figure)) << name;

        // Equal bytes alone could hide a field that is never stored. The comparison with the
        // original figure after loading covers what the in-memory comparison sees as well.
        const std::unique_ptr<CObject> back = load(bytes);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->runtimeClass(), figure->runtimeClass()) << name;
        EXPECT_EQ(toHex(store(back.get())), toHex(bytes)) << name;
        EXPECT_TRUE(sameElement(*static_cast<MGeometryElement*>(back.get()), *figure)) << name;
        // Inside a plain shape the figure is copied as its own class, not sliced.
        MShape holder("holder");
        // The clone is handed over as a raw pointer, and copying the holder then has to copy a
        // child known only through its base class.
        holder.addChild(figure->clone().release());
        const MShape copied(holder);
        EXPECT_EQ(copied.childAt(0)->runtimeClass(), figure->runtimeClass()) << name;
    }
}

TEST(FigureClasses, FixedChildNames)
{
    const auto typical = typicalFigures();
    // One expectation: the key of a typical figure, the exact name of a part in it, and the class
    // that part must have.
    struct Row
    {
        const char* figure;
        const char* child;
        const char* className;
    };
    // The search descends into nested shapes. An arc's direct children are its arc and its sides,
    // yet "a Group Start Side" is found, and that is the plain segment inside the side's own
    // MLineSegment. Names with a trailing "Group" address the composite, the same name without it
    // the primitive, so the class column tells the two apart.
    const Row rows[] = {
        {"MLineSegment", "AB", "MSimpleLineSegment"},
        {"MLineSegment", "AB Group Point 1 Arrow", "MSimplePolygon"},
        {"MLineSegment", "AB Group Point 2 Arrow", "MSimplePolygon"},
        {"MLineSegment", "AB Group Tick 2", "MSimpleLineSegment"},
        {"MLineSegment", "AB Group Label", "MLabel"},
        {"MLineSegment", "h Group", "MLineSegment"},
        {"MLineSegment", "h Base Extension Group", "MLineSegment"},
        {"MLineSegment", "h Right Angle Bracket", "MShape"},
        {"MLineSegment", "h Right Angle Bracket Part 2", "MSimpleLineSegment"},
        {"MCircle", "c Group Center", "MPointElement"},
        {"MCircle", "r Group", "MLineSegment"},
        {"MBezierFigure", "k Group Start Arrow", "MSimplePolygon"},
        {"MBezierFigure", "k Group End Arrow", "MSimplePolygon"},
        {"MPolygon", "P Side 5 Group", "MLineSegment"},
        {"MPolygon", "P Side 1", "MSimpleLineSegment"},
        {"MPolygon", "P Point 3 Label", "MLabel"},
        {"MPolygon", "P Angle 2 Arc 2", "MSimpleArc"},
        {"MTriangle", "T Point 1 Altitude Group", "MLineSegment"},
        {"MTriangle", "T Point 1 Altitude Right Angle Bracket", "MShape"},
        {"MRectangle", "R Angle 3 Right Angle Bracket", "MShape"},
        {"MSquare", "S Side 2 Group Label", "MLabel"},
        {"MTrapezoid", "Z Side 4 Group Mark 1", "MSimplePolygon"},
        {"MTrapezoid", "Z Altitude 2-4 Group", "MLineSegment"},
        {"MParallelogram", "G Side 2 Group Tick 2", "MSimpleLineSegment"},
        {"MParallelogram", "G Angle 4 Arc 1", "MSimpleArc"},
        {"MParallelAndTransversal", "n Transversal Group", "MLineSegment"},
        {"MParallelAndTransversal", "n Parallel Line 3 Group", "MLineSegment"},
        {"MParallelAndTransversal", "n Parallel Line 1 Group Mark 1", "MSimplePolygon"},
        {"MArc", "a Group Start Side", "MSimpleLineSegment"},
        {"MArc", "a Group End Side Group", "MLineSegment"},
        {"MSpiral", "s", "MSimpleBezierFigure"},
        {"MPolyLine", "l", "MSimplePolyLine"},
    };
    for (const Row& row : rows) {
        // Each row builds its figure anew, so no row depends on an earlier one.
        const auto figure = typical.at(row.figure)();
        const auto* shape = dynamic_cast<const MShape*>(figure.get());
        // The leaf classes have no children to search, so a row naming one would stop here.
        ASSERT_NE(shape, nullptr) << row.figure;
        const MGeometryElement* found = shape->findChildByName(row.child);
        ASSERT_NE(found, nullptr) << row.figure << ": " << row.child;
        EXPECT_EQ(found->runtimeClass()->className(), QByteArray(row.className)) << row.child;
    }
    // An empty figure name leaves a leading space in the patterns; names are kept and looked up trimmed.
    MPolygon unnamed(3, 100, "");
    // Angle 1 gets a single arc. The lookups below pass names with the leading space, while
    // side(3) reports its name without it, so both the stored name and the search text are
    // trimmed.
    unnamed.addAngleArcs(1, 1, 1, 0);
    EXPECT_NE(unnamed.findChildByName(" Side 3 Group"), nullptr);
    EXPECT_EQ(unnamed.side(3)->name(), CString("Side 3 Group"));
    EXPECT_NE(unnamed.findChildByName(" Angle 1 Arc"), nullptr);
    MLineSegment line(0, 0, 10, 0, "");
    // The line's own name shrinks to "Group", and its parts build on that trimmed name: the arrow
    // is "Group Point 2 Arrow" with no space in front.
    line.addEndArrow(1, false);
    EXPECT_EQ(line.name(), CString("Group"));
    EXPECT_NE(line.findChildByName("Group Point 2 Arrow"), nullptr);

    // A triangle's altitude needs two other triangles to find the other pattern: a right angle at a
    // neighbour makes the side the altitude, with the polygon's own bracket name.
    auto right = MTriangle::fromSides(300, 400, 500, "T");
    right->addAltitude(2, false);
    // The altitude from vertex 2 runs along a side to the right angle at vertex 1, so the bracket
    // carries the name of angle 1 and not one of the form "T Point 2 Altitude".
    EXPECT_NE(right->findChildByName("T Angle 1 Right Angle Bracket Part 1"), nullptr);
    auto parallelogram = std::make_unique<MParallelogram>(400, 60, 200, "G");
    parallelogram->addAltitude(1, false);
    EXPECT_NE(parallelogram->findChildByName("G Altitude 1-3 Group"), nullptr);
}

// The figure fuzz target starts from a stored typical figure of every class.  KELBOR_WRITE_FUZZ_SEEDS=1
// writes the missing ones into fuzz/corpus/figures.
TEST(FigureClasses, EveryClassHasAFuzzSeed)
{
    const QString folder = testsupport::sourceDir() + "/fuzz/corpus/figures";
    std::vector<QByteArray> seeds;
    // A folder that does not exist yields an empty list, so the classes are then reported as
    // lacking a seed instead of the test passing unnoticed.
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        seeds.push_back(f.readAll());
    }
    // An unset or non-numeric variable reads as 0, so an ordinary run leaves the source tree
    // untouched and merely reports what is absent.
    const bool write = qEnvironmentVariableIntValue("KELBOR_WRITE_FUZZ_SEEDS") == 1;
    for (const auto& [name, make] : typicalFigures()) {
        // The class record of the figure itself opens its seed; a part's class record inside another
        // figure's seed does not count.
        const QByteArray head = newClass(name.c_str());
        // Seeds are matched by their opening bytes, not by file name, so a seed may be called
        // anything.
        bool found = false;
        for (const QByteArray& seed : seeds)
            found = found || seed.startsWith(head);
        // Classes that already have a seed are left alone. A file with the same typical_ name but
        // a different opening is overwritten, because WriteOnly truncates it. The folder must
        // already exist, since opening a file does not create it.
        if (!found && write) {
            QFile f(folder + "/typical_" + QString::fromStdString(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(store(make().get()));
            // The seeds in memory were read before this write, so the flag is set by hand to let
            // the writing run pass.
            found = true;
        }
        EXPECT_TRUE(found) << name << " has no seed in fuzz/corpus/figures";
    }
}

} // namespace test_figureclasses
