/*
 * Builds parallel lines and their transversal as child figures, then answers questions about
 * crossings and angles from those children, so the answers follow their present positions. The
 * lookups depend on the child order set by the constructor and on m_lines; while that is 0, no
 * line or angle is found.
 */
#include "planefigures/mparallelandtransversal.h"

#include "figures/mlinesegment.h"
#include "foundation/numbers/mnumeric.h"

#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MParallelAndTransversal, MShape, 1)

namespace {
constexpr double kDefaultAngle = 70.0;
// Marks go to the middle of the lines when angle 2 is this far from a right angle or more.
constexpr double kNarrowAngle = 35.0;
constexpr double kMarksOffCentre = 0.15;
} // namespace

MParallelAndTransversal::MParallelAndTransversal(const CString& name)
    : MShape(name + " Group")
{
}

MParallelAndTransversal::MParallelAndTransversal(
    int lines, double gap1, double gap2, double length, double angle, const CString& name)
    : MShape(name + " Group")
{
    if (lines < 1 || lines > 3)
        lines = 2;
    // Written as a negated range so that NaN also falls back to the default. The range keeps the
    // sine below away from zero.
    if (!(angle >= 1 && angle <= 179))
        angle = kDefaultAngle;
    m_lines = lines;
    const double heights[3] = {0, -gap1, -(gap1 + gap2)};
    for (int i = 1; i <= lines; ++i) {
        CString lineName;
        lineName.format("%s Parallel Line %i", name.constData(), i);
        auto line = std::make_unique<MLineSegment>(0, heights[i - 1], length, heights[i - 1], lineName);
        line->addStartArrow(1.0, false);
        line->addEndArrow(1.0, false);
        addChild(std::move(line));
    }
    const double drop = -heights[lines - 1];
    const double span = drop / std::sin(degreesToRadians(angle)) + length / 2;
    const MPoint middle(length / 2, -drop / 2);
    const MVector along = MVector(angle) * (span / 2);
    auto transversal = std::make_unique<MLineSegment>(middle - along, middle + along, name + " Transversal");
    transversal->addStartArrow(1.0, false);
    transversal->addEndArrow(1.0, false);
    // Inserting at the front moves the lines to indices 1 to count, which is where parallelLine
    // looks for them.
    insertChildAt(0, transversal.release());
}

// m_lines must be copied by hand, or a clone would have its children but answer no lines.
MParallelAndTransversal::MParallelAndTransversal(const MParallelAndTransversal& other)
    : MShape(other)
    , m_lines(other.m_lines)
{
}

MLineSegment* MParallelAndTransversal::transversal() const
{
    return childAtAs<MLineSegment>(0);
}

MLineSegment* MParallelAndTransversal::parallelLine(int i) const
{
    if (i < 1 || i > m_lines)
        return nullptr;
    return childAtAs<MLineSegment>(i);
}

MPoint MParallelAndTransversal::intersection(int i) const
{
    const MLineSegment* line = parallelLine(i);
    const MLineSegment* t = transversal();
    MPoint out;
    if (!line || !t || !line->intersects(*t, out))
        return MPoint();
    return out;
}

MAnglePoints MParallelAndTransversal::angle(int k) const
{
    if (k < 1 || k > 4 * m_lines)
        return MAnglePoints();
    const int i = (k - 1) / 4 + 1;
    const MLineSegment* t = transversal();
    const MLineSegment* line = parallelLine(i);
    if (!t || !line)
        return MAnglePoints();
    const MPoint x = intersection(i);
    switch ((k - 1) % 4) {
    case 0:
        return MAnglePoints(t->endPoint(), x, line->startPoint(), false);
    case 1:
        return MAnglePoints(line->endPoint(), x, t->endPoint(), false);
    case 2:
        return MAnglePoints(t->startPoint(), x, line->endPoint(), false);
    default:
        return MAnglePoints(line->startPoint(), x, t->startPoint(), false);
    }
}

void MParallelAndTransversal::addParallelMarks(int count, double t, double size, int colour)
{
    if (approxEqual(t, -1.0)) {
        const double a = angle(2).measure();
        // Angle 2 at 30 or 150 degrees gives 0.5, at 70 gives 0.15. A steep transversal crosses
        // near the middle of the lines, so the marks move aside; a flat one crosses nearer their
        // ends.
        t = a < kNarrowAngle || a > 180 - kNarrowAngle ? 0.5 : kMarksOffCentre;
    }
    for (int i = 1; i <= m_lines; ++i)
        if (MLineSegment* line = parallelLine(i))
            line->addParallelMarks(count, t, size, MVector(), colour);
}
