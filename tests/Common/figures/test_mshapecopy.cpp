// Deep copies of shapes (every child keeps its class and its record) and the same-figure comparison.
#include "figures/mbezierfigure.h"
#include "figures/mcircle.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"

#include "figuretest.h"
#include "testsupport.h"

#include <functional>

#include <gtest/gtest.h>

namespace test_mshapecopy {

using namespace figuretest;
using testsupport::toHex;

namespace {

// Each entry is x1, y1, x2, y2. The shape owns the segments, and the fixed name "s" plays no part
// in the comparisons.
std::unique_ptr<MShape> segments(std::initializer_list<std::array<double, 4>> lines)
{
    auto shape = std::make_unique<MShape>("s");
    for (const auto& l : lines)
        shape->addChild(new MSimpleLineSegment(l[0], l[1], l[2], l[3]));
    return shape;
}

// One element of each class the figures layer stores, built with something in it.
std::vector<std::unique_ptr<MGeometryElement>> oneOfEach()
{
    // The order matters: the deep copy test expects the MLineSegment at index 8.
    std::vector<std::unique_ptr<MGeometryElement>> all;
    all.push_back(std::make_unique<MSimpleLineSegment>(1, 2, 3, 4, "l"));
    all.push_back(std::make_unique<MSimpleCircle>(4, 5, 6, "c"));
    all.push_back(MSimpleEllipse::create(MPoint(1, 2), 300, 100, "e"));
    all.push_back(MSimpleArc::create(MPoint(3, 4), 50, 10, 200, MSimpleArc::Span::AsGiven, "a"));
    all.push_back(MSimplePolygon::regular(5, 100, true, "p"));
    auto polyline = std::make_unique<MSimplePolyLine>("pl");
    polyline->appendPoint(MPoint(0, 0));
    polyline->appendPoint(MPoint(5, 9));
    all.push_back(std::move(polyline));
    auto bezier = std::make_unique<MSimpleBezierFigure>("b");
    bezier->addCurve(MPoint(0, 0), MPoint(1, 3), MPoint(2, 3), MPoint(3, 0));
    all.push_back(std::move(bezier));
    all.push_back(std::make_unique<MPointElement>(7, 8, "d"));
    auto line = std::make_unique<MLineSegment>(0, 0, 1000, 0, "AB");
    // Arrows and ticks give the element content beyond its bare segment, which a copy could lose.
    line->addArrows(1, false);
    line->addTicks(2, 0.5, 1, 0, MVector());
    all.push_back(std::move(line));
    auto circle = std::make_unique<MCircle>(0, 0, 100, "c");
    circle->addCenter();
    circle->addRadius(30, "r");
    all.push_back(std::move(circle));
    auto curve = std::make_unique<MBezierFigure>("curve");
    curve->addCurve(MPoint(0, 0), MPoint(100, 300), MPoint(200, 300), MPoint(300, 0));
    curve->addEndArrows(1);
    all.push_back(std::move(curve));
    auto group = std::make_unique<MShape>("g");
    group->addChild(new MSimpleLineSegment(0, 0, 5, 5));
    // Mode and style are set by hand so that a clone which dropped them would store different
    // bytes.
    group->setBaselineMode(MShape::OwnZeroIsBaseline);
    group->style.setColor(0x123456, 99);
    all.push_back(std::move(group));
    return all;
}

} // namespace

// The class check finds a clone cut down to a base class, and the byte comparison finds a stored
// field that was not copied.
TEST(ShapeCopies, EveryElementClonesAsItsClassWithItsRecord)
{
    for (const auto& element : oneOfEach()) {
        const std::unique_ptr<MGeometryElement> copy = element->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->runtimeClass(), element->runtimeClass()) << element->name().constData();
        EXPECT_EQ(toHex(store(copy.get())), toHex(store(element.get()))) << element->name().constData();
    }
}

TEST(ShapeCopies, CopiesAreDeepAndKeepChildClasses)
{
    MShape outer("outer");
    // The release hands each element to outer; the temporary list is left with null pointers and
    // deletes nothing.
    for (auto& element : oneOfEach())
        outer.addChild(element.release());
    outer.setBaselineMode(MShape::StandsOnBaseline);

    MShape copy(outer);
    EXPECT_EQ(copy.name(), outer.name());
    EXPECT_EQ(copy.baselineMode(), MShape::StandsOnBaseline);
    ASSERT_EQ(copy.childCount(), outer.childCount());
    for (int i = 0; i < outer.childCount(); ++i) {
        // Equal pointers would mean that both shapes delete the same child.
        EXPECT_NE(copy.childAt(i), outer.childAt(i));
        EXPECT_EQ(copy.childAt(i)->runtimeClass(), outer.childAt(i)->runtimeClass()) << i;
    }
    EXPECT_EQ(toHex(store(&copy)), toHex(store(&outer)));
    EXPECT_TRUE(copy.isSameFigure(outer));

    // The copy's typed parts are its own.
    auto* line = copy.childAtAs<MLineSegment>(8);
    ASSERT_NE(line, nullptr);
    // The line reaches its segment through a typed pointer to its first child. After a copy that
    // pointer has to lead to the copy's own child, or moving the copy would move the source.
    EXPECT_EQ(line->segment(), line->childAt(0));
    copy.translate(10, 0);
    // Moving the copy by (10, 0) leaves the source line starting at (0, 0).
    EXPECT_EQ(outer.childAtAs<MLineSegment>(8)->startPoint(), MPoint(0, 0));
    EXPECT_EQ(line->startPoint(), MPoint(10, 0));
    EXPECT_FALSE(copy.isSameFigure(outer));

    // Assignment replaces; assigning itself keeps everything.
    MShape target("t");
    // The target starts with a child of its own, which must be gone after the assignment.
    target.addChild(new MPointElement(1, 1));
    target = outer;
    EXPECT_EQ(toHex(store(&target)), toHex(store(&outer)));
    const QByteArray before = store(&target);
    MShape& self = target;
    // Clearing the target before reading the source would empty it here, since both are the same
    // object.
    target = self;
    EXPECT_EQ(store(&target), before);

    // Assigning a sub-shape of the target to it copies before anything is deleted.
    MShape holder("h");
    MShape* inner = holder.addChild(std::make_unique<MShape>("inner"));
    inner->addChild(new MSimpleCircle(1, 2, 3));
    // The old sub-shape is destroyed by this assignment, so inner dangles afterwards and only
    // holder may be read.
    holder = *inner;
    EXPECT_EQ(holder.name(), CString("inner"));
    ASSERT_EQ(holder.childCount(), 1);
    EXPECT_NE(holder.childAtAs<MSimpleCircle>(0), nullptr);

    // addCopy appends a clone of the element's own class.
    MShape into("into");
    const MLineSegment source(1, 1, 2, 2, "q");
    // The returned pointer has the type of the argument and stays owned by the shape.
    MLineSegment* added = into.addCopy(source);
    EXPECT_EQ(into.childAt(0), added);
    EXPECT_EQ(added->runtimeClass(), MLineSegment::staticRuntimeClass());
    EXPECT_EQ(added->endPoint(), MPoint(2, 2));
    // Here the static type is only MShape. The copy still has to be an MLineSegment, so it must be
    // made from the element's dynamic class.
    const MShape& asShape = source;
    MShape* addedShape = into.addCopy(asShape);
    EXPECT_EQ(addedShape->runtimeClass(), MLineSegment::staticRuntimeClass());
}

// Two shapes are the same figure when their leaves match as a collection: order, grouping, names
// and styles are ignored, while class, points and number of occurrences count. The rows hold
// functions, so each run builds fresh shapes.
TEST(ShapeComparison, SameFigureCases)
{
    struct Row
    {
        const char* what;
        std::function<std::unique_ptr<MShape>()> a, b;
        bool same;
    };
    const auto ab = [] { return segments({{0, 0, 1, 1}, {1, 1, 2, 0}}); };
    const Row rows[] = {
        {"same order", ab, ab, true},
        {"other order", ab,
            [] {
                return segments({{1, 1, 2, 0}, {0, 0, 1, 1}});
            },
            true},
        {"reversed segment", ab,
            [] {
                // A segment equals the one with its end points swapped.
                return segments({{1, 1, 0, 0}, {1, 1, 2, 0}});
            },
            true},
        {"grouped differently", ab,
            [] {
                // The second segment lies one level deeper, so leaves are compared across the
                // whole tree.
                auto s = segments({{0, 0, 1, 1}});
                s->addChild(std::make_unique<MShape>(new MSimpleLineSegment(1, 1, 2, 0), "inner"));
                return s;
            },
            true},
        {"names and styles do not count", ab,
            [] {
                auto s = segments({{0, 0, 1, 1}, {1, 1, 2, 0}});
                s->childAt(0)->setName("other");
                s->childAt(1)->style.setWidth(99);
                return s;
            },
            true},
        {"one moved", ab,
            [] {
                return segments({{0, 0, 1, 1}, {1, 1, 2, 1}});
            },
            false},
        {"two equal against three equal",
            [] {
                return segments({{0, 0, 1, 1}, {0, 0, 1, 1}});
            },
            [] {
                // Each leaf on either side has an equal on the other, so only counting tells two
                // from three.
                return segments({{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}});
            },
            false},
        {"each twice",
            [] {
                return segments({{0, 0, 1, 1}, {0, 0, 1, 1}});
            },
            [] {
                return segments({{0, 0, 1, 1}, {0, 0, 1, 1}});
            },
            true},
        {"the same points as another class",
            [] {
                auto s = std::make_unique<MShape>("s");
                s->addChild(new MPointElement(1, 2));
                return s;
            },
            [] {
                auto s = std::make_unique<MShape>("s");
                // Centre (1, 2) with radius 0 covers the same point as the element above, yet the
                // class differs.
                s->addChild(new MSimpleCircle(1, 2, 0));
                return s;
            },
            false},
        {"both empty", [] { return std::make_unique<MShape>("a"); },
            [] { return std::make_unique<MShape>("b"); }, true},
    };
    for (const Row& row : rows) {
        const auto a = row.a(), b = row.b();
        EXPECT_EQ(a->isSameFigure(*b), row.same) << row.what;
        // Run both ways, because a test that only looked for the leaves of one side in the other
        // could pass in one direction.
        EXPECT_EQ(b->isSameFigure(*a), row.same) << row.what << " (reversed)";
        EXPECT_EQ(a->differsFrom(*b), !row.same) << row.what;
    }
}

TEST(ShapeComparison, RemovingTheElementsOfAnotherFigure)
{
    auto tree = segments({{0, 0, 1, 1}, {1, 1, 2, 0}, {5, 5, 6, 6}});
    // An equal of the first segment, placed in a sub-shape, so that removal has to go down the
    // tree.
    tree->addChild(std::make_unique<MShape>(new MSimpleLineSegment(0, 0, 1, 1), "inner"));
    // Every leaf of the other is there: all copies of them go, the rest stays.
    EXPECT_TRUE(tree->removeElementsOf(*segments({{1, 1, 0, 0}, {1, 1, 2, 0}})));
    // Three of the four leaves go: the direct (0, 0, 1, 1), matched by its reversed form, its
    // nested equal, and (1, 1, 2, 0).
    EXPECT_EQ(tree->leafCount(), 1);
    EXPECT_TRUE(containsEqualLeaf(*tree, MSimpleLineSegment(5, 5, 6, 6)));
    // The emptied sub-shape stays as a child beside the remaining segment.
    EXPECT_EQ(tree->childCount(), 2);

    // One leaf missing: what was found is removed all the same, and the answer is false.
    auto other = segments({{5, 5, 6, 6}, {9, 9, 9, 8}});
    // The segment from (5, 5) to (6, 6) is found and removed, while (9, 9) to (9, 8) has no equal
    // in the tree.
    EXPECT_FALSE(tree->removeElementsOf(*other));
    EXPECT_EQ(tree->leafCount(), 0);

    // An empty figure removes nothing and is found whole.
    auto kept = segments({{0, 0, 1, 1}});
    EXPECT_TRUE(kept->removeElementsOf(MShape("empty")));
    EXPECT_EQ(kept->leafCount(), 1);

    // A figure emptied by itself, or by one of its own sub-shapes, is not read after its leaves go.
    EXPECT_TRUE(kept->removeElementsOf(*kept));
    EXPECT_EQ(kept->leafCount(), 0);
    auto nested = segments({{0, 0, 1, 1}});
    MShape* inner = nested->addChild(std::make_unique<MShape>(new MSimpleLineSegment(0, 0, 1, 1), "inner"));
    // The argument is part of the tree being changed, so its own leaf goes together with the equal
    // one above it.
    EXPECT_TRUE(nested->removeElementsOf(*inner));
    EXPECT_EQ(nested->leafCount(), 0);
    auto own = segments({{3, 3, 4, 4}, {3, 3, 4, 4}});
    // The leaf to compare with is itself one of the two removed. The second must still be
    // recognised after the first is gone.
    EXPECT_TRUE(removeEqualLeaves(*own, *own->childAt(0)));
    EXPECT_EQ(own->leafCount(), 0);
}

} // namespace test_mshapecopy
