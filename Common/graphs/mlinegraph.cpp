/*
 * Holds intervals over a whole-number range, and measures, paints and stores them together with
 * their axis. Painting starts from canPaint, takes the tick spacing from tickStep, draws the axis
 * and its numbers, and then lays the intervals on top. The axis and the intervals work out their
 * positions separately from the same range and width, so the two calculations have to agree. The
 * line owns its intervals and copies those it is given. Range and width may hold unpaintable
 * values after construction or loading, which is why the drawing code tests them again.
 */
#include "graphs/mlinegraph.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "objects/minequality.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

KELBOR_IMPLEMENT_SERIAL(MInterval, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MLineGraph, CObject, 1)

namespace {

// Square caps reach half the pen width past each end of a line, so a 24-unit axis extends 12 units
// further on either side.
QPen squarePen(int width, const QColor& colour)
{
    QPen pen(colour);
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

bool widthIsPaintable(double inches)
{
    return std::isfinite(inches) && inches > 0 && inches <= MLineGraph::kMaxInches;
}

// Values outside the range of int stop at its nearest limit instead of wrapping round.
int clampToInt(qint64 v)
{
    return int(std::max<qint64>(
        std::numeric_limits<int>::min(), std::min<qint64>(std::numeric_limits<int>::max(), v)));
}

} // namespace

// ---- MInterval ----

MInterval::MInterval() = default;

MInterval::MInterval(bool lowClosed, double low, double high, bool highClosed)
{
    // NaN needs its own test because every ordered comparison with it is false, so high < low
    // would let it through. Returning early keeps the member defaults, which are the invalid
    // interval. Equal ends are accepted and describe a single point.
    if (std::isnan(low) || std::isnan(high) || high < low)
        return;
    m_low = low;
    m_high = high;
    m_lowClosed = lowClosed;
    m_highClosed = highClosed;
}

MInterval::MInterval(const MInequality& inequality)
{
    MInequality solved;
    // Solving is done on a temporary copy, so the caller's inequality is left as it was. Either
    // early return keeps the default invalid interval.
    if (!MInequality(inequality).solve(solved))
        return;
    const int code = solved.relationCode();
    double value = 0;
    if (!solved.rightRef().evaluate(value))
        return;
    // x >= 3 becomes 3 closed to kInfinity open, and x < 3 becomes -kInfinity open to 3 open. The
    // unbounded end is left open in both branches.
    if (code == MInequality::Greater || code == MInequality::GreaterOrEqual) {
        m_low = value;
        m_high = kInfinity;
        m_highClosed = false;
        m_lowClosed = code == MInequality::GreaterOrEqual;
    } else {
        m_low = -kInfinity;
        m_high = value;
        m_lowClosed = false;
        m_highClosed = code != MInequality::Less;
    }
}

void MInterval::ends(bool& lowClosed, double& low, double& high, bool& highClosed) const
{
    lowClosed = m_lowClosed;
    low = m_low;
    high = m_high;
    highClosed = m_highClosed;
}

bool MInterval::isLowUnbounded() const
{
    return approxEqual(m_low, -kInfinity, 4);
}

bool MInterval::isHighUnbounded() const
{
    return approxEqual(m_high, kInfinity, 4);
}

bool MInterval::operator==(const MInterval& other) const
{
    return m_low == other.m_low && m_high == other.m_high && m_lowClosed == other.m_lowClosed
        && m_highClosed == other.m_highClosed;
}

void MInterval::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeDouble(m_low);
        ar.writeDouble(m_high);
        ar.writeInt32(m_lowClosed ? 1 : 0);
        ar.writeInt32(m_highClosed ? 1 : 0);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // The values go into locals first and reach the members only after the end-of-data check, so a
    // truncated archive leaves the interval unchanged. The reads must follow the order of the
    // writes above.
    const double low = ar.readDouble(), high = ar.readDouble();
    const bool lowClosed = ar.readInt32() != 0, highClosed = ar.readInt32() != 0;
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    m_low = low;
    m_high = high;
    m_lowClosed = lowClosed;
    m_highClosed = highClosed;
}

// ---- MLineGraph ----

MLineGraph::MLineGraph() = default;

// The arguments are stored unchecked, unlike in the setters; canPaint decides later whether they
// can be drawn.
MLineGraph::MLineGraph(int min, int max, double widthInches)
    : m_min(min)
    , m_max(max)
    , m_width(widthInches)
{
}

MLineGraph::MLineGraph(const MLineGraph& other)
    : CObject(other)
    , MPrintable(other)
    , m_min(other.m_min)
    , m_max(other.m_max)
    , m_width(other.m_width)
    , m_colourMode(other.m_colourMode)
{
    // The intervals are held by unique_ptr, so each one has to be cloned; two lines never share an
    // interval.
    appendIntervalsFrom(other);
}

MLineGraph& MLineGraph::operator=(const MLineGraph& other)
{
    // Without this test, assigning a line to itself would delete the intervals before they could
    // be copied.
    if (this == &other)
        return *this;
    deleteIntervals();
    m_min = other.m_min;
    m_max = other.m_max;
    m_width = other.m_width;
    m_colourMode = other.m_colourMode;
    appendIntervalsFrom(other);
    return *this;
}

MLineGraph::~MLineGraph() = default;

void MLineGraph::addInterval(const MInterval& interval)
{
    m_intervals.push_back(std::make_unique<MInterval>(interval));
}

void MLineGraph::appendIntervalsFrom(const MLineGraph& other)
{
    // Copied by count first: appending a line to itself doubles it once.
    const size_t n = other.m_intervals.size();
    // Indexing stays valid when push_back reallocates the vector, which iterators would not when
    // other is this same line.
    for (size_t i = 0; i < n; ++i)
        m_intervals.push_back(std::make_unique<MInterval>(*other.m_intervals[i]));
}

void MLineGraph::deleteIntervals()
{
    m_intervals.clear();
}

bool MLineGraph::setRangeAndWidth(int min, int max, double width)
{
    // Everything is checked before the first assignment, so a refused call cannot leave a
    // half-changed line.
    if (min >= max || !widthIsPaintable(width))
        return false;
    m_min = min;
    m_max = max;
    m_width = width;
    return true;
}

bool MLineGraph::setRange(int min, int max)
{
    // The stored width is checked again here, so a line with an unpaintable width refuses a new
    // range until setWidth has mended it.
    return setRangeAndWidth(min, max, m_width);
}

bool MLineGraph::setWidth(double width)
{
    if (!widthIsPaintable(width))
        return false;
    m_width = width;
    return true;
}

// Finds the smallest finite low end and the largest finite high end, then widens the range around
// each. The invalid interval has finite ends too, so its 20 takes part.
void MLineGraph::fitRange(int margin)
{
    bool haveLo = false, haveHi = false;
    double lo = 0, hi = 0;
    for (const auto& interval : m_intervals) {
        if (!interval->isLowUnbounded() && std::isfinite(interval->low())
            && (!haveLo || interval->low() < lo)) {
            lo = interval->low();
            haveLo = true;
        }
        if (!interval->isHighUnbounded() && std::isfinite(interval->high())
            && (!haveHi || interval->high() > hi)) {
            hi = interval->high();
            haveHi = true;
        }
    }
    // Each value is fitted on both sides, and the range only grows. With -10 to 10 and a margin of
    // 2, the value 9.5 raises the maximum to ceil(11.5) = 12 and leaves the minimum alone.
    auto fit = [this, margin](double v) {
        if (m_min > v - margin)
            m_min = floorToInt(v - margin);
        if (m_max < v + margin)
            m_max = ceilToInt(v + margin);
    };
    if (haveLo)
        fit(lo);
    if (haveHi)
        fit(hi);
}

void MLineGraph::widenRandomly(int span)
{
    // The difference of two ints can exceed an int, so the arithmetic is done in 64 bits.
    const qint64 current = qint64(m_max) - m_min;
    if (current >= span)
        return;
    const qint64 extra = qint64(span) - current;
    // The missing length is split between the two sides. Widening -10 to 10 to a span of 30 leaves
    // 10 to add; if a comes out as 4, the result is -14 to 16. Clamping at the limits of int can
    // make it shorter.
    const qint64 a = randomInt(0, clampToInt(extra));
    m_min = clampToInt(qint64(m_min) - a);
    m_max = clampToInt(qint64(m_max) + extra - a);
}

// Order does not matter and repeats are not paired off, so A, A, B matches A, B, B. Range, width
// and colour mode are not compared.
bool MLineGraph::sameIntervals(const MLineGraph& other) const
{
    if (m_intervals.size() != other.m_intervals.size())
        return false;
    for (const auto& a : m_intervals) {
        const bool found = std::any_of(other.m_intervals.begin(), other.m_intervals.end(),
            [&a](const std::unique_ptr<MInterval>& b) { return *a == *b; });
        if (!found)
            return false;
    }
    return true;
}

bool MLineGraph::canPaint() const
{
    return m_min < m_max && widthIsPaintable(m_width);
}

int MLineGraph::tickStep() const
{
    if (!canPaint())
        return 1;
    const qint64 range = qint64(m_max) - m_min;
    qint64 p = 1;
    double d = m_width / double(range);
    // 10^9 is the largest power of ten an int holds; a valid line needs far less.
    for (int i = 0; d < 0.12 && i < 9; ++i) {
        p *= 10;
        d = double(p) * m_width / double(range);
    }
    int step = int(p);
    if (step > 1) {
        if (d / 5 > 0.12)
            step /= 5;
        else if (d / 2 > 0.12)
            step /= 2;
    }
    return step;
}

QPen MLineGraph::axisPen() const
{
    return squarePen(24, m_colourMode == AnswerColours ? QColor(210, 4, 4) : QColor(0, 0, 0));
}

QPen MLineGraph::tickPen() const
{
    return squarePen(16, axisPen().color());
}

QPen MLineGraph::intervalPen() const
{
    // AnswerIntervals recolours the intervals alone, while the axis and ticks change only with
    // AnswerColours.
    const bool answer = m_colourMode == AnswerColours || m_colourMode == AnswerIntervals;
    return squarePen(56, answer ? QColor(250, 10, 10) : QColor(10, 10, 240));
}

QPen MLineGraph::circlePen() const
{
    return squarePen(8, intervalPen().color());
}

QBrush MLineGraph::intervalBrush() const
{
    return QBrush(intervalPen().color(), Qt::SolidPattern);
}

QBrush MLineGraph::openCircleBrush() const
{
    return QBrush(QColor(255, 255, 255), Qt::SolidPattern);
}

bool MLineGraph::hasMarkup(MarkupFormat) const
{
    return false;
}

MBoxSize MLineGraph::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    if (!canPaint())
        return MBoxSize();
    const qint64 range = qint64(m_max) - m_min;
    // An inch is 1440 twips. The extra 500 used below is a margin of 250 at each end of the range,
    // where the axis runs on to its arrowheads.
    const qint64 wTw = qint64(std::trunc(m_width * 1440));
    const qint64 axisY = qint64(position.y) - 72;
    const qint64 left = position.x;
    const qint64 right = position.x + wTw + 500;
    const qint64 s = tickStep();
    const qint64 first = s * (m_min / s), last = s * (m_max / s);
    const qint64 tickTw = s * wTw / range;

    const QFont font = defaultSymbolFont();
    MIntPoint at(0, 0);
    const MBoxSize firstBox = drawTextBox(nullptr, font, QString::number(first), at, true);
    const MBoxSize lastBox = drawTextBox(nullptr, font, QString::number(last), at, true);
    const int h = lastBox.height();
    const MBoxSize box(int(wTw + 500), h + 104, h * 3 / 4);
    // Measuring ends here, before the painter or the position has been touched.
    if (measureOnly || !painter)
        return box;

    painter->save();
    const qint64 m = std::max(firstBox.width(), lastBox.width());
    // Numbers go on every n-th tick, with n doubled until the gap is at least 4/3 of the wider end
    // number. With ticks 288 apart and a number 300 wide, 400 is needed, so n becomes 2 and the
    // gap 576.
    qint64 every = 1;
    // Doubling ends once a label step spans the whole range.
    while (every * tickTw < (m * 4) / 3 && every * s <= range)
        every *= 2;

    painter->setPen(axisPen());
    painter->drawLine(QPointF(left, axisY), QPointF(right, axisY));
    QPainterPath arrows;
    arrows.moveTo(right - 60, axisY + 72);
    arrows.lineTo(right + 20, axisY);
    arrows.lineTo(right - 60, axisY - 72);
    arrows.moveTo(left + 60, axisY + 72);
    arrows.lineTo(left - 20, axisY);
    arrows.lineTo(left + 60, axisY - 72);
    painter->strokePath(arrows, axisPen());

    painter->setPen(tickPen());
    for (qint64 v = first; v <= last; v += s) {
        // Multiplying before the integer division keeps the precision. On a 2-inch line from -10
        // to 10, the value -8 lands at 2 * 2880 / 20 + 250 = 538 from the left edge.
        const qint64 x = (v - m_min) * wTw / range + left + 250;
        painter->drawLine(QPointF(x, axisY + 48), QPointF(x, axisY - 48));
        // Labels sit on multiples of the label step rather than being counted from the first tick,
        // so 0 is labelled whenever it lies in the range.
        if (v % (every * s) == 0) {
            const QString text = QString::number(v);
            const MBoxSize t = drawTextBox(nullptr, font, text, at, true);
            MIntPoint baseline(int(x - t.width() / 2), int(axisY - t.ascent() - 64));
            drawTextBox(painter, font, text, baseline, false);
        }
    }
    painter->restore();
    // This has to run before position.x advances, since the intervals are placed from the same
    // starting point as the axis.
    paintIntervals(painter, position);
    position.x += int(wTw + 500);
    return box;
}

void MLineGraph::paintIntervals(QPainter* painter, const MIntPoint& origin) const
{
    if (m_intervals.empty() || !painter || !canPaint())
        return;
    const qint64 range = qint64(m_max) - m_min;
    const qint64 wTw = qint64(std::trunc(m_width * 1440));
    const double axisY = double(origin.y) - 72;
    const qint64 left = origin.x;
    const qint64 right = origin.x + wTw + 500;
    // Values outside the range go to the outer ends of the axis, 250 beyond the first or last
    // value. That exact position later tells endMark to draw an arrowhead.
    auto place = [&](double v) -> qint64 {
        if (std::isnan(v) || v < m_min)
            return left;
        if (v > m_max)
            return right;
        return qint64(std::trunc((v - m_min) * double(wTw))) / range + left + 250;
    };
    painter->save();
    for (const auto& interval : m_intervals) {
        const qint64 xl = place(interval->low()), xh = place(interval->high());
        // An interval wholly beyond one side collapses onto that outer end and is skipped. A
        // single point inside the range also has equal ends but still gets its dot.
        if (xl == xh && (xl == left || xl == right))
            continue;
        painter->setPen(intervalPen());
        painter->setBrush(Qt::NoBrush);
        painter->drawLine(QPointF(xl, axisY), QPointF(xh, axisY));
        auto endMark = [&](qint64 x, bool closed, bool atLeft) {
            // Position alone decides here, so a finite end beyond the range also becomes an
            // arrowhead and its closed flag is ignored.
            if (x == (atLeft ? left : right)) {
                const double tip = atLeft ? double(left) - 20 : double(right) + 20;
                const double back = atLeft ? 80 : -80;
                QPainterPath arrow;
                arrow.moveTo(tip + back, axisY + 72);
                arrow.lineTo(tip, axisY);
                arrow.lineTo(tip + back, axisY - 72);
                painter->strokePath(arrow, intervalPen());
                return;
            }
            // Circles come after the bar because the white fill of an open one must cover the
            // bar's end.
            painter->setPen(circlePen());
            painter->setBrush(closed ? intervalBrush() : openCircleBrush());
            painter->drawEllipse(QPointF(double(x), axisY), 72, 72);
        };
        endMark(xl, interval->lowClosed(), true);
        endMark(xh, interval->highClosed(), false);
    }
    painter->restore();
}

void MLineGraph::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_min);
        ar.writeInt32(m_max);
        ar.writeDouble(m_width);
        ar.writeInt32(m_colourMode);
        ar.writeElementCount(qint64(m_intervals.size()));
        for (const auto& interval : m_intervals)
            ar.writeOwnedObject(interval.get());
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    // Range and width are taken as stored, without the setters' checks, so an unpaintable line
    // still loads.
    m_min = ar.readInt32();
    m_max = ar.readInt32();
    m_width = ar.readDouble();
    m_colourMode = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    const int count = ar.readElementCount();
    for (int i = 0; i < count; ++i) {
        // A null object is dropped and reading goes on with the next. Intervals are appended as
        // they arrive, which assumes a line that holds none yet.
        std::unique_ptr<MInterval> interval(ar.readObjectOf<MInterval>());
        if (interval)
            m_intervals.push_back(std::move(interval));
    }
}
