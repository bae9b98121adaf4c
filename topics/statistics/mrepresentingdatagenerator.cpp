#include "mrepresentingdatagenerator.h"

#include "Common/statistics/mboxwhiskersplot.h"
#include "Common/statistics/mtablecharts.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mmathlist.h"

#include <algorithm>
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

MShape* MRepresentingDataGeneratorQMR::chartOf(const MDataSet& values, double maxInches) const
{
    switch (m_nChartKind) {
    case S::DotPlot: {
        if (values.range() > 1000)
            return nullptr;
        MDotPlot plot(&values);
        plot.widthInches = std::min(plot.suggestedWidth(), maxInches);
        if (!plot.build())
            return nullptr;
        // The line's overhang, arrows and end labels come on top of its length: a plot wider than
        // its room is drawn again on a line shorter by the excess.  Values the shorter line would
        // crowd, where the longer did not, are no answer here: other data are drawn.
        const double excess = plot.size().x / 1440.0 - maxInches;
        if (excess <= 0)
            return new MShape(plot);
        MDotPlot shorter(&values);
        shorter.widthInches = plot.widthInches - excess;
        if (shorter.widthInches < 1.0 || !shorter.build() || (shorter.crowded && !plot.crowded))
            return nullptr;
        return new MShape(shorter);
    }
    case S::StemAndLeafPlot: {
        MStemAndLeafPlot plot(&values);
        return plot.build() ? new MShape(plot) : nullptr;
    }
    default: {
        // A number line that prints fewer than two numbers (very large values) gives no scale
        // to read the five numbers on: other data are drawn.
        MBoxWhiskersPlot plot(&values);
        return plot.build() && labelCount(plot) >= 2 ? new MShape(plot) : nullptr;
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
        std::unique_ptr<MShape> answer(chartOf(data.values, dotInches));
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

        MDataSet working = data.values;
        int index = 1;
        for (int tries = 0; tries < kWrongAttempts && index < 5; ++tries) {
            moveForWrongChoice(data.values, working);
            std::unique_ptr<MShape> wrong(chartOf(working, dotInches));
            if (!wrong)
                continue;
            MMathList choice;
            choice.appendShape(wrong.release());
            if (q->setChoice(index, choice, false))
                ++index;
        }
        if (index < 5)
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
