#include "mcenterandspreadgenerator.h"

#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mexactratio.h"
#include "Common/statistics/mtablecharts.h"
#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mnumberdisplay.h"
#include "framework/helpers/mrandomchoice.h"
#include "framework/helpers/mvaluetexts.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MCenterAndSpreadGeneratorQMR, CObject, 1)

namespace {

using S = MCenterAndSpreadSettings;

constexpr int kKindNumber = 187;
// Whole questions drawn before the question is refused, data sets drawn for one question, the draws
// after which a recently used set is taken after all, and other samples tried for one wrong choice.
constexpr int kQuestionAttempts = 40;
constexpr int kDataAttempts = 400;
constexpr int kRecentAttempts = 25;
constexpr int kWrongAttempts = 50;
constexpr int kRecentSets = 5;
// Draws in which values the set already holds are drawn again.
constexpr int kKnownAttempts = 100;
constexpr double kDotPlotMaxInches = 6.5;
constexpr double kAxisChartMaxInches = 7.0;
constexpr int kLeastAnswerWidth = 3240;

CString numberText(double value)
{
    return formatDecimal(value, false);
}

// "4", "2 and 3", "2, 4 and 7".
CString modesText(const MDataSet& modes)
{
    CString text;
    for (int i = 0; i < modes.size(); ++i) {
        if (i > 0)
            text += i + 1 == modes.size() ? " and " : ", ";
        text += numberText(modes.at(i));
    }
    return text;
}

int rowCountFor(int size, int presentation)
{
    switch (size) {
    case S::Small:
        return randomInt(9, 11);
    case S::Large:
        return randomInt(21, 23);
    default:
        return presentation == S::BarGraph ? randomInt(14, 15) : randomInt(15, 17);
    }
}

template <class Chart> void sizeAxisChart(Chart& chart)
{
    chart.widthInches = std::min(chart.suggestedWidth(), kAxisChartMaxInches);
    chart.heightInches = std::clamp(chart.suggestedHeight(), 1.8, 3.0);
}

// The line graph of data, built once: null when it is crowded or the values it prints beside their
// points (where a grid line cannot give them) run into each other or into the chart.
std::unique_ptr<MShape> lineGraphFor(const MRealWorldData& data)
{
    MLineGraphChart graph(&data, Qt::blue);
    sizeAxisChart(graph);
    // The forecast on a bare graph spares the chart's drawing and measuring for most refusals.
    if (graph.willBeCrowded() || !graph.willSuitValueLabels())
        return nullptr;
    graph.labelValuesOffTicks = true;
    // Nor is a graph where a value's text runs into its curve or a dot runs into a number.
    if (!graph.build() || (graph.labelValues && graph.valueLabelsCollide()) || labelsRunIntoMarks(graph))
        return nullptr;
    return std::make_unique<MShape>(graph);
}

// Whether the data suit the presentation; the dot plot's and the stem-and-leaf plot's values are
// rounded as they will be drawn, so that the key is computed from the values the student reads.  A
// chart built to tell is kept in built.
bool fitFor(int presentation, MRealWorldData& data, std::unique_ptr<MShape>& built)
{
    switch (presentation) {
    case S::DotPlot: {
        if (data.values.range() > 1000)
            return false;
        data.values.roundToMultiple(1.0);
        MDotPlot trial(&data);
        const double width = trial.suggestedWidth();
        if (width > kDotPlotMaxInches)
            return false;
        trial.widthInches = width;
        return !trial.willBeCrowded();
    }
    case S::StemAndLeafPlot: {
        MStemAndLeafPlot trial(&data);
        if (trial.isUnsuitable())
            return false;
        const double unit = trial.chooseLeafUnit();
        if (!(unit > 0.0))
            return false;
        data.values.roundToMultiple(unit);
        return true;
    }
    case S::BarGraph: {
        MBarGraph trial(&data, Qt::blue);
        sizeAxisChart(trial);
        // The key needs every value exactly: each lies on a grid line.
        return !trial.willBeCrowded() && trial.willValuesLieOnTicks();
    }
    case S::LineGraph:
        // Few time series put every value on a grid line: the others print each value by its point,
        // and are refused only when those texts run into each other.
        built = lineGraphFor(data);
        return built != nullptr;
    case S::FrequencyTable:
        return !MFrequencyTable(&data).isUnsuitable();
    default:
        return true;
    }
}

// The values of another sample, rounded as the shown values are.
bool roundLikeShown(int presentation, MDataSet& values)
{
    if (presentation == S::DotPlot) {
        values.roundToMultiple(1.0);
    } else if (presentation == S::StemAndLeafPlot) {
        const double unit = MStemAndLeafPlot(&values).chooseLeafUnit();
        if (!(unit > 0.0))
            return false;
        values.roundToMultiple(unit);
    }
    return true;
}

} // namespace

MCenterAndSpreadGeneratorQMR::MCenterAndSpreadGeneratorQMR()
{
    setStandardDirections("Find the median and mean for each data set.");
    setDescription("Finding Median, Mean");
}

CString MCenterAndSpreadGeneratorQMR::measureListText() const
{
    static const char* const kNames[] = {"mode", "median", "mean", "range", "lower quartile",
        "upper quartile", "interquartile range", "mean absolute deviation"};
    CString list;
    for (int i = 0; i < kMeasureCount; ++i) {
        if (!m_bFind[i])
            continue;
        if (!list.isEmpty())
            list += ", ";
        list += kNames[i];
    }
    joinWithConjunction(list, "and");
    return list;
}

CString MCenterAndSpreadGeneratorQMR::descriptionText() const
{
    static const char* const kShort[]
        = {"mode", "median", "mean", "range", "lower quartile", "upper quartile", "IQR", "MAD"};
    CString list;
    for (int i = 0; i < kMeasureCount; ++i) {
        if (!m_bFind[i])
            continue;
        if (!list.isEmpty())
            list += ", ";
        list += kShort[i];
    }
    capitalizeWords(list);
    return CString("Finding ") + list;
}

int MCenterAndSpreadGeneratorQMR::answerWidthFor(int problemWidth)
{
    return std::max(problemWidth, kLeastAnswerWidth);
}

bool MCenterAndSpreadGeneratorQMR::answerFor(const MDataSet& values, MMathList& answer, int width) const
{
    answer.clear();
    const int n = measureCount();
    const bool labelled = n >= 2;
    MVerticalList lines;
    for (int i = 0; i < kMeasureCount; ++i) {
        if (!m_bFind[i])
            continue;
        MMathList line;
        auto label = [&](const char* text) {
            if (labelled)
                line.append(MMathObject(text));
        };
        auto quartileLabel = [&](int which) {
            if (!labelled)
                return;
            line.append(MMathObject(MExpression('Q', MExpression(which), 1)));
            line.append(MMathObject(" = "));
        };
        CString value;
        switch (i) {
        case Mode: {
            const MDataSet modes = values.modes();
            if (modes.size() >= 4 || (modes.size() == 3 && percentChance(60)))
                return false;
            label("Mode = ");
            value = modesText(modes);
            break;
        }
        case Median:
            label("Median = ");
            value = numberText(values.median());
            break;
        case Mean:
            label("Mean = ");
            value = numberText(roundToScaleExactly(values.exactMean(), values.mean(), 100));
            break;
        case Range:
            label("Range = ");
            value = numberText(values.range());
            break;
        case LowerQuartile:
            quartileLabel(1);
            value = numberText(values.quartile(1));
            break;
        case UpperQuartile:
            quartileLabel(3);
            value = numberText(values.quartile(3));
            break;
        case InterquartileRange:
            label("IQR = ");
            value = numberText(values.interquartileRange());
            break;
        default:
            label("MAD = ");
            value = numberText(roundToScaleExactly(
                values.exactMeanAbsoluteDeviation(), values.meanAbsoluteDeviation(), 100));
            break;
        }
        line.append(MMathObject(value.constData()));
        lines.addLine(line);
    }
    if (lines.lineCount() == 0)
        return false;
    // Eight measures make a line far wider than a column: the measures flow into rows, each whole.
    answer = joinWithAnd(lines, width);
    return true;
}

bool MCenterAndSpreadGeneratorQMR::isKnown(int presentation, const MDataSet& values) const
{
    int a, b, c, d, e;
    values.duplicateKey(a, b, c, d, e);
    const std::array<qint32, 7> key {kKindNumber, presentation, a, b, c, d, e};
    for (int i = 0; i < questionCount(); ++i)
        if (questionAt(i)->duplicateKey() == key)
            return true;
    return false;
}

bool MCenterAndSpreadGeneratorQMR::chooseData(int presentation, MRealWorldData& data)
{
    std::unique_ptr<MShape> unused;
    return chooseData(presentation, data, unused);
}

bool MCenterAndSpreadGeneratorQMR::chooseData(
    int presentation, MRealWorldData& data, std::unique_ptr<MShape>& figure)
{
    const int count = rowCountFor(m_nDataSize, presentation);
    const int labelledShare = presentation == List ? 0 : presentation == Table ? 100 : 50;
    const bool timeSeries = presentation == LineGraph || (presentation == BarGraph && percentChance(35));
    int sinceUnfit = 0;
    for (int attempt = 0; attempt < kDataAttempts; ++attempt) {
        ++sinceUnfit;
        if (timeSeries)
            data.chooseTimeSeries(count, -1);
        else
            data.chooseSample(count, labelledShare, -1);
        if (data.values.size() != count)
            continue;
        if (sinceUnfit < kRecentAttempts && m_recentSets.contains(data.id))
            continue;
        // Values the set already asks about make a question it refuses: other values are drawn
        // before anything is built on them, while there seem to be others to draw.
        const bool fresh = attempt >= kKnownAttempts;
        if (!fresh && isKnown(presentation, data.values))
            continue;
        if (!fitFor(presentation, data, figure)) {
            sinceUnfit = 0;
            continue;
        }
        if (!fresh && isKnown(presentation, data.values)) {
            figure.reset();
            continue;
        }
        if (!timeSeries) {
            // The rows move: a figure built on them is drawn again.
            figure.reset();
            if (m_bSortData)
                data.sortByValue();
            else
                data.shuffleRows();
        }
        return true;
    }
    return false;
}

MShape* MCenterAndSpreadGeneratorQMR::buildProblem(int presentation, const MRealWorldData& data) const
{
    switch (presentation) {
    case DotPlot: {
        MDotPlot plot(&data);
        const double width = plot.suggestedWidth();
        if (width > kDotPlotMaxInches)
            return nullptr;
        plot.widthInches = width;
        return plot.build() ? new MShape(plot) : nullptr;
    }
    case StemAndLeafPlot: {
        MStemAndLeafPlot plot(&data);
        return plot.build() ? new MShape(plot) : nullptr;
    }
    case BarGraph: {
        MBarGraph graph(&data, Qt::blue);
        sizeAxisChart(graph);
        return graph.build() && graph.valuesOnTicks() ? new MShape(graph) : nullptr;
    }
    case LineGraph: {
        MLineGraphChart graph(&data, Qt::blue);
        sizeAxisChart(graph);
        graph.labelValuesOffTicks = true;
        return graph.build() && !graph.valueLabelsCollide() && !labelsRunIntoMarks(graph) ? new MShape(graph)
                                                                                          : nullptr;
    }
    case FrequencyTable: {
        MFrequencyTable table(&data);
        return table.build() ? new MShape(table) : nullptr;
    }
    default: {
        auto list = std::make_unique<MDataList>(&data);
        list->entryFontSize = 10;
        if (!list->layoutToWidth(2.75))
            return nullptr;
        if (list->size().y > 3600) {
            list = std::make_unique<MDataList>(&data);
            list->entryFontSize = 10;
            if (!list->layoutToWidth(7.0))
                return nullptr;
        }
        return new MShape(*list);
    }
    }
}

MQuestion* MCenterAndSpreadGeneratorQMR::generateQuestion()
{
    const CString list = measureListText();
    setStandardDirections(CString("Find the ") + list + " for each data set.");
    setDescription(descriptionText());
    setSpacing(144 * measureCount() + 360);

    for (int attempt = 0; attempt < kQuestionAttempts; ++attempt) {
        const int presentation = randomEnabledIndex(m_bGiven[0] != 0, m_bGiven[1] != 0, m_bGiven[2] != 0,
            m_bGiven[3] != 0, m_bGiven[4] != 0, m_bGiven[5] != 0, m_bGiven[6] != 0);
        MRealWorldData data;
        std::unique_ptr<MShape> figure;
        if (!chooseData(presentation, data, figure))
            continue;
        if (!figure)
            figure.reset(buildProblem(presentation, data));
        if (!figure)
            continue;
        const int answerWidth = answerWidthFor(figure->size().x);
        MMathList key;
        if (!answerFor(data.values, key, answerWidth))
            continue;

        std::unique_ptr<MExpQuestion> q = newQuestion();
        int a, b, c, d, e;
        data.values.duplicateKey(a, b, c, d, e);
        q->setDuplicateKey(kKindNumber, presentation, a, b, c, d, e);
        q->setInstruction((CString("Find the ") + list + ".").constData());
        MMathList problem;
        problem.appendShape(figure.release());
        q->setProblem(problem);
        q->setChoice(0, key, true);

        // Another sample of the same set: the measures a student would find on different data, but
        // none that the printed data rule out at a glance (a centre outside them, a spread wider).
        const double low = data.values.minimum();
        const double high = data.values.maximum();
        const double spread = high - low;
        auto plausible = [&](const MDataSet& v) {
            auto within = [&](double m) { return m >= low && m <= high; };
            const MDataSet modes = m_bFind[Mode] ? v.modes() : MDataSet();
            const bool centres = std::all_of(modes.begin(), modes.end(), within)
                && (!m_bFind[Median] || within(v.median())) && (!m_bFind[Mean] || within(v.mean()))
                && (!m_bFind[LowerQuartile] || within(v.quartile(1)))
                && (!m_bFind[UpperQuartile] || within(v.quartile(3)));
            const bool spreads = (!m_bFind[Range] || v.range() <= spread)
                && (!m_bFind[InterquartileRange] || v.interquartileRange() <= spread)
                && (!m_bFind[MeanAbsoluteDeviation] || v.meanAbsoluteDeviation() <= spread);
            return centres && spreads;
        };
        bool filled = true;
        MRealWorldData other = data;
        for (int index = 1; index <= 4 && filled; ++index) {
            filled = false;
            for (int tries = 0; tries < kWrongAttempts && !filled; ++tries) {
                other.reload();
                if (other.values.size() != data.values.size() || !roundLikeShown(presentation, other.values)
                    || !plausible(other.values))
                    continue;
                MMathList wrong;
                if (answerFor(other.values, wrong, answerWidth))
                    filled = q->setChoice(index, wrong, false);
            }
        }
        if (!filled)
            continue;
        m_recentSets.prepend(data.id);
        while (m_recentSets.size() > kRecentSets)
            m_recentSets.removeLast();
        q->setSpace(spacing());
        q->scrambleChoices(true);
        return q.release();
    }
    return topickit::refuse(std::make_unique<MExpQuestion>());
}
