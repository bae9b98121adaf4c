#pragma once
// The printable number line: a horizontal axis over a whole-number range drawn a number of inches
// wide, with ticks, numbers and arrowheads, on which intervals are marked as thick bars ending in
// closed dots, open dots or arrowheads.  It paints itself (mlinegraph.cpp) or becomes a figure
// (mlinegraphshape.cpp).  Layout units (twips), y up.
//
// A line paints, and becomes a figure, only when min < max and its width is positive, finite and at
// most kMaxInches; any other line measures 0 x 0.  Setters refuse such values; loading keeps them,
// so a damaged file still loads and simply paints nothing.
#include "figures/mshape.h"
#include "foundation/objects/cobject.h"
#include "values/mprintable.h"

#include <QBrush>
#include <QPen>

#include <memory>
#include <vector>

class CArchive;
class MInequality;

class MInterval : public CObject
{
    KELBOR_DECLARE_SERIAL(MInterval)
public:
    static constexpr qint32 kVersion = 1;
    // The ends that stand for the infinities.
    static constexpr double kInfinity = 9999999.9;
    // The invalid interval: 20 to 20, both ends open.
    static constexpr double kInvalidEnd = 20.0;

    MInterval(); // the invalid interval
    // high < low (or an end that is not a number) gives the invalid interval.
    MInterval(bool lowClosed, double low, double high, bool highClosed);
    // The solution of an inequality in one variable; the invalid interval when it cannot be solved
    // or its bound has no value.
    explicit MInterval(const MInequality& inequality);
    MInterval(const MInterval& other) = default;
    MInterval& operator=(const MInterval& other) = default;

    void ends(bool& lowClosed, double& low, double& high, bool& highClosed) const;
    double low() const { return m_low; }
    double high() const { return m_high; }
    bool lowClosed() const { return m_lowClosed; }
    bool highClosed() const { return m_highClosed; }
    bool isLowUnbounded() const;
    bool isHighUnbounded() const;
    // Ends exactly equal and the same closed flags.
    bool operator==(const MInterval& other) const;
    bool operator!=(const MInterval& other) const { return !(*this == other); }

    // Version 1: low, high, lowClosed, highClosed.
    void Serialize(CArchive& ar) override;

private:
    double m_high = kInvalidEnd;
    double m_low = kInvalidEnd;
    bool m_highClosed = false;
    bool m_lowClosed = false;
};

class MLineGraph : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MLineGraph)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr double kMaxInches = 100.0;
    enum ColourMode : qint32 { NormalColours = 0, AnswerColours = 1, AnswerIntervals = 2 };

    MLineGraph(); // -10 ... 10, 2 inches
    MLineGraph(int min, int max, double widthInches);
    MLineGraph(const MLineGraph& other);
    MLineGraph& operator=(const MLineGraph& other);
    ~MLineGraph() override;

    int min() const { return m_min; }
    int max() const { return m_max; }
    double widthInches() const { return m_width; }
    int colourMode() const { return m_colourMode; }
    void setColourMode(int mode) { m_colourMode = mode; }
    const std::vector<std::unique_ptr<MInterval>>& intervals() const { return m_intervals; }

    void addInterval(const MInterval& interval);
    void appendIntervalsFrom(const MLineGraph& other);
    void deleteIntervals();
    // Each false, the line unchanged, unless min < max and the width is positive, finite and at most
    // kMaxInches.
    bool setRangeAndWidth(int min, int max, double width);
    bool setRange(int min, int max);
    bool setWidth(double width);
    // Widens the range so that every finite end lies at least margin inside it.
    void fitRange(int margin);
    // Widens a range narrower than span to exactly span, placed at random around the old one.
    void widenRandomly(int span);
    // The same number of intervals and each one here equal to one there.
    bool sameIntervals(const MLineGraph& other) const;

    bool canPaint() const;
    // 1 for a line that cannot paint.
    int tickStep() const;

    QPen axisPen() const;
    QPen tickPen() const;
    QPen intervalPen() const;
    QPen circlePen() const;
    QBrush intervalBrush() const;
    QBrush openCircleBrush() const;

    // The box is (wTw + 500, h + 104, 3h / 4) with h the number height; painting moves the position
    // right by the width.  Empty for a line that cannot paint.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    void paintIntervals(QPainter* painter, const MIntPoint& origin) const;

    // ---- As figures (mlinegraphshape.cpp) ----
    // "Line Graph": the axis with arrowheads, named ticks and number labels; null when the line cannot
    // paint.  The caller owns it.
    std::unique_ptr<MShape> toShape(int colour, int alpha, double fontPoints, int extra) const;
    // "Intervals": one thick segment per interval, ending in dots or arrowheads.
    std::unique_ptr<MShape> intervalsShape(int colour, int alpha) const;
    // The x of a value on the figures; values beyond the range land just past the ends.
    double positionOf(double v) const;
    // The length of n units, to the nearest int; 0 for a line that cannot paint.
    int unitsToLength(int n) const;

    // Version 1: min, max, width, colour mode, then the intervals.
    void Serialize(CArchive& ar) override;

private:
    qint32 m_min = -10;
    qint32 m_max = 10;
    double m_width = 2.0;
    qint32 m_colourMode = NormalColours;
    std::vector<std::unique_ptr<MInterval>> m_intervals;
};
