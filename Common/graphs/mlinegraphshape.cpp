// A number line and its intervals as figures: the shape "Line Graph" (axis, named ticks and number
// labels) and the shape "Intervals" (thick bars with dots or arrowheads).  Layout units, y up; the
// range's left end is at x = 250 and its right end at 250 + width * 1440.
#include "expression/mexpression.h"
#include "figures/mlinesegment.h"
#include "figures/mlineweight.h"
#include "figures/mshape.h"
#include "figures/msimplecircle.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/numbers/mnumeric.h"
#include "graphs/mlinegraph.h"
#include "notation/mlabel.h"
#include "notation/mmathobject.h"

#include <cmath>

namespace {

// The cast to int loses nothing for the values passed in, since ticks lie between the line's int
// minimum and maximum.
std::unique_ptr<MLabel> numberLabel(qint64 v, const MPoint& anchor, const CString& name, int fontSize)
{
    auto label = std::make_unique<MLabel>(MMathObject(MExpression(int(v))), anchor, 12, name);
    label->contentRef().setFontSize(fontSize);
    return label;
}

} // namespace

// On a 2-inch line from -10 to 10, 0 maps to 10 * 2880 / 20 + 250 = 1690. Values below the range,
// and NaN, give 0; values above it give 2880 + 501 = 3381. Comparing with 251 rather than 250
// leaves one unit of slack, so rounding cannot push the maximum itself past the end.
double MLineGraph::positionOf(double v) const
{
    if (!canPaint())
        return 0;
    const double full = m_width * 1440;
    const double pos = (v - m_min) * full / (double(m_max) - double(m_min)) + 250;
    if (std::isnan(pos) || pos < 250)
        return 0;
    if (pos > full + 251)
        return full + 501;
    return pos;
}

int MLineGraph::unitsToLength(int n) const
{
    if (!canPaint())
        return 0;
    // The range is subtracted as doubles, so widely separated ends cannot overflow. Five units on
    // a 2-inch line from -10 to 10 give 720.
    return roundToInt(m_width * 1440 * n / (double(m_max) - double(m_min)));
}

std::unique_ptr<MShape> MLineGraph::toShape(int colour, int alpha, double fontPoints, int extra) const
{
    if (!canPaint())
        return nullptr;
    // The sign of fontPoints does not matter: 12 and -12 both give -240.
    const int fontSize = roundToInt(-20 * std::fabs(fontPoints));
    const qint64 range = qint64(m_max) - m_min;
    const qint64 wTw = qint64(std::trunc(m_width * 1440));
    const qint64 s = tickStep();
    // Integer division truncates toward zero, which can land outside the range. With a step of 5,
    // a minimum of 7 gives 5 and is moved up to 10, while -7 gives -5, already inside. The last
    // tick is corrected the same way in the other direction.
    qint64 first = s * (m_min / s);
    if (first < m_min)
        first += s;
    qint64 last = s * (m_max / s);
    if (last > m_max)
        last -= s;
    const qint64 tickTw = roundToInt(double(wTw) * double(s) / double(range));

    // These two labels are built only to be measured; the wider one sets how far apart the numbers
    // must be.
    const qint64 m = std::max(numberLabel(first, MPoint(0, 0), CString(), fontSize)->size().x,
        numberLabel(last, MPoint(0, 0), CString(), fontSize)->size().x);
    qint64 every = 1;
    while (every * tickTw < (m * 4) / 3 && every * s <= range)
        every *= 2;

    auto shape = std::make_unique<MShape>(CString("Line Graph"));
    auto axis
        = std::make_unique<MLineSegment>(0, 0, double(wTw + 2 * qint64(extra) + 500), 0, CString("Axis"));
    if (MSimpleLineSegment* seg = axis->segment()) {
        seg->style.setLineStyle(0);
        seg->style.setWidth(24);
        seg->style.setColor(colour, alpha);
    }
    if (MSimplePolygon* head = axis->addStartArrow(1.25, true))
        head->style.setColor(colour, alpha);
    if (MSimplePolygon* head = axis->addEndArrow(1.25, true))
        head->style.setColor(colour, alpha);
    // The axis is built from 0 with extra length for both ends, then shifted left by extra. This
    // keeps the range's left end at 250, where the ticks and positionOf expect it.
    axis->translate(-double(extra), 0);
    shape->addChild(std::move(axis));

    for (qint64 v = first; v <= last; v += s) {
        const double x = roundToInt(double(v - m_min) * double(wTw) / double(range)) + 250;
        auto tick = std::make_unique<MSimpleLineSegment>(
            x, 48, x, -48, CString(QString("x = %1 Tick").arg(v).toUtf8().constData()));
        tick->style.setWidth(16);
        tick->style.setLineStyle(0);
        tick->style.setColor(colour, alpha);
        shape->addChild(std::move(tick));
        // Testing the value itself, not a tick count, keeps the numbers on multiples of the label
        // step.
        if (v % (every * s) == 0) {
            auto label = numberLabel(
                v, MPoint(x, -64), CString(QString("x = %1 Label").arg(v).toUtf8().constData()), fontSize);
            label->contentRef().setColor(colour);
            shape->addChild(std::move(label));
        }
    }
    shape->setBaselineMode(3);
    return shape;
}

std::unique_ptr<MShape> MLineGraph::intervalsShape(int colour, int alpha) const
{
    auto shape = std::make_unique<MShape>(CString("Intervals"));
    const double openRadius = 60 * lineWeightFactor();
    int i = 0;
    for (const auto& interval : m_intervals) {
        // Counted before any bar is skipped, so a name keeps the interval's place in the list.
        ++i;
        const double xl = positionOf(interval->low()), xh = positionOf(interval->high());
        auto bar = std::make_unique<MLineSegment>(
            xl, 0, xh, 0, CString(QString("Interval %1").arg(i).toUtf8().constData()));
        MSimpleLineSegment* seg = bar->segment();
        if (!seg)
            continue;
        seg->style.setLineStyle(0);
        seg->style.setWidth(50);
        seg->style.setColor(colour, alpha);
        // A closed dot has radius 36 and a stroke of 72. Centred on the outline, the stroke covers
        // everything from the centre out to 72, so the dot looks solid without a fill.
        auto circle = [&](double x, bool closed) {
            auto c = std::make_unique<MSimpleCircle>(
                x, 0, closed ? 36 : openRadius, CString(closed ? "Closed Circle" : "Open Circle"));
            c->style.setWidth(closed ? 72 : 24);
            c->style.setColor(colour, alpha);
            bar->addChild(std::move(c));
        };
        // The interval itself decides between arrowhead and dot here, not its position as in
        // paintIntervals. The bar is lengthened by 31 before the arrowhead is added, so the head
        // is attached to the moved end.
        if (interval->isLowUnbounded()) {
            seg->setStartPoint(MPoint(seg->startPoint().x - 31, 0));
            if (MSimplePolygon* head = bar->addStartArrow(1.85, true))
                head->style.setColor(colour, alpha);
        } else if (interval->lowClosed()) {
            circle(xl, true);
        } else {
            circle(xl, false);
            // The bar is cut back by the ring's radius so that it stops at the open circle instead
            // of running to its centre. The circle itself stays centred on the end's value.
            seg->setStartPoint(MPoint(seg->startPoint().x + openRadius, 0));
        }
        if (interval->isHighUnbounded()) {
            seg->setEndPoint(MPoint(seg->endPoint().x + 31, 0));
            if (MSimplePolygon* head = bar->addEndArrow(1.85, true))
                head->style.setColor(colour, alpha);
        } else if (interval->highClosed()) {
            circle(xh, true);
        } else {
            circle(xh, false);
            // Mirrors the low end: the bar gets shorter from the right, again by the scaled
            // radius, so bar and ring still meet when the line weight changes.
            seg->setEndPoint(MPoint(seg->endPoint().x - openRadius, 0));
        }
        shape->addChild(std::move(bar));
    }
    return shape;
}
