// The view every solid is drawn in: the depth the solids guard against is the projection's own, and a
// solid too near the viewer is shrunk to the nearest safe depth.
#include "solids/msolidparts.h"

#include "values/mgeometryutil.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_solidview {

TEST(SolidView, DepthIsTheProjectionsDepth)
{
    struct Row
    {
        double x, y, z, tilt, turn;
    };
    const Row rows[] = {
        {0, 0, 1000, 40, 0},
        {-1000, -500, 0, 40, 0},
        {1000, 500, 1400, 0, -35},
        {300, -200, 800, 25, -45},
        {0, 0, 0, 0, 0},
        // Below the tolerance an angle counts as 0, in both.
        {500, 500, 500, 1e-14, -1e-14},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tilt);
        double y1 = r.y, z1 = r.z, x2 = r.x;
        if (std::fabs(r.tilt) > 1e-12) {
            const double a = r.tilt * M_PI / 180;
            y1 = r.y * std::cos(a) + r.z * std::sin(a);
            z1 = r.z * std::cos(a) - r.y * std::sin(a);
        }
        double z2 = z1;
        if (std::fabs(r.turn) > 1e-12) {
            const double b = r.turn * M_PI / 180;
            x2 = r.x * std::cos(b) + z1 * std::sin(b);
            z2 = z1 * std::cos(b) - r.x * std::sin(b);
        }
        const double depth = solidparts::viewDepth(r.x, r.y, r.z, r.tilt, r.turn);
        EXPECT_NEAR(depth, z2, 1e-9);
        const MPoint p = projectRotatedXYZ(r.x, r.y, r.z, 0, r.tilt, r.turn);
        EXPECT_NEAR(p.x, x2 * 9000 / (9000 - depth), 1e-9);
        EXPECT_NEAR(p.y, y1 * 9000 / (9000 - depth), 1e-9);
    }
}

TEST(SolidView, NearSolidsAreShrunkToTheSafeDepth)
{
    EXPECT_EQ(solidparts::nearViewScale(-20000), 1.0);
    EXPECT_EQ(solidparts::nearViewScale(solidparts::kNearestDepth), 1.0);
    EXPECT_EQ(solidparts::nearViewScale(9000), solidparts::kNearestDepth / 9000);
    EXPECT_EQ(solidparts::nearViewScale(1e12), solidparts::kNearestDepth / 1e12);
}

} // namespace test_solidview
