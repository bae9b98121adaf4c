// Fitting a figure to the room of a question, mirroring and turning it at random, and the queries that
// ask what a figure holds.
#include "figures/mshape.h"
#include "figures/msimplearc.h"
#include "figures/msimplebezierfigure.h"
#include "figures/msimplecircle.h"
#include "figures/msimpleellipse.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/painting/mfonts.h"
#include "values/mpoint.h"

#include <cmath>

namespace {

// Some leaf of the tree is a T.
template <class T> bool holdsLeafOf(const MShape& shape)
{
    // Depth-first, stopping at the first match; an empty shape gives false. A nested shape is only
    // descended into, never itself tested against T, so the answer concerns leaves alone. The cast
    // also accepts classes derived from T.
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        if (const auto* sub = dynamic_cast<const MShape*>(child)) {
            if (holdsLeafOf<T>(*sub))
                return true;
        } else if (dynamic_cast<const T*>(child)) {
            return true;
        }
    }
    return false;
}

// A factor that keeps coordinates finite and the figure in one piece.
bool isUsableFactor(double f)
{
    return std::isfinite(f) && f > 0;
}

} // namespace

void MShape::scaleToWidth(double width)
{
    // One factor serves the whole figure, so proportions stay: 200 wide scaled to 100 gives 0.5,
    // and the height halves too. The zero test comes first because the factor divides by the
    // width.
    const MIntPoint s = size();
    if (s.x > 0 && isUsableFactor(width / s.x))
        scale(width / s.x);
}

void MShape::scaleToHeight(double height)
{
    const MIntPoint s = size();
    if (s.y > 0 && isUsableFactor(height / s.y))
        scale(height / s.y);
}

void MShape::scaleToArea(double area)
{
    const MIntPoint s = size();
    // Multiplied as doubles, since the product of two large ints could overflow.
    const double product = double(s.x) * double(s.y);
    // Area grows with the square of the factor, hence the root: 200 x 100 brought to 5000 gives
    // 0.25, so the factor is 0.5 and the result 100 x 50.
    if (product > 0 && isUsableFactor(area / product))
        scale(std::sqrt(area / product));
}

void MShape::shrinkToFit(double maxArea, double maxHeight, double maxWidth)
{
    // A limit of zero or less is no limit, and a figure already within its limits is not enlarged.
    MIntPoint s = size();
    if (maxArea > 0 && maxArea < double(s.x) * double(s.y))
        scaleToArea(maxArea);
    // Read again because the step before may have scaled the figure. With a height limit of 150
    // and a width limit of 100, 400 x 300 becomes 200 x 150 and then 100 x 75.
    s = size();
    if (maxHeight > 0 && maxHeight < s.y)
        scaleToHeight(maxHeight);
    s = size();
    if (maxWidth > 0 && maxWidth < s.x)
        scaleToWidth(maxWidth);
}

void MShape::randomlyReflectAndRotate(int reflectPercent, int rotatePercent, int angleStep)
{
    if (percentChance(reflectPercent)) {
        // The first mirror line is the y axis and swaps left and right; the second is the x axis
        // and swaps top and bottom.
        if (percentChance(50))
            reflect(MSimpleLineSegment(0, 0, 0, 2000));
        else
            reflect(MSimpleLineSegment(0, 0, 2000, 0));
    }
    // A step of 0 would divide by zero below, and one above 360 would make the upper bound of the
    // multiplier 0.
    if (angleStep <= 0 || angleStep > 360)
        return;
    if (percentChance(rotatePercent))
        rotate(MPoint(0, 0), double(angleStep) * randomInt(1, 360 / angleStep));
}

void MShape::alignBelowTextLine(int pixelSize)
{
    QFont font = baseFont();
    font.setPixelSize(qMax(1, pixelSize));
    MIntPoint at(0, 0);
    // Called without a painter, just to learn the box of a sample word in this font.
    const MBoxSize box = drawTextBox(nullptr, font, QStringLiteral("Text"), at, true);
    alignCorner(TopLeft);
    // Aligning comes first, as this shift counts from the aligned position. A box of height 20 and
    // depth 5 moves the figure by 15.
    translate(0, box.height() - box.depth());
    setBaselineMode(OwnZeroIsBaseline);
}

MPoint MShape::boundsCenter() const
{
    int left = 0, right = 0, bottom = 0, top = 0;
    if (!bounds(0, 0, &left, &right, &bottom, &top, false))
        return MPoint();
    // Widened to double before adding, so large bounds cannot overflow and halves survive: 0 and 5
    // give 2.5.
    return MPoint((double(left) + right) / 2, (double(bottom) + top) / 2);
}

void MShape::appendSegmentsTo(std::vector<MSimpleLineSegment*>& out) const
{
    // Appends in child order without clearing the list. The shape still owns the segments, so the
    // pointers last only as long as its children do, and they are writable even though this method
    // is const.
    for (const auto& child : m_children) {
        if (const auto* sub = dynamic_cast<const MShape*>(child.get()))
            sub->appendSegmentsTo(out);
        else if (auto* line = dynamic_cast<MSimpleLineSegment*>(child.get()))
            out.push_back(line);
    }
}

bool MShape::containsArc() const
{
    return holdsLeafOf<MSimpleArc>(*this);
}

bool MShape::containsBezierFigure() const
{
    return holdsLeafOf<MSimpleBezierFigure>(*this);
}

bool MShape::containsCircle() const
{
    return holdsLeafOf<MSimpleCircle>(*this);
}

bool MShape::containsEllipse() const
{
    return holdsLeafOf<MSimpleEllipse>(*this);
}

bool MShape::containsLineSegment() const
{
    return holdsLeafOf<MSimpleLineSegment>(*this);
}

bool MShape::containsPolyLine() const
{
    return holdsLeafOf<MSimplePolyLine>(*this);
}

bool MShape::containsPolygon() const
{
    return holdsLeafOf<MSimplePolygon>(*this);
}

bool MShape::containsLineArt() const
{
    return containsArc() || containsBezierFigure() || containsCircle() || containsEllipse()
        || containsLineSegment() || containsPolyLine() || containsPolygon();
}
