// Labels placed on figures: at a vertex, in an angle, along a direction, beside and beyond a line,
// a line's length, and at a curve's on-curve points.
#include "planefigures/mlabelmarks.h"
#include "planefigures/mlinelabels.h"

#include "figures/manglepoints.h"
#include "figures/mbezierfigure.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "foundation/numbers/mnumericutil.h"
#include "notation/mfancytext.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "values/mgeometryutil.h"

#include <cmath>

#include <gtest/gtest.h>

namespace test_labelplacement {

namespace {

// Serves as a template: the add functions take it as const and put a new label into the figure, so
// one template can be used for many calls.
MLabel letter(const char* text)
{
    return makeItalicTextLabel(text, 12, 0);
}

// The default tolerance is for positions computed in doubles. A caller comparing whole-number ink
// edges passes a wider one.
void expectNear(const MPoint& got, double x, double y, const std::string& what, double tolerance = 1e-6)
{
    EXPECT_NEAR(got.x, x, tolerance) << what;
    EXPECT_NEAR(got.y, y, tolerance) << what;
}

// The distance from the centre of the label's box to a corner. Centred labels are pushed out by
// this much more, so that the box keeps its distance in whatever direction it lies.
double halfDiagonal(const MLabel& l)
{
    return halfHypotenuse(l.size().x, l.size().y);
}

} // namespace

TEST(LabelMarks, VertexLabelsStandOutsideTheAngle)
{
    // A right angle at the origin between +x and +y: outside is down and to the left.
    const MPoint a(100, 0), v(0, 0), b(0, 100);
    // The bisector of the right angle, turned round to point away from both rays.
    const MVector out = MVector(-1, -1).unit();
    MShape shape("s");
    const MLabel template_ = letter("A");

    MLabel* centred = addVertexLabel(shape, template_, a, v, b, 20, LabelCentred, "c", false);
    EXPECT_EQ(centred->name(), CString("c"));
    EXPECT_EQ(centred->alignment(), AlignCenter);
    // Measured on the label that was placed, since the expected distance depends on its box.
    const double h = halfDiagonal(*centred);
    // The 30 is the 20 asked for plus a fixed 10, and a centred label adds its half diagonal.
    expectNear(centred->anchor(), out.x * (h + 30), out.y * (h + 30), "centred");

    MLabel* radial = addVertexLabel(shape, template_, a, v, b, 20, LabelRadial, "r", false);
    EXPECT_EQ(radial->alignment(), AlignRadial);
    // A radial label is anchored at the near point itself, without the half diagonal: 30 along the
    // diagonal is about (-21.2, -21.2).
    expectNear(radial->anchor(), out.x * 30, out.y * 30, "radial");
    // The placement keeps the unit direction from the vertex, which goes with AlignRadial.
    EXPECT_EQ(radial->placement(), out);

    MLabel* aligned = addVertexLabel(shape, template_, a, v, b, 20, LabelAligned, "a", false);
    // The same anchor as the radial label. What differs is the alignment, which here is an
    // ordinary one chosen for the direction.
    expectNear(aligned->anchor(), out.x * 30, out.y * 30, "aligned");
    EXPECT_NE(aligned->alignment(), AlignRadial);

    // Asked for the reflex angle, the label goes into the right angle instead.
    MLabel* inside = addVertexLabel(shape, template_, a, v, b, 20, LabelRadial, "i", true);
    expectNear(inside->anchor(), -out.x * 30, -out.y * 30, "reflex");
    // One child for each call, with no helper elements left beside the labels.
    EXPECT_EQ(shape.childCount(), 4);
}

TEST(LabelMarks, AngleLabelsStandInsideTheAngle)
{
    const MPoint a(1000, 0), v(0, 0), b(0, 1000);
    const MVector in = MVector(1, 1).unit();
    MShape shape("s");
    const MLabel template_ = letter("x");

    // Without arcs to clear the label keeps 40 + 10 from the vertex; with them, the arc's size.
    MLabel* plain = addAngleLabel(shape, template_, a, v, b, 5, LabelRadial, "p", false, false);
    expectNear(plain->anchor(), in.x * 55, in.y * 55, "plain");
    // This overload takes the reflex flag inside MAnglePoints, so its one trailing flag is the
    // sizing. The fixed 40 gives way to the arc radius for 90 degrees, and 10 + 5 = 15 is added.
    MLabel* sized = addAngleLabel(shape, template_, MAnglePoints(a, v, b, false), 5, LabelRadial, "s", true);
    const double m = angleArcRadius(90);
    expectNear(sized->anchor(), in.x * (m + 15), in.y * (m + 15), "sized by the angle");
    MLabel* centred = addAngleLabel(shape, template_, a, v, b, 5, LabelCentred, "c", false, false);
    const double h = halfDiagonal(*centred);
    expectNear(centred->anchor(), in.x * (h + 55), in.y * (h + 55), "centred");

    // The two fitted modes centre the box (or its ink) on the fitted point, pushed out by distance.
    MLabel* boxed = addAngleLabel(shape, template_, a, v, b, 30, LabelInAngleBox, "b", false, false);
    const MIntPoint size = boxed->size();
    // The expected point is worked out from the size of the placed box, with the same function
    // that serves single angles.
    const MPoint fit = angleLabelPosition(a, v, b, size.x, size.y, false);
    // Here the distance of 30 is added as it stands, without the further 10 of the other modes,
    // along the line from the vertex to the fitted point.
    const MPoint want = fit + MVector(v, fit).unit() * 30;
    expectNear(boxed->anchor(), want.x, want.y, "box fit");
    MLabel* inked = addAngleLabel(shape, template_, a, v, b, 30, LabelInAngleInk, "k", false, false);
    const MIntRect ink = inked->content().inkRect();
    const MPoint inkFit
        = angleLabelPosition(a, v, b, ink.right - ink.left + 20, ink.top - ink.bottom + 20, false);
    const MPoint inkWant = inkFit + MVector(v, inkFit).unit() * 30;
    // Where the ink is painted: the text origin of the layout box, plus the ink's rectangle.
    const MPoint origin = inked->textOrigin(inked->content().measure());
    // Divided by 2.0 so that an odd sum of edges keeps its half.
    const MPoint inkCentre(origin.x + (ink.left + ink.right) / 2.0, origin.y + (ink.top + ink.bottom) / 2.0);
    // The tolerance of 2 leaves room for rounding of the ink and layout to whole units.
    expectNear(inkCentre, inkWant.x, inkWant.y, "ink centred on the fit", 2);
    // In the reflex part the label goes the other way.
    MLabel* reflex = addAngleLabel(shape, template_, a, v, b, 5, LabelRadial, "r", true, false);
    expectNear(reflex->anchor(), -in.x * 55, -in.y * 55, "reflex");
}

TEST(LabelMarks, LabelsAlongADirection)
{
    MShape shape("s");
    const MLabel template_ = letter("P");
    // The direction has length 5 but counts only as a direction: the anchor is at 10 - (20 + 10) =
    // -20.
    MLabel* radial = addLabelAlong(shape, template_, MPoint(10, 10), MVector(0, -5), 20, LabelRadial, "r");
    expectNear(radial->anchor(), 10, -20, "radial");
    MLabel* centred = addLabelAlong(shape, template_, MPoint(10, 10), MVector(0, -5), 20, LabelCentred, "c");
    expectNear(centred->anchor(), 10, 10 - (halfDiagonal(*centred) + 30), "centred");
    MLabel* aligned = addLabelAlong(shape, template_, MPoint(10, 10), MVector(0, -5), 20, LabelAligned, "a");
    // Unlike at a vertex, an aligned label along a direction stands as far out as a centred one,
    // half diagonal included.
    expectNear(aligned->anchor(), 10, 10 - (halfDiagonal(*aligned) + 30), "aligned");
    EXPECT_EQ(aligned->placement(), MVector(0, -5).unit());
}

TEST(LineLabels, BesideBeyondAndLength)
{
    MLineSegment line(0, 0, 1000, 0, "n");
    const MLabel template_ = letter("a");
    // An empty name makes the label take the line's name, "n", followed by " Group Label". The
    // fraction 0.25 of 1000 puts it at x = 250, and a distance of 0 still leaves 50 between line
    // and anchor.
    MLabel* above = addLineLabel(line, template_, true, 0.25, 0, LabelRadial, "", false);
    EXPECT_EQ(above->name(), CString("n Group Label"));
    expectNear(above->anchor(), 250, 50, "left side: above a line running right");
    // The other side turns the offset round: -(50 + 10) = -60.
    MLabel* below = addLineLabel(line, template_, false, 0.25, 10, LabelRadial, "b", true);
    expectNear(below->anchor(), 250, -60, "right side");
    // With the dot, an unnamed dot on the point comes first.
    const auto* dot = line.childAtAs<MPointElement>(2);
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->name().isEmpty());
    EXPECT_EQ(dot->position(), MPoint(250, 0));
    MLabel* centred = addLineLabel(line, template_, true, 0.5, 7, LabelCentred, "c", false);
    // Centred labels drop the fixed 50: only the half diagonal and the 7 asked for remain.
    expectNear(centred->anchor(), 500, halfDiagonal(*centred) + 7, "centred");

    MLabel* beyond = addLineStartLabel(line, template_, 20, LabelRadial, "s");
    EXPECT_EQ(beyond->name(), CString("s"));
    // Beyond an end the fixed part is 10, not 50, so the anchor is 20 + 10 = 30 before the start.
    expectNear(beyond->anchor(), -30, 0, "beyond the start");
    EXPECT_EQ(beyond->placement(), MVector(-1, 0));
    EXPECT_EQ(beyond->alignment(), AlignRadial);

    struct Row
    {
        // A value of 0 stands for the line's own length divided by unit. The result is rounded to
        // a multiple of step, and a 0 for step or unit leaves that part out: 1234 / 100 = 12.34
        // becomes 12.5 with step 0.5, and the given 7.26 becomes 7.3 with step 0.1.
        double length, value, step, unit;
        const char* shown;
    };
    const Row rows[] = {
        {1000, 0, 1, 100, "10"},
        {1234, 0, 0.5, 100, "12.5"},
        {1234, 7.26, 0.1, 0, "7.3"},
        {1234, 0, 0, 0, "1234"},
    };
    for (const Row& row : rows) {
        MLineSegment side(0, 0, row.length, 0, "q");
        MLabel* length = addLineLengthLabel(side, true, row.value, row.step, row.unit);
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->name(), CString("q Group Label"));
        const MLabel want = makeNumberLabel(std::strtod(row.shown, nullptr), CString(), 9, 0);
        // Compares the laid-out content with that of a number label built from the wanted value,
        // so the form of the number is checked along with its value.
        EXPECT_TRUE(length->content() == want.content()) << row.shown;
        expectNear(length->anchor(), row.length / 2, 50, "length label above the middle");
    }

    // Without a line the label still comes, at the origin.
    MLineSegment blank;
    MLabel* lost = addLineLabel(blank, template_, true, 0.5, 0, LabelRadial, "", false);
    // Not even the fixed 50 is applied, as there is no direction to go in.
    expectNear(lost->anchor(), 0, 0, "no line");
}

TEST(CurveLabels, AtOnCurvePoints)
{
    MBezierFigure curve("k");
    // A curve without points has no end to stand at, so the answer is null, not a label at the
    // origin.
    EXPECT_EQ(addLabelAtEnd(curve, letter("E"), 10, LabelRadial, "e"), nullptr);
    curve.addCurve(MPoint(0, 0), MPoint(0, 100), MPoint(100, 200), MPoint(200, 200));
    MLabel* end = addLabelAtEnd(curve, letter("E"), 10, LabelRadial, "e");
    ASSERT_NE(end, nullptr);
    // The last control point (100, 200) and the end (200, 200) give the direction +x, and 10 + 10
    // = 20 leads to x = 220.
    expectNear(end->anchor(), 220, 200, "beyond the end");
    MLabel* start = addLabelAtAnchor(curve, 0, letter("S"), 10, LabelRadial, "s");
    // The curve leaves its start upwards, towards (0, 100), so the label goes the opposite way, 20
    // down.
    expectNear(start->anchor(), 0, -20, "before the start");
    // The index counts on-curve points from 0 and skips control points: one curve has the points 0
    // and 1, so 2 is out of range.
    EXPECT_EQ(addLabelAtAnchor(curve, 2, letter("X"), 10, LabelRadial, "x"), nullptr);
}

} // namespace test_labelplacement
