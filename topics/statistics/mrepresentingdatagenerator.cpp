#include "mrepresentingdatagenerator.h"

#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mexactratio.h"
#include "Common/statistics/mtablecharts.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"

#include <algorithm>
#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MRepresentingDataGeneratorQMR, CObject, 1)

namespace {

using S = MRepresentingDataSettings;

constexpr int kKindNumber = 186;
// Whole questions drawn before the question is refused, data sets drawn for one question, the draws
// after which a recently used set is taken after all, and noisy charts tried for the four wrong ones.
constexpr int kQuestionAttempts = 40;
constexpr int kDataAttempts = 400;
constexpr int kRecentAttempts = 25;
constexpr int kWrongAttempts = 200;
constexpr int kRecentSets = 5;
constexpr double kTrialDotPlotInches = 7.0;
constexpr double kAnswerDotPlotInches = 2.25;
// Twips of white above a dot plot's top dots.
constexpr int kDotClearance = 144;

int rowCountFor(int size)
{
    switch (size) {
    case S::Small:
        return randomInt(9, 11);
    case S::Large:
        return randomInt(21, 23);
    default:
        return randomInt(15, 17);
    }
}

// The five numbers a box plot draws and its outliers.
MDataSet boxSummary(const MDataSet& values)
{
    const double q1 = values.quartile(1), q3 = values.quartile(3);
    MDataSet outliers = values.outliers(true, q1, q3);
    MDataSet rest(values);
    rest.removeAll(outliers);
    outliers.removeDuplicates();
    MDataSet summary;
    summary << rest.minimum() << q1 << values.median() << q3 << rest.maximum();
    for (double v : outliers.sorted())
        summary << v;
    return summary;
}

// The figure of a dot plot, its top column a band below the line it stands in: on the answer sheet
// the entry above ends with the numbers of its axis, which the top dots would otherwise touch.
MShape* clearOnTop(const MDotPlot& plot)
{
    auto* figure = new MShape(plot);
    figure->translate(0, -kDotClearance);
    return figure;
}

} // namespace

MRepresentingDataGeneratorQMR::MRepresentingDataGeneratorQMR()
{
    setStandardDirections("Draw a dot plot for each data set.");
    setDescription("Drawing Dot Plots (Medium)");
}

CString MRepresentingDataGeneratorQMR::descriptionText() const
{
    static const char* const kCharts[]
        = {"Drawing Dot Plots", "Drawing Stem-and-Leaf Plots", "Drawing Box-and-Whisker Plots"};
    static const char* const kSizes[] = {"Small", "Medium", "Large"};
    return CString(kCharts[m_nChartKind]) + " (" + kSizes[m_nDataSize] + (m_bSortData ? ", Sorted" : "")
        + ")";
}

bool MRepresentingDataGeneratorQMR::chooseData(MRealWorldData& data)
{
    const int count = rowCountFor(m_nDataSize);
    const int labelledShare = m_nDataPresentation == S::ListOfNumbers ? 0
        : m_nDataPresentation == S::Tabular                           ? 100
                                                                      : 50;
    for (int attempt = 0; attempt < kDataAttempts; ++attempt) {
        data.chooseSample(count, labelledShare, -1);
        if (data.values.size() != count)
            continue;
        if (attempt < kRecentAttempts && m_recentSets.contains(data.id))
            continue;
        if (m_nChartKind == S::DotPlot) {
            data.values.roundToMultiple(1.0);
            MDotPlot trial(&data.values);
            trial.widthInches = kTrialDotPlotInches;
            if (trial.willBeCrowded())
                continue;
        } else if (m_nChartKind == S::StemAndLeafPlot) {
            if (MStemAndLeafPlot(&data.values).isUnsuitable())
                continue;
        }
        data.shuffleRows();
        if (m_bSortData)
            data.sortByValue();
        return true;
    }
    return false;
}

MRepresentingDataGeneratorQMR::Scale MRepresentingDataGeneratorQMR::scaleOf(
    const MDataSet& key, const std::vector<MDataSet>& others) const
{
    Scale scale;
    scale.low = key.minimum();
    scale.high = key.maximum();
    for (const MDataSet& values : others) {
        scale.low = std::min(scale.low, values.minimum());
        scale.high = std::max(scale.high, values.maximum());
    }
    if (m_nChartKind == S::StemAndLeafPlot) {
        scale.leafUnit = MStemAndLeafPlot(&key).chooseLeafUnit();
        // Every key reads out the value the key's plot alone would.
        if (scale.leafUnit > 0.0)
            scale.keyValue = keyValueOf(key, scale.leafUnit);
    }
    return scale;
}

double MRepresentingDataGeneratorQMR::keyValueOf(const MDataSet& values, double unit)
{
    // The first value from a third of the way up whose stem and leaf are non-zero and differ.
    const MDataSet s = values.sorted();
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const double v = roundDecimalToMultiple(s.at((n / 3 + i) % n), unit);
        const long long units = std::llround(std::fabs(v) / unit);
        const long long leaf = units % 10, stem = units / 10;
        if (leaf != 0 && stem != 0 && leaf != stem)
            return v;
    }
    return MStemAndLeafPlot::kNone;
}

bool MRepresentingDataGeneratorQMR::showApart(const MDataSet& a, const MDataSet& b, const Scale& scale) const
{
    switch (m_nChartKind) {
    case S::DotPlot:
        return a.sorted() != b.sorted();
    case S::StemAndLeafPlot: {
        if (!(scale.leafUnit > 0.0))
            return false;
        MDataSet x = a.sorted(), y = b.sorted();
        x.roundToMultiple(scale.leafUnit);
        y.roundToMultiple(scale.leafUnit);
        for (int i = 0; i < x.size() && x.size() == y.size(); ++i)
            if (std::llround(x.at(i) / scale.leafUnit) != std::llround(y.at(i) / scale.leafUnit))
                return true;
        return x.size() != y.size();
    }
    default: {
        // A reader tells two box plots apart by a part moved a fortieth of the line or more.
        const MDataSet x = boxSummary(a), y = boxSummary(b);
        if (x.size() != y.size())
            return true;
        const double seen = std::max(scale.high - scale.low, 1.0) / 40;
        for (int i = 0; i < x.size(); ++i)
            if (std::fabs(x.at(i) - y.at(i)) >= seen)
                return true;
        return false;
    }
    }
}

MShape* MRepresentingDataGeneratorQMR::chartOf(const MDataSet& values, double maxInches) const
{
    return chartOf(values, maxInches, Scale());
}

MShape* MRepresentingDataGeneratorQMR::chartOf(
    const MDataSet& values, double maxInches, const Scale& scale) const
{
    const bool shared = scale.high >= scale.low;
    switch (m_nChartKind) {
    case S::DotPlot: {
        if (values.range() > 1000 || (shared && scale.high - scale.low > 1000))
            return nullptr;
        MDotPlot plot(&values);
        if (shared) {
            plot.scaleLow = floorToInt(scale.low);
            plot.scaleHigh = ceilToInt(scale.high);
        }
        plot.widthInches = std::min(plot.suggestedWidth(), maxInches);
        if (!plot.build())
            return nullptr;
        // The line's overhang, arrows and end labels come on top of its length: a plot wider than
        // its room is drawn again on a line shorter by the excess.  Values the shorter line would
        // crowd, where the longer did not, are no answer here: other data are drawn.
        // A crowded plot is no answer either: its dots run into each other, and a student's plot
        // cannot be compared with it.
        const double excess = plot.size().x / 1440.0 - maxInches;
        if (excess <= 0)
            return plot.crowded ? nullptr : clearOnTop(plot);
        MDotPlot shorter(&values);
        shorter.scaleLow = plot.scaleLow;
        shorter.scaleHigh = plot.scaleHigh;
        shorter.widthInches = plot.widthInches - excess;
        if (shorter.widthInches < 1.0 || !shorter.build() || shorter.crowded)
            return nullptr;
        return clearOnTop(shorter);
    }
    case S::StemAndLeafPlot: {
        MStemAndLeafPlot plot(&values);
        if (shared) {
            plot.leafUnit = scale.leafUnit;
            plot.scaleLow = scale.low;
            plot.scaleHigh = scale.high;
            plot.keyValue = scale.keyValue;
        }
        return plot.build() ? new MShape(plot) : nullptr;
    }
    default: {
        // A crowded plot (a median on the edge of its box, a box too narrow to read, or a number
        // line that prints fewer than two numbers) is no answer: other data are drawn.
        MBoxWhiskersPlot plot(&values);
        if (shared) {
            plot.scaleLow = floorToInt(scale.low);
            plot.scaleHigh = ceilToInt(scale.high);
        }
        return plot.build() && !plot.crowded && labelCount(plot) >= 2 ? new MShape(plot) : nullptr;
    }
    }
}

void MRepresentingDataGeneratorQMR::moveForWrongChoice(const MDataSet& values, MDataSet& working) const
{
    if (percentChance(50))
        working = values;
    working.addNoise(0.5 * values.standardDeviation(), -1, values.minimum(), 75);
    if (m_nChartKind == S::DotPlot)
        working.roundToMultiple(1.0);
    // A value the noise left between the floor and the grid comes back to the floor.
    const double floor = values.minimum();
    for (double& v : working)
        v = std::max(v, floor);
}

MQuestion* MRepresentingDataGeneratorQMR::generateQuestion()
{
    static const char* const kDirections[] = {"Draw a dot plot for each data set.",
        "Draw a stem-and-leaf plot for each data set.", "Draw a box-and-whisker plot for each data set."};
    setStandardDirections(kDirections[m_nChartKind]);
    setDescription(descriptionText());

    for (int attempt = 0; attempt < kQuestionAttempts; ++attempt) {
        MRealWorldData data;
        if (!chooseData(data))
            continue;
        auto list = std::make_unique<MDataList>(&data);
        list->entryFontSize = 10;
        if (!list->layoutToWidth(2.75))
            continue;
        if (list->size().y > 3600) {
            list = std::make_unique<MDataList>(&data);
            list->entryFontSize = 10;
            if (!list->layoutToWidth(7.0))
                continue;
        }
        // A wide list leaves room for a wider plot beside it.
        const double listInches = list->size().x / 1440.0;
        const double dotInches = listInches > 3.0 ? listInches - 0.75 : kAnswerDotPlotInches;

        // Four wrong data sets whose charts show something other than the key's and each other's:
        // data that cannot give four are no question, and others are drawn.
        const Scale apart = scaleOf(data.values, {});
        std::vector<MDataSet> wrongValues;
        MDataSet working = data.values;
        for (int tries = 0; tries < kWrongAttempts && wrongValues.size() < 4; ++tries) {
            moveForWrongChoice(data.values, working);
            if (!showApart(working, data.values, apart))
                continue;
            if (std::all_of(wrongValues.begin(), wrongValues.end(),
                    [&](const MDataSet& w) { return showApart(working, w, apart); }))
                wrongValues.push_back(working);
        }
        if (wrongValues.size() < 4)
            continue;
        // Every choice on one scale, wide enough for all: a key on a scale of its own stands out.
        const Scale scale = scaleOf(data.values, wrongValues);
        std::unique_ptr<MShape> answer(chartOf(data.values, dotInches, scale));
        if (!answer)
            continue;

        std::unique_ptr<MExpQuestion> q = newQuestion();
        int a, b, c, d, e;
        data.values.duplicateKey(a, b, c, d, e);
        q->setDuplicateKey(kKindNumber, m_nChartKind, a, b, c, d, e);
        MMathList problem;
        problem.appendShape(new MShape(*list));
        q->setProblem(problem);
        const int answerHeight = answer->size().y;
        MMathList key;
        key.appendShape(answer.release());
        q->setChoice(0, key, true);

        int index = 1;
        for (const MDataSet& values : wrongValues) {
            std::unique_ptr<MShape> wrong(chartOf(values, dotInches, scale));
            if (!wrong)
                break;
            MMathList choice;
            choice.appendShape(wrong.release());
            if (!q->setChoice(index, choice, false))
                break;
            ++index;
        }
        // Five charts that would run off the page are cut to fewer: other data are drawn.
        if (index < 5 || q->choicesAvailable() < 5)
            continue;
        m_recentSets.prepend(data.id);
        while (m_recentSets.size() > kRecentSets)
            m_recentSets.removeLast();
        setSpacing(m_nQuestionType == 1 ? 360 : answerHeight + 540);
        q->setSpace(spacing());
        q->scrambleChoices(true);
        return q.release();
    }
    return topickit::refuse(std::make_unique<MExpQuestion>());
}
