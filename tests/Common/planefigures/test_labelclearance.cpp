// What a label of a figure may not meet: another label, a number of a scale or the row and column
// of them, drawn ink; what a grid line and the margins change; the check one label at a time.
#include "planefigures/mlabelclearance.h"

#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace test_labelclearance {

namespace {

// A letter whose box starts at (x, y), its lower left corner.
MLabel* letterAt(MShape& shape, double x, double y, const char* name)
{
    // The text is M whatever the name, so the letters of a test share one box size and the name
    // serves only roleByName.
    auto label = std::make_unique<MLabel>(makeItalicTextLabel("M", 10, 0));
    label->setAlignment(AlignLeft | AlignBottom);
    label->setAnchor(MPoint(x, y));
    label->setName(CString(name));
    // The shape owns the label. The pointer handed back is for measuring and moving it while the
    // shape lives.
    return shape.addChild(std::move(label));
}

// Takes the difference of two edges, so the position given to bounds drops out and the width holds
// for any anchor.
int boxWidth(const MLabel& l)
{
    int left = 0, right = 0, bottom = 0, top = 0;
    l.bounds(0, 0, &left, &right, &bottom, &top, false);
    return right - left;
}

// Names ending in "Number" are numbers of the x scale, "Grid" grid lines.
MPaintedRole roleByName(const MGeometryElement& e)
{
    // Numbers are tested before the type: letterAt builds them as MLabel too, and they would
    // otherwise come out as plain labels.
    const std::string n(e.name().constData());
    if (n.find("Number") != std::string::npos)
        return MPaintedRole::XNumber;
    if (n.find("Grid") != std::string::npos)
        return MPaintedRole::Ignored;
    // Whatever is no label counts as ink, so the segments, dots and circles below need no special
    // name.
    return dynamic_cast<const MLabel*>(&e) ? MPaintedRole::Label : MPaintedRole::Mark;
}

// Joins the reasons in the order they were reported, so a wanted text such as "number,row of
// numbers" fixes the order too. An empty text means no clash.
std::string whats(const std::vector<MLabelClash>& clashes)
{
    std::string out;
    for (const MLabelClash& c : clashes)
        out += std::string(out.empty() ? "" : ",") + c.what;
    return out;
}

} // namespace

TEST(LabelClearance, WhatALabelMayNotMeet)
{
    struct Row
    {
        const char* why;
        std::function<void(MShape&)> build;
        // The first value is the margin around labels, the third the distance from ink. With {} a
        // side 20 below a letter is still clear.
        MClearance clearance;
        const char* want;
    };
    const Row rows[] = {
        {"two letters apart",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                letterAt(s, 1000, 0, "b");
            },
            {}, ""},
        {"two letters overlapping",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                // The second box starts 50 to the right, inside the first. The pair is reported
                // once, not once for each partner.
                letterAt(s, 50, 0, "b");
            },
            {}, "label"},
        {"two letters 60 apart, each kept 40 clear",
            [](MShape& s) {
                MLabel* a = letterAt(s, 0, 0, "a");
                // Both boxes grow by the margin: 40 + 40 = 80 is more than the gap of 60, so they
                // meet.
                letterAt(s, boxWidth(*a) + 60, 0, "b");
            },
            {40, 0, 0}, "label"},
        {"a side through the letter",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                s.addChild(std::make_unique<MSimpleLineSegment>(-500, 50, 500, 50, CString("side")));
            },
            {}, "mark"},
        {"a side passing below",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                s.addChild(std::make_unique<MSimpleLineSegment>(-500, -20, 500, -20, CString("side")));
            },
            {}, ""},
        {"the same side, the letter kept 30 from ink",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                // The box starts at y = 0 and the side runs at y = -20, a gap of 20 and less than
                // the 30 asked for.
                s.addChild(std::make_unique<MSimpleLineSegment>(-500, -20, 500, -20, CString("side")));
            },
            {0, 0, 30}, "mark"},
        {"a grid line runs under letters",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                // The same segment as in the row with the side through the letter. Only the name
                // differs, and it makes the role Ignored.
                s.addChild(std::make_unique<MSimpleLineSegment>(-500, 50, 500, 50, CString("Grid")));
            },
            {}, ""},
        {"a dot under the letter",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                s.addChild(std::make_unique<MPointElement>(40, 40, CString("dot")));
            },
            {}, "mark"},
        {"a circle's rim through the letter",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                // The circle is centred on the box's lower left corner, and its rim cuts the lower
                // edge at (60, 0).
                s.addChild(std::make_unique<MSimpleCircle>(0, 0, 60, CString("rim")));
            },
            {}, "mark"},
        {"a letter inside a large circle",
            [](MShape& s) {
                letterAt(s, 0, 0, "a");
                // Only the rim is ink. A test against the filled disc would report a clash here.
                s.addChild(std::make_unique<MSimpleCircle>(50, 50, 2000, CString("rim")));
            },
            {}, ""},
        // Clear of both numbers, but between them in their row: it reads as part of the scale.
        {"a letter in the row of the numbers",
            [](MShape& s) {
                letterAt(s, -2000, 0, "x = -4 Number");
                letterAt(s, 2000, 0, "x = 4 Number");
                letterAt(s, 0, 40, "a");
            },
            {}, "row of numbers"},
        {"a letter above the row",
            [](MShape& s) {
                letterAt(s, -2000, 0, "x = -4 Number");
                letterAt(s, 2000, 0, "x = 4 Number");
                letterAt(s, 0, 1000, "a");
            },
            {}, ""},
        {"a letter on a number",
            [](MShape& s) {
                letterAt(s, 2000, 0, "x = 4 Number");
                // One number is enough to make a row, so this letter meets both the number and its
                // row.
                letterAt(s, 2030, 30, "a");
            },
            {}, "number,row of numbers"},
        {"numbers meet only labels",
            [](MShape& s) {
                letterAt(s, 0, 0, "x = 4 Number");
                // The segment runs through the number, yet only elements with the role Label are
                // checked against ink.
                s.addChild(std::make_unique<MSimpleLineSegment>(-500, 50, 500, 50, CString("axis")));
            },
            {}, ""},
    };
    for (const Row& r : rows) {
        // A fresh figure for each row, so nothing drawn for one case can clash in the next.
        MShape shape("figure");
        r.build(shape);
        EXPECT_EQ(whats(labelClashes(shape, r.clearance, &roleByName)), r.want) << r.why;
    }
}

// Drives the check by hand: clashesOf and isClear only ask, while addLabel, addMark and addFigure
// add what later questions must respect.
TEST(LabelClearance, OneLabelAtATimeAsTheFigureIsLettered)
{
    MShape shape("figure");
    letterAt(shape, -2000, 0, "x = -4 Number");
    letterAt(shape, 2000, 0, "x = 4 Number");
    // Built after the numbers are in the figure, because it takes their row from there.
    MLabelClearanceCheck check(shape, MClearance {}, &roleByName);
    EXPECT_TRUE(check.labels().empty()) << "numbers are no labels";

    MLabel* first = letterAt(shape, 0, 1000, "a");
    EXPECT_TRUE(check.isClear(*first));
    // Without this call the second letter below would not be told of the first.
    check.addLabel(*first);
    // A second letter where the first stands, then moved clear of it.
    MLabel* second = letterAt(shape, 20, 1000, "b");
    EXPECT_EQ(whats(check.clashesOf(*second)), "label");
    // At y = 40 the box is far below the first letter but level with the numbers at y = 0, so the
    // reason changes from label to row.
    second->setAnchor(MPoint(20, 40));
    EXPECT_EQ(whats(check.clashesOf(*second)), "row of numbers");
    second->setAnchor(MPoint(20, -2000));
    EXPECT_TRUE(check.isClear(*second));
    // A dot plotted afterwards under it.
    auto dot = std::make_unique<MPointElement>(60, -1960, CString("dot"));
    // The dot is no child of the figure, so it reaches the check only by this call. It lies 40
    // right of and 40 above the letter's corner at (20, -2000).
    check.addMark(*dot);
    EXPECT_EQ(whats(check.clashesOf(*second)), "mark");
    // The second letter was asked about several times but never added, so only the first is held.
    EXPECT_EQ(check.labels().size(), 1u);

    // An answer painted over the figure: its side runs through the first letter.
    MShape answer("answer");
    answer.addChild(std::make_unique<MSimpleLineSegment>(-500, 1050, 500, 1050, CString("side")));
    check.addFigure(answer);
    // The first letter is itself among the held labels, yet it is not reported against itself. The
    // side at y = 1050 passes 50 above its lower edge.
    EXPECT_EQ(whats(check.clashesOf(*first)), "mark");
}

} // namespace test_labelclearance
