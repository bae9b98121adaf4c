// The presets of the statistics topics: one measure to find, or one way the data are given, over
// the centre-and-spread topic; the chart to draw over the visualizing-data topic; the correlation
// alone or the line of best fit alone over the scatter-plot topic.  A row is a class
// of its own in documents; see framework/topic/mpresetclass.h.
#include "framework/topic/mpresetclass.h"
#include "topics/statistics/mcenterandspreadgenerator.h"
#include "topics/statistics/mrepresentingdatagenerator.h"
#include "topics/statistics/mscatterplotsgenerator.h"

#include <initializer_list>

namespace {

using S = MCenterAndSpreadSettings;

// Every measure flag: the named ones on, the others off; the ways of giving the data stay.
topickit::AssignList findOnly(std::initializer_list<int> measures)
{
    topickit::AssignList row;
    for (int i = 0; i < S::kMeasureCount; ++i) {
        bool on = false;
        for (int m : measures)
            on = on || m == i;
        row.push_back(topickit::setRun(&S::m_bFind, i, 1, on ? 1 : 0));
    }
    return row;
}

// Every presentation flag: the one named on; the measures stay.
topickit::AssignList givenOnly(int presentation)
{
    topickit::AssignList row;
    for (int i = 0; i < S::kGivenCount; ++i)
        row.push_back(topickit::setRun(&S::m_bGiven, i, 1, i == presentation ? 1 : 0));
    return row;
}

constexpr const char* kBase = "MCenterAndSpreadGeneratorQMR";

const MPresetRecord<MCenterAndSpreadGeneratorQMR> kCenterAndSpread[] = {
    {"MModeGeneratorQMR", kBase, nullptr, findOnly({S::Mode})},
    {"MMedianGeneratorQMR", kBase, nullptr, findOnly({S::Median})},
    {"MMeanGeneratorQMR", kBase, nullptr, findOnly({S::Mean})},
    {"MRangeGeneratorQMR", kBase, nullptr, findOnly({S::Range})},
    {"MQuartilesGeneratorQMR", kBase, nullptr, findOnly({S::LowerQuartile, S::UpperQuartile})},
    {"MInterquartileRangeGeneratorQMR", kBase, nullptr, findOnly({S::InterquartileRange})},
    {"MMeanAbsoluteDeviationGeneratorQMR", kBase, nullptr, findOnly({S::MeanAbsoluteDeviation})},
    {"MReadingDotPlotGeneratorQMR", kBase, nullptr, givenOnly(S::DotPlot)},
    {"MReadingStemAndLeafPlotGeneratorQMR", kBase, nullptr, givenOnly(S::StemAndLeafPlot)},
    {"MReadingBarGraphGeneratorQMR", kBase, nullptr, givenOnly(S::BarGraph)},
    {"MReadingLineGraphGeneratorQMR", kBase, nullptr, givenOnly(S::LineGraph)},
    {"MReadingFrequencyTableGeneratorQMR", kBase, nullptr, givenOnly(S::FrequencyTable)},
};

using R = MRepresentingDataSettings;
const MPresetRecord<MRepresentingDataGeneratorQMR> kVisualizing[] = {
    {"MStemLeafPlotGeneratorQMR", "MRepresentingDataGeneratorQMR", nullptr,
        {topickit::set(&R::m_nChartKind, R::StemAndLeafPlot)}},
    {"MBoxWhiskersPlotGeneratorQMR", "MRepresentingDataGeneratorQMR", nullptr,
        {topickit::set(&R::m_nChartKind, R::BoxAndWhiskerPlot)}},
};

using P = MScatterPlotsSettings;
const MPresetRecord<MScatterPlotsQMRGenerator> kScatter[] = {
    {"MCorrelationQMRGenerator", "MScatterPlotsQMRGenerator", "Scatter Plots: Correlation",
        {topickit::set(&P::m_bConstruct, 0), topickit::set(&P::m_bDescribeCorrelation, 1),
            topickit::set(&P::m_bStateModelType, 0), topickit::set(&P::m_bFitLine, 0),
            topickit::set(&P::m_nDataSize, P::Large)}},
    {"MFindLinearRegressionQMRGenerator", "MScatterPlotsQMRGenerator", "Scatter Plots: Fit Line",
        {topickit::set(&P::m_bConstruct, 0), topickit::set(&P::m_bDescribeCorrelation, 0),
            topickit::set(&P::m_bStateModelType, 0), topickit::set(&P::m_bFitLine, 1),
            topickit::set(&P::m_nDataSize, P::Medium)}},
};

} // namespace
