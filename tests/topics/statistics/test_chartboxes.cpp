// The painted boxes of every statistics chart as the topics draw them (dot plots, box plots,
// stem-and-leaf plots, bar and line graphs, frequency tables and scatter plots, in problems and
// choices): no label's ink runs into another label, a tick number, an axis, a mark or a dot.
#include "figures/mpointelement.h"
#include "figures/mpointlistelement.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/statistics/mcenterandspreadgenerator.h"
#include "topics/statistics/mrepresentingdatagenerator.h"
#include "topics/statistics/mscatterplotsgenerator.h"
#include "topics/statistics/mstatisticalmodelsgenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_chartboxes {

namespace {

struct Segment
{
    MPoint a, b;
};

// One figure flattened into the things that can collide. collect fills it from the tree of shapes,
// and faultsOf compares the labels with each other and with the dots and lines.
struct Painted
{
    std::vector<std::pair<MIntRect, std::string>> labels; // ink boxes and texts
    std::vector<MIntRect> dots;
    std::vector<Segment> lines;
};

std::string labelText(const MLabel& label)
{
    std::string out;
    for (int i = 0; i < label.content().count(); ++i)
        out += label.content().itemAt(i)->text().constData();
    return out;
}

// Turns n points into n - 1 segments, and a closed outline gets one more from the last point to
// the first. With two points that extra segment would repeat the first one, hence the test for
// more than two.
void addEdges(const MPointListElement& e, bool closed, Painted& out)
{
    const std::vector<MPoint>& p = e.points();
    for (size_t i = 1; i < p.size(); ++i)
        out.lines.push_back({p[i - 1], p[i]});
    if (closed && p.size() > 2)
        out.lines.push_back({p.back(), p.front()});
}

// Coordinates are taken as the children give them, with no offset added for a nested shape, so the
// comparison relies on one coordinate system for the whole figure. Elements of other types are
// passed over.
void collect(const MShape& shape, Painted& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            const std::string text = labelText(*label);
            int l = 0, r = 0, b = 0, t = 0;
            // A label that is empty or just spaces has no ink to collide, and one whose bounds
            // call returns false has no box to compare.
            if (!text.empty() && text.find_first_not_of(' ') != std::string::npos
                && label->bounds(0, 0, &l, &r, &b, &t, true))
                out.labels.push_back({MIntRect(l, t, r, b), text});
        } else if (const auto* sub = dynamic_cast<const MShape*>(e)) {
            collect(*sub, out);
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            out.dots.push_back(dot->boundingRect());
        } else if (const auto* segment = dynamic_cast<const MSimpleLineSegment*>(e)) {
            // Grey lines are the grid behind the chart, which texts may stand on.
            const QColor c = segment->style.color();
            // Equal parts of red, green and blue above 0 make a grey: (192, 192, 192) is passed
            // over, while black at (0, 0, 0) and coloured lines are kept. Polygons and polylines
            // are kept whatever their colour.
            const bool grid = c.red() == c.green() && c.green() == c.blue() && c.red() > 0;
            if (!grid)
                out.lines.push_back({segment->startPoint(), segment->endPoint()});
        } else if (const auto* polygon = dynamic_cast<const MSimplePolygon*>(e)) {
            addEdges(*polygon, true, out);
        } else if (const auto* polyline = dynamic_cast<const MSimplePolyLine*>(e)) {
            addEdges(*polyline, false, out);
        }
    }
}

// Boxes y up: top above bottom.  Touching edges are no overlap.
bool overlap(const MIntRect& a, const MIntRect& b)
{
    // The common part must have width and height. For 0 to 200 against 150 to 300 it runs from 150
    // to 200; against 200 to 300 it would run from 200 to 200, and the strict comparison rejects
    // it.
    return std::max(a.left, b.left) < std::min(a.right, b.right)
        && std::max(a.bottom, b.bottom) < std::min(a.top, b.top);
}

// Whether the segment passes through the inside of the box (Liang-Barsky clipping).
bool crosses(const Segment& s, const MIntRect& box)
{
    // The box is drawn in by 1 on each side, so a line along its edge does not count. A box no
    // more than 2 wide or high has no inside left.
    const double x0 = box.left + 1, x1 = box.right - 1, y0 = box.bottom + 1, y1 = box.top - 1;
    if (x0 >= x1 || y0 >= y1)
        return false;
    double t0 = 0, t1 = 1;
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    // One entry per side: left, right, bottom, top. A negative p means the segment enters across
    // that side, a positive one that it leaves. From (-50, 50) to (250, 50) with x from 1 to 199,
    // it enters at 51 / 300 and leaves at 249 / 300, so a piece lies inside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.a.x - x0, x1 - s.a.x, s.a.y - y0, y1 - s.a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: there is no crossing point to compute, and dividing would be by
        // zero. The segment is either wholly beyond the side or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // The segment would enter after it has already left, so no part of it is inside.
        if (t0 > t1)
            return false;
    }
    return true;
}

// What runs into what in one figure; empty when nothing does.
std::string faultsOf(const MShape& figure)
{
    Painted p;
    collect(figure, p);
    std::ostringstream out;
    for (size_t i = 0; i < p.labels.size(); ++i) {
        const auto& [box, text] = p.labels[i];
        // Starts after i, so a pair of labels is reported once and no label is compared with
        // itself.
        for (size_t j = i + 1; j < p.labels.size(); ++j)
            if (overlap(box, p.labels[j].first))
                out << "\"" << text << "\" on \"" << p.labels[j].second << "\"; ";
        for (const MIntRect& dot : p.dots)
            if (overlap(box, dot))
                out << "\"" << text << "\" [" << box.left << "," << box.bottom << " " << box.right << ","
                    << box.top << "] on a dot [" << dot.left << "," << dot.bottom << " " << dot.right << ","
                    << dot.top << "]; ";
        for (const Segment& s : p.lines)
            if (crosses(s, box)) {
                out << "\"" << text << "\" crossed by (" << s.a.x << "," << s.a.y << ")-(" << s.b.x << ","
                    << s.b.y << "); ";
                // One crossing line is enough to report a label; a polyline of many short segments
                // would otherwise fill the message.
                break;
            }
    }
    return out.str();
}

// Collects the figures of a list, also those inside the rows of a vertical list. The pointers are
// borrowed, so the question that owns the list must outlive them.
void figuresOf(const MMathList& list, std::vector<const MShape*>& out)
{
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MShape* shape = item->shape())
            out.push_back(shape);
        else if (const MVerticalList* rows = item->verticalList())
            for (int r = 0; r < rows->lineCount(); ++r)
                figuresOf(*rows->lineAt(r), out);
    }
}

// The number of figures lets a test demand that charts were really looked at, as an empty list of
// faults would also come from finding none.
struct Audit
{
    int figures = 0;
    std::vector<std::string> faults;
};

// Both random sources get the same seed, raised by 1 per question, and the seed is written into
// the fault so that the figure can be made again. A failing ASSERT leaves this function only; the
// calling test goes on.
void audit(MGenerator& set, const std::string& what, unsigned seed, int questions, Audit& result)
{
    for (int i = 0; i < questions; ++i) {
        seedRandom(seed + unsigned(i));
        seedStatisticsEngine(quint32(seed + unsigned(i)));
        std::unique_ptr<MQuestion> made(set.generateQuestion());
        auto* q = dynamic_cast<MExpQuestion*>(made.get());
        ASSERT_NE(q, nullptr) << what;
        std::vector<const MShape*> figures;
        figuresOf(q->problemRef(), figures);
        for (int c = 0; c < q->choicesAvailable(); ++c)
            figuresOf(q->choiceRef(c), figures);
        // The work figure is optional, so it is added only when there is one.
        if (q->workShape())
            figures.push_back(q->workShape());
        for (const MShape* f : figures) {
            ++result.figures;
            const std::string faults = faultsOf(*f);
            if (!faults.empty())
                result.faults.push_back(what + " seed " + std::to_string(seed + unsigned(i)) + ": " + faults);
        }
    }
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    // At most 12 faults are printed; the tests give the full number beside them.
    for (size_t i = 0; i < lines.size() && i < 12; ++i)
        out += lines[i] + "\n";
    return out;
}

} // namespace

TEST(ChartBoxes, BoxCrossingFindsWhatRunsIn)
{
    const MIntRect box(0, 100, 200, 0);
    EXPECT_TRUE(crosses({MPoint(-50, 50), MPoint(250, 50)}, box));
    EXPECT_TRUE(crosses({MPoint(100, -10), MPoint(100, 10)}, box));
    EXPECT_FALSE(crosses({MPoint(-50, 150), MPoint(250, 150)}, box));
    // The line at x = 0 lies outside the drawn-in box, which begins at 1, and is parallel to that
    // side, so it is rejected without a division.
    EXPECT_FALSE(crosses({MPoint(0, -50), MPoint(0, 150)}, box)) << "along an edge";
    EXPECT_TRUE(overlap(box, MIntRect(150, 50, 300, -50)));
    EXPECT_FALSE(overlap(box, MIntRect(200, 50, 300, -50))) << "edges touching";
}

TEST(ChartBoxes, VisualizingDataCharts)
{
    using R = MRepresentingDataSettings;
    Audit result;
    for (int chart : {R::DotPlot, R::StemAndLeafPlot, R::BoxAndWhiskerPlot}) {
        for (int size : {R::Small, R::Large}) {
            MRepresentingDataGeneratorQMR set;
            set.m_nChartKind = chart;
            set.m_nDataSize = size;
            audit(set, "visualizing " + std::to_string(chart) + "/" + std::to_string(size),
                unsigned(9900 + 10 * chart + size), 4, result);
        }
    }
    // Three charts, two sizes and four questions make 24 questions, so this needs more than four
    // figures per question on average.
    EXPECT_GT(result.figures, 100);
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " figures:\n" << joined(result.faults);
}

TEST(ChartBoxes, CenterAndSpreadPresentations)
{
    Audit result;
    for (int presentation = 0; presentation < 7; ++presentation) {
        MCenterAndSpreadGeneratorQMR set;
        // Exactly one presentation is on per round, so a fault can be put down to the number in
        // its message.
        for (int i = 0; i < 7; ++i)
            set.m_bGiven[i] = i == presentation ? 1 : 0;
        audit(set, "center and spread " + std::to_string(presentation), unsigned(9950 + 10 * presentation), 5,
            result);
    }
    EXPECT_GT(result.figures, 20);
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " figures:\n" << joined(result.faults);
}

TEST(ChartBoxes, ScatterPlotsAndModels)
{
    Audit result;
    for (int construct : {0, 1}) {
        MScatterPlotsQMRGenerator set;
        set.m_bConstruct = construct;
        set.m_bProvideGraph = 1;
        audit(set, "scatter " + std::to_string(construct), unsigned(9970 + construct * 10), 6, result);
    }
    // The three audits use seeds from 9970, 9980 and 9990 with six questions each, so their seeds
    // do not overlap. Together they make 18 questions, fewer than the figures asked for below.
    MApplyingStatModelsQMRGenerator models;
    audit(models, "models", 9990, 6, result);
    EXPECT_GT(result.figures, 20);
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " figures:\n" << joined(result.faults);
}

} // namespace test_chartboxes
