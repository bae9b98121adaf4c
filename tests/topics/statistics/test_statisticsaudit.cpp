// Whole seeded sets of every statistics topic and preset at each dialog preset, multiple choice,
// judged as a student reads them: no data printed twice, five different choices where five are
// asked, English that reads in the texts of the figures; the real-world models name their people
// from the program's list of first names.
#include "setaudit.h"
#include "topiccontract.h"

#include "Common/statistics/mdataset.h"
#include "Common/statistics/mrealworldscatterplotdata.h"
#include "figures/mlinesegment.h"
#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mlabel.h"
#include "notation/mverticallist.h"
#include "objects/mbinaryrelation.h"
#include "topics/statistics/mcenterandspreadgenerator.h"
#include "topics/statistics/mrepresentingdatagenerator.h"
#include "topics/statistics/mscatterplotsgenerator.h"
#include "topics/statistics/mstatisticalmodelsgenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace test_statisticsaudit {

namespace {

// Box plots whose median lies on an edge of the box and no further than it: the median reads as
// missing.
int hiddenMedians(const MShape& shape)
{
    int found = 0;
    const MSimplePolygon* box = nullptr;
    const MSimpleLineSegment* median = nullptr;
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* inner = dynamic_cast<const MShape*>(e))
            found += hiddenMedians(*inner);
        else if (e->name() == CString("Box"))
            box = dynamic_cast<const MSimplePolygon*>(e);
        else if (e->name() == CString("Median"))
            median = dynamic_cast<const MSimpleLineSegment*>(e);
    }
    if (box && median && box->points().size() == 4) {
        const auto& p = box->points();
        const double left = std::min(p[0].x, p[2].x), right = std::max(p[0].x, p[2].x);
        const double low = std::min(p[0].y, p[1].y), high = std::max(p[0].y, p[1].y);
        const double x = median->startPoint().x;
        const double from = std::min(median->startPoint().y, median->endPoint().y);
        const double to = std::max(median->startPoint().y, median->endPoint().y);
        const bool onEdge = std::fabs(x - left) < 1 || std::fabs(x - right) < 1;
        if (onEdge && from >= low - 1 && to <= high + 1)
            ++found;
    }
    return found;
}

// The drawn leaves of one figure in its own frame: axis lines, grid lines, bars, points and labels.
// A label that holds a figure (a cell of a laid-out table) holds a frame of its own.
struct Frame
{
    struct Line
    {
        MPoint a, b;
        double value = 0; // a grid line's: the value it stands for
    };
    struct Text
    {
        MPoint at;
        std::string text;
    };
    std::vector<Line> axes, gridLines;
    std::vector<double> barTops;
    std::vector<MPoint> points;
    std::vector<Text> texts;
    std::vector<const MShape*> inner;
};

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void collectFrame(const MShape& shape, Frame& frame, const std::string& within = std::string())
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        const std::string name = setaudit::text(e->name());
        const bool axisName = endsWith(name, "X-Axis") || endsWith(name, "Y-Axis") || name == "Axis";
        if (const auto* axis = dynamic_cast<const MLineSegment*>(e); axis && axisName) {
            frame.axes.push_back({axis->startPoint(), axis->endPoint()});
            continue;
        }
        if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            bool holds = false;
            for (int k = 0; k < label->content().count(); ++k)
                if (const MShape* s = label->content().itemAt(k)->shape()) {
                    frame.inner.push_back(s);
                    holds = true;
                }
            const std::string t = setaudit::flat(label->content());
            if (!holds && t.find_first_not_of(' ') != std::string::npos)
                frame.texts.push_back({label->anchor(), t});
        } else if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            collectFrame(*inner, frame, name);
        } else if (const auto* segment = dynamic_cast<const MSimpleLineSegment*>(e)) {
            if (axisName)
                frame.axes.push_back({segment->startPoint(), segment->endPoint()});
            else if (name.find(" y = ") != std::string::npos
                && std::fabs(segment->startPoint().y - segment->endPoint().y) < 1)
                frame.gridLines.push_back({segment->startPoint(), segment->endPoint(),
                    std::atof(name.c_str() + name.find(" y = ") + 5)});
        } else if (const auto* bar = dynamic_cast<const MSimplePolygon*>(e)) {
            if (within == "Bars" && bar->points().size() == 4)
                frame.barTops.push_back(bar->points()[1].y); // foot, top, top, foot
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            if (within.find("Line Plot") == 0)
                frame.points.push_back(dot->position());
        }
    }
}

// The texts printed along each axis of a frame, in order along it.
std::vector<std::vector<std::string>> axisValues(const Frame& frame)
{
    std::vector<std::vector<std::string>> out;
    for (const Frame::Line& axis : frame.axes) {
        const bool horizontal = std::fabs(axis.a.y - axis.b.y) < 1;
        std::vector<std::pair<double, std::string>> along;
        for (const Frame::Text& t : frame.texts) {
            const double across = horizontal ? axis.a.y - t.at.y : axis.a.x - t.at.x;
            const double at = horizontal ? t.at.x : t.at.y;
            const double from = std::min(horizontal ? axis.a.x : axis.a.y, horizontal ? axis.b.x : axis.b.y);
            const double to = std::max(horizontal ? axis.a.x : axis.a.y, horizontal ? axis.b.x : axis.b.y);
            if (across >= -10 && across <= 120 && at >= from - 100 && at <= to + 100)
                along.emplace_back(at, t.text);
        }
        std::sort(along.begin(), along.end());
        std::vector<std::string> texts;
        for (const auto& a : along)
            texts.push_back(a.second);
        out.push_back(texts);
    }
    return out;
}

struct FigureFaults
{
    int axesWithOneValue = 0;
    int barsBetweenGridLines = 0;
    int pointsBetweenGridLines = 0;
};

void judgeFigure(const MShape& shape, FigureFaults& faults)
{
    Frame frame;
    collectFrame(shape, frame);
    for (const auto& values : axisValues(frame))
        faults.axesWithOneValue += values.size() < 2 ? 1 : 0;
    // A value the key needs is read on a grid line or on the axis.
    auto onGrid = [&frame](double y) {
        for (const Frame::Line& g : frame.gridLines)
            if (std::fabs(g.a.y - y) < 2)
                return true;
        for (const Frame::Line& a : frame.axes)
            if (std::fabs(a.a.y - a.b.y) < 1 && std::fabs(a.a.y - y) < 2)
                return true;
        return false;
    };
    for (double top : frame.barTops)
        faults.barsBetweenGridLines += onGrid(top) ? 0 : 1;
    // Off the grid lines, a point's value is read from the text printed beside it, which must be the
    // value the grid gives its height.
    auto printedBeside = [&frame](const MPoint& p) {
        // The grid lines and the horizontal axis (at 0) give the value axis's scale.
        std::vector<std::pair<double, double>> marks; // height, value
        for (const Frame::Line& g : frame.gridLines)
            marks.emplace_back(g.a.y, g.value);
        for (const Frame::Line& a : frame.axes)
            if (std::fabs(a.a.y - a.b.y) < 1)
                marks.emplace_back(a.a.y, 0.0);
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end(),
                        [](const auto& m, const auto& n) { return std::fabs(m.first - n.first) < 1; }),
            marks.end());
        if (marks.size() < 2)
            return false;
        size_t k = 1;
        while (k + 1 < marks.size() && marks[k].first < p.y)
            ++k;
        const auto& low = marks[k - 1];
        const auto& high = marks[k];
        const double perTwip = (high.second - low.second) / (high.first - low.first);
        const double value = low.second + (p.y - low.first) * perTwip;
        for (const Frame::Text& t : frame.texts) {
            if (std::fabs(t.at.x - p.x) > 120 || std::fabs(t.at.y - p.y) > 120)
                continue;
            std::string digits = t.text;
            digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
            char* end = nullptr;
            const double printed = std::strtod(digits.c_str(), &end);
            if (end != digits.c_str() && *end == 0 && std::fabs(printed - value) <= 3 * std::fabs(perTwip))
                return true;
        }
        return false;
    };
    for (const MPoint& p : frame.points)
        faults.pointsBetweenGridLines += onGrid(p.y) || printedBeside(p) ? 0 : 1;
    for (const MShape* inner : frame.inner)
        judgeFigure(*inner, faults);
}

void judgeList(const MMathList& list, FigureFaults& faults)
{
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MShape* s = item->shape())
            judgeFigure(*s, faults);
        else if (const MVerticalList* rows = item->verticalList())
            for (int r = 0; r < rows->lineCount(); ++r)
                judgeList(*rows->lineAt(r), faults);
    }
}

// The values along the axes of a choice's two-axis chart, or nothing when it has none.
std::vector<std::vector<std::string>> chartAxes(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i)
        if (const MShape* s = list.itemAt(i)->shape()) {
            Frame frame;
            collectFrame(*s, frame);
            if (frame.axes.size() == 2)
                return axisValues(frame);
        }
    return {};
}

int hiddenMedians(const MMathList& list)
{
    int found = 0;
    for (int i = 0; i < list.count(); ++i)
        if (const MShape* s = list.itemAt(i)->shape())
            found += hiddenMedians(*s);
    return found;
}

// The numbers a line of a choice prints, in order: expressions by their value, texts by the numbers
// they hold ("$45,000" is 45000).
std::vector<double> printedNumbers(const MMathList& line)
{
    std::vector<double> out;
    static const std::regex number(R"(-?\d[\d,]*(\.\d+)?|-?\.\d+)");
    for (int i = 0; i < line.count(); ++i) {
        const MMathObject* item = line.itemAt(i);
        double v = 0;
        if (item->kind() == MMathObject::Expression && item->expression().evaluate(v)) {
            out.push_back(v);
            continue;
        }
        const std::string t = setaudit::text(item->text());
        for (auto it = std::sregex_iterator(t.begin(), t.end(), number); it != std::sregex_iterator(); ++it)
            out.push_back(std::stod(std::regex_replace(it->str(), std::regex(","), "")));
    }
    return out;
}

const MMathList& lastLine(const MMathList& list)
{
    if (list.count() == 1)
        if (const MVerticalList* rows = list.itemAt(0)->verticalList())
            if (rows->lineCount() > 0)
                return *rows->lineAt(rows->lineCount() - 1);
    return list;
}

// A model's predicted values, choice by choice: told apart at the printed precision by more than a
// student's rounding of the model could move them, and of the key's sign and size (no count of 0 or
// less, none half or twice the key).
void auditPredictions(
    const MExpQuestion& q, const MApplyingStatModelsQMRGenerator& set, setaudit::Counts& counts)
{
    const int asked = (set.m_bInterpolate ? 1 : 0) + (set.m_bExtrapolate ? 1 : 0);
    if (asked == 0 || q.answerFormat() != MQuestion::MultipleChoice)
        return;
    std::vector<std::vector<double>> values;
    std::string shown;
    for (int c = 0; c < q.choicesShown(); ++c) {
        std::vector<double> v = printedNumbers(lastLine(q.choiceRef(c)));
        shown += setaudit::flat(lastLine(q.choiceRef(c))) + " / ";
        if (int(v.size()) < asked) {
            counts.add("a predicted value that reads as no number", shown);
            return;
        }
        v.resize(size_t(asked));
        values.push_back(v);
    }
    const std::vector<double>& key = values[size_t(q.correctIndex())];
    for (int k = 0; k < asked; ++k) {
        const double want = key[size_t(k)];
        bool close = false, absurd = false;
        for (size_t a = 0; a < values.size(); ++a) {
            const double v = values[a][size_t(k)];
            if (want > 0 && (v <= 0 || v < want / 2 || v > 2 * want))
                absurd = true;
            for (size_t b = a + 1; b < values.size(); ++b) {
                const double w = values[b][size_t(k)];
                if (v != w && std::fabs(v - w) < 0.03 * std::fabs(want))
                    close = true;
            }
        }
        if (close)
            counts.add("predicted values too close to tell apart", shown);
        if (absurd)
            counts.add("a predicted value of another sign or size than the key's", shown);
    }
}

// A choice's line y = slope x + intercept, found by its value at 0 and 1, and its text.
bool choiceLine(const MMathList& list, double& slope, double& intercept, std::string* written = nullptr)
{
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MVerticalList* rows = item->verticalList()) {
            for (int r = 0; r < rows->lineCount(); ++r)
                if (choiceLine(*rows->lineAt(r), slope, intercept, written))
                    return true;
        } else if (const MEquation* e = item->equation()) {
            double at0 = 0, at1 = 0;
            if (e->rightRef().evaluate(at0, 'x', 0.0) && e->rightRef().evaluate(at1, 'x', 1.0)) {
                intercept = at0;
                slope = at1 - at0;
                if (written)
                    *written = setaudit::text(item->text());
                return true;
            }
        }
    }
    return false;
}

// The fitted slope and intercept of the points.
std::pair<double, double> leastSquares(const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = double(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {slope, (sy - slope * sx) / n};
}

// The numbers a figure prints, in drawing order (thousands separators dropped).
std::vector<double> figureNumbers(const MShape& shape)
{
    std::vector<double> out;
    const std::string texts = setaudit::figureTexts(shape);
    static const std::regex number(R"(^-?[\d,]+(\.\d+)?$)");
    size_t start = 0;
    for (size_t end = texts.find('\n'); end != std::string::npos;
         start = end + 1, end = texts.find('\n', start)) {
        std::string t = texts.substr(start, end - start);
        if (!std::regex_match(t, number))
            continue;
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        out.push_back(std::stod(t));
    }
    return out;
}

// The wrong lines of a fit-line question against the printed points: each passes through the
// points' window or near it (not a line of other data a hundred times off), and none is the key's
// own line with other digits.
void auditFitLines(const MExpQuestion& q, setaudit::Counts& counts)
{
    double keySlope = 0, keyIntercept = 0;
    std::string keyLine;
    if (q.answerFormat() != MQuestion::MultipleChoice
        || !choiceLine(q.choiceRef(q.correctIndex()), keySlope, keyIntercept, &keyLine))
        return;
    const MShape* table = nullptr;
    for (int i = 0; i < q.problemRef().count() && !table; ++i) {
        const MMathObject* item = q.problemRef().itemAt(i);
        if (item->shape())
            table = item->shape();
        else if (const MVerticalList* rows = item->verticalList())
            for (int r = 0; r < rows->lineCount() && !table; ++r)
                if (rows->lineAt(r)->count() > 0)
                    table = rows->lineAt(r)->itemAt(0)->shape();
    }
    if (!table)
        return;
    const std::vector<double> numbers = figureNumbers(*table);
    if (numbers.size() < 4 || numbers.size() % 2 != 0)
        return;
    // The table prints its points by rows or by columns: the reading whose fit is the key's.
    const size_t n = numbers.size() / 2;
    std::vector<double> x, y;
    double best = HUGE_VAL;
    for (bool byRow : {true, false}) {
        std::vector<double> xs, ys;
        for (size_t i = 0; i < n; ++i) {
            xs.push_back(numbers[byRow ? 2 * i : i]);
            ys.push_back(numbers[byRow ? 2 * i + 1 : n + i]);
        }
        const auto [s, b] = leastSquares(xs, ys);
        const double miss = std::fabs(s - keySlope) + std::fabs(b - keyIntercept);
        if (miss < best) {
            best = miss;
            x = xs;
            y = ys;
        }
    }
    const auto [x0, x1] = std::minmax_element(x.begin(), x.end());
    const auto [y0, y1] = std::minmax_element(y.begin(), y.end());
    const double yRange = *y1 - *y0;
    if (!(yRange > 0) || !(*x1 > *x0))
        return;
    const std::string keyText = setaudit::printedChoice(q, q.correctIndex());
    for (int c = 0; c < q.choicesShown(); ++c) {
        double slope = 0, intercept = 0;
        std::string line;
        if (c == q.correctIndex() || !choiceLine(q.choiceRef(c), slope, intercept, &line))
            continue;
        const double at0 = slope * *x0 + intercept, at1 = slope * *x1 + intercept;
        auto offScale = [&](double v) { return v < *y0 - 3 * yRange || v > *y1 + 3 * yRange; };
        if (offScale(at0) || offScale(at1))
            counts.add("a fit-line choice off the data's scale",
                setaudit::printedChoice(q, c) + " for the key " + keyText);
        const double apart = std::max(std::fabs(at0 - (keySlope * *x0 + keyIntercept)),
            std::fabs(at1 - (keySlope * *x1 + keyIntercept)));
        if (apart < 0.02 * yRange && line != keyLine)
            counts.add(
                "a fit-line choice that is the key's line written another way", line + " for " + keyLine);
    }
}

void auditTexts(const MGenerator& set, setaudit::Counts& counts)
{
    const auto* models = dynamic_cast<const MApplyingStatModelsQMRGenerator*>(&set);
    for (int i = 0; i < set.questionCount(); ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        if (!q)
            continue;
        std::string all = setaudit::flat(q->problemRef());
        if (const MShape* work = q->workShape())
            all += "\n" + setaudit::figureTexts(*work);
        std::smatch m;
        if (std::regex_search(all, m, setaudit::englishFault()))
            counts.add("English that does not read", m.str());
        int hidden = hiddenMedians(q->problemRef()) + (q->workShape() ? hiddenMedians(*q->workShape()) : 0);
        for (int c = 0; c < q->choicesShown(); ++c)
            hidden += hiddenMedians(q->choiceRef(c));
        if (hidden > 0)
            counts.add("a median hidden on an edge of its box", setaudit::text(set.description()));
        FigureFaults faults;
        judgeList(q->problemRef(), faults);
        if (q->workShape())
            judgeFigure(*q->workShape(), faults);
        for (int c = 0; c < q->choicesShown(); ++c)
            judgeList(q->choiceRef(c), faults);
        if (faults.axesWithOneValue > 0)
            counts.add("an axis that prints fewer than two values", setaudit::text(set.description()));
        if (faults.barsBetweenGridLines > 0)
            counts.add("a bar whose value lies between grid lines", setaudit::text(set.description()));
        if (faults.pointsBetweenGridLines > 0)
            counts.add("a line-graph point between grid lines", setaudit::text(set.description()));
        if (models)
            auditPredictions(*q, *models, counts);
        auditFitLines(*q, counts);
        // Choices drawn as charts share the key's axes: a plot on other axes is told apart by them.
        if (q->answerFormat() == MQuestion::MultipleChoice) {
            const auto key = chartAxes(q->choiceRef(q->correctIndex()));
            for (int c = 0; c < q->choicesShown() && !key.empty(); ++c)
                if (c != q->correctIndex() && chartAxes(q->choiceRef(c)) != key) {
                    counts.add(
                        "a chart choice on other axes than the key's", setaudit::text(set.description()));
                    break;
                }
        }
    }
}

} // namespace

// One case per class, so that the entry's shards share the classes.
class StatisticsAuditOfClass : public ::testing::TestWithParam<CRuntimeClass*>
{
};

TEST_P(StatisticsAuditOfClass, WholeSetsReadAsAStudentExpects)
{
    CRuntimeClass* record = GetParam();
    setaudit::FiveChoices five;
    setaudit::Counts c;
    for (int preset = topiccontract::AsMade; preset <= topiccontract::Hard; ++preset) {
        std::unique_ptr<MGenerator> set = topiccontract::make(record);
        topiccontract::applyPreset(*set, preset);
        set->setAnswerFormat(MQuestion::MultipleChoice);
        seedRandom(31u + 100u * unsigned(preset));
        seedStatisticsEngine(31u + 100u * unsigned(preset));
        setaudit::fill(*set, 60, 400);
        setaudit::auditSet(*set, c);
        auditTexts(*set, c);
    }
    EXPECT_TRUE(c.count.empty()) << c.report();
}

INSTANTIATE_TEST_SUITE_P(StatisticsAudit, StatisticsAuditOfClass,
    ::testing::ValuesIn(topiccontract::questionSetClasses()),
    [](const ::testing::TestParamInfo<CRuntimeClass*>& info) { return std::string(info.param->name()); });

// A median among the choices that lies outside the printed list (a median of 3 for stamps of 8 to
// 22 cents) is ruled out at a glance.
TEST(StatisticsAudit, MedianChoicesLieWithinThePrintedData)
{
    setaudit::FiveChoices five;
    MCenterAndSpreadGeneratorQMR set;
    for (int i = 0; i < MCenterAndSpreadSettings::kGivenCount; ++i)
        set.m_bGiven[i] = i == MCenterAndSpreadSettings::List;
    for (int i = 0; i < MCenterAndSpreadSettings::kMeasureCount; ++i)
        set.m_bFind[i] = i == MCenterAndSpreadSettings::Median;
    set.setAnswerFormat(MQuestion::MultipleChoice);
    seedRandom(51);
    seedStatisticsEngine(51);
    setaudit::fill(set, 120, 600);
    setaudit::Counts counts;
    for (int i = 0; i < set.questionCount(); ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        const MShape* list = q->problemRef().itemAt(0)->shape();
        ASSERT_NE(list, nullptr);
        const std::vector<double> data = figureNumbers(*list);
        ASSERT_FALSE(data.empty());
        const auto [low, high] = std::minmax_element(data.begin(), data.end());
        for (int c = 0; c < q->choicesShown(); ++c) {
            const std::string t = setaudit::printedChoice(*q, c);
            std::string digits = t;
            digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
            char* end = nullptr;
            const double v = std::strtod(digits.c_str(), &end);
            if (end == digits.c_str())
                counts.add("a median choice that is no number", t);
            else if (v < *low || v > *high)
                counts.add("a median outside the printed data", t);
        }
    }
    EXPECT_GT(set.questionCount(), 0);
    EXPECT_TRUE(counts.count.empty()) << counts.report();
}

// Sets 108 and 301 tell of a person: once a question set of models exists, the person comes from
// the program's first names, not from a short list of stand-ins.
TEST(StatisticsAudit, RealWorldModelsNameTheirPeopleFromTheFirstNames)
{
    MApplyingStatModelsQMRGenerator models;
    for (int id : {108, 301}) {
        SCOPED_TRACE(id);
        std::set<std::string> names;
        for (unsigned seed = 1; seed <= 80; ++seed) {
            seedRandom(seed);
            seedStatisticsEngine(seed);
            MRealWorldScatterPlotData data;
            if (!data.generateSet(6, id == 108 ? 0 : 2, id))
                continue;
            const std::string text = setaudit::flat(id == 108 ? data.dataIntroText : data.introText);
            std::smatch m;
            static const std::regex name108(R"(^(\w+) collects coins)");
            static const std::regex name301(R"(value of (\w+)'s investment)");
            if (std::regex_search(text, m, id == 108 ? name108 : name301))
                names.insert(m[1].str());
        }
        EXPECT_GT(names.size(), 8u) << names.size() << " names";
    }
}

// Five choices where five are asked: a question whose choices would run off the page keeps only the
// first few, so the tallest configurations (large data drawn as stem-and-leaf plots, models that ask
// all five questions) draw other data until five fit.
TEST(StatisticsAudit, TallQuestionsStillOfferFiveChoices)
{
    setaudit::FiveChoices five;
    using R = MRepresentingDataSettings;
    struct Case
    {
        int chart, size, presentation;
    };
    for (const Case& c :
        {Case {R::StemAndLeafPlot, R::Large, R::Tabular}, Case {R::StemAndLeafPlot, R::Medium, R::Either},
            Case {R::BoxAndWhiskerPlot, R::Large, R::Tabular}, Case {R::DotPlot, R::Large, R::Either}}) {
        SCOPED_TRACE(std::to_string(c.chart) + " " + std::to_string(c.size));
        MRepresentingDataGeneratorQMR set;
        set.m_nChartKind = c.chart;
        set.m_nDataSize = c.size;
        set.m_nDataPresentation = c.presentation;
        set.setAnswerFormat(MQuestion::MultipleChoice);
        seedRandom(71);
        seedStatisticsEngine(71);
        ASSERT_EQ(setaudit::fill(set, 25, 50), 25);
        for (int i = 0; i < set.questionCount(); ++i)
            EXPECT_EQ(set.questionAt(i)->choicesAvailable(), 5) << "question " << i;
    }
    MApplyingStatModelsQMRGenerator models;
    models.m_bExplainSlope = models.m_bExplainYIntercept = models.m_bInterpolate = models.m_bExtrapolate = 1;
    models.m_bApproximateXGivenY = 1;
    models.setAnswerFormat(MQuestion::MultipleChoice);
    seedRandom(73);
    seedStatisticsEngine(73);
    ASSERT_EQ(setaudit::fill(models, 25, 50), 25);
    for (int i = 0; i < models.questionCount(); ++i)
        EXPECT_EQ(models.questionAt(i)->choicesAvailable(), 5) << "models question " << i;
}

// A model question keys what it prints: the statement with its table and plot, the questions under
// it and the answers.  A set that asks only for meanings then holds a question for every printed
// data set, not one for every context (a constant key of the figures stopped such sets at 9), and
// no two of its questions print alike.
TEST(StatisticsAudit, ModelKeysHoldWhatTheQuestionsPrint)
{
    struct Case
    {
        bool data, plot;
    };
    for (const Case& c : {Case {true, true}, Case {true, false}, Case {false, true}, Case {false, false}}) {
        SCOPED_TRACE(std::to_string(c.data) + " " + std::to_string(c.plot));
        MApplyingStatModelsQMRGenerator set;
        set.m_bExplainYIntercept = set.m_bInterpolate = set.m_bExtrapolate = set.m_bApproximateXGivenY = 0;
        set.m_bExplainSlope = 1;
        set.m_bProvideData = c.data ? 1 : 0;
        set.m_bProvideScatterPlot = c.plot ? 1 : 0;
        seedRandom(47);
        seedStatisticsEngine(47);
        EXPECT_EQ(setaudit::fill(set, 30, 60), 30);
        setaudit::Counts counts;
        setaudit::auditSet(set, counts);
        EXPECT_EQ(counts.of("printed twice"), 0) << counts.report();
    }
}

// The duplicate keys compare what a question prints: a scatter-plot question keys its two lists by
// their summary codes.
TEST(StatisticsAudit, DuplicateKeysAreThoseOfTheirQuestions)
{
    {
        // count × 100000 + min × 10000 + max × 1000 + median × 100 + mean × 10 + deviation, each in
        // hundredths, wrapping in 32 bits: {1, 2, 3} has min 100, max 300, median 200, mean 200 and
        // deviation 82 (0.8165).
        MDataSet values;
        values << 1.0 << 2.0 << 3.0;
        const quint32 want = 3u * 100000u + 100u * 10000u + 300u * 1000u + 200u * 100u + 200u * 10u + 82u;
        EXPECT_EQ(values.summaryHash(), qint32(want));
    }
    {
        // The table of a fit-line question prints the points: their codes are the key's.
        MScatterPlotsQMRGenerator set;
        set.m_bConstruct = set.m_bDescribeCorrelation = set.m_bStateModelType = 0;
        set.m_bFitLine = 1;
        set.m_bProvideGraph = 0;
        seedRandom(43);
        seedStatisticsEngine(43);
        std::unique_ptr<MQuestion> q(set.generateQuestion());
        auto* e = dynamic_cast<MExpQuestion*>(q.get());
        ASSERT_NE(e, nullptr);
        const MShape* table = e->problemRef().itemAt(0)->shape();
        ASSERT_NE(table, nullptr);
        const std::vector<double> numbers = figureNumbers(*table);
        const std::string texts = setaudit::figureTexts(*table);
        ASSERT_EQ(numbers.size() % 2, 0u);
        const int n = int(numbers.size() / 2);
        MDataSet xsByRow, ysByRow, xsByColumn, ysByColumn;
        for (int i = 0; i < n; ++i) {
            xsByRow << numbers[size_t(2 * i)];
            ysByRow << numbers[size_t(2 * i + 1)];
            xsByColumn << numbers[size_t(i)];
            ysByColumn << numbers[size_t(n + i)];
        }
        const auto& key = e->duplicateKey();
        const bool byRow = key[1] == xsByRow.summaryHash() && key[2] == ysByRow.summaryHash();
        const bool byColumn = key[1] == xsByColumn.summaryHash() && key[2] == ysByColumn.summaryHash();
        EXPECT_TRUE(byRow || byColumn) << texts;
        EXPECT_EQ(key[5], 0);
        EXPECT_EQ(key[6], 0);
    }
}

// The x values of a model question: the one it asks about and its x choices lie in the printed data's
// range or not much beyond it (a year of 2473 for data of 1960 to 2010 is ruled out at a glance).
TEST(StatisticsAudit, ModelXValuesLieNearThePrintedData)
{
    setaudit::FiveChoices five;
    setaudit::Counts counts;
    int judged = 0;
    for (int kind : {MStatisticalModelsSettings::Extrapolate, MStatisticalModelsSettings::XGivenY}) {
        MApplyingStatModelsQMRGenerator set;
        set.m_bExplainSlope = set.m_bExplainYIntercept = set.m_bInterpolate = set.m_bExtrapolate = 0;
        set.m_bApproximateXGivenY = 0;
        (kind == MStatisticalModelsSettings::Extrapolate ? set.m_bExtrapolate : set.m_bApproximateXGivenY)
            = 1;
        set.m_bProvideData = 1;
        set.m_bProvideScatterPlot = 0;
        set.setAnswerFormat(MQuestion::MultipleChoice);
        seedRandom(61u + unsigned(kind));
        seedStatisticsEngine(61u + unsigned(kind));
        setaudit::fill(set, 150, 300);
        for (int i = 0; i < set.questionCount(); ++i) {
            const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
            ASSERT_TRUE(q && q->workShape());
            Frame frame;
            collectFrame(*q->workShape(), frame);
            ASSERT_EQ(frame.inner.size(), 1u);
            // The table's first row: the six x values.
            const std::vector<double> table = figureNumbers(*frame.inner.front());
            ASSERT_EQ(table.size(), 12u) << setaudit::figureTexts(*frame.inner.front());
            const auto [low, high] = std::minmax_element(table.begin(), table.begin() + 6);
            // The reach of the dialog's extrapolations: a little more than one width of the data.
            const double width = 1.5 * (*high - *low);
            auto near = [&](double x) { return x >= *low - width && x <= *high + width; };
            std::vector<double> xs;
            std::string shown;
            if (kind == MStatisticalModelsSettings::Extrapolate) {
                for (const Frame::Text& t : frame.texts) {
                    const size_t mark = t.text.find('?');
                    if (mark == std::string::npos)
                        continue;
                    shown = t.text;
                    // The number it asks about: the first one, a sample "of 1,000" aside.
                    static const std::regex number(R"([\d,]*\.?\d+)");
                    const std::string asked = t.text.substr(0, mark);
                    for (auto it = std::sregex_iterator(asked.begin(), asked.end(), number);
                         it != std::sregex_iterator(); ++it)
                        if (it->str() != "1,000") {
                            xs.push_back(std::stod(std::regex_replace(it->str(), std::regex(","), "")));
                            break;
                        }
                }
                if (xs.empty())
                    counts.add(
                        "an extrapolation question without its x", setaudit::figureTexts(*q->workShape()));
            } else {
                for (int c = 0; c < q->choicesShown(); ++c) {
                    std::string t = setaudit::printedChoice(*q, c);
                    shown += t + " / ";
                    static const std::regex number(R"(-?[\d,]*\.?\d+)");
                    std::smatch m;
                    if (std::regex_search(t, m, number))
                        xs.push_back(std::stod(std::regex_replace(m.str(), std::regex(","), "")));
                }
            }
            ++judged;
            for (double x : xs)
                if (!near(x)) {
                    counts.add(kind == MStatisticalModelsSettings::Extrapolate
                            ? "an asked x far from the data"
                            : "an x choice far from the data",
                        std::to_string(*low) + " to " + std::to_string(*high) + ": " + shown);
                    break;
                }
        }
    }
    EXPECT_GT(judged, 200);
    EXPECT_TRUE(counts.count.empty()) << counts.report();
}

} // namespace test_statisticsaudit
