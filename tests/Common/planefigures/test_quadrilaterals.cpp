// Rectangles, squares, trapezoids, parallelograms and the load-only rhombus, quadrilateral and kite:
// vertices, marks, altitudes and their records (own version before the base's record).
#include "planefigures/mparallelogram.h"
#include "planefigures/mquadrilateral.h"
#include "planefigures/mrectangle.h"
#include "planefigures/mtrapezoid.h"

#include "figures/mlinesegment.h"
#include "figures/msimplearc.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"

#include "../figures/figuretest.h"
#include "testsupport.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace test_quadrilaterals {

using namespace figuretest;
using testsupport::toHex;

namespace {

// The size check must come first, because the loop indexes want by the polygon's own vertex count.
// ASSERT_EQ returns from this helper alone, so after a mismatch the calling test carries on with
// its next step. Vertices count from 1 and want from 0, hence the i - 1. The 0.05 margin lets the
// tables write 173.2 for 200 sin 60 = 173.205.
void expectVertices(const MPolygon& p, std::vector<MPoint> want, const std::string& what)
{
    ASSERT_EQ(p.vertexCount(), int(want.size())) << what;
    for (int i = 1; i <= p.vertexCount(); ++i) {
        EXPECT_NEAR(p.vertex(i).x, want[size_t(i - 1)].x, 0.05) << what << " vertex " << i;
        EXPECT_NEAR(p.vertex(i).y, want[size_t(i - 1)].y, 0.05) << what << " vertex " << i;
    }
}

// Looks at direct children only and matches the pattern anywhere in the name, so parts whose names
// differ only after the pattern are counted together.
int countNamed(const MShape& shape, const char* pattern)
{
    int n = 0;
    for (int i = 0; i < shape.childCount(); ++i)
        n += shape.childAt(i)->name().find(pattern) >= 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(Quadrilaterals, VertexTable)
{
    struct Row
    {
        const char* what;
        // A factory rather than a finished figure: the rows mix constructors with the static
        // fromHeight and fromAngle, and each result converts to a pointer to the common base.
        // Nothing is built until the loop calls it.
        std::function<std::unique_ptr<MPolygon>()> make;
        std::vector<MPoint> vertices;
    };
    // Vertex 1 is at the origin in every row that has vertices. For the trapezoid by angle, the
    // leg of 200 at 60 degrees puts vertex 2 at (200 cos 60, 200 sin 60) = (100, 173.2), and the
    // top of 200 then puts vertex 3 at x = 300.
    const Row rows[] = {
        {"rectangle, height first", [] { return std::make_unique<MRectangle>(200, 300, "n"); },
            {{0, 0}, {0, 200}, {300, 200}, {300, 0}}},
        {"rectangle from corners", [] { return std::make_unique<MRectangle>(0, 300, 0, 200, "n"); },
            {{0, 0}, {300, 0}, {300, 200}, {0, 200}}},
        {"square", [] { return std::make_unique<MSquare>(100, "n"); },
            {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
        {"right trapezoid by height", [] { return MTrapezoid::fromHeight(500, 200, 200, 300, "n"); },
            {{0, 0}, {0, 200}, {300, 200}, {500, 0}}},
        {"trapezoid by angle", [] { return MTrapezoid::fromAngle(500, 60, 200, 200, "n"); },
            {{0, 0}, {100, 173.2}, {300, 173.2}, {500, 0}}},
        // A height beyond the leg stands the leg upright rather than giving points that are no numbers.
        {"height beyond the leg", [] { return MTrapezoid::fromHeight(500, 300, 200, 300, "n"); },
            {{0, 0}, {0, 200}, {300, 200}, {500, 0}}},
        {"parallelogram at 90 is a rectangle",
            [] { return std::make_unique<MParallelogram>(400, 90, 200, "n"); },
            {{0, 0}, {0, 200}, {400, 200}, {400, 0}}},
        {"parallelogram", [] { return std::make_unique<MParallelogram>(400, 60, 200, "n"); },
            {{0, 0}, {100, 173.2}, {500, 173.2}, {400, 0}}},
        {"empty rhombus", [] { return std::make_unique<MRhombus>("n"); }, {}},
        {"empty kite", [] { return std::make_unique<MKite>("n"); }, {}},
    };
    for (const Row& row : rows) {
        const auto q = row.make();
        expectVertices(*q, row.vertices, row.what);
        // Side names are built from the figure's name and a number counted from 1. The empty
        // rhombus and kite have no vertices, so this loop does not run for them.
        for (int i = 1; i <= q->vertexCount(); ++i) {
            CString name;
            name.format("n Side %i", i);
            EXPECT_EQ(q->side(i)->segment()->name(), name) << row.what;
        }
    }
}

TEST(Quadrilaterals, MarksAndAltitudes)
{
    MRectangle rectangle(200, 300, "r");
    // The call returns the last bracket it adds, the one at vertex 4; the count below shows that
    // the other three corners got theirs as well.
    MShape* fourth = rectangle.addRightAngleBrackets(1.0, 0xFF);
    EXPECT_EQ(fourth->name(), CString("r Angle 4 Right Angle Bracket"));
    EXPECT_EQ(countNamed(rectangle, "Right Angle Bracket"), 4);

    auto trapezoid = MTrapezoid::fromHeight(500, 200, 200, 300, "t");
    // Side i runs from vertex i to vertex i + 1, so the parallel pair of this trapezoid is the
    // top, side 2, and the bottom, side 4. Side 1 must keep its single child, as a leg gets no
    // mark.
    trapezoid->addParallelMarks(0xAA);
    EXPECT_NE(trapezoid->side(2)->findChildByName("t Side 2 Group Mark 1"), nullptr);
    EXPECT_NE(trapezoid->side(4)->findChildByName("t Side 4 Group Mark 1"), nullptr);
    EXPECT_EQ(trapezoid->side(1)->childCount(), 1);
    // The left leg is upright: at t = 0 it is the altitude, bracketed whatever was asked.
    EXPECT_EQ(trapezoid->addAltitude(0, false, 1.0), trapezoid->side(1));
    EXPECT_NE(trapezoid->findChildByName("t Angle 1 Right Angle Bracket"), nullptr);
    // The fraction runs along the top, which spans x = 0 to 300, so 0.5 starts the altitude at x =
    // 150 and its foot lies on the bottom at y = 0. Unlike the call at 0, this one adds a line of
    // its own, named after the two sides it joins.
    MLineSegment* inner = trapezoid->addAltitude(0.5, true, 1.0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->name(), CString("t Altitude 2-4 Group"));
    EXPECT_NEAR(inner->startPoint().x, 150, 1e-9);
    EXPECT_NEAR(inner->endPoint().y, 0, 1e-9);

    // Equal sides: one tick each; unequal: one and two.  Arcs: one at vertices 1 and 3, two at 2 and 4.
    MParallelogram rhombic(200, 60, 200, "p");
    // False asks for ticks on the sides and true, further down, for group marks; the two kinds are
    // told apart by "Tick" and "Mark" in the children's names.
    rhombic.markCongruentParts(false, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(countNamed(*rhombic.side(i), "Tick"), 1) << i;
    EXPECT_EQ(countNamed(rhombic, "p Angle 2 Arc"), 2);
    EXPECT_EQ(countNamed(rhombic, "p Angle 3 Arc"), 1);
    MParallelogram rectangle2(400, 90, 200, "q");
    rectangle2.markCongruentParts(false, 0);
    // Expected marks for sides 1 to 4, read with i - 1. Sides 1 and 3 form one equal pair and
    // sides 2 and 4 the other; the same table serves the group marks below.
    const int ticks[] = {1, 2, 1, 2};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(countNamed(*rectangle2.side(i), "Tick"), ticks[i - 1]) << i;
    MParallelogram marked(400, 60, 200, "m");
    marked.markCongruentParts(true, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(countNamed(*marked.side(i), "Mark"), ticks[i - 1]) << i;

    // Side 3 shares side 1's altitude; the choice of the corner follows the sides' lengths.
    MParallelogram p(400, 60, 200, "a");
    MLineSegment* a13 = p.addAltitude(3, false);
    ASSERT_NE(a13, nullptr);
    EXPECT_EQ(a13->name(), CString("a Altitude 1-3 Group"));
    // A fixed seed makes the hundred draws repeat from run to run, so the limits on the count
    // below cannot fail now and then.
    seedRandom(5);
    int fromStart = 0;
    for (int i = 0; i < 100; ++i) {
        // A new figure for each round, so that no altitude from an earlier round is present when
        // the next is added.
        MParallelogram q(400, 60, 200, "b");
        MLineSegment* a24 = q.addAltitude(2, false);
        ASSERT_NE(a24, nullptr);
        EXPECT_EQ(a24->name(), CString("b Altitude 2-4 Group"));
        // Counts the rounds whose altitude starts exactly at vertex 2. A fair coin gives about 50
        // in 100 with a standard deviation of 5, so the limits of 20 and 80 are six deviations
        // away and catch only a choice that is fixed or strongly lopsided.
        fromStart += a24->startPoint() == q.vertex(2) ? 1 : 0;
    }
    // The next side is the shorter: a coin decides, and both sides come up.
    EXPECT_GT(fromStart, 20);
    EXPECT_LT(fromStart, 80);
}

TEST(QuadrilateralRecords, OwnVersionsFirstAndClassesKept)
{
    const MSquare square(100, "s");
    const QByteArray bytes = store(&square);
    // Copying the square into a plain MPolygon drops the derived class but keeps the polygon's
    // data. Storing the copy and cutting off its class header leaves the bytes that must follow
    // the square's two versions.
    const MPolygon asPolygon(square);
    const QByteArray polygonFields = store(&asPolygon).mid(newClass("MPolygon").size());
    // A square: its version, the rectangle's version, then the polygon's record.
    EXPECT_EQ(toHex(bytes), toHex(newClass("MSquare") + i32(1) + i32(1) + polygonFields));

    struct Row
    {
        const char* what;
        std::function<std::unique_ptr<MPolygon>()> make;
        // How many version numbers stand before the polygon's own record, one for each class
        // between it and the figure. A square has two, its own and the rectangle's.
        int leadingVersions;
    };
    const Row rows[] = {
        {"rectangle", [] { return std::make_unique<MRectangle>(1, 2, "x"); }, 1},
        {"square", [] { return std::make_unique<MSquare>(3, "x"); }, 2},
        {"trapezoid", [] { return MTrapezoid::fromAngle(5, 60, 2, 2, "x"); }, 1},
        {"parallelogram", [] { return std::make_unique<MParallelogram>(4, 60, 2, "x"); }, 1},
        {"rhombus", [] { return std::make_unique<MRhombus>("x"); }, 2},
        {"quadrilateral", [] { return std::make_unique<MQuadrilateral>("x"); }, 1},
        {"kite", [] { return std::make_unique<MKite>("x"); }, 1},
    };
    for (const Row& row : rows) {
        const auto q = row.make();
        const QByteArray stored = store(q.get());
        // The round trip must give back the same class, not just a polygon, and storing the loaded
        // object must reproduce the bytes exactly.
        std::unique_ptr<CObject> back = load(stored);
        ASSERT_NE(back, nullptr) << row.what;
        EXPECT_EQ(back->runtimeClass(), q->runtimeClass()) << row.what;
        EXPECT_EQ(store(back.get()), stored) << row.what;
        // A newer version at any of the leading levels is refused.
        const int at = int(std::strlen(q->runtimeClass()->name())) + 6;
        // The versions start after the class header, which takes the name's length plus 6 bytes.
        // For MSquare, with 7 letters, that is offset 13 for its own version and 17 for the
        // rectangle's.
        for (int level = 0; level < row.leadingVersions; ++level) {
            // Each level starts again from the good bytes, so exactly one version is raised to 2
            // and the exception can be put down to that level.
            QByteArray future = stored;
            future.replace(at + 4 * level, 4, i32(2));
            EXPECT_THROW(load(future), MLoadingFutureVersionException) << row.what << " level " << level;
        }
    }
}

} // namespace test_quadrilaterals
