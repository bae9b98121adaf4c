// The lowest point of an ellipse's path, read where the element's transforms have left it.
#include "figures/msimpleellipse.h"
#include "values/mpoint.h"

#include <functional>

#include <gtest/gtest.h>

namespace test_ellipsebottompoint {

namespace {

struct BottomPointCase
{
    const char* what;
    std::function<void(MSimpleEllipse&)> change;
    double x, y;
};

TEST(EllipseBottomPoint, FollowsThePathThroughTransforms)
{
    const BottomPointCase cases[] = {
        {"as built", [](MSimpleEllipse&) {}, 10, -10},
        {"translated", [](MSimpleEllipse& e) { e.translate(5, 5); }, 15, -5},
        {"scaled", [](MSimpleEllipse& e) { e.scale(2); }, 20, -20},
        // A half turn carries the built bottom point to the top: the point is not recomputed.
        {"turned half round its centre", [](MSimpleEllipse& e) { e.rotate(MPoint(10, 20), 180); }, 10, 50},
        {"turned a quarter about the origin", [](MSimpleEllipse& e) { e.rotate(MPoint(0, 0), 90); }, 10, 10},
    };
    for (const BottomPointCase& c : cases) {
        // Width 40 and height 60 differ, so an x and y swapped would show.
        auto ellipse = MSimpleEllipse::create(MPoint(10, 20), 40, 60);
        c.change(*ellipse);
        const MPoint bottom = ellipse->bottomPoint();
        EXPECT_NEAR(bottom.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR(bottom.y, c.y, 1e-9) << c.what;
    }
}

TEST(EllipseBottomPoint, IsACopy)
{
    auto ellipse = MSimpleEllipse::create(MPoint(10, 20), 40, 60);
    MPoint bottom = ellipse->bottomPoint();
    bottom.x = 999;
    bottom.y = 999;
    EXPECT_DOUBLE_EQ(ellipse->pointAt(9).x, 10);
    EXPECT_DOUBLE_EQ(ellipse->pointAt(9).y, -10);
}

} // namespace

} // namespace test_ellipsebottompoint
