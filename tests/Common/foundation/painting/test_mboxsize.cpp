/*
 * Checks the arithmetic that joins boxes side by side and the rule that ascent is height minus
 * depth. Joining adds the widths and takes the larger ascent and the larger depth separately, so
 * the result can be taller than both inputs. Each pair goes through the copying and the in-place
 * form, which must agree.
 */
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"

#include <gtest/gtest.h>

namespace test_mboxsize {

namespace {

struct BesideCase
{
    MBoxSize a;
    MBoxSize b;
    MBoxSize expected;
};

TEST(MBoxSize, BesideMaximisesAscentAndDepthSeparately)
{
    // Each box is width, height, depth. The first pair has ascents 220 and 80 and depths 80 and
    // 120, so its height is 220 + 120 = 340.
    const BesideCase cases[] = {
        // Tall and shallow beside short and deep: taller than either box.
        {{100, 300, 80}, {50, 200, 120}, {150, 340, 120}},
        {{50, 200, 120}, {100, 300, 80}, {150, 340, 120}},
        // The empty box changes nothing.
        {{70, 274, 58}, {0, 0, 0}, {70, 274, 58}},
        {{0, 0, 0}, {70, 274, 58}, {70, 274, 58}},
        // Same shape: heights add nothing, widths add.
        {{10, 274, 58}, {20, 274, 58}, {30, 274, 58}},
    };
    for (const BesideCase& c : cases) {
        EXPECT_EQ(c.a.beside(c.b), c.expected)
            << c.a.debugText().constData() << " + " << c.b.debugText().constData();
        MBoxSize inPlace(c.a);
        EXPECT_EQ(&inPlace.extendBeside(c.b), &inPlace);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(MBoxSize, AscentIsDerivedAndSetAscentKeepsDepth)
{
    MBoxSize box(10, 50, 20);
    EXPECT_EQ(box.ascent(), 30);
    box.setAscent(40);
    EXPECT_EQ(box, MBoxSize(10, 60, 20));
    // Changing the depth leaves the height at 60, so the ascent becomes 60 - 5 = 55, whereas
    // setAscent moved the height.
    box.setDepth(5);
    EXPECT_EQ(box.ascent(), 55);
    box.grow(1, 2, 3);
    EXPECT_EQ(box, MBoxSize(11, 62, 8));
    box.clear();
    EXPECT_EQ(box, MBoxSize());
}

TEST(MBoxSize, SizePairAndDebugText)
{
    const MBoxSize box(120, 300, 80);
    EXPECT_EQ(box.sizePair(), MIntPoint(120, 300));
    EXPECT_STREQ(box.debugText().constData(), "H:300 (220/80)  W:120");
}

} // namespace

} // namespace test_mboxsize
