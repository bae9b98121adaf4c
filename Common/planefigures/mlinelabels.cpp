/*
 * Places labels on line and curve figures as children of the figure. Labels beside a line are
 * positioned here from a point and a normal, while those beyond a line's start or at a curve's
 * anchor only work out a point and an outward direction and leave the rest to addLabelAlong. The
 * length label builds a number and goes through addLineLabel.
 */
#include "planefigures/mlinelabels.h"

#include "figures/mbezierfigure.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "foundation/numbers/mnumeric.h"
#include "notation/mlabel.h"
#include "notation/mlabelbuilders.h"
#include "planefigures/mlabelmarks.h"
#include "values/mgeometryutil.h"

#include <memory>

namespace {
// A label beside a line keeps this much room from it beyond the offset asked for.
constexpr double kBesideLineGap = 50.0;
// Length labels: 9-point numbers.
constexpr int kLengthLabelPoints = 9;
} // namespace

MLabel* addLineLabel(MLineSegment& line, const MLabel& label, bool leftSide, double t, double offset,
    int mode, const CString& name, bool dot)
{
    const MPoint at = line.pointAt(t);
    if (dot)
        line.addChild(std::make_unique<MPointElement>(at, CString()));
    const MVector left = line.direction().rotated(90);
    const MVector n = leftSide ? left : -left;
    auto copy = std::make_unique<MLabel>(label);
    copy->setName(name.isEmpty() ? line.name() + " Label" : name);
    if (mode == LabelCentred) {
        copy->setAlignment(AlignCenter);
        const MIntPoint s = copy->size();
        // Half the diagonal clears the line at any slope: a 60 by 80 label with offset 10 is
        // centred 60 away. The fixed gap is not added in this mode.
        copy->setAnchor(at + n * (halfHypotenuse(s.x, s.y) + offset));
    } else if (mode == LabelAligned) {
        copy->setAnchor(at + n * (offset + kBesideLineGap));
        copy->setPlacement(n);
    } else {
        // Every other mode ends here, the in-angle ones included, as a line has no angle to fit.
        copy->setAlignment(AlignRadial);
        copy->setAnchor(at + n * (offset + kBesideLineGap));
        copy->setPlacement(n);
    }
    return line.addChild(std::move(copy));
}

MLabel* addLineStartLabel(
    MLineSegment& line, const MLabel& label, double distance, int mode, const CString& name)
{
    // Runs from end to start, so it points outward past the start.
    const MVector back = MVector(line.endPoint(), line.startPoint()).unit();
    return addLabelAlong(line, label, line.startPoint(), back, distance, mode, name);
}

MLabel* addLineLengthLabel(MLineSegment& line, bool leftSide, double value, double step, double unit)
{
    if (value <= 0) {
        value = line.length();
        if (!approxEqual(unit, 0.0))
            value /= unit;
    }
    // A length of 1000 with unit 300 gives 3.33, and step 0.5 makes it 3.5. A positive value
    // passed in is rounded too, but not divided by unit.
    if (!approxEqual(step, 0.0))
        value = roundToMultiple(value, step);
    const MLabel number = makeNumberLabel(value, CString(), kLengthLabelPoints, 0);
    return addLineLabel(line, number, leftSide, 0.5, 0, LabelRadial, CString(), false);
}

MLabel* addLabelAtAnchor(
    MBezierFigure& curve, int index, const MLabel& label, double distance, int mode, const CString& name)
{
    MPoint at;
    MVector d;
    // Leaves before anything is added, so the curve is unchanged.
    if (!curve.anchorLabelDirection(index, at, d))
        return nullptr;
    return addLabelAlong(curve, label, at, d, distance, mode, name);
}

MLabel* addLabelAtEnd(
    MBezierFigure& curve, const MLabel& label, double distance, int mode, const CString& name)
{
    return addLabelAtAnchor(curve, curve.anchorCount() - 1, label, distance, mode, name);
}
