#include "figures/mlabelplacement.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

TEST(LabelPlacement, DirectionPicksTheSideOfTheBox)
{
    struct Row
    {
        double degrees;
        double width;
        double height;
        int bits;
    };
    const Row rows[] = {
        // Text to the right of, above, left of and below the point.
        {0, 300, 200, 65},
        {90, 300, 200, 36},
        {180, 300, 200, 66},
        {270, 300, 200, 12},
        {-90, 300, 200, 12},
        {450, 300, 200, 36},
        // A wide box: the diagonals lie at about 1.1 and 63.4 degrees.
        {45, 1000, 200, 33},
        {135, 1000, 200, 34},
        {225, 1000, 200, 10},
        {315, 1000, 200, 9},
        {80, 1000, 200, 36},
        {179, 1000, 200, 66},
        {178, 1000, 200, 34},
        // No width: every direction is a side.
        {0, 0, 200, 65},
        {200, 0, 200, 66},
        // No height: up and down are sides.
        {90, 300, 0, 36},
        {270, 300, 0, 12},
    };
    for (const Row& row : rows)
        EXPECT_EQ(alignmentForDirection(row.degrees, row.width, row.height, 7), row.bits)
            << row.degrees << " " << row.width << "x" << row.height;
}

TEST(LabelPlacement, EmptyBoxKeepsItsBits)
{
    for (double degrees : {0.0, 45.0, 90.0, 271.0})
        EXPECT_EQ(alignmentForDirection(degrees, 0, 0, 68), 68);
}

TEST(LabelPlacement, TextOriginByBits)
{
    const MBoxSize box(300, 200, 50); // ascent 150
    const MPoint anchor(1000, 1000);
    const MPoint radial(500, 500);
    struct Row
    {
        int bits;
        double x;
        double y;
    };
    const Row rows[] = {
        {36, 850, 1050},
        {68, 850, 950},
        {17, 1000, 1000},
        {18, 700, 1000},
        {0, 1000, 1000},
        {9, 1000, 850},
        {66, 700, 950},
        // Right and centre together shift by both.
        {6, 550, 1000},
        // Only the bare radial value centres on the radial position.
        {128, 350, 450},
        {129, 1000, 1000},
    };
    for (const Row& row : rows) {
        const MPoint origin = labelTextOrigin(row.bits, anchor, radial, box);
        EXPECT_DOUBLE_EQ(origin.x, row.x) << row.bits;
        EXPECT_DOUBLE_EQ(origin.y, row.y) << row.bits;
    }
    // Half a width in doubles, half a height in whole units.
    const MPoint odd = labelTextOrigin(68, MPoint(0, 0), radial, MBoxSize(301, 201, 50));
    EXPECT_DOUBLE_EQ(odd.x, -150.5);
    EXPECT_DOUBLE_EQ(odd.y, -51);
}

TEST(LabelPlacement, RadialBoxTouchesTheAnchorWithItsFacingCorner)
{
    const MPoint square = radialLabelPosition(MPoint(40, 60), 0, 200, 200);
    EXPECT_NEAR(square.x, 140, 1e-9);
    EXPECT_NEAR(square.y, 60, 1e-9);

    // Centred on the radial position, the box lies wholly on the direction's side of the line
    // through the anchor across the direction, and its nearest corner is on that line.
    const double boxes[][2] = {{200, 200}, {1000, 200}, {150, 600}, {0, 300}};
    const MPoint anchor(500, -300);
    for (const auto& size : boxes) {
        for (double degrees = -170; degrees < 360; degrees += 37) {
            const MPoint centre = radialLabelPosition(anchor, degrees, size[0], size[1]);
            const double ux = std::cos(degrees * M_PI / 180.0);
            const double uy = std::sin(degrees * M_PI / 180.0);
            double nearest = 1e300;
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    const double cx = centre.x + sx * size[0] / 2 - anchor.x;
                    const double cy = centre.y + sy * size[1] / 2 - anchor.y;
                    nearest = std::min(nearest, cx * ux + cy * uy);
                }
            EXPECT_NEAR(nearest, 0.0, 1e-6) << degrees << " " << size[0] << "x" << size[1];
        }
    }
}
