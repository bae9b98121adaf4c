// The pieces of a coordinate plane and of a number line as a reader sees them, read by their names:
// numbers of either scale, the axes' names, grid lines crossed freely, and the rest ink.
#include "graphs/mgraphclearance.h"

#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mlinegraph.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace test_graphclearance {

namespace {

void countRoles(const MShape& shape, std::map<MPaintedRole, int>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        ++out[graphRoleOf(*e)];
        if (const auto* sub = dynamic_cast<const MShape*>(e))
            countRoles(*sub, out);
    }
}

} // namespace

TEST(GraphClearance, RolesByTheBuildersNames)
{
    struct Row
    {
        const char* name;
        bool label;
        MPaintedRole want;
    };
    const Row rows[] = {
        {"Plane x = 4 Label", true, MPaintedRole::XNumber},
        {"x = -26 Label", true, MPaintedRole::XNumber},
        {"Work Shape y = -2.5 Label", true, MPaintedRole::YNumber},
        {"Plane X-Axis Label", true, MPaintedRole::AxisName},
        {"Plane Y-Axis Label", true, MPaintedRole::AxisName},
        {"point letter", true, MPaintedRole::Label},
        {"Original Polygon Point 1 Label", true, MPaintedRole::Label},
        // A letter's name ending in " = " and no value is no number.
        {"Box x = Label", true, MPaintedRole::Label},
        {"Plane x = 4", false, MPaintedRole::Ignored},
        {"y = -20", false, MPaintedRole::Ignored},
        {"x = 4 Tick", false, MPaintedRole::Mark},
        {"Plane X-Axis", false, MPaintedRole::Mark},
        {"max = 4", false, MPaintedRole::Mark},
    };
    for (const Row& r : rows) {
        std::unique_ptr<MGeometryElement> e;
        if (r.label)
            e = std::make_unique<MLabel>(makeItalicTextLabel("M", 10, 0));
        else
            e = std::make_unique<MSimpleLineSegment>(0, 0, 100, 0, CString());
        e->setName(CString(r.name));
        EXPECT_EQ(int(graphRoleOf(*e)), int(r.want)) << r.name;
    }
}

TEST(GraphClearance, APlaneAndANumberLineAsBuilt)
{
    const MGeometryGraph plane(-5, 5, -5, 5, 2880, 2880, true, true, true, true, CString("Plane"));
    std::map<MPaintedRole, int> roles;
    countRoles(plane, roles);
    EXPECT_GT(roles[MPaintedRole::XNumber], 3);
    EXPECT_GT(roles[MPaintedRole::YNumber], 3);
    EXPECT_EQ(roles[MPaintedRole::AxisName], 2);
    EXPECT_GT(roles[MPaintedRole::Ignored], 10) << "grid lines";
    EXPECT_EQ(roles[MPaintedRole::Label], 0);
    // The plane alone reads clean: its numbers keep clear of its axes by their own layout.
    EXPECT_TRUE(graphLabelClashes(plane, MClearance {}).empty());

    MLineGraph line;
    line.setRangeAndWidth(-26, -16, 1.3);
    const std::unique_ptr<MShape> drawn = line.toShape(0, 255, 10, 0);
    ASSERT_TRUE(drawn);
    std::map<MPaintedRole, int> lineRoles;
    countRoles(*drawn, lineRoles);
    EXPECT_GT(lineRoles[MPaintedRole::XNumber], 2);
    EXPECT_EQ(lineRoles[MPaintedRole::Ignored], 0) << "ticks are ink";

    // A letter between two numbers of the plane's row, clear of both, still reads as part of it.
    MGeometryGraph lettered(plane);
    auto letter = std::make_unique<MLabel>(makeItalicTextLabel("M", 10, 0));
    letter->setName(CString("point letter"));
    letter->setAlignment(AlignHCenter | AlignTop);
    letter->setAnchor(MPoint(3.5 * plane.xScale(), -10));
    lettered.addChild(std::move(letter));
    bool inRow = false;
    for (const MLabelClash& c : graphLabelClashes(lettered, MClearance {}))
        inRow = inRow || std::string(c.what) == "row of numbers";
    EXPECT_TRUE(inRow);
}

} // namespace test_graphclearance
